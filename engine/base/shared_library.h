#pragma once
// A library opened at run time rather than linked, for the big ones most starts never use. Opened
// once: a failure is remembered with why, and later calls give the same answer.
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace lh {

class SharedLibrary {
public:
    explicit SharedLibrary(std::string file) : _file(std::move(file)) {}
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Asks for a symbol: `fn` is set when the library opens.
    template <class Fn>
    void Want(Fn& fn, std::string symbol) {
        _wanted.emplace_back(std::move(symbol), [&fn](void* address) {
            fn = reinterpret_cast<std::remove_reference_t<Fn>>(address);
        });
    }
    // Opens the library and finds every symbol asked for; true when all are there. A library that
    // lacks one is closed again, and Error says which.
    bool Open();
    bool IsOpen() const { return _handle != nullptr; }
    const std::string& Error() const { return _error; }

private:
    std::string _file;
    void* _handle = nullptr;
    std::string _error;
    std::vector<std::pair<std::string, std::function<void(void*)>>> _wanted;
};

}  // namespace lh
