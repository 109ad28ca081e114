/*
 * Builds the ad-related scene objects in code: the ads manager with its settings, the on-screen
 * log and the launch screen with its progress bar. PlaceAdsManager registers the log as a named
 * template and copies the log flag into the manager, so SetAdsLogEnabled has to run before it.
 * BuildLaunchScreen links the launch component's stop and start events to the splash animator, and
 * the bar reads its wait time from that same component.
 */
#include "scenes/AdsScenes.h"

#include "scenes/BannerRoom.h"

#include "ads/AdsDebugger.h"
#include "ads/AdsManager.h"
#include "ads/AppOpenAdLoading.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/NamedTemplates.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "scenes/UiKit.h"
#include "shell/TextCodes.h"

#include <algorithm>

namespace scenes {

using namespace ui;

namespace {

bool& AdsLogEnabled() {
    static bool enabled = false;
    return enabled;
}

// The launch screen's progress bar: it fills from the left over the launch screen's wait.
class LoadingBarFill final : public eng::Component {
public:
    eng::Ref<Vandrel::AppOpenAdLoading> screen;
    // Matches the 240 width of the track behind the bar; change both together.
    float fullWidth = 240;

    // Restarts the clock each time the bar is enabled and fills at once, so no old width is left
    // showing.
    void OnEnable() override {
        shownAt_ = eng::Time::time();
        Fill();
    }
    void Update() override { Fill(); }

private:
    void Fill() {
        auto* rect = GetComponent<eng::RectTransform>();
        if (!rect || !screen) return;
        // The floor of 0.1 seconds keeps the division below away from zero when the wait is set to
        // 0.
        const float wait = std::max(screen->m_maxTimeInSeconds, 0.1f);
        // With a wait of 5 seconds and 2 elapsed the share is 0.4 and the width 96. The clamp
        // holds the bar at full width once the wait is over.
        rect->SetSizeDelta({fullWidth * std::clamp((eng::Time::time() - shownAt_) / wait, 0.0f, 1.0f), rect->sizeDelta().y});
    }
    float shownAt_ = 0;
};

// Layout numbers under these canvases are in 1280 by 720 units. The launch screen uses sorting
// order 50 and the log 100, which puts the log in front.
eng::GameObject* CanvasObject(const std::string& name, eng::Transform* parent, int sortingOrder) {
    eng::GameObject* go = eng::GameObject::Create(name, parent);
    go->AddComponent<eng::RectTransform>();
    auto* canvas = go->AddComponent<eng::Canvas>();
    canvas->SetReferenceResolution({1280, 720});
    canvas->sortingOrder = sortingOrder;
    return go;
}

// The ads log: a see-through column on the left, newest line at the bottom, above every
// other canvas and deaf to taps.
eng::GameObject* BuildAdsLog(eng::Transform* parent) {
    eng::GameObject* root = CanvasObject(Vandrel::AdsManager::kDebuggerResource, parent, 100);
    // The column stays clear of the banner, so its newest lines stay readable.
    eng::Image* column = Panel(scenes::AboveBanner(&root->transform), "Column", {{0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0}},
                               eng::Color(0.0f, 0.0f, 0.0f, 0.4f));
    column->raycastTarget = false;
    eng::GameObject* textNode = Node(&column->transform(), "DebugTexts", Box::Fill(8));
    auto* text = textNode->AddComponent<eng::Text>();
    text->SetFontSize(14);
    text->alignment = eng::TextAnchor::LowerLeft;
    text->wrap = true;
    text->richText = true;
    text->raycastTarget = false;
    auto* debugger = root->AddComponent<Vandrel::AdsDebugger>();
    debugger->m_debugTexts = text;
    return root;
}

}  // namespace

void SetAdsLogEnabled(bool enabled) { AdsLogEnabled() = enabled; }

void PlaceAdsManager(eng::GameObject* services) {
    // Registered before the manager is added, so the name can already be resolved when the manager
    // wants its log.
    eng::RegisterTemplate(Vandrel::AdsManager::kDebuggerResource, BuildAdsLog);

    auto* consent = services->AddComponent<MediatedNetworksUserConsent>();
    auto* ads = services->AddComponent<Vandrel::AdsManager>();
    ads->m_enableDebugger = AdsLogEnabled();
    ads->m_useBanner = true;
    ads->m_useInterstitial = true;
    ads->m_useAppOpenAd = true;
    ads->m_androidBannerID = {"ostrane-banner-high", "ostrane-banner"};
    ads->m_androidInterstitialID = {"ostrane-interstitial-high", "ostrane-interstitial"};
    ads->m_androidRewardedID = "ostrane-rewarded";
    ads->m_androidRewardedInterstitialID = "ostrane-rewarded-interstitial";
    ads->m_androidAppOpenAdID = "ostrane-app-open";
    ads->m_androidLevelPlayAppKey = "ostrane-levelplay";
    // The listener holds a checked reference rather than the raw pointer, so it does nothing if
    // the consent component is gone.
    eng::Ref<MediatedNetworksUserConsent> hook(consent);
    ads->m_admobMediatedNetworksUserConsent.AddListener(consent, [hook] {
        if (hook) hook->CanCollectUserData(true);
    });
}

void BuildLaunchScreen(eng::Animator* splash) {
    eng::GameObject* root = CanvasObject("AppOpenAdLoading", nullptr, 50);
    eng::Image* overlay = Panel(&root->transform, "LoadingOverlay", Box::Fill(), colors::kNight);
    LabelStyle style;
    style.fontSize = 34;
    style.color = colors::kParchment;
    Label(&overlay->transform(), "Loading", Box::Center({0, -40}, {600, 60}), kTextLoading, style);
    Panel(&overlay->transform(), "Track", Box::Center({0, -90}, {240, 6}), colors::kPanel)->raycastTarget = false;
    // The pivot is on the left edge and x is -120, half the track's 240, so a growing width
    // extends the bar rightwards from the track's left end.
    eng::Image* bar = Panel(&overlay->transform(), "Bar", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.5f}, {-120, -90}, {0, 6}},
                            colors::kGold);
    bar->raycastTarget = false;

    auto* launch = root->AddComponent<Vandrel::AppOpenAdLoading>();
    auto* fill = bar->gameObject()->AddComponent<LoadingBarFill>();
    fill->screen = launch;
    launch->m_loadingOverlay = overlay->gameObject();
    // The overlay starts hidden. The bar sits beneath it, so showing the overlay enables the bar
    // and starts its clock from that moment.
    overlay->gameObject()->SetActive(false);
    eng::Ref<eng::Animator> held(splash);
    // Stop and start only switch the animator off and on; the check covers a splash that is null
    // or already destroyed.
    launch->m_StopApp.AddListener([held] {
        if (held) held->SetEnabled(false);
    });
    launch->m_InitApp.AddListener([held] {
        if (held) held->SetEnabled(true);
    });
}

}  // namespace scenes
