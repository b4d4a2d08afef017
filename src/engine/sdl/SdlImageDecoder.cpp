/*
 * Unpacks an encoded picture held in memory into RGBA rows with no padding, top row first. The
 * outputs are written only once decoding and conversion have both succeeded; until then a failure
 * sets `error` alone.
 */
#include "engine/sdl/SdlImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

bool SdlImageDecoder::Decode(std::span<const uint8_t> bytes, int& width, int& height,
                             std::vector<uint8_t>& rgba, std::string& error) {
    if (bytes.empty()) {
        error = "the file is empty";
        return false;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!source) {
        error = SDL_GetError();
        return false;
    }
    // The 1 hands the stream over to SDL_image, which closes it even when decoding fails, so no
    // path here does.
    SDL_Surface* decoded = IMG_Load_RW(source, 1);
    if (!decoded) {
        error = std::string("not a picture that can be read (") + IMG_GetError() + ")";
        return false;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!converted) {
        error = SDL_GetError();
        return false;
    }
    width = converted->w;
    height = converted->h;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    rgba.assign(rowBytes * static_cast<size_t>(height), 0);
    SDL_LockSurface(converted);
    // Copied row by row because a surface's pitch may be larger than width * 4.
    for (int y = 0; y < height; ++y) {
        std::memcpy(rgba.data() + rowBytes * static_cast<size_t>(y),
                    static_cast<const uint8_t*>(converted->pixels) +
                        static_cast<size_t>(converted->pitch) * static_cast<size_t>(y),
                    rowBytes);
    }
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return true;
}
