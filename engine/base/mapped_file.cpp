/*
 * Maps a whole file with open, fstat and mmap, and unmaps it when the object is destroyed or
 * assigned over. The constructor either sets pointer and size together or leaves both empty with a
 * reason in _error. Moving empties the source, so one object at a time owns the mapping.
 */
#include "engine/base/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace lh {

MappedFile::MappedFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        _error = std::strerror(errno);
        return;
    }
    struct stat st{};
    // An empty file is refused here because mmap rejects a zero length.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
        _error = "not a regular file with content";
        ::close(fd);
        return;
    }
    void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);  // the mapping keeps the file
    if (p == MAP_FAILED) {
        _error = std::strerror(errno);
        return;
    }
    _data = static_cast<const uint8_t*>(p);
    _size = static_cast<size_t>(st.st_size);
}

MappedFile::~MappedFile() { Release(); }

MappedFile::MappedFile(MappedFile&& other) noexcept
    : _data(std::exchange(other._data, nullptr)), _size(std::exchange(other._size, 0)), _error(std::move(other._error)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    // Without this check, self-assignment would unmap the very data it is keeping.
    if (this != &other) {
        Release();
        _data = std::exchange(other._data, nullptr);
        _size = std::exchange(other._size, 0);
        _error = std::move(other._error);
    }
    return *this;
}

void MappedFile::Release() {
    if (_data) ::munmap(const_cast<uint8_t*>(_data), _size);
    _data = nullptr;
    _size = 0;
}

}  // namespace lh
