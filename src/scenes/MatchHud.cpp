/*
 * Builds the whole playing screen of a match in code: BuildHud makes the canvas layers, then runs
 * one builder per piece, and the builders hang objects under their layer and store pointers to
 * them in the match's controllers. After that the controllers drive the pieces, while button
 * listeners call back into them, so the controllers must outlive the objects built here. The
 * builders share the picture shelf, set for the length of one BuildHud call, and animation
 * controllers held in function statics. Order matters between some pieces: the cards look up the
 * animator that the warning strip made. Animation tracks find objects by path, so the object names
 * are part of the contract.
 */
#include "scenes/MatchHud.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/map/Ctrl_Map.h"
#include "match/rules/Ctrl_GamePlayLoop.h"
#include "match/rules/Player.h"
#include "match/ui/Ctrl_AddDragUnits.h"
#include "match/ui/Ctrl_ElimPlayer.h"
#include "match/ui/Ctrl_FinPartida.h"
#include "match/ui/Ctrl_ManoTutoClick.h"
#include "match/ui/Ctrl_UIGame.h"
#include "match/ui/Ctrl_UnitDrag.h"
#include "match/ui/Ctrl_ZonaPlayers.h"
#include "match/ui/CurvedText.h"
#include "match/ui/InfoPlayerAnimFunctions.h"
#include "scenes/BannerRoom.h"
#include "scenes/BestFitText.h"
#include "scenes/MatchViews.h"
#include "scenes/ShellPanels.h"
#include "scenes/UiKit.h"
#include "shell/Ctrl_AvatarSpine.h"
#include "shell/SoundClips.h"
#include "shell/TextCodes.h"

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace matchhud {

namespace {

using namespace scenes::ui;
using eng::TextAnchor;

// The match's own accents beside the shared palette.
const eng::Color kStrip(0.07f, 0.09f, 0.13f, 0.86f);
const eng::Color kBannerBody = eng::Color::FromRGBA8(30, 44, 68);
const eng::Color kCard = eng::Color::FromRGBA8(246, 232, 200);
const eng::Color kDead(0.5f, 0.5f, 0.5f, 1.0f);

// The pictures the HUD names, each looked up in the assets once while one HUD is built.
class PictureShelf {
public:
    // Looks the name up and inserts an empty entry in one step, and loads the picture only when
    // that entry is new. A second request for the same name returns the stored result, whatever
    // the first load gave. The reference stays good while later names are added, because a
    // std::map does not move its elements, but it ends with the shelf.
    const eng::Picture& Get(const std::string& name) {
        auto [it, added] = found_.try_emplace(name);
        if (added) it->second = PictureIn(folder_, name);
        return it->second;
    }

private:
    // The folder is asked for once per shelf and reused for each picture loaded through it.
    std::filesystem::path folder_ = PicturesFolder();
    std::map<std::string, eng::Picture> found_;
};
// Points at a local of BuildHud, so nothing may keep this pointer or a reference obtained through
// it once the build is over.
PictureShelf* shelf = nullptr;   // while BuildHud runs

// Returns a copy, so an image does not depend on the shelf's lifetime. With no shelf set, or with
// an empty name, the request goes to PictureNamed and leaves the cache alone.
eng::Picture Named(const std::string& name) { return shelf && !name.empty() ? shelf->Get(name) : PictureNamed(name); }

// A coloured rect showing a picture of the assets.
eng::Image* PicturePanel(eng::Transform* parent, std::string name, const Box& box, eng::Color colour,
                         const std::string& picture) {
    // The colour goes to the panel and the picture is laid on afterwards, so callers pass white
    // where no tint is wanted. Whether the image takes taps is left as Panel made it; Picture is
    // the variant that lets them through.
    eng::Image* image = Panel(parent, std::move(name), box, colour);
    image->sprite = Named(picture);
    return image;
}

// Hides its object when an animation says so (the battle announcement).
class AnimHide : public eng::Component, public eng::AnimationEventReceiver {
public:
    // The name must match the event that BattleController puts at the end of its clip. With a
    // different name on either side the faded announcement would stay active.
    void Awake() override { RegisterAnimationEvent("SimpleDisable", [this] { gameObject()->SetActive(false); }); }
};

// ---- Animations --------------------------------------------------------------------------
// Every HUD plays the same animations: each controller below is made once per run where it is
// used and shared by the animators of every match (an animator only reads its controller).

using eng::AnimationTrack;
using eng::Keyframe;
using eng::TrackProperty;

// Builds a key from up to three channels. Tracks with a single value, Alpha and Active here, use x
// alone: V(0.15f, 1) means value 1 at 0.15 seconds.
Keyframe V(float t, float x, float y = 0, float z = 0) { return {t, {x, y, z, 0}}; }
// Scales x and y alike and holds z at 1, so a flat object keeps its proportions through a pop or
// bump.
Keyframe S(float t, float s) { return {t, {s, s, 1, 0}}; }

// Moves between the states as soon as the trigger is set; the false flag means it does not wait
// for the running clip to finish. The trigger must also be listed among the controller's
// parameters.
eng::AnimatorTransition On(const char* from, const char* to, const char* trigger) {
    return {from, to, {{trigger, eng::ConditionMode::If, 0}}, false, 1.0f};
}
// Carries no condition: reaching the end of the running clip (1.0, its full length) is what moves
// it on.
eng::AnimatorTransition After(const char* from, const char* to) { return {from, to, {}, true, 1.0f}; }

// A pop-in "Show" and a trigger "exit" that shrinks and fades out, then calls `endEvent`.
// Avatar figures take no fade: the figures under `figures` (a path, or none) leave at the
// start of the exit instead.
std::shared_ptr<const eng::AnimatorController> PopController(const char* endEvent, const char* figures) {
    // Track paths start at the object holding the animator, and an empty path is that object
    // itself. Users of this controller therefore need a CanvasGroup on the root for the fade and a
    // child named Window for the scale, which FullScreen and the builders provide.
    auto c = std::make_shared<eng::AnimatorController>();
    std::vector<AnimationTrack> show = {
        AnimationTrack{"Window", TrackProperty::LocalScale, {S(0, 0.7f), S(0.2f, 1.05f), S(0.3f, 1)}},
        AnimationTrack{"", TrackProperty::Alpha, {V(0, 0), V(0.15f, 1)}}};
    // The exit shrinks Window to three quarters while the root fades from 1 to 0, both over the
    // same 0.25 seconds.
    std::vector<AnimationTrack> exit = {AnimationTrack{"Window", TrackProperty::LocalScale, {S(0, 1), S(0.25f, 0.75f)}},
                                        AnimationTrack{"", TrackProperty::Alpha, {V(0, 1), V(0.25f, 0)}}};
    // The two Active tracks belong together. Exit switches the figures off at time 0, so Show has
    // to switch them on again, or a panel shown a second time would come up without them. A null
    // path adds neither track.
    if (figures) {
        show.push_back(AnimationTrack{figures, TrackProperty::Active, {V(0, 1)}});
        exit.push_back(AnimationTrack{figures, TrackProperty::Active, {V(0, 0)}});
    }
    // The event sits at 0.25, exactly the length of Exit, so the handler runs when the fade has
    // reached 0. If the clip is made longer, the event time has to move with it or the panel is
    // cut off mid-fade.
    c->clips = {{"Show", 0.3f, false, show, {}},
                {"Exit", 0.25f, false, exit, {eng::AnimationEvent{0.25f, endEvent, "", 0, 0}}}};
    c->states = {{"Show", "Show", 1.0f}, {"Exit", "Exit", 1.0f}};
    c->entryState = "Show";
    c->parameters = {{"exit", eng::ParameterType::Trigger, 0}};
    // Exit has no transition of its own, so the trigger cannot bring the panel back to Show.
    c->transitions = {On("Show", "Exit", "exit")};
    return c;
}

// A short bump of the object on a trigger.
std::shared_ptr<const eng::AnimatorController> BumpController(const char* trigger, float size) {
    // Idle holds the scale at 1. Bump rises to the given size at 0.12 seconds and is back at 1 by
    // 0.3, so a size of 1.3 gives a quick swell of thirty percent.
    auto c = std::make_shared<eng::AnimatorController>();
    c->clips = {{"Idle", 0.1f, false, {AnimationTrack{"", TrackProperty::LocalScale, {S(0, 1)}}}, {}},
                {"Bump", 0.3f, false,
                 {AnimationTrack{"", TrackProperty::LocalScale, {S(0, 1), S(0.12f, size), S(0.3f, 1)}}},
                 {}}};
    c->states = {{"Idle", "Idle", 1.0f}, {"Bump", "Bump", 1.0f}};
    c->entryState = "Idle";
    c->parameters = {{trigger, eng::ParameterType::Trigger, 0}};
    // The transition from Bump to itself restarts the swell when the trigger comes again before it
    // is over, for example 0.2 seconds in. Without it, quick repeated changes would not each be
    // answered at once. The last transition returns to Idle when the clip ends.
    c->transitions = {On("Idle", "Bump", trigger), On("Bump", "Bump", trigger), After("Bump", "Idle")};
    return c;
}

// The battle announcement: pops in, stays, fades and hides itself.
std::shared_ptr<const eng::AnimatorController> BattleController() {
    auto c = std::make_shared<eng::AnimatorController>();
    // The scale overshoots to 1.15, settles at 1 by 0.4 seconds and then drifts slowly to 1.05.
    // Opacity is full from 0.2 to 1.4 and reaches 0 at 1.8, the moment of the event that makes
    // AnimHide switch the object off.
    c->clips = {{"Battle", 1.8f, false,
                 {AnimationTrack{"", TrackProperty::LocalScale, {S(0, 0.4f), S(0.25f, 1.15f), S(0.4f, 1), S(1.8f, 1.05f)}},
                  AnimationTrack{"", TrackProperty::Alpha, {V(0, 0), V(0.2f, 1), V(1.4f, 1), V(1.8f, 0)}}},
                 {eng::AnimationEvent{1.8f, "SimpleDisable", "", 0, 0}}}};
    // A single state with no parameters: the clip needs no trigger.
    c->states = {{"Battle", "Battle", 1.0f}};
    c->entryState = "Battle";
    return c;
}

// Where the podium sits under an end-of-match panel's root.
constexpr const char* kPodiumPath = "Window/Panel/Body/Column/Podium";

// An end-of-match panel: "Intro" shows the result and the figure, "next" brings the podium.
std::shared_ptr<const eng::AnimatorController> EndPanelController() {
    auto c = std::make_shared<eng::AnimatorController>();
    // The second clip holds Window at scale 1. A tap during the intro, say while Window is still
    // near 0.6, thus brings the panel to full size instead of leaving it where the pop-in was
    // interrupted.
    c->clips = {{"Intro", 0.5f, false,
                 {AnimationTrack{"Window", TrackProperty::LocalScale, {S(0, 0.6f), S(0.35f, 1.04f), S(0.5f, 1)}},
                  AnimationTrack{kPodiumPath, TrackProperty::Alpha, {V(0, 0)}}},
                 {}},
                {"Podium", 0.5f, false,
                 {AnimationTrack{"Window", TrackProperty::LocalScale, {S(0, 1)}},
                  AnimationTrack{kPodiumPath, TrackProperty::Alpha, {V(0, 0), V(0.5f, 1)}}},
                 {}}};
    c->states = {{"Intro", "Intro", 1.0f}, {"Podium", "Podium", 1.0f}};
    c->entryState = "Intro";
    c->parameters = {{"next", eng::ParameterType::Trigger, 0}, {"win", eng::ParameterType::Bool, 0}};
    // The second state is final: no transition leads back to the intro.
    c->transitions = {On("Intro", "Podium", "next")};
    return c;
}

// ---- Small builders ------------------------------------------------------------------------

LabelStyle Style(int size, TextAnchor align = TextAnchor::MiddleCenter, eng::Color colour = colors::kText,
                 int minSize = 12) {
    // Wrapping is left at the style's default. Callers that need it, such as the banner message
    // and the exit question, set wrap on the returned copy before they build the label.
    LabelStyle style;
    style.fontSize = size;
    style.minFontSize = minSize;
    style.alignment = align;
    style.color = colour;
    return style;
}

// A label that shows a player's name exactly as typed (no colour tags).
eng::Text* NameLabel(eng::Transform* parent, std::string name, const Box& box, const LabelStyle& style) {
    // The label starts empty, and rich text is switched off before a name is ever set. That order
    // matters for fitted labels, since a BestFitText does not refit when the rich text setting
    // alone changes.
    eng::Text* label = Label(parent, std::move(name), box, "", style);
    label->richText = false;
    return label;
}

// A button under its own holder, so that showing and hiding the holder takes its shadow too.
eng::GameObject* HudButton(eng::Transform* parent, std::string name, const Box& box, eng::Color colour,
                           std::function<void()> onClick, const std::string& textCode = {}, int fontSize = 28) {
    // Returns the holder, not the button inside it. The controllers show and hide this object, and
    // Icon also expects it. The button fills the holder, so the box given here sets its size and
    // place.
    eng::GameObject* holder = Node(parent, std::move(name), box);
    MakeButton(&holder->transform, "Button", Box::Fill(), colour, std::move(onClick), textCode, fontSize);
    return holder;
}

// An icon picture on a button.
void Icon(eng::GameObject* holder, const std::string& picture, float size) {
    // Takes the holder's last child as the button's body, so it has to run right after HudButton,
    // before anything else is added to the holder. On the undo button the caption is added after
    // the icon for this reason. The holder must already have a child.
    eng::Transform* body = holder->transform.children().back();
    // The icon takes no raycasts, so a tap on it reaches the button underneath.
    PicturePanel(body, "Icon", Box::Center({0, 0}, {size, size}), eng::Color::White(), picture)->raycastTarget = false;
}

// For decoration: the image ignores taps, so it can lie over a button or touch zone without
// blocking it.
eng::Image* Picture(eng::Transform* parent, std::string name, const Box& box, const std::string& picture,
                    eng::Color colour = eng::Color::White()) {
    eng::Image* image = PicturePanel(parent, std::move(name), box, colour, picture);
    image->raycastTarget = false;
    return image;
}

// The CanvasGroup is what an Alpha track with an empty path fades, so the pop-in and exit of the
// banner and the elimination notice depend on it.
eng::GameObject* FullScreen(eng::Transform* parent, std::string name) {
    eng::GameObject* go = Node(parent, std::move(name), Box::Fill());
    go->AddComponent<eng::CanvasGroup>();
    return go;
}

// ---- The pieces ----------------------------------------------------------------------------

void BuildBanner(Ctrl_UIGame& ui, eng::Transform* at) {
    // The controller made below names Window/Panel/Body/BannerFigures. The objects this function
    // creates must keep those names, or the scale and figure tracks find nothing to move.
    eng::GameObject* banner = FullScreen(at, "InfoPlayerScreen");
    banner->AddComponent<InfoPlayerAnimFunctions>();
    static const auto pop = PopController("DisableThis", "Window/Panel/Body/BannerFigures");
    banner->AddComponent<eng::Animator>(pop);
    ui.infoPlayerScreen = banner;
    // A tap anywhere dismisses the banner while its touch zone is on.
    ui.infoPlayerScreenTouchZone = Panel(&banner->transform, "TouchZone", Box::Center({0, 0}, {6000, 6000}),
                                         eng::Color(0, 0, 0, 0.18f));
    // The zone measures 6000 by 6000 against a reference screen of 1280 by 720, so it covers the
    // screen whatever its shape. The listener holds ui by reference, and ui must therefore live as
    // long as the banner.
    auto* tap = ui.infoPlayerScreenTouchZone->gameObject()->AddComponent<eng::Button>();
    tap->onClick.AddListener([&ui] { ui.EscondeInfoPlayer(); });

    // Along the top, right of the standings: the map's centre, where the camera shows a land, stays clear.
    eng::GameObject* window = Node(&banner->transform, "Window", Box::At({0.5f, 1}, {70, -12}, {760, 226}));
    eng::Image* body = FramedPanel(&window->transform, "Panel", Box::Fill(), kBannerBody);
    body->raycastTarget = false;
    eng::Transform* inside = &body->transform();
    Picture(inside, "Plate", {{0, 0}, {0, 1}, {0, 0.5f}, {14, 0}, {190, -28}}, "avatar_disc",
            eng::Color(1, 1, 1, 0.16f));
    auto figures = scenes::BuildFigures(inside, "Banner", {0, 0.5f}, {110, -22}, 0.66f);
    // Stores the figures' common parent rather than one figure, so a single switch covers them
    // all. It is null when no figures were built.
    ui.infoPlayerImage = figures.empty() ? nullptr : figures.front()->transform().parent()->gameObject();
    LabelStyle text = Style(26, TextAnchor::MiddleLeft, colors::kParchment, 15);
    // Set before the label is built, because a fitted label does not follow a later change of
    // wrapping.
    text.wrap = true;
    ui.infoText = Label(inside, "Text", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {110, 14}, {-250, -56}}, "", text);
    Label(inside, "TapToContinue", {{0, 0}, {1, 0}, {0.5f, 0}, {110, 6}, {-250, 24}}, kTextTapToContinue,
          Style(18, TextAnchor::MiddleRight, eng::Color(1, 1, 1, 0.6f)));
    // Taps on the panel reach the touch zone beneath it.
    for (eng::Image* image : window->GetComponentsInChildren<eng::Image>(true)) image->raycastTarget = false;
    // The sweep above starts at Window, so the touch zone, which is Window's sibling, still takes
    // taps. The sweep has to come after everything inside Window exists, since an image added
    // later would keep its own setting. The banner then starts hidden.
    banner->SetActive(false);
}

void BuildStrip(Ctrl_UIGame& ui, eng::Transform* at) {
    eng::Image* strip = PicturePanel(at, "BannerWarnings", Box::At({0.5f, 1}, {0, -12}, {620, 60}), kStrip, "strip");
    strip->raycastTarget = false;
    ui.bannerWarnings = strip->gameObject();
    eng::Transform* s = &strip->transform();
    // Plain and Count fill the same strip: one carries a message, the other the caption with the
    // number of troops left. They overlap, so they are alternatives, not parts shown together.
    eng::GameObject* plain = Node(s, "Plain", Box::Fill());
    ui.bannerNoNumberText = Label(&plain->transform, "Text", Box::Fill(12), "", Style(24));
    eng::GameObject* count = Node(s, "Count", Box::Fill());
    eng::GameObject* row = Node(&count->transform, "Row", Box::Fill());
    // The caption is 130 narrower than the 620 strip and centred 50 to the left, so it runs from
    // 15 to 505 and leaves the right end free for the chip with the number.
    Label(&row->transform, "Caption", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-50, 0}, {-130, -8}}, kTextTroopsLeft,
          Style(24, TextAnchor::MiddleRight, colors::kParchment));
    eng::Image* chip = PicturePanel(&row->transform, "Chip", Box::At({1, 0.5f}, {-14, 0}, {96, 46}), colors::kGreen,
                             "button_round");
    chip->raycastTarget = false;
    // Made on the first call and shared by later HUDs. The trigger name "change" is what whoever
    // drives the chip's animator has to set.
    static const auto bump = BumpController("change", 1.3f);
    chip->gameObject()->AddComponent<eng::Animator>(bump);
    ui.bannerNumberText = Label(&chip->transform(), "Number", Box::Fill(4), "", Style(30, TextAnchor::MiddleCenter,
                                                                                       colors::kText, 18));
    // The bump animates the chip, which carries the label; the label's row is its parent.
    ui.bannerNumberText->transform().SetParent(&row->transform, true);
    // The label ends up under the chip, so it swells with the bump. BuildCards relies on this too:
    // it reaches the chip's animator through the label's parent. Passing true keeps the label's
    // place on screen through the move.
    ui.bannerNumberText->transform().SetParent(&chip->transform(), true);
    strip->gameObject()->SetActive(false);
}

