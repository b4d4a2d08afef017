// The import dialog's settings (ImportDialog): the rows' values as they are shown, their buttons,
// and each setting's change, which redoes the preview (the framed photo too where the crop or the
// background changes).
#include "game/ImportDialog.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiText.h"
#include "game/ImportCrop.h"
#include "game/ImportDialogLayout.h"
#include "localization/LocalizationController.h"
#include "localization/Texts.h"

// Turns clicks, drags and zooming on the import dialog into changes of _settings, the one place
// the values live. Click handlers compute a wanted value and pass it to a setter, which limits or
// rejects it, and does nothing if the value is unchanged or the dialog is _busy. An accepted
// change is stored first, then shown through ShowSettings, then sent to StartPreview. Changes to
// the crop or the background also call _work.Reframe beforehand, because the scaled pictures kept
// there are told apart by cell count alone.
void ImportDialog::ShowSettings() {
    Parts& p = _w.parts;
    ImportDialogLayout::ShowSettings(p, _settings);
    const PictureAdjuster::Adjustments& a = _settings.adjust;
    if (p.cropValue) {
        if (_w.localizationController) {
            p.cropValue->SetLanguage(_w.localizationController->Code());
        }
        p.cropValue->SetText(
            Text(a.crop == PictureAdjuster::Shape::Square   ? Texts::IMPORT_CROP_SQUARE
                 : a.crop == PictureAdjuster::Shape::Circle ? Texts::IMPORT_CROP_CIRCLE
                                                            : Texts::IMPORT_CROP_ORIGINAL));
    }
}

// An unlisted count is refused, not rounded to a near one. No Reframe is needed: pictures are kept
// per cell count, so going back to an earlier count can reuse its scaling.
void ImportDialog::SetCells(int cells) {
    if (!PictureScaler::IsCellChoice(cells) || cells == _settings.cells || _busy) {
        return;
    }
    _settings.cells = cells;
    ShowSettings();
    StartPreview();
}

void ImportDialog::SetColours(int colours) {
    // Clamping comes before the comparison, so pressing less at MIN_COLOURS yields the current
    // value and starts no new preview.
    colours = std::clamp(colours, PictureImporter::MIN_COLOURS, PictureImporter::MAX_COLOURS);
    if (colours == _settings.colours || _busy) {
        return;
    }
    _settings.colours = colours;
    ShowSettings();
    StartPreview();
}

void ImportDialog::SetRemoveBackground(bool remove) {
    if (remove == _settings.removeBackground || _busy) {
        return;
    }
    _settings.removeBackground = remove;
    // Scaled pictures made from the other source, with or without background, would otherwise be
    // returned for the same cell count.
    _work.Reframe();
    ShowSettings();
    StartPreview();
}

void ImportDialog::SetTidy(bool tidy) {
    if (tidy == _settings.tidy || _busy) {
        return;
    }
    // Tidying is applied after the colour reduction, so the scaled pictures stay valid.
    _settings.tidy = tidy;
    ShowSettings();
    StartPreview();
}

// The tail shared by the adjustment setters. The new value must already be in _settings, since
// ShowSettings reads it from there.
void ImportDialog::Adjusted(bool reframe) {
    if (reframe) {
        _work.Reframe();
    }
    ShowSettings();
    StartPreview();
}

// The member pointer picks which percentage to change, so the three public setters share one clamp
// and one check. These values play no part in the framing, hence no reframe.
void ImportDialog::SetAdjustment(int PictureAdjuster::Adjustments::*field, int percent) {
    percent = std::clamp(percent, PictureAdjuster::MIN_PERCENT, PictureAdjuster::MAX_PERCENT);
    if (percent != _settings.adjust.*field && !_busy) {
        _settings.adjust.*field = percent;
        Adjusted(false);
    }
}

void ImportDialog::SetBrightness(int percent) {
    SetAdjustment(&PictureAdjuster::Adjustments::brightness, percent);
}

void ImportDialog::SetContrast(int percent) {
    SetAdjustment(&PictureAdjuster::Adjustments::contrast, percent);
}

