// The behaviour of the UI gallery (stitchbook --gallery), the one scene that shows every widget
// of the toolkit: it arranges the section panels in one column on a phone-shaped window and in
// two on a wide one (again whenever the canvas changes shape), keeps the woven linen background
// at the screen's pixel size, reacts to the live buttons (tool pair, sound switch, tap counter,
// favourite tiles, the confetti), drives the two fills from the slider, jumps the page to a
// section on the number keys, and draws the confetti over the interface. It logs where its
// elements are on the screen ("Gallery: NAME X Y W H", screen pixels from the bottom-left)
// whenever they move as a whole, so scripted runs can aim at them. Panels far outside the
// window are switched off while they are there. GalleryScene builds it and
// the objects it works on; the scene owns it, and it owns the gallery's sprite atlases.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Vec.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"

class Canvas;
class GridLayout;
class MyButton;
class ParticleEffect;
class RectTransform;
class ScrollView;
class UiImage;
class UiSlider;
class UiText;

class GalleryScreen final : public Component, public OverlayDrawer {
public:
    // The canvas is this wide (in canvas units) or wider: two columns of panels.
    static constexpr float TWO_COLUMNS_FROM = 1000;
    // The page never grows wider than this; wider windows centre it.
    static constexpr float MAX_CONTENT_WIDTH = 1240;
    static constexpr float MARGIN = 16;  // around the page and between panels
    // Panels further than this share of the window's height from it are switched off, so that
    // software renderers draw only what shows.
    static constexpr float CULL_MARGIN = 0.5f;
    // Where it draws the confetti among the overlays: just over the interface.
    static constexpr int CONFETTI_OVERLAY_ORDER = 101;

    // One panel of the page and the column it prefers in the two-column arrangement.
    struct Section {
        std::string name;  // also the key of its jump
        RectTransform* rect = nullptr;
        float height = 0;
        int column = 0;  // 0 first (left, or right when mirrored), 1 second
    };
    // A tile of the scroll view: its button, its picture (kept pixel-exact) in its frame, and
    // its badge.
    struct Tile {
        MyButton* button = nullptr;
        RectTransform* frame = nullptr;
        RectTransform* picture = nullptr;
        Vec2 pictureSize;  // pixels of the picture
        UiImage* favourite = nullptr;
    };
    // An element whose screen rectangle is logged.
    struct Probe {
        std::string name;
        RectTransform* rect = nullptr;
    };

    // What the gallery scene gives it.
    struct Wiring {
        Canvas* canvas = nullptr;
        ScrollView* page = nullptr;
        RectTransform* content = nullptr;  // the page's moving content
        Section header;                    // spans both columns
        std::vector<Section> sections;     // in page order
        UiImage* linen = nullptr;          // the full-screen background
        Color linenColor{};

        MyButton* pen = nullptr;
        MyButton* hand = nullptr;
        UiImage* penFace = nullptr;
        UiImage* handFace = nullptr;
        UiImage* penIcon = nullptr;
        UiImage* handIcon = nullptr;
        Color selectedFace{}, selectedIcon{}, idleFace{}, idleIcon{};
        MyButton* sound = nullptr;
        UiImage* soundIcon = nullptr;
        SpritePtr soundOn, soundOff;
        MyButton* counter = nullptr;
        UiText* counterText = nullptr;
        RectTransform* highlightedSample = nullptr;
        RectTransform* pressedSample = nullptr;
        std::vector<Tile> tiles;
        GridLayout* tileGrid = nullptr;
        float tileSize = 100;        // the cells are about this big...
        float tileSpacing = 12;      // ...this far apart and inside the view's edges
        float pictureShare = 0.78f;  // of a cell its picture may take
        UiSlider* slider = nullptr;
        UiText* sliderValue = nullptr;
        UiImage* fillLeft = nullptr;
        UiImage* fillRight = nullptr;
        MyButton* celebrate = nullptr;
        ParticleEffect* confetti = nullptr;
        std::vector<Probe> probes;
        bool rightToLeft = false;

        std::unique_ptr<SpriteAtlas> uiAtlas;
        std::unique_ptr<SpriteAtlas> tileAtlas;
    };

    GalleryScreen();
    ~GalleryScreen() override;

    // Sets the scene values; called by GalleryScene before start-up.
    void Wire(Wiring wiring);

    // Lays the panels out for the canvas as it is now, and logs the layout.
    void Arrange();
    // Scrolls the page so section `name` starts at the top of the window (as far as the page
    // goes), stops any glide and logs the layout; false for an unknown name.
    bool JumpTo(const std::string& name);

    // The selected tool of the tool pair: true for the pen.
    bool IsPenSelected() const { return _penSelected; }
    bool IsSoundOn() const { return _soundOn; }
    int TapCount() const { return _taps; }
    // Columns of the current arrangement.
    int Columns() const { return _columns; }
    // The element logged as `name` ("pen", "text-ar", "panel-tiles", ...), or null.
    RectTransform* Find(const std::string& name) const;
    // The slider and the two fills it drives.
    UiSlider* Slider() const { return _w.slider; }
    UiImage* FillLeft() const { return _w.fillLeft; }
    UiImage* FillRight() const { return _w.fillRight; }

    // The OverlayDrawer call: the world (which holds only the confetti) again, over the UI.
    void DrawOverlay(Renderer& renderer, const ScreenInfo& screen) override;

protected:
    void OnActivated() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    void OnClickPen();
    void OnClickHand();
    void OnClickSound();
    void OnClickCounter();
    void OnClickCelebrate();
    void OnSliderChanged(float value);
    void ShowTools();
    void ShowSampleLooks();
    void ToggleFavourite(size_t tile);

    // Fits the tile cells to the view's width and sizes the pictures to whole multiples of
    // their pixels on this screen.
    void FitTiles();
    // Switches off the panels far outside the window and on the ones near it.
    void Cull();
    // Remakes the background texture when the screen's pixel size changed.
    void UpdateLinen();
    void ReleaseLinen();
    void LogLayout(const std::string& why) const;
    void JoinFrameRenderer();

    Wiring _w;
    bool _penSelected = true;
    bool _soundOn = true;
    int _taps = 0;
    int _columns = 0;
    Vec2 _arrangedFor{};  // canvas size of the last arrangement
    std::vector<uint64_t> _tileTokens;

    TextureId _linenTexture = 0;
    Ref<Renderer> _linenOwner;
    int _linenWidth = 0;
    int _linenHeight = 0;
    Ref<FrameRenderer> _frame;
};