void BuildCapitalChoice(Ctrl_UIGame& ui, eng::Transform* at) {
    // The arrows and the confirm button share one row at the bottom. Confirm spans -165 to 165 and
    // the arrows begin at 222 on either side, which leaves a gap of 57.
    ui.moveLeft = HudButton(at, "Previous", Box::At({0.5f, 0}, {-270, 26}, {96, 80}), colors::kBlue,
                            [&ui] { ui.ShowPreviousCapital(); });
    Icon(ui.moveLeft, "icon_arrow_left", 52);
    ui.moveRight = HudButton(at, "Next", Box::At({0.5f, 0}, {270, 26}, {96, 80}), colors::kBlue,
                             [&ui] { ui.ShowNextCapital(); });
    Icon(ui.moveRight, "icon_arrow_right", 52);
    ui.confirmCapitalButton = HudButton(at, "Confirm", Box::At({0.5f, 0}, {0, 26}, {330, 80}), colors::kGreen,
                                        [&ui] { ui.ConfirmCapital(); }, kTextConfirm, 32);
    // A grey twin of the confirm button with the same box and caption but no handler. The two lie
    // exactly on top of each other, so one is to be shown at a time, and a change to either box
    // must be made to both.
    ui.capitalNotSelectedButton = HudButton(at, "ConfirmOff", Box::At({0.5f, 0}, {0, 26}, {330, 80}), colors::kGrey,
                                            {}, kTextConfirm, 32);
    ui.randomizeStartButton = HudButton(at, "Random", Box::At({0.5f, 0}, {0, 120}, {220, 64}), colors::kAmber,
                                        [&ui] { ui.RandomizeCapital(); }, kTextRandom, 26);
}

