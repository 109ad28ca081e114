/*
 * Builds the menu's modal panels and the avatar figures as trees of nodes, then wires their
 * widgets to the shell's Ctrl_ components. The panels share one skeleton from BuildModal: an
 * animated root with a window whose body holds the content. Buttons reach their component through
 * a Ref that is tested at the click, so a callback that outlives its component does nothing. Each
 * panel is filled completely and then left inactive for its owner to show.
 */
#include "scenes/ShellPanels.h"

#include "engine/anim/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "scenes/AvatarFigures.h"
#include "scenes/ShellAnimations.h"
#include "scenes/ShellScenes.h"
#include "scenes/UiKit.h"
#include "shell/AudioManager.h"
#include "shell/Ctrl_AvatarSelect.h"
#include "shell/Ctrl_AvatarSpine.h"
#include "shell/Ctrl_Profile.h"
#include "shell/Ctrl_Rate.h"
#include "shell/Ctrl_Settings.h"
#include "shell/SoundClips.h"
#include "shell/TextCodes.h"

namespace scenes {

using namespace ui;
using eng::TextAnchor;

namespace {

// A modal panel: stretched over its parent, faded as a whole, with a blocker and a framed
// window; returns the window's body.
struct Modal {
    // Holds the canvas group, the animator and the panel's Ctrl_ component, and is the object
    // switched on and off.
    eng::GameObject* root;
    // The parent for the panel's content, so what is placed in it scales with the window and fades
    // with the root.
    eng::Image* body;
};

// The child must be called "Window", since PanelController scales it by that name. The canvas
// group and the animator sit together on the root, so the fade covers the blocker as well as the
// window.
Modal BuildModal(eng::Transform* parent, const std::string& name, glm::vec2 size) {
    eng::GameObject* root = Node(parent, name, Box::Fill());
    root->AddComponent<eng::CanvasGroup>();
    root->AddComponent<eng::Animator>(PanelController());
    Blocker(&root->transform);
    eng::GameObject* window = Node(&root->transform, "Window", Box::Center({0, 0}, size));
    return {root, FramedPanel(&window->transform, "Frame", Box::Fill())};
}

eng::Text* Title(eng::Transform* body, const char* code) {
    // The title spans 10% to 90% of the body's width, which keeps it off the corners where a close
    // button may sit.
    LabelStyle style;
    style.fontSize = 46;
    style.minFontSize = 24;
    style.color = colors::kGold;
    return Label(body, "Title", {{0.1f, 1}, {0.9f, 1}, {0.5f, 1}, {0, -18}, {0, 64}}, code, style);
}

// An "X" made of two crossed bars.
void CrossIcon(eng::Transform* parent, float size) {
    for (float angle : {45.0f, -45.0f}) {
        // The bars take no taps, so a press on the cross goes to the button beneath. At size 34
        // each bar is 34 by about 6 units.
        eng::Image* bar = Panel(parent, "Bar", Box::Center({0, 0}, {size, size * 0.18f}), colors::kText);
        bar->raycastTarget = false;
        bar->transform().SetLocalEulerAngles({0, 0, angle});
    }
}

// A row of the settings: a caption on the left half of the window.
eng::Text* RowCaption(eng::Transform* body, const std::string& name, float y, const char* code) {
    // The row's y is the distance of its centre from the window's top edge, negative downwards.
    // RowControl measures y the same way, so passing one value to both lines up the caption and
    // its control.
    LabelStyle style;
    style.fontSize = 32;
    style.alignment = TextAnchor::MiddleLeft;
    return Label(body, name, {{0.07f, 1}, {0.47f, 1}, {0.5f, 0.5f}, {0, y}, {0, 56}}, code, style);
}

// Here x counts from the middle of the window to the control's centre. In the language row the
// name, 180 wide at 170, covers 80 to 260, between the arrows at 10 to 70 and 270 to 330.
Box RowControl(float y, float x, glm::vec2 size) { return {{0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {x, y}, size}; }

// An on/off switch shown by two marker objects: entry 0 while off, entry 1 while on. Each marker
// is the switch picture (knob left while off, right while on) with its caption beside it; the
// whole row is the button.
std::array<eng::Ref<eng::GameObject>, 2> SwitchButton(eng::Transform* body, const std::string& name, float y,
                                                       std::function<void()> onClick) {
    // The panel is fully transparent and exists to catch taps over the whole 300 by 64 row, since
    // the switch pictures ignore them.
    eng::Image* hit = Panel(body, name, RowControl(y, 150, {300, 64}), eng::Color(1, 1, 1, 0));
    auto* button = hit->gameObject()->AddComponent<eng::Button>();
    button->targetGraphic = hit;
    button->onClick.AddListener(std::move(onClick));
    std::array<eng::Ref<eng::GameObject>, 2> markers;
    const char* codes[2] = {kTextOff, kTextOn};
    // Both markers are created and neither is hidden here; the component that receives the array
    // has to show the one that fits the setting. The array order is therefore part of the
    // contract: swapping the entries would show the opposite state.
    for (int i = 0; i < 2; ++i) {
        eng::GameObject* marker = Node(&hit->transform(), i == 0 ? "Off" : "On", Box::Fill());
        Panel(&marker->transform, "Switch", Box::At({0, 0.5f}, {0, 0}, {112, 56}), eng::Color::White(),
              i == 0 ? "toggle_off" : "toggle_on")
            ->raycastTarget = false;
        LabelStyle style;
        style.fontSize = 28;
        style.minFontSize = 16;
        style.alignment = TextAnchor::MiddleLeft;
        // The caption starts 128 units in, which is the 112-wide picture plus a gap of 16, and
        // gives up the same 128 in width. In a 300-wide row that leaves 172 units for the text.
        Label(&marker->transform, "Caption", {{0, 0}, {1, 1}, {0, 0.5f}, {128, 0}, {-128, 0}}, codes[i], style);
        markers[static_cast<std::size_t>(i)] = marker;
    }
    return markers;
}

// A button whose caption is a fixed mark rather than a translated text ("<", ">", "f"...).
eng::Button* MarkButton(eng::Transform* parent, const std::string& name, const Box& box, eng::Color color,
                        const char* mark, std::function<void()> onClick) {
    eng::Button* button = MakeButton(parent, name, box, color, std::move(onClick));
    LabelStyle style;
    style.fontSize = 34;
    // The mark is set directly on the label because it has no text code to look up.
    Label(&button->transform(), "Mark", Box::Fill(4), "", style)->SetText(mark);
    return button;
}

eng::GameObject* BuildCard(eng::Transform* grid, Avatar* avatar) {
    // The size matches the cell size of the profile's grid; the two should change together.
    eng::Image* body = Panel(grid, "Card " + avatar->sNombre, Box::Center({0, 0}, {120, 170}), colors::kDeepSea, "card");
    eng::GameObject* card = body->gameObject();
    auto* select = card->AddComponent<Ctrl_AvatarSelect>();
    // The same animator is handed to the component, as CardController waits for the boolean
    // "selected" to be set on it.
    select->animator = card->AddComponent<eng::Animator>(CardController());
    auto* button = card->AddComponent<eng::Button>();
    button->targetGraphic = body;
    eng::Ref<Ctrl_AvatarSelect> ref(select);
    button->onClick.AddListener([ref] {
        if (ref) ref->ClickAvatar();
    });
    // CardController switches this node by the name "Highlight", so renaming it would leave the
    // card without its selection frame.
    eng::GameObject* highlight = Node(&card->transform, "Highlight", Box::Fill());
    // Four strips 6 units thick, in the order top, bottom, left and right, form a frame that
    // leaves the card's picture visible.
    for (const Box& bar : {Box{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 6}}, Box{{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 6}},
                           Box{{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {6, 0}}, Box{{1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {6, 0}}})
        Panel(&highlight->transform, "Edge", bar, colors::kGold)->raycastTarget = false;
    // Starts hidden, which agrees with the "Idle" entry state.
    highlight->SetActive(false);
    // A shipped portrait shows in its own colours; without one, the avatar's colour backs the still.
    eng::Image* portrait = Panel(&card->transform, "Portrait", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-20, 110}},
                                 avatar->img.empty() ? AvatarColor(avatar->avatar) : eng::Color::White());
    portrait->raycastTarget = false;
    select->imgAvatar = portrait;
    if (avatar->img.empty()) {
        // No portrait picture shipped: a small still of the avatar's figure stands in.
        eng::GameObject* still = Node(&portrait->transform(), "Figure", Box::Center({0, -22}, {10, 10}));
        still->transform.SetLocalScale(glm::vec3(0.36f, 0.36f, 1));
        // The figure plays its idle loop even at this size; it is a child of the portrait, so it
        // moves and scales with the card.
        still->AddComponent<eng::SkeletonFigure>(AvatarFigureData(avatar->avatar))->SetAnimation(0, "idle", true);
    }
    LabelStyle style;
    style.fontSize = 22;
    style.minFontSize = 14;
    select->txtNombre = Label(&card->transform, "Name", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {-10, 36}}, "", style);
    // This comes last, once the animator, the portrait and the name label are assigned, so the
    // component has its widgets when it receives the avatar. The pointer stays valid because the
    // avatar records are static.
    select->SetAvatar(avatar);
    return card;
}

}  // namespace

