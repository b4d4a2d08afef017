// The interface language and what follows from it (texts, label set, keyboard layout, reading
// direction). This is its least form so far: the chosen language and the reading direction, set
// by the scene; choosing from the device language comes with the localization work.
#pragma once

#include "engine/Component.h"
#include "localization/Langugaes.h"

class LocalizationController : public Component {
public:
    // The chosen language.
    Langugaes Lang() const { return _lang; }
    // Left to right for every language but Arabic.
    bool IsLTR() const { return _lang != Langugaes::ar; }
    // Chooses the language (until the device language is read here).
    void SetLanguage(Langugaes lang) { _lang = lang; }

protected:
    Langugaes _lang = Langugaes::en;
};
