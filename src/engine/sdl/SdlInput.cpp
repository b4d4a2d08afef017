/*
 * Translates input in both directions between SDL's events and the game's own terms. SdlInput
 * turns a polled event into calls on the collector, converting positions to pixels counted from
 * the bottom left. SdlEventInjector goes the other way: it pushes scripted input into SDL's queue,
 * or moves a virtual joystick, so that it comes back through SdlInput::Handle as a player's input
 * does. The conversions here therefore come in pairs, and a change to one side needs the same
 * change to the other. Opened controllers and virtual joysticks are SDL handles and have to be
 * closed before SDL shuts down.
 */
#include "engine/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/Log.h"
#include "engine/sdl/SdlKeyMap.h"

namespace {

// The touch device id injected scripted fingers come from.
constexpr SDL_TouchID SCRIPT_TOUCH_DEVICE = 1;

// Buttons beyond these three give nothing, and Handle then drops the whole event.
std::optional<MouseButton> ButtonFromSdl(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        default:
            return std::nullopt;
    }
}

// The inverse of ButtonFromSdl; the left button is the default case.
uint8_t ButtonToSdl(MouseButton button) {
    switch (button) {
        case MouseButton::Right:
            return SDL_BUTTON_RIGHT;
        case MouseButton::Middle:
            return SDL_BUTTON_MIDDLE;
        default:
            return SDL_BUTTON_LEFT;
    }
}

// Window points (origin top-left, y down) to physical pixels (origin bottom-left, y up): the
// pointer's pixel, counted from the bottom row.
Vec2 PointsToPixels(float x, float y, const SdlWindowGeometry& w) {
    // A window without a size yet scales by 1 instead of dividing by zero. With 540 x 960 points
    // shown on 1080 x 1920 pixels both scales are 2: the point (10, 0) in the top row becomes (20,
    // 1918), and y 959 in the bottom row becomes 0.
    float sx = w.points.x > 0 ? w.pixels.x / w.points.x : 1;
    float sy = w.points.y > 0 ? w.pixels.y / w.points.y : 1;
    return {x * sx, (w.points.y - 1 - y) * sy};
}

// The inverse, for injected events.
void PixelsToPoints(Vec2 p, const SdlWindowGeometry& w, Sint32& x, Sint32& y) {
    float sx = w.pixels.x > 0 ? w.points.x / w.pixels.x : 1;
    float sy = w.pixels.y > 0 ? w.points.y / w.pixels.y : 1;
    // SDL's mouse events carry whole points, so the result is rounded. At a scale of 2 the pixel
    // (20, 1918) gives back the point (10, 0), while x 21 becomes 10.5, rounds to 11 and returns
    // as 22.
    x = static_cast<Sint32>(std::lround(p.x * sx));
    y = static_cast<Sint32>(std::lround(w.points.y - 1 - p.y * sy));
}

// SDL's game controller buttons, in its order, as the game's.
std::optional<GamepadButton> PadButtonFromSdl(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DpadRight;
        default:
            return std::nullopt;
    }
}

// Searches PadButtonFromSdl for the button, so the pairs are written down in one place only. An
// SDL button the game does not know gives an empty optional there, which equals no GamepadButton.
int PadButtonToSdl(GamepadButton button) {
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        if (PadButtonFromSdl(b) == button) {
            return b;
        }
    }
    return SDL_CONTROLLER_BUTTON_INVALID;
}

// Also serves as the reverse table: GamepadAxisMoved tries SDL's axes against it.
std::optional<GamepadAxis> PadAxisFromSdl(int axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return GamepadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return GamepadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return GamepadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return GamepadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return GamepadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return GamepadAxis::RightTrigger;
        default:
            return std::nullopt;
    }
}

// Tells which axes change sign between SDL and the game. HandleGamepad and GamepadAxisMoved both
// ask it, so the two flips cancel out for scripted input. Triggers have no direction and are left
// alone.
bool IsStickY(GamepadAxis axis) {
    return axis == GamepadAxis::LeftY || axis == GamepadAxis::RightY;
}

}  // namespace

