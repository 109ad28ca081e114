/*
 * Takes the scene from its start to a relay session and then carries text messages through it.
 * IniciarRelay picks the path from GameManager: the host allocates, gets a join code, configures
 * the transport, starts hosting and publishes the code last, while any other device joins with the
 * code it was given. A button message goes to the server, which sends it on to the clients, where
 * it reaches the on-screen console. The steps of each path depend on the ones before, so their
 * order matters.
 */
#include "online/Ctrl_PruebaNetcode.h"

#include "engine/Log.h"
#include "online/Ctrl_PlayerNetcode.h"
#include "online/OnlineCall.h"
#include "online/OnlineTexts.h"
#include "platform/online/UnavailableOnline.h"
#include "shell/GameManager.h"

#include <set>

using platform::Lobby;

namespace {

platform::OnlineServices& Services() { return platform::CurrentOnlineServices(); }

// Reads a message payload; a malformed one is logged once per sender and dropped.
std::optional<online::DecodedText> ReadMessage(platform::ByteReader& payload, platform::ClientId sender, const char* kind) {
    online::DecodedText decoded = online::DecodeTextPayload(payload.Rest(), Ctrl_PruebaNetcode::kMaxMessageUnits);
    if (decoded.ok) return decoded;
    // Static, so the record is shared by all objects of this class and lasts as long as the
    // program. The key includes the kind: a client sending bad messages of both kinds causes two
    // lines, however many it sends.
    static std::set<std::pair<platform::ClientId, std::string>> logged;
    if (logged.insert({sender, kind}).second)
        eng::LogWarning(std::string(kind) + " refused from client " + std::to_string(sender) + ": " + decoded.problem);
    return std::nullopt;
}

}  // namespace

void Ctrl_PruebaNetcode::RegisterHandlers() {
    // Awake runs again with each new copy of the scene object, but the registration needs doing
    // once. The handlers capture nothing and work on the target passed in, so they do not depend
    // on the object that registered them.
    static bool registered = false;
    if (registered) return;
    registered = true;
    using platform::NetworkManager;
    NetworkManager::RegisterRpc(
        kAddMsgServerRpcId,
        {platform::RpcTarget::Server, false, platform::Delivery::Reliable,
         [](platform::NetworkBehaviour& target, platform::ByteReader& payload, const platform::RpcParams& params) {
             // A target of another type is ignored rather than treated as this class.
             auto* self = dynamic_cast<Ctrl_PruebaNetcode*>(&target);
             if (!self) return;
             if (auto decoded = ReadMessage(payload, params.senderClientId, "->Server Rpc"))
                 self->OnServerMessage(decoded->text, params.senderClientId);
         }});
    NetworkManager::RegisterRpc(
        kAddMsgClientRpcId,
        {platform::RpcTarget::Clients, false, platform::Delivery::Reliable,
         [](platform::NetworkBehaviour& target, platform::ByteReader& payload, const platform::RpcParams& params) {
             auto* self = dynamic_cast<Ctrl_PruebaNetcode*>(&target);
             if (!self) return;
             if (auto decoded = ReadMessage(payload, params.senderClientId, "->Client Rpc")) self->OnClientMessage(decoded->text);
         }});
}

void Ctrl_PruebaNetcode::IniciarRelay() {
    // An existing transport is kept. This comes before the choice below because both paths give up
    // without a transport.
    if (netManager && !netManager->transport()) netManager->SetTransport(Services().CreateTransport());
    GameManager* gm = GameManager::Instance.Get();
    // Without a GameManager the device takes the join path with an empty code.
    if (gm && gm->soyHost) InitRelay();
    else JoinRelay(gm ? gm->sCodeRelay : std::string());
}

void Ctrl_PruebaNetcode::ShowRelayFailure(const std::string& what, const std::string& error) {
    eng::LogWarning(error);
    // The log gets the plain error, but the console reads rich text, so the same words are escaped
    // here.
    AddMsg(online::EscapeRichText(what + ": " + error));
}

eng::Sequence Ctrl_PruebaNetcode::InitRelay() {
    AddMsg("<br>INiciando Relay");
    // InitRelay does not wait for the relay; the rest happens when CreateRelay calls back with a
    // code or nullopt.
    CreateRelay([this](std::optional<std::string> code) {
        // After a relay failure nothing is published: members keep waiting in the lobby.
        if (code) PublishStartKey(*code);
        else AddMsg("No start key published");
    });
    co_return;
}

eng::Sequence Ctrl_PruebaNetcode::CreateRelay(std::function<void(std::optional<std::string>)> yield) {
    platform::IRelayService& relay = Services().Relay();
    std::string code;
    try {
        OnlineCall<platform::Allocation> allocate(
            [&](auto done) { relay.CreateAllocation(kMaxConnections, std::string(), std::move(done)); });
        platform::Allocation allocation = co_await allocate;
        // The join code is requested for the allocation just made, so the two calls cannot run
        // side by side.
        OnlineCall<std::string> joinCode([&](auto done) { relay.GetJoinCode(allocation.allocationId, std::move(done)); });
        code = co_await joinCode;
        eng::LogInfo("Relay initialized with code:" + online::RedactJoinCode(code));
        // Looked up after the waits, since the manager may have changed or gone meanwhile.
        if (!netManager || !netManager->transport()) {
            ShowRelayFailure("Relay failed", "no transport to start the host on");
            yield(std::nullopt);
            co_return;
        }
        // The relay data has to be in the transport before StartHost, which starts the session on
        // it.
        netManager->transport()->SetRelayServerData(platform::MakeRelayServerData(allocation, kConnectionType));
        if (!netManager->StartHost()) {
            ShowRelayFailure("Relay failed", "the host did not start on the relay");
            yield(std::nullopt);
            co_return;
        }
    } catch (const OnlineException& e) {
        // Errors of other services are rethrown unchanged, and in that case yield is not called.
        if (!e.IsRelayError()) throw;
        ShowRelayFailure("Relay failed", e.what());
        yield(std::nullopt);
        co_return;
    }
    // Reached only once the host has started, so no code is handed out for a host that is not
    // running. It stands outside the try block, so an exception from the callback is not taken for
    // a relay failure.
    yield(code);
}

