// The menu's collections drawer under the title bar: the collections button opens and closes it
// (the player's choice lasts in the save), the grid of tiles moving down and shrinking to make
// room, or growing back, while the button's arrow turns. A plain part of MenuPanel, which owns
// it and hosts its sequences.
#pragma once

#include "engine/Sequence.h"
#include "engine/Vec.h"

class MenuPanel;
class TileGrid;
struct MenuParts;

class CollectionDrawer {
public:
    CollectionDrawer(MenuPanel& menu, MenuParts& parts, TileGrid& grid)
        : _menu(menu), _p(parts), _grid(grid) {}

    // Whether the drawer is open (as the save has it).
    bool IsOpen() const;
    // The drawer and the arrow as the loaded save has them, without a move.
    void SetFromSave();
    // The collections button: opens or closes the drawer.
    void OnClickCollectionsButton();
    // Stops a move that runs (a new layout puts everything in place).
    void Stop();

private:
    Sequence ShowCollections();
    Sequence HideCollections();
    Sequence DrawerAnim(Vec2 drawerTo, Vec2 scrollTo, float scrollHeight, bool deactivateAtEnd);

    MenuPanel& _menu;
    MenuParts& _p;
    TileGrid& _grid;
    SequenceHandle _collectionAnim;
};
