#include "scenes/ShellScenes.h"

#include "engine/GameObject.h"
#include "shell/AudioManager.h"
#include "shell/Ctrl_AvatarSelect.h"
#include "shell/Ctrl_AvatarSpine.h"
#include "shell/Ctrl_BotonAnuncioRemote.h"
#include "shell/Ctrl_Menu.h"
#include "shell/Ctrl_Profile.h"
#include "shell/Ctrl_Rate.h"
#include "shell/Ctrl_Settings.h"
#include "shell/FirebaseManager.h"
#include "shell/GameManager.h"
#include "shell/GameTextsContainer.h"
#include "shell/RateNativo.h"
#include "shell/SetText.h"
#include "shell/SoundClips.h"
#include "shell/SplashAnimFunctions.h"
#include "shell/TextCodes.h"

namespace scenes {

namespace {

constexpr float kSplashSoundAt = 0.3f;
constexpr float kSplashEndsAt = 2.0f;

std::vector<eng::Ref<Ctrl_AvatarSpine>> BuildFigures(eng::Transform* parent, const char* prefix) {
    std::vector<eng::Ref<Ctrl_AvatarSpine>> figures;
    for (const Avatar* avatar : DefaultAvatars()) {
        eng::GameObject* go = eng::GameObject::Create(std::string(prefix) + avatar->sNombre, parent);
        figures.emplace_back(go->AddComponent<Ctrl_AvatarSpine>(avatar->avatar));
    }
    return figures;
}

void AddLabel(eng::Transform* parent, const std::string& name, const char* code) {
    eng::GameObject::Create(name, parent)->AddComponent<SetText>(code);
}

eng::Ref<Ctrl_Profile> BuildProfile(eng::Transform* parent) {
    eng::GameObject* panel = eng::GameObject::Create("Profile", parent);
    auto* profile = panel->AddComponent<Ctrl_Profile>();
    profile->ac_selectChar = AudioManager::LoadClip(kClipAvatarSelect);
    AddLabel(&panel->transform, "Title", kTextProfile);
    AddLabel(&panel->transform, "ChooseAvatar", kTextChooseAvatar);
    eng::GameObject* grid = eng::GameObject::Create("GridAvatares", &panel->transform);
    profile->gridAvatares = grid;
    for (Avatar* avatar : DefaultAvatars()) {
        eng::GameObject* card = eng::GameObject::Create("Card " + avatar->sNombre, &grid->transform);
        auto* select = card->AddComponent<Ctrl_AvatarSelect>();
        select->SetAvatar(avatar);
        profile->lTarjetasAvatar.emplace_back(select);
    }
    profile->lAvatarSpines = BuildFigures(&panel->transform, "ProfileFigure ");
    panel->SetActive(false);
    return profile;
}

eng::Ref<Ctrl_Settings> BuildSettings(eng::Transform* parent) {
    eng::GameObject* panel = eng::GameObject::Create("Settings", parent);
    auto* settings = panel->AddComponent<Ctrl_Settings>();
    for (int i = 0; i < 2; ++i) {
        settings->aMusicaOp[static_cast<std::size_t>(i)] =
            eng::GameObject::Create(i == 0 ? "MusicOff" : "MusicOn", &panel->transform);
        settings->aSonidoOp[static_cast<std::size_t>(i)] =
            eng::GameObject::Create(i == 0 ? "SoundOff" : "SoundOn", &panel->transform);
    }
    AddLabel(&panel->transform, "Title", kTextSettings);
    AddLabel(&panel->transform, "Music", kTextMusic);
    AddLabel(&panel->transform, "Sound", kTextSound);
    AddLabel(&panel->transform, "Language", kTextLanguage);
    AddLabel(&panel->transform, "MoreGames", kTextMoreGames);
    panel->SetActive(false);
    return settings;
}

eng::GameObject* BuildRatePopup(eng::Transform* parent) {
    eng::GameObject* popup = eng::GameObject::Create("RatePopup", parent);
    popup->AddComponent<Ctrl_Rate>();
    AddLabel(&popup->transform, "Title", kTextRateTitle);
    AddLabel(&popup->transform, "Message", kTextRateMessage);
    AddLabel(&popup->transform, "RateNow", kTextRateNow);
    AddLabel(&popup->transform, "Later", kTextRateLater);
    AddLabel(&popup->transform, "Never", kTextRateNever);
    popup->SetActive(false);
    return popup;
}

void BuildCrossPromotion(eng::Transform* parent) {
    eng::GameObject* holder = eng::GameObject::Create("CrossPromotion", parent);
    auto* button = holder->AddComponent<Ctrl_BotonAnuncioRemote>();
    eng::GameObject* visible = eng::GameObject::Create("CrossPromotionButton", &holder->transform);
    visible->SetActive(false);
    button->goBoton = visible;
}

}  // namespace

std::vector<Avatar*> DefaultAvatars() {
    static Avatar records[] = {
        {eng::Picture{"avatars/brastok.png"}, Avatar::eAvatar::brastok, "Brastok", 0},
        {eng::Picture{"avatars/ysmerai.png"}, Avatar::eAvatar::ysmerai, "Ysmerai", 0},
        {eng::Picture{"avatars/dorwent.png"}, Avatar::eAvatar::dorwent, "Dorwent", 0},
        {eng::Picture{"avatars/halvira.png"}, Avatar::eAvatar::halvira, "Halvira", 0},
    };
    return {&records[0], &records[1], &records[2], &records[3]};
}

eng::GameObject* BuildServicesObject() {
    eng::GameObject* services = eng::GameObject::Create("Services");
    auto* manager = services->AddComponent<GameManager>();
    auto* audio = services->AddComponent<AudioManager>();
    services->AddComponent<FirebaseManager>();
    auto* texts = services->AddComponent<GameTextsContainer>();
    services->AddComponent<RateNativo>();

    manager->lAvatares = DefaultAvatars();
    manager->avatarSelect = manager->lAvatares.front();
    manager->textsContainer_ = texts;
    manager->ac_transicionAbrir = AudioManager::LoadClip(kClipCurtainOpen);
    manager->ac_transicionCerrar = AudioManager::LoadClip(kClipCurtainClose);
    audio->audioClick = AudioManager::LoadClip(kClipClick);

    eng::GameObject* curtain = eng::GameObject::Create("Curtain", &services->transform);
    curtain->SetActive(false);
    manager->goTransicion = curtain;
    return services;
}

void BuildSplashScene(const std::string& nextScene) {
    BuildServicesObject();
    eng::GameObject* splash = eng::GameObject::Create("Splash");
    auto* anim = splash->AddComponent<SplashAnimFunctions>();
    anim->sound = AudioManager::LoadClip(kClipSplash);
    anim->sceneToGo = nextScene;
    anim->soundAt = kSplashSoundAt;
    anim->endAt = kSplashEndsAt;
}

void BuildMenuScene() {
    eng::GameObject::Create("GameManager (menu copy)")->AddComponent<GameManager>();

    eng::GameObject* root = eng::GameObject::Create("Menu");
    auto* menu = root->AddComponent<Ctrl_Menu>();
    menu->ac_Musica = AudioManager::LoadClip(kClipMenuMusic);
    menu->lAvatarSpines = BuildFigures(&root->transform, "MenuFigure ");
    AddLabel(&root->transform, "Play", kTextPlay);
    AddLabel(&root->transform, "Tutorial", kTextTutorial);
    AddLabel(&root->transform, "SettingsButton", kTextSettings);
    AddLabel(&root->transform, "ProfileButton", kTextProfile);
    AddLabel(&root->transform, "RateButton", kTextRate);
    AddLabel(&root->transform, "TestLobby", kTextTestLobby);
    menu->profile = BuildProfile(&root->transform);
    menu->settings = BuildSettings(&root->transform);
    menu->goRate = BuildRatePopup(&root->transform);
    BuildCrossPromotion(&root->transform);
}

}  // namespace scenes
