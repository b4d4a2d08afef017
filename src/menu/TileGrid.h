// The menu's grid of level tiles: one tile per picture of the current collection, made from the
// scene's template on every collection choice (and a more-games tile after them when there are
// games to list), with their locks, stitched shares and thumbnails. The tiles of the first
// screen get their thumbnails with the grid, the others a few per frame after it, so a
// collection change costs what the player sees. It also sizes the grid for the window (larger
// tiles on a wide one, room for the bottom inset and the banner). A plain part of MenuPanel,
// which owns it and hosts its sequences; it owns the tiles' thumbnails.
#pragma once

#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "engine/Vec.h"
#include "engine/render/Sprite.h"

class ButtonMore;
class LevelPanel;
class LevelThumbnails;
class MenuPanel;
class Renderer;
struct MenuParts;

class TileGrid {
public:
    TileGrid(MenuPanel& menu, MenuParts& parts);
    ~TileGrid();
    TileGrid(const TileGrid&) = delete;
    TileGrid& operator=(const TileGrid&) = delete;

    // Makes the thumbnails' store (the menu's creation).
    void MakeThumbnails(Renderer* renderer);
    // Makes the tiles of the current collection afresh.
    void Populate();
    // Locks, stitched shares and thumbnails of the tiles shown, as they stand in the save data.
    void Refresh();
    // The tiles' cell, spacing and wheel step for this window: as the scene made them, grown on
    // a wide window to WIDE_TILE_PX. Whether the cell changed.
    bool FitTiles();
    // The grid's padding: its own above and below, and `bottomExtraPx` screen pixels more below
    // (the banner) over the bottom inset.
    void SetPadding(float bottomExtraPx);
    // Brings the grid's scroll position back into its range (its viewport or content changed).
    void KeepInRange();
    // Whether the picture of tile `index` can be opened.
    bool IsUsable(int index) const;

    const std::vector<Ref<LevelPanel>>& Panels() const { return _panels; }
    // Tile `index`, null when there is none.
    LevelPanel* Panel(int index) const;
    ButtonMore* GetButtonMore() const { return _buttonMore.Get(); }
    const LevelThumbnails& Thumbnails() const { return *_thumbnails; }
    // Tiles whose thumbnails are shown (the others are still being made).
    size_t ThumbnailsShown() const { return _thumbnailsShown; }

private:
    // Screen pixels per canvas unit.
    float CanvasScale() const;
    // Stitched share and thumbnail of tile `index`.
    float ProgressOf(int index);
    SpritePtr ThumbnailOf(int index);
    // Tiles that can be on screen while the grid is at its top: their thumbnails are made with
    // the grid, the others a few per frame after it.
    int TilesInFirstScreen(int tileCount) const;
    Sequence FillThumbnails();
    void SetMorePanelLocal();
    // An unavailable tile's caption in the player's language.
    void LocalizeUnavailable(LevelPanel& tile);

    MenuPanel& _menu;
    MenuParts& _p;
    // The grid's cell, spacing and wheel step as the scene made them (read at the first layout).
    Vec2 _tileCell{}, _tileSpacing{};
    float _tileWheelStep = 0;
    bool _tileSizeRead = false;
    std::vector<Ref<LevelPanel>> _panels;
    // Tiles [0, _thumbnailsShown) show their thumbnails; the rest get theirs from
    // _fillThumbnails, THUMBNAILS_PER_FRAME a frame.
    size_t _thumbnailsShown = 0;
    SequenceHandle _fillThumbnails;
    Ref<ButtonMore> _buttonMore;
    std::unique_ptr<LevelThumbnails> _thumbnails;
};
