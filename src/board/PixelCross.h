// One stitch cell of the board, as the sprite pool draws it: a view of one cell of the Board
// value. Unstitched it is a grey square showing the label of its colour; stitched with its own
// colour it becomes a cross of that colour (with a short settle of the thread) and its label
// goes; stitched with another colour it shows that colour as a warning and keeps its label. The
// board hands it the look to show (ShowLook); the cell decides nothing, counts nothing and tells
// no one. Every cell lives on a scene object of the board's pool (made once by PixelsController
// from its cell template) and is owned by the scene.
#pragma once

#include <cstdint>

#include "board/Board.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Sequence.h"
#include "engine/Vec.h"
#include "engine/render/Sprite.h"

class PixelsController;
class SpriteRenderer;

class PixelCross final : public Component {
public:
    // A label is black on cells whose grey is above this, white on darker ones.
    static constexpr float LABEL_DARK_LIMIT = 0.3f;
    // The cross settles in over this many seconds of real time, growing from this scale.
    static constexpr float CROSS_ANIM_DURATION = 0.18f;
    static constexpr float CROSS_ANIM_START_SCALE = 0.6f;

    // The cell template's renderers.
    struct Wiring {
        SpriteRenderer* pixelImage = nullptr;  // the square or cross, on the cell's own object
        SpriteRenderer* number = nullptr;      // the label, drawn above the image
    };
    // Sets the scene values; called by the cell template.
    void Wire(Wiring wiring);

    // The grey value v of a colour (Board::GreyOf).
    static float GrayValue(const Color& c);

    // Remembers the owning board (its sprites, label alpha and pool placement); called once when
    // the pool is made.
    void Init(PixelsController* board);
    // Makes the cell's scene object active / inactive.
    void EnablePixel();
    void DisablePixel();
    // Sets the cell's world position (whatever the pool parent's place).
    void SetPosition(Vec3 position);
    void SetPixelXY(int x, int y);
    void SetPixelIndex(int index);

    // Gives the cell its colour and the unstitched look (grey square, label colour for the grey);
    // stops a settling cross. The label's visibility is left to SetNumber.
    void SetColor(Color c);
    // Shows `sprite` as the label; shows the label unless the cell is stitched.
    void SetNumber(const SpritePtr& sprite);
    // Shows `look` (the board's look of this cell): the unstitched square, the cross of the
    // cell's own colour (settling in when `settle` and the cell is on screen), or the wrong
    // colour with the label colour its luminance asks for. The look it already shows: nothing.
    void ShowLook(const Board::Look& look, bool settle);
    // Applies the board's label alpha to the label.
    void UpdateAlpha();
    // Shows the unstitched cell in `image` instead of its grey, with its label at `labelFade`
    // times the board's label alpha (the player aids mark where a colour goes); takes effect at
    // once while the cell is unstitched, and the next time it is erased otherwise. SetColor
    // returns the cell to its plain grey.
    void SetUnstitchedLook(Color image, float labelFade);
    void ResetUnstitchedLook();
    // The colour the unstitched cell shows, and its label's share of the board's label alpha.
    Color UnstitchedColor() const { return _unstitched; }
    float LabelFade() const { return _labelFade; }
    // Asks for the memory of the cell's object and renderers ahead of a layout that will touch
    // them (the cell itself should be in cache already).
    void PrefetchParts() const;

    Color GetColor() const { return _color; }
    // (v, v, v, 1), the grey shown while the cell is unstitched.
    Color Grayscale() const { return _grayscale; }
    PixelStatus Status() const { return _status; }
    int PixelX() const { return _pixelX; }
    int PixelY() const { return _pixelY; }
    int PixelIndex() const { return _pixelIndex; }
    // The label's colour (its alpha is the board's label alpha).
    Color NumberColor() const { return _colorNumber; }
    // Whether the label is shown (hidden labels are drawn fully transparent).
    bool IsNumberShown() const { return _numberShown; }
    SpriteRenderer* PixelImage() const { return _pixelImage; }
    SpriteRenderer* Number() const { return _number; }
    // A cross is settling in.
    bool IsCrossAnimating() const { return IsRunning(_crossAnim); }

protected:
    void OnDeactivated() override;

private:
    Color LabelColorFor(float grey) const;
    void ShowUnstitched();
    void ShowNumber(bool shown);
    void ApplyNumberColor();
    // The label as drawn on the cell's look: legible at any alpha above 0.
    Color Legible(Color label);
    void ShowCross(Color c);
    void ShowWrong(Color c, float grayscale);
    void ShowErased();
    void StopCrossAnim();
    Sequence CrossAnim();

    SpriteRenderer* _pixelImage = nullptr;
    SpriteRenderer* _number = nullptr;
    int _pixelX = 0;
    int _pixelY = 0;
    int _pixelIndex = 0;
    PixelsController* _pixelsController = nullptr;
    Color _colorNumber{0, 0, 0, 0};
    Color _color{0, 0, 0, 0};
    Color _grayscale{0, 0, 0, 1};
    Color _unstitched{0, 0, 0, 1};  // _grayscale unless the player aids chose another look
    float _labelFade = 1;
    // The last label and cell look Legible measured, the colour it draws and its least alpha.
    Color _floorLabel{-1, -1, -1, -1};
    Color _floorCell{-1, -1, -1, -1};
    Color _floorColor{0, 0, 0, 1};
    float _floor = 0;
    PixelStatus _status = PixelStatus::Empty;
    bool _numberShown = false;
    SequenceHandle _crossAnim;
};
