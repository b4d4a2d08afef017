#include "game/ExportDialog.h"

#include <filesystem>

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
#include "screens/MyButton.h"
#include "studio/MyPicturesCollection.h"

namespace {

constexpr Vec2 PILL{560, 120};
constexpr float PILL_STEP = 150;  // between the centres of the choices

}  // namespace

ExportDialog::Parts ExportDialog::Build(RectTransform* panel, Canvas& canvas, SpriteAtlas& atlas,
                                        const std::string& assetsPath, Vec2 position,
                                        float side) {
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
        RectTransform* r =
            kit.Place(card, name, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, y}, PILL);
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
    if (PictureExport::HasChart()) {
        parts.chart = choice("Chart", "menu", Texts::EXPORT_PDF, UiKit::ROSE);
    }
    parts.cancel = choice("Cancel", "back", Texts::IMPORT_CANCEL, UiKit::INK);

    // Where the file went, or why not: under the choices, above the card's foot.
    parts.message = kit.Text(
        kit.Place(card, "Message", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-80, 130}), "",
        DialogLook::NOTE_SIZE, UiKit::INK, TextAlign::Center);
    parts.message->SetWrap(true);
    parts.message->SetBestFit(DialogLook::NOTE_SIZE * 0.5f);

    root->Object().SetActive(false);
    return parts;
}

void ExportDialog::Wire(Wiring wiring) {
    _w = std::move(wiring);
    for (MyButton* b : {_w.parts.open, _w.parts.picture, _w.parts.chart, _w.parts.cancel}) {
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
    if (shown != _shown) {
        _shown = shown;
        if (_w.parts.openRect) {
            _w.parts.openRect->Object().SetActive(shown == 1);
        }
        if (shown == 0) {
            Close();
        }
    }
}

bool ExportDialog::IsOpen() const { return _w.parts.dialog && _w.parts.dialog->ActiveSelf(); }

void ExportDialog::Open() {
    if (!_w.parts.dialog || (_w.modelController && _w.modelController->IsTutorial)) {
        return;
    }
    SetMessage("");
    _w.parts.dialog->SetActive(true);
}

void ExportDialog::Close() {
    if (_w.parts.dialog) {
        _w.parts.dialog->SetActive(false);
    }
}

void ExportDialog::OnClickOpen() { Open(); }
void ExportDialog::OnClickPicture() { Export(PictureExport::Kind::Picture); }
void ExportDialog::OnClickChart() { Export(PictureExport::Kind::Chart); }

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
    result = PictureExport::Write(kind, *picture, stitched, collection, services.dataPath,
                                  services.assetsPath, *services.files);
    auto text = [&](std::string_view key) {
        return _w.localizationController ? _w.localizationController->Text(key)
                                         : std::string(key);
    };
    if (result.written) {
        Log::Info(FormatText("Exported the picture to {0}", {result.path}));
        SetMessage(FormatText(text(Texts::EXPORT_SAVED), {result.path}));
    } else {
        Log::Warning(FormatText("Nothing exported to {0}: {1}", {result.path, result.error}));
        SetMessage(FormatText(
            text(result.noFolder ? Texts::EXPORT_NO_FOLDER : Texts::EXPORT_FAILED),
            {result.path}));
    }
    return result;
}

void ExportDialog::SetMessage(const std::string& text) {
    _message = text;
    if (UiText* m = _w.parts.message) {
        if (_w.localizationController) {
            m->SetLanguage(_w.localizationController->Code());
        }
        m->SetText(text);
    }
}