eng::Sequence Ctrl_PruebaNetcode::PublishStartKey(std::string code) {
    GameManager* gm = GameManager::Instance.Get();
    if (!gm || !gm->lobbyConectado) {
        AddMsg("No lobby to publish the start key to");
        co_return;
    }
    platform::UpdateLobbyOptions update;
    // Only the start key is put in the update. Members that poll the lobby see a value other than
    // "0" and use it as their relay code.
    update.data[KEY_START_GAME] = platform::DataObject{platform::Visibility::Member, code, {}};
    const std::string lobbyId = gm->lobbyConectado->id;
    try {
        OnlineCall<Lobby> write([&](auto done) { Services().Lobbies().UpdateLobby(lobbyId, update, std::move(done)); });
        Lobby updated = co_await write;
        // GameManager is fetched again because the earlier pointer may no longer hold after the
        // wait.
        if (GameManager* now = GameManager::Instance.Get()) now->lobbyConectado = std::make_shared<Lobby>(updated);
    } catch (const OnlineException& e) {
        // A failure ends here for every kind of online error, and the host that was started keeps
        // running.
        eng::LogWarning(std::string("Start key not published: ") + e.what());
        AddMsg(online::EscapeRichText(std::string("Start key not published: ") + e.what()));
    }
}

eng::Sequence Ctrl_PruebaNetcode::JoinRelay(std::string sCode) {
    AddMsg("<br>Conectandose Relay");
    platform::IRelayService& relay = Services().Relay();
    try {
        OnlineCall<platform::JoinAllocation> join([&](auto done) { relay.JoinAllocation(sCode, std::move(done)); });
        platform::JoinAllocation allocation = co_await join;
        if (!netManager || !netManager->transport()) {
            ShowRelayFailure("Relay join failed", "no transport to start the client on");
            co_return;
        }
        // As on the host, the relay data must be set before the client starts.
        netManager->transport()->SetRelayServerData(platform::MakeRelayServerData(allocation, kConnectionType));
        eng::LogInfo("Relay joined:" + online::RedactJoinCode(sCode));
        netManager->StartClient();
    } catch (const OnlineException& e) {
        if (!e.IsRelayError()) throw;
        ShowRelayFailure("Relay join failed", e.what());
    }
}

// The text is added as rich text, with "<br>" as the line break, so callers must escape whatever
// comes from outside. Without a console text the message is dropped.
void Ctrl_PruebaNetcode::AddMsg(const std::string& sMsg) {
    if (txtConcola) txtConcola->SetText(txtConcola->text + "<br>" + sMsg);
}

void Ctrl_PruebaNetcode::ClickCambiarNum() {
    // Does nothing until this device's player has spawned.
    if (Ctrl_PlayerNetcode* player = Ctrl_PlayerNetcode::myPlayer.Get()) player->CambiarNum();
}

void Ctrl_PruebaNetcode::CLickRPCButton() {
    Ctrl_PlayerNetcode* player = Ctrl_PlayerNetcode::myPlayer.Get();
    if (!player) return;
    // Client 2 with number 57 sends "->2 == 57".
    AddMsgServerRpc("->" + std::to_string(player->OwnerClientId()) + " == " + std::to_string(player->iNum.Value()));
}

void Ctrl_PruebaNetcode::AddMsgServerRpc(std::optional<std::string> sMsg) {
    if (!netManager || !netManager->IsListening()) return;
    SendRpc(kAddMsgServerRpcId, online::EncodeTextPayload(sMsg));
}

void Ctrl_PruebaNetcode::OnServerMessage(std::optional<std::string> sMsg, platform::ClientId sender) {
    // A message can be handled after its sender has disconnected; it is then not passed on.
    if (!netManager || !netManager->IsConnected(sender)) return;
    // OneLine keeps line breaks in a client's text from looking like separate log entries.
    eng::LogInfo("->Server Rpc:" + online::OneLine(sMsg.value_or("")) + " [from client " + std::to_string(sender) + "]");
    // The text goes on as received, so a missing text stays distinct from an empty one.
    AddMsgClientRpc(std::move(sMsg));
}

void Ctrl_PruebaNetcode::AddMsgClientRpc(std::optional<std::string> sMsg) {
    // Only a listening server may send to the clients; elsewhere the call does nothing.
    if (!netManager || !netManager->IsListening() || !netManager->IsServer()) return;
    SendRpc(kAddMsgClientRpcId, online::EncodeTextPayload(sMsg));
}

void Ctrl_PruebaNetcode::OnClientMessage(std::optional<std::string> sMsg) {
    const std::string text = sMsg.value_or("");
    eng::LogInfo("->Client Rpc:" + online::OneLine(text));
    AddMsg(online::EscapeRichText(text));
}
