// The keyboard: palette and tool keys in the Latin and the Russian layout (pressed through the
// headless backend while the board takes input), and the back key on every screen state.
#include <gtest/gtest.h>

#include <algorithm>

#include "input/InputFixture.h"
#include "uikit/MyButton.h"

namespace {

using namespace input_test;

constexpr int NONE = -1;
constexpr int PEN = MyKeyCodes::PEN_INDEX;
constexpr int HAND = MyKeyCodes::HAND_INDEX;
constexpr int FILL = MyKeyCodes::FILL_INDEX;

struct KeyCase {
    Langugaes lang;
    Key key;
    int selects;  // a palette entry, PEN, HAND, FILL or NONE
};

std::string Name(const ::testing::TestParamInfo<KeyCase>& info) {
    return (info.param.lang == Langugaes::ru   ? "Ru"
            : info.param.lang == Langugaes::en ? "En"
                                               : "De") +
           std::to_string(info.index);
}

class KeyTables : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTables, KeySelectsItsEntryOrToolInTheLayoutOfTheLanguage) {
    const KeyCase& c = GetParam();
    InputFixture f;
    f.localization->SetLanguage(c.lang);
    f.Play();
    f.Raise(Events::CLICK_HAND);  // so that the Pen key visibly changes the tool
    f.events->raised.clear();

