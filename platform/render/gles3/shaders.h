// GLSL ES 3.00 sources of the renderer's programs (meshes, the kinds of sprite quads, the gradient clear)
// and their placeholder.
#pragma once

#include <string>

namespace cubi::render::shaders {

// The mesh program's two ends. A software rasteriser pays for every instruction per pixel: there the
// light is worked out per vertex, which on flat tile sides looks the same.
std::string MeshVertex(bool lightPerVertex);
std::string MeshFragment(bool lightPerVertex);
extern const char* const kSpriteVertex;
extern const char* const kSpriteImageFragment;
extern const char* const kSpriteTextFragment;
extern const char* const kSpriteFlatFragment;
extern const char* const kGradientFragment;
// Used when a program above fails to build: the same inputs, drawn solid magenta.
extern const char* const kPlaceholderFragment;

}  // namespace cubi::render::shaders
