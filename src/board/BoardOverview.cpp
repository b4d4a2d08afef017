/*
 * Builds the overview's objects and keeps them in step with the camera. Each frame Refresh asks
 * whether the board outgrows the view, switches the button and panel to match, and sets the
 * frame's edges from the view's cells as fractions of the picture. Pointer events run the other
 * way: a screen point becomes a fraction of the picture, then a world point for moveView. Both
 * directions take the surface object's position as the middle of the board, so they must change
 * together. Make leaves the camera, surface and moveView empty, and without a surface nothing is
 * shown.
 */
#include "board/BoardOverview.h"

#include <algorithm>
#include <memory>

#include "board/BoardSurface.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldSpace.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"

namespace {

constexpr float BUTTON_SIDE = 96;
constexpr float GAP = 12;

// Anchor and pivot share the parent's top-left corner, so the rectangle grows right and down from
// `at`, and a lower place needs a negative y.
void AnchorTopLeft(RectTransform* r, Vec2 at, Vec2 size) {
    r->SetAnchors({0, 1}, {0, 1});
    r->SetPivot({0, 1});
    r->SetAnchoredPosition(at);
    r->SetSizeDelta(size);
}

}  // namespace

BoardOverview* BoardOverview::Make(RectTransform* parent, float top) {
    RectTransform* holder = RectTransform::Create(parent ? &parent->Object() : nullptr, "Overview");
    holder->StretchToParent();

    Wiring w;
    w.buttonRect = RectTransform::Create(&holder->Object(), "OverviewButton");
    AnchorTopLeft(w.buttonRect, {MARGIN, -top}, {BUTTON_SIDE, BUTTON_SIDE});
    auto* buttonLook = w.buttonRect->Object().AddComponent<UiImage>();
    buttonLook->SetColor({1, 1, 1, 0.9f});
    w.button = w.buttonRect->Object().AddComponent<UiButton>();
    // The button's face: a small frame, the overview in miniature.
    RectTransform* face = RectTransform::Create(&w.buttonRect->Object(), "Face");
    face->StretchToParent(22);
    face->Object().AddComponent<UiImage>()->SetColor(FRAME_COLOR);
    RectTransform* inner = RectTransform::Create(&face->Object(), "Inner");
    inner->StretchToParent(6);
    inner->Object().AddComponent<UiImage>()->SetColor({1, 1, 1, 1});

    w.panel = RectTransform::Create(&holder->Object(), "OverviewPanel");
    // The panel hangs below the button: with `top` 100 the button starts at -100 and the panel at
    // -100 - 96 - 12 = -208. The extra 12 is the picture's inset of 6 on both sides; Refresh adds
    // the same 12.
    AnchorTopLeft(w.panel, {MARGIN, -top - BUTTON_SIDE - GAP}, {SIDE + 12, SIDE + 12});
    w.panel->Object().AddComponent<UiImage>()->SetColor({1, 1, 1, 0.85f});
    w.picture = RectTransform::Create(&w.panel->Object(), "Picture");
    w.picture->StretchToParent(6);
    w.image = w.picture->Object().AddComponent<UiImage>();
    // This order must match the edges table in Refresh, which places frame[i] by index.
    const char* names[] = {"Left", "Right", "Bottom", "Top"};
    for (size_t i = 0; i < 4; ++i) {
        w.frame[i] = RectTransform::Create(&w.picture->Object(), names[i]);
        w.frame[i]->Object().AddComponent<UiImage>()->SetColor(FRAME_COLOR);
    }
    w.panel->Object().SetActive(false);

    auto* overview = holder->Object().AddComponent<BoardOverview>();
    overview->Wire(w);
    return overview;
}

// Replaces every part at once, so a caller adding to a finished overview starts from a copy of
// Parts().
void BoardOverview::Wire(Wiring wiring) {
    _w = std::move(wiring);
}

void BoardOverview::OnActivated() {
    if (_w.button) {
        _w.button->onClick.Add<&BoardOverview::Toggle>(this);
    }
}

