// The game scene's catalogue and levels (GameScene): the collections found under the assets,
// whether a level exists, opening a level, the window's icon and the layout report.
#include "game/GameScene.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <system_error>

#include "ads/AdsController.h"
#include "ads/BannerStrip.h"
#include "ads/FullScreenAd.h"
#include "ads/InAppReviewController.h"
#include "ads/ReviewDialog.h"
#include "aids/AidsController.h"
#include "aids/AidsSettings.h"
#include "aids/BoardAids.h"
#include "aids/BoardViewMover.h"
#include "aids/CellCursor.h"
#include "aids/GamepadInputController.h"
#include "aids/NextCellGuide.h"
#include "aids/PlayAidsButtons.h"
#include "aids/UndoController.h"
#include "aids/ViewResume.h"
#include "board/BoardArt.h"
#include "board/BoardBuilder.h"
#include "board/ColorsPanel.h"
#include "board/GridMesh.h"
#include "board/PixelsController.h"
#include "board/ProgressBar.h"
#include "core/CollectionIndex.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/render/BackgroundQuad.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/BannerScreen.h"
#include "game/ExitScreen.h"
#include "game/ExportDialog.h"
#include "game/FullScreenAdScreen.h"
#include "game/GameScreen.h"
#include "game/GamepadHintScreen.h"
#include "game/HelpScreen.h"
#include "game/ImportDialog.h"
#include "game/LayoutReporter.h"
#include "game/MenuScreen.h"
#include "game/PictureExport.h"
#include "game/ReviewScreen.h"
#include "game/SettingsScreen.h"
#include "game/UiKit.h"
#include "input/BackgroundMover.h"
#include "input/ButtonLoupe.h"
#include "input/ButtonMinus.h"
#include "input/ButtonPlus.h"
#include "input/CameraFitter.h"
#include "input/GameManager.h"
#include "input/InputController.h"
#include "input/KeyboardInputController.h"
#include "input/MainCamera.h"
#include "localization/LocalizationController.h"
#include "localization/Texts.h"
#include "menu/MenuPanel.h"
#include "menu/MorePanel.h"
#include "screens/AudioController.h"
#include "screens/CanvasController.h"
#include "screens/Confetti.h"
#include "screens/GamePanel.h"
#include "screens/SettingsPanel.h"
#include "studio/MyPicturesCollection.h"
#include "studio/MyPicturesImporter.h"
#include "uikit/AnimationController.h"
#include "uikit/MyButton.h"

// Turns the assets' folders into a numbered catalogue and opens levels from it. FindCollections
// gives a sorted list of folders, and a folder's place in that list is the collection number
// HasLevel checks, counting the folder's pictures to test the level number as well. OpenOnStart
// does not open anything itself: it leaves a StartLevel component that calls OpenLevel on its
// first frame. OpenLevel checks the collection against the model's images, selects it, loads the
// picture and then triggers LEVEL_SELECTED. WindowIcon, which draws a picture by formula, and
// ReportLayout, which passes the scene's parts to a LayoutReporter, stand apart from that path.
std::vector<std::string> GameScene::FindCollections(const std::string& assetsPath) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(assetsPath) / "collections";
    // The set sorts the names and drops duplicates, so a folder that is both listed and on disk
    // takes one slot. With "02-b" listed and "01-a" and "02-b" on disk, the result is 01-a as 0
    // and 02-b as 1.
    std::set<std::string> names;
    // Every folder that index.json lists keeps its slot, even when it is missing or cannot be
    // read, so the collections after it keep their save files.
    const fs::path indexPath = root / "index.json";
    // The overloads that take an error code report a missing or closed folder through it instead
    // of throwing.
    std::error_code ec;
    if (fs::exists(indexPath, ec)) {
        std::string error;
        if (std::optional<std::vector<CollectionIndex::Entry>> entries =
                CollectionIndex::Read(indexPath.string(), error)) {
            for (const CollectionIndex::Entry& entry : *entries) {
                names.insert(entry.folder);
            }
        } else {
            // A bad index is not fatal: names is still empty here, and the scan below fills it
            // from the disk.
            Log::Warning(FormatText("'{0}' is unreadable ({1}); the collections are the folders found",
                                    {indexPath.string(), error}));
        }
    }
    // The scan runs even after the index was read, so a folder on disk that is not listed gets a
    // slot too. Its name decides where: the collections that sort after it move up by one number.
    fs::directory_iterator it(root, ec);
    if (ec) {
        // When the folder cannot be opened but the index gave names, those names are still
        // returned, so the warning is left for an empty result.
        if (names.empty()) {
            Log::Warning(FormatText("No collections found under '{0}/collections': {1}",
                                    {assetsPath, ec.message()}));
        }
    } else {
        for (const fs::directory_entry& entry : it) {
            std::string name = entry.path().filename().string();
            // A collection's name is two digits and at least one more character: "01-cats" passes,
            // "01" and "x1-cats" do not. The size test stands before name[0] and name[1] are read,
            // and the casts keep isdigit away from negative values, for which it is undefined.
            if (entry.is_directory(ec) && name.size() > 2 &&
                std::isdigit(static_cast<unsigned char>(name[0])) &&
                std::isdigit(static_cast<unsigned char>(name[1]))) {
                names.insert(name);
            }
        }
    }
    std::vector<std::string> folders;
    for (const std::string& name : names) {
        // The paths are relative to the assets folder. HasLevel joins them to assetsPath again and
        // takes the last part as the name to show.
        folders.push_back("collections/" + name);
    }
    return folders;
}

