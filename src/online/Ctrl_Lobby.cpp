/*
 * Keeps a local copy of one lobby and drives it from the frame update: two timers start the
 * heartbeat and poll sequences, and a successful poll replaces the copy and rebuilds the player
 * rows. SetLobby has to supply a lobby first, because the timers, the start press and leaving do
 * nothing without one. The game scene is reached by the host's press or by a poll that finds a
 * start code, and what that scene needs is put in GameManager before the load.
 */
#include "online/Ctrl_Lobby.h"

#include "engine/Scene.h"
#include "engine/Time.h"
#include "online/BenchConsole.h"
#include "online/OnlineCall.h"
#include "online/OnlineTexts.h"
#include "platform/online/UnavailableOnline.h"
#include "shell/GameManager.h"

using platform::Lobby;
using platform::Unit;

namespace {

platform::OnlineServices& Services() { return platform::CurrentOnlineServices(); }
std::string SignedInPlayer() { return Services().Authentication().PlayerId(); }

}  // namespace

void Ctrl_Lobby::SetLobby(const Lobby& shown) {
    lobby = shown;
    if (txtId) txtId->SetText(online::EscapeRichText(shown.id));
    if (txtNombre) txtNombre->SetText(online::EscapeRichText(shown.name));
    if (txtCode) txtCode->SetText(online::EscapeRichText(shown.lobbyCode));
    // A successful leave switches the panel off, so showing a lobby has to switch it on again.
    gameObject()->SetActive(true);
    ActualizarPlayers();
}

void Ctrl_Lobby::ActualizarPlayers() {
    if (!verticalNames || !pfTextNamePlayer || !lobby) return;
    const std::vector<eng::Transform*> children = verticalNames->transform.children();
    // Only active rows go; the inactive pattern row must survive, since its parent is where the
    // new rows are built.
    for (eng::Transform* child : children)
        if (child->gameObject()->activeSelf()) eng::Destroy(child->gameObject());
    eng::Transform* parent = pfTextNamePlayer->gameObject()->transform.parent();
    for (const platform::Player& player : lobby->players) {
        auto name = player.data.find("PlayerName");
        eng::GameObject* row = eng::Instantiate(rowTemplate, parent);
        if (!row) return;
        if (auto* label = row->GetComponentInChildren<eng::Text>(true))
            label->SetText(name == player.data.end() ? "?" : online::EscapeRichText(name->second.value));
        // Being active makes the row visible and also marks it for removal at the next rebuild.
        row->SetActive(true);
    }
}

bool Ctrl_Lobby::IsHostOfShownLobby() const {
    const std::string me = SignedInPlayer();
    // An empty player id never counts as host, not even against an empty hostId.
    return lobby && !me.empty() && lobby->hostId == me;
}

void Ctrl_Lobby::Update() {
    CheckHeartBeat();
    LobbyUpdate();
}

void Ctrl_Lobby::CheckHeartBeat() {
    if (!lobby || !IsHostOfShownLobby() || !(eng::Time::time() > fUltimoHearthBeat + kHeartbeatSeconds)) return;
    // Stamped before the call is made, so a slow or failed beat waits out the full interval
    // instead of being retried each frame. A beat at 30 s allows the next on the first frame after
    // 45 s.
    fUltimoHearthBeat = eng::Time::time();
    SendHeartbeat(lobby->id);
}

void Ctrl_Lobby::LobbyUpdate() {
    if (!lobby || !(eng::Time::time() > fUltimoLobbyUpdate + kPollSeconds)) return;
    fUltimoLobbyUpdate = eng::Time::time();
    Poll(lobby->id);
}

void Ctrl_Lobby::ReportFailure(bool& reported, const std::string& what, const std::string& error) {
    // With a poll every 3 s, a 30 s outage fails about ten times but writes one line. Heartbeat
    // and poll pass separate flags, so one failing does not silence the other.
    if (reported) return;
    reported = true;
    BenchConsole::Line(what + " failed: " + error, true);
}

// The id is taken by value because the sequence is suspended while the lobby copy may be replaced
// by a poll.
eng::Sequence Ctrl_Lobby::SendHeartbeat(std::string lobbyId) {
    try {
        OnlineCall<Unit> beat([&](auto done) { Services().Lobbies().SendHeartbeatPing(lobbyId, std::move(done)); });
        co_await beat;
        heartbeatFailing_ = false;
    } catch (const OnlineException& e) {
        ReportFailure(heartbeatFailing_, "Lobby heartbeat", e.what());
    }
}

eng::Sequence Ctrl_Lobby::Poll(std::string lobbyId) {
    Lobby fresh;
    try {
        OnlineCall<Lobby> get([&](auto done) { Services().Lobbies().GetLobby(lobbyId, std::move(done)); });
        fresh = co_await get;
        pollFailing_ = false;
    } catch (const OnlineException& e) {
        ReportFailure(pollFailing_, "Lobby poll", e.what());
        co_return;
    }
    lobby = fresh;
    ActualizarPlayers();
    auto key = fresh.data.find(KEY_START_GAME);
    if (key == fresh.data.end()) co_return;   // not one of the bench's lobbies: no start signal
    const std::string& value = key->second.value;
    // Lobbies are created with "0" here, so another value is the relay code. The host is left out
    // because it enters through PressStartGame and is the one that publishes the code.
    if (value != "0" && fresh.hostId != SignedInPlayer()) {
        GameManager* gm = GameManager::Instance.Get();
        if (!gm) co_return;
        // These fields must be set before the scene loads: the relay scene reads them at its start
        // to choose between hosting and joining.
        gm->sCodeRelay = value;
        gm->lobbyConectado = std::make_shared<Lobby>(fresh);
        gm->soyHost = false;
        GoGameScene();
    }
}

void Ctrl_Lobby::PressStartGame() {
    if (!lobby) return;
    if (!IsHostOfShownLobby()) {
        BenchConsole::Line("Only the lobby's host can start the game", true);
        return;
    }
    BenchConsole::Line("Start Game");
    if (GameManager* gm = GameManager::Instance.Get()) {
        gm->lobbyConectado = std::make_shared<Lobby>(*lobby);
        gm->soyHost = true;
    }
    GoGameScene();
}

void Ctrl_Lobby::GoGameScene() { eng::SceneManager::LoadScene(kNetcodeScene); }

eng::Sequence Ctrl_Lobby::LeaveLobby() {
    if (!lobby) co_return;
    // Both ids are copied before the wait, so the request does not depend on the lobby staying
    // unchanged.
    const std::string lobbyId = lobby->id;
    const std::string me = SignedInPlayer();
    try {
        OnlineCall<Unit> leave([&](auto done) { Services().Lobbies().RemovePlayer(lobbyId, me, std::move(done)); });
        co_await leave;
        gameObject()->SetActive(false);
    } catch (const OnlineException& e) {
        BenchConsole::Line("Leave failed: " + std::string(e.what()), true);   // the panel stays and keeps polling
    }
}
