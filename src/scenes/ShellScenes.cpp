/*
 * Assembles the splash and menu scenes and the services object that comes with the splash. The
 * splash builder creates the services, with managers, avatars and the curtain, and then a screen
 * whose animation events lead on to the next scene. The menu builder lays out its widgets, adds
 * the panels on a second canvas and hands the lot to Ctrl_Menu. Both scenes use the same avatar
 * records, which live as long as the program.
 */
#include "scenes/ShellScenes.h"

#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Canvas.h"
#include "scenes/AdsScenes.h"
#include "scenes/BannerRoom.h"
#include "scenes/ShellAnimations.h"
#include "scenes/ShellPanels.h"
#include "scenes/UiKit.h"
#include "shell/AudioManager.h"
#include "shell/Ctrl_BotonAnuncioRemote.h"
#include "shell/Ctrl_Menu.h"
#include "shell/FirebaseManager.h"
#include "shell/GameManager.h"
#include "shell/GameTextsContainer.h"
#include "shell/RateNativo.h"
#include "shell/SafeAreaResizer.h"
#include "shell/SoundClips.h"
#include "shell/SplashAnimFunctions.h"
#include "shell/TextCodes.h"

namespace scenes {

using namespace ui;

namespace {

constexpr const char* kGameTitle = "OSTRANE";   // the brand, the same in every language

// A screen-space canvas on `go` laid out for 1280x720.
void MakeCanvas(eng::GameObject* go, int sortingOrder) {
    go->AddComponent<eng::RectTransform>();
    auto* canvas = go->AddComponent<eng::Canvas>();
    canvas->SetReferenceResolution({1280, 720});
    // The orders in use are 0 for the scenes, 10 for the menu's panels and 1000 for the curtain; a
    // new canvas must stay below 1000 to be covered by the curtain.
    canvas->sortingOrder = sortingOrder;
    go->AddComponent<ExpandCanvas>();
}

// A rotated square: the diamonds of the emblem and the map-like backdrop.
eng::Image* Diamond(eng::Transform* parent, const std::string& name, glm::vec2 at, float size, eng::Color color) {
    // The size is the side of the square before it is turned, so the diamond reaches about 1.41
    // times as far from corner to corner: a side of 200 spans roughly 283.
    eng::Image* d = Panel(parent, name, Box::Center(at, {size, size}), color);
    d->raycastTarget = false;
    d->transform().SetLocalEulerAngles({0, 0, 45});
    return d;
}

// The game's emblem: nested diamonds, gold on night blue.
eng::GameObject* Emblem(eng::Transform* parent, glm::vec2 at, float size) {
    // The name matters: the curtain and splash controllers animate a child called "Emblem".
    // Scaling or turning this node carries the three diamonds with it.
    eng::GameObject* emblem = Node(parent, "Emblem", Box::Center(at, {size, size}));
    Diamond(&emblem->transform, "Outer", {0, 0}, size * 0.72f, colors::kGold);
    Diamond(&emblem->transform, "Inner", {0, 0}, size * 0.56f, colors::kNight);
    Diamond(&emblem->transform, "Core", {0, 0}, size * 0.26f, colors::kRed);
    return emblem;
}

// Night sky, sea and a few faint lands: the backdrop of the splash and the menu.
void Backdrop(eng::Transform* parent) {
    Panel(parent, "Background", Box::Center({0, 0}, {6000, 6000}), colors::kNight, "background")->raycastTarget = false;
    // The top edge stays at 42% of the parent's height while the panel reaches 400 units below the
    // bottom. On a 720-high canvas it is 302 + 400 = 702 tall, so a taller view does not uncover
    // an edge.
    Panel(parent, "Sea", {{0, 0}, {1, 0.42f}, {0.5f, 0}, {0, -400}, {4000, 400}}, colors::kDeepSea)->raycastTarget = false;
    const struct {
        glm::vec2 at;
        float size;
    } lands[] = {{{-520, -250}, 200}, {{-380, -300}, 120}, {{430, -280}, 170}, {{560, -210}, 110}, {{40, -330}, 140}};
    for (const auto& land : lands)
        Diamond(parent, "Land", land.at, land.size, eng::Color::FromRGBA8(64, 120, 84, 90));
}

eng::GameObject* SafeRoot(eng::Transform* canvas) {
    eng::GameObject* root = Node(canvas, "SafeArea", Box::Fill());
    root->AddComponent<Vandrel::SafeAreaResizer>();
    return root;
}

// The curtain: two halves that meet in the middle over every scene, with the emblem.
eng::GameObject* BuildCurtain(eng::Transform* parent) {
    eng::GameObject* curtain = eng::GameObject::Create("Curtain", parent);
    // The curtain has a canvas of its own, as it hangs under the services object and not inside a
    // scene's canvas.
    MakeCanvas(curtain, 1000);
    const struct {
        const char* name;
        glm::vec2 pivot;
        glm::vec2 edgeAnchor;
    } halves[] = {{"Left", {1, 0.5f}, {1, 0.5f}}, {"Right", {0, 0.5f}, {0, 0.5f}}};
    for (const auto& half : halves) {
        // Each half has its pivot on the side that faces the middle, so its x position is where
        // that edge lies; CurtainController's keys count on this. At x -1500 the left half covers
        // -3000 to -1500, well out of view.
        eng::Image* body = Panel(&curtain->transform, half.name, {{0.5f, 0.5f}, {0.5f, 0.5f}, half.pivot, {0, 0}, {1500, 3000}},
                                 colors::kDeepSea, "curtain");
        Panel(&body->transform(), "Edge", Box::At(half.edgeAnchor, {0, 0}, {14, 3000}), colors::kGold)->raycastTarget = false;
    }
    Emblem(&curtain->transform, {0, 0}, 220);
    // The animator sits on the parent of "Left", "Right" and "Emblem", the names its tracks look
    // for.
    curtain->AddComponent<eng::Animator>(CurtainController());
    return curtain;
}

eng::Text* TitleLabel(eng::Transform* parent, const Box& box, int size) {
    LabelStyle style;
    style.fontSize = size;
    // Integer division gives the lower limit: a title of 84 has a minimum of 42.
    style.minFontSize = size / 2;
    style.color = colors::kGold;
    eng::Text* title = Label(parent, "Title", box, "", style);
    title->SetText(kGameTitle);
    return title;
}

void BuildCrossPromotion(eng::Transform* parent) {
    eng::GameObject* holder = Node(parent, "CrossPromotion", Box::At({0, 1}, {16, -16}, {140, 140}));
    auto* promotion = holder->AddComponent<Ctrl_BotonAnuncioRemote>();
    eng::Image* picture = Panel(&holder->transform, "CrossPromotionButton", Box::Fill(), eng::Color::White());
    auto* button = picture->gameObject()->AddComponent<eng::Button>();
    button->targetGraphic = picture;
    eng::Ref<Ctrl_BotonAnuncioRemote> ref(promotion);
    button->onClick.AddListener([ref] {
        if (ref) ref->ClickBoton();
    });
    // The button alone is hidden while its holder stays active, so the component on the holder can
    // still run and reveal it through goBoton.
    picture->gameObject()->SetActive(false);
    promotion->goBoton = picture->gameObject();
    promotion->imgJuego = picture;
}

// The menu's column of buttons, top to bottom.
void BuildMenuButtons(eng::Transform* safe, Ctrl_Menu* menu) {
    eng::Ref<Ctrl_Menu> m(menu);
    // Wraps a handler of the menu component as a plain callback; the captured Ref makes a click
    // after the menu has gone do nothing.
    auto bind = [m](void (Ctrl_Menu::*handler)()) {
        return [m, handler] {
            if (m) (m.Get()->*handler)();
        };
    };
    const glm::vec2 column{0.72f, 0.5f};
    // The y value is the button's centre, counted from the middle of the safe area. From 56 down
    // the buttons are 96 apart and 76 high, leaving gaps of 20; the taller Play button ends at
    // 118, 24 above the next one.
    auto at = [&](float y, glm::vec2 size) { return Box{column, column, {0.5f, 0.5f}, {0, y}, size}; };
    MakeButton(safe, "Play", at(170, {440, 104}), colors::kGreen, bind(&Ctrl_Menu::ClickPlay), kTextPlay, 46);
    MakeButton(safe, "Tutorial", at(56, {400, 76}), colors::kBlue,
               [m] {
                   if (m) m->ClickTuto(true);
               },
               kTextTutorial, 32);
    MakeButton(safe, "SettingsButton", at(-40, {400, 76}), colors::kBlue, bind(&Ctrl_Menu::ClickSettings), kTextSettings, 32);
    MakeButton(safe, "ProfileButton", at(-136, {400, 76}), colors::kBlue, bind(&Ctrl_Menu::ClickProfile), kTextProfile, 32);
    MakeButton(safe, "RateButton", at(-232, {400, 76}), colors::kAmber, bind(&Ctrl_Menu::ClickRate), kTextRate, 32);
    // Top right: the bottom edge belongs to the banner ad, which shows over the menu after settings close.
    MakeButton(safe, "TestLobby", Box::At({1, 1}, {-16, -16}, {220, 54}), colors::kGrey, bind(&Ctrl_Menu::ClickPruebaLobby),
               kTextTestLobby, 22);
}

}  // namespace

std::vector<Avatar*> DefaultAvatars() {
    // The records are built on the first call and keep their addresses afterwards, so the manager,
    // the cards and the figures may hold plain pointers to them. A change made through one pointer
    // is seen by the others.
    static Avatar records[] = {
        {PictureNamed("avatar_1"), Avatar::eAvatar::brastok, "Brastok", 0},
        {PictureNamed("avatar_2"), Avatar::eAvatar::ysmerai, "Ysmerai", 0},
        {PictureNamed("avatar_3"), Avatar::eAvatar::dorwent, "Dorwent", 0},
        {PictureNamed("avatar_4"), Avatar::eAvatar::halvira, "Halvira", 0},
    };
    // The list is a fresh vector, but its entries point to the shared records. It is written out
    // by hand, so a new record also has to be added here.
    return {&records[0], &records[1], &records[2], &records[3]};
}

eng::GameObject* BuildServicesObject() {
    eng::GameObject* services = eng::GameObject::Create("Services");
    auto* manager = services->AddComponent<GameManager>();
    auto* audio = services->AddComponent<AudioManager>();
    services->AddComponent<FirebaseManager>();
    auto* texts = services->AddComponent<GameTextsContainer>();
    services->AddComponent<RateNativo>();
    PlaceAdsManager(services);

    manager->lAvatares = DefaultAvatars();
    // Taking the first entry relies on the avatar list not being empty, and sets the default
    // choice.
    manager->avatarSelect = manager->lAvatares.front();
    manager->textsContainer_ = texts;
    manager->ac_transicionAbrir = AudioManager::LoadClip(kClipCurtainOpen);
    manager->ac_transicionCerrar = AudioManager::LoadClip(kClipCurtainClose);
    audio->audioClick = AudioManager::LoadClip(kClipClick);

    eng::GameObject* curtain = BuildCurtain(&services->transform);
    // Kept inactive until it is needed: showing it starts the "Closing" state, so an active
    // curtain would slide over the splash at once.
    curtain->SetActive(false);
    manager->goTransicion = curtain;
    return services;
}

void BuildSplashScene(const std::string& nextScene) {
    eng::EventSystem::Install();   // the first scene: taps reach the UI from here on
    BuildServicesObject();
    eng::GameObject* splash = eng::GameObject::Create("Splash");
    MakeCanvas(splash, 0);
    Backdrop(&splash->transform);
    // SplashController looks for children named "Emblem", "Title", "Subtitle" and "Fade", so these
    // nodes must be direct children of the splash under exactly those names.
    Emblem(&splash->transform, {0, 70}, 300);
    TitleLabel(&splash->transform, Box::Center({0, -140}, {900, 110}), 84);
    LabelStyle subtitle;
    subtitle.fontSize = 28;
    subtitle.color = colors::kParchment;
    Label(&splash->transform, "Subtitle", Box::Center({0, -220}, {700, 44}), kTextLoading, subtitle);
    // Starts fully transparent and is 6000 units square, so that once its alpha rises it covers
    // the view whatever the shape of the screen.
    Panel(&splash->transform, "Fade", Box::Center({0, 0}, {6000, 6000}), eng::Color(0, 0, 0, 0))->raycastTarget = false;

    // This component has to share an object with the animator, because the clip's "PlaySound" and
    // "GoToScene" events are called there. The sound and the target scene are set before the
    // animator is added.
    auto* anim = splash->AddComponent<SplashAnimFunctions>();
    anim->sound = AudioManager::LoadClip(kClipSplash);
    anim->sceneToGo = nextScene;
    auto* animator = splash->AddComponent<eng::Animator>(SplashController());
    BuildLaunchScreen(animator);
}

void BuildMenuScene() {
    // This manager is not given avatars, texts or a curtain; that wiring is done on the services
    // object alone.
    eng::GameObject::Create("GameManager (menu copy)")->AddComponent<GameManager>();

    eng::GameObject* root = eng::GameObject::Create("Menu");
    MakeCanvas(root, 0);
    Backdrop(&root->transform);
    // The banner shows on the menu once settings have closed: the menu's buttons stay above it.
    eng::Transform* safe = AboveBanner(&SafeRoot(&root->transform)->transform);
    auto* menu = root->AddComponent<Ctrl_Menu>();
    menu->ac_Musica = AudioManager::LoadClip(kClipMenuMusic);

    TitleLabel(safe, {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -14}, {600, 92}}, 72);
    // The figures and the name plate below share the anchor 0.3, so they stay in one column when
    // the canvas changes width, while the buttons keep to 0.72.
    menu->lAvatarSpines = BuildFigures(safe, "Menu", {0.3f, 0.5f}, {0, -10}, 1.45f);
    eng::Image* plate = FramedPanel(safe, "NamePlate", {{0.3f, 0.5f}, {0.3f, 0.5f}, {0.5f, 0.5f}, {0, -200}, {380, 68}},
                                    colors::kPanel);   // centred under the figure
    LabelStyle nameStyle;
    nameStyle.fontSize = 34;
    nameStyle.minFontSize = 16;
    nameStyle.color = colors::kParchment;
    // Left without a name here; the menu component writes the player's name through this pointer.
    menu->txtNombre = Label(&plate->transform(), "PlayerName", Box::Fill(10), "", nameStyle);

    BuildMenuButtons(safe, menu);
    BuildCrossPromotion(safe);

    // The panels have a canvas of their own above the menu's, so the menu's figure stays under them.
    eng::GameObject* panels = eng::GameObject::Create("MenuPanels");
    MakeCanvas(panels, 10);
    // The panels use the whole safe area without the banner margin that the menu's own widgets
    // get.
    eng::Transform* panelsSafe = &SafeRoot(&panels->transform)->transform;
    // The panels come back inactive, and Ctrl_Menu receives them so that its button handlers have
    // something to open.
    menu->profile = BuildProfile(panelsSafe);
    menu->settings = BuildSettings(panelsSafe);
    menu->goRate = BuildRatePopup(panelsSafe);
}

}  // namespace scenes
