// The layout step of the UI: the layout components of one rectangle applied in their order. A
// grid's or a text's fitter sizes the rectangle before its children are placed, the grid then
// places them; a fitter that takes the children's bounds sizes it after they are laid out. The
// canvas snapshot calls the two halves as it walks each rectangle, so layout and placement take
// one walk; Run does a whole subtree on its own. Stateless.
#pragma once

class RectTransform;

class LayoutPass {
public:
    // Layout that must happen before the children are read: fitters on grids and texts, grids.
    static void BeforeChildren(RectTransform& rect);
    // Layout that needs the children laid out: fitters on the children's bounds. True when the
    // rectangle's size changed, so what was placed inside it is out of date.
    static bool AfterChildren(RectTransform& rect);
    // Lays out `root` and everything active below it.
    static void Run(RectTransform& root);
};
