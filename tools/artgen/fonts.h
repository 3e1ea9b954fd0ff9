// Font loading and glyph rasterising through FreeType: outline fonts become coverage masks, the colour
// emoji font becomes images. A font that fails to load, or lacks a glyph, marks the picture being drawn
// as failed, so the generator can put a placeholder in its place instead of a half-drawn picture.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "tools/artgen/image.h"

namespace artgen {

// Set by any glyph request that cannot be served while a picture is drawn; cleared by the generator.
void MarkDrawFailed();
bool TakeDrawFailed();

class Font {
  public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Logs an error naming the file when it cannot be opened; the font then serves no glyphs.
    bool Load(const std::string& path, int faceIndex = 0);
    bool Ok() const;
    const std::string& Path() const { return path_; }

    // One line of text with the pen starting at the mask's reference point on the baseline. `bold` widens
    // every stroke by that many pixels (half on each side) without moving the glyphs, so a bold mask is
    // an outline of the plain one; `tracking` adds space after every glyph. Empty mask on failure.
    Mask Text(std::string_view utf8, float px, float bold = 0.f, float tracking = 0.f) const;
    // A colour glyph (bitmap strike) as a premultiplied image at the font's native size.
    Image ColorGlyph(char32_t cp) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
};

struct Fonts {
    Font cjk;       // Chinese characters on the mahjong faces
    Font emoji;     // produce pictures
    Font sans;      // running text
    Font sansBold;  // title, digits, labels
};

}  // namespace artgen
