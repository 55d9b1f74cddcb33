#pragma once
// Picture files as the renderer reads them. A picture (PNG or WebP) is decoded and converted to
// ARGB8888 (straight alpha), which costs time and memory for a whole atlas page; its raw twin
// "name.px" holds those same converted pixels and is mapped instead, so a picture cut from a page
// reads only its own rows and nothing is inflated. A build tree has the twins beside the pictures
// (tools/artgen writes them); an install has none, and the game writes each one into the user's
// cache folder the first time it decodes the picture, to map it on later starts.
//
// A twin names its picture's size, modification time and a fingerprint of its first and last
// bytes: a twin of another picture is stale and ignored, and the picture is decoded as before.
// A twin in the cache is also named after the game's version and the picture's path, so a new
// version or another install never reads an old one.
#include <cstdint>
#include <string>

#include "engine/base/mapped_file.h"

struct SDL_Surface;

namespace lh {

namespace PictureFile {
// "atlas/page0.webp" -> "atlas/page0.px".
std::string RawPathFor(const std::string& picture);
// The picture decoded and converted to ARGB8888; null with an error when it cannot be read.
SDL_Surface* LoadConverted(const std::string& picture, std::string& error);
// Writes the raw twin beside a picture (through a temporary file renamed into place).
bool WriteRaw(const std::string& picture, std::string& error);

// The cache of twins: its folder ("" turns it off, the default) and the game's version.
void SetCache(std::string folder, std::string version);
// "<folder>/<stem>-<16 hex digits>.px", or "" without a cache or when the picture cannot be read.
std::string CachedRawPathFor(const std::string& picture);
// Writes the cached twin of a picture from its pixels, already converted by LoadConverted, safely
// (temporary file, flush, rename) and removes older twins of the same stem. False with why when
// there is no cache or it cannot be written (read-only, full); nothing half-written stays.
bool WriteCachedRaw(const std::string& picture, const SDL_Surface* converted, std::string& error);
// The same in two steps, so the writing may run on another thread: the folder made and the older
// twins removed (the main thread; it may log), then the twin written to the place it named.
bool PrepareCachedRaw(const std::string& picture, std::string& target, std::string& error);
bool WriteCachedRawTo(const std::string& target, const std::string& picture, const SDL_Surface* converted,
                      std::string& error);
}  // namespace PictureFile

// The mapped raw twin of a picture: ARGB8888 pixels, rows of Width, top row first.
class RawPicture {
public:
    // The twin beside the picture, else the one in the cache. False (with a reason) when both
    // are missing, malformed or stale; the picture is then the source.
    bool Open(const std::string& picture, std::string& error);
    bool IsOpen() const { return _file.IsOpen(); }
    int Width() const { return _w; }
    int Height() const { return _h; }
    const uint32_t* Row(int y) const;
    // Gives back the pages read so far; they come again from the file's cache when read again.
    void DropResident();

private:
    bool OpenTwin(const std::string& twin, const std::string& picture, std::string& error);
    MappedFile _file;
    int _w = 0, _h = 0;
};

}  // namespace lh