SdlInput::~SdlInput() {
    CloseGamepads();
}

// Clearing the map makes a second call harmless. The backend calls this before SDL_Quit, and the
// destructor then finds nothing left to close.
void SdlInput::CloseGamepads() {
    for (auto& [id, pad] : _pads) {
        SDL_GameControllerClose(pad);
    }
    _pads.clear();
}

void SdlInput::HandleGamepad(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // In this event "which" is a place in SDL's device list; in the other controller
            // events it is the instance id. The id is therefore read from the opened joystick and
            // used as the key from here on.
            SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
            if (!pad) {
                Log::Warning(std::string("A game controller could not be opened: ") +
                             SDL_GetError());
                return;
            }
            const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            if (_pads.count(id)) {
                SDL_GameControllerClose(pad);  // opened twice: SDL counts the opens
                return;
            }
            _pads[id] = pad;
            const char* name = SDL_GameControllerName(pad);
            Log::Info(std::string("Game controller attached: ") + (name ? name : "unnamed"));
            _collector.GamepadAttached(id);
            return;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            const int id = event.cdevice.which;
            auto it = _pads.find(id);
            if (it != _pads.end()) {
                SDL_GameControllerClose(it->second);
                _pads.erase(it);
                Log::Info("Game controller detached");
            }
            // The collector is told even when the map holds no such controller.
            _collector.GamepadDetached(id);
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (std::optional<GamepadButton> b = PadButtonFromSdl(event.cbutton.button)) {
                if (event.type == SDL_CONTROLLERBUTTONDOWN) {
                    _collector.GamepadButtonDown(event.cbutton.which, *b);
                } else {
                    _collector.GamepadButtonUp(event.cbutton.which, *b);
                }
            }
            return;
        case SDL_CONTROLLERAXISMOTION:
            if (std::optional<GamepadAxis> a = PadAxisFromSdl(event.caxis.axis)) {
                // Scales SDL's 16-bit value to the game's range: 32767 becomes 1 and 16384 about
                // 0.5. Triggers run from 0 to 1, sticks to both sides of 0.
                float v = static_cast<float>(event.caxis.value) / 32767.0f;
                if (IsStickY(*a)) {
                    v = -v;  // SDL's sticks point down; the game's y is up
                }
                _collector.GamepadAxisMoved(event.caxis.which, *a, v);
            }
            return;
        default:
            return;
    }
}

