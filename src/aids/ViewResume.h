// Resume where you left off: each picture the player has begun reopens with the zoom, the
// position and the selected colour it was left with. The view is remembered (through
// AidsController, by the picture's collection folder and file name) when the picture is left for
// the menu, when the game quits, and every 30 seconds while it is open, as the autosave does; it
// is restored right after the picture is framed. A picture not begun yet (no cell stitched, or
// cleared) or finished opens framed as always, and its view is not remembered: there is nothing
// to come back to. A view that cannot be used (not a number, outside the camera's limits) or none
// at all leaves the framed view; a view left as it opened is not written again; a colour that is
// not in the picture's palette leaves the palette as it opens. Not for the tutorial. One per
// scene, created after the camera and the palette bar so that it hears "LEVEL_SELECTED" after
// they framed and filled in the picture.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "aids/AidsSettings.h"
#include "engine/Component.h"
#include "engine/Sequence.h"

class AidsController;
class BoardViewMover;
class ColorsPanel;
class ModelController;

class ViewResume : public Component {
public:
    static constexpr float REMEMBER_SECONDS = 30.0f;

    struct Wiring {
        BoardViewMover* view = nullptr;
        AidsController* aidsController = nullptr;
        ModelController* modelController = nullptr;
        ColorsPanel* colorsPanel = nullptr;
        std::vector<std::string> collections;  // resource folders, in collection order
    };
    void Wire(Wiring wiring);

    // The key of the level that is current in the catalogue ("01-animals/cat.png"); empty for
    // the tutorial or when there is none.
    std::string CurrentKey() const;
    // The view as it stands now.
    PictureView CurrentView() const;
    // Remembers the open picture's view now (nothing when no picture is open).
    void Remember();

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    // Whether the open picture is begun and not finished: only such a picture has a place to
    // come back to.
    bool IsBegun() const;
    void OnLevelSelected();
    void OnLeave();
    void OnClickHelp();
    void Restore(const PictureView& view);
    Sequence RememberEvery();

    Wiring _w;

    std::string _openKey;  // the open picture's key; empty while none is open
    // The view the picture opened with: a view left as it opened needs no remembering, so a
    // player who never moves the view writes nothing.
    PictureView _openedWith;
    std::optional<RealtimeWait> _delay;
    SequenceHandle _rememberEvery;
};
