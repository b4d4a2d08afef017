// A small UI on the headless backend for the toolkit's tests: a 1000 x 2000 pixel screen, a
// canvas at scale 1 (one canvas unit per pixel, origin of the canvas's pivot at the screen's
// centre), a UiSystem, and helpers that build boxes, buttons and a recorder of pointer calls.
#pragma once

#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "support/Journal.h"

// Writes "<name>.<call>" for every pointer call it gets.
class PointerRecorder : public Component,
                        public IPointerEnter,
                        public IPointerExit,
                        public IPointerDown,
                        public IPointerUp,
                        public IPointerClick {
public:
    PointerRecorder(Journal& journal, std::string name)
        : _journal(journal), _name(std::move(name)) {}
    void OnPointerEnter(const PointerEvent&) override { _journal.Add(_name + ".enter"); }
    void OnPointerExit(const PointerEvent&) override { _journal.Add(_name + ".exit"); }
    void OnPointerDown(const PointerEvent&) override { _journal.Add(_name + ".down"); }
    void OnPointerUp(const PointerEvent& e) override {
        _journal.Add(_name + (e.IsOver(Object()) ? ".up-over" : ".up"));
    }
    void OnPointerClick(const PointerEvent&) override { _journal.Add(_name + ".click"); }

private:
    Journal& _journal;
    std::string _name;
};

// A text engine that draws every text as a solid box and counts its work.
class CountingTextEngine final : public TextEngine {
public:
    int renders = 0;
    int lastFontPx = 0;
    TextImage Render(std::string_view utf8, const TextStyle& style, int boxW, int boxH) override {
        ++renders;
        lastFontPx = style.fontSizePx;
        Vec2 size = Measure(utf8, style, boxW);
        TextImage image;
        image.width = boxW > 0 ? boxW : static_cast<int>(size.x);
        image.height = boxH > 0 ? boxH : static_cast<int>(size.y);
        image.pixels.assign(static_cast<size_t>(image.width * image.height) * 4, 255);
        image.lineCount = utf8.empty() ? 0 : 1;
        return image;
    }
    // Half an em per byte, one line.
    Vec2 Measure(std::string_view utf8, const TextStyle& style, int) override {
        return {static_cast<float>(utf8.size()) * style.fontSizePx * 0.5f,
                utf8.empty() ? 0.0f : static_cast<float>(style.fontSizePx)};
    }
};

struct UiFixture {
    static constexpr int SCREEN_W = 1000;
    static constexpr int SCREEN_H = 2000;

    Scene scene;
    HeadlessBackend backend{scene, "", ""};
    UiSystem* ui = nullptr;
    Canvas* canvas = nullptr;
    RectTransform* root = nullptr;

    UiFixture() {
        backend.SetScreenSize(SCREEN_W, SCREEN_H);
        ui = scene.CreateObject("EventSystem")->AddComponent<UiSystem>();
        canvas = Canvas::Create(scene, "Canvas");
        root = canvas->Rect();
    }

    // A box with a white image, anchored at the parent's lower-left corner with its pivot at its
    // own lower-left corner, so `x`, `y` are screen pixels under the root canvas.
    RectTransform* Box(const std::string& name, float x, float y, float w, float h,
                       RectTransform* parent = nullptr) {
        RectTransform* r = RectTransform::Create(&(parent ? parent : root)->Object(), name);
        r->SetAnchors({0, 0}, {0, 0});
        r->SetPivot({0, 0});
        r->SetAnchoredPosition({x, y});
        r->SetSizeDelta({w, h});
        r->Object().AddComponent<UiImage>();
        return r;
    }
    // A box with a recorder and a button that counts its clicks in `clicks`.
    UiButton* Button(const std::string& name, float x, float y, float w, float h, Journal& journal,
                     int& clicks, RectTransform* parent = nullptr) {
        RectTransform* r = Box(name, x, y, w, h, parent);
        r->Object().AddComponent<PointerRecorder>(journal, name);
        auto* button = r->Object().AddComponent<UiButton>();
        button->onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }

    void Step() { backend.Step(1.0f / 60.0f); }
    void Steps(int n) { backend.Steps(n, 1.0f / 60.0f); }
    // One finger: down, then frames of moves, then up, each in its own frame.
    void Tap(Vec2 at, int64_t finger = 1) {
        backend.FingerDown(finger, at);
        Step();
        backend.FingerUp(finger, at);
        Step();
        Step();
    }
};
