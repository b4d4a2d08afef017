// libFuzzer target for the input-script parser: any text is refused with a "NAME:LINE: reason"
// or parses into a timeline that steps without fault (the first frames of it; a script may
// hold an hour of them).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/script/ScriptPlayer.h"

namespace {

// Takes the events and checks that every position is a number.
class CheckingSink final : public InputSink {
public:
    void FingerDown(int64_t, Vec2 p) override { Check(p); }
    void FingerMove(int64_t, Vec2 p) override { Check(p); }
    void FingerUp(int64_t, Vec2 p) override { Check(p); }
    void FingerCancel(int64_t) override {}
    void MouseMove(Vec2 p) override { Check(p); }
    void MouseDown(MouseButton) override {}
    void MouseUp(MouseButton) override {}
    void Wheel(float notches) override {
        if (notches != notches) {
            __builtin_trap();
        }
    }
    void KeyDown(Key, bool) override {}

private:
    static void Check(Vec2 p) {
        if (p.x != p.x || p.y != p.y) {
            __builtin_trap();
        }
    }
};

constexpr size_t MAX_STEPPED_FRAMES = 2000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::QuietLog log;
    std::string error;
    std::optional<ScriptPlayer> script = ScriptPlayer::Parse(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt", error);
    if (!script) {
        if (error.rfind("fuzz.txt:", 0) != 0) {
            __builtin_trap();
        }
        return 0;
    }
    if (script->FrameCount() > ScriptPlayer::MAX_FRAMES) {
        __builtin_trap();
    }
    CheckingSink sink;
    ScreenInfo screen;
    for (size_t frame = 0; frame < MAX_STEPPED_FRAMES && !script->Finished(); ++frame) {
        if (std::optional<Vec2> size2 = script->UpcomingResize()) {
            screen.width = static_cast<int>(size2->x);
            screen.height = static_cast<int>(size2->y);
        }
        script->Step(sink, screen);
    }
    return 0;
}
