// Letter spacing as a vertex rewrite of the label's glyph quads.
#include "play/text_spacing.h"

#include <string>

#include "platform/core/object.h"
#include "platform/services/log.h"

namespace cubi {

void TextSpacing::Awake() {
    Hook();
}

void TextSpacing::Start() {
    // The label may have been added after this component.
    Hook();
    if (!hooked_) Log::Error("Missing Text component");
}

void TextSpacing::Hook() {
    if (hooked_) return;
    Label* label = gameObject().Get<Label>();
    if (!label) return;
    // Components live as long as their object, so the label never outlives this hook's target.
    label->vertexModifiers.push_back([this](std::vector<UIVertex>& v) { ModifyMesh(v); });
    hooked_ = true;
}

void TextSpacing::ModifyMesh(std::vector<UIVertex>& vertices) {
    if (!enabled || !gameObject().activeInHierarchy() || vertices.empty()) return;
    Label* label = gameObject().Get<Label>();
    if (!label) {
        Log::Error("Missing Text component");
        return;
    }

    // The triangle stream of the quads: 0-1-2 and 2-3-0 per character.
    std::vector<UIVertex> stream;
    stream.reserve(vertices.size() / 4 * 6);
    for (std::size_t q = 0; q + 3 < vertices.size(); q += 4) {
        for (int k : {0, 1, 2, 2, 3, 0}) stream.push_back(vertices[q + static_cast<std::size_t>(k)]);
    }

    // Every line but the last counts its line break as a character.
    std::vector<std::string> lines;
    {
        std::size_t from = 0;
        const std::string& text = label->text;
        for (std::size_t i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == '\n') {
                lines.push_back(text.substr(from, i - from));
                from = i + 1;
            }
        }
    }
    const int n = static_cast<int>(lines.size());
    std::vector<Line> spans;
    spans.reserve(lines.size());
    for (int i = 0; i < n; ++i) {
        const int length = static_cast<int>(lines[static_cast<std::size_t>(i)].size());
        const int start = i == 0 ? 0 : spans.back().EndVertexIndex() + 1;
        const bool last = n > 1 && i == n - 1;
        spans.emplace_back(start, last ? length : length + 1);
    }

    const int streamCount = static_cast<int>(stream.size());
    for (const Line& line : spans) {
        for (int v = line.StartVertexIndex() + 6; v <= line.EndVertexIndex(); ++v) {
            if (v < 0 || v >= streamCount) continue;
            const int k = (v - line.StartVertexIndex()) / 6;
            UIVertex vertex = stream[static_cast<std::size_t>(v)];
            vertex.position.x += _textSpacing * static_cast<float>(k);
            stream[static_cast<std::size_t>(v)] = vertex;
            const int corner = v % 6;
            // Stream places 3 and 5 repeat quad corners 2 and 0, which places 2 and 0 already wrote.
            int quadIndex = -1;
            if (corner <= 2)
                quadIndex = (v / 6) * 4 + corner;
            else if (corner == 4)
                quadIndex = (v / 6) * 4 + 3;
            if (quadIndex >= 0 && quadIndex < static_cast<int>(vertices.size()))
                vertices[static_cast<std::size_t>(quadIndex)] = vertex;
        }
    }
}

}  // namespace cubi
