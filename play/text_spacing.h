// Wider letter spacing for a canvas label: each character moves right by its place in its line times
// the spacing, so the first character of every line stays where the layout put it.
#pragma once

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/ui/widgets.h"

namespace cubi {

class TextSpacing : public Behaviour {
  public:
    // The stream vertices of one line of text: 6 per character (two triangles of its quad).
    class Line {
      public:
        Line(int startVertexIndex, int characterCount)
            : _startVertexIndex(startVertexIndex),
              _endVertexIndex(startVertexIndex + characterCount * 6 - 1),
              _vertexCount(characterCount * 6) {}
        int StartVertexIndex() const { return _startVertexIndex; }
        int EndVertexIndex() const { return _endVertexIndex; }
        int VertexCount() const { return _vertexCount; }

      private:
        int _startVertexIndex;
        int _endVertexIndex;
        int _vertexCount;
    };

    float _textSpacing = 1.0f;  // extra offset per character, in the label's vertex units

    void Awake() override;
    void Start() override;
    // Rewrites the label's quad vertices (4 per character) in place.
    void ModifyMesh(std::vector<UIVertex>& vertices);

  private:
    void Hook();
    bool hooked_ = false;
};

}  // namespace cubi
