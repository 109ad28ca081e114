#pragma once
// The menu's cross-promotion button: once the remote values are ready it draws one entry
// of "json_android" by weight, loads its picture and shows itself; a tap opens the entry's
// link. The controller sits on an always-active holder; goBoton is the visible button.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "shell/AnuncioRemote.h"
#include "engine/ui/Image.h"

#include <optional>
#include <string>
#include <vector>

class Ctrl_BotonAnuncioRemote : public eng::Component {
public:
    eng::Ref<eng::Image> imgJuego;
    std::string sJsonAndroid = "json_android";
    std::vector<AnuncioRemote> lAnuncios;
    std::optional<AnuncioRemote> anuncioSelec;
    eng::Ref<eng::GameObject> goBoton;   // the button's object (this object when unset)

    void Start() override;

    void Iniciar();
    void CargarAnuncioRandom();
    void SetAnuncio(int iAnuncio);
    void ClickBoton();

private:
    eng::Routine WaitForRemoteConfig();
    void OnPictureLoaded(const std::string& file);
};

// A uniform integer in [0, total) from the engine's generator (0 when total <= 0).
std::int64_t RandomBelow(std::int64_t total);
