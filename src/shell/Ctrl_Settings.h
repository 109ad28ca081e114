#pragma once
// The settings panel of the menu: music and sound switches, the language selector, the
// outbound links, the rating and the version.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "shell/LanguageCode.h"
#include "engine/ui/Text.h"

#include <array>
#include <string>
#include <vector>

class Ctrl_Settings : public eng::Component {
public:
    std::vector<LanguageCode> lIdiomas;
    std::vector<std::string> aIdiomas;
    std::array<eng::Ref<eng::GameObject>, 2> aSonidoOp;   // [0] shown while off, [1] while on
    std::array<eng::Ref<eng::GameObject>, 2> aMusicaOp;
    eng::Ref<eng::Text> txtVersion;
    eng::Ref<eng::Text> txtIdioma;
    std::string facebookLink;
    std::string twitterLink;
    std::string instagramLink;
    std::string tiktokLink;
    std::string moreGamesAndroid;

    Ctrl_Settings();   // the links and languages come from the build configuration

    void Start() override;

    void ClickVolver();
    void ClickMusic();
    void ClickSonido();
    void ClickCambiarIdioma(int dir);
    void PressFacebookButton();
    void PressTwitterButton();
    void PressInstagramButton();
    void PressTiktokButton();
    void ClickMoreGames();
    void ClickRate();
    void ClickTutorial() {}

    void ActualizarMarcadorMusica();
    void ActualizarMarcadorFx();
    void ActualizarIdiomaSinBanderas();

private:
    static void ShowMarker(const std::array<eng::Ref<eng::GameObject>, 2>& markers, bool on);
    void OpenLink(const std::string& link, const char* buttonName);
};