// Writes error only when it returns false. The checks go from the whole catalogue to the
// collection and then to the level, so the later ones can index folders without a further test.
bool GameScene::HasLevel(const std::string& assetsPath, int collection, int level,
                         std::string& error) {
    namespace fs = std::filesystem;
    const std::vector<std::string> folders = FindCollections(assetsPath);
    if (folders.empty()) {
        error = "there are no collections under '" + assetsPath + "/collections'";
        return false;
    }
    if (collection < 0 || collection >= static_cast<int>(folders.size())) {
        error = "there is no collection " + std::to_string(collection) + "; the collections are";
        // Lists the valid numbers with their names, as in "there is no collection 5; the
        // collections are 0 (01-a), 1 (02-b)".
        for (size_t i = 0; i < folders.size(); ++i) {
            error += (i == 0 ? " " : ", ") + std::to_string(i) + " (" +
                     fs::path(folders[i]).filename().string() + ")";
        }
        return false;
    }
    int pictures = 0;
    std::error_code ec;
    // A folder that the index lists but the disk lacks sets ec at once, so the loop is skipped and
    // the collection counts as having no levels.
    for (fs::directory_iterator
             it(fs::path(assetsPath) / folders[static_cast<size_t>(collection)], ec),
         end;
         !ec && it != end; it.increment(ec)) {
        std::string ext = it->path().extension().string();
        // Lower case makes ".PNG" count like ".png".
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // The conditional binds last: both tests together choose between adding 1 and adding 0.
        pictures += it->is_regular_file(ec) && ext == ".png" ? 1 : 0;
    }
    // Levels count from 0, so 12 pictures allow 0 to 11, and an empty collection refuses every
    // number.
    if (level < 0 || level >= pictures) {
        const std::string name = fs::path(folders[static_cast<size_t>(collection)]).filename();
        error = "collection " + std::to_string(collection) + " (" + name + ") has " +
                (pictures == 0 ? std::string("no levels")
                               : "levels 0 to " + std::to_string(pictures - 1)) +
                ", not " + std::to_string(level);
        return false;
    }
    return true;
}

