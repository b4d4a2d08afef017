// Imports the pictures a player drops on the game's window into "My pictures": each PNG or JPEG
// dropped becomes a picture with the import's usual settings (64 cells on its long side, up to
// 16 colours), saved in the data folder and added to the collection at once, so its tab shows it
// when the menu comes back. What cannot be imported is logged with its reason and nothing is
// written. One per scene, on an object that is never switched off.
#pragma once

#include <string>

#include "engine/Component.h"
#include "studio/PictureImporter.h"

class MenuPanel;
class ModelController;

class MyPicturesImporter final : public Component {
public:
    struct Wiring {
        ModelController* modelController = nullptr;
        MenuPanel* menuPanel = nullptr;
    };

    // Sets the scene values; called by game/ before start-up.
    void Wire(Wiring wiring);
    // Imports the file at `path` with `settings`; false with the reason (also logged).
    bool Import(const std::string& path, const PictureImporter::Settings& settings,
                std::string& error);
    // What the last import said: the saved picture's path, or why it was refused.
    const std::string& LastMessage() const { return _lastMessage; }

protected:
    void OnFrame() override;

private:
    ModelController* _modelController = nullptr;
    MenuPanel* _menuPanel = nullptr;
    std::string _lastMessage;
};
