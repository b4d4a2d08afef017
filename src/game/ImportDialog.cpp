/*
 * Runs the card as a small state machine kept in _mode. A path comes from the file chooser, the
 * typed field or the waiting queue into OpenFile, which imports a pattern file at once or reads a
 * photo and goes on to the settings. There StartPreview takes the photo through scaling and toning
 * to the colour reduction, OnFrame moves that work on step by step, and TakePreview stores the
 * result in _preview, which Confirm checks and saves. _busy locks the card from a successful save
 * until Close, which resets the state and takes the next waiting file. Wire must run before
 * activation, because the clicks are attached through the parts it stores.
 */
#include "game/ImportDialog.h"

#include <algorithm>
#include <filesystem>

#include "core/ModelController.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/NumberFormat.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/CropFrame.h"
#include "game/DialogLook.h"
#include "game/ImportDialogLayout.h"
#include "game/ImportPreviewImage.h"
#include "game/ImportPreviewWork.h"
#include "game/TypedPath.h"
#include "game/UiKit.h"
#include "localization/LocalizationController.h"
#include "localization/Texts.h"
#include "menu/MenuPanel.h"
#include "screens/CanvasController.h"
#include "studio/MyPicturesImporter.h"
#include "studio/OxsReader.h"
#include "uikit/MyButton.h"

ImportDialog::Parts ImportDialog::Build(Canvas& canvas, SpriteAtlas& atlas,
                                        const std::string& assetsPath) {
    return ImportDialogLayout::Build(canvas, atlas, assetsPath);
}

// The parts are read back from _w because `wiring` has been moved from by then. The crop callbacks
// are set once here and hold `this`, while the button clicks come and go with activation.
void ImportDialog::Wire(Wiring wiring) {
    _w = std::move(wiring);
    const Parts& p = _w.parts;
    for (MyButton* b : {p.cellsLess, p.cellsMore, p.coloursLess, p.coloursMore, p.brightnessLess,
                        p.brightnessMore, p.contrastLess, p.contrastMore, p.saturationLess,
                        p.saturationMore, p.cropLess, p.cropMore, p.ok, p.cancel}) {
        if (b) {
            b->Wire(_w.animationController, nullptr);
        }
    }
    if (p.cropFrame) {
        p.cropFrame->onDrag = [this](Vec2 delta) { OnCropDrag(delta); };
        p.cropFrame->onZoom = [this](float notches) { OnCropZoom(notches); };
        p.cropFrame->onPinch = [this](double factor) { ZoomCrop(factor); };
    }
}

// The handler is a template argument, so Remove names the same function and object as Add did.
// `auto*` lets MyButton and UiButton share the code, and a null button is skipped, so an absent
// part costs only its own click.
template <void (ImportDialog::*Handler)()>
void ImportDialog::Listen(auto* button, bool on) {
    if (!button) {
        return;
    }
    if (on) {
        button->onClick.template Add<Handler>(this);
    } else {
        button->onClick.template Remove<Handler>(this);
    }
}

// Attaching and detaching share this one list, so a button added here is covered both ways. The
// tint uses the cancel handler and is therefore ignored, like the cancel button, while _busy is
// set.
void ImportDialog::ListenToButtons(bool on) {
    Parts& p = _w.parts;
    Listen<&ImportDialog::OnClickOk>(p.ok, on);
    Listen<&ImportDialog::OnClickCancel>(p.cancel, on);
    Listen<&ImportDialog::OnClickCancel>(p.tint, on);
    Listen<&ImportDialog::OnClickCellsLess>(p.cellsLess, on);
    Listen<&ImportDialog::OnClickCellsMore>(p.cellsMore, on);
    Listen<&ImportDialog::OnClickColoursLess>(p.coloursLess, on);
    Listen<&ImportDialog::OnClickColoursMore>(p.coloursMore, on);
    Listen<&ImportDialog::OnClickBackground>(p.backgroundRow, on);
    Listen<&ImportDialog::OnClickTidy>(p.tidyRow, on);
    Listen<&ImportDialog::OnClickBrightnessLess>(p.brightnessLess, on);
    Listen<&ImportDialog::OnClickBrightnessMore>(p.brightnessMore, on);
    Listen<&ImportDialog::OnClickContrastLess>(p.contrastLess, on);
    Listen<&ImportDialog::OnClickContrastMore>(p.contrastMore, on);
    Listen<&ImportDialog::OnClickSaturationLess>(p.saturationLess, on);
    Listen<&ImportDialog::OnClickSaturationMore>(p.saturationMore, on);
    Listen<&ImportDialog::OnClickCropLess>(p.cropLess, on);
    Listen<&ImportDialog::OnClickCropMore>(p.cropMore, on);
}

