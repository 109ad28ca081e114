#pragma once
// The ads framework's façade as the rest of the game sees it. Only the calls the menus
// make exist so far; every caller checks Instance and does nothing while it is empty.
#include "engine/Component.h"
#include "engine/Object.h"

class AdsManager : public eng::Component {
public:
    static inline eng::Ref<AdsManager> Instance;

    void Awake() override;
    void OnDestroy() override;

    void ShowBanner(bool collapsible);
    void DestroyBanner();
    void ShowInterstitialAd();
    void SetAppPausedInternally();
};