void BuildCorner(Ctrl_UIGame& ui, Ctrl_Map& ctrlMap, eng::Transform* at) {
    // End turn sits right of the bottom centre, beside where the troop pop-up opens.
    ctrlMap.btnEndTurn = HudButton(at, "EndTurn", Box::At({0.5f, 0}, {450, 26}, {250, 84}), colors::kRed,
                                   [&ui] { ui.EndMovesBtn(); }, kTextEndTurn, 30);
    // The map controller holds this button, while its tap goes to ui. It starts hidden.
    ctrlMap.btnEndTurn->SetActive(false);
    // The pause and zoom buttons are not stored in a controller; they are reached through their
    // tap handlers alone and start visible.
    eng::GameObject* exit = HudButton(at, "Exit", Box::At({1, 1}, {-16, -16}, {72, 72}), colors::kGrey,
                                      [&ui] { ui.ButtonExit(); });
    Icon(exit, "icon_pause", 40);
    eng::GameObject* zoomIn = HudButton(at, "ZoomIn", Box::At({1, 1}, {-16, -104}, {72, 72}), colors::kGrey,
                                        [&ui] { ui.MapZoomIn(); });
    Icon(zoomIn, "icon_zoom_in", 40);
    eng::GameObject* zoomOut = HudButton(at, "ZoomOut", Box::At({1, 1}, {-16, -184}, {72, 72}), colors::kGrey,
                                         [&ui] { ui.MapZoomOut(); });
    Icon(zoomOut, "icon_zoom_out", 40);

    eng::GameObject* battle = Node(at, "Battle", Box::At({0.5f, 0.5f}, {0, 190}, {520, 110}));
    // BattleController fades this object itself, which needs a CanvasGroup here.
    battle->AddComponent<eng::CanvasGroup>();
    Picture(&battle->transform, "Back", Box::Fill(), "banner_title", colors::kRed);
    Picture(&battle->transform, "Icon", Box::At({0, 0.5f}, {24, 4}, {70, 70}), "icon_battle");
    Label(&battle->transform, "Text", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {30, 6}, {-120, -20}}, kTextBattle,
          Style(48, TextAnchor::MiddleCenter, colors::kText, 24));
    // AnimHide sits on the same object as the animator, so the event closing the clip switches off
    // the whole announcement, picture and text together.
    battle->AddComponent<AnimHide>();
    static const auto announcement = BattleController();
    battle->AddComponent<eng::Animator>(announcement);
    ui.battleAnim = battle;
    // Starts hidden, as it is after each run of its clip, and is reached again through
    // ui.battleAnim.
    battle->SetActive(false);
}

