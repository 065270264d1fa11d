#include "window/scene_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/check.h"
#include "engine/lighting.h"
#include "engine/object.h"
#include "engine/particles.h"
#include "engine/scene.h"
#include "engine/sea.h"
#include "engine/sprite_renderer.h"
#include "engine/time.h"
#include "window/gl_textures.h"

namespace window {

namespace {
// The sky's colour along a direction, shared by the sky and by the fog of everything else: a far
// surface fades into the very colour of the sky behind it, so at the fog's end it is gone and need
// not be drawn. Below the horizon there is only the haze the sea fades into.
const char* kSkyToward = R"(
uniform vec3 sun;       // towards the sun, unit length
uniform vec3 sunColor;
uniform vec3 fogColor;  // the haze at the horizon
uniform vec3 zenith;    // the sky overhead
vec3 skyToward(vec3 direction) {
    if (direction.y < 0.0) return fogColor;
    vec3 color = mix(fogColor, zenith, sqrt(direction.y));
    float towardsSun = max(dot(direction, sun), 0.0);
    float glow = towardsSun * towardsSun * towardsSun;  // towardsSun to the 24th, in multiplies
    glow *= glow;
    glow *= glow;
    glow *= glow;
    return color + sunColor * (0.35 * glow);
}
)";

// The lit program. Software GL runs both sides of every branch, so each costly feature is a
// variant compiled with its define (SceneFeatures) rather than a uniform switch: SHADOWS, GRAIN,
// GLOSS, PATTERNS (the track's, engine::SurfacePattern), and PICTURE (textured and unlit: sprites;
// the others are untextured and lit).
const char* kVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 color;
layout(location = 3) in vec2 uv;
layout(location = 4) in vec3 surface;  // engine::SurfacePoint: along, across, pattern
uniform mat4 viewProjection;
uniform mat4 model;
uniform mat3 normalMatrix;
uniform vec4 uvRect;
uniform mat4 lightViewProjection;
uniform float seaLevel;  // what lies below is cut off (with GL_CLIP_DISTANCE0): the sea hides it
out vec3 worldPosition;
out vec4 lightPosition;
out vec3 worldNormal;
out vec4 vertexColor;
out vec2 texCoord;
out vec2 surfaceCoord;
flat out float surfacePattern;
void main() {
    vec4 world = model * vec4(position, 1.0);
    worldPosition = world.xyz;
    gl_ClipDistance[0] = world.y - seaLevel;
#ifdef SHADOWS
    lightPosition = lightViewProjection * world;
#endif
    worldNormal = normalMatrix * normal;
    vertexColor = color;
#ifdef PICTURE
    texCoord = uvRect.xy + uv * (uvRect.zw - uvRect.xy);
#endif
#ifdef PATTERNS
    surfaceCoord = surface.xy;
    surfacePattern = surface.z;
#endif
    gl_Position = viewProjection * world;
}
)";

const char* kFragment = R"(
in vec3 worldPosition;
in vec4 lightPosition;
in vec3 worldNormal;
in vec4 vertexColor;
in vec2 texCoord;
in vec2 surfaceCoord;          // metres along the surface, and across it (engine::SurfacePoint)
flat in float surfacePattern;  // engine::SurfacePattern: 0 none, 1 kerb, 2 stripes, 3 tube, 4 half-pipe
uniform vec3 eye;
uniform vec3 ambient;
uniform vec2 fogRange;   // start, end; end <= start: no fog
uniform vec4 tint;
uniform float gloss;     // 0 matte .. 1 polished
uniform float grain;     // 0 smooth .. 1 coarse: the surface's procedural roughness
uniform sampler2D picture;
uniform sampler2DShadow shadowMap;
uniform float shadowTexel;  // one texel of the shadow map in its coordinates
out vec4 fragment;

#ifdef SHADOWS
// How much of the sun reaches this point: 1 in the open, 0 in a shadow, soft at its edges.
float sunlight(float facing) {
    vec3 p = lightPosition.xyz / lightPosition.w * 0.5 + 0.5;
    if (any(lessThan(p, vec3(0.0))) || any(greaterThan(p, vec3(1.0)))) return 1.0;
    float bias = shadowTexel * (1.5 + 2.0 * (1.0 - facing));
    float sum = 0.0;
    for (int x = -1; x <= 1; x += 2)
        for (int y = -1; y <= 1; y += 2)
            sum += texture(shadowMap, vec3(p.xy + vec2(x, y) * shadowTexel * 0.75, p.z - bias));
    return sum * 0.25;
}
#endif

#ifdef GRAIN
// Value noise of a point of a plane, 0..1, smooth between whole-number lattice points, from a hash
// of a few multiplies (a sine's range reduction costs software GL far more).
float hash(vec2 p) {
    vec3 q = fract(p.xyx * vec3(0.1031, 0.1030, 0.0973));
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), f.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), f.x), f.y);
}
#endif

#ifdef PATTERNS
// The track's kerbs, warning stripes and panels (engine::SurfacePattern), painted over `base`
// with a few arithmetic operations and no texture. `w` is how far the surface coordinates move
// from one pixel to the next (their fwidth).
// Stripes of x, 1 on the half period round each whole number: a pixel's blend at their edges, an
// even mix where they grow finer than the pixels, so they never shimmer.
float stripes(float x, float w) {
    w = max(w, 1e-4);
    float s = smoothstep(0.25 - w, 0.25 + w, abs(fract(x) - 0.5));
    return mix(s, 0.5, clamp(2.0 * w - 0.5, 0.0, 1.0));
}
// Lines `width` wide (in units of x) at each whole number of x, fainter as they thin below a pixel.
float seams(float x, float width, float w) {
    w = max(w, 1e-4);
    float d = abs(fract(x + 0.5) - 0.5);
    return (1.0 - smoothstep(0.5 * width - w, 0.5 * width + w, d)) * min(width / w, 1.0);
}
vec3 patterned(vec3 base, vec2 w) {
    float along = surfaceCoord.x, across = surfaceCoord.y;
    if (surfacePattern < 0.5) return base;
    if (surfacePattern < 1.5) return mix(base, vec3(0.92, 0.92, 0.9), stripes(along / 2.4, w.x / 2.4));
    if (surfacePattern < 2.5) return mix(base, vec3(0.06), stripes((along + abs(across)) * 0.5, (w.x + w.y) * 0.5));
    // Panels 3 m long and one facet wide, each its own shade, dark seams between them; the
    // tube's carry a row of rivets beside each seam round the ring.
    vec2 panel = vec2(along / 3.0, across);
    float shade = 0.9 + 0.2 * fract(dot(floor(panel), vec2(0.7548, 0.5698)));
    float seam = max(seams(panel.x, 0.02, w.x / 3.0), seams(panel.y, 0.04, w.y));
    if (surfacePattern < 3.5) {
        vec2 rivet = vec2(fract(panel.x) * 10.0 - 0.6, fract(panel.y * 4.0) - 0.5);
        shade += 0.35 * (1.0 - smoothstep(0.15, 0.25, length(rivet))) * clamp(1.5 - 25.0 * w.x, 0.0, 1.0);
    }
    return base * shade * (1.0 - 0.6 * seam);
}
#endif

