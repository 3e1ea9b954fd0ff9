// GLSL ES 3.00 sources of the renderer's programs (meshes, the kinds of sprite quads, the gradient clear)
// and their placeholder.
#pragma once

namespace cubi::render::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteImageFragment;
extern const char* const kSpriteTextFragment;
extern const char* const kSpriteFlatFragment;
extern const char* const kGradientFragment;
// Used when a program above fails to build: the same inputs, drawn solid magenta.
extern const char* const kPlaceholderFragment;

}  // namespace cubi::render::shaders
