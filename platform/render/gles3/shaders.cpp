// Shader sources. Meshes are instanced: the model rows, colour and picture rectangle come per instance.
// Everything drawn from CPU-built quads (canvases, GUI, text, particles, sprites) shares one vertex
// layout and one batch; the batch draws with a small program per kind of quad.
#include "platform/render/gles3/shaders.h"

#include <string>

namespace cubi::render::shaders {

namespace {

// The light on a mesh: wrapped diffuse keeps the sides away from the light readable; a sky/ground
// ambient tells top from bottom; a soft highlight catches the rounded edges. Shared by both ends, as
// the light is worked out per pixel or per vertex.
const char* const kMeshLight = R"(
uniform bool uLit;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
void Shade(vec3 n, vec3 world, out vec3 light, out vec3 highlight) {
    float ndl = dot(n, uToLight);
    float diff = clamp((ndl + 0.3) / 1.3, 0.0, 1.0);
    vec3 amb = uAmbient * mix(0.75, 1.1, 0.5 + 0.5 * n.y);
    vec3 v = normalize(uCamPos - world);
    vec3 h = normalize(uToLight + v);
    // x^36 by squaring: pow() is exp2(log2()) per pixel, a large share of a software frame.
    float s1 = max(dot(n, h), 0.0), s4 = s1 * s1 * s1 * s1, s32 = s4 * s4;
    s32 *= s32;
    s32 *= s32;
    float specular = s32 * s4 * 0.16 * smoothstep(0.0, 0.2, ndl);
    light = amb + uLightColor * diff;
    // Soft shoulder instead of a hard clip where light and ambient add up above one.
    light = light / (1.0 + max(light - 0.95, 0.0) * 0.9);
    highlight = uLightColor * specular;
}
)";

const char* const kMeshVertexBody = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iRow0;
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iUv;
layout(location = 8) in vec3 aFaceRight;
layout(location = 9) in vec3 aFaceUp;
uniform mat4 uViewProj;
uniform bool uOrientFaces;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform vec3 uCamForward;
uniform bool uBillboard;
#ifdef LIGHT_PER_VERTEX
uniform bool uTwoSided;
out vec3 vLight;
out vec3 vHighlight;
#else
out vec3 vNormal;
out vec3 vWorld;
#endif
out vec2 vUv;
// Per instance, the same at every corner: flat, so nothing is interpolated per pixel.
flat out vec4 vColor;
flat out float vTextured;
void main() {
    vec3 world;
    vec3 n;
    if (uBillboard) {
        vec3 origin = vec3(iRow0.w, iRow1.w, iRow2.w);
        float sx = length(vec3(iRow0.x, iRow1.x, iRow2.x));
        float sy = length(vec3(iRow0.y, iRow1.y, iRow2.y));
        world = origin + uCamRight * (aPos.x * sx) + uCamUp * (aPos.y * sy);
        n = -uCamForward;
    } else {
        vec4 p = vec4(aPos, 1.0);
        world = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
        // Inverse-transpose of rotation * scale without a per-instance inverse.
        vec3 s2 = iRow0.xyz * iRow0.xyz + iRow1.xyz * iRow1.xyz + iRow2.xyz * iRow2.xyz;
        vec3 m = aNormal / max(s2, vec3(1e-8));
        n = vec3(dot(iRow0.xyz, m), dot(iRow1.xyz, m), dot(iRow2.xyz, m));
    }
    vec2 uv = aUv;
    if (uOrientFaces) {
        // Turn this side's picture by quarter turns so its top points up on a vertical side, and
        // away from the viewer on the top (towards them on the bottom): the axis nearest to the
        // camera's heading, so tops stay upright in quarter turns as the view goes round.
        mat3 rows = mat3(iRow0.xyz, iRow1.xyz, iRow2.xyz);
        vec3 r = aFaceRight * rows;  // model * direction
        vec3 u = aFaceUp * rows;
        vec3 side = cross(u, r);
        vec3 away = abs(uCamForward.x) > abs(uCamForward.z) ? vec3(sign(uCamForward.x), 0.0, 0.0)
                                                             : vec3(0.0, 0.0, uCamForward.z < 0.0 ? -1.0 : 1.0);
        vec3 want = abs(side.y) > 0.7 * length(side) ? away * sign(side.y) : vec3(0.0, 1.0, 0.0);
        float a = dot(u, want) / max(length(u), 1e-8);
        float b = dot(r, want) / max(length(r), 1e-8);
        if (-a >= abs(b)) uv = vec2(1.0 - uv.x, 1.0 - uv.y);
        else if (b > abs(a)) uv = vec2(1.0 - uv.y, uv.x);
        else if (-b > abs(a)) uv = vec2(uv.y, 1.0 - uv.x);
    }
#ifdef LIGHT_PER_VERTEX
    vLight = vec3(1.0);
    vHighlight = vec3(0.0);
    if (uLit) {
        n = normalize(n);
        // A two-sided mesh shows its back lit as its front; culled meshes show only fronts.
        if (uTwoSided && dot(n, uCamPos - world) < 0.0) n = -n;
        Shade(n, world, vLight, vHighlight);
    }
#else
    vNormal = n;
    vWorld = world;
#endif
    vUv = iUv.xy + uv * iUv.zw;
    vColor = iColor;
    vTextured = iUv.z != 0.0 ? 1.0 : 0.0;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* const kMeshFragmentBody = R"(
#ifdef LIGHT_PER_VERTEX
in vec3 vLight;
in vec3 vHighlight;
#else
in vec3 vNormal;
in vec3 vWorld;
#endif
in vec2 vUv;
flat in vec4 vColor;
flat in float vTextured;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    vec4 t = texture(uTex, vUv);
    if (vTextured > 0.5) c *= t;
#ifdef LIGHT_PER_VERTEX
    c.rgb = c.rgb * vLight + vHighlight;
#else
    if (uLit) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 light, highlight;
        Shade(n, vWorld, light, highlight);
        c.rgb = c.rgb * light + highlight;
    }
#endif
    fragColor = vec4(c.rgb * c.a, c.a);
}
)";

