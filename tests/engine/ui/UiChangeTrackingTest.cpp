// The UI keeps each graphic's quads between frames: a frame where nothing changed builds no
// graphic again and leaves the mesh (and so the screen) as it was, while a change to one
// element's colour, sprite, fill, text, place, size or group alpha rebuilds just what it touches
// and shows in the very next frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiMeshBuilder.h"
#include "engine/ui/UiText.h"

namespace {

// Four boxes in a row, the last two inside a half-transparent group, and a label in the first.
struct ChangeFixture : UiFixture {
    CountingTextEngine text;
    // All four boxes share this one sprite, so a single write to it touches four graphics at once.
    std::shared_ptr<Sprite> sprite = std::make_shared<Sprite>(Sprite::Whole(7, 64, 64));
    RectTransform* boxes[4] = {};
    RectTransform* group = nullptr;
    UiText* label = nullptr;

    ChangeFixture() {
        scene.GetServices().text = &text;
        // The tests compare Drawn() before and after, so a frame without changes must leave the
        // frame count alone.
        backend.GetFrameRenderer().SetSkipUnchangedFrames(true);
        group = RectTransform::Create(&root->Object(), "Group");
        group->StretchToParent();
        group->Object().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
        // Lower-left corners land at x = 100, 300, 500 and 700, y = 100. The group is stretched
        // over the canvas, so boxes 2 and 3 keep the same screen coordinates as if they sat under
        // the root.
        for (int i = 0; i < 4; ++i) {
            boxes[i] = Box("Box" + std::to_string(i), 100.0f + 200.0f * i, 100, 150, 150,
                           i < 2 ? nullptr : group);
            Image(i)->SetSprite(sprite);
        }
        // The label is stretched over box 0, so resizing that box changes two graphics, the box's
        // image and the label.
        RectTransform* l = RectTransform::Create(&boxes[0]->Object(), "Label");
        l->StretchToParent();
        label = l->Object().AddComponent<UiText>();
        label->SetText("12%");
        label->SetHitTarget(false);
        // Lets the first build, the first text render and the first drawn frames pass, so that
        // tests take their baselines from a UI at rest.
        Steps(3);
    }
    // The text engine is a member of this derived struct and is destroyed before the base's scene,
    // so the scene's pointer to it is cleared first.
    ~ChangeFixture() { scene.GetServices().text = nullptr; }

