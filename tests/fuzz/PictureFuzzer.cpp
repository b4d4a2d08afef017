// libFuzzer target for the picture loader: any bytes under a .png name must load as a texture
// of a sane size whose opaque cells the catalogue can count, or be refused with a warning.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "core/LevelImage.h"
#include "engine/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::QuietLog log;
    static fuzz::MemoryFile file;
    std::shared_ptr<const Texture> picture = Resources::LoadPicture(file.Hold(data, size));
    if (!picture) {
        return 0;
    }
    if (picture->width <= 0 || picture->height <= 0 || picture->width > Resources::MAX_SIDE ||
        picture->height > Resources::MAX_SIDE ||
        picture->pixels.size() != static_cast<size_t>(picture->width) * picture->height) {
        __builtin_trap();
    }
    // What the catalogue does with every picture it loads.
    LevelImage level(*picture);
    if (level.PixelsCount < 0 || level.PixelsCount > picture->width * picture->height ||
        !level.Pixels || static_cast<int>(level.Pixels->size()) != level.PixelsCount) {
        __builtin_trap();
    }
    return 0;
}
