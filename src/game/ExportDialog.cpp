#include "game/ExportDialog.h"

#include <filesystem>
#include <iterator>

#include "core/ModelController.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextGroup.h"
#include "game/DialogLook.h"
#include "game/UiKit.h"
#include "localization/LocalizationController.h"
#include "localization/Texts.h"
#include "menu/CollectionCards.h"
#include "studio/MyPicturesCollection.h"
#include "uikit/MyButton.h"

namespace {

constexpr Vec2 PILL{560, 100};
constexpr float PILL_STEP = 122;  // between the centres of the choices
constexpr Vec2 CHOICE{170, 76};   // the chart's choices, four in a row
constexpr float CHOICE_STEP = 180;

}  // namespace

ExportDialog::Parts ExportDialog::Build(RectTransform* panel, Canvas& canvas, SpriteAtlas& atlas,
                                        const std::string& assetsPath, Vec2 position, float side) {
    UiKit kit = DialogLook::Kit(canvas, atlas, assetsPath);
    Parts parts;
    // The share button, dressed like the screen's other round buttons.
    RectTransform* open =
        kit.Place(panel, "ButtonShare", {0, 0}, {0, 0}, {0.5f, 0.5f}, position, {side, side});
    parts.open = kit.IconButton(open, "share", DialogLook::Round(UiKit::ROSE)).button;
    parts.openRect = open;

    RectTransform* root = RectTransform::Create(&panel->Object(), "ExportPanel");
    root->StretchToParent();
    parts.dialog = &root->Object();
    kit.Image(root, DialogLook::TINT, nullptr, 0, true);
    parts.tint = root->Object().AddComponent<UiButton>();
    RectTransform* card = DialogLook::MakeCard(kit, root, {CARD_WIDTH, CARD_HEIGHT});

    UiText* title =
        kit.Text(kit.Place(card, "Title", {0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {-80, 90}),
                 "Share your stitching", DialogLook::TITLE_SIZE * 0.8f, UiKit::INK,
                 TextAlign::Center, "en", true);
    title->SetBestFit(DialogLook::TITLE_SIZE * 0.4f);
    parts.texts.emplace_back(title, std::string(Texts::EXPORT_TITLE));

    float y = -240;
    const auto choices = UiTextGroup::Make(DialogLook::READABLE_BODY);
    auto choice = [&](const char* name, const char* icon, std::string_view key, Color face) {
        RectTransform* r = kit.Place(card, name, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, y}, PILL);
        y -= PILL_STEP;
        UiText* label = nullptr;
        MyButton* b = DialogLook::Pill(kit, r, icon, "", face, &label).button;
        if (label) {
            label->SetBestFit(DialogLook::BODY_SIZE * 0.5f);
            choices->Add(label);
            parts.texts.emplace_back(label, std::string(key));
        }
        return b;
    };
    parts.picture = choice("Picture", "share", Texts::EXPORT_PNG, UiKit::ROSE);
    parts.finished = choice("Finished", "share", Texts::EXPORT_FINISHED, UiKit::ROSE);
    if (PictureExport::HasChart()) {
        parts.chart = choice("Chart", "menu", Texts::EXPORT_PDF, UiKit::ROSE);
        // The chart's choices under its button; their labels follow the choices.
        y += PILL_STEP - 102;  // just under the chart's button
        auto small = [&](const char* name, int i, UiText** label) {
            RectTransform* r = kit.Place(card, name, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f},
                                         {(static_cast<float>(i) - 1.5f) * CHOICE_STEP, y}, CHOICE);
            UiKit::ButtonLook look = DialogLook::Round(UiKit::INK);
            look.cornerScale = 2.0f;
            MyButton* b = kit.IconButton(r, "", look).button;
            *label =
                kit.Text(kit.Place(r, "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-24, 0}), "",
                         DialogLook::NOTE_SIZE, UiKit::WHITE, TextAlign::Center, "en", true);
            (*label)->SetBestFit(DialogLook::NOTE_SIZE * 0.5f);
            return b;
        };
        parts.style = small("ChartStyle", 0, &parts.styleText);
        parts.paper = small("ChartPaper", 1, &parts.paperText);
        parts.strands = small("ChartStrands", 2, &parts.strandsText);
        parts.fabric = small("ChartFabric", 3, &parts.fabricText);
        y -= 106;
    }
    parts.pattern = choice("Pattern", "menu", Texts::EXPORT_OXS, UiKit::ROSE);
    parts.cancel = choice("Cancel", "back", Texts::IMPORT_CANCEL, UiKit::INK);

    // Where the file went, or why not: under the choices, above the card's foot.
    parts.message =
        kit.Text(kit.Place(card, "Message", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-80, 130}), "",
                 DialogLook::NOTE_SIZE, UiKit::INK, TextAlign::Center);
    parts.message->SetWrap(true);
    parts.message->SetBestFit(DialogLook::NOTE_SIZE * 0.5f);

    root->Object().SetActive(false);
    return parts;
}