// Builds one row of the standings. Later children are drawn over earlier ones, so the order of the
// calls below is also the order of the layers.
Ctrl_PlayerIcon* BuildIcon(eng::Transform* list, std::size_t index) {
    eng::GameObject* row = Node(list, "PlayerIcon " + std::to_string(index), Box::At({0, 1}, {0, 0}, {300, 62}));
    auto* icon = row->AddComponent<Ctrl_PlayerIcon>();
    icon->effect = row->AddComponent<IconGreyEffect>();
    eng::Transform* r = &row->transform;
    // Comes first so that it lies behind the background. The inset of -3 makes it stick out 3
    // units on all sides, which shows as a gold rim when the row is selected.
    icon->selected = Panel(r, "Selected", Box::Fill(-3), colors::kGold)->gameObject();
    icon->selected->GetComponent<eng::Image>()->raycastTarget = false;
    icon->selected->SetActive(false);
    icon->bgColor = PicturePanel(r, "Background", Box::Fill(), eng::Color::White(), "panel");
    icon->bgColor->raycastTarget = false;
    icon->imgColor = Picture(r, "Colour", {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {8, 0}}, "", eng::Color::White());
    icon->bgColor2 = Picture(r, "Ring", Box::At({0, 0.5f}, {12, 0}, {54, 54}), "avatar_ring");
    // The portrait is a child of the ring, inset by 4, so it measures 46 in the 54 wide ring and
    // moves with it.
    icon->imgAvatar = Picture(&icon->bgColor2->transform(), "Portrait", Box::Fill(4), "");
    icon->goMedalla = Picture(r, "Medal", Box::At({0, 1}, {48, 4}, {28, 28}), "icon_medal")->gameObject();
    icon->goMedalla->SetActive(false);
    // Added to the ring after the portrait, so the mark covers the face when it is switched on.
    icon->goPlayerDead = Picture(&icon->bgColor2->transform(), "Dead", Box::Fill(), "icon_eliminated")->gameObject();
    icon->goPlayerDead->SetActive(false);
    // The name has the upper 55 percent of the row and the stars the rest. Both start at 74 and
    // are 150 wide in the 300 wide row, so they end at 224, short of the land count at the right
    // end. A longer name has to shrink.
    icon->txtNombre = NameLabel(r, "Name", {{0, 0.45f}, {1, 1}, {0, 0.5f}, {74, -1}, {-150, 0}},
                                Style(22, TextAnchor::MiddleLeft, colors::kDarkText, 12));
    eng::GameObject* stars = Node(r, "Stars", {{0, 0}, {1, 0.45f}, {0, 0.5f}, {74, 2}, {-150, 0}});
    // The four stars stand at 0, 22, 44 and 66, each 20 wide, and start hidden. They are stored
    // from left to right, so switching on the first two entries shows two stars with no gap before
    // them.
    for (int k = 0; k < 4; ++k) {
        eng::Image* star = Picture(&stars->transform, "Star", Box::At({0, 0.5f}, {22.0f * k, 0}, {20, 20}), "icon_star");
        star->gameObject()->SetActive(false);
        icon->lStars.push_back(star->gameObject());
    }
    eng::Image* chip = PicturePanel(r, "Lands", Box::At({1, 0.5f}, {-8, 0}, {66, 44}), eng::Color(0, 0, 0, 0.55f),
                             "button_round");
    chip->raycastTarget = false;
    icon->txtNumPaises = Label(&chip->transform(), "Count", Box::Fill(4), "", Style(26, TextAnchor::MiddleCenter,
                                                                                     colors::kText, 14));
    return icon;
}

