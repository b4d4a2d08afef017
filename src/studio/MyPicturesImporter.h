// Brings the player's own pictures into "My pictures": a file dropped on the game's window goes
// to the import dialog (or, without one, is imported at once with the usual settings: 64 cells
// on its long side, up to 16 colours); a finished picture is saved in the data folder and added
// to the collection at once, whose tab then shows. What cannot be imported is logged with its
// reason and nothing is written. One per scene, on an object that is never switched off.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "studio/PictureImporter.h"

class ModelController;

class MyPicturesImporter final : public Component {
public:
    struct Wiring {
        ModelController* modelController = nullptr;
        // Shows a picture that came into My pictures (collection `myPictures`) on the menu:
        // its tab, and the new tile when `selected` (that collection is the one shown).
        std::function<void(int myPictures, bool selected)> showMyPicture;
        // Where a dropped file goes (the import dialog); unset: it is imported at once.
        std::function<void(const std::string&)> openDropped;
    };

    // Sets the scene values; called by game/ before start-up.
    void Wire(Wiring wiring);
    // Imports the file at `path` with `settings`; false with the reason (also logged). A
    // pattern file (.oxs) comes in as it is, its own threads and stitches, without settings.
    bool Import(const std::string& path, const PictureImporter::Settings& settings,
                std::string& error);
    // Saves `picture` (made from the file `source`) into My pictures and shows it there; false
    // with the reason (also logged) when it cannot be written.
    bool Save(const std::string& source, Texture picture, std::string& error);
    // What the last import said: the saved picture's path, or why it was refused.
    const std::string& LastMessage() const { return _lastMessage; }

protected:
    void OnFrame() override;

private:
    // Reads the pattern file at `path` (OxsReader) and saves it.
    bool ImportPattern(const std::string& path, std::string& error);
    // Says why `path` was not imported (in `error`, LastMessage and the log); false.
    bool Refuse(const std::string& path, const std::string& why, std::string& error);
    ModelController* _modelController = nullptr;
    std::function<void(int myPictures, bool selected)> _showMyPicture;
    std::function<void(const std::string&)> _openDropped;
    std::string _lastMessage;
};
