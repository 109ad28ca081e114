#pragma once
// The window's picture of the simulated ad networks: a banner strip of the banner's height at
// the top or the bottom of the screen, and a full-screen advertisement as a modal panel with
// Close, Click and Reward buttons, drawn above every scene. It lives on an object that
// survives scene loads and serves both networks; headless runs do without it (the networks
// then only record).
#include "engine/Component.h"
#include "platform/SimulatedAdNetwork.h"

#include <map>

namespace eng {
class GameObject;
}

namespace platform {

class SimulatedAdScreenView final : public eng::Component, public SimulatedAdScreen {
public:
    // Creates the view on a persistent object and hands it to both networks.
    static SimulatedAdScreenView* Install();

    void Awake() override;
    void OnDestroy() override;

    void SetBanner(const void* owner, int heightPx, bool top) override;
    void OpenFullScreen(FullScreen panel) override;
    void CloseFullScreen() override;

    bool bannerVisible() const { return banner_ != nullptr; }
    bool fullScreenOpen() const { return panel_ != nullptr; }

private:
    eng::GameObject* banner_ = nullptr;
    const void* bannerOwner_ = nullptr;
    eng::GameObject* panel_ = nullptr;
    FullScreen open_;
};

}  // namespace platform
