#pragma once
// The ads façade the game calls; every call is harmless while no instance exists.
#include "engine/Component.h"

class AdsManager : public eng::Component {
public:
    static AdsManager* Instance;

    void ShowBanner(bool collapsible);
    void DestroyBanner();
    bool bannerShown() const { return bannerShown_; }

    void Awake() override;
    void OnDestroy() override;

private:
    bool bannerShown_ = false;
};
