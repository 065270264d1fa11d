#include "window/scene_renderer.h"

#include <epoxy/gl.h>

#include <array>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/camera.h"
#include "engine/lighting.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/sprite_renderer.h"
#include "window/gl_textures.h"

namespace window {

namespace {
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 color;
layout(location = 3) in vec2 uv;
uniform mat4 viewProjection;
uniform mat4 model;
uniform mat3 normalMatrix;
uniform vec4 uvRect;
out vec3 worldPosition;
out vec3 worldNormal;
out vec4 vertexColor;
out vec2 texCoord;
void main() {
    vec4 world = model * vec4(position, 1.0);
    worldPosition = world.xyz;
    worldNormal = normalMatrix * normal;
    vertexColor = color;
    texCoord = uvRect.xy + uv * (uvRect.zw - uvRect.xy);
    gl_Position = viewProjection * world;
}
)";

const char* kFragment = R"(#version 330 core
in vec3 worldPosition;
in vec3 worldNormal;
in vec4 vertexColor;
in vec2 texCoord;
uniform vec3 eye;
uniform vec3 sun;        // towards the sun, unit length
uniform vec3 sunColor;
uniform vec3 ambient;
uniform vec3 fogColor;
uniform vec2 fogRange;   // start, end; end <= start: no fog
uniform vec4 tint;
uniform bool textured;
uniform bool lit;
uniform sampler2D picture;
out vec4 fragment;
void main() {
    vec4 base = vertexColor * tint;
    if (textured) base *= texture(picture, texCoord);
    if (base.a < 0.01) discard;
    vec3 light = vec3(1.0);
    if (lit) light = ambient + sunColor * max(dot(normalize(worldNormal), sun), 0.0);
    vec3 color = base.rgb * light;
    if (fogRange.y > fogRange.x) {
        float seen = clamp((fogRange.y - distance(worldPosition, eye)) / (fogRange.y - fogRange.x), 0.0, 1.0);
        color = mix(fogColor, color, seen);
    }
    fragment = vec4(color, base.a);
}
)";

glm::vec3 rgb(engine::Color c) { return {c.r, c.g, c.b}; }

glm::mat4 modelOf(const engine::Transform& transform) {
    const glm::dmat4 translate = glm::translate(glm::dmat4(1.0), transform.position());
    const glm::dmat4 rotate = glm::mat4_cast(transform.rotation());
    const glm::dmat4 scale = glm::scale(glm::dmat4(1.0), transform.lossyScale());
    return glm::mat4(translate * rotate * scale);
}
}  // namespace

Frustum frustumOf(const glm::mat4& viewProjection) {
    // Each plane a x + b y + c z + d >= 0 inside.
    const glm::mat4 t = glm::transpose(viewProjection);
    return {{t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]}};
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

engine::Result<SceneProgram> SceneProgram::build() {
    auto program = GlProgram::build(kVertex, kFragment);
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
    p.fogRange_ = p.program_.uniform("fogRange");
    p.tint_ = p.program_.uniform("tint");
    p.textured_ = p.program_.uniform("textured");
    p.lit_ = p.program_.uniform("lit");
    p.uvRect_ = p.program_.uniform("uvRect");
    p.texture_ = p.program_.uniform("picture");
    return p;
}

void SceneProgram::begin(const glm::mat4& viewProjection, engine::Vec3 eye, const engine::Lighting& lighting) const {
    glUseProgram(program_.name());
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(eye_, 1, glm::value_ptr(glm::vec3(eye)));
    const glm::vec3 towardsSun = -glm::normalize(glm::vec3(lighting.sunDirection));
    glUniform3fv(sun_, 1, glm::value_ptr(towardsSun));
    glUniform3fv(sunColor_, 1, glm::value_ptr(rgb(lighting.sunColor)));
    glUniform3fv(ambient_, 1, glm::value_ptr(rgb(lighting.ambient)));
    glUniform3fv(fogColor_, 1, glm::value_ptr(rgb(lighting.fogColor)));
    if (lighting.fog)
        glUniform2f(fogRange_, float(lighting.fogStart), float(lighting.fogEnd));
    else
        glUniform2f(fogRange_, 0.0f, 0.0f);
    glUniform1i(texture_, 0);
    uvRect(0, 0, 1, 1);
}

