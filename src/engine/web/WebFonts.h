// The fonts the browser build draws with: one file per script family (cut down to the characters
// the game writes), as the desktop takes them from fontconfig. The page's data package carries
// the Latin ones; the others lie beside the page and are fetched the first time a text needs
// them (a language, a picture's name), the texts drawn again once they are there.
#pragma once

#include <string>

#include "engine/sdl/SdlTextEngine.h"

namespace WebFonts {

// The text engine's configuration for the fonts in `folder`; fontconfig is not asked.
SdlTextEngineConfig Config(const std::string& folder);

}  // namespace WebFonts
