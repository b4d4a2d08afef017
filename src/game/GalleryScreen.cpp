#include "game/GalleryScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Texture.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/NumberFormat.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "uikit/MyButton.h"

namespace {

// A repeatable number in 0..1 for integer coordinates.
float Hash(uint32_t x, uint32_t y, uint32_t salt) {
    uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ salt * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

// Plain-weave linen of `width` x `height` pixels around `base`: threads three pixels wide going
// over and under each other, each thread a little lighter or darker than its neighbours, a few
// thicker slubs, and a fine grain on top.
Texture WeaveLinen(int width, int height, Color base) {
    Texture t;
    t.name = "linen";
    t.width = width;
    t.height = height;
    t.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    constexpr int THREAD = 3;
    for (int y = 0; y < height; ++y) {
        const uint32_t row = static_cast<uint32_t>(y / THREAD);
        const float weft =
            (Hash(row, 0, 1) - 0.5f) * 0.035f - (Hash(row, 0, 2) > 0.94f ? 0.03f : 0);
        for (int x = 0; x < width; ++x) {
            const uint32_t column = static_cast<uint32_t>(x / THREAD);
            const float warp =
                (Hash(column, 0, 3) - 0.5f) * 0.035f - (Hash(column, 0, 4) > 0.95f ? 0.025f : 0);
            // Where the warp lies on top it shows, elsewhere the weft does; the thread edges
            // fall into a little shadow.
            const bool warpOnTop = ((row + column) & 1u) == 0;
            const int across = warpOnTop ? x % THREAD : y % THREAD;
            const float edge = across == THREAD - 1 ? -0.025f : across == 0 ? 0.01f : 0.0f;
            const float grain =
                (Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 5) - 0.5f) * 0.02f;
            const float shade = (warpOnTop ? warp : weft) + edge + grain;
            Color& c = t.pixels[static_cast<size_t>(y) * static_cast<size_t>(width) +
                                static_cast<size_t>(x)];
            c = {std::clamp(base.r + shade, 0.0f, 1.0f), std::clamp(base.g + shade, 0.0f, 1.0f),
                 std::clamp(base.b + shade * 1.1f, 0.0f, 1.0f), 1};
        }
    }
    return t;
}

std::string Whole(float value) {
    return std::to_string(static_cast<int>(std::lround(value)));
}

}  // namespace

GalleryScreen::GalleryScreen() = default;

GalleryScreen::~GalleryScreen() = default;

void GalleryScreen::Wire(Wiring wiring) {
    _w = std::move(wiring);
}

void GalleryScreen::OnActivated() {
    if (_w.pen) {
        _w.pen->onClick.Add<&GalleryScreen::OnClickPen>(this);
    }
    if (_w.hand) {
        _w.hand->onClick.Add<&GalleryScreen::OnClickHand>(this);
    }
    if (_w.sound) {
        _w.sound->onClick.Add<&GalleryScreen::OnClickSound>(this);
    }
    if (_w.counter) {
        _w.counter->onClick.Add<&GalleryScreen::OnClickCounter>(this);
    }
    if (_w.celebrate) {
        _w.celebrate->onClick.Add<&GalleryScreen::OnClickCelebrate>(this);
    }
    if (_w.slider) {
        _w.slider->onValueChanged.Add<&GalleryScreen::OnSliderChanged>(this);
    }
    _tileTokens.clear();
    for (size_t i = 0; i < _w.tiles.size(); ++i) {
        _tileTokens.push_back(
            _w.tiles[i].button->onClick.AddListener([this, i] { ToggleFavourite(i); }));
    }
    JoinFrameRenderer();
}

void GalleryScreen::OnDeactivated() {
    if (_w.pen) {
        _w.pen->onClick.Remove<&GalleryScreen::OnClickPen>(this);
    }
    if (_w.hand) {
        _w.hand->onClick.Remove<&GalleryScreen::OnClickHand>(this);
    }
    if (_w.sound) {
        _w.sound->onClick.Remove<&GalleryScreen::OnClickSound>(this);
    }
    if (_w.counter) {
        _w.counter->onClick.Remove<&GalleryScreen::OnClickCounter>(this);
    }
    if (_w.celebrate) {
        _w.celebrate->onClick.Remove<&GalleryScreen::OnClickCelebrate>(this);
    }
    if (_w.slider) {
        _w.slider->onValueChanged.Remove<&GalleryScreen::OnSliderChanged>(this);
    }
    for (size_t i = 0; i < _tileTokens.size() && i < _w.tiles.size(); ++i) {
        _w.tiles[i].button->onClick.RemoveListener(_tileTokens[i]);
    }
    _tileTokens.clear();
    if (FrameRenderer* frame = _frame.Get()) {
        frame->RemoveOverlay(this);
    }
    _frame.Reset();
}