Ctrl_ZonaPlayers* BuildStandings(eng::Transform* at, std::size_t seats) {
    // The height allows 70 per seat, the 62 of a row plus the layout's spacing of 8: four seats
    // give 280. A change of row height or spacing has to be carried over here.
    eng::GameObject* zone = Node(at, "ZonaPlayers", Box::At({0, 1}, {12, -12}, {300, 70.0f * seats}));
    auto* bar = zone->AddComponent<Ctrl_ZonaPlayers>();
    auto* layout = zone->AddComponent<eng::VerticalLayoutGroup>();
    layout->spacing = 8;
    layout->childAlignment = TextAnchor::UpperLeft;
    bar->lHorizontal = layout;
    // Icons are added in index order, so entry i of the list is the i-th row from the top. Their
    // own positions are all alike, because the layout group places them.
    for (std::size_t i = 0; i < seats; ++i) bar->lPlayerIcons.push_back(BuildIcon(&zone->transform, i));
    return bar;
}

Ctrl_UnitDrag* BuildCard(eng::Transform* panel, const std::string& name, float x, int value, bool all,
                         const eng::Color& seat) {
    eng::GameObject* go = Node(panel, name, Box::At({0.5f, 0.5f}, {x, -12}, {112, 132}));
    auto* card = go->AddComponent<Ctrl_UnitDrag>();
    // The card carries what it adds: a fixed number of troops, or, with all set, everything left.
    // The "all" card is built with value 0, so its flag has to be looked at before the number.
    card->iValor = value;
    card->all = all;
    auto* face = go->AddComponent<eng::Image>();
    face->color = kCard;
    face->sprite = Named(all ? "card_all" : "card_troops");
    // The band and foot take the player's colour, while the card face keeps the same parchment
    // tone for everybody.
    card->sImagen = Picture(&go->transform, "Band", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -8}, {-34, 6}}, "", seat);
    card->sImagen1 = Picture(&go->transform, "Foot", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {-34, 6}}, "", seat);
    card->txtNum = Label(&go->transform, "Value", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 14}, {-40, 34}}, all ? kTextAll : "",
                         Style(all ? 26 : 30, TextAnchor::MiddleCenter, colors::kDarkText));
    // An ordinary card shows its own value, such as "+" followed by the number. The "all" card
    // keeps the caption it was built with.
    if (!all) card->txtNum->SetText("+" + std::to_string(value));
    // The image that follows the finger: a lighter copy of the card.
    eng::GameObject* drag = Node(&go->transform, "CartaDrag", Box::Center({0, 0}, {112, 132}));
    // The copy shares the face's picture but takes no raycasts, so it does not catch the touch
    // meant for the card or for what lies under the finger.
    auto* dragFace = drag->AddComponent<eng::Image>();
    dragFace->color = eng::Color(1, 1, 1, 0.92f);
    dragFace->sprite = face->sprite;
    dragFace->raycastTarget = false;
    // One controller serves all the cards. The animator sits on the copy, so a "pick" swells the
    // dragged image and leaves the card itself still.
    static const auto pick = BumpController("pick", 1.25f);
    drag->AddComponent<eng::Animator>(pick);
    card->goCartaDrag = drag;

    eng::GameObject* hint = Node(&go->transform, "TutoDrag", Box::Center({0, 0}, {10, 10}));
    eng::Image* hand = Picture(&hint->transform, "Hand", Box::At({0.5f, 0.5f}, {0, 0}, {76, 76}), "hand_pointer");
    // The pivot lies near the top of the picture, a third of the way across. Positions given to
    // the hand thus place that point on the target and not the picture's centre.
    hand->GetComponent<eng::RectTransform>()->SetPivot({0.32f, 0.97f});
    hint->SetActive(false);
    card->goTutoDrag = hint;
    return card;
}

// Needs BuildStrip to have run on the same ui, because the troop counter's animator is fetched
// from the strip at the end.
void BuildCards(Ctrl_UIGame& ui, eng::Transform* at, const eng::Color& seat) {
    eng::GameObject* panelObject = Node(at, "AddDragUnits", Box::At({0.5f, 0}, {0, 10}, {640, 190}));
    eng::Image* frame = FramedPanel(&panelObject->transform, "Frame", Box::Fill());
    auto* panel = panelObject->AddComponent<Ctrl_AddDragUnits>();
    ui.addDragUnits = panel;
    eng::Transform* body = &frame->transform();
    panel->txtTitulo = Label(body, "Title", {{0, 1}, {1, 1}, {0.5f, 1}, {-50, -4}, {-140, 36}}, kTextCardsTitle,
                             Style(24, TextAnchor::MiddleCenter, colors::kGold));
    // The card values come from the game loop's own constants, so the cards follow when those
    // change. The cards stand 128 apart, at -230, -102 and 26, which leaves 16 between cards of
    // width 112.
    const int values[] = {Ctrl_GamePlayLoop::soldierVal, Ctrl_GamePlayLoop::horseVal, Ctrl_GamePlayLoop::tankVal};
    for (int i = 0; i < 3; ++i)
        panel->lUnitsDrag.push_back(
            BuildCard(body, "Card " + std::to_string(values[i]), -230.0f + 128.0f * i, values[i], false, seat));
    // 154 is the next step of the same row, -230 + 3 * 128. This card goes last in the list,
    // behind the three with fixed values.
    panel->lUnitsDrag.push_back(BuildCard(body, "Card all", 154, 0, true, seat));
    // The hint travels from the first card up toward the map.
    panel->goCentro = Node(&panel->lUnitsDrag.front()->transform(), "Centro", Box::Center({140, 300}, {4, 4}));
    // The listener copies the panel pointer. Capturing the local variable by reference would leave
    // it dangling once this function returns.
    eng::GameObject* undo = HudButton(body, "Undo", Box::At({1, 0.5f}, {-14, -8}, {92, 92}), colors::kAmber,
                                      [panel] { panel->ClickDeshacer(); });
    Icon(undo, "icon_undo", 44);
    Label(&undo->transform, "Caption", {{0, 0}, {1, 0}, {0.5f, 1}, {0, -2}, {30, 26}}, kTextUndo, Style(18));
    panel->goDeshacer = undo;
    undo->SetActive(false);
    // The label's parent is the chip, which carries the "change" bump. Without a number label the
    // animator pointer is left as it was, and moving the label elsewhere would break this look-up.
    if (ui.bannerNumberText) panel->animNumRestante = ui.bannerNumberText->transform().parent()->gameObject()->GetComponent<eng::Animator>();
    panelObject->SetActive(false);
}

