// What the aids that draw a mark over the board's cells share (the keyboard cursor's frame, the
// next cell's flash): the board they point at, the object their mark is made in (hidden, under
// the aids' marks object at the board's origin), plain squares of one cell to draw it with, and
// when the keys reach them (the board takes input, outside the tutorial). A base for those aids.
#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Vec.h"
#include "engine/render/Sprite.h"

class BoardViewMover;
class InputController;
class ModelController;
class PixelsController;
class SceneObject;
class SpriteRenderer;

struct BoardMarkWiring {
    BoardViewMover* view = nullptr;
    PixelsController* pixelsController = nullptr;
    InputController* inputController = nullptr;
    ModelController* modelController = nullptr;
    SceneObject* parent = nullptr;  // where the mark's object goes, at the board's origin
    SpritePtr square;               // a plain square of one cell
};

class BoardMarkAid : public Component {
protected:
    // Keeps the board's parts; called from the aid's own Wire before start-up.
    void WireMark(const BoardMarkWiring& wiring);
    // Makes the mark's object `name`, hidden, under the marks' parent. Call at creation.
    SceneObject* MakeMark(const char* name);
    // Adds a square of `colour` drawn at `order` to `mark`, at `position` and `scale` cells big.
    SpriteRenderer* AddSquare(SceneObject* mark, Color colour, int order, Vec3 position,
                              Vec3 scale);
    bool IsTutorial() const;
    // The board takes input and no tutorial runs: the aid's keys work.
    bool TakesKeys() const;

    BoardViewMover* _view = nullptr;
    PixelsController* _pixelsController = nullptr;
    InputController* _inputController = nullptr;
    ModelController* _modelController = nullptr;
    SceneObject* _parent = nullptr;
    SpritePtr _square;
};
