// A burst particle effect, made for the confetti that celebrates a finished picture: Play emits
// a burst of particles from the effect's origin with random speed, direction, colour, size,
// rotation and spin; they fall under gravity, slow down with drag and fade out at the end of
// their life. The simulation runs in the effect's local space (its scene object's world place
// and scale apply when drawing), on the scene's frame time, in the per-frame call. The random
// stream comes from a seed, so a test sees the same burst every time. All particles are one
// draw call; nothing is drawn or computed while it is not playing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Color.h"
#include "engine/Vec.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldDrawable.h"
#include "engine/render/WorldSpace.h"

// Tuned for confetti fired from below the screen, where the game places it: two screen-heights
// of its own scale under the centre, so the burst climbs through most of the screen, then
// flutters down slowly (strong drag, a little sway) and fades.
struct ParticleSettings {
    int burstCount = 140;                          // particles per Play
    float lifetimeMin = 3.5f, lifetimeMax = 4.5f;  // seconds
    float speedMin = 45, speedMax = 70;            // local units per second
    float directionDegrees = 90;                   // centre of the emission cone; 90 is up
    float spreadDegrees = 10;                      // half-angle of the cone
    float emitRadius = 1.5f;                       // particles start within this disc
    Vec2 gravity{0, -12};                          // local units per second squared
    float drag = 1.5f;                             // share of velocity lost per second
    float sway = 10;                               // sideways flutter, local units / s^2
    float swayHertz = 1.2f;
    float sizeMin = 0.45f, sizeMax = 0.8f;      // width in local units
    float aspectMin = 0.45f, aspectMax = 0.7f;  // height / width
    float spinMin = -400, spinMax = 400;        // degrees per second
    float fadeShare = 0.3f;                     // the last share of a life fades to 0
    std::vector<Color> colors{{0.96f, 0.26f, 0.36f, 1}, {1.0f, 0.78f, 0.18f, 1},
                              {0.25f, 0.75f, 0.42f, 1}, {0.22f, 0.6f, 0.96f, 1},
                              {0.67f, 0.4f, 0.95f, 1},  {1.0f, 0.55f, 0.2f, 1}};
};

struct Particle {
    Vec2 position;  // local units
    Vec2 velocity;
    float rotation = 0;  // degrees
    float spin = 0;      // degrees per second
    float width = 1, height = 1;
    Color color{1, 1, 1, 1};
    float age = 0, lifetime = 1;
    float swayPhase = 0;  // radians
};

class ParticleEffect : public WorldDrawable {
public:
    ParticleEffect() = default;
    explicit ParticleEffect(ParticleSettings settings) : _settings(std::move(settings)) {}

    ParticleSettings& Settings() { return _settings; }
    // The particles' texture; null draws plain coloured quads.
    void SetSprite(SpritePtr sprite);
    // Restarts the random stream; the same seed gives the same bursts.
    void SetSeed(uint64_t seed) { _random = seed ? seed : 1; }

    // Emits a burst (added to particles still flying).
    void Play();
    // Removes every particle at once.
    void Stop();
    // True while any particle is alive.
    bool IsPlaying() const { return !_particles.empty(); }
    const std::vector<Particle>& Particles() const { return _particles; }

    // Advances the simulation by `seconds`; the per-frame call does it with the frame time.
    void Simulate(float seconds);

protected:
    void OnFrame() override { Simulate(Time().deltaTime); }

private:
    void Refresh(WorldFrameStats& stats) override;
    float SortDepth() const override { return _placement.position.z; }
    TextureId SortTexture() const override { return _sprite ? _sprite->texture : 0; }
    void Submit(Renderer& renderer, const ViewTransform& view, WorldFrameStats& stats) override;
    void OnDrawableDeactivated() override { Stop(); }

    float Random01();
    float Range(float lo, float hi) { return lo + (hi - lo) * Random01(); }

    ParticleSettings _settings;
    SpritePtr _sprite;
    uint64_t _random = 0x9E3779B97F4A7C15ull;
    std::vector<Particle> _particles;
    WorldPlacement _placement{};
    std::vector<Vertex> _world;
    std::vector<uint32_t> _indices;
    bool _built = false;  // _world matches the particles
};
