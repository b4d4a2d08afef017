// The game screen's share button and its dialog: the button (over the find button, hidden in
// the tutorial) opens a tint and a cream card offering the picture in its stitched look (PNG),
// the finished piece (PNG), in builds that draw charts its printable chart (PDF) with a row of
// the chart's choices (style, paper, strands, fabric; each tap moves to the next), and its
// pattern file (.oxs), plus cancel. A choice writes the
// file for the picture on the board into the data folder's exports folder and the card then
// says where it went, or why nothing was written. The tint, cancel and the back key close it.
// The component lives on the game screen's holder, which is never switched off; the button and
// the dialog sit under the screen's root and show and hide with it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Vec.h"
#include "game/PictureExport.h"

class AnimationController;
class Canvas;
class LocalizationController;
class ModelController;
class MyButton;
class RectTransform;
class SceneObject;
class SpriteAtlas;
class UiButton;
class UiText;

class ExportDialog final : public Component {
public:
    static constexpr float CARD_WIDTH = 820;
    static constexpr float CARD_HEIGHT = 1000;

    struct Parts {
        MyButton* open = nullptr;           // the share button
        RectTransform* openRect = nullptr;  // shown and hidden
        SceneObject* dialog = nullptr;      // the tint and card, switched on and off
        UiButton* tint = nullptr;
        MyButton* picture = nullptr;
        MyButton* finished = nullptr;
        MyButton* chart = nullptr;  // null in builds without charts
        // The chart's choices, each with its label (null without charts).
        MyButton* style = nullptr;
        MyButton* paper = nullptr;
        MyButton* strands = nullptr;
        MyButton* fabric = nullptr;
        UiText* styleText = nullptr;
        UiText* paperText = nullptr;
        UiText* strandsText = nullptr;
        UiText* fabricText = nullptr;
        MyButton* pattern = nullptr;
        MyButton* cancel = nullptr;
        UiText* message = nullptr;  // where the file went, or why not
        // The texts that show a text table's entry, with their keys.
        std::vector<std::pair<UiText*, std::string>> texts;
    };

    // Builds the button at `position` from the bottom-left corner of `panel` (a game screen
    // button's square of `side`) and the dialog over the whole panel.
    static Parts Build(RectTransform* panel, Canvas& canvas, SpriteAtlas& atlas,
                       const std::string& assetsPath, Vec2 position, float side);

    struct Wiring {
        Parts parts;
        ModelController* modelController = nullptr;
        LocalizationController* localizationController = nullptr;
        AnimationController* animationController = nullptr;
        // The collection folders in collection order; "My pictures" follows them.
        std::vector<std::string> collections;
    };
    void Wire(Wiring wiring);

    bool IsOpen() const;
    void Open();
    void Close();
    // Writes the picture on the board as `kind` and shows what came of it.
    PictureExport::Result Export(PictureExport::Kind kind);
    // What the card says now (empty until a choice is made).
    const std::string& Message() const { return _message; }
    // The share button on the game screen (for the layout report).
    MyButton* ShareButton() const { return _w.parts.open; }
    // The chart's choices as they stand.
    const PictureExport::ChartChoices& Choices() const { return _choices; }

    void OnClickOpen();
    void OnClickPicture();
    void OnClickFinished();
    void OnClickChart();
    void OnClickPattern();
    void OnClickStyle();
    void OnClickPaper();
    void OnClickStrands();
    void OnClickFabric();

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;

private:
    void SetMessage(const std::string& text);
    // Shows the chart's choices in the labels, in the current language.
    void ShowChoices();

    Wiring _w;
    PictureExport::ChartChoices _choices;
    int _shown = -1;  // whether the button shows now; -1 before the first look
    std::string _message;
};
