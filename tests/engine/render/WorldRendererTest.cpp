/*
 * Checks how world sprites and line meshes become draw calls: what batches together, in which
 * order it is drawn, and how little work a frame does when little has changed. The tests build a
 * small scene, run a frame, and read both the recorded batches and the frame's statistics on
 * rebuilds, sorts and visited sprites. Those statistics describe the latest frame, so they must be
 * read before the next one runs. The later tests use a board-like tree and compare each drawn
 * frame with quads computed independently from the scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/LineMesh.h"

namespace {

// Supplies two separate atlases, so that sprites with the same texture and sprites with different
// textures can both be put in one scene. The atlases are members of the derived class, so C++
// builds them after the inherited backend and destroys them before it.
class WorldBatching : public RenderFixture {
protected:
    WorldBatching() : atlas(&backend.GetRenderer()), other(&backend.GetRenderer()) {
        // Both 8-pixel pictures are one world unit wide at 8 pixels per unit, and the 4-pixel
        // label is half a unit. Square and cross share a texture because they share an atlas page;
        // the label comes from the other atlas and so breaks a batch.
        square = atlas.Add(SolidPicture("square", 8, 8, {1, 1, 1, 1}), 8);
        cross = atlas.Add(SolidPicture("cross", 8, 8, {0, 0, 1, 1}), 8);
        label = other.Add(SolidPicture("label", 4, 4, {0, 0, 0, 1}), 8);
        atlas.Build();
        other.Build();
    }
    // A grid of `n` cells like the board's, one world unit apart.
    std::vector<SpriteRenderer*> Cells(int n, const SpritePtr& sprite, int order = 0, float z = 0) {
        // Rows are 64 cells long: cell 100 lands in column 36 of row 1. Distinct positions let a
        // test recognise a cell by its corners.
        std::vector<SpriteRenderer*> cells;
        for (int i = 0; i < n; ++i) {
            cells.push_back(AddSprite(
                sprite, {static_cast<float>(i % 64), static_cast<float>(i / 64), z}, order));
        }
        return cells;
    }
    SpriteAtlas atlas;
    SpriteAtlas other;
    SpritePtr square, cross, label;
};

}  // namespace

TEST_F(WorldBatching, SpritesOfOneAtlasAndOneLayerAreOneDrawCall) {
    auto cells = Cells(500, square);
    // Sprites of the same atlas mix freely within the layer.
    for (size_t i = 0; i < cells.size(); i += 3) {
        cells[i]->SetSprite(cross);
    }
    const auto& frame = Frame();
    EXPECT_EQ(frame.drawCalls, 1u);
    EXPECT_EQ(frame.vertices, 500u * 4);
    EXPECT_EQ(frame.indices, 500u * 6);
    EXPECT_EQ(frame.textures.at(0), square->texture);
    EXPECT_EQ(frame.badIndices, 0u);
    EXPECT_EQ(frame.uvOutOfRange, 0u);
}

TEST_F(WorldBatching, TwoLayersAreTwoDrawCallsWhateverTheCreationOrder) {
    // Cells and their labels made in pairs, as the board makes them.
    for (int i = 0; i < 200; ++i) {
        // Squares and labels alternate in creation order, which would give 400 draw calls if
        // nothing regrouped them. Sorting by order first gathers 200 squares, 800 vertices, and
        // then the labels.
        AddSprite(square, {static_cast<float>(i), 0, 0}, 0);
        AddSprite(label, {static_cast<float>(i), 0, 0}, 1);
    }
    const auto& frame = Frame();
    ASSERT_EQ(frame.drawCalls, 2u);
    EXPECT_EQ(frame.textures[0], square->texture) << "the lower order first";
    EXPECT_EQ(frame.textures[1], label->texture);
    EXPECT_EQ(frame.batches[0].vertexCount, 800u);
}

TEST_F(WorldBatching, SortsByOrderThenFarToNear) {
    // The square at z -1 and the cross at z 9 share a texture and follow each other in the draw
    // order, yet they stay in two draw calls because their sorting orders differ. The cross has
    // the greatest z and is still drawn last, since order outranks depth.
    SpriteRenderer* nearLow = AddSprite(square, {0, 0, -1}, 0);
    SpriteRenderer* farLow = AddSprite(label, {0, 0, 2}, 0);
    SpriteRenderer* farHigh = AddSprite(cross, {0, 0, 9}, 5);
    nearLow->SetColor({1, 0, 0, 1});
    farLow->SetColor({0, 1, 0, 1});
    farHigh->SetColor({0, 0, 1, 1});
    const auto& frame = Frame();
    ASSERT_EQ(frame.drawCalls, 3u);
    EXPECT_EQ(frame.batches[0].vertices[0].color, (Color{0, 1, 0, 1})) << "far before near";
    EXPECT_EQ(frame.batches[1].vertices[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(frame.batches[2].vertices[0].color, (Color{0, 0, 1, 1})) << "higher order last";
    // Bringing the far one in front of the near one swaps them.
    farLow->Object().GetTransform().localPosition.z = -5;
    // With z now -5 against -1, the green sprite is the nearer of the two and is drawn after the
    // red one, which moves up to the first batch.
    const auto& again = Frame();
    EXPECT_EQ(Stats().sorts, 1u);
    EXPECT_EQ(again.batches[0].vertices[0].color, (Color{1, 0, 0, 1}));
}

TEST_F(WorldBatching, AnIdleFrameRebuildsNothingAndOnlyChangedSpritesAreRebuilt) {
    auto cells = Cells(1000, square);
    Frame();
    // The first frame has to build the corners of all 1000 sprites, which gives the later zero its
    // meaning.
    EXPECT_EQ(Stats().spriteRebuilds, 1000u);
    Frame();
    EXPECT_EQ(Stats().spriteRebuilds, 0u);
    EXPECT_EQ(Stats().sorts, 0u);

    // A colour, a sprite of the same atlas and a direct transform write: three rebuilds, no
    // sort, and the batch shows the new values in place.
    cells[10]->SetColor({1, 0, 0, 1});
    cells[20]->SetSprite(cross);
    cells[30]->Object().GetTransform().localPosition.x += 0.5f;
    cells[40]->SetColor(cells[40]->GetColor());  // the same colour is no change
    const auto& frame = Frame();
    EXPECT_EQ(Stats().spriteRebuilds, 3u);
    EXPECT_EQ(Stats().sorts, 0u);
    const auto& vertices = frame.batches.at(0).vertices;
    // Finds a sprite's quad in the batch by comparing the first corner with the one the sprite has
    // cached, stepping four vertices at a time. It returns the vertex count when nothing matches,
    // so callers test for a smaller index. A mismatch would mean that the sprite was rebuilt but
    // its new corners never reached the batch.
    auto quadOf = [&](SpriteRenderer* s) {
        for (size_t q = 0; q < vertices.size(); q += 4) {
            if (vertices[q].position == s->CachedVertices()[0].position &&
                vertices[q].uv == s->CachedVertices()[0].uv &&
                vertices[q].color == s->CachedVertices()[0].color) {
                return q;
            }
        }
        return vertices.size();
    };
    // The batch holds each changed sprite's new corners.
    for (SpriteRenderer* changed : {cells[10], cells[20], cells[30]}) {
        ASSERT_LT(quadOf(changed), vertices.size());
    }
    EXPECT_EQ(cells[10]->CachedVertices()[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(cells[20]->CachedVertices()[0].uv, cross->uvMin);
    // The centre moved from 30 to 30.5, and half a unit to its left is the quad's first corner at
    // 30.
    EXPECT_FLOAT_EQ(cells[30]->CachedVertices()[0].position.x, 30.5f - 0.5f);

    Frame();
    EXPECT_EQ(Stats().spriteRebuilds, 0u);
}

TEST_F(WorldBatching, HidingAndShowingObjectsChangesTheBatch) {
    auto cells = Cells(10, square);
    EXPECT_EQ(Frame().vertices, 40u);
    cells[3]->Object().SetActive(false);
    cells[4]->SetEnabled(false);
    // Two of ten cells are gone, one through its object and one through its renderer, which leaves
    // 8 quads or 32 vertices. Both removals are handled by a single sort.
    EXPECT_EQ(Frame().vertices, 32u);
    EXPECT_EQ(Stats().sorts, 1u);
    // Cell 4 stays disabled, so 9 quads come back and not 10.
    cells[3]->Object().SetActive(true);
    EXPECT_EQ(Frame().vertices, 36u);
    cells[5]->SetSprite(nullptr);
    EXPECT_EQ(Frame().vertices, 32u) << "no sprite, nothing drawn";
    scene.Destroy(&cells[6]->Object());
    // The destroyed cell may still be there while this frame runs, so the count is taken from the
    // one after it: 7 quads, 28 vertices.
    Frame();  // destroyed at the end of this frame
    EXPECT_EQ(Frame().vertices, 28u);
}

TEST_F(WorldBatching, ATextureChangeMovesTheSpriteToAnotherBatch) {
    auto cells = Cells(4, square);
    EXPECT_EQ(Frame().drawCalls, 1u);
    // Cell 1 was registered between cells 0 and 2, so drawing strictly in registration order would
    // take three draw calls. Two are expected because sprites with equal order and depth are
    // grouped by texture.
    cells[1]->SetSprite(label);
    EXPECT_EQ(Frame().drawCalls, 2u);
    EXPECT_EQ(Stats().sorts, 1u);
}

TEST_F(WorldBatching, WorldPlacementFollowsTheParentChain) {
    SceneObject* board = scene.CreateObject("board");
    board->GetTransform().localPosition = {10, 5, 0};
    board->GetTransform().localScale = {2, 3, 1};
    SceneObject* row = scene.CreateObject("row", board);
    row->GetTransform().localPosition = {1, 1, 0};
    SpriteRenderer* cell = AddSprite(square, {0.5f, 0, 0}, 0, row);  // 1 x 1 unit, centred
    Frame();
    const auto& q = cell->CachedVertices();
    // Centre at 10 + 2 * (1 + 0.5) = 13, 5 + 3 * 1 = 8; half sizes 1 and 1.5.
    EXPECT_EQ(q[0].position, (Vec2{12, 6.5f}));
    EXPECT_EQ(q[2].position, (Vec2{14, 9.5f}));
    // Moving the parent rebuilds the child.
    board->GetTransform().localPosition.x = 0;
    // The cell's own transform was not written, so the rebuild has to come from the change two
    // levels up. The board's x drops from 10 to 0 and the corner follows from 12 to 2.
    Frame();
    EXPECT_EQ(Stats().spriteRebuilds, 1u);
    EXPECT_EQ(cell->CachedVertices()[0].position, (Vec2{2, 6.5f}));
    // A negative scale mirrors: the quad's first corner is now on the right.
    cell->Object().GetTransform().localScale.x = -1;
    // The centre is at x 3 with a half width of 1, so mirroring puts the first corner at 4 and the
    // second at 2.
    Frame();
    EXPECT_GT(cell->CachedVertices()[0].position.x, cell->CachedVertices()[1].position.x);
}

TEST_F(WorldBatching, PivotAndPixelsPerUnitSizeTheQuad) {
    SpriteAtlas local(&backend.GetRenderer());
    // With the pivot at the corner the quad grows up and right from the object: 2 by 4 units from
    // (1, 1) ends at (3, 5).
    SpritePtr tall = local.Add(SolidPicture("tall", 20, 40, {1, 1, 1, 1}), 10, {0, 0});
    local.Build();
    SpriteRenderer* s = AddSprite(tall, {1, 1, 0});
    Frame();
    EXPECT_EQ(s->CachedVertices()[0].position, (Vec2{1, 1})) << "pivot at the bottom-left";
    EXPECT_EQ(s->CachedVertices()[2].position, (Vec2{3, 5})) << "20 x 40 px at 10 px per unit";
}

TEST_F(WorldBatching, NothingIsDrawnWithoutACamera) {
    Cells(5, square);
    camera->Object().SetActive(false);
    EXPECT_EQ(Frame().drawCalls, 0u);
    camera->Object().SetActive(true);
    EXPECT_EQ(Frame().drawCalls, 1u);
}

TEST_F(WorldBatching, TheChosenMainCameraWinsWhileActive) {
    SceneObject* second = scene.CreateObject("second");
    second->GetTransform().localPosition = {100, 0, -10};
    auto* other2 = second->AddComponent<Camera>();
    Cells(1, square);
    Frame();
    WorldRenderer& world = backend.GetFrameRenderer().World();
    EXPECT_EQ(world.MainCamera(), camera) << "the first active camera";
    // The choice must not be forgotten or followed blindly: while its object is inactive, the
    // lookup falls back to the first active camera.
    world.SetMainCamera(other2);
    EXPECT_EQ(world.MainCamera(), other2);
    second->SetActive(false);
    EXPECT_EQ(world.MainCamera(), camera);
}

TEST_F(WorldBatching, LineMeshesAndSpritesShareTheDrawOrder) {
    Cells(3, square, 0);
    Cells(3, label, 2);
    SceneObject* gridObject = scene.CreateObject("grid");
    // At z -0.5 the grid is nearer than the labels and would be drawn last by depth alone. Its
    // order of 1, between 0 and 2, puts it in the middle.
    gridObject->GetTransform().localPosition = {0, 0, -0.5f};
    auto* grid = gridObject->AddComponent<LineMesh>();
    grid->SetMesh({{0, 0, 0}, {3, 0, 0}}, {0, 1});
    grid->SetSortingOrder(1);
    const auto& frame = Frame();
    ASSERT_EQ(frame.drawCalls, 3u);
    EXPECT_EQ(frame.batches[0].texture, square->texture);
    EXPECT_EQ(frame.batches[1].primitive, Primitive::Lines);
    EXPECT_EQ(frame.batches[2].texture, label->texture);
}

namespace {

// A board-like tree (board > two rows > cells, each cell with a label on a child object), for
// the changes an idle board can see. After each change the next frame's batches must hold
// exactly the quads worked out from scratch from the scene as it is now.
class WorldChanges : public WorldBatching {
protected:
    // Builds 16 cells and 16 labels, with cells 0 to 7 in the first row and 8 to 15 in the second.
    // The first frame builds everything and the second has nothing to do, so each test starts with
    // the statistics of an idle frame.
    WorldChanges() {
        board = scene.CreateObject("board");
        for (int r = 0; r < 2; ++r) {
            rows[r] = scene.CreateObject("row", board);
            rows[r]->GetTransform().localPosition = {0, static_cast<float>(r) * 2, 0};
            for (int i = 0; i < 8; ++i) {
                SpriteRenderer* cell = AddSprite(square, {static_cast<float>(i), 0, 0}, 0, rows[r]);
                // The label hangs on the cell's object, so moving one cell touches two sprites,
                // moving a row 16 and moving the board 32.
                SceneObject* labelObject = scene.CreateObject("label", &cell->Object());
                auto* text = labelObject->AddComponent<SpriteRenderer>(label, Color{0, 0, 0, 1}, 1);
                cells.push_back(cell);
                all.emplace_back(cell);
                all.emplace_back(text);
            }
        }
        Frame();
        Frame();
    }

    // What one drawn sprite looks like, reduced to values that can be compared. The key takes in
    // each field, so sorting by it gives two equal sets of quads the same sequence whatever order
    // they were drawn in.
    struct Quad {
        TextureId texture;
        Vec2 first, third;  // bottom-left and top-right corners as built
        Vec2 uv;
        Color color;
        auto Key() const {
            return std::tuple(texture, first.x, first.y, third.x, third.y, uv.x, uv.y, color.r,
                              color.g, color.b, color.a);
        }
    };
    static void Sort(std::vector<Quad>& quads) {
        std::sort(quads.begin(), quads.end(),
                  [](const Quad& a, const Quad& b) { return a.Key() < b.Key(); });
    }
    // Every drawn sprite renderer's quad, from the scene's current state.
    std::vector<Quad> Expected() const {
        // Works from the objects, sprites and colours and never reads the cached corners, so a
        // stale cache cannot agree with itself. Destroyed, inactive and spriteless renderers are
        // left out. For cell 11, at (3, 2) in the world with a centred 1 by 1 sprite, the corners
        // are (2.5, 1.5) and (3.5, 2.5).
        std::vector<Quad> quads;
        for (const Ref<SpriteRenderer>& ref : all) {
            SpriteRenderer* s = ref.Get();
            if (!s || !s->IsActive() || !s->GetSprite()) {
                continue;
            }
            const Sprite& sprite = *s->GetSprite();
            const WorldPlacement at = WorldSpace::Of(s->Object());
            const Vec2 size = sprite.WorldSize();
            const Vec2 low{-sprite.pivot.x * size.x, -sprite.pivot.y * size.y};
            quads.push_back(
                {sprite.texture,
                 {at.position.x + low.x * at.scale.x, at.position.y + low.y * at.scale.y},
                 {at.position.x + (low.x + size.x) * at.scale.x,
                  at.position.y + (low.y + size.y) * at.scale.y},
                 sprite.uvMin,
                 s->GetColor()});
        }
        Sort(quads);
        return quads;
    }
    static std::vector<Quad> Drawn(const HeadlessRenderer::FrameRecord& frame) {
        std::vector<Quad> quads;
        for (const auto& batch : frame.batches) {
            // Adding 3 before the comparison leaves out an incomplete last quad. Vertices 0 and 2
            // are opposite corners, which is enough to tell position, size and mirroring.
            for (size_t q = 0; q + 3 < batch.vertices.size(); q += 4) {
                const Vertex* v = &batch.vertices[q];
                quads.push_back({batch.texture, v[0].position, v[2].position, v[0].uv, v[0].color});
            }
        }
        Sort(quads);
        return quads;
    }
    void ExpectDrawnAsScene(const char* change) {
        // The expected quads are taken before the frame runs, so they describe the scene as the
        // change left it. Comparing sizes first keeps the loop below within both lists; draw order
        // is not checked here, since both are sorted.
        const std::vector<Quad> expected = Expected();
        const std::vector<Quad> drawn = Drawn(Frame());
        ASSERT_EQ(drawn.size(), expected.size()) << change;
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].Key(), expected[i].Key()) << change << ", quad " << i;
        }
    }

    SceneObject* board = nullptr;
    SceneObject* rows[2] = {};
    // These are plain pointers, so an entry must not be used once its object is destroyed. The
    // list below holds references that yield null instead, which the expected quads rely on.
    std::vector<SpriteRenderer*> cells;
    std::vector<Ref<SpriteRenderer>> all;
};

}  // namespace

TEST_F(WorldChanges, AnIdleFrameLooksAtNoSprite) {
    EXPECT_EQ(Stats().spritesVisited, 0u);
    EXPECT_EQ(Stats().spriteRebuilds, 0u);
    EXPECT_EQ(Stats().sorts, 0u);
    EXPECT_EQ(Stats().drawCalls, 2u);
    // Reading transforms through const objects is no change.
    const SceneObject& readOnly = *board;
    // The const reference selects the const accessor, which must not mark the board as changed;
    // otherwise its 32 sprites would be visited in the next frame.
    EXPECT_EQ(readOnly.GetTransform().localScale, (Vec3{1, 1, 1}));
    Frame();
    EXPECT_EQ(Stats().spritesVisited, 0u);
}

TEST_F(WorldChanges, EveryKindOfChangeShowsInTheNextFrame) {
    struct Case {
        const char* name;
        std::function<void()> change;
        size_t mostVisited;  // sprites the last frame may look at for it
        // A second change one frame later (the first one's frame already drawn).
        std::function<void()> afterAFrame = nullptr;
    };
    // The cases run in sequence on one scene, and some depend on earlier ones: cell 6 loses its
    // sprite and then gets it back, and cells 9 and 10 are hidden before they are changed and
    // shown. A new case starts from whatever the previous ones left. The visit limits are upper
    // bounds; after cell 1 changes rows, the first row holds 14 sprites but keeps its limit of 16.
    const std::vector<Case> cases = {
        {"colour",
         [this] {
             cells[3]->SetColor({1, 0, 0, 1});
         },
         1},
        {"sprite of the same atlas", [this] { cells[4]->SetSprite(cross); }, 1},
        {"sprite of another texture", [this] { cells[5]->SetSprite(label); }, 1},
        {"no sprite", [this] { cells[6]->SetSprite(nullptr); }, 1},
        {"sprite again", [this] { cells[6]->SetSprite(square); }, 1},
        {"own transform", [this] { cells[7]->Object().GetTransform().localPosition.x += 0.25f; },
         2},
        {"mirrored", [this] { cells[2]->Object().GetTransform().localScale.x = -1; }, 2},
        {"parent moved", [this] { rows[1]->GetTransform().localPosition.y += 3; }, 16},
        {"grandparent scaled",
         [this] {
             board->GetTransform().localScale = {2, 2, 1};
         },
         32},
        {"re-parented", [this] { cells[1]->Object().SetParent(rows[1]); }, 2},
        {"object hidden", [this] { cells[9]->Object().SetActive(false); }, 0},
        {"renderer disabled", [this] { cells[10]->SetEnabled(false); }, 0},
        {"moved while hidden, shown a frame later",
         [this] { cells[9]->Object().GetTransform().localPosition.y = -4; }, 2,
         [this] { cells[9]->Object().SetActive(true); }},
        {"recoloured while disabled, enabled a frame later",
         [this] {
             cells[10]->SetColor({0, 1, 0, 1});
         },
         1, [this] { cells[10]->SetEnabled(true); }},
        {"parent hidden", [this] { rows[0]->SetActive(false); }, 0},
        {"parent moved while hidden, shown a frame later",
         [this] { rows[0]->GetTransform().localPosition.x = 20; }, 16,
         [this] { rows[0]->SetActive(true); }},
        {"parent moved and shown in one frame",
         [this] {
             // The row is active both before and after these three lines, so comparing active
             // states between frames would show no difference. The move in the middle must still
             // reach the sprites.
             rows[0]->SetActive(false);
             rows[0]->GetTransform().localPosition.x = -20;
             rows[0]->SetActive(true);
         },
         16},
        {"order changed", [this] { cells[11]->SetSortingOrder(3); }, 1},
        {"order back", [this] { cells[11]->SetSortingOrder(0); }, 1},
        {"depth changed", [this] { cells[12]->Object().GetTransform().localPosition.z = -2; }, 2},
        {"moved, then destroyed",
         [this] {
             cells[13]->Object().GetTransform().localPosition.x = 40;
             scene.Destroy(&cells[13]->Object());
         },
         0, [] {}},  // freed at the end of the first frame
    };
    for (const Case& c : cases) {
        c.change();
        // An empty lambda still counts as a set function, unlike the null default, so the destroy
        // case gets its extra frame and its references are null before the expected quads are
        // computed.
        if (c.afterAFrame) {
            Frame();
            c.afterAFrame();
        }
        ExpectDrawnAsScene(c.name);
        EXPECT_LE(Stats().spritesVisited, c.mostVisited) << c.name;
        Frame();
        EXPECT_EQ(Stats().spritesVisited, 0u) << c.name << ": idle again";
    }
}

TEST_F(WorldChanges, ChangedOrderAndDepthMoveAnIdleSpriteInTheDrawOrder) {
    // The red marks this cell, so the batches below can be recognised by the colour of their first
    // vertex.
    cells[0]->SetColor({1, 0, 0, 1});
    Frame();
    cells[0]->SetSortingOrder(5);
    const auto& raised = Frame();
    // The other 15 squares come first, then 16 labels, then the raised cell alone. It shares the
    // squares' texture, but the labels between them keep it out of their batch.
    ASSERT_EQ(raised.drawCalls, 3u);
    EXPECT_EQ(raised.batches[2].vertexCount, 4u) << "drawn last, over the labels";
    EXPECT_EQ(raised.batches[2].vertices[0].color, (Color{1, 0, 0, 1}));

    cells[0]->SetSortingOrder(0);
    cells[0]->Object().GetTransform().localPosition.z = 1;  // further away: before the others
    const auto& behind = Frame();
    // The label is a child and moves back with its cell. That gives the cell, 15 squares, its
    // label and 15 labels: two batches in each layer, split by depth.
    ASSERT_EQ(behind.drawCalls, 4u) << "the cell and its label each behind their layer";
    EXPECT_EQ(behind.batches[0].vertexCount, 4u);
    EXPECT_EQ(behind.batches[0].vertices[0].color, (Color{1, 0, 0, 1}));

    // Back at the others' place it rejoins their batch in registration order (first).
    cells[0]->Object().GetTransform().localPosition.z = 0;
    const auto& rejoined = Frame();
    ASSERT_EQ(rejoined.drawCalls, 2u);
    EXPECT_EQ(rejoined.batches[0].vertices[0].color, (Color{1, 0, 0, 1}));
}

TEST_F(WorldBatching, ADrawableAtTheSamePlaceRegisteredBetweenSpritesIsDrawnBetweenThem) {
    // With equal order, depth and texture, registration order is all that is left to decide the
    // sequence.
    auto white = std::make_shared<Sprite>();  // texture 0, like the line mesh
    SpriteRenderer* first = AddSprite(white, {0, 0, 0});
    SceneObject* lineObject = scene.CreateObject("line");
    auto* line = lineObject->AddComponent<LineMesh>();
    line->SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1});
    SpriteRenderer* second = AddSprite(white, {1, 0, 0});
    first->SetColor({1, 0, 0, 1});
    second->SetColor({0, 0, 1, 1});
    const auto& split = Frame();
    // The line sits between the two sprites and uses another primitive, so they cannot be merged
    // across it even though their texture is the same.
    ASSERT_EQ(split.drawCalls, 3u);
    EXPECT_EQ(split.batches[0].vertices[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(split.batches[1].primitive, Primitive::Lines);
    EXPECT_EQ(split.batches[2].vertices[0].color, (Color{0, 0, 1, 1}));

    // Registered again, the line comes after both sprites, which batch together.
    line->SetEnabled(false);
    // Disabling takes the line out of the draw list and enabling adds it at the end, so the toggle
    // changes its place although none of its settings differ.
    line->SetEnabled(true);
    const auto& joined = Frame();
    ASSERT_EQ(joined.drawCalls, 2u);
    EXPECT_EQ(joined.batches[0].vertexCount, 8u);
    EXPECT_EQ(joined.batches[1].primitive, Primitive::Lines);
}