void ExportDialog::Wire(Wiring wiring) {
    _w = std::move(wiring);
    const Parts& p = _w.parts;
    for (MyButton* b : {p.open, p.picture, p.finished, p.chart, p.style, p.paper, p.strands,
                        p.fabric, p.pattern, p.cancel}) {
        if (b) {
            b->Wire(_w.animationController, nullptr);
        }
    }
}

void ExportDialog::OnActivated() {
    Parts& p = _w.parts;
    if (p.open) {
        p.open->onClick.Add<&ExportDialog::OnClickOpen>(this);
    }
    if (p.picture) {
        p.picture->onClick.Add<&ExportDialog::OnClickPicture>(this);
    }
    if (p.chart) {
        p.chart->onClick.Add<&ExportDialog::OnClickChart>(this);
    }
    if (p.finished) {
        p.finished->onClick.Add<&ExportDialog::OnClickFinished>(this);
    }
    if (p.pattern) {
        p.pattern->onClick.Add<&ExportDialog::OnClickPattern>(this);
    }
    if (p.style) {
        p.style->onClick.Add<&ExportDialog::OnClickStyle>(this);
    }
    if (p.paper) {
        p.paper->onClick.Add<&ExportDialog::OnClickPaper>(this);
    }
    if (p.strands) {
        p.strands->onClick.Add<&ExportDialog::OnClickStrands>(this);
    }
    if (p.fabric) {
        p.fabric->onClick.Add<&ExportDialog::OnClickFabric>(this);
    }
    if (p.cancel) {
        p.cancel->onClick.Add<&ExportDialog::Close>(this);
    }
    if (p.tint) {
        p.tint->onClick.Add<&ExportDialog::Close>(this);
    }
}

void ExportDialog::OnDeactivated() {
    Parts& p = _w.parts;
    if (p.open) {
        p.open->onClick.Remove<&ExportDialog::OnClickOpen>(this);
    }
    if (p.picture) {
        p.picture->onClick.Remove<&ExportDialog::OnClickPicture>(this);
    }
    if (p.chart) {
        p.chart->onClick.Remove<&ExportDialog::OnClickChart>(this);
    }
    if (p.finished) {
        p.finished->onClick.Remove<&ExportDialog::OnClickFinished>(this);
    }
    if (p.pattern) {
        p.pattern->onClick.Remove<&ExportDialog::OnClickPattern>(this);
    }
    if (p.style) {
        p.style->onClick.Remove<&ExportDialog::OnClickStyle>(this);
    }
    if (p.paper) {
        p.paper->onClick.Remove<&ExportDialog::OnClickPaper>(this);
    }
    if (p.strands) {
        p.strands->onClick.Remove<&ExportDialog::OnClickStrands>(this);
    }
    if (p.fabric) {
        p.fabric->onClick.Remove<&ExportDialog::OnClickFabric>(this);
    }
    if (p.cancel) {
        p.cancel->onClick.Remove<&ExportDialog::Close>(this);
    }
    if (p.tint) {
        p.tint->onClick.Remove<&ExportDialog::Close>(this);
    }
}

void ExportDialog::OnFrame() {
    // The tutorial's controls appear one by one: the share button is not one of them.
    const int shown = _w.modelController && _w.modelController->IsTutorial ? 0 : 1;
    // Since _shown starts at -1, the first frame applies the state whatever it is; later frames
    // touch the object when the tutorial flag has changed.
    if (shown != _shown) {
        _shown = shown;
        if (_w.parts.openRect) {
            _w.parts.openRect->Object().SetActive(shown == 1);
        }
        // A dialog left open when the tutorial starts would otherwise stay up without its button.
        if (shown == 0) {
            Close();
        }
    }
}

bool ExportDialog::IsOpen() const {
    return _w.parts.dialog && _w.parts.dialog->ActiveSelf();
}

void ExportDialog::Open() {
    if (!_w.parts.dialog || (_w.modelController && _w.modelController->IsTutorial)) {
        return;
    }
    SetMessage("");
    _w.parts.dialog->SetActive(true);
    ShowChoices();
}

void ExportDialog::Close() {
    if (_w.parts.dialog) {
        _w.parts.dialog->SetActive(false);
    }
}

void ExportDialog::OnClickOpen() {
    Open();
}
void ExportDialog::OnClickPicture() {
    Export(PictureExport::Kind::Picture);
}
void ExportDialog::OnClickChart() {
    Export(PictureExport::Kind::Chart);
}
void ExportDialog::OnClickFinished() {
    Export(PictureExport::Kind::Finished);
}
void ExportDialog::OnClickPattern() {
    Export(PictureExport::Kind::Pattern);
}

