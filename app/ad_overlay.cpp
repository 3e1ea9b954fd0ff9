// The stand-ins are plain and plainly labelled: nobody should take them for real advertising.
#include "app/ad_overlay.h"

#include <algorithm>

namespace cubi {
namespace {

GUICommand Box(Rect rect, Color fill, const std::string& text, int fontSize, Color textColor) {
    GUICommand c{GUICommand::Kind::Box, rect, text, "", {}};
    c.style.backgroundColor = fill;
    c.style.fontSize = fontSize;
    c.style.textColor = textColor;
    c.style.alignment = TextAnchor::MiddleCenter;
    return c;
}

}  // namespace

float AdBannerHeight(int height) {
    // A standard banner is 50 units tall; units grow with the screen beyond 720 pixels of height, as
    // density-independent pixels do on denser screens.
    return 50.0f * std::max(1.0f, static_cast<float>(height) / 720.0f);
}

void AppendAdOverlay(const AdOverlay& overlay, int width, int height, std::vector<GUICommand>& out) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    if (overlay.bannerVisible) {
        const float bh = AdBannerHeight(height);
        const float y = overlay.bannerPosition == AdPosition::Bottom ? h - bh : 0.0f;
        const int font = static_cast<int>(bh * 0.36f);
        out.push_back(Box({0, y, w, bh}, {0.93f, 0.93f, 0.90f, 1}, "", font, {0, 0, 0, 1}));
        out.push_back(Box({3, y + 3, w - 6, bh - 6}, {0.20f, 0.24f, 0.30f, 1}, overlay.bannerLabel, font,
                          {0.93f, 0.93f, 0.90f, 1}));
    }
    if (overlay.fullscreenVisible) {
        out.push_back(Box({0, 0, w, h}, {0.02f, 0.03f, 0.05f, 0.82f}, "", 24, {1, 1, 1, 1}));
        // A card of a phone's proportions in the middle, framed so it reads as something on top.
        const float ch = h * 0.72f, cw = std::min(w * 0.9f, ch * 1.5f);
        const Rect card{(w - cw) * 0.5f, (h - ch) * 0.5f, cw, ch};
        const int font = std::max(16, static_cast<int>(ch * 0.055f));
        out.push_back(Box(card, {0.93f, 0.93f, 0.90f, 1}, "", font, {0, 0, 0, 1}));
        out.push_back(Box({card.x + 4, card.y + 4, card.width - 8, card.height - 8}, {0.16f, 0.20f, 0.27f, 1},
                          "", font, {0.97f, 0.97f, 0.94f, 1}));
        // "What it is: what to do" on two lines, the second smaller.
        const std::string& label = overlay.fullscreenLabel;
        const std::size_t split = label.find(": ");
        const std::string title = label.substr(0, split);
        const std::string hint = split == std::string::npos ? std::string() : label.substr(split + 2);
        out.push_back(Box({card.x, card.y + ch * 0.30f, cw, ch * 0.2f}, {0, 0, 0, 0}, title, font,
                          {0.97f, 0.97f, 0.94f, 1}));
        if (!hint.empty())
            out.push_back(Box({card.x, card.y + ch * 0.52f, cw, ch * 0.14f}, {0, 0, 0, 0}, hint,
                              std::max(14, font * 2 / 3), {1.0f, 0.84f, 0.30f, 1}));
    }
}

}  // namespace cubi
