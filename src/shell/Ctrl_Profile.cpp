/*
 * Lets the player pick an avatar and edit the name, and passes both changes on to the menu.
 * IniciarAvatares builds the cards; a tapped card comes back through SelectAvatar, which updates
 * the figures, GameManager and the card highlights. GameManager's avatarSelect is the shared state
 * that the highlights and the menu's figure are read from.
 */
#include "shell/Ctrl_Profile.h"

#include "platform/EncryptedPrefs.h"
#include "shell/AudioManager.h"
#include "shell/ButtonTap.h"
#include "shell/Ctrl_AvatarSelect.h"
#include "shell/Ctrl_AvatarSpine.h"
#include "shell/Ctrl_Menu.h"
#include "shell/GameManager.h"

void Ctrl_Profile::Awake() {
    Instance = this;
    // Set without notifying, so filling the field does not count as an edit by the player.
    if (iName) iName->SetTextWithoutNotify(platform::SecurePrefs().GetString("nombre", Ctrl_Menu::DefaultPlayerName()));
}

void Ctrl_Profile::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Ctrl_Profile::OnEnable() {
    if (!GameManager::Instance) return;
    // Done here as well because SelectAvatar returns early when no avatar is chosen, and old
    // highlights would stay.
    ActualizarAvatares();
    SelectAvatar(GameManager::Instance->avatarSelect, true);
}

void Ctrl_Profile::ActualizarAvatares() {
    if (!GameManager::Instance) return;
    const Avatar* selected = GameManager::Instance->avatarSelect;
    // Compares pointers, so a card must hold the very object from GameManager's list. A card
    // without an avatar is never highlighted, not even when nothing is selected.
    for (const auto& card : lTarjetasAvatar)
        if (card && card->animator) card->animator->SetBool("selected", card->avatar != nullptr && card->avatar == selected);
}

// With inicial true it only brings the panel in line with the current choice: no sound, no change
// in GameManager and no menu refresh.
void Ctrl_Profile::SelectAvatar(Avatar* avatar, bool inicial) {
    if (!avatar) return;
    for (std::size_t i = 0; i < lAvatarSpines.size(); ++i) {
        if (!lAvatarSpines[i]) continue;
        const bool shown = static_cast<int>(i) + 1 == avatar->id();
        lAvatarSpines[i]->gameObject()->SetActive(shown);
        if (shown) lAvatarSpines[i]->AnimSorprendido();
    }
    if (!inicial && GameManager::Instance) {
        GameManager::Instance->SetAvatar(avatar);
        if (AudioManager::Instance) AudioManager::Instance->PlaySound(ac_selectChar, 1.0f, true);
        // Must precede the menu refresh and the highlights below, since both read avatarSelect.
        GameManager::Instance->avatarSelect = avatar;
        if (Ctrl_Menu::Instance) Ctrl_Menu::Instance->ActualizarAvatar();
    }
    ActualizarAvatares();
}

void Ctrl_Profile::NombreCambiado(const std::string& text) {
    platform::SecurePrefs().SetString("nombre", text);
    // ActualizarNombre reads the name just set, saves the store and updates the menu's text.
    if (Ctrl_Menu::Instance) Ctrl_Menu::Instance->ActualizarNombre();
}

eng::Sequence Ctrl_Profile::ClickCerrar() {
    PlayButtonClick();
    if (animator) animator->SetTrigger("exit");
    // Leaves half a second for the exit animation before the panel is switched off.
    co_await eng::Delay(500);
    gameObject()->SetActive(false);
}

void Ctrl_Profile::IniciarAvatares() {
    if (!gridAvatares || !GameManager::Instance || !pfSelectAvatar) return;
    const std::vector<eng::Transform*> children = gridAvatares->transform.children();
    // The old cards go first, so calling this again rebuilds the grid instead of doubling it.
    for (eng::Transform* child : children) eng::Destroy(child->gameObject());
    lTarjetasAvatar.clear();
    for (Avatar* avatar : GameManager::Instance->lAvatares) {
        eng::GameObject* card = eng::Instantiate(pfSelectAvatar, &gridAvatares->transform);
        if (auto* select = card ? card->GetComponent<Ctrl_AvatarSelect>() : nullptr) {
            select->SetAvatar(avatar);
            lTarjetasAvatar.emplace_back(select);
        }
    }
}