std::string MeshSource(bool lightPerVertex, bool vertexStage) {
    std::string s = "#version 300 es\nprecision highp float;\n";
    if (lightPerVertex) s += "#define LIGHT_PER_VERTEX\n";
    // The light goes where it is worked out.
    if (lightPerVertex == vertexStage) s += kMeshLight;
    return s + (vertexStage ? kMeshVertexBody : kMeshFragmentBody);
}

}  // namespace

std::string MeshVertex(bool lightPerVertex) {
    return MeshSource(lightPerVertex, true);
}

std::string MeshFragment(bool lightPerVertex) {
    return MeshSource(lightPerVertex, false);
}

const char* const kSpriteVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aExtra;
uniform mat4 uMVP;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vExtra;
void main() {
    vUv = aUv;
    vColor = aColor;
    vExtra = aExtra;
    gl_Position = uMVP * vec4(aPos, 1.0);
}
)";

// What every sprite program's fragment end starts with: the sprite vertex program's outputs as inputs.
// A software driver builds the triangle set-up for each layout of inputs a program reads, from
// scratch every run (4-6 ms apiece, none of it cached): so every quad program reads the same ones, by
// adding uNone (never set, so 0) times the parts it has no use for.
#define SPRITE_FRAGMENT_HEAD   \
    "#version 300 es\n"        \
    "precision highp float;\n" \
    "in vec2 vUv;\n"           \
    "in vec4 vColor;\n"        \
    "flat in vec4 vExtra;\n"   \
    "uniform float uNone;\n"   \
    "out vec4 fragColor;\n"

// The inputs every quad program reads, whether it shows them or not.
#define SPRITE_SAME_INPUTS "uNone * vec4(vUv, vExtra.zw)"

// The sprite programs, one per kind of quad: a software rasteriser pays for every texture read a
// shader makes, taken branch or not, so each program reads only what its quads show. Draws split into
// runs of one kind.
// Pictures from one page (the renderer binds it to uImage); the font page shows as a white mask.
const char* const kSpriteImageFragment = SPRITE_FRAGMENT_HEAD R"(uniform sampler2D uImage;
uniform bool uMask;
void main() {
    vec4 t = texture(uImage, vUv);
    if (uMask) t = vec4(1.0, 1.0, 1.0, t.r);
    vec4 s = t * vColor;
    vec4 c = vec4(s.rgb * s.a, s.a);
    if (vExtra.w > 0.5) c.a = 0.0;  // additive: premultiplied colour with no coverage
    fragColor = c + )" SPRITE_SAME_INPUTS R"(;
}
)";

// Text: coverage in red, the dilated outline in green; a dark outline sits under the letters.
const char* const kSpriteTextFragment = SPRITE_FRAGMENT_HEAD R"(uniform sampler2D uFont;
void main() {
    vec2 f = texture(uFont, vUv).rg;
    float a = vColor.a * f.r;
    float o = vExtra.z / 255.0 * vColor.a * f.g;
    vec4 c = vec4(vColor.rgb * a, a + (1.0 - a) * o);
    if (vExtra.w > 0.5) c.a = 0.0;
    fragColor = c + )" SPRITE_SAME_INPUTS R"(;
}
)";

// Flat colour.
const char* const kSpriteFlatFragment = SPRITE_FRAGMENT_HEAD R"(void main() {
    vec4 c = vec4(vColor.rgb * vColor.a, vColor.a);
    if (vExtra.w > 0.5) c.a = 0.0;
    fragColor = c + )" SPRITE_SAME_INPUTS R"(;
}
)";

// The gradient clear behind a camera's view: it covers every pixel the view redraws, so it reads no
// texture (a software rasteriser pays for every read the sprite program makes, taken or not). Its
// corners carry their screen pixels as picture coordinates: read as gl_FragCoord, they would be one
// more input, and one more set-up to build.
const char* const kGradientFragment = SPRITE_FRAGMENT_HEAD R"(uniform vec4 uViewport;
uniform float uVignette;
void main() {
    vec4 s = vColor;
    vec2 pixel = vUv;
    vec2 q = (pixel - uViewport.xy) / uViewport.zw * 2.0 - 1.0;
    s.rgb *= 1.0 - uVignette * dot(q, q) * 0.5;
    // A little noise keeps 8-bit gradients free of bands.
    float n = fract(52.9829189 * fract(dot(pixel, vec2(0.06711056, 0.00583715)))) - 0.5;
    s.rgb += n / 255.0;
    fragColor = vec4(s.rgb * s.a, s.a) + )" SPRITE_SAME_INPUTS R"(;
}
)";

#undef SPRITE_FRAGMENT_HEAD

const char* const kPlaceholderFragment = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
)";

}  // namespace cubi::render::shaders