// The figures all stand on the same spot of one holder and are all left active, so the component
// that receives the list is expected to show the chosen one. The prefix keeps node names apart
// between the menu and the profile, which both build a set.
std::vector<eng::Ref<Ctrl_AvatarSpine>> BuildFigures(eng::Transform* parent, const char* prefix, glm::vec2 anchor,
                                                     glm::vec2 position, float scale) {
    eng::GameObject* holder = Node(parent, std::string(prefix) + "Figures", Box::At(anchor, position, {10, 10}));
    // The holder itself is not scaled, so the pedestal applies the factor by hand: at 1.25 it lies
    // 90 units below the centre and measures 237.5 by 27.5.
    eng::Image* pedestal = Panel(&holder->transform, "Pedestal", Box::Center({0, -72 * scale}, {190 * scale, 22 * scale}),
                                 eng::Color(0, 0, 0, 0.35f));
    pedestal->raycastTarget = false;
    std::vector<eng::Ref<Ctrl_AvatarSpine>> figures;
    for (const Avatar* avatar : DefaultAvatars()) {
        eng::GameObject* go = Node(&holder->transform, std::string(prefix) + avatar->sNombre, Box::Center({0, 0}, {10, 10}));
        go->transform.SetLocalScale(glm::vec3(scale, scale, 1));
        auto* figure = go->AddComponent<eng::SkeletonFigure>(AvatarFigureData(avatar->avatar));
        figure->SetAnimation(0, "idle", true);
        // The component gets the avatar's id and the figure it controls, so an entry can be
        // matched by id and does not depend on its place in the list.
        auto* spine = go->AddComponent<Ctrl_AvatarSpine>(avatar->avatar);
        spine->skeleton = figure;
        figures.emplace_back(spine);
    }
    return figures;
}

