/*
 * Turns small text scripts into input and checks it frame by frame, along with the messages for
 * scripts that are refused. Parse builds a player from text, and Play steps it to the end,
 * publishing one InputState per step, so an index into the result is a frame number. Most playing
 * tests therefore depend on how many frames each command takes: a tap takes two, while a resize or
 * a finger going down shares the frame of what follows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputCollector.h"
#include "engine/script/ScriptPlayer.h"

namespace {

// A script that fails to parse is reported with its error, then replaced by an empty one, so the
// test carries on without reading an empty optional.
ScriptPlayer Parse(const std::string& text) {
    std::string error;
    std::optional<ScriptPlayer> player = ScriptPlayer::Parse(text, "test.txt", error);
    EXPECT_TRUE(player) << error;
    return player ? std::move(*player) : *ScriptPlayer::Parse("", "empty", error);
}

// Every frame's input state, as a backend would publish it.
std::vector<InputState> Play(ScriptPlayer& player, ScreenInfo screen = {},
                             std::vector<ScriptPlayer::FrameRequests>* requests = nullptr) {
    // One collector serves the whole script: each frame gets a fresh InputState, so anything that
    // lasts, such as a held button, has to come from here.
    InputCollector collector;
    std::vector<InputState> frames;
    while (!player.Finished()) {
        // Step feeds this frame's events to the collector and must come before Publish; the other
        // way round, each input would show up one frame late.
        auto r = player.Step(collector, screen);
        if (requests) {
            requests->push_back(r);
        }
        InputState s;
        collector.Publish(s);
        frames.push_back(s);
    }
    return frames;
}

}  // namespace

TEST(ScriptParsing, RefusesBadLinesNamingTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"wait 1\ntapp 1 2", "test.txt:2: unknown command 'tapp'"},
        {"tap 10", "test.txt:1: 'tap' takes X Y [left|right|middle]"},
        {"# a comment\n\ntap ten 20", "test.txt:3: 'ten' is not a coordinate"},
        {"wait -1", "test.txt:1: a time cannot be negative"},
        {"wait soon", "test.txt:1: 'soon' is not a number"},
        {"frames 2.5", "test.txt:1: '2.5' is not a number of frames"},
        {"frames 2147483647", "test.txt:1: '2147483647' is too large"},
        {"key f13", "test.txt:1: 'f13' is not a key name"},
        {"press sideways", "test.txt:1: 'sideways' is not a mouse button"},
        {"touch down x 1 2", "test.txt:1: 'x' is not a finger id"},
        {"touch hover 1 2 3", "test.txt:1: 'touch hover': expected down, move, up or cancel"},
        {"pinch 1 2 3 4 1 5 5", "test.txt:1: the two fingers of a pinch need different ids"},
        {"wait 100000", "test.txt:1: '100000' seconds is longer than a script may run"},
        {"size 0 100", "test.txt:1: a window size is two whole numbers"},
        {"quit\ntap 1 1", "test.txt:2: nothing can follow 'quit'"},
        {"wheel", "test.txt:1: 'wheel' takes NOTCHES [X Y]"},
        {"screenshot", "test.txt:1: 'screenshot' takes a file name"},
    };
    for (const auto& [text, message] : cases) {
        std::string error;
        EXPECT_FALSE(ScriptPlayer::Parse(text, "test.txt", error)) << text;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test: the error may say more after the expected words.
        EXPECT_EQ(error.rfind(message, 0), 0u) << "got: " << error;
    }
}

TEST(ScriptParsing, MissingFilesAreRefused) {
    std::string error;
    EXPECT_FALSE(ScriptPlayer::Load("/nonexistent/script.txt", error));
    EXPECT_NE(error.find("cannot be opened"), std::string::npos);
}

TEST(ScriptPlaying, WaitsTurnIntoFramesAtSixtyPerSecond) {
    // At 60 frames a second, 0.5 s is 30 frames, then 3 more, and 0.001 s is raised to one whole
    // frame: 34 in all.
    ScriptPlayer p = Parse("wait 0.5\nframes 3\nwait 0.001  # at least one frame\n");
    EXPECT_EQ(p.FrameCount(), 34u);
}

TEST(ScriptPlaying, ATapPressesInOneFrameAndReleasesInTheNext) {
    ScriptPlayer p = Parse("tap 100 200\ntap 50% 25% right");
    ScreenInfo screen;
    // Width and height differ so that mixing them up would show: 50% of 400 and 25% of 800 both
    // come to 200.
    screen.width = 400;
    screen.height = 800;
    auto frames = Play(p, screen);
    // Two frames for each tap, and the second tap starts only after the first has been released.
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_TRUE(frames[0].IsPressed(MouseButton::Left));
    EXPECT_EQ(frames[0].mousePosition, (Vec2{100, 200}));
    EXPECT_TRUE(frames[1].IsReleased(MouseButton::Left));
    EXPECT_TRUE(frames[2].IsPressed(MouseButton::Right));
    EXPECT_EQ(frames[2].mousePosition, (Vec2{200, 200})) << "percentages of the screen";
}

TEST(ScriptPlaying, ADragMovesEveryFrameFromStartToEnd) {
    ScriptPlayer p = Parse("drag 0 0 60 30 0.05");  // 3 frames of movement
    auto frames = Play(p);
    // The press, three frames of movement (0.05 s at 60 a second) and the release make five.
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_TRUE(frames[0].IsPressed(MouseButton::Left));
    EXPECT_EQ(frames[0].mousePosition, (Vec2{0, 0}));
    // One third of the way from (0, 0) to (60, 30): the pointer already moves in the frame after
    // the press.
    EXPECT_EQ(frames[1].mousePosition, (Vec2{20, 10}));
    EXPECT_EQ(frames[3].mousePosition, (Vec2{60, 30}));
    // The end point is reached with the button still down and the release has its own frame, so a
    // drop is seen at the final position.
    EXPECT_TRUE(frames[3].IsHeld(MouseButton::Left));
    EXPECT_TRUE(frames[4].IsReleased(MouseButton::Left));
}

TEST(ScriptPlaying, TouchesSwipesAndPinchesAreFingersWithIds) {
    // Touch commands take no frame themselves; the "frames 1" after each one lets its phase be
    // published before the next command changes it.
    ScriptPlayer p = Parse(
        "touch down 3 10 10\nframes 1\ntouch move 3 20 10\nframes 1\ntouch up 3\n"
        "frames 1\npinch 100 100 40 80 0.05\n");
    auto f = Play(p);
    // Three frames for the single finger, then five for the pinch: down, three of movement, up.
    // The checks below index up to f[7].
    ASSERT_GE(f.size(), 8u);
    EXPECT_EQ(f[0].touches.at(0).phase, TouchPhase::Began);
    EXPECT_EQ(f[1].touches.at(0).phase, TouchPhase::Moved);
    // A lifted finger is still listed in the frame where it ends, so code reading the touches can
    // react to the end.
    EXPECT_EQ(f[2].touches.at(0).phase, TouchPhase::Ended);
    EXPECT_EQ(f[2].touches.at(0).position, (Vec2{20, 10})) << "lifted where it was";
    // The pinch: two fingers 40 apart around the centre, spreading to 80.
    const InputState& down = f[3];
    ASSERT_EQ(down.touches.size(), 2u);
    EXPECT_EQ(down.touches[0].fingerId, 1);
    // The fingers sit half the distance to either side of the centre: 100 - 20 and 100 + 20 at
    // first, 100 - 40 and 100 + 40 once spread.
    EXPECT_EQ(down.touches[0].position, (Vec2{80, 100}));
    EXPECT_EQ(down.touches[1].position, (Vec2{120, 100}));
    const InputState& spread = f[6];
    EXPECT_EQ(spread.touches[0].position, (Vec2{60, 100}));
    EXPECT_EQ(spread.touches[1].position, (Vec2{140, 100}));
    EXPECT_EQ(spread.touches[1].phase, TouchPhase::Moved);
    EXPECT_EQ(f[7].touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(f[7].touches[1].phase, TouchPhase::Ended);
}

TEST(ScriptPlaying, WheelKeysScreenshotsResizesAndQuit) {
    // The frames are 0 wheel, 1 and 2 keys, 3 screenshot, 4 resize with the tap's press, 5 its
    // release, 6 screenshot and 7 quit.
    ScriptPlayer p = Parse(
        "wheel -2 10 20\nkey Escape\nkey kp7\nscreenshot first\nsize 800 600\ntap 50% 50%\n"
        "screenshot second.png\nquit");
    std::vector<ScriptPlayer::FrameRequests> requests;
    ScreenInfo screen;
    auto f = Play(p, screen, &requests);
    EXPECT_EQ(f[0].wheel, -2);
    EXPECT_EQ(f[0].mousePosition, (Vec2{10, 20}));
    EXPECT_TRUE(f[1].IsKeyDown(Key::Escape));
    EXPECT_TRUE(f[2].IsKeyDown(Key::Keypad7));
    // A screenshot is a frame of its own: the tap after it comes a frame later.
    EXPECT_EQ(requests[3].screenshots, (std::vector<std::string>{"first"}));
    EXPECT_FALSE(f[3].IsPressed(MouseButton::Left));
    // The caller's screen never changes during Play, so the player itself has to apply the new
    // size to percentages: half of 800 by 600 is (400, 300), in the very frame of the resize.
    ASSERT_TRUE(requests[4].resize);
    EXPECT_TRUE(f[4].IsPressed(MouseButton::Left));
    EXPECT_EQ(f[4].mousePosition, (Vec2{400, 300})) << "percentages of the new size";
    EXPECT_EQ(requests[6].screenshots, (std::vector<std::string>{"second.png"}));
    EXPECT_TRUE(requests[7].quit);
    EXPECT_EQ(f.size(), 8u);
}

TEST(ScriptParsing, KeyNames) {
    // Letter case is ignored and some keys have several names: "esc" and "back" both mean Escape,
    // while a bare digit is the top-row key and needs "kp" or "keypad" for the other one.
    const std::pair<const char*, Key> cases[] = {
        {"a", Key::A},           {"Z", Key::Z},
        {"0", Key::Digit0},      {"digit9", Key::Digit9},
        {"KP0", Key::Keypad0},   {"keypad3", Key::Keypad3},
        {"esc", Key::Escape},    {"back", Key::Escape},
        {"[", Key::LeftBracket}, {"Backslash", Key::Backslash},
        {"-", Key::Minus},
    };
    for (const auto& [name, key] : cases) {
        EXPECT_EQ(ScriptPlayer::KeyFromName(name), key) << name;
    }
    // An unknown name gives an empty result rather than some default key, which lets the parser
    // refuse the line.
    EXPECT_FALSE(ScriptPlayer::KeyFromName("enter"));
    EXPECT_FALSE(ScriptPlayer::KeyFromName(""));
}

TEST(ScriptParsing, import_TypeAndDropTakeTheRestOfTheLine) {
    // Spaces around the text are dropped, two before and one after it here, but those inside are
    // kept, so paths with spaces need no quotes.
    ScriptPlayer player = Parse("type  /home/me/my photo.jpg \ndrop /tmp/a b.png\nkey backspace\n");
    const std::vector<InputState> frames = Play(player);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].typedText, "/home/me/my photo.jpg");
    ASSERT_EQ(frames[1].droppedFiles.size(), 1u);
    EXPECT_EQ(frames[1].droppedFiles[0], "/tmp/a b.png");
    EXPECT_TRUE(frames[2].IsKeyDown(Key::Backspace));
    std::string error;
    // Text is required: a bare "type" is refused when parsing instead of typing nothing.
    EXPECT_FALSE(ScriptPlayer::Parse("type", "test.txt", error));
    EXPECT_EQ(error.rfind("test.txt:1: 'type' takes TEXT", 0), 0u) << error;
}

TEST(ScriptPlaying, gamepad_PadCommandsAttachPressHoldAndMoveTheController) {
    // Eight commands fill nine frames, because "pad A" takes one to press and one to let go. "pad
    // hold" takes a single frame and the button stays down until "pad release", whatever the case
    // of its name.
    ScriptPlayer p = Parse(
        "pad attach\npad A\npad hold rb\npad stick left 0.5 -1\npad trigger right 0.75\n"
        "pad release RB\nkey pagedown\npad detach");
    auto f = Play(p);
    ASSERT_EQ(f.size(), 9u);
    EXPECT_EQ(f[0].gamepad.connected, 1);
    EXPECT_TRUE(f[1].gamepad.IsPressed(GamepadButton::A));
    EXPECT_FALSE(f[2].gamepad.IsHeld(GamepadButton::A)) << "a press lets go in the next frame";
    EXPECT_TRUE(f[3].gamepad.IsPressed(GamepadButton::RightShoulder));
    EXPECT_EQ(f[4].gamepad.leftStick, (Vec2{0.5f, -1}));
    // Still held while the stick moves: later pad commands leave the other controls as they were.
    EXPECT_TRUE(f[4].gamepad.IsHeld(GamepadButton::RightShoulder));
    EXPECT_FLOAT_EQ(f[5].gamepad.rightTrigger, 0.75f);
    EXPECT_FALSE(f[6].gamepad.IsHeld(GamepadButton::RightShoulder));
    EXPECT_TRUE(f[7].IsKeyDown(Key::PageDown));
    EXPECT_EQ(f[8].gamepad.connected, 0);

    // Each of these lacks an argument or names something unknown; only the file and line at the
    // start of the error are checked, not its wording.
    for (const char* bad :
         {"pad", "pad jump", "pad hold", "pad stick up 1 1", "pad trigger left"}) {
        std::string error;
        EXPECT_FALSE(ScriptPlayer::Parse(bad, "test.txt", error)) << bad;
        EXPECT_EQ(error.rfind("test.txt:1: ", 0), 0u) << error;
    }
}
