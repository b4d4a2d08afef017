/*
 * Builds a plain title-and-buttons menu and an empty, hidden more-games panel in one pass. Each
 * panel hangs under its own holder, which carries the component, so the panel can be switched
 * without switching the component. A press travels from the button to EventManager as an event
 * name, so the menu holds no link to the screens that react.
 */
#include "game/MenuStandIn.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/DialogLook.h"
#include "game/UiKit.h"
#include "menu/MenuPanel.h"
#include "menu/MorePanel.h"
#include "screens/MyButton.h"

MenuStandIn::Parts MenuStandIn::Build(Canvas& canvas, SpriteAtlas& atlas,
                                      const std::string& assetsPath) {
    UiKit kit = DialogLook::Kit(canvas, atlas, assetsPath);
    Parts parts;
    RectTransform* holder = RectTransform::Create(&canvas.Object(), "MenuPanel");
    holder->StretchToParent();
    RectTransform* menu = kit.Fill(holder, "Menu");
    auto* group = menu->Object().AddComponent<CanvasGroup>();
    kit.Text(kit.Place(menu, "Title", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 260}, {0, 120}),
             "Stitchbook", 80, UiKit::INK, TextAlign::Center, "en", true);
    struct Entry {
        const char* icon;
        const char* label;
        std::string_view event;
    };
    const Entry entries[] = {{"help", "Tutorial", Events::CLICK_HELP},
                             {"settings", "Settings", Events::CLICK_SETTINGS},
                             {"exit", "Leave", Events::CLICK_EXIT}};
    // Offsets from the panel's centre, 160 apart: 80, -80 and -240. With a button height of 120
    // that leaves 40 between buttons, and 60 under the title, whose lower edge is at 200.
    float y = 80;
    for (const Entry& e : entries) {
        RectTransform* r =
            kit.Place(menu, e.label, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {420, 120});
        // The event decides the colour: the exit entry gets ink, the other two rose.
        MyButton* button =
            DialogLook::Pill(kit, r, e.icon, e.label,
                             e.event == Events::CLICK_EXIT ? UiKit::INK : UiKit::ROSE)
                .button;
        // The listener outlives the loop and the entries array, so it captures this view by value;
        // a reference to e would dangle by the first press.
        const std::string_view event = e.event;
        button->onClick.AddListener([event] { EventManager::TriggerEvent(event); });
        parts.buttons.push_back(button);
        y -= 160;
    }
    parts.menuPanel = holder->Object().AddComponent<MenuPanel>();
    parts.menuPanel->Wire({.tPanel = menu, .canvasGroup = group});

    RectTransform* moreHolder = RectTransform::Create(&canvas.Object(), "MorePanel");
    moreHolder->StretchToParent();
    RectTransform* more = kit.Fill(moreHolder, "More");
    RectTransform* inside = kit.Fill(more, "Inside");
    auto* moreGroup = more->Object().AddComponent<CanvasGroup>();
    more->Object().SetActive(false);
    parts.morePanel = moreHolder->Object().AddComponent<MorePanel>();
    parts.morePanel->Wire({.tPanel = more, .insidePanel = inside, .canvasGroup = moreGroup});
    return parts;
}