    UiImage* Image(int i) const { return boxes[i]->Object().GetComponent<UiImage>(); }
    uint64_t Drawn() { return backend.GetFrameRenderer().FrameCount(); }
    // Whether some vertex of the mesh has exactly this colour, or this position.
    bool MeshHasColor(Color c) const {
        // The comparison is exact, so expected colours should be values a float holds exactly,
        // such as 0.25 or 0.5.
        for (const Vertex& v : ui->Mesh().Vertices()) {
            if (v.color == c) {
                return true;
            }
        }
        return false;
    }
    bool MeshHasCorner(Vec2 p) const {
        for (const Vertex& v : ui->Mesh().Vertices()) {
            if (v.position == p) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace

TEST(UiChange, ui_change_AnIdleFrameRebuildsNoGraphicAndDrawsNothing) {
    ChangeFixture f;
    const uint64_t revision = f.ui->Mesh().Revision();
    const uint64_t rebuiltBefore = f.ui->GraphicsRebuiltTotal();
    const uint64_t drawnBefore = f.Drawn();
    const int rendersBefore = f.text.renders;
    f.Steps(10);
    EXPECT_EQ(f.ui->GraphicsRebuiltTotal(), rebuiltBefore);
    EXPECT_FALSE(f.ui->LastGeometryBuild().meshRebuilt);
    EXPECT_EQ(f.ui->Mesh().Revision(), revision) << "the mesh is kept as it was";
    EXPECT_EQ(f.Drawn(), drawnBefore) << "an unchanged UI presents no frame";
    EXPECT_EQ(f.text.renders, rendersBefore);
    EXPECT_EQ(f.ui->QuadCount(), 5u) << "four boxes and the label still draw";
}

TEST(UiChange, ui_change_EachKindOfChangeRebuildsWhatItTouchesAndShowsInTheNextFrame) {
    struct Case {
        const char* name;
        std::function<void(ChangeFixture&)> change;
        size_t rebuilt;  // graphics built again
        std::function<bool(ChangeFixture&)> shows;
    };
    const Color red{1, 0, 0, 1};
    const Case cases[] = {
        {"colour", [&](ChangeFixture& f) { f.Image(1)->SetColor(red); }, 1,
         [&](ChangeFixture& f) { return f.MeshHasColor(red); }},
        {"position",
         [](ChangeFixture& f) {
             // The box's pivot is its lower-left corner, so the anchored position is itself a
             // corner of the quad. Box 1 started at (300, 100), and no other box has a corner at
             // (330, 140).
             f.boxes[1]->SetAnchoredPosition({330, 140});
         },
         1,
         [](ChangeFixture& f) {
             return f.MeshHasCorner({330, 140});
         }},
        {"size of a parent moves its label",
         [](ChangeFixture& f) {
             // Box 0 starts at x = 100, so a width of 180 puts its right edge at 280.
             f.boxes[0]->SetSizeDelta({180, 150});
         },
         2,
         [](ChangeFixture& f) {
             return f.MeshHasCorner({280, 100});
         }},
        {"sprite filled in by its atlas",
         [](ChangeFixture& f) {
             // The field is written directly and no UiImage is told, so the UI has to notice the
             // new contents behind an unchanged sprite pointer.
             f.sprite->uvMin = {0.25f, 0.25f};
         },
         4,
         [](ChangeFixture& f) {
             return f.ui->Mesh().Vertices()[0].uv == Vec2{0.25f, 0.25f};
         }},
        {"fill amount",
         [](ChangeFixture& f) {
             f.Image(1)->SetType(UiImage::Type::Filled);
             // Box 1 spans x = 300 to 450, so half of it ends at 300 + 75 = 375. Type and amount
             // change in the same frame and cost one rebuild together.
             f.Image(1)->SetFillAmount(0.5f);
         },
         1,
         [](ChangeFixture& f) {
             return f.MeshHasCorner({375, 100});
         }},
        {"group alpha reaches every child",
         [](ChangeFixture& f) { f.group->Object().GetComponent<CanvasGroup>()->SetAlpha(0.25f); },
         2,
         [](ChangeFixture& f) {
             // White at alpha 1 times the group's 0.25. Only boxes 2 and 3 are inside the group,
             // hence two rebuilds.
             return f.MeshHasColor({1, 1, 1, 0.25f});
         }},
        {"hidden element", [](ChangeFixture& f) { f.boxes[3]->Object().SetActive(false); }, 0,
         [](ChangeFixture& f) { return f.ui->QuadCount() == 4; }},
        {"longer text", [](ChangeFixture& f) { f.label->SetText("100%"); }, 0,
         [](ChangeFixture& f) { return f.text.renders == 2; }},
        {"text colour", [&](ChangeFixture& f) { f.label->SetColor(red); }, 1,
         [&](ChangeFixture& f) { return f.MeshHasColor(red); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each case keeps changes from adding up, so the expected corners,
        // colours and counts all start from the same layout.
        ChangeFixture f;
        // The longer text case expects exactly two renders, which shows a new one only if setup
        // made just one.
        ASSERT_EQ(f.text.renders, 1);
        const uint64_t drawnBefore = f.Drawn();
        const uint64_t rebuiltBefore = f.ui->GraphicsRebuiltTotal();
        c.change(f);
        // One step only: a change that took two frames to appear would fail the checks below.
        f.Step();
        // The total only grows, so the difference is this step's work. Hiding box 3 gives 0 here
        // although the mesh is rebuilt: its quad is dropped, 5 to 4, and the others are reused.
        EXPECT_EQ(f.ui->GraphicsRebuiltTotal() - rebuiltBefore, c.rebuilt);
        // A text re-rendered at its old size keeps its quad: only its texture changed.
        EXPECT_EQ(f.ui->LastGeometryBuild().meshRebuilt, std::string(c.name) != "longer text");
        EXPECT_TRUE(c.shows(f)) << "the change is in the mesh";
        // This holds for the longer text too, where the mesh stays as it was, so a new texture
        // alone must be enough to draw a frame.
        EXPECT_EQ(f.Drawn(), drawnBefore + 1) << "the changed frame is drawn";
        // The frame after stands still again.
        f.Steps(2);
        EXPECT_EQ(f.ui->LastGeometryBuild().graphicsRebuilt, 0u);
        EXPECT_FALSE(f.ui->LastGeometryBuild().meshRebuilt);
    }
}

TEST(UiChange, ui_change_ScrolledContentIsRebuiltAndClippedWhereItNowIs) {
    UiFixture f;
    f.backend.GetFrameRenderer().SetSkipUnchangedFrames(true);
    RectTransform* view = f.Box("View", 100, 100, 400, 200);
    auto* scroll = view->Object().AddComponent<ScrollView>();
    RectTransform* content = f.Box("Content", 0, 0, 1200, 200, view);
    scroll->SetContent(content);
    scroll->SetVertical(false);
    // Content x = 500 is screen x = 600, while the view ends at 100 + 400 = 500, so the item
    // starts fully outside.
    f.Box("Item", 500, 0, 100, 100, content);
    f.Steps(3);
    ASSERT_EQ(f.ui->QuadCount(), 2u) << "the item past the view's edge is left out";
    // The item moves to 100 - 300 + 500 = 300 and ends at 400, inside the view. The content may
    // shift by up to 1200 - 400 = 800 and still cover the view, so -300 leaves no gap at either
    // side.
    content->SetAnchoredPosition({-300, 0});
    const uint64_t drawnBefore = f.backend.GetFrameRenderer().FrameCount();
    f.Step();
    // The view itself did not move, so its own quad is kept.
    EXPECT_EQ(f.ui->LastGeometryBuild().graphicsRebuilt, 2u) << "the content and the item";
    EXPECT_EQ(f.ui->QuadCount(), 3u) << "the item scrolled into view";
    EXPECT_EQ(f.backend.GetFrameRenderer().FrameCount(), drawnBefore + 1);
}
