#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/SpriteGroup.h"

namespace {

// A pool like the board's: a parent holding `n` members of one group, one world unit apart.
class SpriteGroups : public RenderFixture {
protected:
    SpriteGroups() : atlas(&backend.GetRenderer()), other(&backend.GetRenderer()) {
        square = atlas.Add(SolidPicture("square", 8, 8, {1, 1, 1, 1}), 8);
        cross = atlas.Add(SolidPicture("cross", 8, 8, {0, 0, 1, 1}), 8);
        symbol = other.Add(SolidPicture("symbol", 4, 4, {0, 0, 0, 1}), 8);
        atlas.Build();
        other.Build();
        pool = scene.CreateObject("Pool");
        group = pool->AddComponent<SpriteGroup>(3);
    }
    void Make(int n) {
        for (int i = 0; i < n; ++i) {
            SpriteRenderer* s = AddSprite(square, {static_cast<float>(i), 0, 0}, 0, pool);
            group->Add(s);
            members.push_back(s);
        }
    }
    // The quads the last frame drew, as (bottom-left x, colour red) pairs, in any order.
    std::vector<std::pair<float, float>> Drawn() {
        std::vector<std::pair<float, float>> quads;
        for (const auto& batch : backend.GetRenderer().LastFrame().batches) {
            for (size_t q = 0; q + 3 < batch.vertices.size(); q += 4) {
                quads.emplace_back(batch.vertices[q].position.x, batch.vertices[q].color.r);
            }
        }
        std::sort(quads.begin(), quads.end());
        return quads;
    }

    SpriteAtlas atlas;
    SpriteAtlas other;
    SpritePtr square, cross, symbol;
    SceneObject* pool = nullptr;
    SpriteGroup* group = nullptr;
    std::vector<SpriteRenderer*> members;
};

}  // namespace

TEST_F(SpriteGroups, MembersAreOneDrawCallPerTextureAndLeaveTheWorldRenderersLists) {
    Make(300);
    for (size_t i = 0; i < members.size(); i += 3) {
        members[i]->SetSprite(cross);  // same atlas: same batch
    }
    members[7]->SetSprite(symbol);  // another texture: a second batch
    const auto& frame = Frame();
    EXPECT_EQ(frame.drawCalls, 2u);
    EXPECT_EQ(frame.vertices, 300u * 4);
    EXPECT_EQ(frame.badIndices, 0u);
    EXPECT_EQ(frame.uvOutOfRange, 0u);
    EXPECT_EQ(group->BatchCount(), 2u);
    EXPECT_EQ(group->ShownCount(), 300u);
    // The world renderer holds the camera-less group alone, not its members.
    EXPECT_EQ(Stats().drawables, 1u + 300u);
    // The corners a member reports are the ones drawn.
    const auto& corners = members[5]->CachedVertices();
    EXPECT_FLOAT_EQ(corners[1].position.x - corners[0].position.x, 1.0f);
    EXPECT_FLOAT_EQ((corners[0].position.x + corners[1].position.x) * 0.5f, 5.0f);
}

TEST_F(SpriteGroups, AChangeRebuildsThatMemberAloneAndAStillFrameNothing) {
    Make(200);
    Frame();
    Frame();
    EXPECT_EQ(Stats().spriteRebuilds, 0u);
    // Changes wait for the frame, or are written at once in immediate mode; either way the
    // member is rebuilt once, and a member only marked as moved is placed as it stands.
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "immediate" : "deferred");
        group->SetImmediate(immediate);
        const float grey = immediate ? 0.5f : 0.25f;
        members[10]->SetColor({grey, grey, grey, 1});
        members[10]->SetSprite(immediate ? cross : square);
        members[10]->SetColor({grey, grey, grey, 0.5f});
        members[11]->Object().GetTransform();
        Frame();
        EXPECT_EQ(Stats().spriteRebuilds, 1u);
        EXPECT_EQ(Stats().spritesVisited, immediate ? 1u : 2u);
        auto quads = Drawn();
        ASSERT_EQ(quads.size(), 200u);
        EXPECT_EQ(
            std::count_if(quads.begin(), quads.end(), [&](auto q) { return q.second == grey; }), 1);
    }
    // A moved member is drawn at its new place in the next frame.
    members[20]->Object().GetTransform().localPosition = {500, 0, 0};
    Frame();
    EXPECT_FLOAT_EQ(Drawn().back().first, 499.5f);
}