void ImportDialog::OnActivated() {
    _image.SetRenderer(GetScene().GetServices().renderer);
    ListenToButtons(true);
}

void ImportDialog::OnDeactivated() {
    ListenToButtons(false);
}

void ImportDialog::OnDestroyed() {
    _chooser.Stop();
    // The card's objects may already be gone at shutdown: only the texture is let go.
    _image.Destroy();
}

bool ImportDialog::IsOpen() const {
    return _mode != Mode::Closed;
}

// Without a localization controller the key itself is shown.
std::string ImportDialog::Text(std::string_view key) const {
    return _w.localizationController ? _w.localizationController->Text(key) : std::string(key);
}

// _message is kept even when the card has no message text: Message() reports it, and OpenFile
// appends a file name to it.
void ImportDialog::SetMessage(const std::string& text) {
    _message = text;
    if (UiText* m = _w.parts.message) {
        if (_w.localizationController) {
            m->SetLanguage(_w.localizationController->Code());
        }
        m->SetText(text);
    }
}

// Touches the layout only when the direction differs from the one last applied. Show calls this at
// each opening, so a language changed while the dialog was closed is caught up with then.
void ImportDialog::ApplyDirection() {
    const bool rtl = _w.localizationController && !_w.localizationController->IsLTR();
    if (rtl == _mirrored) {
        return;
    }
    _mirrored = rtl;
    ImportDialogLayout::ApplyDirection(_w.parts, rtl);
}

void ImportDialog::Show(Mode mode) {
    _mode = mode;
    Parts& p = _w.parts;
    if (p.dialog) {
        p.dialog->SetActive(mode != Mode::Closed);
    }
    if (mode == Mode::Closed) {
        return;
    }
    // The direction comes first because the layout call below takes the _mirrored it sets.
    ApplyDirection();
    ImportDialogLayout::Show(p, mode, _mirrored);
}

void ImportDialog::Choose() {
    if (IsOpen() || _chooser.IsOpen() || _busy) {
        return;
    }
    if (!_chooser.Start(Text(Texts::IMPORT_TITLE))) {
        OpenPath();
        return;
    }
    // An older watcher is stopped first, so a single sequence polls the chooser.
    StopSequence(_watching);
    _watching = StartSequence(WatchChooser());
}

// Ends once the chooser is no longer open. A status other than Chosen or Failed opens nothing.
Sequence ImportDialog::WatchChooser() {
    // A few looks a second: the game may sleep between them while nothing else moves.
    while (_chooser.IsOpen()) {
        co_await WaitRealtime{CHOOSER_POLL_SECONDS};
        const FileChooser::Status status = _chooser.Poll();
        if (status == FileChooser::Status::Chosen) {
            OpenFile(_chooser.Path());
        } else if (status == FileChooser::Status::Failed) {
            OpenPath();  // the typed path instead
        }
    }
}

void ImportDialog::OpenPath() {
    if (IsOpen()) {
        return;
    }
    _typed.clear();
    _source.clear();
    SetMessage("");
    Show(Mode::Path);
    // Run at once, so an empty field gets its caret without waiting for OnFrame.
    TypeInto();
}