    f.backend.KeyDown(c.key);
    f.Step();
    if (c.selects == PEN || c.selects == HAND || c.selects == FILL) {
        EXPECT_TRUE(f.input->palette.empty());
        EXPECT_EQ(f.input->CurrentTool(), c.selects == PEN    ? Tool::Pen
                                          : c.selects == HAND ? Tool::Hand
                                                              : Tool::Fill);
        EXPECT_EQ(f.events->raised, (std::vector<std::string>{c.selects == PEN    ? "CLICK_PEN"
                                                              : c.selects == HAND ? "CLICK_HAND"
                                                                                  : "CLICK_FILL",
                                                              "BUTTON_PRESS"}));
    } else if (c.selects == NONE) {
        EXPECT_TRUE(f.input->palette.empty());
        EXPECT_TRUE(f.events->raised.empty());
    } else {
        EXPECT_EQ(f.input->palette, std::vector<int>{c.selects});
        EXPECT_TRUE(f.events->raised.empty()) << "the palette raises its own press sound";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, KeyTables,
    ::testing::Values(
        // Latin: the letters; 1, 2 and 3 of both rows are the tools; the other digits are not
        // the palette's.
        KeyCase{Langugaes::en, Key::A, 0}, KeyCase{Langugaes::en, Key::Z, 25},
        KeyCase{Langugaes::en, Key::Digit3, FILL}, KeyCase{Langugaes::en, Key::Keypad3, FILL},
        KeyCase{Langugaes::en, Key::Digit5, NONE}, KeyCase{Langugaes::en, Key::Keypad9, NONE},
        KeyCase{Langugaes::en, Key::Digit1, PEN}, KeyCase{Langugaes::en, Key::Keypad2, HAND},
        KeyCase{Langugaes::en, Key::Semicolon, NONE}, KeyCase{Langugaes::en, Key::Digit0, NONE},
        KeyCase{Langugaes::en, Key::Slash, NONE},
        // Every language but Russian uses the Latin table.
        KeyCase{Langugaes::de, Key::A, 0}, KeyCase{Langugaes::de, Key::F, 5},
        // Russian: the keys that type А Б В ... Я.
        KeyCase{Langugaes::ru, Key::F, 0}, KeyCase{Langugaes::ru, Key::Comma, 1},
        KeyCase{Langugaes::ru, Key::A, 18}, KeyCase{Langugaes::ru, Key::LeftBracket, 19},
        KeyCase{Langugaes::ru, Key::Quote, 24}, KeyCase{Langugaes::ru, Key::Z, 26},
        KeyCase{Langugaes::ru, Key::Digit3, FILL}, KeyCase{Langugaes::ru, Key::Keypad9, NONE},
        KeyCase{Langugaes::ru, Key::Keypad1, PEN}, KeyCase{Langugaes::ru, Key::Digit2, HAND},
        // Й, Ь and Щ have no label.
        KeyCase{Langugaes::ru, Key::Q, NONE}, KeyCase{Langugaes::ru, Key::M, NONE},
        KeyCase{Langugaes::ru, Key::O, NONE}),
    Name);

TEST(KeyTables, EveryLayoutReachesItsEntriesExactlyOnceByEachRow) {
    const MyKeyCodes codes;
    // Each lettered palette entry has one letter; each tool a digit of each row; no key appears
    // twice.
    auto check = [](const auto& keys, const auto& index, int entries) {
        std::vector<int> hits(static_cast<size_t>(FILL + 1), 0);
        std::vector<int> seen(static_cast<size_t>(Key::Count), 0);
        for (size_t i = 0; i < keys.size(); ++i) {
            hits[static_cast<size_t>(index[i])] += 1;
            seen[static_cast<size_t>(keys[i])] += 1;
        }
        for (int e = 0; e < entries; ++e) {
            EXPECT_GE(hits[static_cast<size_t>(e)], 1) << "entry " << e;
        }
        EXPECT_EQ(hits[PEN], 2);
        EXPECT_EQ(hits[HAND], 2);
        EXPECT_EQ(hits[FILL], 2);
        for (int s : seen) {
            EXPECT_LE(s, 1);
        }
    };
    check(codes.KeyCodesEN(), codes.IndexEN(), 26);
    check(codes.KeyCodesRU(), codes.IndexRU(), 27);
}

TEST(Keyboard, EveryKeyOfAFrameIsHandledInTheOrderItCame) {
    InputFixture f;
    f.Play();
    f.Raise(Events::CLICK_HAND);
    f.backend.KeyDown(Key::A);
    f.backend.KeyDown(Key::Digit1);
    f.Step();
    EXPECT_EQ(f.input->CurrentTool(), Tool::Pen);
    EXPECT_EQ(f.input->palette, std::vector<int>{0});
    f.backend.KeyDown(Key::C);
    f.backend.KeyDown(Key::B);
    f.Step();
    EXPECT_EQ(f.input->palette, (std::vector<int>{0, 2, 1}));
}

TEST(Keyboard, ToolKeyClicksTheGamesButtonOnlyWhileItIsEnabled) {
    InputFixture f;
    auto* hand = f.Box("MyHand", 930, 1500, 120, 120)->Object().AddComponent<MyButton>();
    hand->onClick.AddListener([] { EventManager::TriggerEvent(Events::CLICK_HAND); });
    InputController::Wiring wiring;
    wiring.mainCamera = f.mainCamera;
    wiring.buttonHand = KeyButton::Of(hand);
    f.input->Wire(wiring);
    f.Play();

    f.backend.KeyDown(Key::Digit2);
    f.Step();
    EXPECT_EQ(f.input->CurrentTool(), Tool::Hand);
    EXPECT_EQ(f.events->raised, (std::vector<std::string>{"CLICK_HAND", "BUTTON_PRESS"}))
        << "a key click raises no release sound";

    f.Raise(Events::CLICK_PEN);
    f.events->raised.clear();
    hand->SetEnabled(false);  // as during the tutorial
    f.backend.KeyDown(Key::Digit2);
    f.Step();
    EXPECT_EQ(f.input->CurrentTool(), Tool::Pen);
    EXPECT_TRUE(f.events->raised.empty()) << "no click and no press sound";
}

TEST(Keyboard, PaletteKeysDoNothingWhileTheBoardTakesNoInput) {
    InputFixture f;
    f.Step();  // first frame: input off, as on the menu
    f.backend.KeyDown(Key::A);
    f.backend.KeyDown(Key::Digit2);
    f.Step();
    EXPECT_TRUE(f.input->palette.empty());
    EXPECT_EQ(f.events->Count(Events::BUTTON_PRESS), 0);
}

// Back key -----------------------------------------------------------------------------------

struct BackCase {
    const char* name;
    PanelStates state;
    bool animating;
    std::vector<std::string> events;
    int exitNoClicks, clearNoClicks;
    PanelStates after;
};

class BackKey : public ::testing::TestWithParam<BackCase> {};

TEST_P(BackKey, DoesTheBackActionOfTheShownScreen) {
    const BackCase& c = GetParam();
    InputFixture f;
    int exitNo = 0, clearNo = 0;
    UiButton* exitNoButton = f.Box("ExitNo", 100, 900, 200, 100)->Object().AddComponent<UiButton>();
    UiButton* clearNoButton =
        f.Box("ClearNo", 400, 900, 200, 100)->Object().AddComponent<UiButton>();
    exitNoButton->onClick.AddListener([&exitNo] { ++exitNo; });
    clearNoButton->onClick.AddListener([&clearNo] { ++clearNo; });
    f.backKey->Wire({.screenState = f.canvasController,
                     .noButtonExit = KeyButton::Of(exitNoButton),
                     .buttonClearNo = KeyButton::Of(clearNoButton)});
    f.Step();
    f.canvasController->SetPanelState(c.state);
    f.canvasController->SetAnimating(c.animating);
    f.events->raised.clear();

    f.backend.KeyDown(Key::Escape);
    f.Step();
    EXPECT_EQ(f.events->raised, c.events);
    EXPECT_EQ(exitNo, c.exitNoClicks);
    EXPECT_EQ(clearNo, c.clearNoClicks);
    EXPECT_EQ(f.canvasController->CurrentPanel(), c.after);
}

using S = PanelStates;
using E = std::vector<std::string>;
INSTANTIATE_TEST_SUITE_P(
    States, BackKey,
    ::testing::Values(BackCase{"Menu", S::Menu, false, E{"CLICK_EXIT"}, 0, 0, S::Exit},
                      BackCase{"Settings", S::Settings, false, E{"CLICK_BACK_SETTINGS"}, 0, 0,
                               S::Menu},
                      BackCase{"Exit", S::Exit, false, E{}, 1, 0, S::Exit},
                      BackCase{"More", S::More, false, E{"CLICK_BACK_MORE"}, 0, 0, S::Menu},
                      BackCase{"Options", S::Options, false, E{"HIDE_OPTIONS"}, 0, 0, S::Menu},
                      // The game screen goes back to the menu even with board input off (the
                      // screen state machine hears "CLICK_MENU" and makes it the menu).
                      BackCase{"Game", S::Game, false, E{"CLICK_MENU"}, 0, 0, S::Menu},
                      BackCase{"Clear", S::Clear, false, E{}, 0, 1, S::Clear},
                      BackCase{"Help", S::Help, false, E{}, 0, 0, S::Help},
                      BackCase{"Animating", S::Game, true, E{}, 0, 0, S::Game}),
    [](const auto& tpi) { return std::string(tpi.param.name); });

TEST(BackKey, DialogWithoutItsButtonIgnoresTheKey) {
    InputFixture f;
    f.backKey->Wire({.screenState = f.canvasController});
    f.Step();
    f.canvasController->SetPanelState(PanelStates::Exit);
    f.events->raised.clear();
    f.backend.KeyDown(Key::Escape);
    f.Step();
    EXPECT_TRUE(f.events->raised.empty());
    EXPECT_EQ(f.canvasController->CurrentPanel(), PanelStates::Exit);
}

}  // namespace