TEST_F(SpriteGroups, HiddenMembersAreNotDrawnWhetherTheGroupStaysOrGoesWithThem) {
    Make(50);
    Frame();
    // Members going one by one while the group is in view.
    for (int i = 40; i < 50; ++i) {
        members[static_cast<size_t>(i)]->Object().SetActive(false);
    }
    EXPECT_EQ(Frame().vertices, 40u * 4);
    // The whole pool leaves; some members change and some are switched off meanwhile, as a
    // smaller picture laid out from the menu does, then the pool comes back.
    pool->SetActive(false);
    EXPECT_EQ(Frame().drawCalls, 0u);
    for (int i = 30; i < 40; ++i) {
        members[static_cast<size_t>(i)]->Object().SetActive(false);
    }
    members[3]->SetColor({0.25f, 0, 0, 1});
    members[45]->Object().SetActive(true);  // back in, out of view
    pool->SetActive(true);
    EXPECT_EQ(Frame().vertices, 31u * 4);
    std::vector<std::pair<float, float>> quads = Drawn();
    std::vector<float> xs;
    for (auto [x, red] : quads) {
        xs.push_back(x + 0.5f);
    }
    std::vector<float> wanted;
    for (int i = 0; i < 30; ++i) {
        wanted.push_back(static_cast<float>(i));
    }
    wanted.push_back(45);
    EXPECT_EQ(xs, wanted);
    EXPECT_EQ(std::count_if(quads.begin(), quads.end(), [](auto q) { return q.second == 0.25f; }),
              1);
    // And members come back one by one with the look they were given while away.
    members[44]->SetColor({0.75f, 0, 0, 1});
    members[44]->Object().SetActive(true);
    EXPECT_EQ(Frame().vertices, 32u * 4);
    quads = Drawn();
    EXPECT_EQ(std::count_if(quads.begin(), quads.end(), [](auto q) { return q.second == 0.75f; }),
              1);
}

TEST_F(SpriteGroups, AStillGroupKeepsTheFramesFingerprintAndAChangeBreaksIt) {
    Make(100);
    FrameRenderer& frames = backend.GetFrameRenderer();
    frames.SetSkipUnchangedFrames(true);
    backend.Steps(3);
    const uint64_t drawn = frames.FrameCount();
    backend.Steps(3);
    EXPECT_EQ(frames.FrameCount(), drawn) << "nothing changed, nothing drawn";
    members[50]->SetColor({0, 1, 0, 1});
    backend.Step();
    EXPECT_EQ(frames.FrameCount(), drawn + 1);
}

TEST_F(SpriteGroups, AMemberWithoutASpriteOrDestroyedIsNotDrawnAndAJoinFromTheWorldMoves) {
    // One already drawn by the world renderer moves over to the group.
    SpriteRenderer* loose = AddSprite(square, {-3, 0, 0}, 0, pool);
    EXPECT_EQ(Frame().vertices, 4u);
    Make(10);
    group->Add(loose);
    EXPECT_EQ(Frame().drawCalls, 1u);
    EXPECT_EQ(Frame().vertices, 11u * 4);
    members[2]->SetSprite(nullptr);
    EXPECT_EQ(Frame().vertices, 10u * 4);
    members[2]->SetSprite(square);
    scene.Destroy(&members[4]->Object());
    backend.Step();
    EXPECT_EQ(group->MemberCount(), 10u);
    EXPECT_EQ(Frame().vertices, 10u * 4);
}
