// glyphgen: bakes the glyphs the game shows into a glyph atlas at build time, so a build that ships no
// font file (the browser) still draws its text.
//
// Usage: glyphgen --out DIR [--scan FOLDER]... [--sizes PX,PX,...]
//
// Writes DIR/glyphs.png and DIR/glyphs.txt (the format is the glyph cache's, platform/render). Every
// glyph is rasterised by the same code that draws text at run time from the fonts (the system fonts, or
// $CUBI_FONT_SANS, $CUBI_FONT_SANS_BOLD, $CUBI_FONT_CJK), at each of the sizes: printable ASCII plus
// every other character found in the .cpp and .h files under the scanned folders. The regular and bold
// faces get all of them; the CJK face only the non-ASCII ones (the others fall back to regular).
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/text.h"
#include "tools/glyphgen/charset.h"

namespace {

// Steps of 1.5: a label between two of them shrinks from the larger by at most that much. Labels on a
// phone-sized canvas run from about 25 to 115 px.
const std::vector<int> kDefaultSizes = {20, 30, 45, 68, 100};

void Usage(FILE* to) {
    std::fprintf(to, "usage: glyphgen --out DIR [--scan FOLDER]... [--sizes PX,PX,...]\n");
}

// The coverage plane as an 8-bit grey PNG, compressed hard: it ships in the browser bundle.
bool WriteCoverage(const std::string& path, const cubi::render::GlyphCache& cache, std::string& error) {
    const int size = cache.size();
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (std::size_t i = 0; i < grey.size() && i * 2 < cache.pixels().size(); ++i)
        grey[i] = cache.pixels()[i * 2];
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        error = "cannot encode " + path;
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 8,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y) png_write_row(png, grey.data() + static_cast<std::size_t>(y) * size);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    const bool ok = std::fclose(f) == 0;
    if (!ok) error = "cannot write " + path;
    return ok;
}

bool ParseSizes(const std::string& text, std::vector<int>& sizes) {
    sizes.clear();
    std::stringstream ss(text);
    std::string item;
    while (std::getline(ss, item, ',')) {
        char* end = nullptr;
        long v = std::strtol(item.c_str(), &end, 10);
        if (item.empty() || *end || v < 4 || v > 256) return false;
        sizes.push_back(static_cast<int>(v));
    }
    return !sizes.empty();
}

// Rasterises everything into an atlas of the given size; false when it does not fit.
bool Bake(cubi::render::GlyphCache& cache, const std::vector<char32_t>& charset,
          const std::vector<int>& sizes) {
    using cubi::render::FontFace;
    const int generation = cache.generation();
    for (FontFace face : {FontFace::Regular, FontFace::Bold, FontFace::Cjk})
        for (int px : sizes)
            for (char32_t cp : charset) {
                if (face == FontFace::Cjk && cp < 0x80) continue;
                cache.Get(face, px, cp);
                if (cache.generation() != generation) return false;  // the atlas filled up and was cleared
            }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    std::vector<std::string> folders;
    std::vector<int> sizes = kDefaultSizes;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help") {
            Usage(stdout);
            return 0;
        }
        if (i + 1 >= argc) {
            Usage(stderr);
            return 2;
        }
        std::string v = argv[++i];
        if (a == "--out") {
            out = v;
        } else if (a == "--scan") {
            folders.push_back(v);
        } else if (a == "--sizes") {
            if (!ParseSizes(v, sizes)) {
                std::fprintf(stderr, "glyphgen: bad --sizes '%s' (pixel sizes 4 to 256, comma-separated)\n",
                             v.c_str());
                return 2;
            }
        } else {
            Usage(stderr);
            return 2;
        }
    }
    if (out.empty()) {
        Usage(stderr);
        return 2;
    }
    std::vector<char32_t> charset;
    std::string error;
    if (!glyphgen::CollectCharset(folders, charset, error)) {
        std::fprintf(stderr, "glyphgen: %s\n", error.c_str());
        return 1;
    }
    for (int atlas = 512; atlas <= 4096; atlas *= 2) {
        cubi::render::GlyphCache cache(cubi::render::FontPaths::FromEnvironment(), atlas);
        if (!cache.Init(error)) {
            // Without the fonts there is nothing to bake: a build that draws boxes is no build.
            std::fprintf(stderr, "glyphgen: %s\n", error.c_str());
            return 1;
        }
        if (!Bake(cache, charset, sizes)) continue;
        // Kerning between the ASCII letters is what shows; pairs with other scripts are left out.
        std::vector<char32_t> kerned;
        for (char32_t cp : charset)
            if (cp > 0x20 && cp < 0x7F) kerned.push_back(cp);
        if (!cache.SaveBakedTable(out + "/glyphs.txt", kerned, error) ||
            !WriteCoverage(out + "/glyphs.png", cache, error)) {
            std::fprintf(stderr, "glyphgen: %s\n", error.c_str());
            return 1;
        }
        std::printf("glyphgen: %zu code points at %zu sizes, %d glyphs in a %dx%d atlas\n", charset.size(),
                    sizes.size(), cache.glyphCount(), atlas, atlas);
        return 0;
    }
    std::fprintf(stderr, "glyphgen: the glyphs do not fit a 4096x4096 atlas; bake fewer sizes\n");
    return 1;
}
