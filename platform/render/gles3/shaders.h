// GLSL ES 3.00 sources of the renderer's two programs and their placeholders.
#pragma once

namespace cubi::render::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
// Used when a program above fails to build: the same inputs, drawn solid magenta.
extern const char* const kPlaceholderFragment;

}  // namespace cubi::render::shaders
