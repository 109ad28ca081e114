#include "scenes/MatchViews.h"

#include "engine/Engine.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Physics.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/OutlineRenderer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SceneCamera.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/TextMesh.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenWatchers.h"
#include "engine/ui/Text.h"
#include "match/map/Ctrl_Agua.h"
#include "match/map/Ctrl_AssetTerritorio.h"
#include "match/map/Ctrl_Borders.h"
#include "match/map/Ctrl_CNumDetector.h"
#include "match/map/Ctrl_Map.h"
#include "match/map/Ctrl_MapLand.h"
#include "match/map/Ctrl_MovTropas.h"
#include "match/map/Ctrl_Poligono.h"
#include "match/map/Ctrl_SelectTropas.h"
#include "match/map/Ctrl_SoldierOstrane.h"
#include "match/rules/Player.h"
#include "match/ui/Ctrl_UIGame.h"
#include "scenes/MatchPictures.h"
#include "scenes/UiKit.h"
#include "shell/TextCodes.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

namespace matchviews {

namespace {

using matchpics::Role;

// Drawing order of the map's layers (lower first).
enum Order : int {
    kBase = 0, kFill = 1, kBorder = 2, kOwnerBorder = 3, kDeco = 4, kSelection = 5, kNeighbourArrow = 6, kArrow = 7,
    kFigure = 8, kBadge = 10, kBadgeText = 11, kSparks = 12
};

const eng::Color kBorderColour(0.22f, 0.17f, 0.12f, 0.85f);
const eng::Color kBadgeNeutral(0.36f, 0.30f, 0.24f, 1.0f);
const eng::Color kSea(0.17f, 0.38f, 0.56f, 1.0f);

eng::GameObject* Child(std::string name, eng::Transform* parent, glm::vec3 local = glm::vec3(0.0f)) {
    eng::GameObject* go = eng::GameObject::Create(std::move(name), parent);
    go->transform.SetLocalPosition(local);
    return go;
}

// A sprite of a role; `colour` tints it when the role's picture is tintable.
// The look of a burst of sparks; they fly downward, toward the camera side of the map.
struct SparkLook {
    float duration, lifetime, speed, size;
    eng::Color color;
    int burst;
    float rate, cone;
    bool looping;
    Role picture;
};

eng::ParticleSystem* AddSparks(eng::GameObject* go, const SparkLook& look) {
    auto* ps = go->AddComponent<eng::ParticleSystem>();
    ps->duration = look.duration;
    ps->looping = look.looping;
    ps->startLifetime = look.lifetime;
    ps->startSpeed = look.speed;
    ps->startSize = look.size;
    ps->startColor = matchpics::TintFor(look.picture, look.color);
    ps->burstCount = look.burst;
    ps->rateOverTime = look.rate;
    ps->coneAngle = look.cone;
    ps->materials.main().pattern = matchpics::For(look.picture);
    ps->sortingOrder = kSparks;
    static const glm::quat downward = eng::EulerToQuat({180.0f, 0.0f, 0.0f});
    go->transform.SetRotation(downward);
    return ps;
}

// The turn that stands a flat part of the map up toward the camera (badges, decorations, labels).
const glm::quat& StandingUp() {
    static const glm::quat standing = eng::EulerToQuat({kPitch, 0.0f, 0.0f});
    return standing;
}

eng::SpriteRenderer* AddSprite(eng::GameObject* go, Role role, float size, const eng::Color& colour, int order) {
    auto* sprite = go->AddComponent<eng::SpriteRenderer>(matchpics::For(role));
    sprite->size = {size, size};
    sprite->color = matchpics::TintFor(role, colour);
    sprite->sortingOrder = order;
    return sprite;
}

// Keeps a unit figure standing up toward the camera, whichever way its marching parent turns.
class UprightFigure : public eng::Component {
public:
    void LateUpdate() override {
        const eng::Transform* parent = transform().parent();
        if (!parent) return;
        // The parent has not turned since the last look (it mostly only moves, or stands).
        const std::uint64_t turns = parent->turnVersion();
        if (turns == seenTurns_) return;
        seenTurns_ = turns;
        const glm::quat turned = parent->rotation();
        // The same bits are the same turn (the usual case); equal values written apart are too.
        if (std::memcmp(&turned, &parentRotation_, sizeof turned) == 0 || turned == parentRotation_) return;
        parentRotation_ = turned;
        transform().SetLocalRotation(glm::inverse(turned) * Standing());
    }

private:
    // The figure's own tilt toward the camera.
    static const glm::quat& Standing() {
        static const glm::quat standing = eng::EulerToQuat({kPitch, 0.0f, 0.0f});
        return standing;
    }
    glm::quat parentRotation_{0.0f, 0.0f, 0.0f, 0.0f};
    std::uint64_t seenTurns_ = 0;   // the parent's turn stamp at the last look (0: none yet)
};

std::vector<glm::vec2> LocalOutline(const MapData& map, int viewId, glm::vec2 centre) {
    std::vector<glm::vec2> outline = map.ViewPolygon(viewId);
    for (glm::vec2& p : outline) p -= centre;
    return outline;
}

eng::MeshRenderer* AddFill(eng::GameObject* go, const eng::PolygonMesh& mesh, const eng::Color& colour, int order) {
    auto* fill = go->AddComponent<eng::MeshRenderer>(mesh);
    fill->materials.main().color = colour;
    fill->sortingOrder = order;
    return fill;
}

// The parts of the decorations, each one outline in the decoration's own frame. Every house and
// banner of every land has the same parts, so each part's mesh is cut once.
struct DecorationPart {
    const char* name;
    eng::PolygonMesh mesh;
    eng::Color colour;
};

DecorationPart Part(const char* name, std::vector<glm::vec2> outline, const eng::Color& colour) {
    return {name, eng::PolygonMesh::FromOutline(outline), colour};
}

// Walls, door and roof (the owned part, last) of a house; mast and cloth (owned, last) of a banner.
const std::vector<DecorationPart>& DecorationParts(int kind) {
    static const std::vector<DecorationPart> house = {
        Part("Muros", {{-0.17f, 0.0f}, {0.17f, 0.0f}, {0.17f, 0.2f}, {-0.17f, 0.2f}}, eng::Color(0.93f, 0.88f, 0.78f, 1.0f)),
        Part("Puerta", {{-0.04f, 0.0f}, {0.04f, 0.0f}, {0.04f, 0.11f}, {-0.04f, 0.11f}}, eng::Color(0.42f, 0.3f, 0.2f, 1.0f)),
        Part("Tejado", {{-0.23f, 0.19f}, {0.23f, 0.19f}, {0.0f, 0.4f}}, eng::Color(0.56f, 0.32f, 0.24f, 1.0f))};
    static const std::vector<DecorationPart> banner = {
        Part("Mastil", {{-0.016f, 0.0f}, {0.016f, 0.0f}, {0.016f, 0.52f}, {-0.016f, 0.52f}}, eng::Color(0.3f, 0.24f, 0.18f, 1.0f)),
        Part("Tela", {{0.016f, 0.3f}, {0.27f, 0.4f}, {0.016f, 0.5f}}, eng::Color(0.9f, 0.88f, 0.82f, 1.0f))};
    return kind == 0 ? house : banner;
}

// One decoration standing up toward the camera: a house whose roof, or a banner whose cloth,
// takes the owner's colour.
void AddDecoration(eng::Transform* view, const MapDecoration& deco, glm::vec2 viewCentre, glm::vec2 viewOffset,
                   Ctrl_MapLand& land) {
    const glm::vec2 at = deco.at + viewOffset - viewCentre;
    eng::GameObject* go = Child(deco.kind == 0 ? "Casa" : "Estandarte", view, {at.x, at.y, 0.0f});
    go->transform.SetLocalRotation(StandingUp());
    go->transform.SetLocalScale(glm::vec3(1.5f * kWorldScale));
    eng::MeshRenderer* owned = nullptr;
    for (const DecorationPart& part : DecorationParts(deco.kind))
        owned = AddFill(Child(part.name, &go->transform), part.mesh, part.colour, kDeco);
    auto* asset = owned->gameObject()->AddComponent<Ctrl_AssetTerritorio>();
    asset->landOrigen = &land;
    asset->meshRenderer = owned;
}

eng::OutlineRenderer* AddOutline(eng::GameObject* go, const std::vector<glm::vec2>& outline, float width,
                                 const eng::Color& colour, int order) {
    auto* line = go->AddComponent<eng::OutlineRenderer>();
    line->points.reserve(outline.size());
    for (const glm::vec2& p : outline) line->points.emplace_back(p.x, p.y, 0.0f);
    line->width = width;
    line->join = eng::LineJoin::Miter;
    line->SetAllSegments(true, colour);
    line->sortingOrder = order;
    return line;
}

// Keeps a number inside its disc: long numbers get smaller digits and a wider disc. The numbers
// of a scene are many and change seldom, so they are not each called every frame: the scene's
// one NumberFits component checks all those that would have been (started, switched on).
class NumberFit : public eng::Component {
public:
    void Setup(eng::TextMesh* text, float characterSize, eng::SpriteRenderer* disc, float discSize) {
        text_ = text;
        size_ = characterSize;
        disc_ = disc;
        discSize_ = discSize;
    }
    void Start() override {
        started_ = true;
        Watch();
    }
    void OnEnable() override {
        if (started_) Watch();
    }
    void OnDisable() override {
        std::erase_if(Checked(), [this](const Watched& w) { return w.fit == this; });
    }
    // Fits the number to a new count of digits.
    void Fit(std::size_t digits) {
        digits_ = digits;
        const float shrink = digits_ <= 2 ? 1.0f : digits_ == 3 ? 0.78f : 0.62f;
        text_->characterSize = size_ * shrink;
        if (disc_) disc_->size = {discSize_ * (digits_ <= 2 ? 1.0f : 1.22f), discSize_};
    }
    // One checked number: its text and the count of digits it was last fitted to, side by side
    // so that the frame's check of them all reads little.
    struct Watched {
        const std::string* text;
        std::size_t digits;
        NumberFit* fit;
    };
    static std::vector<Watched>& Checked() {
        static std::vector<Watched> fits;
        return fits;
    }
    // The text meshes' change count when the numbers were last checked (kUnchecked: a number came
    // in since).
    static constexpr std::uint64_t kUnchecked = ~std::uint64_t{0};
    static std::uint64_t& CheckedAt() {
        static std::uint64_t at = kUnchecked;
        return at;
    }

private:
    void Watch() {
        if (!text_) return;
        Checked().push_back({&text_->text, digits_, this});
        CheckedAt() = kUnchecked;
    }
    eng::TextMesh* text_ = nullptr;
    eng::SpriteRenderer* disc_ = nullptr;
    float size_ = 0.01f, discSize_ = 1.0f;
    std::size_t digits_ = 0;
    bool started_ = false;
};

// Checks every number fit of the scene once a frame, after the frame's handlers.
class NumberFits : public eng::Component {
public:
    void LateUpdate() override {
        // No number changed digits while no text mesh's text changed and no number came in.
        const std::uint64_t changes = eng::TextMesh::TextChanges();
        if (changes == NumberFit::CheckedAt()) return;
        NumberFit::CheckedAt() = changes;
        // Nearly every number stands: checking several per turn of the loop saves its own steps.
#pragma GCC unroll 8
        for (NumberFit::Watched& w : NumberFit::Checked()) {
            const std::size_t digits = w.text->size();
            if (digits == w.digits) continue;
            w.digits = digits;
            w.fit->Fit(digits);
        }
    }
};

// A short squeeze, on the trigger "click" (an arrow tapped for editing).
std::shared_ptr<const eng::AnimatorController> TapController() {
    static const auto controller = [] {
        auto c = std::make_shared<eng::AnimatorController>();
        auto key = [](float t, float s) { return eng::Keyframe{t, {s, s, 1, 0}}; };
        c->clips = {eng::AnimationClip{"Idle", 0.1f, false, {}, {}},
                    eng::AnimationClip{"Click", 0.2f, false,
                                       {{"Num", eng::TrackProperty::LocalScale, {key(0, 1.0f), key(0.08f, 1.25f), key(0.2f, 1.0f)}}},
                                       {}}};
        c->states = {{"Idle", "Idle", 1.0f}, {"Click", "Click", 1.0f}};
        c->entryState = "Idle";
        c->parameters = {{"click", eng::ParameterType::Trigger, 0}};
        c->transitions = {{"Any", "Click", {{"click", eng::ConditionMode::If, 0}}, false, 1.0f},
                          {"Click", "Idle", {}, true, 1.0f}};
        return c;
    }();
    return controller;
}

void DecorateBadge(Ctrl_CNumDetector& badge) {
    eng::Transform* at = &badge.transform();
    // The badge stands up toward the camera; its parts are laid out at the map's full scale.
    at->SetLocalRotation(StandingUp());
    at->SetLocalScale(glm::vec3(kWorldScale));
    badge.goNeutral = Child("Neutral", at);
    badge.srFondo = AddSprite(badge.goNeutral, Role::Badge, 0.95f, kBadgeNeutral, kBadge);
    badge.colorFondoIni = kBadgeNeutral;
    eng::GameObject* number = Child("Num", &badge.goNeutral->transform, {0.0f, 0.02f, 0.0f});
    auto* text = number->AddComponent<eng::TextMesh>("");
    text->fontSize = 48;
    text->characterSize = 0.0105f;
    text->sortingOrder = kBadgeText;
    badge.lTxts.push_back(text);
    number->AddComponent<NumberFit>()->Setup(text, 0.0105f, badge.srFondo, 0.95f);
    eng::GameObject* marker = Child("Objetivo", &badge.goNeutral->transform);
    badge.srFlechaObjAct = AddSprite(marker, Role::TargetRing, 1.9f, eng::Color::White(), kBadge - 1);
    marker->SetActive(false);
    // The capital mark: the castle on a plate of its owner's colour (the plate takes the tint;
    // a castle picture drawn in colour keeps its own).
    eng::GameObject* castle = Child("Capital", at, {0.0f, 0.72f, 0.0f});
    if (matchpics::Tintable(Role::Capital)) {
        badge.srCapital = AddSprite(castle, Role::Capital, 0.6f, eng::Color::White(), kBadge);
    } else {
        badge.srCapital = AddSprite(castle, Role::SeatDisc, 0.68f, eng::Color::White(), kBadge);
        AddSprite(Child("Castle", &castle->transform, {0.0f, 0.02f, 0.0f}), Role::Capital, 0.6f, eng::Color::White(),
                  kBadge + 1);
    }
    castle->SetActive(false);

    badge.goPlayer = Child("Player", at);
    badge.goPlayer->SetActive(false);
    // The seat holding a capital candidate during the capital choice: its portrait on its
    // colours above the badge.
    badge.startingCapitalPlayer = Child("StartingCapital", at, {0.0f, 1.0f, 0.0f});
    badge.bgSprite = AddSprite(badge.startingCapitalPlayer, Role::SeatDisc, 1.15f, eng::Color::White(), kBadge);
    eng::GameObject* portrait = Child("Portrait", &badge.startingCapitalPlayer->transform);
    badge.playerSprite = portrait->AddComponent<eng::SpriteRenderer>();
    badge.playerSprite->size = {1.15f, 1.15f};
    badge.playerSprite->sortingOrder = kBadge + 1;
    eng::GameObject* ring = Child("Border", &badge.startingCapitalPlayer->transform);
    badge.borderSprite = AddSprite(ring, Role::SeatRing, 1.15f, eng::Color::White(), kBadge + 1);
    badge.startingCapitalPlayer->SetActive(false);

    // The touch area of the badge: flat on the map, just in front of the land's own area, so
    // that a press on the badge reaches the badge (and through it the view).
    eng::GameObject* touch = Child("Touch", at);
    static const glm::quat flat = eng::EulerToQuat({0.0f, 0.0f, 0.0f});
    touch->transform.SetRotation(flat);
    touch->transform.SetPosition(badge.transform().position() + glm::vec3(0.0f, 0.1f, -0.02f) * kWorldScale);
    touch->layer = kBadgeLayer;
    touch->AddComponent<eng::PolygonCollider>()->paths.push_back(
        {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
    // The line that follows the finger while an order is drawn from the badge.
    eng::GameObject* follow = Child("FlechaDrag", at);
    badge.lrFlechaDrag = follow->AddComponent<eng::LineRenderer>();
    badge.lrFlechaDrag->width = 0.14f * kWorldScale;
    badge.lrFlechaDrag->sortingOrder = kArrow;
    follow->SetActive(false);

    eng::GameObject* sparks = Child("CapitalSparks", at);
    AddSparks(sparks, {1.0f, 0.8f, 1.6f, 0.22f, eng::Color(1.0f, 0.86f, 0.35f, 1.0f), 14, 10.0f, 90.0f, true,
                       Role::Sparkle});
    badge.goPartSelectCapital = sparks;
    sparks->SetActive(false);
}

eng::GameObject* CanvasChild(std::string name, eng::Transform* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    eng::GameObject* go = eng::GameObject::Create(std::move(name), parent);
    go->AddComponent<eng::RectTransform>()->SetLayout(anchor, anchor, anchor, size, pos);
    return go;
}

eng::Text* AddLabel(eng::GameObject* go, std::string_view text, int size, eng::TextAnchor align,
                    const eng::Color& colour = eng::Color::White()) {
    auto* label = go->AddComponent<eng::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->alignment = align;
    label->color = colour;
    label->raycastTarget = false;
    return label;
}

eng::Image* AddPanel(eng::GameObject* go, const eng::Color& colour) {
    auto* image = go->AddComponent<eng::Image>();
    image->color = colour;
    return image;
}

// Keyframes of the pop-up's own animations.
eng::Keyframe Uniform(float t, float s) { return {t, {s, s, 1, 0}}; }
eng::Keyframe Scalar(float t, float v) { return {t, {v, 0, 0, 0}}; }

// The pop-up: opens with a short grow, closes (on "click" or "cancel") with a 0.5 s shrink and fade.
std::shared_ptr<const eng::AnimatorController> SelectorController() {
    static const auto controller = [] {
        auto c = std::make_shared<eng::AnimatorController>();
        c->clips = {eng::AnimationClip{"Open", 0.18f, false,
                                       {{"", eng::TrackProperty::LocalScale, {Uniform(0, 0.85f), Uniform(0.18f, 1.0f)}},
                                        {"", eng::TrackProperty::Alpha, {Scalar(0, 0.0f), Scalar(0.12f, 1.0f)}}},
                                       {}},
                    eng::AnimationClip{"Close", 0.5f, false,
                                       {{"", eng::TrackProperty::LocalScale, {Uniform(0, 1.0f), Uniform(0.5f, 0.85f)}},
                                        {"", eng::TrackProperty::Alpha, {Scalar(0, 1.0f), Scalar(0.45f, 0.0f)}}},
                                       {}}};
        c->states = {{"Open", "Open", 1.0f}, {"Close", "Close", 1.0f}};
        c->entryState = "Open";
        c->parameters = {{"click", eng::ParameterType::Trigger, 0}, {"cancel", eng::ParameterType::Trigger, 0}};
        c->transitions = {{"Open", "Close", {{"click", eng::ConditionMode::If, 0}}, false, 1.0f},
                          {"Open", "Close", {{"cancel", eng::ConditionMode::If, 0}}, false, 1.0f}};
        return c;
    }();
    return controller;
}

// A short swell, on the trigger "pop" (the marker at every new number).
std::shared_ptr<const eng::AnimatorController> PopController() {
    static const auto controller = [] {
        auto c = std::make_shared<eng::AnimatorController>();
        c->clips = {eng::AnimationClip{"Idle", 0.1f, false, {{"", eng::TrackProperty::LocalScale, {Uniform(0, 1.0f)}}}, {}},
                    eng::AnimationClip{"Pop", 0.16f, false,
                                       {{"", eng::TrackProperty::LocalScale,
                                         {Uniform(0, 1.0f), Uniform(0.06f, 1.12f), Uniform(0.16f, 1.0f)}}},
                                       {}}};
        c->states = {{"Idle", "Idle", 1.0f}, {"Pop", "Pop", 1.0f}};
        c->entryState = "Idle";
        c->parameters = {{"pop", eng::ParameterType::Trigger, 0}};
        c->transitions = {{"Any", "Pop", {{"pop", eng::ConditionMode::If, 0}}, false, 1.0f},
                          {"Pop", "Idle", {}, true, 1.0f}};
        return c;
    }();
    return controller;
}

// Width of one cell of the number strip, in canvas units; the strip's view shows seven.
constexpr float kCell = 58.0f;

// One cell of the number strip: an empty label of the cell's size that the strip's row lays out.
// The selector copies it for every number of every opening, so it is built with as few steps as
// give it: the rect comes last, so that the layouts hear of the new cell once (parts added to an
// object without a rect tell them nothing; the rect tells for the whole cell), and a new rect
// already stands centred on its parent with its pivot in the middle, so only its size is set.
// The parts wake together when the cell is complete, also when the template is called directly
// (a label that woke alone would give itself a rect of its own).
eng::Template NumberCellTemplate() {
    return [](eng::Transform* parent) {
        static const std::string name = "Num";
        eng::World& world = eng::Engine::Get().world();
        world.BeginBatch();
        eng::GameObject* go = eng::GameObject::Create(name, parent);
        auto* label = go->AddComponent<eng::Text>();   // its text starts empty
        label->SetFontSize(34);
        label->alignment = eng::TextAnchor::MiddleCenter;
        label->color = eng::Color::White();
        label->raycastTarget = false;
        go->AddComponent<eng::LayoutElement>(kCell, 64.0f);
        go->AddComponent<eng::RectTransform>()->SetSizeDelta({kCell, 64});
        world.EndBatch();
        return go;
    };
}

}  // namespace

void AddNumberFits(eng::GameObject* go) { go->AddComponent<NumberFits>(); }

void BuildSelector(eng::Transform* canvas, Ctrl_Map& ctrlMap) {
    namespace kit = scenes::ui;
    eng::GameObject* popup = CanvasChild("SelectTropas", canvas, {0.5f, 0.0f}, {0, 20}, {480, 264});
    // The pop-up's own rect takes the taps around its parts, so none reaches the map below.
    AddPanel(popup, eng::Color(0.0f, 0.0f, 0.0f, 0.0f));
    popup->AddComponent<eng::CanvasGroup>();
    popup->AddComponent<eng::Animator>(SelectorController());
    auto* selector = popup->AddComponent<Ctrl_SelectTropas>();
    eng::Transform* at = &popup->transform;
    kit::FramedPanel(at, "Frame", kit::Box::Fill())->raycastTarget = false;
    kit::LabelStyle title;
    title.fontSize = 26;
    title.color = kit::colors::kGold;
    kit::Label(at, "Title", kit::Box::At({0.5f, 1.0f}, {0, -12}, {440, 34}), kTextTroopsTitle, title);

    // The strip: seven cells wide, the marker on its centre.
    eng::GameObject* view = CanvasChild("Scroll", at, {0.5f, 0.5f}, {0, 34}, {kCell * 7, 72});
    AddPanel(view, kit::colors::kNight);
    eng::GameObject* marker = CanvasChild("Marcador", at, {0.5f, 0.5f}, {0, 34}, {kCell + 2, 76});
    AddPanel(marker, eng::Color(1.0f, 0.85f, 0.35f, 0.28f))->raycastTarget = false;
    marker->AddComponent<eng::Animator>(PopController());
    eng::GameObject* strip = CanvasChild("Nums", &view->transform, {0.5f, 0.5f}, {0, 0}, {kCell, 72});
    auto* row = strip->AddComponent<eng::HorizontalLayoutGroup>();
    row->childAlignment = eng::TextAnchor::MiddleCenter;
    auto* fitter = strip->AddComponent<eng::ContentSizeFitter>();
    fitter->horizontalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = view->AddComponent<eng::ScrollRect>();
    scroll->content = strip->GetComponent<eng::RectTransform>();
    scroll->horizontal = true;
    scroll->vertical = false;
    scroll->movementType = eng::ScrollRect::MovementType::Elastic;
    view->AddComponent<SelectTropasStrip>()->selector = selector;
    selector->scroll = scroll;
    selector->hNums = row;
    selector->goMarcador = marker;
    selector->animPop = marker->GetComponent<eng::Animator>();
    selector->pfTextNum = NumberCellTemplate();

    // Quick numbers.
    const int quick[3] = {1, 5, 10};
    for (int i = 0; i < 3; ++i) {
        eng::Button* button = kit::MakeButton(at, "Rapido" + std::to_string(quick[i]),
                                              kit::Box::Center({-110.0f + 110.0f * static_cast<float>(i), -32}, {90, 40}),
                                              kit::colors::kGrey, {});
        auto* bot = button->gameObject()->AddComponent<Ctrl_BotNumRapido>();
        bot->txtNum = AddLabel(CanvasChild("Num", &button->transform(), {0.5f, 0.5f}, {0, 0}, {90, 40}), "", 24,
                               eng::TextAnchor::MiddleCenter);
        bot->IniciarConNum(quick[i]);
        button->onClick.AddListener([bot] { bot->ClickNum(); });
        selector->lNumsRapidos.push_back(bot);
    }
    kit::MakeButton(at, "Ok", kit::Box::At({0.5f, 0.0f}, {82, 18}, {150, 48}), kit::colors::kGreen,
                    [selector] { selector->ClickOk(); }, kTextOk, 26);
    kit::MakeButton(at, "Cancel", kit::Box::At({0.5f, 0.0f}, {-82, 18}, {150, 48}), kit::colors::kRed,
                    [selector] { selector->ClickCancel(); }, kTextCancel, 26);
    ctrlMap.pNumTropas = selector;
    popup->SetActive(false);
}

void InstallInput() {
    eng::EventSystem::Install();
    eng::EventSystem::Get().screenPointToRay = [](glm::vec2 screenPoint, eng::Ray& ray) {
        const eng::SceneCamera* camera = eng::SceneCamera::main();
        if (!camera) return false;
        ray = camera->ScreenPointToRay(screenPoint);
        return true;
    };
}

float FollowFingerFieldOfView(int screenHeight, float pitchDegrees) {
    // A pan moves the camera 0.0025 * 0.3 * |z| world units per pixel; the map point under the
    // finger moves (H / 2) / (|z| / cos(pitch) * tan(fov / 2)) pixels per world unit across the
    // screen and cos(pitch) times that up the screen. The lens splits the difference between the
    // two directions, so that the map keeps within 7 % of the finger either way, at any depth.
    const float c = std::cos(glm::radians(pitchDegrees));
    const float halfTan = 0.0025f * 0.3f * 0.5f * static_cast<float>(std::max(screenHeight, 1)) * c * std::sqrt(c);
    return glm::degrees(2.0f * std::atan(halfTan));
}

namespace {

// Keeps the map camera's lens on the field of view with which pans follow the finger, also
// when the window changes height (between changes of the screen it sleeps).
class FingerLens : public eng::Component {
public:
    void Awake() override { eng::ScreenWatchers::Watch(this); }
    void OnDestroy() override { eng::ScreenWatchers::Unwatch(this); }
    void Update() override {
        const int height = eng::Engine::Get().screenHeight;
        if (height != height_) Follow(height);
        eng::Engine::Get().world().SleepUpdates(this);
    }

private:
    void Follow(int height) {
        height_ = height;
        if (auto* camera = GetComponent<eng::SceneCamera>()) camera->fieldOfView = FollowFingerFieldOfView(height, kPitch);
    }
    int height_ = -1;
};

}  // namespace

void BuildMapCamera(const MapData& map, Ctrl_Map& ctrlMap, eng::Transform* parent) {
    eng::GameObject* go = Child("Main Camera", parent);
    auto* camera = go->AddComponent<eng::SceneCamera>();
    camera->fieldOfView = FollowFingerFieldOfView(eng::Engine::Get().screenHeight, kPitch);
    go->AddComponent<FingerLens>();
    camera->backgroundColor = kSea;
    camera->farClipPlane = 500.0f;
    // At depth z the camera stands -tan(pitch) * z from the point it looks at, in y (the battle
    // zooms keep that point in view).
    const float slope = std::tan(glm::radians(kPitch));
    auto standY = [slope](float lookY, float z) { return lookY - slope * z; };
    ctrlMap.camera = camera;
    ctrlMap.minX = map.bounds.min.x + 2.0f * kWorldScale;
    ctrlMap.maxX = map.bounds.max.x - 2.0f * kWorldScale;
    ctrlMap.minZ = -30.0f;
    ctrlMap.maxZ = -6.0f;
    // South: far enough for the battle zoom to keep looking at the southern lands (the zoom back
    // then returns exactly where the player was); north: the northern edge at the playing depth.
    ctrlMap.minY = standY(map.bounds.min.y, ctrlMap.minZ);
    ctrlMap.maxY = standY(map.bounds.max.y, Ctrl_Map::kPlayDepth);
    const float width = map.worldWidth > 0.0f ? map.worldWidth : map.bounds.max.x - map.bounds.min.x;
    const glm::vec2 centre(map.bounds.min.x + (map.bounds.max.x - map.bounds.min.x) * 0.5f,
                           map.bounds.min.y + (map.bounds.max.y - map.bounds.min.y) * 0.5f);
    (void)width;
    const float z = -26.0f;
    go->transform.SetPosition({centre.x, standY(centre.y, z), z});
    go->transform.SetEulerAngles({kPitch, 0.0f, 0.0f});
}

void BuildSea(const MapData& map, eng::Transform* parent) {
    eng::GameObject* go = Child("Agua", parent, {0.0f, 0.0f, 0.05f});
    go->AddComponent<Ctrl_Agua>();
    go->layer = kSeaLayer;
    const glm::vec2 lo = map.bounds.min - glm::vec2(200.0f), hi = map.bounds.max + glm::vec2(200.0f);
    go->AddComponent<eng::PolygonCollider>()->paths.push_back({lo, {hi.x, lo.y}, hi, {lo.x, hi.y}});
}

ViewShape ShapeOfView(const MapData& map, int viewId) {
    ViewShape shape;
    shape.centre = map.ViewCentre(viewId);
    shape.outline = LocalOutline(map, viewId, shape.centre);
    shape.mesh = eng::PolygonMesh::FromOutline(shape.outline);
    return shape;
}

void DecorateView(const MapData& map, int viewId, const ViewShape& shape, Ctrl_MapLand& view) {
    const glm::vec2 centre = shape.centre;
    const std::vector<glm::vec2>& outline = shape.outline;
    const eng::PolygonMesh& mesh = shape.mesh;
    eng::Transform* at = &view.transform();
    const MapColor& n = map.neutralColor;
    eng::MeshRenderer* base = AddFill(Child("Base", at), mesh, eng::Color(n.r, n.g, n.b, n.a), kBase);
    eng::GameObject* polygon = Child("Poligono", at);
    AddFill(polygon, mesh, eng::Color::White(), kFill)->SetEnabled(false);
    view.lGoPoligonos.push_back(polygon);
    // The land's drawn border: the base polygon's outline copied into a line.
    eng::GameObject* edge = Child("Borde", at);
    auto* line = AddOutline(edge, {}, 0.07f * kWorldScale, kBorderColour, kBorder);
    auto* copier = edge->AddComponent<Ctrl_Poligono>();
    copier->polygon = base;
    copier->polyline = line;
    line->points.reserve(mesh.points.size());   // the copy below then takes one block
    copier->ActualizarBorde();
    line->SetAllSegments(true, kBorderColour);
    eng::GameObject* selection = Child("Contorno", at, {0.0f, 0.0f, -0.01f});
    view.lContornos.push_back(AddOutline(selection, outline, 0.2f * kWorldScale, eng::Color::White(), kSelection));
    selection->SetActive(false);
    view.goCentro = Child("Centro", at);
    const MapView& drawn = map.views[static_cast<std::size_t>(viewId)];
    for (const MapDecoration& deco : map.lands[static_cast<std::size_t>(drawn.land)].decorations)
        AddDecoration(at, deco, centre, drawn.offset, view);
    auto* area = view.gameObject()->AddComponent<eng::PolygonCollider>();
    area->paths.push_back(outline);
    view.gameObject()->layer = kLandLayer;
    if (view.numDetector) DecorateBadge(*view.numDetector);
}

std::vector<BorderLine> BorderLines(const MapData& map) {
    std::vector<BorderLine> lines;
    for (const MapView& v : map.views)
        for (int link : v.links) {
            if (link < v.id) continue;   // one line per pair of drawn views
            for (std::vector<glm::vec2>& line : map.SharedBorder(v.id, link)) lines.push_back({v.id, link, std::move(line)});
        }
    return lines;
}

void BuildBorders(const std::vector<BorderLine>& lines, const std::vector<Ctrl_MapLand*>& views, eng::Transform* parent) {
    for (const BorderLine& line : lines) {
        Ctrl_MapLand* a = views[static_cast<std::size_t>(line.viewA)];
        Ctrl_MapLand* b = views[static_cast<std::size_t>(line.viewB)];
        if (!a || !b || !a->landData || !b->landData) continue;
        eng::GameObject* go = Child("Frontera", parent, {0.0f, 0.0f, -0.005f});
        auto* shape = AddOutline(go, line.points, 0.11f * kWorldScale, eng::Color::White(), kOwnerBorder);
        shape->closed = false;
        shape->SetAllSegments(true, eng::Color::White());
        shape->SetEnabled(false);   // shown once both lands have one owner
        auto* border = go->AddComponent<Ctrl_Borders>();
        border->frontera = shape;
        border->landData = {a->landData, b->landData};
    }
}

eng::Template OrderArrowTemplate() {
    return [](eng::Transform* parent) {
        eng::GameObject* go = eng::GameObject::Create("MovTropas", parent);
        auto* arrow = go->AddComponent<Ctrl_MovTropas>();
        arrow->worldHeight = 1.2f * kWorldScale;
        arrow->circleRadius = 0.55f * kWorldScale;
        arrow->displace = 0.5f * kWorldScale;
        eng::GameObject* shaft = Child("Shaft", &go->transform);
        arrow->lr_flecha = shaft->AddComponent<eng::LineRenderer>();
        arrow->lr_flecha->width = 0.16f * kWorldScale;
        arrow->lr_flecha->sortingOrder = kArrow;
        go->transform.SetLocalScale(glm::vec3(kWorldScale));
        eng::GameObject* head = Child("Head", &go->transform);
        arrow->flechaParent = &head->transform;
        // The head looks along the shaft's last stretch (its z axis); the picture points up its
        // own y, so it is turned to point along that z and lie across the head's x.
        eng::GameObject* tip = Child("Tip", &head->transform);
        static const glm::quat alongShaft = eng::EulerToQuat({90.0f, 0.0f, 0.0f});
        tip->transform.SetLocalRotation(alongShaft);
        arrow->sr_flecha = AddSprite(tip, Role::ArrowHead, 0.7f, eng::Color::White(), kArrow);
        // The count on a dark disc that stands up toward the camera, widened for long numbers.
        eng::GameObject* label = Child("Num", &go->transform);
        label->transform.SetLocalRotation(StandingUp());
        eng::GameObject* back = Child("Back", &label->transform);
        eng::SpriteRenderer* disc = AddSprite(back, Role::Badge, 0.86f, eng::Color(0.12f, 0.12f, 0.14f, 1.0f), kArrow + 1);
        arrow->txtNum = label->AddComponent<eng::TextMesh>("");
        arrow->txtNum->characterSize = 0.0105f;
        arrow->txtNum->sortingOrder = kArrow + 2;
        label->AddComponent<NumberFit>()->Setup(arrow->txtNum, 0.0105f, disc, 0.86f);
        go->AddComponent<eng::Animator>(TapController());
        auto* area = go->AddComponent<eng::PolygonCollider>();
        area->paths.push_back({{-0.35f, -0.35f}, {0.35f, -0.35f}, {0.35f, 0.35f}, {-0.35f, 0.35f}});
        return go;
    };
}

eng::Template NeighbourArrowTemplate() {
    return [](eng::Transform* parent) {
        eng::GameObject* go = eng::GameObject::Create("ParConexion", parent);
        auto* line = go->AddComponent<eng::LineRenderer>();
        line->width = 0.09f * kWorldScale;
        line->startColor = eng::Color(1.0f, 1.0f, 1.0f, 0.85f);
        line->endColor = eng::Color(1.0f, 1.0f, 1.0f, 0.15f);
        line->sortingOrder = kNeighbourArrow;
        return go;
    };
}

eng::Template FigureTemplate(Ctrl_PoolSoldados::eTipo tipo) {
    return [tipo](eng::Transform* parent) {
        eng::GameObject* go = eng::GameObject::Create("Soldier", parent);
        auto* figure = go->AddComponent<Ctrl_SoldierOstrane>();
        figure->tipo = tipo;
        const Role role = tipo == Ctrl_PoolSoldados::eTipo::caballo ? Role::Horse
                          : tipo == Ctrl_PoolSoldados::eTipo::canon ? Role::Cannon
                                                                     : Role::Soldier;
        const float size = tipo == Ctrl_PoolSoldados::eTipo::soldado ? 0.7f : 0.9f;
        // The figure stands on its march point, its base at the bottom of the picture.
        eng::GameObject* body = Child("Figure", &go->transform);
        body->transform.SetLocalScale(glm::vec3(kWorldScale));
        body->AddComponent<UprightFigure>();
        figure->srFigura = AddSprite(body, role, size, eng::Color::White(), kFigure);
        figure->srFigura->pivot = {0.5f, 0.12f};
        // A soft shadow on the ground keeps the figure readable on its own seat's colour.
        AddSprite(Child("Shadow", &go->transform), Role::SeatDisc, size * 0.8f * kWorldScale, eng::Color(0.05f, 0.05f, 0.08f, 0.55f),
                  kFigure - 1);
        return go;
    };
}

eng::Template FightSparksTemplate() {
    return [](eng::Transform* parent) {
        eng::GameObject* go = eng::GameObject::Create("Pelea", parent);
        AddSparks(go, {0.3f, 0.45f, 2.2f, 0.28f, eng::Color(1.0f, 0.72f, 0.25f, 1.0f), 10, 0.0f, 80.0f, false,
                       Role::Spark});
        eng::Destroy(go, 1.0f);
        return go;
    };
}

}  // namespace matchviews