void main() {
    vec4 base = vertexColor * tint;
    float distanceToEye = distance(worldPosition, eye);
#ifdef PICTURE
    base *= texture(picture, texCoord);
    if (base.a < 0.01) discard;
    vec3 color = base.rgb;
#else
#ifdef PATTERNS
    base.rgb = patterned(base.rgb, fwidth(surfaceCoord));
#endif
#ifdef GRAIN
    // Asphalt and concrete: a speckle that fades out with distance so it does not shimmer, laid on
    // the axis plane the surface faces most (half the cost of a noise in space).
    float fade = clamp(1.0 - distanceToEye / 90.0, 0.0, 1.0);
    vec3 facingAxes = abs(worldNormal);
    vec2 onPlane = facingAxes.y > max(facingAxes.x, facingAxes.z) ? worldPosition.xz
                   : facingAxes.x > facingAxes.z                 ? worldPosition.zy
                                                                  : worldPosition.xy;
    base.rgb *= 1.0 + grain * (noise(onPlane * 6.0) - 0.5) * 0.24 * fade;
#endif
    vec3 n = normalize(worldNormal);
    float facing = max(dot(n, sun), 0.0);
#ifdef SHADOWS
    float shade = facing > 0.0 ? sunlight(facing) : 1.0;
#else
    float shade = 1.0;
#endif
    vec3 color = base.rgb * (ambient + sunColor * facing * shade);
#ifdef GLOSS
    vec3 halfway = normalize(sun + (eye - worldPosition) / distanceToEye);
    float highlight = pow(max(dot(n, halfway), 0.0), 8.0 + 120.0 * gloss) * step(0.0, facing);
    color += sunColor * highlight * gloss * shade;
#endif
#endif
    if (fogRange.y > fogRange.x) {
        float seen = clamp((fogRange.y - distanceToEye) / (fogRange.y - fogRange.x), 0.0, 1.0);
        color = mix(skyToward((worldPosition - eye) / distanceToEye), color, seen);
    }
#ifdef PICTURE
    fragment = vec4(color, base.a);
#else
    fragment = vec4(color, 1.0);  // opaque: a sky laid under the world shows only past its edges
#endif
}
)";

// The background: what lies behind everything the view draws, reached along each pixel's ray. It
// is drawn as two polygons split along the horizon, each with its own variant: the sky, fading
// from the fog's colour at the horizon to the sky's overhead, with the sun's disc and glow; and
// (SEA) the sea, a plane to the horizon with crossing swells, the sun's glitter on them and the
// fog over the distance. Meshes are cut off at the water's surface, so the sea lies behind them
// too. The UNDER variants compose the view of a multisampled frame: they resolve the world, drawn
// over a clear of no coverage, lay the background under it (an edge pixel half covered is half the
// world's colour and half the background's) and the particles' layer, drawn at a smaller size,
// over it.
const char* kBackgroundVertex = R"(
layout(location = 0) in vec2 corner;  // on the far plane, in normalized device coordinates
uniform mat4 inverseViewProjection;
out vec3 farPoint;
void main() {
    vec4 far = inverseViewProjection * vec4(corner, 1.0, 1.0);
    farPoint = far.xyz / far.w;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

const char* kSeaToward = R"(
uniform float seaLevel;
uniform vec3 water;    // the water's own colour
uniform vec3 ambient;
uniform vec2 seaFog;   // the fog's start and end over the water, thinned with the eye's height
uniform float seconds;
// A cosine's shape from a few multiplies (software GL's cosine is a long series): a triangle
// wave rounded off at its crests.
float swell(float x) {
    float u = abs(fract(x * 0.15915494) - 0.5) * 4.0 - 1.0;
    return u * (1.5 - 0.5 * u * u);
}
vec3 seaToward(vec3 eye, vec3 direction) {
    // Where the ray meets the water (at the horizon, as far as the fog hides anything).
    float toWater = clamp((seaLevel - eye.y) / (abs(direction.y) > 1e-6 ? direction.y : -1e-6), 0.0, 1e6);
    vec2 p = eye.xz + direction.xz * toWater;
    float t = seconds;
    // The slope of a few crossing swells.
    vec2 slope = vec2(0.0);
    slope += vec2(0.8, 0.6) * swell(dot(p, vec2(0.8, 0.6)) * 0.21 + t * 1.1) * 0.05;
    slope += vec2(-0.5, 0.87) * swell(dot(p, vec2(-0.5, 0.87)) * 0.37 + t * 1.7) * 0.035;
    slope += vec2(0.97, -0.26) * swell(dot(p, vec2(0.97, -0.26)) * 0.83 + t * 2.3) * 0.02;
    vec3 n = normalize(vec3(-slope.x, 1.0, -slope.y));
    vec3 view = -direction;
    float facing = max(dot(n, sun), 0.0);
    vec3 color = water * (ambient + sunColor * facing);
    float grazing = 1.0 - max(dot(n, view), 0.0);
    float fresnel = grazing * grazing * grazing * grazing;
    color = mix(color, zenith, fresnel * 0.45);
    // The sun's glitter: about the 180th power of the highlight's cosine, in three squarings.
    float glitter = max(1.0 - (1.0 - dot(n, normalize(sun + view))) * 22.5, 0.0);
    glitter *= glitter;
    glitter *= glitter;
    glitter *= glitter;
    color += sunColor * glitter * 0.8;
    float seen = 1.0;
    if (seaFog.y > seaFog.x) seen = clamp((seaFog.y - toWater) / (seaFog.y - seaFog.x), 0.0, 1.0);
    return mix(fogColor, color, seen);
}
)";