void BuildHand(Ctrl_UIGame& ui, eng::Transform* at) {
    // The layer's pivot and the hand's anchor are both at the bottom centre, the point the bottom
    // buttons are placed from. The finger positions below can thus be compared with button boxes:
    // {460, 64} falls inside End turn, which spans 325 to 575 across and 26 to 110 up. Moving such
    // a button means moving its entry too.
    eng::GameObject* layer = Node(at, "TutoLayer", {{0, 0}, {1, 1}, {0.5f, 0}, {0, 0}, {0, 0}});
    // Built with Picture, so the hand takes no taps and the button it points at can still be
    // pressed.
    eng::Image* hand = Picture(&layer->transform, "ManoTutoClick", Box::At({0.5f, 0}, {0, 0}, {92, 92}), "hand_pointer");
    auto* rt = hand->GetComponent<eng::RectTransform>();
    rt->SetPivot({0.32f, 0.97f});
    auto* mano = hand->gameObject()->AddComponent<Ctrl_ManoTutoClick>();
    mano->rt = rt;
    mano->canvasParent = layer->GetComponent<eng::RectTransform>();
    // 0: the capital's confirm button; 1: spare; 2: the troop pop-up's OK; 3: end turn.
    mano->fingerPos = {{20, 60}, {0, 200}, {81, 62}, {460, 64}};
    ui.tutoClick = mano;
    hand->gameObject()->SetActive(false);
}

void BuildNotice(Ctrl_UIGame& ui, eng::Transform* at) {
    eng::GameObject* notice = FullScreen(at, "ElimPlayer");
    auto* elim = notice->AddComponent<Ctrl_ElimPlayer>();
    // The exit ends with "CloseCallback" and hides the figures under ElimFigures at its start. As
    // with the banner, the path depends on the names of the objects built below.
    static const auto pop = PopController("CloseCallback", "Window/Panel/Body/ElimFigures");
    elim->anim = notice->AddComponent<eng::Animator>(pop);
    ui.elimPlayerScreen = elim;
    // The blocker is created before the window and so lies beneath it, covering the screen behind.
    // Its button turns a tap into TapHide.
    eng::Image* blocker = Blocker(&notice->transform);
    auto* tap = blocker->gameObject()->AddComponent<eng::Button>();
    tap->onClick.AddListener([elim] { elim->TapHide(); });
    eng::GameObject* window = Node(&notice->transform, "Window", Box::Center({0, 0}, {560, 470}));
    eng::Image* body = FramedPanel(&window->transform, "Panel", Box::Fill());
    // The body lets taps through, so touching the panel's middle can dismiss the notice just as
    // touching beside it does.
    body->raycastTarget = false;
    eng::Transform* in = &body->transform();
    Picture(in, "Rays", Box::Center({0, 30}, {420, 420}), "victory_rays", eng::Color(0.6f, 0.2f, 0.2f, 0.35f));
    elim->elimPlayerImage = scenes::BuildFigures(in, "Elim", {0.5f, 0.5f}, {0, -10}, 0.85f);
    // The same caption is built twice. The first pass makes a dark copy 3 to the right and 4
    // lower, the second the red text drawn over it. They are stored as two labels, so a new
    // caption must be set on both or the shadow no longer matches.
    for (int i = 0; i < 2; ++i) {
        eng::GameObject* go = Node(in, i == 0 ? "Curved shadow" : "Curved", Box::At({0.5f, 1}, {i == 0 ? 3.0f : 0.0f,
                                                                                          i == 0 ? -26.0f : -22.0f},
                                                                               {300, 60}));
        auto* curved = go->AddComponent<CurvedText>();
        curved->radius = 3.2f;
        curved->wrapAngle = 70.0f;
        curved->SetFontSize(48);
        curved->wrap = false;
        curved->alignment = TextAnchor::MiddleCenter;
        curved->raycastTarget = false;
        curved->color = i == 0 ? eng::Color(0.15f, 0.02f, 0.02f, 0.8f) : eng::Color::FromRGBA8(236, 84, 70);
        (i == 0 ? elim->curvedText1 : elim->curvedText2) = curved;
    }
    eng::Image* plate = PicturePanel(in, "NamePlate", Box::At({0.5f, 0}, {0, 60}, {400, 64}), colors::kNight, "strip");
    plate->raycastTarget = false;
    elim->namePlayer = NameLabel(&plate->transform(), "Name", Box::Fill(8), Style(34, TextAnchor::MiddleCenter,
                                                                                   colors::kParchment, 16));
    Label(in, "Eliminated", Box::At({0.5f, 0}, {0, 20}, {400, 34}), kTextPlayerEliminated,
          Style(24, TextAnchor::MiddleCenter, colors::kGold));
    notice->SetActive(false);
}

// Holds references to the end screen's own vectors, so the row builder fills them directly for
// either panel. It is filled by position, and several members have the same type: swapping two of
// them at a call still compiles but sends images to the wrong list.
struct PodiumLists {
    std::vector<eng::Image*>& portrait;
    std::vector<eng::Image*>& border;
    std::vector<eng::Text*>& name;
    std::vector<eng::Text*>& place;
    std::vector<eng::Image*>& frame;
    std::vector<eng::Image*>& background;
};

void BuildPodiumRows(eng::Transform* podium, std::size_t rows, PodiumLists lists) {
    for (std::size_t i = 0; i < rows; ++i) {
        // Rows are 58 high and 66 apart, which leaves 8 between them: the first three start at -8,
        // -74 and -140.
        const float y = -8.0f - 66.0f * static_cast<float>(i);
        // The winner has an entry of its own above, so row 0 is second place and is named "Place
        // 2".
        eng::Image* frame = PicturePanel(podium, "Place " + std::to_string(i + 2), Box::At({0.5f, 1}, {0, y}, {440, 58}),
                                  eng::Color::White(), "panel");
        frame->raycastTarget = false;
        // The inset of 3 leaves the frame showing as a border around the background, so the two
        // can be coloured separately.
        eng::Image* bg = Panel(&frame->transform(), "Background", Box::Fill(3), eng::Color::White());
        bg->raycastTarget = false;
        eng::Transform* r = &bg->transform();
        // Each pass adds exactly one element to all six lists. Index i therefore means the same
        // row in each of them, which has to stay true when something is added to a row.
        lists.frame.push_back(frame);
        lists.background.push_back(bg);
        lists.place.push_back(Label(r, "Place", Box::At({0, 0.5f}, {8, 0}, {44, 48}), "",
                                    Style(32, TextAnchor::MiddleCenter, colors::kDarkText)));
        eng::Image* ring = Picture(r, "Border", Box::At({0, 0.5f}, {58, 0}, {48, 48}), "avatar_ring");
        lists.border.push_back(ring);
        lists.portrait.push_back(Picture(&ring->transform(), "Portrait", Box::Fill(4), ""));
        lists.name.push_back(NameLabel(r, "Name", {{0, 0}, {1, 1}, {0, 0.5f}, {116, 0}, {-126, -6}},
                                       Style(26, TextAnchor::MiddleLeft, colors::kDarkText, 12)));
    }
}