// Takes one polled event and passes on what it means for the game; other event types are ignored.
// A dropped file's name is freed here, so an event must not be handled twice.
void SdlInput::Handle(const SDL_Event& event, const SdlWindowGeometry& window) {
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // A finger's y is turned over to count from the bottom: in a window of 1080 x 1920
            // pixels, (0.5, 0.25) becomes (540, 1440). PushFinger does the reverse.
            const SDL_TouchFingerEvent& f = event.tfinger;
            if (f.touchId == SDL_MOUSE_TOUCHID) {
                return;  // the mouse pretending to be a finger
            }
            // Normalised to the window, origin top-left.
            Vec2 p{f.x * window.pixels.x, (1.0f - f.y) * window.pixels.y};
            if (event.type == SDL_FINGERDOWN) {
                _collector.FingerDown(static_cast<int64_t>(f.fingerId), p);
            } else if (event.type == SDL_FINGERMOTION) {
                _collector.FingerMove(static_cast<int64_t>(f.fingerId), p);
            } else {
                _collector.FingerUp(static_cast<int64_t>(f.fingerId), p);
            }
            return;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                _collector.MouseMove(PointsToPixels(static_cast<float>(event.motion.x),
                                                    static_cast<float>(event.motion.y), window));
            }
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event.button;
            if (b.which == SDL_TOUCH_MOUSEID) {
                return;  // a finger pretending to be the mouse
            }
            std::optional<MouseButton> button = ButtonFromSdl(b.button);
            if (!button) {
                return;
            }
            // The pointer is moved first, so that the press or release happens at the event's own
            // position even when no motion event came before it.
            _collector.MouseMove(
                PointsToPixels(static_cast<float>(b.x), static_cast<float>(b.y), window));
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                _collector.MouseDown(*button);
            } else {
                _collector.MouseUp(*button);
            }
            return;
        }
        case SDL_MOUSEWHEEL: {
            const SDL_MouseWheelEvent& w = event.wheel;
            if (w.which == SDL_TOUCH_MOUSEID) {
                return;
            }
            // The precise value keeps the fractions that smooth wheels and touchpads send.
            float notches = w.preciseY;
            // With a flipped direction SDL reports the opposite sign; turning it back keeps one
            // meaning for the collector.
            if (w.direction == SDL_MOUSEWHEEL_FLIPPED) {
                notches = -notches;
            }
            // A purely sideways scroll has no vertical part and is not passed on.
            if (notches != 0) {
                _collector.Wheel(notches);
            }
            return;
        }
        case SDL_KEYDOWN: {
            // Either Shift key counts as shift. Ctrl and the GUI key (Command on a Mac) count as
            // one modifier, so a shortcut works with both.
            const KeyMods mods{(event.key.keysym.mod & KMOD_SHIFT) != 0,
                               (event.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0};
            // Scancodes name the key's place on the keyboard, not the letter the layout puts
            // there; letters for text come through SDL_TEXTINPUT.
            if (std::optional<Key> key = SdlKeyMap::FromScancode(event.key.keysym.scancode)) {
                _collector.KeyDownWithMods(*key, event.key.repeat != 0, mods);
            } else {
                _collector.SetMods(mods);  // a modifier itself, or a key the game ignores
            }
            return;
        }
        // The release of the key itself is not passed on, only the modifiers.
        case SDL_KEYUP:
            // SDL reports the modifiers as they stand after the key went up.
            _collector.SetMods({(event.key.keysym.mod & KMOD_SHIFT) != 0,
                                (event.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0});
            return;
        case SDL_DROPFILE:
            if (event.drop.file) {
                // The name is handed over before it is freed; SDL leaves the freeing to whoever
                // takes the event.
                _collector.FileDropped(event.drop.file);
                SDL_free(event.drop.file);
            }
            return;
        case SDL_TEXTINPUT:
            _collector.TextTyped(event.text.text);
            return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Fingers and buttons held while the window goes away would never come up.
                _collector.ReleaseAll();
            }
            return;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            HandleGamepad(event);
            return;
        default:
            return;
    }
}

// Builds a finger event from a pixel position, as a share of the window with y from the top. In
// 1080 x 1920 pixels, (540, 1440) becomes (0.5, 0.25); a window without a size gives 0.
void SdlEventInjector::PushFinger(unsigned type, int64_t id, Vec2 position) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.timestamp = SDL_GetTicks();
    // This id differs from SDL_MOUSE_TOUCHID, whose events Handle throws away.
    e.tfinger.touchId = SCRIPT_TOUCH_DEVICE;
    e.tfinger.fingerId = static_cast<SDL_FingerID>(id);
    e.tfinger.x = _window.pixels.x > 0 ? position.x / _window.pixels.x : 0;
    e.tfinger.y = _window.pixels.y > 0 ? 1.0f - position.y / _window.pixels.y : 0;
    e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
    // SDL copies the event into its queue, so the local one may go. It takes effect when the queue
    // is next polled, not during this call.
    SDL_PushEvent(&e);
}

void SdlEventInjector::FingerDown(int64_t id, Vec2 position) {
    PushFinger(SDL_FINGERDOWN, id, position);
}
void SdlEventInjector::FingerMove(int64_t id, Vec2 position) {
    PushFinger(SDL_FINGERMOTION, id, position);
}
void SdlEventInjector::FingerUp(int64_t id, Vec2 position) {
    PushFinger(SDL_FINGERUP, id, position);
}