void BoardOverview::OnDeactivated() {
    if (_w.button) {
        _w.button->onClick.Remove<&BoardOverview::Toggle>(this);
    }
}

// The choice outlasts a board that fits: Refresh hides the panel then, and brings it back once the
// board is larger again.
void BoardOverview::Toggle() {
    _wanted = !_wanted;
    Refresh();
}

// The result is not clamped: it starts below 0 or ends past the board where the view shows space
// around it. Without a camera or a board it is an empty rectangle.
UiRect BoardOverview::ViewCells() const {
    const Board* board = _w.surface ? _w.surface->GetBoard() : nullptr;
    if (_w.camera == nullptr || board == nullptr) {
        return {};
    }
    const Vec2 screen = _w.camera->ScreenSize();
    const Vec3 a = _w.camera->ScreenToWorld({0, 0, 0});
    const Vec3 b = _w.camera->ScreenToWorld({screen.x, screen.y, 0});
    const WorldPlacement p = WorldSpace::Of(_w.surface->Object());
    const float w = static_cast<float>(board->Width());
    const float h = static_cast<float>(board->Height());
    // Undoes the board's placement, then moves zero from its middle to its left edge. For a board
    // 100 cells wide at x 0 with scale 1, world x -10 is cell 40 and world x 10 is cell 60.
    auto cellX = [&](float x) { return (x - p.position.x) / p.scale.x + w * 0.5f; };
    auto cellY = [&](float y) { return (y - p.position.y) / p.scale.y + h * 0.5f; };
    return UiRect::FromCorners({cellX(a.x), cellY(a.y)}, {cellX(b.x), cellY(b.y)});
}

bool BoardOverview::BoardLargerThanView() const {
    const Board* board = _w.surface ? _w.surface->GetBoard() : nullptr;
    if (board == nullptr || board->CellCount() == 0) {
        return false;
    }
    const UiRect view = ViewCells();
    // Half a cell of slack: a board framed with its margin counts as in view.
    return view.x > 0.5f || view.y > 0.5f ||
           view.x + view.width < static_cast<float>(board->Width()) - 0.5f ||
           view.y + view.height < static_cast<float>(board->Height()) - 0.5f;
}

bool BoardOverview::IsShown() const {
    return _w.panel && _w.panel->Object().ActiveSelf();
}

void BoardOverview::OnFrame() {
    const InputState& input = GetScene().GetInput();
    // Only offered while the board is larger than the view.
    if ((input.IsKeyDown(Key::Digit4) || input.IsKeyDown(Key::Keypad4)) && BoardLargerThanView()) {
        // Toggle refreshes by itself, so the frame's own Refresh is skipped.
        Toggle();
        return;
    }
    Refresh();
}

