// The settings screen: the sound switch and the privacy page. For now it carries the flag the
// catalogue reads when the screen is left: whether any setting was changed while it was open.
#pragma once

#include "engine/Component.h"

class SettingsPanel : public Component {
public:
    // True when a setting changed since the screen was opened.
    bool WasChangeSettings = false;
};
