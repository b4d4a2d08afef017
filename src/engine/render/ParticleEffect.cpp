/*
 * Simulates bursts of particles in local space and turns them into one list of world-space quads.
 * Play, Simulate and SetSprite clear `_built`, as does a moved object; Refresh then rebuilds the
 * whole geometry and Submit draws it. Every random value comes from the single `_random` stream,
 * so the order in which Play draws its numbers is part of the result for a seed.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/render/WorldRenderer.h"

namespace {

constexpr float DEGREES = 3.14159265358979f / 180.0f;

}  // namespace

// Keeps the top 24 bits, which a float holds exactly, so the result runs from 0 to
// 16777215/16777216 and never reaches 1. A zero state would stay zero forever, which is why
// SetSeed turns 0 into 1.
float ParticleEffect::Random01() {
    // xorshift64*: the same numbers with every compiler and standard library.
    _random ^= _random >> 12;
    _random ^= _random << 25;
    _random ^= _random >> 27;
    uint64_t bits = (_random * 0x2545F4914F6CDD1Dull) >> 40;  // 24 bits
    return static_cast<float>(bits) / static_cast<float>(1u << 24);
}

void ParticleEffect::SetSprite(SpritePtr sprite) {
    _sprite = std::move(sprite);
    _built = false;
    // The sprite's texture is also the sort key returned by SortTexture.
    MarkSortDirty();
}

void ParticleEffect::Play() {
    const ParticleSettings& s = _settings;
    int count = std::max(0, s.burstCount);
    _particles.reserve(_particles.size() + static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Particle p;
        float startAngle = Range(0, 360) * DEGREES;
        // The square root spreads the starts evenly over the disc's area: a draw of 0.25 gives
        // half the radius, and that inner disc holds a quarter of the area.
        float startRadius = s.emitRadius * std::sqrt(Random01());
        p.position = {std::cos(startAngle) * startRadius, std::sin(startAngle) * startRadius};
        float direction = (s.directionDegrees + Range(-s.spreadDegrees, s.spreadDegrees)) * DEGREES;
        float speed = Range(s.speedMin, s.speedMax);
        p.velocity = {std::cos(direction) * speed, std::sin(direction) * speed};
        p.rotation = Range(0, 360);
        p.spin = Range(s.spinMin, s.spinMax);
        p.width = Range(s.sizeMin, s.sizeMax);
        p.height = p.width * Range(s.aspectMin, s.aspectMax);
        if (!s.colors.empty()) {
            // With six colours a draw of 0.5 picks index 3; the min keeps the index in range
            // whatever the product rounds to.
            size_t pick =
                std::min(s.colors.size() - 1,
                         static_cast<size_t>(Random01() * static_cast<float>(s.colors.size())));
            p.color = s.colors[pick];
        }
        p.lifetime = std::max(0.01f, Range(s.lifetimeMin, s.lifetimeMax));
        p.swayPhase = Range(0, 360) * DEGREES;
        _particles.push_back(p);
    }
    _built = false;
}

void ParticleEffect::Stop() {
    _particles.clear();
    _world.clear();
    _indices.clear();
    // Empty buffers already match an empty effect, so there is nothing to rebuild.
    _built = true;
}

void ParticleEffect::Simulate(float seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (_particles.empty() || !(seconds > 0)) {
        return;
    }
    const ParticleSettings& s = _settings;
    // With drag 1.5, a step of 0.1 s keeps 85% of the velocity. From 2/3 s on the factor is held
    // at 0, so a long frame stops particles instead of reversing them.
    float keep = std::max(0.0f, 1.0f - s.drag * seconds);
    float swayRate = 2 * 3.14159265358979f * s.swayHertz;
    for (Particle& p : _particles) {
        p.age += seconds;
        Vec2 sway{s.sway * std::sin(p.swayPhase + p.age * swayRate), 0};
        // Velocity is updated first and the position then moves with the new one; swapping the two
        // lines would change every path.
        p.velocity = (p.velocity + (s.gravity + sway) * seconds) * keep;
        p.position = p.position + p.velocity * seconds;
        p.rotation += p.spin * seconds;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    _built = false;
}

void ParticleEffect::Refresh(WorldFrameStats& stats) {
    if (UpdatePlacement(_placement)) {
        _built = false;
    }
    if (_built) {
        return;
    }
    _built = true;
    // Cleared before the empty check, so that the quads of the last particle vanish when it dies.
    _world.clear();
    _indices.clear();
    if (_particles.empty()) {
        return;
    }
    stats.geometryRebuilds += 1;
    const ParticleSettings& s = _settings;
    Vec2 uv0 = _sprite ? _sprite->uvMin : Vec2{0, 0};
    Vec2 uv1 = _sprite ? _sprite->uvMax : Vec2{1, 1};
    _world.reserve(_particles.size() * 4);
    _indices.reserve(_particles.size() * 6);
    for (const Particle& p : _particles) {
        Color c = p.color;
        // A life of 4 s with a share of 0.3 fades over the last 1.2 s; with 0.6 s left the alpha
        // is halved.
        float left = p.lifetime - p.age;
        float fade = s.fadeShare * p.lifetime;
        if (fade > 0 && left < fade) {
            c.a *= std::max(0.0f, left / fade);
        }
        float cs = std::cos(p.rotation * DEGREES);
        float sn = std::sin(p.rotation * DEGREES);
        float hw = p.width * 0.5f;
        float hh = p.height * 0.5f;
        auto base = static_cast<uint32_t>(_world.size());
        const float corners[4][4] = {{-hw, -hh, uv0.x, uv0.y},
                                     {hw, -hh, uv1.x, uv0.y},
                                     {hw, hh, uv1.x, uv1.y},
                                     {-hw, hh, uv0.x, uv1.y}};
        for (const auto& k : corners) {
            // Turns the corner about the particle's own centre; the object's placement is applied
            // afterwards.
            Vec2 local{p.position.x + k[0] * cs - k[1] * sn, p.position.y + k[0] * sn + k[1] * cs};
            Vec3 w = _placement.ToWorld({local.x, local.y, 0});
            _world.push_back(Vertex{{w.x, w.y}, {k[2], k[3]}, c});
        }
        // Two triangles share the diagonal from corner 0 to corner 2; the second particle, with
        // base 4, gets 4, 5, 6, 4, 6, 7.
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
            _indices.push_back(base + i);
        }
    }
}

void ParticleEffect::Submit(Renderer& renderer, const ViewTransform& view, WorldFrameStats& stats) {
    DrawOwnBatch(renderer, view, stats, SortTexture(), Primitive::Triangles, _world, _indices);
}