const char* kBackgroundFragment = R"(
in vec3 farPoint;
uniform vec3 eye;
out vec4 fragment;
#ifdef UNDER
uniform sampler2DMS world;    // SAMPLES a pixel, colours premultiplied by their coverage
uniform sampler2D particles;  // likewise
uniform ivec2 origin;         // the view's bottom-left corner in the framebuffer
uniform vec2 viewSize;        // the view's pixels
#endif
void main() {
    vec3 direction = normalize(farPoint - eye);
#ifdef SEA
    vec3 color = seaToward(eye, direction);
#else
    vec3 color = skyToward(direction);
    if (direction.y >= 0.0) color += sunColor * smoothstep(0.9990, 0.9996, dot(direction, sun));  // the disc
#endif
#ifdef UNDER
    ivec2 texel = ivec2(gl_FragCoord.xy) - origin;
    vec4 front = vec4(0.0);
    for (int i = 0; i < SAMPLES; ++i) front += texelFetch(world, texel, i);
    front /= float(SAMPLES);
    color = front.rgb + (1.0 - front.a) * color;
    vec4 over = texture(particles, (vec2(texel) + 0.5) / viewSize);
    color = over.rgb + (1.0 - over.a) * color;
#endif
    fragment = vec4(color, 1.0);
}
)";

// Depth alone: from the sun, for the shadow map; from the camera, for the particles' layer.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
uniform mat4 viewProjection;
uniform mat4 model;
void main() { gl_Position = viewProjection * model * vec4(position, 1.0); }
)";

const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// Particles: camera-facing soft discs and flat marks, coloured per vertex; `corner` runs -1..1
// across each quad. Particles are small, so their fog is reckoned at the corners; the fragments
// only fade the disc's edge (with no discard, which would cost every particle its early depth test).
const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 corner;
uniform mat4 viewProjection;
uniform vec3 eye;
uniform vec3 fogColor;
uniform vec2 fogRange;
uniform bool additive;
uniform float seaLevel;  // as the lit program's
out vec4 vertexColor;
out vec2 across;
void main() {
    gl_ClipDistance[0] = position.y - seaLevel;
    float seen = 1.0;
    if (fogRange.y > fogRange.x) seen = clamp((fogRange.y - distance(position, eye)) / (fogRange.y - fogRange.x), 0.0, 1.0);
    vertexColor = color;
    if (additive) vertexColor.rgb *= seen; else vertexColor.rgb = mix(fogColor, color.rgb, seen);
    across = corner;
    gl_Position = viewProjection * vec4(position, 1.0);
}
)";

const char* kParticleFragment = R"(#version 330 core
in vec4 vertexColor;
in vec2 across;
out vec4 fragment;
void main() {
    float edge = 1.0 - smoothstep(0.55, 1.0, length(across));
    fragment = vec4(vertexColor.rgb, vertexColor.a * edge);
}
)";

glm::vec3 rgb(engine::Color c) { return {c.r, c.g, c.b}; }

glm::vec3 towardsSun(const engine::Lighting& lighting) { return -glm::normalize(glm::vec3(lighting.sunDirection)); }

// Start and end of the fog; both 0 without fog.
glm::vec2 fogRangeOf(const engine::Lighting& lighting) {
    return lighting.fog ? glm::vec2(float(lighting.fogStart), float(lighting.fogEnd)) : glm::vec2(0.0f);
}

// Metres of a camera's height above the sea that stretch the haze over it by its own length.
constexpr double kHazeHeight = 150.0;

// The texture unit of the shadow map; pictures use unit 0.
constexpr int kShadowUnit = 1;

// The sea level of a frame without a sea: nothing is cut off.
constexpr float kNoCut = -std::numeric_limits<float>::max();

// Switches the cut at the sea's surface on (`cutBelow` above kNoCut) or off, for the programs that
// write gl_ClipDistance: GL leaves a clip distance enabled but not written undefined.
void cutAt(float cutBelow) {
    if (cutBelow > kNoCut)
        glEnable(GL_CLIP_DISTANCE0);
    else
        glDisable(GL_CLIP_DISTANCE0);
}

// Metres in front of the camera over which a particle fades out as it comes closer.
constexpr float kParticleFadeDepth = 2.0f;

// The fog over the sea seen from `height` metres above it: thinner the higher, so the sea still
// shows below a high road.
glm::vec2 seaFogOf(const engine::Lighting& lighting, double height) {
    return fogRangeOf(lighting) * float(1.0 + std::max(height, 0.0) / kHazeHeight);
}

// The view's rectangle on the far plane, in normalized device coordinates, split along the horizon
// into the part whose rays meet the sea and the rest, each a fan of triangles: the sea's first.
struct HorizonSplit {
    std::vector<glm::vec2> corners;
    std::size_t seaCorners = 0;
};
HorizonSplit splitAtHorizon(const glm::mat4& inverseViewProjection, glm::vec3 eye, std::optional<float> seaLevel) {
    const std::array<glm::vec2, 4> square{{{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}};
    // How steeply a corner's ray heads for the water, times a positive factor: linear across the
    // far plane, so the horizon is where it crosses 0 along an edge.
    const auto towardWater = [&](glm::vec2 corner) {
        const glm::vec4 far = inverseViewProjection * glm::vec4(corner, 1.0f, 1.0f);
        const float climb = (far.y - eye.y * far.w) * (far.w < 0.0f ? -1.0f : 1.0f);
        return *seaLevel < eye.y ? -climb : climb;
    };
    HorizonSplit split;
    const auto fan = [&](const std::vector<glm::vec2>& polygon) {
        for (std::size_t i = 1; i + 1 < polygon.size(); ++i)
            split.corners.insert(split.corners.end(), {polygon[0], polygon[i], polygon[i + 1]});
    };
    if (!seaLevel) {
        fan({square.begin(), square.end()});
        return split;
    }
    std::vector<glm::vec2> sea, sky;
    for (std::size_t i = 0; i < square.size(); ++i) {
        const glm::vec2 a = square[i], b = square[(i + 1) % square.size()];
        const float sa = towardWater(a), sb = towardWater(b);
        (sa > 0.0f ? sea : sky).push_back(a);
        if ((sa > 0.0f) != (sb > 0.0f)) {
            const glm::vec2 crossing = a + (b - a) * (sa / (sa - sb));
            sea.push_back(crossing);
            sky.push_back(crossing);
        }
    }
    fan(sea);
    split.seaCorners = split.corners.size();
    fan(sky);
    return split;
}

// Scale applies first, then rotation, then translation. The product is made in doubles and rounded
// to float once, at the end.
glm::mat4 modelOf(const engine::Transform& transform) {
    const glm::dmat4 translate = glm::translate(glm::dmat4(1.0), transform.position());
    const glm::dmat4 rotate = glm::mat4_cast(transform.rotation());
    const glm::dmat4 scale = glm::scale(glm::dmat4(1.0), transform.lossyScale());
    return glm::mat4(translate * rotate * scale);
}
}  // namespace

struct ParticleVertex {
    float position[3];
    float color[4];
    float corner[2];
};

