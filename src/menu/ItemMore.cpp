/*
 * Shows one game's icon and opens its store page through the platform service when tapped. Wire
 * supplies the parts and must come before Init, which sets the icon, the curves and the link that
 * OnClick later reads. The click handler is attached only while the entry is active.
 */
#include "menu/ItemMore.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/services/Platform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "uikit/AnimationController.h"

void ItemMore::Wire(const Wiring& w) {
    _image = Ref<UiImage>(w.image);
    _button = Ref<UiButton>(w.button);
}

void ItemMore::Init(AnimationController* animationController, SpritePtr image,
                    const std::string& link) {
    if (UiImage* icon = _image.Get()) {
        SetScaledRect(icon->Rect());
        // A null image leaves the icon's present sprite in place.
        if (image) {
            icon->SetSprite(std::move(image));
        }
    }
    if (animationController) {
        SetCurves(animationController->EaseIn(), animationController->EaseInOut());
    }
    _link = link;
}

void ItemMore::OnActivated() {
    if (UiButton* button = _button.Get()) {
        button->onClick.Add<&ItemMore::OnClick>(this);
    }
}

void ItemMore::OnDeactivated() {
    if (UiButton* button = _button.Get()) {
        button->onClick.Remove<&ItemMore::OnClick>(this);
    }
    // Switched off under a finger or a held button, it never hears the release: it comes back
    // at rest, not pressed.
    ResetPointer(true);
}

void ItemMore::OnClick() {
    // The platform is looked up at each tap and may be absent; the tap then only logs a warning.
    Platform* platform = GetScene().GetServices().platform;
    if (platform == nullptr) {
        Log::Warning("No platform to open the store page of " + _link);
        return;
    }
    platform->OpenUrl(StoreUrl(_link));
}
