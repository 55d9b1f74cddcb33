/*
 * Loads a library with dlopen and passes each wanted symbol's address to its setter. The handle is
 * kept only once all are found.
 */
#include "engine/base/shared_library.h"

#include <dlfcn.h>

namespace lh {

bool SharedLibrary::Open() {
    if (_handle) return true;
    if (!_error.empty()) return false;
    void* h = ::dlopen(_file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        const char* why = ::dlerror();
        // dlerror may return null, so the text falls back to the file name.
        _error = why ? why : _file + " cannot be opened";
        return false;
    }
    for (auto& [symbol, set] : _wanted) {
        void* address = ::dlsym(h, symbol.c_str());
        if (!address) {
            _error = _file + " lacks " + symbol;
            ::dlclose(h);
            return false;
        }
        set(address);
    }
    _handle = h;
    return true;
}

}  // namespace lh