void GalleryScreen::OnDestroyed() {
    ReleaseLinen();
}

void GalleryScreen::JoinFrameRenderer() {
    FrameRenderer* frame = GetScene().GetServices().frame;
    if (frame && _frame.Get() != frame) {
        frame->AddOverlay(this, CONFETTI_OVERLAY_ORDER);
        _frame = Ref<FrameRenderer>(frame);
    }
}

void GalleryScreen::ShowSampleLooks() {
    // The looks of the two frozen samples, as a hovering and a pressing pointer leave them;
    // their group takes no pointer, so nothing animates them back. A button shown again starts
    // at rest, so this runs again whenever their panel comes back.
    if (_w.highlightedSample) {
        _w.highlightedSample->SetLocalScale(MyButton::HIGHLIGHT_SCALE);
    }
    if (_w.pressedSample) {
        _w.pressedSample->SetLocalScale(MyButton::PRESSED_SCALE);
    }
}

void GalleryScreen::OnFirstFrame() {
    ShowSampleLooks();
    ShowTools();
    if (_w.slider) {
        OnSliderChanged(_w.slider->Value());
    }
    // The board camera frames the tutorial's little picture, so the confetti gets the limits a
    // small picture has, as in the game.
    EventManager::TriggerEvent(Events::CLICK_HELP);
    Arrange();
}

void GalleryScreen::OnFrame() {
    JoinFrameRenderer();
    if (_w.canvas) {
        Vec2 size = _w.canvas->Size();
        if (size.x != _arrangedFor.x || size.y != _arrangedFor.y) {
            Arrange();
        }
    }
    UpdateLinen();
    Cull();
    // The number keys jump the page to a section: 0 the top, then one per section.
    const InputState& input = GetScene().GetInput();
    if (input.IsKeyDown(Key::Digit0)) {
        JumpTo(_w.header.name);
    }
    for (size_t i = 0; i < _w.sections.size() && i < 9; ++i) {
        if (input.IsKeyDown(
                static_cast<Key>(static_cast<int>(Key::Digit1) + static_cast<int>(i)))) {
            JumpTo(_w.sections[i].name);
        }
    }
}

void GalleryScreen::Cull() {
    if (!_w.page) {
        return;
    }
    RectTransform* view = RectTransform::Find(_w.page->Object());
    if (!view) {
        return;
    }
    const UiRect v = view->ScreenRect();
    // Generous, since the page may glide on after this call in the same frame.
    const float margin = v.height * CULL_MARGIN;
    bool shown = false;
    auto cull = [&](const Section& s) {
        if (!s.rect) {
            return;
        }
        const UiRect r = s.rect->ScreenRect();
        const bool near = r.y < v.y + v.height + margin && r.y + r.height > v.y - margin;
        if (s.rect->Object().ActiveSelf() != near) {
            s.rect->Object().SetActive(near);
            shown = shown || near;
        }
    };
    cull(_w.header);
    for (const Section& s : _w.sections) {
        cull(s);
    }
    if (shown) {
        ShowSampleLooks();
    }
}