void SceneProgram::object(const glm::mat4& model, const float tint[4], unsigned texture, bool lit) const {
    glUniformMatrix4fv(model_, 1, GL_FALSE, glm::value_ptr(model));
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(model));
    glUniformMatrix3fv(normalMatrix_, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4fv(tint_, 1, tint);
    glUniform1i(textured_, texture != 0);
    glUniform1i(lit_, lit);
    if (texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
}

void SceneProgram::uvRect(float u0, float v0, float u1, float v1) const { glUniform4f(uvRect_, u0, v0, u1, v1); }

glm::mat4 viewProjectionOf(const engine::Camera& camera, double aspect) {
    const engine::Transform& t = camera.transform();
    const glm::dvec3 eye = t.position();
    const glm::dmat4 view = glm::lookAtLH(eye, eye + t.forward(), t.up());
    const glm::dmat4 projection =
        glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect, camera.nearClip, camera.farClip);
    return glm::mat4(projection * view);
}

engine::Result<std::unique_ptr<SceneRenderer>> SceneRenderer::create() {
    auto program = SceneProgram::build();
    if (!program) return engine::fail(program.error());
    std::unique_ptr<SceneRenderer> renderer(new SceneRenderer());
    renderer->program_ = std::move(*program);
    // The unit quad: v runs down the picture, as the sprite's rectangle does.
    engine::Mesh quad = engine::Mesh::quad({1.0, 1.0}, {0.0, 0.0});
    renderer->quad_ = GlMeshes::upload(quad);
    return renderer;
}

SceneRenderer::~SceneRenderer() { GlMeshes::release(quad_); }

void SceneRenderer::draw(int width, int height, GlTextures& textures, int x, int y) {
    stats_ = {};
    const engine::Lighting& lighting = engine::Lighting::current();
    glViewport(x, y, width, height);
    glClearColor(lighting.sky.r, lighting.sky.g, lighting.sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    engine::Camera* camera = engine::Camera::main();
    if (!camera || width <= 0 || height <= 0) return;

    const glm::mat4 viewProjection = viewProjectionOf(*camera, double(width) / double(height));
    const Frustum frustum = frustumOf(viewProjection);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // front faces run clockwise in our left-handed axes
    program_.begin(viewProjection, camera->transform().position(), lighting);

    for (engine::MeshRenderer* renderer : engine::findComponents<engine::MeshRenderer>()) {
        const GlMesh* mesh = meshes_.get(renderer->mesh);
        if (!mesh) continue;
        const glm::mat4 model = modelOf(renderer->transform());
        if (!inView(frustum, model, renderer->mesh->bounds)) {
            ++stats_.meshesCulled;
            continue;
        }
        const float tint[4] = {renderer->tint.r, renderer->tint.g, renderer->tint.b, renderer->tint.a};
        program_.object(model, tint, 0, true);
        glBindVertexArray(mesh->vertexArray);
        ++stats_.meshesDrawn;
        for (const GlMeshPart& part : mesh->parts) {
            if (mesh->parts.size() > 1 && !inView(frustum, model, part.bounds)) {
                ++stats_.partsCulled;
                continue;
            }
            glDrawElements(GL_TRIANGLES, part.indexCount, GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(std::size_t(part.firstIndex) * sizeof(std::uint32_t)));
            stats_.trianglesDrawn += std::size_t(part.indexCount / 3);
        }
    }

    // Sprites: blended after the meshes, seen from both sides.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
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
        program_.uvRect(float(sprite.rect.x) / w, float(sprite.rect.y) / h, float(sprite.rect.x + sprite.rect.width) / w,
                        float(sprite.rect.y + sprite.rect.height) / h);
        const float tint[4] = {renderer->color.r, renderer->color.g, renderer->color.b, renderer->color.a};
        program_.object(model, tint, texture, false);
        glDrawElements(GL_TRIANGLES, quad_.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

}  // namespace window