// The whole Russian table, position by position: the keys that type А Б В Г Д Е Ж И К Л М Н О
// П Р С Т У Ф Х Ц Ч Ш Ы Э Ю Я in a Russian layout select entries 0 .. 26 in that order.
TEST(KeyTables, TheRussianTableInFull) {
    using K = Key;
    const std::vector<Key> keys = {K::Digit1,      K::Keypad1, K::Digit2,    K::Keypad2, K::Digit3,
                                   K::Keypad3,     K::F,       K::Comma,     K::D,       K::U,
                                   K::L,           K::T,       K::Semicolon, K::B,       K::R,
                                   K::K,           K::V,       K::Y,         K::J,       K::G,
                                   K::H,           K::C,       K::N,         K::E,       K::A,
                                   K::LeftBracket, K::W,       K::X,         K::I,       K::S,
                                   K::Quote,       K::Period,  K::Z};
    std::vector<int> index = {PEN, PEN, HAND, HAND, FILL, FILL};
    for (int i = 0; i <= 26; ++i) {
        index.push_back(i);
    }
    const MyKeyCodes codes;
    ASSERT_EQ(codes.KeyCodesRU().size(), keys.size());
    ASSERT_EQ(codes.IndexRU().size(), index.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(codes.KeyCodesRU()[i], keys[i]) << "position " << i;
        EXPECT_EQ(codes.IndexRU()[i], index[i]) << "position " << i;
    }
}

// + (= on the main row) and - of both rows zoom by one step, like the zoom buttons, in every
// layout; they select no palette entry.
TEST(Keyboard, PlusAndMinusKeysZoomByOneStep) {
    for (Langugaes lang : {Langugaes::en, Langugaes::ru}) {
        for (Key key : {Key::Equals, Key::KeypadPlus, Key::Minus, Key::KeypadMinus}) {
            SCOPED_TRACE(static_cast<int>(key));
            InputFixture f;
            f.localization->SetLanguage(lang);
            f.Play();
            const float before = f.input->TargetZoom();
            f.backend.KeyDown(key);
            f.Step();
            const bool in = key == Key::Equals || key == Key::KeypadPlus;
            EXPECT_NEAR(
                f.input->TargetZoom(),
                in ? before / InputController::ZOOM_STEP
                   : std::min(before * InputController::ZOOM_STEP, f.mainCamera->MaxZoomScroll()),
                1e-4);
            EXPECT_TRUE(f.input->palette.empty());
        }
    }
}