Resolution resolutionOf(const GraphicsSettings& graphics, int width, int height) {
    // A multisampled world is composed into the view pixel for pixel.
    const double scale = graphics.samples > 1 ? 1.0 : std::clamp(graphics.renderScale, 0.25, 1.0);
    Resolution r{std::max(1, int(std::lround(width * scale))), std::max(1, int(std::lround(height * scale))), false};
    r.offscreen = graphics.samples > 1 || r.width != width || r.height != height;
    return r;
}

// A point is inside when its clip x, y and z lie between -w and w, so each plane is the fourth
// matrix row plus or minus another; the transpose makes rows reachable as columns. The planes are
// not normalised, which suits inView() because it only looks at a sign.
Frustum frustumOf(const glm::mat4& viewProjection) {
    // Each plane a x + b y + c z + d >= 0 inside.
    const glm::mat4 t = glm::transpose(viewProjection);
    return {{t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]}};
}

engine::Lighting lightingOf(const GraphicsSettings& graphics) {
    engine::Lighting lighting = engine::Lighting::current();
    lighting.fogStart *= graphics.viewDistance;
    lighting.fogEnd *= graphics.viewDistance;
    return lighting;
}

float reachOf(const engine::Lighting& lighting) {
    return lighting.fog ? float(lighting.fogEnd) : std::numeric_limits<float>::infinity();
}

float nearestOf(glm::vec3 eye, const glm::mat4& model, const engine::Bounds& bounds) {
    const glm::vec3 centre = glm::vec3(model * glm::vec4(glm::vec3(bounds.center()), 1.0f));
    const glm::vec3 half = glm::vec3(bounds.size()) * 0.5f;
    const glm::mat3 axes(model);
    const float radius =
        glm::length(glm::abs(axes[0]) * half.x + glm::abs(axes[1]) * half.y + glm::abs(axes[2]) * half.z);
    return glm::distance(centre, eye) - radius;
}

bool inView(const Frustum& frustum, const glm::mat4& model, const engine::Bounds& bounds) {
    const glm::vec3 centre = glm::vec3(model * glm::vec4(glm::vec3(bounds.center()), 1.0f));
    const glm::vec3 half = glm::vec3(bounds.size()) * 0.5f;
    // The box's extent along each world axis after the model's rotation and scale.
    const glm::mat3 axes(model);
    const glm::vec3 extent = glm::abs(axes[0]) * half.x + glm::abs(axes[1]) * half.y + glm::abs(axes[2]) * half.z;
    for (const glm::vec4& plane : frustum.planes) {
        const glm::vec3 n(plane);
        const float reach = glm::dot(glm::abs(n), extent);
        if (glm::dot(n, centre) + plane.w + reach < 0.0f) return false;  // wholly outside one plane
    }
    return true;
}

engine::Result<SceneProgram> SceneProgram::build(SceneFeatures features) {
    std::string defines = "#version 330 core\n";
    if (features.shadows) defines += "#define SHADOWS\n";
    if (features.grain) defines += "#define GRAIN\n";
    if (features.gloss) defines += "#define GLOSS\n";
    if (features.picture) defines += "#define PICTURE\n";
    if (features.patterns) defines += "#define PATTERNS\n";
    auto program = GlProgram::build((defines + kVertex).c_str(), (defines + kSkyToward + kFragment).c_str());
    if (!program) return engine::fail(program.error());
    SceneProgram p;
    p.program_ = std::move(*program);
    p.viewProjection_ = p.program_.uniform("viewProjection");
    p.model_ = p.program_.uniform("model");
    p.normalMatrix_ = p.program_.uniform("normalMatrix");
    p.eye_ = p.program_.uniform("eye");
    p.sun_ = p.program_.uniform("sun");
    p.sunColor_ = p.program_.uniform("sunColor");
    p.ambient_ = p.program_.uniform("ambient");
    p.fogColor_ = p.program_.uniform("fogColor");
    p.zenith_ = p.program_.uniform("zenith");
    p.fogRange_ = p.program_.uniform("fogRange");
    p.tint_ = p.program_.uniform("tint");
    p.uvRect_ = p.program_.uniform("uvRect");
    p.texture_ = p.program_.uniform("picture");
    p.lightViewProjection_ = p.program_.uniform("lightViewProjection");
    p.seaLevel_ = p.program_.uniform("seaLevel");
    p.gloss_ = p.program_.uniform("gloss");
    p.grain_ = p.program_.uniform("grain");
    p.shadowMap_ = p.program_.uniform("shadowMap");
    p.shadowTexel_ = p.program_.uniform("shadowTexel");
    return p;
}

void SceneProgram::begin(const glm::mat4& viewProjection, engine::Vec3 eye, const engine::Lighting& lighting) const {
    glUseProgram(program_.name());
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(eye_, 1, glm::value_ptr(glm::vec3(eye)));
    glUniform3fv(sun_, 1, glm::value_ptr(towardsSun(lighting)));
    glUniform3fv(sunColor_, 1, glm::value_ptr(rgb(lighting.sunColor)));
    glUniform3fv(ambient_, 1, glm::value_ptr(rgb(lighting.ambient)));
    glUniform3fv(fogColor_, 1, glm::value_ptr(rgb(lighting.fogColor)));
    glUniform3fv(zenith_, 1, glm::value_ptr(rgb(lighting.sky)));
    const glm::vec2 fog = fogRangeOf(lighting);
    glUniform2f(fogRange_, fog.x, fog.y);
    glUniform1i(texture_, 0);
    glUniform1i(shadowMap_, kShadowUnit);
    uvRect(0, 0, 1, 1);
    shadows(glm::mat4(1.0f), 0, 0);
    cutBelow(kNoCut);
}

void SceneProgram::cutBelow(float level) const { glUniform1f(seaLevel_, level); }

void SceneProgram::shadows(const glm::mat4& lightViewProjection, unsigned depthTexture, int size) const {
    glUniformMatrix4fv(lightViewProjection_, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    glUniform1f(shadowTexel_, size > 0 && depthTexture ? 1.0f / float(size) : 0.0f);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, size > 0 ? depthTexture : 0);
    glActiveTexture(GL_TEXTURE0);
}

