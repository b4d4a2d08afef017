// The game's own review prompt: a card over the menu asking whether the player enjoys the game,
// with a rate and a not-now button. It is the presenter of the platform's review flow when that
// is the game's own one, and answers the flow when the player picks either button (or presses
// the back key, which is "not now"); the store's flow gives the game no more than that either.
// It waits for a good moment: back on the menu after a finished picture. A scene component on
// an object that is never switched off; it shows and hides its dialog.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/services/ReviewService.h"

class MyButton;
class RectTransform;

class ReviewDialog : public Component, public ReviewPresenter {
public:
    struct Wiring {
        RectTransform* dialog = nullptr;  // the tint and its card, switched on and off
        MyButton* rate = nullptr;
        MyButton* later = nullptr;
    };
    // Called by game/ before start-up.
    void Wire(const Wiring& wiring);

    void PresentReview(std::function<void()> answered) override;

    // A prompt was asked for and has not been answered yet.
    bool IsAsked() const { return static_cast<bool>(_answered); }
    // The prompt is on screen.
    bool IsShown() const;
    MyButton* Rate() const { return _w.rate; }
    MyButton* Later() const { return _w.later; }
    void OnClickRate();
    void OnClickLater();

protected:
    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void OnLevelCompleted();
    void OnReachMenu();
    void ShowIfTime();
    void Answer();
    ReviewService* Service() const;

    Wiring _w;
    std::function<void()> _answered;
    bool _completedPicture = false;  // a picture was finished since the last menu
    bool _goodMoment = false;        // back on the menu after a finished picture
    ReviewService* _registeredWith = nullptr;
};
