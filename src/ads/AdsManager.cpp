#include "ads/AdsManager.h"

AdsManager* AdsManager::Instance = nullptr;

void AdsManager::Awake() {
    if (!Instance) Instance = this;
}

void AdsManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AdsManager::ShowBanner(bool /*collapsible*/) { bannerShown_ = true; }
void AdsManager::DestroyBanner() { bannerShown_ = false; }
