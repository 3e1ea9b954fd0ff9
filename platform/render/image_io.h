// PNG reading and writing for atlas pages and screenshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cubi::render {

// RGBA8, top row first.
bool LoadPngRgba(const std::string& path, std::vector<std::uint8_t>& rgba, int& w, int& h,
                 std::string& error);

// Width and height from a PNG's header alone, without decoding it.
bool PngSize(const std::string& path, int& w, int& h);

// Halves an RGBA8 image (2x2 box, colour weighted by alpha so transparent texels do not darken edges).
// Done on the CPU: software GL drivers take several times longer to build mipmaps.
void HalveRgba(const std::vector<std::uint8_t>& src, int w, int h, std::vector<std::uint8_t>& dst, int& dw,
               int& dh);

}  // namespace cubi::render
