// The dialog that turns a picture file of the player's into a picture of "My pictures". It
// opens with a file (dropped on the window, or chosen from the menu's My pictures button in the
// desktop's file chooser, or typed as a path where there is no chooser) and shows the picture as
// it will be stitched, crisp, one pixel a cell, with its settings: the cells on its long side
// (10 to 500), the number of colours (2 to 100, each a thread) and "remove background" and "tidy
// stray stitches". A change of setting redoes the preview without holding up a frame: the photo is
// scaled once per choice of cells and its colours are reduced a little each frame. OK saves the
// picture into My pictures, says so and closes; a file that cannot become a picture gets the reason
// on the card (and in the log) and nothing is written. Cancel, the tint and the back key close it.
// The component lives on a holder over the other screens that is never switched off; the tint and
// card are its child, shown and hidden.
#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "engine/Texture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/services/FileChooser.h"
#include "game/ImportPreviewImage.h"
#include "game/ImportPreviewWork.h"
#include "studio/BackgroundRemover.h"
#include "studio/ColorReducer.h"
#include "studio/PictureImporter.h"
#include "studio/PictureScaler.h"
#include "studio/RgbaImage.h"
#include "studio/ThreadCatalogue.h"

class AnimationController;
class CanvasController;
class CropFrame;
class Canvas;
class LocalizationController;
class MenuPanel;
class ModelController;
class MyButton;
class MyPicturesImporter;
class RectTransform;
class SceneObject;
class SpriteAtlas;
class UiButton;
class UiImage;
class UiSlider;
class UiText;

class ImportDialog final : public Component {
public:
    static constexpr float CARD_WIDTH = 860;
    static constexpr float CARD_HEIGHT = 1700;
    static constexpr float PREVIEW_SIDE = 380;
    // A step of brightness, contrast or saturation, in percent; a notch of the wheel's zoom.
    static constexpr int ADJUST_STEP = 10;
    static constexpr double ZOOM_STEP = 1.1;
    // Stitches per inch of the fabric the finished size is given for (14-count Aida).
    static constexpr double AIDA_COUNT = 14;  // the preview's long side, in canvas units
    // How long the card says the picture was saved before it closes.
    static constexpr float DONE_SECONDS = 1.2f;
    // A typed path longer than this is cut.
    static constexpr size_t MAX_PATH_BYTES = 4096;
    // How often an open file chooser is asked whether the player chose.
    static constexpr float CHOOSER_POLL_SECONDS = 0.1f;
    // The share of a frame the preview's steps may take (the first step always runs).
    static constexpr std::chrono::microseconds PREVIEW_STEP_BUDGET{6000};

    enum class Mode {
        Closed,
        Path,      // a field for the file's path, where no file chooser is found
        Settings,  // the preview and its settings
        Failed     // the file cannot become a picture: the reason, and cancel
    };

    struct Parts {
        SceneObject* holder = nullptr;  // never switched off: the component goes here
        SceneObject* dialog = nullptr;  // the tint and card, switched on and off
        UiButton* tint = nullptr;
        UiImage* preview = nullptr;
        RectTransform* previewBox = nullptr;  // shown with the settings
        RectTransform* settings = nullptr;    // the three rows
        RectTransform* pathBox = nullptr;     // the prompt and the field
        UiText* pathText = nullptr;           // what was typed, and the caret
        MyButton* cellsLess = nullptr;
        MyButton* cellsMore = nullptr;
        UiText* cellsValue = nullptr;
        MyButton* coloursLess = nullptr;
        MyButton* coloursMore = nullptr;
        UiText* coloursValue = nullptr;
        UiButton* backgroundRow = nullptr;
        UiSlider* backgroundSwitch = nullptr;
        MyButton* brightnessLess = nullptr;
        MyButton* brightnessMore = nullptr;
        UiText* brightnessValue = nullptr;
        MyButton* contrastLess = nullptr;
        MyButton* contrastMore = nullptr;
        UiText* contrastValue = nullptr;
        MyButton* saturationLess = nullptr;
        MyButton* saturationMore = nullptr;
        UiText* saturationValue = nullptr;
        MyButton* cropLess = nullptr;
        MyButton* cropMore = nullptr;
        UiText* cropValue = nullptr;
        CropFrame* cropFrame = nullptr;  // drag and wheel on the preview
        UiText* finishedSize = nullptr;  // stitches and size on Aida, under the preview
        UiButton* tidyRow = nullptr;
        UiSlider* tidySwitch = nullptr;
        MyButton* ok = nullptr;
        RectTransform* okRect = nullptr;
        MyButton* cancel = nullptr;
        RectTransform* cancelRect = nullptr;
        UiText* message = nullptr;
        // The texts that show a text table's entry, with their keys.
        std::vector<std::pair<UiText*, std::string>> texts;
        // Laid out left to right; mirrored for a right-to-left language.
        std::vector<RectTransform*> mirrored;
        std::vector<UiText*> leftAligned;
        RectTransform* switchRect = nullptr;
        RectTransform* tidySwitchRect = nullptr;
    };