void ImportDialog::OpenFile(const std::string& path) {
    if (InTutorial()) {
        // The tutorial's cards would cover the dialog: the picture waits for its end.
        Log::Info(FormatText("Picture '{0}' opens once the tutorial is over", {path}));
        _waiting.push_back(path);
        return;
    }
    // Path is the one open mode that takes a file straight away, since Confirm calls this while
    // the field is still up. In the other open modes the file is queued until Close.
    if (IsOpen() && _mode != Mode::Path) {
        _waiting.push_back(path);
        return;
    }
    const bool typed = _mode == Mode::Path;
    _source = path;
    // Work, result, texture, settings and photo of the last file all go before the new one is
    // read. Otherwise Confirm could save the old picture under the new _source.
    _work.Reset();
    _preview.reset();
    ReleasePreview();
    _settings = {};
    _photo = {};
    if (OxsReader::IsPatternPath(path)) {
        // A pattern comes in as it is, with its own threads: there is nothing to set.
        std::string refused;
        if (_w.importer && _w.importer->Import(path, {}, refused)) {
            // Failed serves as a plain message card here, for success too. _busy then holds off
            // the cancel button until CloseWhenDone closes the card.
            Show(Mode::Failed);
            SetMessage(Text(Texts::IMPORT_DONE));
            _busy = true;
            _closing = StartSequence(CloseWhenDone());
        } else {
            Show(Mode::Failed);
            SetMessage(Text(Texts::IMPORT_FAILED) + "\n\n" +
                       std::filesystem::path(path).filename().string());
        }
        return;
    }
    const Services& services = GetScene().GetServices();
    std::string error = ImportPreviewWork::ReadPhoto(path, services, _photo);
    if (!error.empty()) {
        _photo = {};
        if (typed) {
            // The field stays, so the player can put the path right.
            Log::Warning(FormatText("Picture '{0}' not imported: {1}", {path, error}));
            SetMessage(Text(Texts::IMPORT_FAILED));
            return;
        }
        Show(Mode::Failed);
        Refuse(error, Texts::IMPORT_FAILED);
        // Which file, for a player who dropped several.
        SetMessage(_message + "\n\n" + std::filesystem::path(path).filename().string());
        return;
    }
    _work.ReadThreads(services.assetsPath);
    SetMessage("");
    // The mode has to be Settings before StartPreview, which returns at once in any other mode.
    Show(Mode::Settings);
    ShowSettings();
    StartPreview();
}

void ImportDialog::Close() {
    _chooser.Stop();
    StopSequence(_watching);
    StopSequence(_closing);
    _busy = false;
    _work.Reset();
    _preview.reset();
    _photo = {};
    ReleasePreview();
    Show(Mode::Closed);
    // The mode is Closed by now, so outside the tutorial OpenFile takes the file instead of
    // queueing it again. With A and B waiting, A opens here and B stays for the next Close.
    if (!_waiting.empty()) {
        // Copied, because pop_front destroys the string that OpenFile's reference would point to.
        const std::string next = _waiting.front();
        _waiting.pop_front();
        OpenFile(next);
    }
}

// The detailed reason goes to the log and the translated text for `key` to the card. _source must
// already name the file.
void ImportDialog::Refuse(const std::string& reason, std::string_view key) {
    Log::Warning(FormatText("Picture '{0}' not imported: {1}", {_source, reason}));
    SetMessage(Text(key));
}

