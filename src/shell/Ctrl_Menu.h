#pragma once
// The main menu: the player's figure and name, the menu music, the rating check and the
// buttons to play, the tutorial, settings, profile, rate and the online test bench.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Text.h"

#include <vector>

class Ctrl_Settings;
class Ctrl_Profile;
class Ctrl_AvatarSpine;

class Ctrl_Menu : public eng::Component {
public:
    static inline eng::Ref<Ctrl_Menu> Instance;

    eng::Ref<Ctrl_Settings> settings;
    eng::Ref<Ctrl_Profile> profile;
    eng::Ref<eng::Text> txtNombre;
    eng::AudioClip ac_Musica;
    std::vector<eng::Ref<Ctrl_AvatarSpine>> lAvatarSpines;
    eng::Ref<eng::GameObject> goRate;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ActualizarAvatar();
    void ActualizarNombre();
    void ComprobarRate();

    void ClickPlay();
    void ClickTuto(bool tuto);
    void ClickSettings();
    void ClickProfile();
    void ClickRate();
    void ClickPruebaLobby();

    // The name a first visit fixes: "Player" and four random digits.
    static std::string DefaultPlayerName();

private:
    void GoToMatch();
};
