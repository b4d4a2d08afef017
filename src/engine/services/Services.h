// What the platform gives the game besides the frame: where assets and the persistent data
// folder are, how files are read and written there, the screen, and the renderer. The backend
// fills it before start-up and keeps the screen fields current; it owns every pointer here.
#pragma once

#include <string>

#include "engine/render/Renderer.h"

class AdService;
class AudioPlayer;
class FileStore;
class ImageDecoder;
class FrameRenderer;
class Platform;
class QuitRequest;
class ReviewService;
class WorldRenderer;
class TextEngine;

// The drawable area as the backend reports it, in physical pixels (origin bottom-left).
struct ScreenInfo {
    int width = 540;
    int height = 960;
    ScreenRect safeArea{0, 0, 540, 960};  // the whole window on a desktop
    float dpi = 0;                        // 0 when unknown
};

struct Services {
    std::string assetsPath;          // the game's read-only resources
    std::string dataPath;            // the persistent data folder (saves)
    FileStore* files = nullptr;      // file access
    ScreenInfo screen;               // current every frame
    Renderer* renderer = nullptr;    // null when nothing is drawn (model-only runs)
    FrameRenderer* frame = nullptr;  // clears, draws the world, then the overlays (UI canvas)
    WorldRenderer* world = nullptr;  // where cameras and world renderers register; null: none
    Platform* platform = nullptr;    // device language, URLs, frame pacing
    QuitRequest* quit = nullptr;     // the one way out: window close, signals, the game's exit
    AudioPlayer* audio = nullptr;    // the one sound source
    TextEngine* text = nullptr;      // lays out and rasterises UI texts; null draws no text
    AdService* ads = nullptr;        // the advertising service; null: the game's local one
    ReviewService* review = nullptr; // the store's review flow; null: the game's local one
    ImageDecoder* images = nullptr;  // decodes the player's picture files; null: no import
};