// Entered several times for one preview: while no scaled picture is ready it only dims the old one
// and asks for a frame, and a later Stepped in OnFrame leads back here.
void ImportDialog::StartPreview() {
    if (_mode != Mode::Settings || _photo.rgba.empty()) {
        return;
    }
    std::optional<Texture> scaled = _work.Scaled(_photo, _settings);
    if (!scaled) {
        // Cleared or scaled a little each frame (OnFrame); the old preview stays, dimmed,
        // meanwhile.
        if (_w.parts.preview) {
            _w.parts.preview->SetColor({1, 1, 1, 0.55f});
        }
        GetScene().RequestFrame();
        return;
    }
    Texture picture = std::move(*scaled);
    // Toning sits between scaling and reduction, so the colours are reduced from the adjusted
    // picture.
    PictureAdjuster::Tone(picture, _settings.adjust);
    // The finished size, as the size and crop stand.
    if (UiText* size = _w.parts.finishedSize) {
        // Stitches to centimetres, to one decimal: 200 / 14 * 2.54 is 36.29, times 10 rounds to
        // 363, which gives 36.3. AIDA_COUNT is a double, so the division keeps its fraction.
        auto cm = [](int stitches) {
            return FormatShortNumber(
                static_cast<float>(std::round(stitches / AIDA_COUNT * 2.54 * 10) / 10));
        };
        if (_w.localizationController) {
            size->SetLanguage(_w.localizationController->Code());
        }
        size->SetText(FormatText(Text(Texts::IMPORT_FINISHED_SIZE),
                                 {std::to_string(picture.width), std::to_string(picture.height),
                                  cm(picture.width), cm(picture.height)}));
    }
    // The old preview stays, dimmed, until the new one is ready.
    if (_w.parts.preview) {
        _w.parts.preview->SetColor({1, 1, 1, 0.55f});
    }
    // Drops a message left by the previous settings, such as "too large"; ShowPreview sets it
    // again if the new result calls for it.
    SetMessage("");
    _work.Reduce(std::move(picture), _settings.colours);
}

bool ImportDialog::InTutorial() const {
    return _w.modelController && _w.modelController->IsTutorial;
}

void ImportDialog::OnFrame() {
    // Picks up files queued during the tutorial while the dialog was closed, which no Close would
    // ever reach.
    if (!IsOpen() && !_waiting.empty() && !InTutorial()) {
        const std::string next = _waiting.front();
        _waiting.pop_front();
        OpenFile(next);
    }
    if (_mode == Mode::Path) {
        TypeInto();
    }
    // A large picture's preview takes many steps: as many run in a frame as fit in a share of
    // it, so a preview of the largest board comes in seconds while frames keep their pace.
    const auto start = std::chrono::steady_clock::now();
    ImportPreviewWork::Progress progress = _work.Step();
    // Only Working repeats within a frame; Stepped leaves the loop because StartPreview has to ask
    // for the scaled picture next. The clock is read between steps, so one long step can overrun
    // the budget.
    while (progress == ImportPreviewWork::Progress::Working &&
           std::chrono::steady_clock::now() - start < PREVIEW_STEP_BUDGET) {
        progress = _work.Step();
    }
    switch (progress) {
        case ImportPreviewWork::Progress::Stepped:
            StartPreview();
            break;
        case ImportPreviewWork::Progress::Working:
            GetScene().RequestFrame();  // the preview goes on in the next frame
            break;
        case ImportPreviewWork::Progress::Reduced:
            TakePreview();
            break;
        case ImportPreviewWork::Progress::Idle:
            break;
    }
}

void ImportDialog::TakePreview() {
    PictureImporter::Result result = _work.TakeResult(_settings);
    result.picture.name = "import-preview";
    if (result.tidied > 0) {
        Log::Info(FormatText("Import preview: {0} stray stitches tidied",
                             {std::to_string(result.tidied)}));
    }
    // Stored even when it is empty or too large: ShowPreview tells the player and Confirm refuses
    // it.
    _preview = std::move(result);
    ShowPreview();
}

void ImportDialog::TypeInto() {
    const InputState& input = GetScene().GetInput();
    bool changed = _w.parts.pathText && _w.parts.pathText->Text().empty();
    // Type stands first in the `||` so that it runs even when `changed` is already true; the other
    // way round, that frame's typing would be skipped.
    changed = TypedPath::Type(input, _typed, MAX_PATH_BYTES) || changed;
    if (changed && _w.parts.pathText) {
        // The caret is only drawn; _typed stays the bare path.
        _w.parts.pathText->SetText(_typed + "|");
    }
    if (input.IsKeyDown(Key::Enter)) {
        Confirm();
    }
}

