#pragma once
// Picture files as the renderer reads them. A PNG is decoded and converted to ARGB8888 (straight
// alpha), which costs time and memory for a whole atlas page; its raw twin "name.px" beside it
// holds those same converted pixels and is mapped instead, so a picture cut from a page reads
// only its own rows and nothing is inflated. The build writes the twins (tools/artgen).
//
// A twin names the size of its PNG and a fingerprint of the PNG's last bytes (which hold the
// checksum of all its image data): a twin of another PNG is stale and ignored, and the PNG is
// decoded as before.
#include <cstdint>
#include <string>

#include "engine/base/mapped_file.h"

struct SDL_Surface;

namespace lh {

namespace PictureFile {
// "atlas/page0.png" -> "atlas/page0.px".
std::string RawPathFor(const std::string& png);
// The PNG decoded and converted to ARGB8888; null with an error when it cannot be read.
SDL_Surface* LoadConverted(const std::string& png, std::string& error);
// Writes the raw twin of a PNG (through a temporary file renamed into place).
bool WriteRaw(const std::string& png, std::string& error);
}  // namespace PictureFile

// The mapped raw twin of a PNG: ARGB8888 pixels, rows of Width, top row first.
class RawPicture {
public:
    // False (with a reason) when the twin is missing, malformed or stale; the PNG is then the source.
    bool Open(const std::string& png, std::string& error);
    bool IsOpen() const { return _file.IsOpen(); }
    int Width() const { return _w; }
    int Height() const { return _h; }
    const uint32_t* Row(int y) const;
    // Gives back the pages read so far; they come again from the file's cache when read again.
    void DropResident();

private:
    MappedFile _file;
    int _w = 0, _h = 0;
};

}  // namespace lh
