/*
 * Draws simulated ads with engine UI objects and sends the player's taps back to the network that
 * opened the panel. Install builds the root, and Awake registers the view as the screen of both
 * networks, which from then on share its single banner strip and single panel. A button does not
 * close anything itself: it runs the network's callback, and the network later calls
 * CloseFullScreen when the step is delivered.
 */
#include "platform/SimulatedAdScreenView.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/PrimaryAdSdk.h"
#include "platform/SecondaryAdSdk.h"

namespace platform {

namespace {

// The size is added to the span between the anchors: anchors 0 to 1 with size 0 fill the parent,
// while equal anchors make it the plain size.
eng::GameObject* Rect(eng::Transform* parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                      glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    eng::GameObject* go = eng::GameObject::Create(name, parent);
    auto* rt = go->AddComponent<eng::RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return go;
}

eng::Image* Fill(eng::GameObject* go, eng::Color color) {
    auto* image = go->AddComponent<eng::Image>();
    image->color = color;
    return image;
}

eng::Text* Caption(eng::Transform* parent, const std::string& text, int size, eng::Color color) {
    auto* label = Rect(parent, "Caption", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->AddComponent<eng::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->color = color;
    label->alignment = eng::TextAnchor::MiddleCenter;
    // The caption covers its whole parent, so it must let taps through to the button beneath it.
    label->raycastTarget = false;
    return label;
}

// The name serves as both object name and label. x is the offset from the middle of the parent's
// bottom edge.
void AddButton(eng::Transform* parent, const char* name, float x, eng::Color color, std::function<void()> onClick) {
    eng::GameObject* go = Rect(parent, name, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {x, 30}, {160, 56});
    auto* body = Fill(go, color);
    auto* button = go->AddComponent<eng::Button>();
    button->targetGraphic = body;
    button->onClick.AddListener(std::move(onClick));
    Caption(&go->transform, name, 26, eng::Color::White());
}

}  // namespace

// A second call makes a second view, whose Awake takes over both networks.
SimulatedAdScreenView* SimulatedAdScreenView::Install() {
    eng::GameObject* root = eng::GameObject::Create("Simulated ads");
    eng::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->SetScaleWithScreenSize(false);   // one canvas unit is one screen pixel
    canvas->sortingOrder = 30000;          // above every scene's canvases
    root->AddComponent<eng::RectTransform>();
    return root->AddComponent<SimulatedAdScreenView>();
}

void SimulatedAdScreenView::Awake() {
    primary::Network().SetScreen(this);
    secondary::Network().SetScreen(this);
}

void SimulatedAdScreenView::OnDestroy() {
    // Clears the pointer only if it is still this view, so a view that has since taken over stays
    // registered.
    if (primary::Network().screen() == this) primary::Network().SetScreen(nullptr);
    if (secondary::Network().screen() == this) secondary::Network().SetScreen(nullptr);
}

// The owner is only compared, never dereferenced. A new strip replaces the current one whoever
// owns it: if A shows, B shows and A then passes 0, B's strip stays.
void SimulatedAdScreenView::SetBanner(const void* owner, int heightPx, bool top) {
    if (heightPx <= 0) {
        // Only the banner that put the strip up takes it down.
        if (banner_ && owner == bannerOwner_) {
            eng::Destroy(banner_);
            banner_ = nullptr;
            bannerOwner_ = nullptr;
        }
        return;
    }
    if (banner_) eng::Destroy(banner_);
    // Used for anchors and pivot alike, so the strip hugs its screen edge and grows inwards from
    // it.
    const float y = top ? 1.0f : 0.0f;
    banner_ = Rect(&transform(), "Banner", {0, y}, {1, y}, {0.5f, y}, {0, 0}, {0, static_cast<float>(heightPx)});
    // Taps go through the strip: the game's own buttons beneath it stay usable on the desktop.
    Fill(banner_, eng::Color::FromRGBA8(250, 250, 250))->raycastTarget = false;
    // A third of the strip's height, but at least 12: a 50 px strip gets size 16, a 30 px strip
    // gets 12 instead of 10.
    Caption(&banner_->transform, "Test advertisement", std::max(12, heightPx / 3), eng::Color::FromRGBA8(40, 40, 40));
    bannerOwner_ = owner;
}

void SimulatedAdScreenView::OpenFullScreen(FullScreen panel) {
    CloseFullScreen();
    open_ = std::move(panel);
    panel_ = Rect(&transform(), "Full-screen advertisement", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Fill(panel_, eng::Color(0.05f, 0.05f, 0.08f, 0.94f));   // takes every tap beside the buttons
    eng::GameObject* card = Rect(&panel_->transform, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {620, 360});
    Fill(card, eng::Color::FromRGBA8(236, 236, 240));
    // In the 620 wide card this is 580 wide, starting 30 below the top edge.
    eng::GameObject* title = Rect(&card->transform, "Title", {0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {-40, 120});
    Caption(&title->transform, open_.title, 30, eng::Color::FromRGBA8(30, 30, 40));
    // Close, Click (and Reward for the rewarded formats) side by side, centred.
    const float step = 190;
    // Steps of 190 leave 30 between buttons 160 wide. Three buttons sit at -190, 0 and 190, two at
    // -95 and 95.
    const float first = open_.rewarded ? -step : -step / 2;
    AddButton(&card->transform, "Close", first, eng::Color::FromRGBA8(120, 120, 130), [this] {
        // Looks the callback up at tap time, so a tap that arrives after CloseFullScreen has
        // emptied open_ does nothing.
        if (open_.onClose) open_.onClose();
    });
    AddButton(&card->transform, "Click", first + step, eng::Color::FromRGBA8(52, 110, 176), [this] {
        if (open_.onClick) open_.onClick();
    });
    if (open_.rewarded)
        AddButton(&card->transform, "Reward", first + 2 * step, eng::Color::FromRGBA8(70, 160, 82), [this] {
            if (open_.onReward) open_.onReward();
        });
}

// Does nothing visible when no panel is open, so OpenFullScreen can call it first every time.
// Emptying open_ also releases the callbacks and the show state they hold.
void SimulatedAdScreenView::CloseFullScreen() {
    if (panel_) eng::Destroy(panel_);
    panel_ = nullptr;
    open_ = {};
}

}  // namespace platform
