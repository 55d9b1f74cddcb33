/*
 * Writes, names and maps raw twins of picture files. A twin is a Header followed by ARGB8888 rows
 * without padding, and the Header records the size, modification time and end bytes of the picture
 * it came from. Writing goes through WriteTwin, whether the target is beside the picture or in the
 * cache. RawPicture::OpenTwin checks the same fields against the picture before its pixels are
 * used. The cache settings must be set before cached paths are asked for, as they decide both the
 * folder and the name.
 */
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

#include "engine/base/files.h"

namespace lh {

namespace {
constexpr char Magic[4] = {'L', 'H', 'P', 'X'};
constexpr uint32_t Version = 2;
// Changing this makes twins of pictures larger than the smaller value read as stale, since their
// end hashes no longer match.
constexpr size_t EndBytes = 4096;

struct Header {
    char Magic[4];
    uint32_t Version;
    uint32_t Width, Height;
    uint64_t SourceSize;
    int64_t SourceModifiedNs;
    uint64_t SourceEnds;  // FNV-1a of the picture's first and last EndBytes
};
// The struct is written and read back byte for byte, so its layout is the file format: 4 + 4 + 2 *
// 4 + 3 * 8 = 40, with no padding. A changed layout needs a new Version.
static_assert(sizeof(Header) == 40);

struct Source {
    uint64_t Size = 0;
    int64_t ModifiedNs = 0;
    uint64_t Ends = 0;
};

// Takes the running hash and returns it extended, so several blocks chain into one value; their
// order matters.
uint64_t Fnv(uint64_t h, const unsigned char* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// What tells one version of the picture from another; false when it cannot be read.
bool Fingerprint(const std::string& picture, Source& out) {
    int fd = ::open(picture.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st{};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
    if (ok) {
        out.Size = static_cast<uint64_t>(st.st_size);
        out.ModifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        // A picture of 10000 bytes is hashed over bytes 0-4095 and 5904-9999. One shorter than
        // EndBytes is read whole both times. A short read counts as failure.
        const size_t n = static_cast<size_t>(std::min<uint64_t>(out.Size, EndBytes));
        std::vector<unsigned char> buf(n);
        out.Ends = 1469598103934665603ull;
        ok = ::pread(fd, buf.data(), n, 0) == static_cast<ssize_t>(n);
        out.Ends = Fnv(out.Ends, buf.data(), n);
        ok = ok && ::pread(fd, buf.data(), n, static_cast<off_t>(out.Size - n)) == static_cast<ssize_t>(n);
        out.Ends = Fnv(out.Ends, buf.data(), n);
    }
    ::close(fd);
    return ok;
}

struct CacheState {
    std::string Folder;
    std::string GameVersion;
};

CacheState& Cache() {
    static CacheState c;
    return c;
}

std::string StemOf(const std::string& picture) {
    const size_t slash = picture.rfind('/');
    std::string name = slash == std::string::npos ? picture : picture.substr(slash + 1);
    const size_t dot = name.rfind('.');
    // Only the last extension goes: "page0.v2.webp" gives "page0.v2". A leading dot is kept, so
    // the stem is not empty for ".webp".
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

bool WriteTwin(const std::string& target, const std::string& picture, const SDL_Surface* s, std::string& error) {
    Header h{};
    std::memcpy(h.Magic, Magic, 4);
    h.Version = Version;
    Source src;
    if (!Fingerprint(picture, src)) {
        error = "cannot read " + picture;
        return false;
    }
    h.SourceSize = src.Size;
    h.SourceModifiedNs = src.ModifiedNs;
    h.SourceEnds = src.Ends;
    h.Width = static_cast<uint32_t>(s->w);
    h.Height = static_cast<uint32_t>(s->h);
    // The parts are views, not copies: `h` and the surface's pixels must stay in place until
    // WriteParts returns.
    std::vector<std::string_view> parts{{reinterpret_cast<const char*>(&h), sizeof h}};
    const size_t row = static_cast<size_t>(s->w) * 4;
    const auto* pixels = static_cast<const char*>(s->pixels);
    // A surface may pad its rows. Padded rows are added one at a time without the padding, because
    // RawPicture::Row steps by width alone.
    if (static_cast<size_t>(s->pitch) == row) {
        parts.emplace_back(pixels, row * static_cast<size_t>(s->h));
    } else {
        for (int y = 0; y < s->h; ++y) parts.emplace_back(pixels + static_cast<size_t>(y) * static_cast<size_t>(s->pitch), row);
    }
    FileResult written = Files::WriteParts(target, parts);
    if (!written) error = written.error;
    return written.ok;
}
}  // namespace

std::string PictureFile::RawPathFor(const std::string& picture) {
    size_t dot = picture.rfind('.');
    size_t slash = picture.rfind('/');
    // A dot in a folder name is no extension: "art.v2/page" becomes "art.v2/page.px".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return picture + ".px";
    return picture.substr(0, dot) + ".px";
}

SDL_Surface* PictureFile::LoadConverted(const std::string& picture, std::string& error) {
    // ARGB8888 is what the software renderer blends from without converting.
    SDL_Surface* loaded = IMG_Load(picture.c_str());
    SDL_Surface* converted = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    // IMG_GetError is SDL's own error text, so it covers a failed decode and a failed conversion
    // alike.
    if (!converted) error = IMG_GetError();
    if (loaded) SDL_FreeSurface(loaded);
    return converted;
}

bool PictureFile::WriteRaw(const std::string& picture, std::string& error) {
    SDL_Surface* s = LoadConverted(picture, error);
    if (!s) return false;
    const bool ok = WriteTwin(RawPathFor(picture), picture, s, error);
    SDL_FreeSurface(s);
    return ok;
}

void PictureFile::SetCache(std::string folder, std::string version) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    Cache() = {std::move(folder), std::move(version)};
}

std::string PictureFile::CachedRawPathFor(const std::string& picture) {
    const CacheState& c = Cache();
    Source src;
    // The empty result has two causes; PrepareCachedRaw tells them apart by looking at the folder
    // again.
    if (c.Folder.empty() || !Fingerprint(picture, src)) return "";
    uint64_t key = 1469598103934665603ull;
    // The newlines keep the fields apart: version "1" with "2/a.png" would otherwise hash like
    // "12" with "/a.png".
    const std::string named = c.GameVersion + '\n' + picture + '\n';
    key = Fnv(key, reinterpret_cast<const unsigned char*>(named.data()), named.size());
    for (uint64_t v : {src.Size, static_cast<uint64_t>(src.ModifiedNs), src.Ends})
        key = Fnv(key, reinterpret_cast<const unsigned char*>(&v), sizeof v);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));
    return Files::Join(c.Folder, StemOf(picture) + "-" + hex + ".px");
}

bool PictureFile::PrepareCachedRaw(const std::string& picture, std::string& target, std::string& error) {
    target = CachedRawPathFor(picture);
    if (target.empty()) {
        error = Cache().Folder.empty() ? "no cache folder" : "cannot read " + picture;
        return false;
    }
    if (FileResult made = Files::CreateFolder(Cache().Folder); !made) {
        error = made.error;
        return false;
    }
    // Twins of this stem for other versions or other pictures are never read again.
    const std::string name = target.substr(target.rfind('/') + 1);
    const std::string stem = name.substr(0, name.size() - 20);  // "-" + 16 digits + ".px"
    // The pattern takes exactly 16 characters after the dash, so "page0" does not match the twins
    // of "page01". The current target is spared if it already exists.
    for (const std::string& old : Files::List(Cache().Folder, stem + "-????????????????.px"))
        if (old != name) Files::Remove(Files::Join(Cache().Folder, old));
    Files::RemoveStaleTemporaries(Cache().Folder);
    return true;
}

// Reads nothing from Cache(), which SetCache changes without a lock; this lets it run on another
// thread. The surface must stay alive and unchanged until it returns.
bool PictureFile::WriteCachedRawTo(const std::string& target, const std::string& picture,
                                   const SDL_Surface* converted, std::string& error) {
    if (!converted || converted->format->format != SDL_PIXELFORMAT_ARGB8888) {
        error = "the pixels are not ARGB8888";
        return false;
    }
    return WriteTwin(target, picture, converted, error);
}

bool PictureFile::WriteCachedRaw(const std::string& picture, const SDL_Surface* converted, std::string& error) {
    std::string target;
    return PrepareCachedRaw(picture, target, error) && WriteCachedRawTo(target, picture, converted, error);
}

// When the cached twin opens, `error` still says why the first one was passed over, so go by the
// return value.
bool RawPicture::Open(const std::string& picture, std::string& error) {
    if (OpenTwin(PictureFile::RawPathFor(picture), picture, error)) return true;
    const std::string cached = PictureFile::CachedRawPathFor(picture);
    if (cached.empty()) return false;
    std::string why;
    if (OpenTwin(cached, picture, why)) return true;
    error += "; in the cache: " + why;
    return false;
}

bool RawPicture::OpenTwin(const std::string& twin, const std::string& picture, std::string& error) {
    _file = MappedFile(twin);
    if (!_file.IsOpen()) {
        error = "no raw twin (" + _file.Error() + ")";
        return false;
    }
    Header h{};
    Source src;
    if (_file.Size() >= sizeof h) std::memcpy(&h, _file.Data(), sizeof h);
    // The exact size keeps every row inside the mapping: a 2 x 3 picture needs 40 + 2 * 3 * 4 = 64
    // bytes. The product is taken in 64 bits. A file shorter than the header leaves `h` zeroed and
    // fails here.
    bool ok = _file.Size() >= sizeof h && std::memcmp(h.Magic, Magic, 4) == 0 && h.Version == Version &&
              h.Width > 0 && h.Height > 0 && h.Width <= 16384 && h.Height <= 16384 &&
              _file.Size() == sizeof h + uint64_t(h.Width) * h.Height * 4;
    if (!ok) {
        error = "raw twin is malformed";
    } else if (!Fingerprint(picture, src) || src.Size != h.SourceSize || src.ModifiedNs != h.SourceModifiedNs ||
               src.Ends != h.SourceEnds) {
        error = "raw twin is stale";
        ok = false;
    }
    if (!ok) {
        // Lets the rejected mapping go, so IsOpen is false after a failure. The width and height
        // keep their earlier values.
        _file = MappedFile();
        return false;
    }
    _w = static_cast<int>(h.Width);
    _h = static_cast<int>(h.Height);
    return true;
}

// Needs an open twin and y from 0 to Height() - 1. With a width of 100, row 2 starts at byte 40 +
// 2 * 100 * 4 = 840.
const uint32_t* RawPicture::Row(int y) const {
    return reinterpret_cast<const uint32_t*>(_file.Data() + sizeof(Header)) + static_cast<size_t>(y) * static_cast<size_t>(_w);
}

// The mapping itself stays, so pointers from Row remain valid.
void RawPicture::DropResident() {
    if (_file.IsOpen()) ::madvise(const_cast<uint8_t*>(_file.Data()), _file.Size(), MADV_DONTNEED);
}

}  // namespace lh
