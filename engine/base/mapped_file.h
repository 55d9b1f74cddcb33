#pragma once
// A whole file mapped read-only into memory. Only the pages that are read become resident, and
// the kernel may drop them again under pressure (they are the file's own cache pages), so a big
// font or picture file costs memory only for the parts in use.
#include <cstddef>
#include <cstdint>
#include <string>

namespace lh {

class MappedFile {
public:
    MappedFile() = default;
    // Maps a regular, non-empty file; on failure the mapping is empty and Error() says why.
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool IsOpen() const { return _data != nullptr; }
    const uint8_t* Data() const { return _data; }
    size_t Size() const { return _size; }
    const std::string& Error() const { return _error; }

private:
    void Release();
    const uint8_t* _data = nullptr;
    size_t _size = 0;
    std::string _error;
};

}  // namespace lh