eng::Ref<Ctrl_Profile> BuildProfile(eng::Transform* parent) {
    const Modal modal = BuildModal(parent, "Profile", {1000, 600});
    eng::Transform* body = &modal.body->transform();
    auto* profile = modal.root->AddComponent<Ctrl_Profile>();
    // Reuses the animator that BuildModal has already put on the root; a second one would not be
    // the one holding the open and close states.
    profile->animator = modal.root->GetComponent<eng::Animator>();
    profile->ac_selectChar = AudioManager::LoadClip(kClipAvatarSelect);
    // The callbacks below capture this Ref by value, as they are stored in widgets and run long
    // after this function has returned.
    eng::Ref<Ctrl_Profile> ref(profile);

    Title(body, kTextProfile);
    eng::Button* close = MakeButton(body, "Close", Box::At({1, 1}, {-18, -18}, {64, 64}), colors::kRed, [ref] {
        if (ref) ref->ClickCerrar();
    });
    CrossIcon(&close->transform(), 34);

    profile->lAvatarSpines = BuildFigures(body, "Profile", {0.22f, 0.5f}, {0, -40}, 1.25f);

    LabelStyle caption;
    caption.fontSize = 30;
    caption.alignment = TextAnchor::MiddleLeft;
    caption.color = colors::kParchment;
    Label(body, "NameCaption", {{0.42f, 1}, {0.95f, 1}, {0.5f, 1}, {0, -100}, {0, 44}}, kTextPlayerName, caption);
    // A gold ring round the field while the name is being edited.
    eng::Image* focus = Panel(body, "NameFieldFocus", {{0.42f, 1}, {0.95f, 1}, {0.5f, 1}, {0, -144}, {12, 82}},
                              colors::kGold, "input_field");
    focus->raycastTarget = false;
    // The ring runs from 144 to 226 units below the top and the field from 150 to 220, so 6 units
    // of gold show above and below. The extra width of 12 gives the same 6 at the left and right.
    eng::Image* fieldBody = Panel(body, "NameField", {{0.42f, 1}, {0.95f, 1}, {0.5f, 1}, {0, -150}, {0, 70}},
                                  colors::kParchment, "input_field");
    auto* field = fieldBody->gameObject()->AddComponent<eng::InputField>();
    field->targetGraphic = fieldBody;
    // The limit applies while typing; the label's minimum font size of 18 helps longer names fit
    // the field.
    field->characterLimit = 18;
    field->focusHighlight = focus->gameObject();
    field->caretColor = colors::kDarkText;
    LabelStyle typed;
    typed.fontSize = 34;
    typed.minFontSize = 18;
    typed.alignment = TextAnchor::MiddleLeft;
    typed.color = colors::kDarkText;
    field->textComponent = Label(&fieldBody->transform(), "Text", Box::Fill(14), "", typed);
    // The same style object goes on to the placeholder, now fainter and smaller. The typed text
    // has already been built, and both share the inset of 14 so they begin at the same place.
    typed.color = eng::Color(0.35f, 0.32f, 0.3f, 0.8f);
    typed.fontSize = 28;
    field->placeholder = Label(&fieldBody->transform(), "Placeholder", Box::Fill(14), kTextNamePlaceholder, typed)->gameObject();
    // The text is passed on at each change, so the profile component follows the name while it is
    // typed without a confirm step.
    field->onValueChanged.AddListener([ref](const std::string& text) {
        if (ref) ref->NombreCambiado(text);
    });
    profile->iName = field;

    Label(body, "ChooseAvatar", {{0.42f, 1}, {0.95f, 1}, {0.5f, 1}, {0, -250}, {0, 44}}, kTextChooseAvatar, caption);
    eng::GameObject* grid = Node(body, "GridAvatares", {{0.42f, 1}, {0.95f, 1}, {0.5f, 1}, {0, -312}, {0, 190}});
    auto* layout = grid->AddComponent<eng::GridLayoutGroup>();
    // Four cells of 120 and three gaps of 14 need 522 units, while 0.42 to 0.95 of a 1000-wide
    // window gives 530. A wider cell or a fifth column would not fit without moving the anchors.
    layout->cellSize = {120, 170};
    layout->spacing = {14, 14};
    layout->constraint = eng::GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = 4;
    layout->childAlignment = TextAnchor::UpperCenter;
    profile->gridAvatares = grid;
    // Cards are added in the order of DefaultAvatars, the same order BuildFigures uses, so the
    // card list and the figure list run in parallel.
    for (Avatar* avatar : DefaultAvatars())
        profile->lTarjetasAvatar.emplace_back(BuildCard(&grid->transform, avatar)->GetComponent<Ctrl_AvatarSelect>());

    modal.root->SetActive(false);
    return profile;
}

