#pragma once
// The application's controller and the one object that lives for the whole run: it carries
// the run state the screens and the match share, starts the preference stores, and owns
// the transition curtain and the scene change behind it.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/audio/AudioClip.h"
#include "platform/ImageCache.h"
#include "shell/Avatar.h"
#include "shell/LanguageCode.h"

#include <memory>
#include <string>
#include <vector>

class GameTextsContainer;
namespace platform {
struct Lobby;   // a lobby record of the online lobby service
}

class GameManager : public eng::Component {
public:
    static inline eng::Ref<GameManager> Instance;

    std::vector<Avatar*> lAvatares;   // designer records, alive for the whole run
    LanguageCode language_ = LanguageCode::EN;
    eng::Ref<GameTextsContainer> textsContainer_;
    Avatar* avatarSelect = nullptr;
    std::string sCodeRelay;
    bool soyHost = false;
    std::shared_ptr<platform::Lobby> lobbyConectado;
    eng::Ref<eng::GameObject> goTransicion;
    eng::AudioClip ac_transicionAbrir;
    eng::AudioClip ac_transicionCerrar;
    bool tuto_activo = false;
    bool rate_mostrado_run = false;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

    eng::Sequence CambiarEscena(std::string sEscena);
    eng::Sequence Transicion(bool activar);
    void SetAvatar(Avatar* avatar);
    void CargarAvatar();
    void Rate();
    void DebugPrint(const std::string& v) const;

    // The picture cache set up at start-up (none on a copy that removed itself).
    platform::ImageCache* imageCache() const { return imageCache_.get(); }

private:
    void SetIdiomaInicial();
    void SavePlainStore() const;

    bool isInstance_ = false;
    std::unique_ptr<platform::ImageCache> imageCache_;
};
