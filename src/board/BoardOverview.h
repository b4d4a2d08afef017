// The overview of a large board: a small picture of the whole board in a corner of the game
// screen (the board surface's texture of one texel per cell: stitched cells in their colour, the
// others in their faint unstitched grey) with a frame around the part the view shows. It is
// offered only while the board is larger than the view; the player shows and hides it with key 4
// or its small button, and a tap or a drag on it moves the view there. Its corner is a place the
// localization mirrors for right-to-left languages (the picture itself stays as it is). The
// component lives on a holder that is never switched off and shows and hides the panel under
// it; the scene owns it and wires it (Make builds the parts).
#pragma once

#include <array>
#include <functional>

#include "engine/Component.h"
#include "engine/Vec.h"
#include "engine/render/Renderer.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiRect.h"

class BoardSurface;
class Camera;
class RectTransform;
class UiButton;
class UiImage;

class BoardOverview final : public Component, public IPointerDown, public IPointerDrag {
public:
    // The longer side of the picture, in canvas units, and the frame's line width.
    static constexpr float SIDE = 300;
    static constexpr float FRAME_WIDTH = 3;
    // The frame's least side, in canvas units.
    static constexpr float MIN_FRAME = 16;
    static constexpr float MARGIN = 24;
    static constexpr Color FRAME_COLOR{0.95f, 0.25f, 0.2f, 1};

    struct Wiring {
        RectTransform* panel = nullptr;         // shown while the overview is on
        RectTransform* picture = nullptr;       // the picture's rectangle, inside the panel
        UiImage* image = nullptr;               // on the picture
        std::array<RectTransform*, 4> frame{};  // left, right, bottom, top edges, on the picture
        UiButton* button = nullptr;             // shows and hides the overview; null: keys only
        RectTransform* buttonRect = nullptr;
        Camera* camera = nullptr;         // the board camera
        BoardSurface* surface = nullptr;  // the board and its texture
        // Puts the middle of the view on a world point (the game keeps the camera in its limits).
        std::function<void(Vec3 world)> moveView;
    };
    // The overview's parts under `parent` (the game panel's rectangle), anchored at its top-left
    // corner below `top` canvas units; the component sits on the holder and is wired with them.
    // The caller adds the camera, the surface and moveView and wires it again.
    static BoardOverview* Make(RectTransform* parent, float top);
    void Wire(Wiring wiring);
    const Wiring& Parts() const { return _w; }

    // The player's choice (key 4, the button), and whether it shows now: chosen, and the board is
    // larger than the view.
    void Toggle();
    bool IsWanted() const { return _wanted; }
    bool IsShown() const;
    // The board does not fit in the view.
    bool BoardLargerThanView() const;
    // The part of the board the view shows, in cells (lower-left corner at 0, 0).
    UiRect ViewCells() const;
    // The world point of the board under a screen point over the picture.
    bool WorldUnder(Vec2 screen, Vec3& world) const;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerDrag(const PointerEvent& event) override;

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;

private:
    void MoveTo(Vec2 screen);
    void Refresh();

    Wiring _w;
    bool _wanted = false;
    TextureId _texture = 0;
    int _width = 0;
    int _height = 0;
};