// Handle answers the pushed event with ReleaseAll, so held mouse buttons are let go together with
// the fingers.
void SdlEventInjector::FingerCancel(int64_t id) {
    // SDL 2 has no cancelled touch; losing the focus cancels every finger, as a phone call does.
    (void)id;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
}

void SdlEventInjector::MouseMove(Vec2 position) {
    // Kept for PushButton, because a press or release comes without a position. A script moves the
    // mouse first and then presses.
    _mouse = position;
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    PixelsToPoints(position, _window, e.motion.x, e.motion.y);
    SDL_PushEvent(&e);
}

// The zeroed event leaves the mouse id at 0, which is not SDL_TOUCH_MOUSEID, so Handle accepts it
// as a real mouse.
void SdlEventInjector::PushButton(unsigned type, MouseButton button) {
    SDL_Event e{};
    e.type = type;
    e.button.button = ButtonToSdl(button);
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    PixelsToPoints(_mouse, _window, e.button.x, e.button.y);
    SDL_PushEvent(&e);
}

void SdlEventInjector::MouseDown(MouseButton button) {
    PushButton(SDL_MOUSEBUTTONDOWN, button);
}
void SdlEventInjector::MouseUp(MouseButton button) {
    PushButton(SDL_MOUSEBUTTONUP, button);
}

void SdlEventInjector::Wheel(float notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = notches;
    // The whole-number field cuts 0.5 down to 0, but Handle reads preciseY, so a part of a notch
    // still arrives.
    e.wheel.y = static_cast<Sint32>(notches);
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
}

// One call sends the press and its release. The release carries the same modifiers, because Handle
// takes the modifiers from key releases too.
void SdlEventInjector::KeyDownWithMods(Key key, bool repeat, KeyMods mods) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    // The left-hand keys stand for both sides, as Handle's masks accept either.
    e.key.keysym.mod = static_cast<Uint16>((mods.shift ? KMOD_LSHIFT : 0) |
                                           (mods.ctrl ? KMOD_LCTRL : 0));
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(SdlKeyMap::ToScancode(key));
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

void SdlEventInjector::TextTyped(const std::string& text) {
    // An event carries a few bytes of text: longer text goes in pieces, never splitting a
    // character.
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // One byte stays free for the closing zero.
    constexpr size_t ROOM = sizeof(e.text.text) - 1;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = std::min(text.size(), start + ROOM);
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so a cut in front of one is moved
        // back to the character's start. With room for 31 bytes and a two-byte character at bytes
        // 30 and 31, the end goes from 31 to 30 and the next piece starts with the whole
        // character.
        while (end < text.size() && end > start &&
               (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            --end;
        }
        // Clears what a longer piece before this one left behind, and so also ends the text with a
        // zero.
        std::memset(e.text.text, 0, sizeof(e.text.text));
        std::memcpy(e.text.text, text.data() + start, end - start);
        SDL_PushEvent(&e);
        start = end;
    }
}

void SdlEventInjector::FileDropped(const std::string& path) {
    SDL_Event e{};
    e.type = SDL_DROPFILE;
    // The handler frees it, as it frees SDL's own.
    e.drop.file = static_cast<char*>(SDL_malloc(path.size() + 1));
    // When no memory is to be had, no event is sent. Otherwise the copy includes the closing zero,
    // as Handle reads a C string.
    if (e.drop.file) {
        std::memcpy(e.drop.file, path.c_str(), path.size() + 1);
        SDL_PushEvent(&e);
    }
}

SdlEventInjector::~SdlEventInjector() {
    DetachAll();
}

void SdlEventInjector::DetachAll() {
    // GamepadDetached erases the entry, so the loop takes the first one afresh each time instead
    // of keeping an iterator. Only entries with a joystick are stored, so each turn removes one
    // and the loop ends.
    while (!_virtual.empty()) {
        GamepadDetached(_virtual.begin()->first);
    }
}

