// The menu's options panel: the options button slides it down from under the title bar over a
// dimming tint (and the screen state becomes the options), the tint or the button again slides it
// back; its buttons open help, the settings, the exit question and the import of a picture of the
// player's own, closing the panel as they go. Right to left, its row of buttons reads from the
// right. A plain part of MenuPanel, which owns it, hosts its sequences and hears the buttons for
// it.
#pragma once

#include "engine/Sequence.h"

class MenuPanel;
struct MenuParts;

class MenuOptions {
public:
    MenuOptions(MenuPanel& menu, MenuParts& parts) : _menu(menu), _p(parts) {}

    // The panel starts closed, its row mirrored in a right-to-left language (the menu's first
    // frame).
    void Start();
    // Whether the panel is open or opening (its tint button takes taps).
    bool IsOpen() const;
    void Show();
    void Hide();
    // Hides the panel when it is open or still on its way out.
    void TryClose();
    // Closes the panel at once, without its move.
    void CloseAtOnce();

    // The buttons.
    void OnClickOptionsButton();
    void OnClickTint();
    void OnClickHelp();
    void OnClickSettings();
    void OnClickExit();
    void OnClickMyPictures();

private:
    Sequence ShowAnim();
    Sequence HideAnim();
    Sequence OptionsAnim(float toY, float toAlpha, bool deactivateAtEnd);

    MenuPanel& _menu;
    MenuParts& _p;
    float _optionsPanelX = 0;
    SequenceHandle _optionsPanelAnim;
};
