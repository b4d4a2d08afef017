#include "board/PixelCross.h"

#include <algorithm>

#include "board/LabelContrast.h"
#include "board/PixelsController.h"
#include "engine/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldSpace.h"

void PixelCross::Wire(Wiring wiring) {
    _pixelImage = wiring.pixelImage;
    _number = wiring.number;
}

float PixelCross::GrayValue(const Color& c) {
    return Board::GreyOf(c);
}

void PixelCross::Init(PixelsController* board) {
    _pixelsController = board;
}

void PixelCross::EnablePixel() {
    Object().SetActive(true);
}

void PixelCross::DisablePixel() {
    Object().SetActive(false);
}

void PixelCross::SetPosition(Vec3 position) {
    const SceneObject& object = Object();
    const Vec3& local = object.GetTransform().localPosition;
    Vec3 wanted;
    if (_pixelsController && object.Parent() == _pixelsController->ParentPool() &&
        object.Parent() != nullptr) {
        // The board read the pool's placement once for the whole layout.
        const WorldPlacement pool = _pixelsController->PoolPlacement();
        auto solve = [](float world, float origin, float scale, float keep) {
            return scale == 0 ? keep : (world - origin) / scale;
        };
        wanted = {solve(position.x, pool.position.x, pool.scale.x, local.x),
                  solve(position.y, pool.position.y, pool.scale.y, local.y),
                  solve(position.z, pool.position.z, pool.scale.z, local.z)};
    } else {
        wanted = object.Parent() ? WorldSpace::LocalPositionFor(object, position) : position;
    }
    // A cell laid out where it already is (the same picture again) is not marked as moved.
    if (wanted != local) {
        Object().GetTransform().localPosition = wanted;
    }
}

void PixelCross::SetPixelXY(int x, int y) {
    _pixelX = x;
    _pixelY = y;
}

void PixelCross::SetPixelIndex(int index) {
    _pixelIndex = index;
}

Color PixelCross::LabelColorFor(float grey) const {
    Color label =
        grey > LABEL_DARK_LIMIT ? PixelsController::ColorBlack : PixelsController::ColorWhite;
    label.a = _pixelsController ? _pixelsController->NumberAlpha() : 0.0f;
    return label;
}

void PixelCross::ShowNumber(bool shown) {
    _numberShown = shown;
    ApplyNumberColor();
}

void PixelCross::ApplyNumberColor() {
    if (_number) {
        // A hidden label stays in its batch, drawn clear: showing and hiding labels while
        // stitching then costs one quad each instead of a new draw order for the whole board.
        Color drawn = _colorNumber;
        if (!_numberShown) {
            drawn.a = 0;
        } else {
            if (_status == PixelStatus::Empty) {
                drawn.a *= _labelFade;  // the highlight dims the other colours' labels
            }
            drawn = Legible(drawn);
        }
        _number->SetColor(drawn);
    }
}

Color PixelCross::Legible(Color label) {
    // A label that shows reads at least 3:1 on its cell, whatever the zoom fade: the fade runs
    // from the least opacity that reaches it. Where the label colour cannot reach it on this
    // look (a cell just lighter than the black label's limit), the other one is drawn.
    const Color cell = _pixelImage ? _pixelImage->GetColor() : _grayscale;
    const Color opaque{label.r, label.g, label.b, 1};
    if (!(opaque == _floorLabel) || !(cell == _floorCell)) {
        _floorLabel = opaque;
        _floorCell = cell;
        if (_pixelsController) {
            const PixelsController::LegibleLabel legible = _pixelsController->Legible(opaque, cell);
            _floorColor = legible.color;
            _floor = legible.floor;
        } else {
            _floorColor = opaque;
            _floor = LabelContrast::MinAlpha(opaque, cell);
        }
    }
    Color drawn = _floorColor;
    drawn.a = LabelContrast::Drawn(label.a, _floor);
    return drawn;
}

void PixelCross::SetColor(Color c) {
    StopCrossAnim();
    _color = c;
    float v = GrayValue(c);
    _grayscale = {v, v, v, 1};
    _unstitched = _grayscale;
    _labelFade = 1;
    if (_pixelImage) {
        _pixelImage->SetColor(_grayscale);
        _pixelImage->SetSprite(_pixelsController ? _pixelsController->SpriteSquare() : nullptr);
    }
    _colorNumber = LabelColorFor(v);
    ApplyNumberColor();
    _status = PixelStatus::Empty;
}

void PixelCross::SetNumber(const SpritePtr& sprite) {
    if (_number) {
        _number->SetSprite(sprite);
    }
    if (_status != PixelStatus::Filled) {
        ShowNumber(true);
    }
}

