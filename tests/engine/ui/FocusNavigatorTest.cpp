// The UI toolkit's focus on its own: which elements it reaches (shown, enabled, not covered by
// a dialog, never a full-screen tint), its reading order by rows, the arrows' nearest element
// that way, presses through the same pointer calls a tap makes, and the keys it takes out of
// the frame's input.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/FocusNavigator.h"

namespace {

struct Focus : ::testing::Test {
    UiFixture f;
    Journal journal;
    int clicks[6] = {};
    UiButton* b[6] = {};
    void SetUp() override {
        // Two rows of three, the top row a little uneven (its middle button sits higher).
        b[0] = f.Button("A", 100, 1500, 200, 200, journal, clicks[0]);
        b[1] = f.Button("B", 400, 1540, 200, 200, journal, clicks[1]);
        b[2] = f.Button("C", 700, 1500, 200, 200, journal, clicks[2]);
        b[3] = f.Button("D", 100, 1000, 200, 200, journal, clicks[3]);
        b[4] = f.Button("E", 400, 1000, 200, 200, journal, clicks[4]);
        b[5] = f.Button("F", 700, 1000, 200, 200, journal, clicks[5]);
        f.Steps(2);
    }
    std::string Names() {
        std::string all;
        for (SceneObject* o : f.ui->FocusOrder()) {
            all += o->Name();
        }
        return all;
    }
    std::string Focused() {
        SceneObject* o = f.ui->Focus().IsVisible() ? f.ui->Focus().Focused() : nullptr;
        return o ? o->Name() : "-";
    }
    // The journal's entries joined by spaces.
    std::string Calls() const {
        std::string all;
        for (const std::string& e : journal.entries) {
            all += (all.empty() ? "" : " ") + e;
        }
        return all;
    }
    void Key(::Key k, KeyMods mods = {}) {
        f.backend.KeyDown(k, mods);
        f.Steps(2);
    }
};

}  // namespace

TEST_F(Focus, keyboard_menus_ReadingOrderByRowsAndTheMirrorForRightToLeft) {
    EXPECT_EQ(Names(), "ABCDEF");
    bool rtl = true;
    f.ui->Focus().SetHooks({.rightToLeft = [&rtl] { return rtl; }});
    EXPECT_EQ(Names(), "CBAFED");
}

TEST_F(Focus, keyboard_menus_DisabledCoveredAndTintElementsAreNotReached) {
    b[1]->SetInteractable(false);
    b[4]->Object().SetActive(false);
    // A dialog: a full-screen tint (a button itself) with a card over C.
    int tintClicks = 0, okClicks = 0;
    f.Button("Tint", 0, 0, 1000, 2000, journal, tintClicks);
    RectTransform* card = f.Box("Card", 650, 1450, 300, 300);
    f.Button("Ok", 50, 50, 200, 200, journal, okClicks, card);
    f.Steps(2);
    EXPECT_EQ(Names(), "Ok");
}

TEST_F(Focus, keyboard_menus_TheFirstKeyShowsTabWrapsArrowsGoTheNearestWayAndEnterClicks) {
    EXPECT_EQ(Focused(), "-");
    Key(Key::Down);
    EXPECT_EQ(Focused(), "A") << "the first key only shows the focus";
    EXPECT_NE(Calls().find("A.enter"), std::string::npos) << "it hovers, as a pointer";
    Key(Key::Right);
    EXPECT_EQ(Focused(), "B");
    Key(Key::Down);
    EXPECT_EQ(Focused(), "E") << "straight down, not the nearer corner";
    Key(Key::Right);
    Key(Key::Right);
    EXPECT_EQ(Focused(), "F") << "nothing further right: it stays";
    Key(Key::Tab);
    EXPECT_EQ(Focused(), "A") << "Tab wraps to the first";
    Key(Key::Tab, {.shift = true});
    EXPECT_EQ(Focused(), "F");
    Key(Key::Enter);
    EXPECT_EQ(clicks[5], 1);
    EXPECT_NE(Calls().find("F.down F.up-over F.click"), std::string::npos) << Calls();
    Key(Key::Space);
    EXPECT_EQ(clicks[5], 2);
}

TEST_F(Focus, keyboard_menus_TheKeysItUsesAreTakenAndTheBoardKeepsThemWhileTheFocusHides) {
    bool board = true;
    f.ui->Focus().SetHooks({.boardHasKeys = [&board] { return board; }});
    f.backend.KeyDown(Key::Right);
    f.Step();
    EXPECT_TRUE(f.scene.GetInput().IsKeyDown(Key::Right)) << "the board's arrow";
    EXPECT_EQ(Focused(), "-");
    f.backend.KeyDown(Key::Tab, {.shift = true});
    f.Step();
    EXPECT_EQ(Focused(), "A");
    EXPECT_FALSE(f.scene.GetInput().IsKeyDown(Key::Tab)) << "taken: the board finds no cell";
    f.backend.KeyDown(Key::Right);
    f.Step();
    EXPECT_EQ(Focused(), "B");
    EXPECT_FALSE(f.scene.GetInput().IsKeyDown(Key::Right));
    // The mouse moving hides the focus; the board has its keys again.
    f.backend.MouseMove({10, 10});
    f.Step();
    f.backend.MouseMove({20, 10});
    f.Step();
    EXPECT_EQ(Focused(), "-");
    EXPECT_NE(Calls().find("B.exit"), std::string::npos);
}
