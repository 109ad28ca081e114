#pragma once
// Small builders the shell's screens are made of: rect nodes, panels, labels bound to text
// codes, buttons with a caption or an icon, the shared look (colours, font sizes) and the
// component that fits a canvas to the screen.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Records.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace eng {
class Canvas;
}

namespace scenes::ui {

// Where a node sits in its parent: anchors, pivot, anchored position and size beyond the anchors.
struct Box {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};

    // A fixed-size box whose anchor and pivot are the same point of the parent (0..1 each).
    static Box At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) { return {anchor, anchor, anchor, position, size}; }
    static Box Center(glm::vec2 position, glm::vec2 size) { return At({0.5f, 0.5f}, position, size); }
    // Stretched over the parent, inset by `inset` canvas units on each side.
    static Box Fill(float inset = 0.0f) { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * inset, -2 * inset}}; }
};

// The palette of the shell's screens.
namespace colors {
inline const eng::Color kNight = eng::Color::FromRGBA8(19, 38, 63);
inline const eng::Color kDeepSea = eng::Color::FromRGBA8(27, 58, 92);
inline const eng::Color kPanel = eng::Color::FromRGBA8(36, 52, 78);
inline const eng::Color kPanelEdge = eng::Color::FromRGBA8(214, 170, 86);
inline const eng::Color kPanelLine = eng::Color::FromRGBA8(120, 84, 36);   // dark line inside the gold edge
inline const eng::Color kParchment = eng::Color::FromRGBA8(246, 232, 200);
inline const eng::Color kGold = eng::Color::FromRGBA8(240, 186, 72);
inline const eng::Color kAmber = eng::Color::FromRGBA8(214, 132, 36);
inline const eng::Color kGreen = eng::Color::FromRGBA8(70, 160, 82);
inline const eng::Color kBlue = eng::Color::FromRGBA8(52, 110, 176);
inline const eng::Color kRed = eng::Color::FromRGBA8(190, 72, 64);
inline const eng::Color kGrey = eng::Color::FromRGBA8(96, 106, 122);
inline const eng::Color kShadow = eng::Color(0.0f, 0.0f, 0.0f, 0.35f);
inline const eng::Color kDim = eng::Color(0.02f, 0.04f, 0.08f, 0.72f);
inline const eng::Color kText = eng::Color::FromRGBA8(250, 246, 236);
inline const eng::Color kDarkText = eng::Color::FromRGBA8(40, 34, 28);
}  // namespace colors

// A picture of assets/pictures/ by name; an empty picture (a plain rect in the image's
// colour) while the file is not there.
eng::Picture PictureNamed(const std::string& name);
// The folder of those pictures, and the same look-up in a folder already found (a builder that
// names many pictures finds the folder once).
std::filesystem::path PicturesFolder();
eng::Picture PictureIn(const std::filesystem::path& folder, const std::string& name);

// An empty UI node.
eng::GameObject* Node(eng::Transform* parent, std::string name, const Box& box);
// A coloured rect (with a picture when one is given).
eng::Image* Panel(eng::Transform* parent, std::string name, const Box& box, eng::Color color,
                  const std::string& picture = {});
// A framed panel: a shadow, a gold edge and the body; returns the body.
eng::Image* FramedPanel(eng::Transform* parent, const std::string& name, const Box& box,
                        eng::Color body = colors::kPanel);

struct LabelStyle {
    int fontSize = 30;
    int minFontSize = 14;   // the label shrinks down to this size to fit its rect
    eng::TextAnchor alignment = eng::TextAnchor::MiddleCenter;
    eng::Color color = colors::kText;
    bool wrap = false;
};
// A label; with a text code it shows that text in the current language (and follows changes).
eng::Text* Label(eng::Transform* parent, std::string name, const Box& box, const std::string& textCode,
                 const LabelStyle& style = {});

// A button: shadow, body in `color` and, when given, a caption bound to a text code.
eng::Button* MakeButton(eng::Transform* parent, const std::string& name, const Box& box, eng::Color color,
                        std::function<void()> onClick, const std::string& textCode = {}, int fontSize = 30);

// A dim full-screen blocker under a modal panel (it also takes the taps beside the panel).
eng::Image* Blocker(eng::Transform* parent);

// Keeps a canvas at least as large as its reference resolution on every screen: wide phones
// match the height and get more room to the sides, 16:10 and 4:3 screens match the width and
// get more room above and below; the layout in the middle stays the same. Matched, it sleeps
// until the screen size or a canvas changes (it is one of the screen watchers).
class ExpandCanvas final : public eng::Component {
public:
    // One that never sleeps looks at every frame (to check the sleeping ones against).
    explicit ExpandCanvas(bool neverSleeps = false) : neverSleeps_(neverSleeps) {}
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Whether the screen, the canvas and its settings are all as the last match left them.
    bool StillMatched() const;
    void Match();

    // What the last match found and wrote; a match stands while all of it stands.
    eng::Canvas* canvas_ = nullptr;
    std::uint64_t canvasStamp_ = 0;   // the object's components stamp when canvas_ was looked up
    int seenWidth_ = 0, seenHeight_ = 0;
    std::uint64_t seenReference_ = 0;   // the reference resolution's bits
    float matched_ = -1.0f;
    bool neverSleeps_ = false;
};

}  // namespace scenes::ui
