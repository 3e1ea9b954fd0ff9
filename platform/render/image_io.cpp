// PNG files through libpng where the build has it (several times faster than stb at both ends, which
// matters for start-up and screenshots), stb otherwise (the browser build).
#include "platform/render/image_io.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/render/render_backend.h"

#ifdef CUBI_HAVE_LIBPNG
#include <png.h>
#else
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#endif

namespace cubi {

namespace render {

#ifdef CUBI_HAVE_LIBPNG
// Reads, measures, shrinks and writes 8-bit RGBA images held as tightly packed rows, four bytes to
// a pixel. Loading and writing each have a libpng and an stb path chosen at build time, while the
// header check and the halving need neither library. The functions share no state: pixels travel
// in the caller's vectors, and failures come back as false, with a message from the load and write
// calls.
bool LoadPngRgba(const std::string& path, std::vector<std::uint8_t>& rgba, int& w, int& h,
                 std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // This step reads only the header. The output format has to be set after it and before
    // PNG_IMAGE_SIZE, which works out the buffer size from the format and dimensions.
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = path + ": " + image.message;
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means packed rows, top first. The output size is set only after this
    // succeeds, though rgba has already been resized by then.
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        error = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    w = static_cast<int>(image.width);
    h = static_cast<int>(image.height);
    return true;
}
#else
bool LoadPngRgba(const std::string& path, std::vector<std::uint8_t>& rgba, int& w, int& h,
                 std::string& error) {
    int n = 0;
    // The final 4 makes stb expand any file to RGBA; n receives the channel count the file really
    // had and goes unused.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        error = path + ": " + stbi_failure_reason();
        return false;
    }
    rgba.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    return true;
}
#endif

bool PngSize(const std::string& path, int& w, int& h) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    // Covers the 8-byte signature, the 4-byte length and the 4-byte type of the first chunk, then
    // width at offset 16 and height at 20.
    unsigned char head[24];
    const bool read = std::fread(head, 1, sizeof head, f) == sizeof head;
    std::fclose(f);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!read || std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
        return false;
    // PNG stores integers big-endian: bytes 0, 0, 2, 128 give 2 * 256 + 128 = 640. The top byte is
    // made unsigned first because shifting a large one by 24 would overflow an int; sizes that
    // then turn negative fail the check below.
    auto be32 = [&](int at) {
        return static_cast<int>((static_cast<unsigned>(head[at]) << 24) | (head[at + 1] << 16) |
                                (head[at + 2] << 8) | head[at + 3]);
    };
    w = be32(16), h = be32(20);
    return w > 0 && h > 0;
}

// Needs w and h of at least 1, w * h * 4 bytes in src, and a dst that is a different vector, since
// it is resized before src is read. An odd last row or column is dropped: a width of 5 gives 2,
// from columns 0 to 3. A side of 1 stays 1.
void HalveRgba(const std::vector<std::uint8_t>& src, int w, int h, std::vector<std::uint8_t>& dst, int& dw,
               int& dh) {
    dw = w > 1 ? w / 2 : 1;
    dh = h > 1 ? h / 2 : 1;
    dst.resize(static_cast<std::size_t>(dw) * static_cast<std::size_t>(dh) * 4);
    for (int y = 0; y < dh; ++y) {
        // The clamp matters only for a side of 1, where both samples fall on the same row or
        // column.
        const int y0 = std::min(y * 2, h - 1), y1 = std::min(y * 2 + 1, h - 1);
        const std::uint8_t* r0 = &src[static_cast<std::size_t>(y0) * static_cast<std::size_t>(w) * 4];
        const std::uint8_t* r1 = &src[static_cast<std::size_t>(y1) * static_cast<std::size_t>(w) * 4];
        std::uint8_t* out = &dst[static_cast<std::size_t>(y) * static_cast<std::size_t>(dw) * 4];
        for (int x = 0; x < dw; ++x) {
            const int x0 = std::min(x * 2, w - 1) * 4, x1 = std::min(x * 2 + 1, w - 1) * 4;
            const std::uint8_t* p[4] = {r0 + x0, r0 + x1, r1 + x0, r1 + x1};
            unsigned a = p[0][3] + p[1][3] + p[2][3] + p[3][3];
            for (int c = 0; c < 3; ++c) {
                unsigned v;
                if (a > 0) {
                    // One opaque texel of value 200 among three clear ones gives s = 51000 and a =
                    // 255, so v stays 200 instead of falling to 50; alpha becomes 257 / 4 = 64.
                    // Adding a / 2 rounds to nearest.
                    unsigned s =
                        p[0][c] * p[0][3] + p[1][c] * p[1][3] + p[2][c] * p[2][3] + p[3][c] * p[3][3];
                    v = (s + a / 2) / a;
                } else {
                    // With all four texels clear there is no weight to divide by, so a plain
                    // average keeps their colour.
                    v = (p[0][c] + p[1][c] + p[2][c] + p[3][c] + 2) / 4;
                }
                out[x * 4 + c] = static_cast<std::uint8_t>(v);
            }
            out[x * 4 + 3] = static_cast<std::uint8_t>((a + 2) / 4);
        }
    }
}

}  // namespace render

bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int w, int h,
              std::string& error) {
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
        error = "no pixels to write to " + path;
        return false;
    }
#ifdef CUBI_HAVE_LIBPNG
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!f) {
        error = "cannot open " + path + " for writing";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        error = "libpng could not start";
        return false;
    }
    // libpng reports errors by jumping back here. The file, png and info are set before this point
    // and unchanged until the jump, so they are still valid for clean-up. Avoid creating objects
    // with destructors below, as a jump would skip them.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "libpng failed writing " + path;
        return false;
    }
    png_init_io(png, f.get());
    // Level 1 and the single Sub filter trade file size for speed.
    png_set_compression_level(png, 1);
    png_set_filter(png, 0, PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y)
        png_write_row(png, const_cast<png_bytep>(rgba.data() + static_cast<std::size_t>(y) *
                                                                   static_cast<std::size_t>(w) * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Pushes out what stdio still buffers, so a failed write is reported here; the deleter's
    // fclose result is not looked at.
    if (std::fflush(f.get()) != 0) {
        error = "write failed for " + path;
        return false;
    }
    return true;
#else
    if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
#endif
}

}  // namespace cubi
