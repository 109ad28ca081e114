#include "scenes/UiKit.h"

#include "engine/Engine.h"
#include "engine/Paths.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScreenWatchers.h"
#include "scenes/BestFitText.h"
#include "shell/SetText.h"

#include <bit>
#include <cstdint>
#include <filesystem>
#include <utility>

namespace scenes::ui {

std::filesystem::path PicturesFolder() { return eng::AssetsDir() / "pictures"; }

eng::Picture PictureIn(const std::filesystem::path& folder, const std::string& name) {
    if (name.empty()) return {};
    // The file's name put together as text: the same file as folder / (name + ".png").
    std::string file = folder.native();
    file += '/';
    file += name;
    file += ".png";
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::path(std::move(file)), error)) return {};   // a plain rect
    return eng::Picture{name};
}

eng::Picture PictureNamed(const std::string& name) {
    if (name.empty()) return {};
    return PictureIn(PicturesFolder(), name);
}

eng::GameObject* Node(eng::Transform* parent, std::string name, const Box& box) {
    eng::GameObject* go = eng::GameObject::Create(std::move(name), parent);
    // Anchors, pivot, size and anchored position in one step (one look at the parent's rect).
    go->AddComponent<eng::RectTransform>()->SetLayout(box.anchorMin, box.anchorMax, box.pivot, box.size, box.position);
    return go;
}

eng::Image* Panel(eng::Transform* parent, std::string name, const Box& box, eng::Color color,
                  const std::string& picture) {
    auto* image = Node(parent, std::move(name), box)->AddComponent<eng::Image>();
    image->color = color;
    image->sprite = PictureNamed(picture);
    return image;
}

eng::Image* FramedPanel(eng::Transform* parent, const std::string& name, const Box& box, eng::Color body) {
    // The shadow falls straight down, as under the buttons, so it never shows beside the panel.
    Box shadow = box;
    shadow.position += glm::vec2(0, -8);
    Panel(parent, name + " Shadow", shadow, colors::kShadow)->raycastTarget = false;
    // A gold frame all round: the edge is a plain rect, so it stays even at any size.
    eng::Image* edge = Panel(parent, name, box, colors::kPanelEdge);
    Panel(&edge->transform(), "Line", Box::Fill(3), colors::kPanelLine)->raycastTarget = false;
    return Panel(&edge->transform(), "Body", Box::Fill(5), body);
}

eng::Text* Label(eng::Transform* parent, std::string name, const Box& box, const std::string& textCode,
                 const LabelStyle& style) {
    eng::GameObject* go = Node(parent, std::move(name), box);
    auto* label = go->AddComponent<eng::Text>();
    label->SetFontSize(style.fontSize);
    label->alignment = style.alignment;
    label->color = style.color;
    // Labels aligned to a side lay out in their rect's width (a centred one may overflow it).
    const int column = static_cast<int>(style.alignment) % 3;
    label->wrap = style.wrap || column != 1;
    label->raycastTarget = false;
    go->AddComponent<BestFitText>(style.fontSize, style.minFontSize);
    if (!textCode.empty()) go->AddComponent<SetText>(textCode);
    return label;
}

eng::Button* MakeButton(eng::Transform* parent, const std::string& name, const Box& box, eng::Color color,
                        std::function<void()> onClick, const std::string& textCode, int fontSize) {
    Box shadow = box;
    shadow.position += glm::vec2(0, -6);
    Panel(parent, name + " Shadow", shadow, colors::kShadow)->raycastTarget = false;
    eng::Image* body = Panel(parent, name, box, color);   // flat, in the button's colour
    // A lighter top band gives the flat button some depth.
    Panel(&body->transform(), "Shine", {{0, 0.55f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-8, -4}},
          eng::Color(1, 1, 1, 0.12f))
        ->raycastTarget = false;
    auto* button = body->gameObject()->AddComponent<eng::Button>();
    button->targetGraphic = body;
    if (onClick) button->onClick.AddListener(std::move(onClick));
    if (!textCode.empty()) {
        LabelStyle style;
        style.fontSize = fontSize;
        style.minFontSize = std::min(fontSize, 14);
        Label(&body->transform(), "Caption", Box::Fill(10), textCode, style);
    }
    return button;
}

eng::Image* Blocker(eng::Transform* parent) {
    // Larger than any screen, so it also covers the area outside the safe area.
    return Panel(parent, "Blocker", Box::Center({0, 0}, {6000, 6000}), colors::kDim);
}

inline bool ExpandCanvas::StillMatched() const {
    const auto& engine = eng::Engine::Get();
    return canvas_ && gameObject()->componentsStamp() == canvasStamp_ && engine.screenWidth == seenWidth_ &&
           engine.screenHeight == seenHeight_ &&
           std::bit_cast<std::uint64_t>(canvas_->referenceResolution()) == seenReference_ &&
           canvas_->matchWidthOrHeight() == matched_;
}

void ExpandCanvas::Awake() {
    eng::ScreenWatchers::Watch(this);
    Match();
}

void ExpandCanvas::Update() {
    if (!StillMatched()) Match();
    // Without a canvas (or a screen) it keeps looking.
    if (!neverSleeps_ && StillMatched()) eng::Engine::Get().world().SleepUpdates(this);
}

void ExpandCanvas::OnDestroy() { eng::ScreenWatchers::Unwatch(this); }

void ExpandCanvas::Match() {
    canvas_ = GetComponent<eng::Canvas>();
    canvasStamp_ = gameObject()->componentsStamp();
    const auto& engine = eng::Engine::Get();
    if (!canvas_ || engine.screenHeight <= 0) return;
    const glm::vec2 resolution = canvas_->referenceResolution();
    const float aspect = static_cast<float>(engine.screenWidth) / static_cast<float>(engine.screenHeight);
    const float reference = resolution.x / resolution.y;
    matched_ = aspect >= reference ? 1.0f : 0.0f;
    seenWidth_ = engine.screenWidth;
    seenHeight_ = engine.screenHeight;
    seenReference_ = std::bit_cast<std::uint64_t>(resolution);
    canvas_->SetMatchWidthOrHeight(matched_);
}

}  // namespace scenes::ui