void ImportDialog::SetSaturation(int percent) {
    SetAdjustment(&PictureAdjuster::Adjustments::saturation, percent);
}

void ImportDialog::SetCropShape(PictureAdjuster::Shape shape) {
    if (shape != _settings.adjust.crop && !_busy) {
        _settings.adjust.crop = shape;
        Adjusted(true);
    }
}

void ImportDialog::MoveCrop(double dx, double dy) {
    // The _busy test comes first, so Move is not even called then; its result decides whether the
    // preview is redone.
    if (!_busy && ImportCrop::Move(_photo, _settings.adjust, dx, dy)) {
        Adjusted(true);
    }
}

void ImportDialog::ZoomCrop(double factor) {
    PictureAdjuster::Adjustments& a = _settings.adjust;
    // Zoom 1 is the floor: zooming out from there clamps back to 1 and counts as no change.
    const double zoom = std::clamp(a.zoom * factor, 1.0, PictureAdjuster::MAX_ZOOM);
    if (zoom != a.zoom && !_busy) {
        // Stored before MoveCrop runs, so the centre is checked against the new zoom. MoveCrop may
        // find nothing to move and skip the preview, so Adjusted is called here in any case.
        a.zoom = zoom;
        MoveCrop(0, 0);  // keeps the centre inside the new frame
        Adjusted(true);
    }
}

void ImportDialog::OnCropDrag(Vec2 delta) {
    // A drag that yields no share is ignored.
    if (const auto share =
            ImportCrop::DragShare(_w.parts.preview, _photo, _settings.adjust, delta)) {
        MoveCrop(share->first, share->second);
    }
}

void ImportDialog::OnCropZoom(float notches) {
    // Powers make zooming even: two notches multiply by ZOOM_STEP twice, opposite notches cancel
    // unless a limit was hit, and 0 notches gives a factor of 1.
    ZoomCrop(std::pow(ZOOM_STEP, notches));
}

void ImportDialog::OnClickCellsLess() {
    SetCells(ImportDialogLayout::NextCells(_settings.cells, -1));
}
void ImportDialog::OnClickCellsMore() {
    SetCells(ImportDialogLayout::NextCells(_settings.cells, 1));
}
void ImportDialog::OnClickColoursLess() {
    SetColours(_settings.colours - 1);
}
void ImportDialog::OnClickColoursMore() {
    SetColours(_settings.colours + 1);
}
void ImportDialog::OnClickBackground() {
    SetRemoveBackground(!_settings.removeBackground);
}
void ImportDialog::OnClickTidy() {
    SetTidy(!_settings.tidy);
}
void ImportDialog::OnClickBrightnessLess() {
    SetBrightness(_settings.adjust.brightness - ADJUST_STEP);
}
void ImportDialog::OnClickBrightnessMore() {
    SetBrightness(_settings.adjust.brightness + ADJUST_STEP);
}
void ImportDialog::OnClickContrastLess() {
    SetContrast(_settings.adjust.contrast - ADJUST_STEP);
}
void ImportDialog::OnClickContrastMore() {
    SetContrast(_settings.adjust.contrast + ADJUST_STEP);
}
void ImportDialog::OnClickSaturationLess() {
    SetSaturation(_settings.adjust.saturation - ADJUST_STEP);
}
void ImportDialog::OnClickSaturationMore() {
    SetSaturation(_settings.adjust.saturation + ADJUST_STEP);
}
void ImportDialog::OnClickCropLess() {
    using Shape = PictureAdjuster::Shape;
    const Shape c = _settings.adjust.crop;
    // Less walks Circle, Square, Original and more walks back. At either end the same shape is
    // chosen again, which SetCropShape ignores.
    SetCropShape(c == Shape::Circle ? Shape::Square : Shape::Original);
}
void ImportDialog::OnClickCropMore() {
    using Shape = PictureAdjuster::Shape;
    const Shape c = _settings.adjust.crop;
    SetCropShape(c == Shape::Original ? Shape::Square : Shape::Circle);
}
