/*
 * Polls until the remote values are ready, parses them into a list of entries and draws one by
 * weight. The drawn entry is copied into anuncioSelec, which the tap handler reads, and its
 * picture is requested from the image cache. The button is activated only in the picture's
 * callback, so a failed load leaves it as it was.
 */
#include "shell/Ctrl_BotonAnuncioRemote.h"

#include "ads/AdsManager.h"
#include "engine/Log.h"
#include "engine/OpenUrl.h"
#include "engine/Random.h"
#include "engine/scene/PictureLibrary.h"
#include "shell/ButtonTap.h"
#include "shell/FirebaseManager.h"
#include "shell/GameManager.h"

#include <filesystem>
#include <limits>

// Totals that fit an int take one draw; wider ones join two draws into a 62-bit number and reduce
// it. With a total of 3000000000, high 2 and low 0 give 4294967296, and the remainder is
// 1294967296.
std::int64_t RandomBelow(std::int64_t total) {
    if (total <= 0) return 0;
    if (total <= std::numeric_limits<int>::max()) return eng::Random::Range(0, static_cast<int>(total));
    // Wider totals: two 31-bit draws (the bias of the modulo is negligible here).
    const auto high = static_cast<std::uint64_t>(eng::Random::Range(0, std::numeric_limits<int>::max()));
    const auto low = static_cast<std::uint64_t>(eng::Random::Range(0, std::numeric_limits<int>::max()));
    return static_cast<std::int64_t>(((high << 31) | low) % static_cast<std::uint64_t>(total));
}

void Ctrl_BotonAnuncioRemote::Start() { StartCoroutine(WaitForRemoteConfig()); }

// Tests before it waits, so values that are already there start the button without delay. A
// missing manager counts as not ready, and there is no limit on the number of tries.
eng::Routine Ctrl_BotonAnuncioRemote::WaitForRemoteConfig() {
    eng::LogInfo(">>CargarRemoteConfig");
    while (true) {
        if (FirebaseManager::Instance && FirebaseManager::Instance->IsRemoteReady()) {
            Iniciar();
            co_return;
        }
        co_await eng::WaitSeconds(1.0f);
    }
}

void Ctrl_BotonAnuncioRemote::Iniciar() {
    const std::string json = FirebaseManager::Instance ? FirebaseManager::Instance->GetRemoteString(sJsonAndroid) : "";
    eng::LogInfo("JSON: " + json);
    lAnuncios = AnuncioRemote::ListFromJson(json);
    eng::LogInfo("-->Json parsed " + std::to_string(lAnuncios.size()));
    CargarAnuncioRandom();
}

void Ctrl_BotonAnuncioRemote::CargarAnuncioRandom() {
    for (const AnuncioRemote& e : lAnuncios)
        eng::LogInfo("url " + e.link + " img:" + e.img + " prob:" + std::to_string(e.prob));
    // The draw is 0 also when the total weight is not positive, so a draw alone does not prove
    // that an entry exists; the index is tested as well.
    const std::int64_t r = RandomBelow(AnuncioRemote::TotalWeight(lAnuncios));
    eng::LogInfo("-->numR " + std::to_string(r));
    const int index = AnuncioRemote::IndexForDraw(lAnuncios, r);
    if (index >= 0) SetAnuncio(index);
}

void Ctrl_BotonAnuncioRemote::SetAnuncio(int iAnuncio) {
    if (iAnuncio < 0 || iAnuncio >= static_cast<int>(lAnuncios.size())) return;
    eng::LogInfo(">>>Set ANUNCIO " + std::to_string(iAnuncio));
    anuncioSelec = lAnuncios[static_cast<std::size_t>(iAnuncio)];
    platform::ImageCache* cache = GameManager::Instance ? GameManager::Instance->imageCache() : nullptr;
    // Without a cache the entry stays selected but the button is not activated from here.
    if (!cache) return;
    eng::Ref<Ctrl_BotonAnuncioRemote> self(this);
    cache->Load(anuncioSelec->img, [self](std::optional<platform::CachedImage> image) {
        // The picture may come later or not at all, so both the component and the image are
        // tested.
        if (self && image) self->OnPictureLoaded(image->file.string());
    });
}

// The cached file is no asset: it gets a picture name of its own that stands for the file.
void Ctrl_BotonAnuncioRemote::OnPictureLoaded(const std::string& file) {
    const std::string pictureName = "image cache/" + std::filesystem::path(file).filename().string();
    // The name must be defined before the sprite uses it. A file ending in "abc.png" becomes
    // "image cache/abc.png".
    eng::PictureLibrary::DefineFile(pictureName, file);
    if (imgJuego) imgJuego->sprite = eng::Picture{pictureName};
    eng::GameObject* button = goBoton ? goBoton.Get() : gameObject();
    button->SetActive(true);
}

void Ctrl_BotonAnuncioRemote::ClickBoton() {
    if (!anuncioSelec) return;   // nothing was drawn
    if (AdsManager::Instance) AdsManager::Instance->SetAppPausedInternally();
    eng::LogInfo("->click " + anuncioSelec->nombre);
    eng::OpenURL(anuncioSelec->link);   // refuses anything but plain web and store links
    SendButtonTap("main_menu", "rate");
}