void GalleryScreen::Arrange() {
    if (!_w.canvas || !_w.content) {
        return;
    }
    const Vec2 canvas = _w.canvas->Size();
    _arrangedFor = canvas;
    _columns = canvas.x >= TWO_COLUMNS_FROM ? 2 : 1;
    const float width = std::min(canvas.x, MAX_CONTENT_WIDTH);
    const float columnWidth =
        (width - MARGIN * static_cast<float>(_columns + 1)) / static_cast<float>(_columns);

    // Every panel hangs from the content's top edge; x is its centre from the content's centre.
    auto place = [&](RectTransform* rect, float x, float top, float w, float h) {
        rect->SetAnchors({0.5f, 1}, {0.5f, 1});
        rect->SetPivot({0.5f, 1});
        rect->SetAnchoredPosition({x, -top});
        rect->SetSizeDelta({w, h});
    };
    float y = MARGIN;
    if (_w.header.rect) {
        place(_w.header.rect, 0, y, width - 2 * MARGIN, _w.header.height);
        y += _w.header.height + MARGIN;
    }
    float tops[2] = {y, y};
    for (const Section& s : _w.sections) {
        int column = _columns == 1 ? 0 : s.column;
        // Right to left, the first column is the right one.
        float side = _columns == 1 ? 0 : (column == 0 ? -1.0f : 1.0f);
        if (_w.rightToLeft) {
            side = -side;
        }
        float x = side * (columnWidth + MARGIN) * 0.5f;
        place(s.rect, x, tops[column], columnWidth, s.height);
        tops[column] += s.height + MARGIN;
    }
    const float height = std::max(tops[0], tops[1]);
    Vec2 position = _w.content->AnchoredPosition();
    _w.content->SetAnchors({0.5f, 1}, {0.5f, 1});
    _w.content->SetPivot({0.5f, 1});
    _w.content->SetSizeDelta({width, height});
    _w.content->SetAnchoredPosition({0, position.y});
    if (_w.page) {
        _w.page->ClampContent();
    }
    FitTiles();
    Cull();
    LogLayout(FormatText("arranged in {0} column(s) for a {1} x {2} canvas",
                         {std::to_string(_columns), Whole(canvas.x), Whole(canvas.y)}));
}

bool GalleryScreen::JumpTo(const std::string& name) {
    float top = -1;
    if (name == _w.header.name) {
        top = 0;
    }
    for (const Section& s : _w.sections) {
        if (s.name == name) {
            top = -s.rect->AnchoredPosition().y - MARGIN;
        }
    }
    if (top < 0 || !_w.content || !_w.page) {
        return false;
    }
    _w.page->StopMovement();
    _w.content->SetAnchoredPosition({_w.content->AnchoredPosition().x, top});
    _w.page->ClampContent();
    Cull();
    LogLayout("page at '" + name + "'");
    return true;
}

void GalleryScreen::FitTiles() {
    if (!_w.canvas || !_w.tileGrid) {
        return;
    }
    RectTransform* view = RectTransform::Find(_w.tileGrid->Object())->ParentRect();
    if (!view) {
        return;
    }
    // As many columns as come closest to the cell size, then cells that fill the row.
    const float gap = _w.tileSpacing;
    const float room = view->Rect().width - 2 * gap;
    const int columns =
        std::max(2, static_cast<int>(std::lround((room + gap) / (_w.tileSize + gap))));
    const float cell =
        std::floor((room - gap * static_cast<float>(columns - 1)) / static_cast<float>(columns));
    _w.tileGrid->SetCellSize({cell, cell});
    const float scale = _w.canvas->ScaleFactor();
    const float frame = std::floor(cell * _w.pictureShare);
    for (Tile& tile : _w.tiles) {
        if (!tile.frame || !tile.picture || tile.pictureSize.x <= 0 || tile.pictureSize.y <= 0) {
            continue;
        }
        tile.frame->SetSizeDelta({frame, frame});
        // Whole screen pixels per picture pixel, so the nearest filter keeps every pixel square.
        const float side = std::max(tile.pictureSize.x, tile.pictureSize.y);
        const float times = std::max(1.0f, std::floor(frame * scale / side));
        tile.picture->SetSizeDelta(
            {tile.pictureSize.x * times / scale, tile.pictureSize.y * times / scale});
    }
}

void GalleryScreen::UpdateLinen() {
    Renderer* renderer = GetScene().GetServices().renderer;
    const ScreenInfo& screen = GetScene().GetServices().screen;
    if (!_w.linen || !renderer || screen.width <= 0 || screen.height <= 0) {
        return;
    }
    if (_linenTexture != 0 && _linenOwner.Get() == renderer && screen.width == _linenWidth &&
        screen.height == _linenHeight) {
        return;
    }
    ReleaseLinen();
    // One texel per screen pixel, so the weave stays sharp at every size.
    Texture linen = WeaveLinen(screen.width, screen.height, _w.linenColor);
    _linenTexture = renderer->CreateTexture(linen, TextureFilter::Nearest);
    if (_linenTexture == 0) {
        Log::Warning("The linen background could not be made; the page is plain");
        _w.linen->SetColor(_w.linenColor);
        return;
    }
    _linenOwner = Ref<Renderer>(renderer);
    _linenWidth = screen.width;
    _linenHeight = screen.height;
    _w.linen->SetColor({1, 1, 1, 1});
    _w.linen->SetSprite(
        std::make_shared<Sprite>(Sprite::Whole(_linenTexture, screen.width, screen.height)));
}

