// The fonts the browser build draws with: the page's data package carries one file per script
// family (cut down to the characters the game writes), as the desktop takes them from
// fontconfig.
#pragma once

#include <string>

#include "engine/sdl/SdlTextEngine.h"

namespace WebFonts {

// The text engine's configuration for the fonts in `folder`; fontconfig is not asked.
SdlTextEngineConfig Config(const std::string& folder);

}  // namespace WebFonts
