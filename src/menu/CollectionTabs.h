// The menu's collection tabs: one tab per collection in a strip that scrolls sideways in the
// drawer. It shows the tabs of the collections the catalogue has (My pictures joins with its
// first picture), marks the selected one, keeps it in sight, and orders the strip from the right
// in a right-to-left language (once, by the launch or the first show). A plain part of MenuPanel,
// which owns it.
#pragma once

struct MenuParts;

class CollectionTabs {
public:
    explicit CollectionTabs(MenuParts& parts) : _p(parts) {}

    // Shows the tabs of the collections in the catalogue, and only those.
    void ShowTabs();
    // Marks tab `index` as the selected one.
    void Select(int index);
    // Scrolls the strip to the selected collection's tab.
    void ScrollTabs();
    // Scrolls the strip and, right to left, orders it from the right.
    void UpdateCollections();
    // UpdateCollections, the first time only.
    void UpdateTabsOnce();

private:
    MenuParts& _p;
    bool _tabsUpdated = false;
};
