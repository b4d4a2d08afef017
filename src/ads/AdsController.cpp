#include "ads/AdsController.h"

#include "engine/Log.h"

void AdsController::ShowBanner() {
    ++_bannerRequests;
    Log::Info("Banner requested");
}