eng::Ref<Ctrl_Settings> BuildSettings(eng::Transform* parent) {
    const Modal modal = BuildModal(parent, "Settings", {940, 620});
    eng::Transform* body = &modal.body->transform();
    auto* settings = modal.root->AddComponent<Ctrl_Settings>();
    eng::Ref<Ctrl_Settings> s(settings);
    // Turns a member function into a callback without arguments. The inner lambda copies both the
    // Ref and the handler, so nothing in it points back to this function's locals.
    auto bind = [s](void (Ctrl_Settings::*handler)()) {
        return [s, handler] {
            if (s) (s.Get()->*handler)();
        };
    };

    Title(body, kTextSettings);
    RowCaption(body, "Music", -130, kTextMusic);
    settings->aMusicaOp = SwitchButton(body, "MusicSwitch", -130, bind(&Ctrl_Settings::ClickMusic));
    RowCaption(body, "Sound", -210, kTextSound);
    settings->aSonidoOp = SwitchButton(body, "SoundSwitch", -210, bind(&Ctrl_Settings::ClickSonido));

    RowCaption(body, "Language", -290, kTextLanguage);
    // The arrows pass a step of -1 or 1; which language that leads to, and what happens at the
    // ends, is up to ClickCambiarIdioma.
    MarkButton(body, "LanguagePrevious", RowControl(-290, 40, {60, 60}), colors::kBlue, "<", [s] {
        if (s) s->ClickCambiarIdioma(-1);
    });
    MarkButton(body, "LanguageNext", RowControl(-290, 300, {60, 60}), colors::kBlue, ">", [s] {
        if (s) s->ClickCambiarIdioma(1);
    });
    LabelStyle languageStyle;
    languageStyle.fontSize = 32;
    languageStyle.color = colors::kParchment;
    // Built without a name in it; the settings component fills it through txtIdioma.
    settings->txtIdioma = Label(body, "LanguageName", RowControl(-290, 170, {180, 56}), "", languageStyle);

    RowCaption(body, "FollowUs", -370, kTextFollowUs);
    const struct {
        const char* name;
        const char* mark;
        eng::Color color;
        void (Ctrl_Settings::*handler)();
    } links[] = {{"Facebook", "f", eng::Color::FromRGBA8(59, 89, 152), &Ctrl_Settings::PressFacebookButton},
                 {"Twitter", "X", eng::Color::FromRGBA8(30, 30, 34), &Ctrl_Settings::PressTwitterButton},
                 {"Instagram", "IG", eng::Color::FromRGBA8(193, 53, 132), &Ctrl_Settings::PressInstagramButton},
                 {"Tiktok", "TT", eng::Color::FromRGBA8(20, 20, 24), &Ctrl_Settings::PressTiktokButton}};
    float x = 40;
    // The buttons stand at x 40, 126, 212 and 298; with a width of 64 the step of 86 leaves gaps
    // of 22. A new entry in the table needs just a handler and room on the right.
    for (const auto& link : links) {
        MarkButton(body, link.name, RowControl(-370, x, {64, 64}), link.color, link.mark, bind(link.handler));
        x += 86;
    }

    const Box bottom{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 36}, {250, 72}};
    // Three copies of one box differ in x alone: 250-wide buttons centred at -280, 0 and 280 leave
    // gaps of 30 and span -405 to 405 inside a window that reaches from -470 to 470.
    Box more = bottom, rate = bottom, back = bottom;
    more.position.x = -280;
    back.position.x = 280;
    MakeButton(body, "MoreGames", more, colors::kBlue, bind(&Ctrl_Settings::ClickMoreGames), kTextMoreGames, 28);
    MakeButton(body, "Rate", rate, colors::kAmber, bind(&Ctrl_Settings::ClickRate), kTextRate, 28);
    MakeButton(body, "Back", back, colors::kGreen, bind(&Ctrl_Settings::ClickVolver), kTextBack, 28);

    LabelStyle versionStyle;
    versionStyle.fontSize = 20;
    versionStyle.alignment = TextAnchor::MiddleLeft;
    versionStyle.color = eng::Color(1, 1, 1, 0.6f);
    settings->txtVersion = Label(body, "Version", Box::At({0, 1}, {20, -14}, {200, 30}), "", versionStyle);

    modal.root->SetActive(false);
    return settings;
}