// One result panel: a big title, the winner on top with the figures, the podium below.
eng::Animator* BuildResultPanel(eng::Transform* at, bool win, Ctrl_FinPartida& fin, std::size_t seats) {
    eng::GameObject* root = Node(at, win ? "WinPanel" : "LosePanel", Box::Fill());
    // Both panels, win and loss, share this one controller, since the static is made on the first
    // call.
    static const auto intro = EndPanelController();
    auto* animator = root->AddComponent<eng::Animator>(intro);
    eng::GameObject* window = Node(&root->transform, "Window", Box::Center({0, -10}, {1000, 640}));
    eng::Image* body = FramedPanel(&window->transform, "Panel", Box::Fill());
    body->raycastTarget = false;
    eng::Transform* in = &body->transform();
    Picture(in, "Rays", Box::At({0.27f, 0.5f}, {0, 40}, {560, 560}), "victory_rays",
            win ? eng::Color(1, 0.85f, 0.4f, 0.5f) : eng::Color(0.5f, 0.55f, 0.7f, 0.35f));
    eng::Image* ribbon = PicturePanel(in, "Ribbon", Box::At({0.5f, 1}, {0, 34}, {560, 96}), win ? colors::kGold : colors::kGrey,
                               "banner_title");
    ribbon->raycastTarget = false;
    Label(&ribbon->transform(), "Title", Box::Fill(16), win ? kTextVictory : kTextDefeat,
          Style(54, TextAnchor::MiddleCenter, colors::kText, 24));
    // The left half: the player's figure (and on a loss the winner's beside it).
    std::vector<eng::Ref<Ctrl_AvatarSpine>> mine = scenes::BuildFigures(in, win ? "Win" : "Lose", {0.27f, 0.5f},
                                                                        {win ? 0.0f : -90.0f, -40}, 1.2f);
    // The end screen keeps separate figure lists for the two outcomes. On a win one set stands in
    // the middle of the left half; on a loss the player's moves 90 to the left to make room for
    // the winner's at 110.
    if (win) {
        fin.lSpinesWin = mine;
    } else {
        fin.lSpinesLose = mine;
        fin.lSpinesLoseWiner = scenes::BuildFigures(in, "LoseWinner", {0.27f, 0.5f}, {110, -20}, 1.0f);
    }
    // The right half: the winner's entry, then the places from the second on.
    eng::GameObject* column = Node(in, "Column", {{0.52f, 0}, {0.97f, 1}, {0.5f, 0.5f}, {0, -30}, {0, -120}});
    eng::Image* top = PicturePanel(&column->transform, "Winner", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 110}},
                            colors::kGold, "panel");
    top->raycastTarget = false;
    // Inset by 4, so the gold panel behind it shows as a frame around the winner's entry.
    eng::Image* topBg = Panel(&top->transform(), "Background", Box::Fill(4), colors::kParchment);
    topBg->raycastTarget = false;
    Picture(&topBg->transform(), "Crown", Box::At({0, 1}, {30, 16}, {44, 34}), "icon_crown");
    eng::Image* ring = Picture(&topBg->transform(), "Border", Box::At({0, 0.5f}, {12, -6}, {84, 84}), "avatar_ring",
                               colors::kGold);
    eng::Image* portrait = Picture(&ring->transform(), "Portrait", Box::Fill(6), "");
    Label(&topBg->transform(), "Caption", {{0, 1}, {1, 1}, {0, 1}, {110, -8}, {-120, 30}}, kTextWinner,
          Style(22, TextAnchor::MiddleLeft, colors::kAmber));
    eng::Text* name = NameLabel(&topBg->transform(), "Name", {{0, 0}, {1, 1}, {0, 0.5f}, {110, -14}, {-120, -40}},
                                Style(34, TextAnchor::MiddleLeft, colors::kDarkText, 14));
    // The count is unsigned, so 0 - 1 would wrap to a huge number of rows; the test gives 0
    // instead. Four seats give 3 rows and a podium height of 66 * 3 + 8 = 206.
    const std::size_t rows = seats > 0 ? seats - 1 : 0;
    eng::GameObject* podium = Node(&column->transform, "Podium",
                                   Box::At({0.5f, 1}, {0, -122}, {440, 66.0f * static_cast<float>(rows) + 8}));
    podium->AddComponent<eng::CanvasGroup>();
    // The animation path kPodiumPath finds it as a child of Window.
    podium->transform.SetParent(&window->transform, true);
    // Both outcomes build the same objects, and just the fields that receive them differ. The
    // winner's background is stored for the loss panel alone.
    if (win) {
        fin.winnerImage = portrait;
        fin.winnerName = name;
        BuildPodiumRows(&podium->transform, rows,
                        {fin.podiumImageWin, fin.podiumBorderWin, fin.podiumNameWin, fin.lTxtPosiciones,
                         fin.lBordeImgWin, fin.lBGImgWin});
    } else {
        fin.loserImage = portrait;
        fin.loserName = name;
        fin.lBGImgLoseWinner = topBg;
        BuildPodiumRows(&podium->transform, rows,
                        {fin.podiumImageLose, fin.podiumBorderLose, fin.podiumNameLose, fin.lTxtPosicionesLose,
                         fin.lBordeImgLose, fin.lBGImgLose});
    }
    return animator;
}