void ImportDialog::ShowPreview() {
    UiImage* image = _w.parts.preview;
    if (!image || !_preview) {
        return;
    }
    const Texture& picture = _preview->picture;
    image->SetColor(UiKit::WHITE);
    if (_work.IsEmpty() || _preview->cellCount == 0) {
        // With no sprite and zero alpha, neither the old picture nor a plain white box stays
        // behind.
        image->SetSprite(nullptr);
        image->SetColor({1, 1, 1, 0});
        SetMessage(Text(Texts::IMPORT_FAILED));
        return;
    }
    // A picture that is too large is still shown, so the player can judge it while lowering the
    // cells; only Confirm turns it down.
    if (_w.modelController && _preview->cellCount > _w.modelController->MaxCellCount()) {
        SetMessage(Text(Texts::IMPORT_TOO_LARGE));
    }
    _image.Show(*image, picture);
}

void ImportDialog::ReleasePreview() {
    _image.Release(_w.parts.preview);
}

bool ImportDialog::Confirm() {
    if (_busy) {
        return false;
    }
    if (_mode == Mode::Path) {
        const std::string path = TypedPath::Clean(_typed);
        if (path.empty()) {
            return false;
        }
        OpenFile(path);
        return _mode == Mode::Settings;
    }
    if (_mode != Mode::Settings || _photo.rgba.empty()) {
        return false;
    }
    // OK saves what the preview shows: a preview still being made is finished now.
    if (_work.FinishBackground()) {
        StartPreview();
    }
    if (_work.FinishScaling()) {
        StartPreview();
    }
    if (_work.FinishReduction()) {
        TakePreview();
    }
    if (!_preview || _preview->cellCount == 0) {
        Refuse(_settings.removeBackground
                   ? "nothing is left once the background is removed"
                   : "the picture is almost fully transparent: no cell would be stitched",
               Texts::IMPORT_FAILED);
        return false;
    }
    // Without a model controller the limit is 0, so any picture with a stitch is refused.
    const int most = _w.modelController ? _w.modelController->MaxCellCount() : 0;
    if (_preview->cellCount > most) {
        Refuse("the picture would have " + std::to_string(_preview->cellCount) +
                   " stitches and the board holds at most " + std::to_string(most),
               Texts::IMPORT_TOO_LARGE);
        return false;
    }
    std::string error;
    // A copy is handed to Save, so _preview is intact if saving fails and OK can be pressed again.
    Texture picture = _preview->picture;
    if (!_w.importer || !_w.importer->Save(_source, std::move(picture), error)) {
        SetMessage(Text(Texts::IMPORT_FAILED));
        return false;
    }
    SetMessage(Text(Texts::IMPORT_DONE));
    // Blocks a second save and the cancel button while the card shows its message.
    _busy = true;
    _closing = StartSequence(CloseWhenDone());
    return true;
}

Sequence ImportDialog::CloseWhenDone() {
    co_await WaitRealtime{DONE_SECONDS};
    Close();
    // On the menu, the player sees the new picture among the others of My pictures.
    ModelController* model = _w.modelController;
    // The collection is selected only with the menu in front and My pictures present, that is,
    // with an index of 0 or more.
    if (model && _w.menuPanel && _w.canvasController &&
        _w.canvasController->CurrentPanel() == PanelStates::Menu && model->MyPicturesIndex() >= 0) {
        _w.menuPanel->SelectCollection(model->MyPicturesIndex());
        _w.menuPanel->ScrollTabs();
    }
}

void ImportDialog::OnClickOk() {
    Confirm();
}
void ImportDialog::OnClickCancel() {
    if (!_busy) {
        Close();
    }
}
