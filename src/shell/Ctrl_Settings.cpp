/*
 * Drives the settings panel: each switch changes the shared AudioManager or GameManager first and
 * then redraws its marker or text from that state. Links and languages are copied from the build
 * configuration in the constructor. Most buttons also play the click and report a tap under one
 * screen name.
 */
#include "shell/Ctrl_Settings.h"

#include "ads/AdsManager.h"
#include "engine/Log.h"
#include "engine/OpenUrl.h"
#include "engine/Prefs.h"
#include "platform/AppInfo.h"
#include "shell/AudioManager.h"
#include "shell/ButtonTap.h"
#include "shell/Ctrl_Menu.h"
#include "shell/GameManager.h"
#include "shell/ShellConfig.h"

namespace {
// Screen name sent with every tap report of this panel.
constexpr const char* kScreen = "settings";
}

Ctrl_Settings::Ctrl_Settings() {
    const GameConfig& config = ShellConfig();
    facebookLink = config.facebookLink;
    twitterLink = config.twitterLink;
    instagramLink = config.instagramLink;
    tiktokLink = config.tiktokLink;
    moreGamesAndroid = config.moreGamesAndroid;
    // Both lists grow together, so an index names the same language in each.
    for (const GameConfig::LanguageOption& option : config.languages) {
        lIdiomas.push_back(option.code);
        aIdiomas.push_back(option.name);
    }
}

void Ctrl_Settings::Start() {
    ActualizarMarcadorMusica();
    ActualizarMarcadorFx();
    ActualizarIdiomaSinBanderas();
    if (txtVersion) txtVersion->SetText("v " + platform::App().version);
}

// Activates exactly one of the two objects, as far as they are set: on true hides [0] and shows
// [1].
void Ctrl_Settings::ShowMarker(const std::array<eng::Ref<eng::GameObject>, 2>& markers, bool on) {
    if (markers[0]) markers[0]->SetActive(!on);
    if (markers[1]) markers[1]->SetActive(on);
}

void Ctrl_Settings::ActualizarMarcadorMusica() {
    // Without an AudioManager the marker shows off.
    ShowMarker(aMusicaOp, AudioManager::Instance && AudioManager::Instance->GetMusicON());
}

void Ctrl_Settings::ActualizarMarcadorFx() {
    ShowMarker(aSonidoOp, AudioManager::Instance && AudioManager::Instance->GetVolume());
}

// Looks up the current language's code and shows the name at the same index. A language that is
// not in the list leaves the text unchanged.
void Ctrl_Settings::ActualizarIdiomaSinBanderas() {
    if (!GameManager::Instance) return;
    for (std::size_t i = 0; i < lIdiomas.size() && i < aIdiomas.size(); ++i)
        if (lIdiomas[i] == GameManager::Instance->language_ && txtIdioma) txtIdioma->SetText(aIdiomas[i]);
}

// Steps through the list and wraps at both ends. With three languages, index 2 and dir 1 give 3,
// which becomes 0; index 0 and dir -1 give -1, which becomes 2. A current language that is not
// listed counts as index 0.
void Ctrl_Settings::ClickCambiarIdioma(int dir) {
    if (!GameManager::Instance || lIdiomas.empty()) return;
    int i = 0;
    for (std::size_t k = 0; k < lIdiomas.size(); ++k)
        if (lIdiomas[k] == GameManager::Instance->language_) i = static_cast<int>(k);
    const int count = static_cast<int>(lIdiomas.size());
    int j = i + dir;
    if (j >= count) j = 0;
    if (j < 0) j = count - 1;
    const LanguageCode chosen = lIdiomas[static_cast<std::size_t>(j)];
    GameManager::Instance->language_ = chosen;
    eng::Prefs().SetString("idioma", LanguageCodeName(chosen));   // saved with the plain store's next save
    // Reads language_, so it has to follow the assignment above.
    ActualizarIdiomaSinBanderas();
    PlayButtonClick();
    SendButtonTap(kScreen, "language");
}

void Ctrl_Settings::ClickVolver() {
    // Brings back the banner that the menu removed when it opened this panel.
    if (AdsManager::Instance) AdsManager::Instance->ShowBanner(false);
    PlayButtonClick();
    gameObject()->SetActive(false);
}

void Ctrl_Settings::ClickMusic() {
    SendButtonTap(kScreen, "music");
    eng::LogInfo("<ClickMusic");
    AudioManager* audio = AudioManager::Instance.Get();
    if (!audio) return;
    // The switch is flipped before anything else reads it: the marker and the choice between
    // playing and stopping below both use the new value.
    audio->SetMusicaOn(!audio->GetMusicON());
    ActualizarMarcadorMusica();
    PlayButtonClick();
    if (audio->GetMusicON()) {
        // The track belongs to the menu, so without a menu the music is on but nothing is started
        // here.
        if (Ctrl_Menu::Instance) audio->PlayMusic(Ctrl_Menu::Instance->ac_Musica, 1.0f);
    } else {
        audio->StopMusic(true);
    }
}

void Ctrl_Settings::ClickSonido() {
    SendButtonTap(kScreen, "sound");
    eng::LogInfo("<ClickSonido");
    // GetVolume serves as an on/off state here, and the click below is played after the change,
    // under the new setting.
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->SetVolume(!audio->GetVolume());
    ActualizarMarcadorFx();
    PlayButtonClick();
}

// Common path of the four social links; buttonName only labels the tap report.
void Ctrl_Settings::OpenLink(const std::string& link, const char* buttonName) {
    eng::OpenURL(link);
    PlayButtonClick();
    SendButtonTap(kScreen, buttonName);
}

void Ctrl_Settings::PressFacebookButton() { OpenLink(facebookLink, "facebook_btn"); }
void Ctrl_Settings::PressTwitterButton() { OpenLink(twitterLink, "twitter_btn"); }
void Ctrl_Settings::PressInstagramButton() { OpenLink(instagramLink, "insta_btn"); }
void Ctrl_Settings::PressTiktokButton() { OpenLink(tiktokLink, "tiktok_btn"); }

void Ctrl_Settings::ClickMoreGames() {
    PlayButtonClick();
    eng::OpenURL(moreGamesAndroid);
    SendButtonTap(kScreen, "more_games");
}

void Ctrl_Settings::ClickRate() {
    SendButtonTap(kScreen, "rate");
    PlayButtonClick();
    if (GameManager::Instance) GameManager::Instance->Rate();
}