void ExportDialog::OnClickStyle() {
    using Style = PictureExport::ChartChoices::Style;
    _choices.style = _choices.style == Style::Symbols         ? Style::ColourSymbols
                     : _choices.style == Style::ColourSymbols ? Style::Blocks
                                                              : Style::Symbols;
    ShowChoices();
}

void ExportDialog::OnClickPaper() {
    _choices.letter = !_choices.letter;
    ShowChoices();
}

void ExportDialog::OnClickStrands() {
    _choices.strands = _choices.strands % 3 + 1;  // 1, 2 and 3 strands, as stitchers use
    ShowChoices();
}

void ExportDialog::OnClickFabric() {
    const int fabrics[] = {11, 14, 16, 18, 28};
    size_t next = 0;
    for (size_t i = 0; i < std::size(fabrics); ++i) {
        if (fabrics[i] == _choices.fabric) {
            next = (i + 1) % std::size(fabrics);
        }
    }
    _choices.fabric = fabrics[next];
    ShowChoices();
}

void ExportDialog::ShowChoices() {
    auto text = [&](std::string_view key) {
        return _w.localizationController ? _w.localizationController->Text(key) : std::string(key);
    };
    const std::string language =
        _w.localizationController ? _w.localizationController->Code() : std::string("en");
    using Style = PictureExport::ChartChoices::Style;
    const std::pair<UiText*, std::string> labels[] = {
        {_w.parts.styleText, text(_choices.style == Style::Symbols         ? Texts::CHART_SYMBOLS
                                  : _choices.style == Style::ColourSymbols ? Texts::CHART_ON_COLOUR
                                                                           : Texts::CHART_BLOCKS)},
        {_w.parts.paperText, _choices.letter ? text(Texts::CHART_LETTER) : std::string("A4")},
        {_w.parts.strandsText,
         FormatText(text(Texts::CHART_STRANDS), {std::to_string(_choices.strands)})},
        {_w.parts.fabricText,
         FormatText(text(Texts::CHART_FABRIC), {std::to_string(_choices.fabric)})},
    };
    for (const auto& [label, shown] : labels) {
        if (label) {
            label->SetLanguage(language);
            label->SetText(shown);
        }
    }
}

PictureExport::Result ExportDialog::Export(PictureExport::Kind kind) {
    PictureExport::Result result;
    const Services& services = GetScene().GetServices();
    ModelController* model = _w.modelController;
    const ModelController::Picture picture = model ? model->ImageCurrent() : nullptr;
    if (!picture || !services.files || model->IsTutorial) {
        result.error = "no picture is open";
        Log::Warning("Nothing exported: " + result.error);
        return result;
    }
    std::vector<bool> stitched;
    if (LevelImage* level = model->GetCurrentLevel(); level && level->Pixels) {
        stitched = *level->Pixels;
    }
    const int c = model->Data().CollectionIndex;
    const std::string collection =
        c >= 0 && c < static_cast<int>(_w.collections.size())
            ? std::filesystem::path(_w.collections[static_cast<size_t>(c)]).filename().string()
            : std::string(MyPicturesCollection::FOLDER);
    auto text = [&](std::string_view key) {
        return _w.localizationController ? _w.localizationController->Text(key) : std::string(key);
    };
    // The chart's title is the collection's name as the menu shows it, then the picture's.
    const std::string shown =
        c >= 0 && c < static_cast<int>(_w.collections.size())
            ? text(CollectionCards::Read(services.assetsPath + "/collections/index.json")
                       .Find(collection)
                       .nameKey)
            : text(MyPicturesCollection::NAME_KEY);
    result = PictureExport::Write(kind, *picture, stitched, collection, services.dataPath,
                                  services.assetsPath, *services.files, shown + " " + picture->name,
                                  _choices);
    if (result.written) {
        Log::Info(FormatText("Exported the picture to {0}", {result.path}));
        SetMessage(FormatText(text(Texts::EXPORT_SAVED), {result.path}));
    } else {
        Log::Warning(FormatText("Nothing exported to {0}: {1}", {result.path, result.error}));
        SetMessage(FormatText(
            text(result.noFolder ? Texts::EXPORT_NO_FOLDER : Texts::EXPORT_FAILED), {result.path}));
    }
    return result;
}

// Keeps the text for Message() even when there is no label, and sets the label's language before
// its text.
void ExportDialog::SetMessage(const std::string& text) {
    _message = text;
    if (UiText* m = _w.parts.message) {
        if (_w.localizationController) {
            m->SetLanguage(_w.localizationController->Code());
        }
        m->SetText(text);
    }
}