void SceneProgram::object(const glm::mat4& model, const float tint[4], unsigned texture, float gloss,
                          float grain) const {
    glUniformMatrix4fv(model_, 1, GL_FALSE, glm::value_ptr(model));
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(model));
    glUniformMatrix3fv(normalMatrix_, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4fv(tint_, 1, tint);
    glUniform1f(gloss_, gloss);
    glUniform1f(grain_, grain);
    if (texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
}

void SceneProgram::uvRect(float u0, float v0, float u1, float v1) const { glUniform4f(uvRect_, u0, v0, u1, v1); }

engine::Result<ShadowPass> ShadowPass::build(int size) {
    ShadowPass pass;
    if (size <= 0) return pass;
    auto program = GlProgram::build(kDepthVertex, kDepthFragment);
    if (!program) return engine::fail(program.error());
    pass.program_ = std::move(*program);
    pass.model_ = pass.program_.uniform("model");
    pass.lightViewProjection_ = pass.program_.uniform("viewProjection");
    pass.size_ = size;
    glGenTextures(1, &pass.texture_);
    glBindTexture(GL_TEXTURE_2D, pass.texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &pass.framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, pass.framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, pass.texture_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) return engine::fail("the shadow map's framebuffer is incomplete");
    return pass;
}

ShadowPass::ShadowPass(ShadowPass&& other) noexcept { *this = std::move(other); }

ShadowPass& ShadowPass::operator=(ShadowPass&& other) noexcept {
    std::swap(program_, other.program_);
    std::swap(model_, other.model_);
    std::swap(lightViewProjection_, other.lightViewProjection_);
    std::swap(framebuffer_, other.framebuffer_);
    std::swap(texture_, other.texture_);
    std::swap(size_, other.size_);
    return *this;
}

ShadowPass::~ShadowPass() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
}

glm::mat4 ShadowPass::lightViewProjection(engine::Vec3 sunDirection, engine::Vec3 focus, double reach) const {
    const glm::dvec3 down = glm::normalize(sunDirection);
    const glm::dvec3 up = std::abs(down.y) > 0.99 ? glm::dvec3(0, 0, 1) : glm::dvec3(0, 1, 0);
    const double depth = reach * 4.0;
    glm::dmat4 view = glm::lookAtLH(focus - down * depth * 0.5, focus, up);
    // Whole texels: the map's texels stay put on the ground as the focus moves, so shadow edges
    // do not crawl.
    const double texel = 2.0 * reach / double(size_ > 0 ? size_ : 1);
    const glm::dvec4 origin = view * glm::dvec4(0.0, 0.0, 0.0, 1.0);
    view = glm::translate(glm::dmat4(1.0), glm::dvec3(std::round(origin.x / texel) * texel - origin.x,
                                                      std::round(origin.y / texel) * texel - origin.y, 0.0)) *
           view;
    const glm::dmat4 projection = glm::orthoLH_NO(-reach, reach, -reach, reach, 0.0, depth);
    return glm::mat4(projection * view);
}

void ShadowPass::begin(const glm::mat4& lightViewProjection) const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);  // thin pieces (planes, the spoiler) cast from both sides
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(program_.name());
    glUniformMatrix4fv(lightViewProjection_, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
}

void ShadowPass::draw(const glm::mat4& model, const GlMesh& mesh, const Frustum& frustum,
                      std::size_t& triangles) const {
    glUniformMatrix4fv(model_, 1, GL_FALSE, glm::value_ptr(model));
    glBindVertexArray(mesh.vertexArray);
    for (const GlMeshPart& part : mesh.parts) {
        if (mesh.parts.size() > 1 && !inView(frustum, model, part.bounds)) continue;
        glDrawElements(GL_TRIANGLES, part.indexCount, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(std::size_t(part.firstIndex) * sizeof(std::uint32_t)));
        triangles += std::size_t(part.indexCount / 3);
    }
}

void ShadowPass::end() const {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
}

// Left-handed, with clip depth from -1 to 1, the range that frustumOf() assumes for its near
// plane.
glm::mat4 viewProjectionOf(const engine::Camera& camera, double aspect) {
    const engine::Transform& t = camera.transform();
    const glm::dvec3 eye = t.position();
    const glm::dmat4 view = glm::lookAtLH(eye, eye + t.forward(), t.up());
    const glm::dmat4 projection =
        glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect, camera.nearClip, camera.farClip);
    return glm::mat4(projection * view);
}

// The background's programs, the sky's and the sea's: behind a frame's world, or composing a
// world of `samples` (over 1) over them.
engine::Result<SceneRenderer::BackgroundPrograms> SceneRenderer::buildBackground(int samples) {
    const std::string head =
        "#version 330 core\n" + (samples > 1 ? "#define UNDER\n#define SAMPLES " + std::to_string(samples) + "\n" : "");
    const std::string common = std::string(kSkyToward) + kSeaToward;
    auto sky = GlProgram::build((head + kBackgroundVertex).c_str(), (head + common + kBackgroundFragment).c_str());
    if (!sky) return engine::fail(sky.error());
    auto sea = GlProgram::build((head + kBackgroundVertex).c_str(),
                                (head + "#define SEA\n" + common + kBackgroundFragment).c_str());
    if (!sea) return engine::fail(sea.error());
    return BackgroundPrograms{std::move(*sky), std::move(*sea)};
}

engine::Result<std::unique_ptr<SceneRenderer>> SceneRenderer::create(const GraphicsSettings& graphics) {
    // The plain and the sprites' programs now, so a driver that cannot build them fails here; the
    // other variants when a frame first needs them.
    auto program = SceneProgram::build();
    if (!program) return engine::fail(program.error());
    auto sprites = SceneProgram::build({.picture = true});
    if (!sprites) return engine::fail(sprites.error());
    auto background = buildBackground(1);
    if (!background) return engine::fail(background.error());
    auto particles = GlProgram::build(kParticleVertex, kParticleFragment);
    if (!particles) return engine::fail(particles.error());
    auto depth = GlProgram::build(kDepthVertex, kDepthFragment);
    if (!depth) return engine::fail(depth.error());

    std::unique_ptr<SceneRenderer> renderer(new SceneRenderer());
    renderer->programs_[SceneFeatures{}.index()] = std::move(*program);
    renderer->programs_[SceneFeatures{.picture = true}.index()] = std::move(*sprites);
    renderer->background_ = std::move(*background);
    renderer->particles_ = std::move(*particles);
    renderer->depth_ = std::move(*depth);

    // The unit quad: v runs down the picture, as the sprite's rectangle does.
    engine::Mesh quad = engine::Mesh::quad({1.0, 1.0}, {0.0, 0.0});
    renderer->quad_ = GlMeshes::upload(quad);
    glGenVertexArrays(1, &renderer->backgroundArray_);
    glGenBuffers(1, &renderer->backgroundBuffer_);
    glBindVertexArray(renderer->backgroundArray_);
    glBindBuffer(GL_ARRAY_BUFFER, renderer->backgroundBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
    glGenVertexArrays(1, &renderer->particleArray_);
    glGenBuffers(1, &renderer->particleBuffer_);
    glBindVertexArray(renderer->particleArray_);
    glBindBuffer(GL_ARRAY_BUFFER, renderer->particleBuffer_);
    const GLsizei stride = sizeof(ParticleVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ParticleVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ParticleVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ParticleVertex, corner)));
    glBindVertexArray(0);
    if (auto set = renderer->setGraphics(graphics); !set) return engine::fail(set.error());
    return renderer;
}