void BuildEndScreen(Ctrl_UIGame& ui, eng::Transform* at, eng::Transform* rateLayer, std::size_t seats) {
    eng::GameObject* screen = FullScreen(at, "FinPartida");
    auto* fin = screen->AddComponent<Ctrl_FinPartida>();
    ui.endGameScreen = fin;
    // Comes first, so both result panels and the buttons lie above it while the screen behind gets
    // no taps.
    Blocker(&screen->transform);
    // The order fixes the indices: 0 is the win panel, 1 the loss panel. The elements of a braced
    // list are built from left to right, so the loss panel is also the later sibling.
    fin->lAnim = {BuildResultPanel(&screen->transform, true, *fin, seats),
                  BuildResultPanel(&screen->transform, false, *fin, seats)};
    // First stage: a tap anywhere brings the podium.
    eng::GameObject* skip = Node(&screen->transform, "SkipFirstAnim", Box::Fill());
    // Fully transparent, yet its raycasts stay on, because catching the tap is its whole purpose.
    // It is larger than the screen for the same reason as the banner's touch zone.
    eng::Image* catcher = Panel(&skip->transform, "Tap", Box::Center({0, 0}, {6000, 6000}), eng::Color(0, 0, 0, 0));
    auto* tap = catcher->gameObject()->AddComponent<eng::Button>();
    tap->onClick.AddListener([fin] { fin->ClickNext(); });
    Label(&skip->transform, "Hint", Box::At({0.5f, 0}, {0, 24}, {600, 40}), kTextTapToContinue,
          Style(26, TextAnchor::MiddleCenter, colors::kParchment));
    fin->skipFirstAnim = skip;
    // Created after the tap catcher, so it lies in front of it and gets its own taps where the two
    // overlap.
    fin->loadMainMenu = HudButton(&screen->transform, "LoadMainMenu", Box::At({0.5f, 0}, {0, 20}, {380, 84}),
                                  colors::kGreen, [fin] { fin->LoadMainMenu(); }, kTextMainMenu, 32);
    fin->musica_win = {kClipVictoryMusic, 0.0f};
    fin->musica_lose = {kClipDefeatMusic, 0.0f};
    // The rating pop-up hangs on a layer of its own above this one, so the result panels' figures
    // cannot be drawn over it.
    fin->goRate = scenes::BuildRatePopup(rateLayer);
    screen->SetActive(false);
}

void BuildExitPopup(Ctrl_UIGame& ui, eng::Transform* at) {
    eng::GameObject* popup = FullScreen(at, "PopUpExit");
    ui.popUpExitScreen = popup;
    eng::Image* blocker = Blocker(&popup->transform);
    auto* tap = blocker->gameObject()->AddComponent<eng::Button>();
    // A tap beside the window does the same as the Stay button: it closes the pop-up and the match
    // goes on.
    tap->onClick.AddListener([&ui] { ui.CloseExit(); });
    eng::GameObject* window = Node(&popup->transform, "Window", Box::Center({0, 0}, {820, 480}));
    // The body's raycasts are left as built, unlike those of the elimination notice. They are not
    // switched off here so that a missed tap between the buttons does not fall through to the
    // blocker and close the pop-up.
    eng::Image* body = FramedPanel(&window->transform, "Panel", Box::Fill());
    eng::Transform* in = &body->transform();
    eng::Image* ribbon = PicturePanel(in, "Ribbon", Box::At({0.5f, 1}, {0, 30}, {460, 84}), colors::kBlue, "banner_title");
    ribbon->raycastTarget = false;
    Label(&ribbon->transform(), "Title", Box::Fill(14), kTextPauseTitle, Style(40));
    ui.lAvataresPausa = scenes::BuildFigures(in, "Pause", {0.22f, 0.5f}, {0, -10}, 0.95f);
    LabelStyle question = Style(32, TextAnchor::MiddleCenter, colors::kParchment, 18);
    // The question is a full sentence in a narrow column, so it has to break into lines; wrapping
    // is set before the label is fitted.
    question.wrap = true;
    Label(in, "Question", {{0.42f, 0.45f}, {0.96f, 0.9f}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, kTextExitQuestion, question);
    // Stay covers 136 to 216 from the bottom and Leave 36 to 116, which keeps 20 between the two
    // opposite choices.
    HudButton(in, "Stay", {{0.42f, 0}, {0.96f, 0}, {0.5f, 0}, {0, 136}, {0, 80}}, colors::kGreen,
              [&ui] { ui.CloseExit(); }, kTextExitStay, 30);
    HudButton(in, "Leave", {{0.42f, 0}, {0.96f, 0}, {0.5f, 0}, {0, 36}, {0, 80}}, colors::kRed,
              [&ui] { ui.UseExit(); }, kTextExitLeave, 30);
    popup->SetActive(false);
}

// One screen-space canvas; a canvas draws its avatar figures over its own pictures, so every
// layer that may cover a figure gets a canvas of its own.
eng::Transform* Layer(eng::Transform* parent, std::string name, int sortingOrder) {
    eng::GameObject* canvasObject = eng::GameObject::Create(std::move(name), parent);
    canvasObject->AddComponent<eng::RectTransform>();
    auto* canvas = canvasObject->AddComponent<eng::Canvas>();
    // Sizes and positions throughout the HUD are in units of this 1280 by 720 reference, not in
    // screen pixels.
    canvas->SetReferenceResolution({1280.0f, 720.0f});
    // Canvases with a higher order are drawn over those with a lower one, whatever order they were
    // created in.
    canvas->sortingOrder = sortingOrder;
    canvasObject->AddComponent<ExpandCanvas>();
    return &canvasObject->transform;
}

}  // namespace

Ctrl_ZonaPlayers* BuildHud(Ctrl_UIGame& ui, Ctrl_Map& ctrlMap, const std::vector<Player*>& seats,
                           eng::Transform* parent) {
    // Lives for this one call, so a picture used many times, such as the star in each row, is
    // looked up once, and the cache is dropped when the build ends.
    PictureShelf pictures;
    shelf = &pictures;
    // Clears the pointer on every way out, an exception included. It is declared after the shelf
    // and so destroyed before it, which means the pointer is already null when the shelf goes
    // away.
    struct PutAway {
        ~PutAway() { shelf = nullptr; }
    } putAway;
    // Everything of the playing screen stands above a banner at the bottom of the screen.
    eng::Transform* at = scenes::AboveBanner(Layer(parent, "Canvas", 0));
    // The cards take the colour of the first seat, or blue when the list is empty. A list that is
    // not empty must begin with a valid player, since the pointer is followed unchecked.
    const eng::Color seat = seats.empty() ? colors::kBlue : seats.front()->color;

    // From here on the order of the calls is the drawing order on the shared canvas: the banner
    // and the pointing hand come last and lie over the rest.
    Ctrl_ZonaPlayers* bar = BuildStandings(at, seats.size());
    BuildStrip(ui, at);
    BuildCapitalChoice(ui, at);
    BuildCorner(ui, ctrlMap, at);
    // Has to follow BuildStrip, whose number label leads it to the counter's animator.
    BuildCards(ui, at, seat);
    matchviews::BuildSelector(at, ctrlMap);
    BuildBanner(ui, at);
    BuildHand(ui, at);
    // The layers rise from the notice at 1 through exit at 2 and end at 3 to rating at 4, so the
    // exit question covers an open notice and the end screen covers both.
    BuildNotice(ui, Layer(parent, "CanvasNotice", 1));
    BuildExitPopup(ui, Layer(parent, "CanvasExit", 2));
    // The two Layer calls are arguments and may run in either order. That does no harm, because
    // the sorting orders 3 and 4 decide which one is on top.
    BuildEndScreen(ui, Layer(parent, "CanvasEnd", 3), Layer(parent, "CanvasRate", 4), seats.size());
    return bar;
}

}  // namespace matchhud