void GalleryScreen::ReleaseLinen() {
    if (Renderer* owner = _linenOwner.Get(); owner && _linenTexture != 0) {
        owner->DestroyTexture(_linenTexture);
    }
    _linenTexture = 0;
    _linenOwner.Reset();
    if (_w.linen) {
        _w.linen->SetSprite(nullptr);
    }
}

RectTransform* GalleryScreen::Find(const std::string& name) const {
    for (const Probe& p : _w.probes) {
        if (p.name == name) {
            return p.rect;
        }
    }
    return nullptr;
}

void GalleryScreen::LogLayout(const std::string& why) const {
    // The grids place their cells in the layout pass: run it now, so every rectangle is where
    // this frame will draw it.
    if (UiSystem* ui = UiSystem::ForScene(GetScene())) {
        ui->UpdateLayout();
    }
    Log::Info("Gallery: " + why);
    for (const Probe& p : _w.probes) {
        if (!p.rect) {
            continue;
        }
        UiRect r = p.rect->ScreenRect();
        Log::Info(FormatText("Gallery: {0} {1} {2} {3} {4}",
                             {p.name, Whole(r.x), Whole(r.y), Whole(r.width), Whole(r.height)}));
    }
}

void GalleryScreen::DrawOverlay(Renderer& renderer, const ScreenInfo& screen) {
    // The world was drawn under the interface too, where the panels hide it; only a flying
    // confetti needs the second pass.
    if (_w.confetti && _w.confetti->IsPlaying()) {
        if (WorldRenderer* world = GetScene().GetServices().world) {
            world->Draw(renderer, screen);
        }
    }
}

void GalleryScreen::ShowTools() {
    auto look = [&](UiImage* face, UiImage* icon, bool selected) {
        if (face) {
            face->SetColor(selected ? _w.selectedFace : _w.idleFace);
        }
        if (icon) {
            icon->SetColor(selected ? _w.selectedIcon : _w.idleIcon);
        }
    };
    look(_w.penFace, _w.penIcon, _penSelected);
    look(_w.handFace, _w.handIcon, !_penSelected);
}

void GalleryScreen::OnClickPen() {
    _penSelected = true;
    ShowTools();
    Log::Info("Gallery: pen selected");
}

void GalleryScreen::OnClickHand() {
    _penSelected = false;
    ShowTools();
    Log::Info("Gallery: hand selected");
}

void GalleryScreen::OnClickSound() {
    _soundOn = !_soundOn;
    if (_w.soundIcon) {
        _w.soundIcon->SetSprite(_soundOn ? _w.soundOn : _w.soundOff);
    }
    EventManager::TriggerEvent(_soundOn ? Events::TOGGLE_ON : Events::TOGGLE_OFF);
    // The game keeps the switch in its save; the gallery has none and mutes the source itself,
    // after the switch's own sound.
    if (AudioPlayer* audio = GetScene().GetServices().audio) {
        audio->SetMute(!_soundOn);
    }
    Log::Info(_soundOn ? "Gallery: sound on" : "Gallery: sound off");
}

void GalleryScreen::OnClickCounter() {
    ++_taps;
    if (_w.counterText) {
        _w.counterText->SetText(std::to_string(_taps));
    }
    Log::Info("Gallery: taps " + std::to_string(_taps));
}

void GalleryScreen::OnClickCelebrate() {
    // The real path of a finished picture: the camera zooms out, the confetti and the sound
    // follow the event.
    Log::Info("Gallery: celebrate");
    EventManager::TriggerEvent(Events::LEVEL_COMPLETED);
}

void GalleryScreen::OnSliderChanged(float value) {
    if (_w.fillLeft) {
        _w.fillLeft->SetFillAmount(value);
    }
    if (_w.fillRight) {
        _w.fillRight->SetFillAmount(value);
    }
    if (_w.sliderValue) {
        _w.sliderValue->SetText(FormatShortNumber(std::round(value * 100)) + "%");
    }
}

void GalleryScreen::ToggleFavourite(size_t tile) {
    if (tile < _w.tiles.size() && _w.tiles[tile].favourite) {
        SceneObject& badge = _w.tiles[tile].favourite->Object();
        badge.SetActive(!badge.ActiveSelf());
        Log::Info(
            FormatText("Gallery: tile {0} {1}",
                       {std::to_string(tile + 1), badge.ActiveSelf() ? "starred" : "unstarred"}));
    }
}