engine::Status SceneRenderer::setGraphics(const GraphicsSettings& graphics) {
    if (graphics.shadowMapSize != shadow_.size()) {
        auto shadow = ShadowPass::build(graphics.shadowMapSize);
        if (!shadow) return engine::fail(shadow.error());
        shadow_ = std::move(*shadow);
    }
    if (graphics.samples > 1 && graphics.samples != backgroundUnderSamples_) {
        auto background = buildBackground(graphics.samples);
        if (!background) return engine::fail(background.error());
        backgroundUnder_ = std::move(*background);
        backgroundUnderSamples_ = graphics.samples;
    }
    graphics_ = graphics;
    offscreen_.release();
    particleLayer_.release();
    return engine::done();
}

const SceneProgram& SceneRenderer::program(SceneFeatures features) {
    std::optional<SceneProgram>& slot = programs_[std::size_t(features.index())];
    if (!slot) {
        auto built = SceneProgram::build(features);
        STUNT_CHECK(built);  // the same source as the plain program, with defines
        slot = std::move(*built);
    }
    return *slot;
}

SceneRenderer::~SceneRenderer() {
    GlMeshes::release(quad_);
    glDeleteVertexArrays(1, &backgroundArray_);
    glDeleteBuffers(1, &backgroundBuffer_);
    glDeleteVertexArrays(1, &particleArray_);
    glDeleteBuffers(1, &particleBuffer_);
}