// Returns the root object rather than the component, so the owner shows the popup by activating
// it; the component handles the three answers.
eng::GameObject* BuildRatePopup(eng::Transform* parent) {
    const Modal modal = BuildModal(parent, "RatePopup", {780, 500});
    eng::Transform* body = &modal.body->transform();
    auto* rate = modal.root->AddComponent<Ctrl_Rate>();
    eng::Ref<Ctrl_Rate> r(rate);

    Title(body, kTextRateTitle);
    for (int i = 0; i < 5; ++i) {
        // Subtracting 2 centres the row: i from 0 to 4 gives x of -140, -70, 0, 70 and 140. The
        // stars are decoration and take no taps, so they do not set a rating.
        eng::Image* star = Panel(body, "Star", Box::At({0.5f, 1}, {static_cast<float>(i - 2) * 70, -130}, {40, 40}),
                                 colors::kGold, "star");
        star->raycastTarget = false;
        star->transform().SetLocalEulerAngles({0, 0, 45});
    }
    LabelStyle message;
    message.fontSize = 30;
    message.minFontSize = 18;
    message.wrap = true;
    message.color = colors::kParchment;
    Label(body, "Message", {{0.08f, 1}, {0.92f, 1}, {0.5f, 1}, {0, -170}, {0, 110}}, kTextRateMessage, message);

    // The main answer has a line to itself, starting 116 units up. The two below it end at 28 + 64
    // = 92, which leaves 24 between the lines.
    MakeButton(body, "RateNow", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 116}, {440, 78}}, colors::kGreen,
               [r] {
                   if (r) r->ClickRate(true);
               },
               kTextRateNow, 34);
    // Passes false where the main button passes true, so both run through ClickRate, while the
    // third answer has a handler of its own.
    MakeButton(body, "Later", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {-140, 28}, {260, 64}}, colors::kBlue,
               [r] {
                   if (r) r->ClickRate(false);
               },
               kTextRateLater, 26);
    MakeButton(body, "Never", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {140, 28}, {260, 64}}, colors::kGrey,
               [r] {
                   if (r) r->ClickRateNever();
               },
               kTextRateNever, 26);
    modal.root->SetActive(false);
    return modal.root;
}

}  // namespace scenes