// Paints each pixel from its distance to the shapes, in layers: cloth, holes, dark rim, cross. The
// rounded outline goes into the alpha at the end.
std::shared_ptr<const Texture> GameScene::WindowIcon() {
    constexpr int SIDE = 256;
    constexpr float CORNER = 48;      // the square's rounded corners
    constexpr float HALF_WIDTH = 26;  // of each bar of the cross
    constexpr float REACH = 70;       // from the centre to a bar's rounded end
    auto icon = std::make_shared<Texture>();
    icon->name = "icon";
    icon->width = SIDE;
    icon->height = SIDE;
    icon->pixels.resize(static_cast<size_t>(SIDE) * SIDE);
    const Color linen = UiKit::PANEL;
    const Color rose = UiKit::ROSE;
    const Color ink = UiKit::INK;
    // Turns a signed distance in pixels into an edge one pixel wide: -0.5 or less gives 1, 0 gives
    // 0.5, and 0.5 or more gives 0.
    auto coverage = [](float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); };
    auto mix = [](Color a, Color b, float t) {
        return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                     a.a + (b.a - a.a) * t};
    };
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) {
            // Measured from the middle of the image to the middle of the pixel, so x runs from
            // -127.5 to 127.5 and the shapes come out symmetrical.
            const float px = static_cast<float>(x) + 0.5f - SIDE * 0.5f;
            const float py = static_cast<float>(y) + 0.5f - SIDE * 0.5f;
            // The rounded square: its signed distance, outside positive.
            const float qx = std::fabs(px) - (SIDE * 0.5f - CORNER);
            const float qy = std::fabs(py) - (SIDE * 0.5f - CORNER);
            // qx and qy are measured from an inner square reaching 128 - 48 = 80 from the centre.
            // The corner pixel has 47.5 for both, so its distance is 67.2 - 48 = 19.2, outside;
            // the middle of an edge has 47.5 - 48 = -0.5, still fully covered.
            const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                                  std::min(std::max(qx, qy), 0.0f) - CORNER;
            Color c = linen;
            // The holes of the cloth, as on the board's background.
            if ((x % 32 < 4) && (y % 32 < 4)) {
                c = mix(linen, ink, 0.12f);
            }
            // Two bars from corner to corner, with round ends: a capsule each.
            float bars = 1e9f;
            for (float sign : {1.0f, -1.0f}) {
                // 0.7071 is 1 / sqrt(2), which makes the diagonal a unit vector. The pixel is
                // projected on it and clamped to the bar's ends: (100, 100) gives 141.4, cut to
                // 70, so the nearest point is (49.5, 49.5) and the distance 71.4 - 26 = 45.4. The
                // smaller of the two bars' distances joins them into one cross.
                const float along = std::clamp((px + sign * py) * 0.70710678f, -REACH, REACH);
                const float ax = along * 0.70710678f;
                const float ay = sign * along * 0.70710678f;
                bars = std::min(bars, std::hypot(px - ax, py - ay) - HALF_WIDTH);
            }
            // Taking 6 off the distance widens the cross by 6 pixels. The rim is painted before
            // the rose, which then covers all but its outer band.
            c = mix(c, ink, coverage(bars - 6) * 0.35f);  // a dark rim, so it reads small
            c = mix(c, rose, coverage(bars));
            // Set last because mix blends alpha as well and would change it.
            c.a = coverage(outside);
            icon->pixels[static_cast<size_t>(y) * SIDE + static_cast<size_t>(x)] = c;
        }
    }
    return icon;
}

namespace {

// Opens a chosen level at its first frame, after the model's "SAVE_LOADED" (it is created last).
class StartLevel final : public Component {
public:
    // The scene is held by reference, so it must outlive this component.
    StartLevel(GameScene& game, int collection, int level)
        : _game(game), _collection(collection), _level(level) {}

protected:
    void OnFirstFrame() override { _game.OpenLevel(_collection, _level); }

private:
    GameScene& _game;
    int _collection;
    int _level;
};

}  // namespace

// Needs the canvas and model controllers to be made already. The tutorial is skipped now, while
// the level waits for the first frame.
void GameScene::OpenOnStart(int collection, int level) {
    // The picture asked for comes first; a first start's tutorial waits for the next start.
    canvasController->SkipFirstStartTutorial();
    modelController->Object().AddComponent<StartLevel>(*this, collection, level);
}

// Call it after the wiring: progressBarRect is filled by WireBoard, and exitYes, exitNo and
// aidsSettingsRows by WireScreens. The reporter gets the pointers as they are at this moment.
void GameScene::ReportLayout() {
    modelController->Object().AddComponent<LayoutReporter>()->Wire(
        {.camera = camera,
         .pixelsController = pixelsController,
         .colorsPanel = colorsPanel,
         .progressBar = progressBarRect,
         .menuPanel = menuPanel,
         .gamePanel = gamePanel,
         .settingsPanel = settingsPanel,
         .aidsRows = aidsSettingsRows,
         .canvasController = canvasController,
         .exitYes = exitYes,
         .exitNo = exitNo,
         .aidsButtons = playAidsButtons,
         .fullScreenAd = fullScreenAd,
         .exportDialog = exportDialog});
}

void GameScene::OpenLevel(int collection, int level) {
    SaveData& data = modelController->Data();
    const int count = static_cast<int>(modelController->Images().size());
    // The range is tested before the index is used. A collection can hold a slot and still have no
    // pictures, so an empty one is refused too, before the saved choice is touched.
    if (collection < 0 || collection >= count ||
        modelController->Images()[static_cast<size_t>(collection)].empty()) {
        Log::Error(
            FormatText("No collection {0} with pictures to open", {std::to_string(collection)}));
        return;
    }
    // Through the menu's own choice of collection: its tab, its tiles and the saved collection
    // agree when the player comes back to the menu.
    if (menuPanel) {
        menuPanel->SelectCollection(collection);
    } else {
        // Data() gives a reference, so this writes into the model's own data.
        data.CollectionIndex = collection;
    }
    // The call is given just the level number, so the collection has to be chosen before it. The
    // event follows the load, so its listeners run with the load already requested.
    modelController->LoadLevelImage(level);
    EventManager::TriggerEvent(Events::LEVEL_SELECTED);
}
