#include "ads/AdsManager.h"

void AdsManager::Awake() {
    if (!Instance) Instance = this;
}

void AdsManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AdsManager::ShowBanner(bool /*collapsible*/) {}

void AdsManager::DestroyBanner() {}

void AdsManager::ShowInterstitialAd() {}

void AdsManager::SetAppPausedInternally() {}