void SceneRenderer::drawBackground(const glm::mat4& viewProjection, const engine::Camera& camera,
                                   const engine::Lighting& lighting, const engine::Sea* sea, const Layers* under,
                                   glm::ivec4 view) {
    // Last of the opaque things, on the far plane: only the pixels nothing covers are shaded; or,
    // under a multisampled world, every pixel of the view, composed.
    const glm::vec3 eye(camera.transform().position());
    const glm::mat4 inverse = glm::inverse(viewProjection);
    const std::optional<float> seaLevel = sea ? std::optional(float(sea->transform().position().y)) : std::nullopt;
    const HorizonSplit split = splitAtHorizon(inverse, eye, seaLevel);
    glBindVertexArray(backgroundArray_);
    glBindBuffer(GL_ARRAY_BUFFER, backgroundBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(split.corners.size() * sizeof(glm::vec2)), split.corners.data(),
                 GL_STREAM_DRAW);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    if (under) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, under->world.colorTexture());
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, under->particles.colorTexture());
    }
    const BackgroundPrograms& programs = under ? backgroundUnder_ : background_;
    const struct {
        const GlProgram& program;
        bool sea;
        std::size_t first, count;
    } parts[] = {{programs.sea, true, 0, split.seaCorners},
                 {programs.sky, false, split.seaCorners, split.corners.size() - split.seaCorners}};
    for (const auto& part : parts) {
        if (part.count == 0) continue;
        const GlProgram& p = part.program;
        glUseProgram(p.name());
        glUniformMatrix4fv(p.uniform("inverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
        glUniform3fv(p.uniform("eye"), 1, glm::value_ptr(eye));
        glUniform3fv(p.uniform("sun"), 1, glm::value_ptr(towardsSun(lighting)));
        glUniform3fv(p.uniform("sunColor"), 1, glm::value_ptr(rgb(lighting.sunColor)));
        glUniform3fv(p.uniform("zenith"), 1, glm::value_ptr(rgb(lighting.sky)));
        glUniform3fv(p.uniform("fogColor"), 1, glm::value_ptr(rgb(lighting.fogColor)));
        if (part.sea) {
            const glm::vec2 fog = seaFogOf(lighting, eye.y - *seaLevel);
            glUniform1f(p.uniform("seaLevel"), *seaLevel);
            glUniform3fv(p.uniform("water"), 1, glm::value_ptr(rgb(sea->color)));
            glUniform3fv(p.uniform("ambient"), 1, glm::value_ptr(rgb(lighting.ambient)));
            glUniform2f(p.uniform("seaFog"), fog.x, fog.y);
            glUniform1f(p.uniform("seconds"), float(std::fmod(engine::Time::unscaledTime(), 3600.0)));
        }
        if (under) {
            glUniform1i(p.uniform("world"), 0);
            glUniform1i(p.uniform("particles"), 1);
            glUniform2i(p.uniform("origin"), view.x, view.y);
            glUniform2f(p.uniform("viewSize"), float(view.z), float(view.w));
        }
        glDrawArrays(GL_TRIANGLES, GLint(part.first), GLsizei(part.count));
    }
    glBindVertexArray(0);
    if (under) {
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    }
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    stats_.seaDrawn = split.seaCorners > 0;
}

float SceneRenderer::buildParticles(const engine::Camera& camera) {
    const engine::Transform& view = camera.transform();
    const glm::vec3 right(view.right()), up(view.up()), forward(view.forward()), eye(view.position());
    std::vector<ParticleVertex>& vertices = particleVertices_;
    vertices.clear();
    particlePools_.clear();
    float reach = 0.0f;
    for (engine::Particles* pool : engine::findComponents<engine::Particles>()) {
        const std::size_t first = vertices.size();
        const auto& alive = pool->alive();
        // Marks make trails and are small: every one is drawn. Soft particles are drawn up to the
        // preset's number a pool; past it every Nth, each as dense as the N it stands for.
        const auto isMark = [](const engine::Particle& p) { return glm::length(p.normal) > 0.0; };
        const std::size_t soft = std::size_t(
            std::count_if(alive.begin(), alive.end(), [&](const engine::Particle& p) { return !isMark(p); }));
        const std::size_t budget = std::size_t(std::max(graphics_.softParticles, 1));
        const std::size_t stride = std::max<std::size_t>((soft + budget - 1) / budget, 1);
        std::size_t softSeen = 0;
        for (const engine::Particle& p : alive) {
            const bool mark = isMark(p);
            if (!mark && softSeen++ % stride != 0) continue;
            const float k = float(std::clamp(p.age / p.life, 0.0, 1.0));
            const engine::Color c = p.color, f = p.fade;
            const float color[4] = {c.r + (f.r - c.r) * k, c.g + (f.g - c.g) * k, c.b + (f.b - c.b) * k,
                                    c.a + (f.a - c.a) * k};
            const float size = float(p.size.x + (p.size.y - p.size.x) * double(k));
            const glm::vec3 centre(p.position);
            // A puff about to reach the camera fades out over the last metres rather than fill the
            // screen (blending a whole screen of smoke is what software GL is slowest at).
            const float nearness = (glm::dot(centre - eye, forward) - size * 0.5f) / kParticleFadeDepth;
            if (nearness <= 0.0f) continue;
            float alpha = color[3] * std::min(nearness, 1.0f);
            if (!mark && stride > 1)
                alpha = pool->additive ? std::min(alpha * float(stride), 1.0f)
                                       : 1.0f - std::pow(1.0f - alpha, float(stride));
            glm::vec3 across = right * (size * 0.5f), along = up * (size * 0.5f);
            float lengthwise = 1.0f;
            if (mark) {
                // A ground mark: soft only across its width; lifted off the road against flicker.
                const glm::vec3 n = glm::normalize(glm::vec3(p.normal)), a = glm::normalize(glm::vec3(p.along));
                across = glm::normalize(glm::cross(n, a)) * (size * 0.5f);
                along = a * float(p.length * 0.5);
                lengthwise = 0.0f;
            }
            const glm::vec3 lift = mark ? glm::vec3(p.normal) * 0.03f : glm::vec3(0.0f);
            const glm::vec3 corners[4] = {centre - across - along + lift, centre + across - along + lift,
                                          centre + across + along + lift, centre - across + along + lift};
            const float cx[4] = {-1, 1, 1, -1}, cy[4] = {-1, -1, 1, 1};
            for (int corner : {0, 1, 2, 0, 2, 3})
                vertices.push_back({{corners[corner].x, corners[corner].y, corners[corner].z},
                                    {color[0], color[1], color[2], alpha},
                                    {cx[corner], cy[corner] * lengthwise}});
            reach = std::max(reach, glm::distance(centre, eye) + glm::length(across) + glm::length(along));
        }
        if (vertices.size() > first) particlePools_.push_back({pool->additive, first, vertices.size() - first});
    }
    stats_.particlesDrawn = vertices.size() / 6;
    return reach;
}

void SceneRenderer::drawParticles(const glm::mat4& viewProjection, engine::Vec3 eye, const engine::Lighting& lighting,
                                  float cutBelow) {
    if (particleVertices_.empty()) return;
    glDisable(GL_CULL_FACE);  // seen from both sides
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glUseProgram(particles_.name());
    glUniformMatrix4fv(particles_.uniform("viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(particles_.uniform("eye"), 1, glm::value_ptr(glm::vec3(eye)));
    glUniform3fv(particles_.uniform("fogColor"), 1, glm::value_ptr(rgb(lighting.fogColor)));
    const glm::vec2 fog = fogRangeOf(lighting);
    glUniform2f(particles_.uniform("fogRange"), fog.x, fog.y);
    glUniform1f(particles_.uniform("seaLevel"), cutBelow);
    cutAt(cutBelow);
    glBindVertexArray(particleArray_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleVertices_.size() * sizeof(ParticleVertex)),
                 particleVertices_.data(), GL_STREAM_DRAW);
    for (const ParticlePool& pool : particlePools_) {
        glUniform1i(particles_.uniform("additive"), pool.additive);
        // The colours add up premultiplied by their coverage, and the coverage with them (over a
        // layer of none, it is what the layer covers); glowing ones add light and no coverage.
        if (pool.additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_TRIANGLES, GLint(pool.first), GLsizei(pool.count));
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(0);
    cutAt(kNoCut);
}

void SceneRenderer::drawParticleLayer(const glm::mat4& viewProjection, const engine::Camera& camera,
                                      const engine::Lighting& lighting, float cutBelow, float reach, int width,
                                      int height) {
    const int layerWidth = (width + 1) / 2, layerHeight = (height + 1) / 2;
    particleLayer_.fit(1, layerWidth, layerHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, particleLayer_.framebuffer());
    glViewport(0, 0, layerWidth, layerHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // What may hide a particle stands nearer than the farthest one: the depth of those parts.
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glUseProgram(depth_.name());
    glUniformMatrix4fv(depth_.uniform("viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    const engine::MeshRenderer* current = nullptr;
    for (const MeshDraw& d : meshDraws_) {
        if (d.nearest > reach) continue;
        if (d.renderer != current) {
            glUniformMatrix4fv(depth_.uniform("model"), 1, GL_FALSE, glm::value_ptr(d.model));
            glBindVertexArray(d.mesh->vertexArray);
            current = d.renderer;
        }
        glDrawElements(GL_TRIANGLES, d.part->indexCount, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(std::size_t(d.part->firstIndex) * sizeof(std::uint32_t)));
    }
    glBindVertexArray(0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    drawParticles(viewProjection, camera.transform().position(), lighting, cutBelow);
}

void SceneRenderer::draw(int width, int height, GlTextures& textures, int x, int y) {
    stats_ = {};
    const engine::Lighting lighting = lightingOf(graphics_);
    engine::Camera* camera = engine::Camera::main();
    GLint target = 0;  // the framebuffer the caller bound
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    if (!camera || width <= 0 || height <= 0) {
        glViewport(x, y, width, height);
        glClearColor(lighting.sky.r, lighting.sky.g, lighting.sky.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }

    const glm::mat4 viewProjection = viewProjectionOf(*camera, double(width) / double(height));
    const Frustum frustum = frustumOf(viewProjection);
    const engine::Vec3 eye = camera->transform().position();
    const std::vector<engine::MeshRenderer*> renderers = engine::findComponents<engine::MeshRenderer>();

    // The caller's scissor box is the view's; the shadow map and the multisampled framebuffer are
    // cleared whole, and the resolve writes the view's pixels only.
    const bool scissored = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    // The sun's shadows of what stands around the view's focus, a little ahead of the camera.
    glm::mat4 lightViewProjection(1.0f);
    if (shadow_.size() > 0) {
        const engine::Vec3 focus = eye + camera->transform().forward() * (graphics_.shadowReach * 0.6);
        lightViewProjection = shadow_.lightViewProjection(lighting.sunDirection, focus, graphics_.shadowReach);
        const Frustum lightFrustum = frustumOf(lightViewProjection);
        shadow_.begin(lightViewProjection);
        for (engine::MeshRenderer* renderer : renderers) {
            const GlMesh* mesh = meshes_.get(renderer->mesh);
            if (!mesh) continue;
            const glm::mat4 model = modelOf(renderer->transform());
            if (inView(lightFrustum, model, renderer->mesh->bounds))
                shadow_.draw(model, *mesh, lightFrustum, stats_.shadowTriangles);
        }
        shadow_.end();
    }

    const Resolution drawn = resolutionOf(graphics_, width, height);
    if (drawn.offscreen) offscreen_.fit(graphics_.samples, drawn.width, drawn.height);
    glBindFramebuffer(GL_FRAMEBUFFER, drawn.offscreen ? offscreen_.framebuffer() : GLuint(target));
    if (drawn.offscreen) {
        glViewport(0, 0, drawn.width, drawn.height);
    } else {
        glViewport(x, y, width, height);
    }
    glDepthMask(GL_TRUE);
    const bool multisampled = graphics_.samples > 1;
    if (multisampled) {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);  // no coverage: the background is laid under it when composed
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);  // the background fills every pixel nothing else covers
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // front faces run clockwise in our left-handed axes
    // The sea lies behind everything, with the sky: what stands below its surface is cut off.
    const engine::Sea* sea = engine::findComponent<engine::Sea>();
    const float cutBelow = sea ? float(sea->transform().position().y) : kNoCut;
    drawMeshes(renderers, viewProjection, frustum, lightViewProjection, eye, lighting, cutBelow);
    // Software GL starts rasterizing only what has been flushed: the meshes are drawn on its
    // threads while this one goes on with the rest of the frame.
    glFlush();
    if (!multisampled) drawBackground(viewProjection, *camera, lighting, sea);

    // Sprites: blended after the meshes, seen from both sides, their coverage added to what the
    // picture covers.
    const SceneProgram& sprites = program({.picture = true});
    sprites.begin(viewProjection, eye, lighting);
    sprites.cutBelow(cutBelow);
    cutAt(cutBelow);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glBindVertexArray(quad_.vertexArray);
    for (engine::SpriteRenderer* renderer : engine::findComponents<engine::SpriteRenderer>()) {
        const engine::Sprite& sprite = renderer->sprite;
        const unsigned texture = textures.get(sprite.texture);
        if (!texture || sprite.rect.width <= 0 || sprite.rect.height <= 0) continue;
        const engine::Vec2 size = sprite.sizeInUnits();
        // The sprite's pivot counts from its top-left corner; the quad's origin is its bottom-left.
        const glm::dvec3 offset(-sprite.pivot.x * size.x, -(1.0 - sprite.pivot.y) * size.y, 0.0);
        const glm::mat4 model = modelOf(renderer->transform()) *
                                glm::mat4(glm::scale(glm::translate(glm::dmat4(1.0), offset), {size.x, size.y, 1.0}));
        const float w = float(sprite.texture->width), h = float(sprite.texture->height);
        sprites.uvRect(float(sprite.rect.x) / w, float(sprite.rect.y) / h, float(sprite.rect.x + sprite.rect.width) / w,
                       float(sprite.rect.y + sprite.rect.height) / h);
        const float tint[4] = {renderer->color.r, renderer->color.g, renderer->color.b, renderer->color.a};
        sprites.object(model, tint, texture);
        glDrawElements(GL_TRIANGLES, quad_.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    cutAt(kNoCut);
    const float particleReach = buildParticles(*camera);
    if (multisampled) {
        // Particles gain nothing from multisampling, and blending them into every sample of a
        // pixel, or testing them against a resolved depth, is most of such a frame's cost: they
        // are drawn into a layer of their own at half the size, against the depth of what stands
        // nearer than the farthest of them. The background's pass then composes the view: the
        // world resolved, the background under it and the particles over it.
        drawParticleLayer(viewProjection, *camera, lighting, cutBelow, particleReach, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
        glViewport(x, y, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        const Layers layers{offscreen_, particleLayer_};
        drawBackground(viewProjection, *camera, lighting, sea, &layers, {x, y, width, height});
    } else {
        drawParticles(viewProjection, eye, lighting, cutBelow);
        if (drawn.offscreen) offscreen_.resolveInto(GLuint(target), x, y, width, height);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    if (scissored) glEnable(GL_SCISSOR_TEST);
}

void SceneRenderer::drawMeshes(const std::vector<engine::MeshRenderer*>& renderers, const glm::mat4& viewProjection,
                               const Frustum& frustum, const glm::mat4& lightViewProjection, engine::Vec3 eye,
                               const engine::Lighting& lighting, float cutBelow) {
    // Every part in view, nearest first within each program, so the depth test turns away what
    // hides behind nearer surfaces before it is shaded.
    std::vector<MeshDraw>& draws = meshDraws_;
    draws.clear();
    const glm::vec3 from(eye);
    const float reach = reachOf(lighting);
    for (engine::MeshRenderer* renderer : renderers) {
        const GlMesh* mesh = meshes_.get(renderer->mesh);
        if (!mesh) continue;
        const glm::mat4 model = modelOf(renderer->transform());
        if (!inView(frustum, model, renderer->mesh->bounds)) {
            ++stats_.meshesCulled;
            continue;
        }
        ++stats_.meshesDrawn;
        const SceneFeatures features{.shadows = shadow_.size() > 0,
                                     .grain = graphics_.grain && renderer->grain > 0.0f,
                                     .gloss = renderer->gloss > 0.0f,
                                     .patterns = mesh->patterned};
        for (const GlMeshPart& part : mesh->parts) {
            const float nearest = nearestOf(from, model, part.bounds);
            if ((mesh->parts.size() > 1 && !inView(frustum, model, part.bounds)) || nearest > reach) {
                ++stats_.partsCulled;
                continue;
            }
            const glm::vec3 centre(model * glm::vec4(glm::vec3(part.bounds.center()), 1.0f));
            draws.push_back({features, glm::distance(centre, from), nearest, renderer, mesh, &part, model});
        }
    }
    // Glossy cars first (they stand nearest), then each program's parts nearest first.
    std::sort(draws.begin(), draws.end(), [](const MeshDraw& a, const MeshDraw& b) {
        if (a.features.index() != b.features.index()) return a.features.index() > b.features.index();
        return a.distance < b.distance;
    });
    cutAt(cutBelow);
    int bound = -1;
    const engine::MeshRenderer* current = nullptr;
    const SceneProgram* active = nullptr;
    for (const MeshDraw& d : draws) {
        if (d.features.index() != bound) {
            active = &program(d.features);
            active->begin(viewProjection, eye, lighting);
            active->shadows(lightViewProjection, shadow_.depthTexture(), shadow_.size());
            active->cutBelow(cutBelow);
            bound = d.features.index();
            current = nullptr;
        }
        if (d.renderer != current) {
            const engine::Color t = d.renderer->tint;
            const float tint[4] = {t.r, t.g, t.b, t.a};
            active->object(d.model, tint, 0, d.renderer->gloss, d.renderer->grain);
            glBindVertexArray(d.mesh->vertexArray);
            current = d.renderer;
        }
        glDrawElements(GL_TRIANGLES, d.part->indexCount, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(std::size_t(d.part->firstIndex) * sizeof(std::uint32_t)));
        stats_.trianglesDrawn += std::size_t(d.part->indexCount / 3);
    }
    glBindVertexArray(0);
    cutAt(kNoCut);
}

}  // namespace window
