/*
 * Gives line meshes to scene objects and reads back the batches they produce. A mesh is a list of
 * points plus indices taken two at a time as segments; the points are placed by the object's
 * transform and coloured by the mesh's single colour. The cases cover fading, replacing a mesh,
 * bad indices and objects nested under a parent.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/headless/LogCapture.h"
#include "engine/render/LineMesh.h"

namespace {

class LineMeshes : public RenderFixture {
protected:
    LineMesh* AddMesh(Vec3 position) {
        SceneObject* object = scene.CreateObject("lines");
        object->GetTransform().localPosition = position;
        return object->AddComponent<LineMesh>();
    }
};

}  // namespace

TEST_F(LineMeshes, DrawsIndexPairsAsLinesInWorldSpaceTintedByTheMaterialColour) {
    // Half a unit of offset centres the unit square on the origin, so its last point (1, 1) is
    // drawn at (0.5, 0.5).
    LineMesh* mesh = AddMesh({-0.5f, -0.5f, -0.5f});
    // A 1 x 1 square's edges, as the grid's meshes hold them.
    mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 2, 3, 0, 2, 1, 3});
    mesh->SetColor({0, 0, 0, 0.5f});
    const auto& frame = Frame();
    ASSERT_EQ(frame.drawCalls, 1u);
    const auto& batch = frame.batches[0];
    EXPECT_EQ(batch.primitive, Primitive::Lines);
    EXPECT_EQ(batch.blend, BlendMode::Alpha);
    EXPECT_EQ(batch.texture, 0u);
    EXPECT_EQ(batch.indices, (std::vector<uint32_t>{0, 1, 2, 3, 0, 2, 1, 3}));
    EXPECT_EQ(batch.vertices[3].position, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(batch.vertices[0].color, (Color{0, 0, 0, 0.5f}));
}

TEST_F(LineMeshes, AlphaFadesWithoutRebuildingAndZeroAlphaDrawsNothing) {
    LineMesh* mesh = AddMesh({});
    mesh->SetMesh({{0, 0, 0}, {4, 0, 0}}, {0, 1});
    Frame();
    Frame();
    // The first frame builds the lines; the second finds nothing changed and reuses them.
    EXPECT_EQ(Stats().geometryRebuilds, 0u) << "idle";
    mesh->SetColor({0, 0, 0, 0.25f});
    EXPECT_EQ(Frame().batches.at(0).vertices[1].color.a, 0.25f);
    mesh->SetColor({0, 0, 0, 0});
    // At zero alpha the mesh is left out of the frame altogether instead of being drawn invisibly.
    EXPECT_EQ(Frame().drawCalls, 0u);
    EXPECT_EQ(mesh->GetColor(), (Color{0, 0, 0, 0})) << "r, g, b kept";
}

TEST_F(LineMeshes, ANewMeshReplacesTheOldOneWhole) {
    LineMesh* mesh = AddMesh({});
    mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {0, 1, 2, 3});
    Frame();
    mesh->SetMesh({{0, 0, 0}, {0, 1, 0}}, {0, 1});
    // The shorter mesh must leave none of the four earlier points or indices behind.
    const auto& batch = Frame().batches.at(0);
    EXPECT_EQ(batch.vertexCount, 2u);
    EXPECT_EQ(batch.indexCount, 2u);
}

TEST_F(LineMeshes, SegmentsWithIndicesPastTheVerticesAreDroppedAndLogged) {
    LogCapture log;
    LineMesh* mesh = AddMesh({});
    // Read in pairs: 0-1 is kept, 1-7 is dropped because there are just two vertices, and the
    // final 0 has no partner.
    mesh->SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 1, 7, 0});
    EXPECT_EQ(mesh->SegmentCount(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2) << "the odd index and the bad segment";
    EXPECT_EQ(Frame().badIndices, 0u);
}

TEST_F(LineMeshes, MeshesOnOtherObjectsFollowTheirPlacement) {
    // The grid's second mesh sits one unit higher on an object of its own.
    SceneObject* grid = scene.CreateObject("grid");
    grid->GetTransform().localPosition = {-2, -2, -0.5f};
    SceneObject* shifted = scene.CreateObject("B", grid);
    shifted->GetTransform().localPosition = {0, 1, 0};
    auto* mesh = shifted->AddComponent<LineMesh>();
    mesh->SetMesh({{0, 0, 0}, {3, 0, 0}}, {0, 1});
    // The offsets of parent and child add up with the point: x is -2 + 0 + 3 = 1 and y is -2 + 1 +
    // 0 = -1.
    EXPECT_EQ(Frame().batches.at(0).vertices[1].position, (Vec2{1, -1}));
    // Moving the parent alone has to reach the child's lines, although neither the child nor its
    // mesh was touched: x becomes 0 + 0 + 3 = 3.
    grid->GetTransform().localPosition.x = 0;
    EXPECT_EQ(Frame().batches.at(0).vertices[1].position, (Vec2{3, -1}));
}