// Null for an id that is not attached, which the methods below take as nothing to do.
SDL_Joystick* SdlEventInjector::Virtual(int id) {
    auto it = _virtual.find(id);
    return it == _virtual.end() ? nullptr : it->second;
}

// The id is the script's own name for the controller. SDL gives the device an instance id of its
// own, and the collector hears of it under that one. A second attach with the same id does
// nothing.
void SdlEventInjector::GamepadAttached(int id) {
    if (Virtual(id)) {
        return;
    }
    // The backend runs on without controller support when it cannot start, so this has to be asked
    // here.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        Log::Warning("A scripted game controller needs SDL's game controller support");
        return;
    }
    // A scripted controller plays whether or not the window has the keyboard's focus (the
    // offscreen driver's never has it); a player's controller only plays the focused game.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // A virtual joystick of the game controller kind with every button and axis: SDL maps it
    // as a standard controller, button i to controller button i.
    SDL_VirtualJoystickDesc desc;
    // Fields not set below, such as the optional callbacks, must be zero.
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // One bit for each axis, from the lowest up: six axes give 64 - 1 = 63.
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.name = "Scripted controller";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    // A failed attach gives a negative index, which must not be opened; both failures end in the
    // warning below.
    SDL_Joystick* joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    if (!joystick) {
        Log::Warning(std::string("A scripted game controller could not be attached: ") +
                     SDL_GetError());
        return;
    }
    // At rest, the triggers let go (their lowest value).
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
    // An untouched axis stands at 0, the middle of its range, which would read as a trigger pulled
    // halfway.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
    _virtual[id] = joystick;
}

void SdlEventInjector::GamepadDetached(int id) {
    SDL_Joystick* joystick = Virtual(id);
    if (!joystick) {
        return;
    }
    // Read before the close, after which the joystick pointer may no longer be used.
    const SDL_JoystickID instance = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    _virtual.erase(id);
    // The virtual device goes by its place in SDL's device list.
    for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == instance) {
            // Detaching changes the device list, so the loop must not go on with its old count.
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
}

void SdlEventInjector::GamepadButtonDown(int id, GamepadButton button) {
    if (SDL_Joystick* joystick = Virtual(id)) {
        // This only sets the virtual device's state; SDL makes the event at its next joystick
        // update. A press and release both set before that update would leave nothing to report.
        SDL_JoystickSetVirtualButton(joystick, PadButtonToSdl(button), SDL_PRESSED);
    }
}

void SdlEventInjector::GamepadButtonUp(int id, GamepadButton button) {
    if (SDL_Joystick* joystick = Virtual(id)) {
        SDL_JoystickSetVirtualButton(joystick, PadButtonToSdl(button), SDL_RELEASED);
    }
}

void SdlEventInjector::GamepadAxisMoved(int id, GamepadAxis axis, float value) {
    SDL_Joystick* joystick = Virtual(id);
    if (!joystick) {
        return;
    }
    int sdlAxis = 0;
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
        if (PadAxisFromSdl(a) == axis) {
            sdlAxis = a;
        }
    }
    // Keeps the results below within 16 bits whatever the script asks for.
    float v = std::clamp(value, -1.0f, 1.0f);
    Sint16 raw = 0;
    // Pulled by 0 a trigger gives -32768, pulled by 1 it gives 32767. A stick pushed fully up has
    // y 1, is sent as -32767, and HandleGamepad turns it back into 1.
    if (axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger) {
        // A trigger's whole travel spans the joystick axis' whole range.
        raw = static_cast<Sint16>(std::lround(std::clamp(v, 0.0f, 1.0f) * 65535.0f - 32768.0f));
    } else {
        raw = static_cast<Sint16>(std::lround((IsStickY(axis) ? -v : v) * 32767.0f));
    }
    SDL_JoystickSetVirtualAxis(joystick, sdlAxis, raw);
}
