/*
 * Stores the scene pointers the derived aids work with, and builds each mark as one object with
 * sprite squares beneath it. WireMark has to run first, because MakeMark and AddSquare read the
 * stored parent and sprite at the moment they are called.
 */
#include "aids/BoardMarkAid.h"

#include "core/ModelController.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "input/InputController.h"

void BoardMarkAid::WireMark(const BoardMarkWiring& wiring) {
    _view = wiring.view;
    _pixelsController = wiring.pixelsController;
    _inputController = wiring.inputController;
    _modelController = wiring.modelController;
    _parent = wiring.parent;
    _square = wiring.square;
}

SceneObject* BoardMarkAid::MakeMark(const char* name) {
    return GetScene().CreateObject(name, _parent, false);
}

SpriteRenderer* BoardMarkAid::AddSquare(SceneObject* mark, Color colour, int order,
                                        Vec3 position, Vec3 scale) {
    // The square is a child of the mark, so its position and scale are relative to it, and moving
    // or hiding the mark takes its squares along.
    SceneObject* piece = GetScene().CreateObject("Square", mark);
    auto* renderer = piece->AddComponent<SpriteRenderer>(_square, colour, order);
    Transform& t = piece->GetTransform();
    t.localPosition = position;
    t.localScale = scale;
    return renderer;
}

bool BoardMarkAid::IsTutorial() const { return _modelController && _modelController->IsTutorial; }

bool BoardMarkAid::TakesKeys() const {
    return _inputController && _inputController->Enabled() && !IsTutorial();
}