// Runs every frame and so follows zooming, panning and a change of board without being told.
// Objects are switched only when their state differs.
void BoardOverview::Refresh() {
    const bool larger = BoardLargerThanView();
    if (_w.buttonRect && _w.buttonRect->Object().ActiveSelf() != larger) {
        _w.buttonRect->Object().SetActive(larger);
    }
    const bool shown = _wanted && larger;
    if (_w.panel && _w.panel->Object().ActiveSelf() != shown) {
        _w.panel->Object().SetActive(shown);
    }
    if (!shown) {
        return;
    }
    // `shown` implies `larger`, which is true only with a surface and a non-empty board, so
    // neither is tested again.
    const Board* board = _w.surface->GetBoard();
    const TextureId texture = _w.surface->BoardTexture();
    // A new sprite is needed only for another texture or size; changed cells arrive inside the
    // same texture, which BoardTexture has just brought up to date.
    if (texture != _texture || board->Width() != _width || board->Height() != _height) {
        _texture = texture;
        _width = board->Width();
        _height = board->Height();
        if (_w.image) {
            _w.image->SetSprite(std::make_shared<Sprite>(Sprite::Whole(texture, _width, _height)));
        }
        // The longer side is SIDE; the panel keeps the picture's shape.
        const float longer = static_cast<float>(std::max(_width, _height));
        // A board of 200 by 100 cells gives a picture of 300 by 150 in a panel of 312 by 162.
        const Vec2 size{SIDE * static_cast<float>(_width) / longer,
                        SIDE * static_cast<float>(_height) / longer};
        _w.panel->SetSizeDelta({size.x + 12, size.y + 12});
    }
    // The view's frame, clamped to the picture.
    const UiRect view = ViewCells();
    const float w = static_cast<float>(_width);
    const float h = static_cast<float>(_height);
    float u0 = std::clamp(view.x / w, 0.0f, 1.0f);
    float u1 = std::clamp((view.x + view.width) / w, 0.0f, 1.0f);
    float v0 = std::clamp(view.y / h, 0.0f, 1.0f);
    float v1 = std::clamp((view.y + view.height) / h, 0.0f, 1.0f);
    // Zoomed in close the view is a few cells of hundreds: the frame stays a visible box.
    const Vec2 size = _w.picture->Rect().Size();
    // Grows a span to `least` around its middle, pushed inward so the box stays on the picture.
    // With least 0.05, a span of 0 to 0.01 becomes 0 to 0.05. The callers cap `least` at 1, as the
    // clamp's bounds would cross above that.
    auto widen = [](float& a, float& b, float least) {
        if (b - a < least) {
            const float middle = std::clamp((a + b) * 0.5f, least * 0.5f, 1 - least * 0.5f);
            a = middle - least * 0.5f;
            b = middle + least * 0.5f;
        }
    };
    if (size.x > 0 && size.y > 0) {
        widen(u0, u1, std::min(1.0f, MIN_FRAME / size.x));
        widen(v0, v1, std::min(1.0f, MIN_FRAME / size.y));
    }
    // Each edge's two anchors span its length and coincide across it, so the size delta alone
    // gives the thickness. Along the length the delta adds half a line width at both ends, which
    // closes the corners.
    const Vec2 edges[4][2] = {
        {{u0, v0}, {u0, v1}}, {{u1, v0}, {u1, v1}}, {{u0, v0}, {u1, v0}}, {{u0, v1}, {u1, v1}}};
    for (size_t i = 0; i < 4; ++i) {
        RectTransform* edge = _w.frame[i];
        if (edge == nullptr) {
            continue;
        }
        edge->SetAnchors(edges[i][0], edges[i][1]);
        edge->SetPivot({0.5f, 0.5f});
        edge->SetAnchoredPosition({0, 0});
        edge->SetSizeDelta({FRAME_WIDTH, FRAME_WIDTH});
    }
}

bool BoardOverview::WorldUnder(Vec2 screen, Vec3& world) const {
    const Board* board = _w.surface ? _w.surface->GetBoard() : nullptr;
    if (board == nullptr || _w.picture == nullptr || !IsShown()) {
        return false;
    }
    Vec2 local;
    if (!_w.picture->ScreenPointToLocal(screen, local)) {
        return false;
    }
    const UiRect rect = _w.picture->Rect();
    if (!rect.Contains(local) || rect.width <= 0 || rect.height <= 0) {
        return false;
    }
    const float u = (local.x - rect.x) / rect.width;
    const float v = (local.y - rect.y) / rect.height;
    const WorldPlacement p = WorldSpace::Of(_w.surface->Object());
    world = {p.position.x + (u - 0.5f) * static_cast<float>(board->Width()) * p.scale.x,
             p.position.y + (v - 0.5f) * static_cast<float>(board->Height()) * p.scale.y, 0};
    return true;
}

void BoardOverview::MoveTo(Vec2 screen) {
    Vec3 world;
    if (_w.moveView && WorldUnder(screen, world)) {
        _w.moveView(world);
    }
}

void BoardOverview::OnPointerDown(const PointerEvent& event) {
    MoveTo(event.position);
}

void BoardOverview::OnPointerDrag(const PointerEvent& event) {
    // Only a drag that began on the picture (not on the button) moves the view.
    Vec3 ignored;
    // The press point is tested again on every drag event, so no drag state is kept. MoveTo tests
    // the current point too, so the view rests while the pointer is off the picture.
    if (WorldUnder(event.pressPosition, ignored)) {
        MoveTo(event.position);
    }
}