    // Builds the holder, the tint and the card over the whole canvas.
    static Parts Build(Canvas& canvas, SpriteAtlas& atlas, const std::string& assetsPath);

    struct Wiring {
        Parts parts;
        ModelController* modelController = nullptr;
        LocalizationController* localizationController = nullptr;
        AnimationController* animationController = nullptr;
        CanvasController* canvasController = nullptr;
        MenuPanel* menuPanel = nullptr;
        MyPicturesImporter* importer = nullptr;  // saves the picture
    };
    void Wire(Wiring wiring);

    // The menu's My pictures button: the desktop's file chooser when there is one, else the
    // typed path.
    void Choose();
    // Opens with the picture file at `path` (a dropped or chosen file); one already open waits
    // its turn.
    void OpenFile(const std::string& path);
    // Opens the typed-path field.
    void OpenPath();
    void Close();
    bool IsOpen() const;
    Mode GetMode() const { return _mode; }

    // The settings; each redoes the preview.
    void SetCells(int cells);
    void SetColours(int colours);
    void SetRemoveBackground(bool remove);
    void SetTidy(bool tidy);
    // Brightness, contrast and saturation in percent (clamped to -50..50), the crop's shape,
    // and the framed part moved (by shares of the photo) or zoomed (by a factor).
    void SetBrightness(int percent);
    void SetContrast(int percent);
    void SetSaturation(int percent);
    void SetCropShape(PictureAdjuster::Shape shape);
    void MoveCrop(double dx, double dy);
    void ZoomCrop(double factor);
    const PictureImporter::Settings& GetSettings() const { return _settings; }
    // The picture as OK would save it, once the preview for the current settings is done.
    const std::optional<PictureImporter::Result>& Preview() const { return _preview; }
    bool IsPreviewReady() const { return _preview.has_value() && _work.IsIdle(); }
    // What the card says now (empty when nothing is to be said).
    const std::string& Message() const { return _message; }
    const std::string& TypedPath() const { return _typed; }
    bool IsChoosing() const { return _chooser.IsOpen(); }
    const Parts& GetParts() const { return _w.parts; }

    // OK: in the path field, opens the typed file; with a preview, saves it. False when
    // nothing was saved or opened.
    bool Confirm();

    void OnClickOk();
    void OnClickCancel();
    void OnClickCellsLess();
    void OnClickCellsMore();
    void OnClickColoursLess();
    void OnClickColoursMore();
    void OnClickBackground();
    void OnClickTidy();
    void OnClickBrightnessLess();
    void OnClickBrightnessMore();
    void OnClickContrastLess();
    void OnClickContrastMore();
    void OnClickSaturationLess();
    void OnClickSaturationMore();
    void OnClickCropLess();
    void OnClickCropMore();

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    // The first start's tutorial runs: a dropped picture waits for its end.
    bool InTutorial() const;
    // The buttons' clicks come here while `on`.
    template <void (ImportDialog::*Handler)()>
    void Listen(auto* button, bool on);
    void ListenToButtons(bool on);
    void Show(Mode mode);
    void Refuse(const std::string& reason, std::string_view key);
    void SetMessage(const std::string& text);
    std::string Text(std::string_view key) const;
    void ApplyDirection();
    void ShowSettings();
    void StartPreview();
    // Brightness, contrast or saturation, the one `field` names, to `percent` (clamped).
    void SetAdjustment(int PictureAdjuster::Adjustments::*field, int percent);
    // A setting of the adjustments changed: the framed photo is made again and the preview.
    void Adjusted(bool reframe);
    void OnCropDrag(Vec2 delta);
    void OnCropZoom(float notches);
    void ShowPreview();
    void TakePreview();
    void ReleasePreview();
    void TypeInto();
    Sequence CloseWhenDone();
    Sequence WatchChooser();

    Wiring _w;
    Mode _mode = Mode::Closed;
    bool _busy = false;  // saved: waiting to close
    bool _mirrored = false;
    std::string _message;
    std::string _typed;
    std::string _source;               // the file shown
    std::deque<std::string> _waiting;  // files dropped while open or during the tutorial
    FileChooser _chooser;

    RgbaImage _photo;
    PictureImporter::Settings _settings;
    ImportPreviewWork _work;
    std::optional<PictureImporter::Result> _preview;

    ImportPreviewImage _image;
    SequenceHandle _closing;
    SequenceHandle _watching;
};