void PixelCross::ShowCross(Color c) {
    _status = PixelStatus::Filled;
    if (_pixelImage) {
        _pixelImage->SetSprite(_pixelsController ? _pixelsController->SpriteCross() : nullptr);
        _pixelImage->SetColor(c);
    }
    ShowNumber(false);
}

void PixelCross::ShowLook(const Board::Look& look, bool settle) {
    switch (look.status) {
        case PixelStatus::Filled:
            if (_status == PixelStatus::Filled) {
                return;
            }
            ShowCross(_color);
            StopCrossAnim();
            if (settle && Object().ActiveInHierarchy()) {
                _crossAnim = StartSequence(CrossAnim());
            }
            return;
        case PixelStatus::Warning:
            if (_status == PixelStatus::Filled) {
                ShowErased();
            }
            ShowWrong(look.wrong, look.wrongGrayscale);
            return;
        case PixelStatus::Empty:
            ShowErased();
            return;
    }
}

void PixelCross::ShowWrong(Color c, float grayscale) {
    _status = PixelStatus::Warning;
    if (_pixelImage) {
        _pixelImage->SetColor(c);
    }
    _colorNumber = LabelColorFor(grayscale);
    ApplyNumberColor();
}

void PixelCross::ShowErased() {
    if (_status == PixelStatus::Empty) {
        return;
    }
    StopCrossAnim();
    if (_pixelImage) {
        _pixelImage->SetSprite(_pixelsController ? _pixelsController->SpriteSquare() : nullptr);
    }
    _status = PixelStatus::Empty;
    _numberShown = true;
    ShowUnstitched();
}

void PixelCross::ShowUnstitched() {
    if (_pixelImage) {
        _pixelImage->SetColor(_unstitched);
    }
    // The label goes back to the colour that reads on the cell's own look; a wrong stitch's
    // label colour would otherwise stay on the grey square.
    const float shade =
        _unstitched == _grayscale
            ? _grayscale.r
            : 0.299f * _unstitched.r + 0.587f * _unstitched.g + 0.114f * _unstitched.b;
    _colorNumber = LabelColorFor(shade);
    ApplyNumberColor();
}

void PixelCross::SetUnstitchedLook(Color image, float labelFade) {
    if (image == _unstitched && labelFade == _labelFade) {
        return;
    }
    _unstitched = image;
    _labelFade = labelFade;
    if (_status == PixelStatus::Empty) {
        ShowUnstitched();
    }
}

void PixelCross::ResetUnstitchedLook() {
    SetUnstitchedLook(_grayscale, 1);
}

void PixelCross::UpdateAlpha() {
    _colorNumber.a = _pixelsController ? _pixelsController->NumberAlpha() : 0.0f;
    ApplyNumberColor();
}

void PixelCross::PrefetchParts() const {
    const SceneObject& object = Object();
    __builtin_prefetch(&object.GetTransform());
    for (const void* part :
         {static_cast<const void*>(_pixelImage), static_cast<const void*>(_number)}) {
        if (part) {
            const char* bytes = static_cast<const char*>(part);
            __builtin_prefetch(bytes);
            __builtin_prefetch(bytes + 64);
            __builtin_prefetch(bytes + 128);
        }
    }
}

void PixelCross::StopCrossAnim() {
    if (_crossAnim) {
        StopSequence(_crossAnim);
    }
    // Read through the const object: a cell that was never scaled is not marked as moved.
    const SceneObject& object = Object();
    if (object.GetTransform().localScale != Vec3{1, 1, 1}) {
        Object().GetTransform().localScale = {1, 1, 1};
    }
}

void PixelCross::OnDeactivated() {
    // Leaving the hierarchy ends the sequence; the cell must not keep a half-grown cross.
    StopCrossAnim();
}

Sequence PixelCross::CrossAnim() {
    // The transform is taken again for every write, so that each frame's scale is seen as a
    // move by the renderer.
    float elapsed = 0;
    while (elapsed < CROSS_ANIM_DURATION) {
        float t = std::clamp(elapsed / CROSS_ANIM_DURATION, 0.0f, 1.0f);
        float eased = 1 - (1 - t) * (1 - t);  // ease-out: the thread pulls tight quickly
        float s = CROSS_ANIM_START_SCALE + (1 - CROSS_ANIM_START_SCALE) * eased;
        Object().GetTransform().localScale = {s, s, 1};
        co_await NextFrame{};
        elapsed += Time().unscaledDeltaTime;
    }
    Object().GetTransform().localScale = {1, 1, 1};
}
