#include "engine/gfx/picture_file.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace lh {

namespace {
constexpr char Magic[4] = {'L', 'H', 'P', 'X'};
constexpr uint32_t Version = 1;
constexpr size_t TailBytes = 4096;

struct Header {
    char Magic[4];
    uint32_t Version;
    uint32_t Width, Height;
    uint64_t PngSize;
    uint64_t PngTail;  // FNV-1a of the PNG's last TailBytes
};
static_assert(sizeof(Header) == 32);

// The PNG's size and the fingerprint of its end; false when it cannot be read.
bool Fingerprint(const std::string& png, uint64_t& size, uint64_t& tail) {
    int fd = ::open(png.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st{};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
    if (ok) {
        size = static_cast<uint64_t>(st.st_size);
        size_t n = static_cast<size_t>(std::min<uint64_t>(size, TailBytes));
        std::vector<unsigned char> buf(n);
        ok = ::pread(fd, buf.data(), n, static_cast<off_t>(size - n)) == static_cast<ssize_t>(n);
        tail = 1469598103934665603ull;
        for (unsigned char c : buf) tail = (tail ^ c) * 1099511628211ull;
    }
    ::close(fd);
    return ok;
}
}  // namespace

std::string PictureFile::RawPathFor(const std::string& png) {
    size_t dot = png.rfind('.');
    size_t slash = png.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return png + ".px";
    return png.substr(0, dot) + ".px";
}

SDL_Surface* PictureFile::LoadConverted(const std::string& png, std::string& error) {
    // ARGB8888 is what the software renderer blends from without converting.
    SDL_Surface* loaded = IMG_Load(png.c_str());
    SDL_Surface* converted = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (!converted) error = IMG_GetError();
    if (loaded) SDL_FreeSurface(loaded);
    return converted;
}

bool PictureFile::WriteRaw(const std::string& png, std::string& error) {
    Header h{};
    std::memcpy(h.Magic, Magic, 4);
    h.Version = Version;
    if (!Fingerprint(png, h.PngSize, h.PngTail)) {
        error = "cannot read " + png;
        return false;
    }
    SDL_Surface* s = LoadConverted(png, error);
    if (!s) return false;
    h.Width = static_cast<uint32_t>(s->w);
    h.Height = static_cast<uint32_t>(s->h);
    std::string target = RawPathFor(png);
    std::string temporary = target + ".tmp";
    FILE* out = std::fopen(temporary.c_str(), "wb");
    bool ok = out && std::fwrite(&h, sizeof h, 1, out) == 1;
    for (int y = 0; ok && y < s->h; ++y)
        ok = std::fwrite(static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch),
                         4, static_cast<size_t>(s->w), out) == static_cast<size_t>(s->w);
    if (out && std::fclose(out) != 0) ok = false;
    SDL_FreeSurface(s);
    if (ok) ok = std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        std::remove(temporary.c_str());
        error = "cannot write " + target;
    }
    return ok;
}

bool RawPicture::Open(const std::string& png, std::string& error) {
    _file = MappedFile(PictureFile::RawPathFor(png));
    if (!_file.IsOpen()) {
        error = "no raw twin (" + _file.Error() + ")";
        return false;
    }
    Header h{};
    uint64_t size = 0, tail = 0;
    if (_file.Size() >= sizeof h) std::memcpy(&h, _file.Data(), sizeof h);
    bool ok = _file.Size() >= sizeof h && std::memcmp(h.Magic, Magic, 4) == 0 && h.Version == Version &&
              h.Width > 0 && h.Height > 0 && h.Width <= 16384 && h.Height <= 16384 &&
              _file.Size() == sizeof h + uint64_t(h.Width) * h.Height * 4;
    if (!ok) {
        error = "raw twin is malformed";
    } else if (!Fingerprint(png, size, tail) || size != h.PngSize || tail != h.PngTail) {
        error = "raw twin is stale";
        ok = false;
    }
    if (!ok) {
        _file = MappedFile();
        return false;
    }
    _w = static_cast<int>(h.Width);
    _h = static_cast<int>(h.Height);
    return true;
}

const uint32_t* RawPicture::Row(int y) const {
    return reinterpret_cast<const uint32_t*>(_file.Data() + sizeof(Header)) + static_cast<size_t>(y) * static_cast<size_t>(_w);
}

void RawPicture::DropResident() {
    if (_file.IsOpen()) ::madvise(const_cast<uint8_t*>(_file.Data()), _file.Size(), MADV_DONTNEED);
}

}  // namespace lh
