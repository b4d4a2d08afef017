// How the import dialog looks: the holder over the other screens, the tint, and the card with its
// preview, its rows of steppers and switches, the typed-path field, the message and the two pills.
// It builds the parts the dialog then drives, and knows where the message and the cancel pill go
// and how a part is mirrored for a right-to-left language.
#pragma once

#include <string>

#include "game/ImportDialog.h"

class Canvas;
class RectTransform;
class SpriteAtlas;

class ImportDialogLayout final {
public:
    static constexpr Vec2 PILL{340, 120};
    static constexpr float PILL_X = PILL.x * 0.5f + 20;  // from the card's centre
    static constexpr Vec2 MESSAGE_AT{0, 165};            // above the buttons
    static constexpr Vec2 MESSAGE_SIZE{-80, 80};

    // Builds the holder, the tint and the card over the whole canvas.
    static ImportDialog::Parts Build(Canvas& canvas, SpriteAtlas& atlas,
                                     const std::string& assetsPath);
    // The card laid out right to left when `rtl`, else left to right.
    static void ApplyDirection(const ImportDialog::Parts& parts, bool rtl);
    // The card's parts for `mode` (not Closed): a refusal has the card to itself.
    static void Show(const ImportDialog::Parts& parts, ImportDialog::Mode mode, bool mirrored);
    // The rows' values and switches as `settings` stand (all but the crop's shape, a text's).
    static void ShowSettings(const ImportDialog::Parts& p,
                             const PictureImporter::Settings& settings);
    // The cells stepper's next choice from `cells`, `direction` steps along.
    static int NextCells(int cells, int direction);
    // `r` flipped left for right.
    static void Mirror(RectTransform* r);
};
