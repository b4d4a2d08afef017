/*
 * Fires seeded particle bursts and checks their motion, fading, end and drawing. Play creates the
 * whole burst from the settings and the seed, after which time advances either by direct Simulate
 * calls or by the scene's frames. Seed and settings are therefore put in place before Play. The
 * particles themselves are read for motion, and the last frame's batch for what reaches the
 * screen.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/ParticleEffect.h"

namespace {

class Particles : public RenderFixture {
protected:
    ParticleEffect* AddEffect(uint64_t seed) {
        SceneObject* object = scene.CreateObject("confetti");
        auto* effect = object->AddComponent<ParticleEffect>();
        effect->SetSeed(seed);
        return effect;
    }
};

// Compares in order and with exact float equality, which works because equal seeds repeat the same
// arithmetic. The size check comes first so that b is not read past its end.
bool Same(const std::vector<Particle>& a, const std::vector<Particle>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].position != b[i].position || a[i].velocity != b[i].velocity ||
            a[i].color != b[i].color || a[i].rotation != b[i].rotation ||
            a[i].width != b[i].width || a[i].lifetime != b[i].lifetime) {
            return false;
        }
    }
    return true;
}

}  // namespace

TEST_F(Particles, TheSameSeedGivesTheSameBurst) {
    ParticleEffect* a = AddEffect(42);
    ParticleEffect* b = AddEffect(42);
    ParticleEffect* c = AddEffect(43);
    for (ParticleEffect* e : {a, b, c}) {
        e->Play();
        e->Simulate(0.5f);
    }
    EXPECT_EQ(a->Particles().size(), static_cast<size_t>(a->Settings().burstCount));
    // The bursts run one after the other, so this also shows that one effect's random numbers do
    // not disturb another's.
    EXPECT_TRUE(Same(a->Particles(), b->Particles()));
    EXPECT_FALSE(Same(a->Particles(), c->Particles()));
}

TEST_F(Particles, ABurstRisesFallsFadesAndEnds) {
    ParticleEffect* e = AddEffect(1);
    ParticleSettings& s = e->Settings();
    s.burstCount = 50;
    // Equal limits take the chance out of the lifetime, so all particles end at 2 seconds and the
    // times below hold for the whole burst.
    s.lifetimeMin = s.lifetimeMax = 2;
    s.sway = 0;
    e->Play();
    EXPECT_TRUE(e->IsPlaying());
    for (const Particle& p : e->Particles()) {
        EXPECT_GT(p.velocity.y, 0) << "fired upwards";
        EXPECT_GE(p.width, s.sizeMin);
        EXPECT_LE(p.width, s.sizeMax);
        // Colours are picked from the list as they are, not blended, so an exact match is
        // expected.
        EXPECT_NE(std::find(s.colors.begin(), s.colors.end(), p.color), s.colors.end());
    }
    float before = e->Particles()[0].velocity.y;
    e->Simulate(0.1f);
    EXPECT_LT(e->Particles()[0].velocity.y, before) << "gravity and drag";
    e->Simulate(1.8f);  // 1.9 s of 2: in the fading tail
    Frame();
    const auto& batch = backend.GetRenderer().LastFrame().batches.at(0);
    // A particle is a quad of four vertices.
    EXPECT_EQ(batch.vertexCount, 50u * 4);
    EXPECT_LT(batch.vertices[0].color.a, 0.3f);
    // The simulated time is now at least 0.1 + 1.8 + 0.2 = 2.1 seconds, past the lifetime of 2, so
    // the effect ends by itself and draws nothing.
    e->Simulate(0.2f);
    EXPECT_FALSE(e->IsPlaying());
    EXPECT_EQ(Frame().drawCalls, 0u);
}

TEST_F(Particles, RunsOnTheFrameClockAndStopsWhenHidden) {
    ParticleEffect* e = AddEffect(3);
    e->Play();
    Frame();
    float y = e->Particles()[0].position.y;
    Frame();
    EXPECT_GT(e->Particles()[0].position.y, y) << "the per-frame call moves them";
    EXPECT_EQ(Frame().drawCalls, 1u) << "all particles in one call";
    // Hiding the object ends the burst at once, without waiting for the particles' lifetimes.
    e->Object().SetActive(false);
    EXPECT_FALSE(e->IsPlaying());
    e->Object().SetActive(true);
    e->Play();
    e->Stop();
    EXPECT_FALSE(e->IsPlaying());
    EXPECT_EQ(Frame().drawCalls, 0u);
}

TEST_F(Particles, ThePlacementAndScaleOfTheEffectApply) {
    ParticleEffect* e = AddEffect(5);
    e->Settings().burstCount = 1;
    // Without a radius the particle starts exactly at the effect's origin, and a burst of one
    // makes it the batch's first quad.
    e->Settings().emitRadius = 0;
    e->Object().GetTransform().localPosition = {0, -20, -0.1f};
    e->Object().GetTransform().localScale = {2, 2, 2};
    e->Play();
    Frame();  // also one frame of flight
    const Particle& p = e->Particles()[0];
    const auto& v = backend.GetRenderer().LastFrame().batches.at(0).vertices;
    // Vertices 0 and 2 are opposite corners, so their midpoint is the particle's centre whatever
    // its rotation.
    float cx = (v[0].position.x + v[2].position.x) / 2;
    float cy = (v[0].position.y + v[2].position.y) / 2;
    // Particle positions are local to the effect: the world place is the object's position plus
    // the local one times the scale of 2.
    EXPECT_NEAR(cx, p.position.x * 2, 1e-3f);
    EXPECT_NEAR(cy, -20 + p.position.y * 2, 1e-3f);
}
