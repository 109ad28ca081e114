/*
 * Runs a session in which one device is both server and client, and the others follow it. Update
 * drains the transport's events, and packets become spawns, variable values, calls and positions
 * on networked objects looked up by id in a shared table. A packet opens with a one-byte message
 * type; in every message but the approval an object id comes next. The server checks a client's
 * right to an object before it applies a value or position and relays it, while a client takes
 * packets from the server peer alone and ignores the rest until it is approved. A transport must
 * be set before either start call, and Shutdown returns the manager to a state from which it can
 * start again.
 */
#include "platform/online/Netcode.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Function-local so that the table is built on first use: registrations that run during static
// initialization in other source files work whatever order those files are initialized in.
std::map<std::uint32_t, RpcEntry>& RpcTable() {
    static std::map<std::uint32_t, RpcEntry> table;
    return table;
}

// Guards positions read from the network. NaN and infinity decode as ordinary floats, so a length
// check alone would let them reach a transform.
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// ---- variables -----------------------------------------------------------

bool NetworkVariableBase::MayWrite() const {
    // behaviour_ is filled in by CollectBehaviours, so a variable that has not been collected yet
    // has no object here and counts as not spawned.
    NetworkObject* object = behaviour_ ? behaviour_->networkObject() : nullptr;
    if (!object || !object->IsSpawned()) return true;   // before spawn: the initial local value
    // Owner permission shuts out the host as well: when client 2 owns the object, the host's own
    // local write to such a value is refused.
    const bool allowed = writePermission == NetworkVariableWritePermission::Owner ? object->IsOwner()
                                                                                   : behaviour_->IsServer();
    if (!allowed)
        eng::LogError("networked value of '" + object->gameObject()->name + "': only its " +
                      (writePermission == NetworkVariableWritePermission::Owner ? "owner" : "server") +
                      " may write it; the write is refused");
    return allowed;
}

// Does nothing before the object is spawned. On the server a value set that early still reaches
// clients, because SpawnPacket writes the current values, and HandleConnect sends those of scene
// objects to a new client.
void NetworkVariableBase::Replicate() {
    NetworkObject* object = behaviour_ ? behaviour_->networkObject() : nullptr;
    if (object && object->IsSpawned() && object->networkManager())
        object->networkManager()->ReplicateVariable(*object, *this);
}

// ---- behaviours and objects ----------------------------------------------

NetworkObject* NetworkBehaviour::networkObject() const { return GetComponent<NetworkObject>(); }
NetworkManager* NetworkBehaviour::networkManager() const {
    NetworkObject* o = networkObject();
    return o ? o->networkManager() : nullptr;
}
// This and the role queries below answer false when there is no networked object or manager, so
// behaviours can ask at any time, also outside a session.
bool NetworkBehaviour::IsSpawned() const {
    NetworkObject* o = networkObject();
    return o && o->IsSpawned();
}
bool NetworkBehaviour::IsOwner() const {
    NetworkObject* o = networkObject();
    return o && o->IsOwner();
}
bool NetworkBehaviour::IsServer() const {
    NetworkManager* m = networkManager();
    return m && m->IsServer();
}
bool NetworkBehaviour::IsClient() const {
    NetworkManager* m = networkManager();
    return m && m->IsClient();
}
bool NetworkBehaviour::IsHost() const {
    NetworkManager* m = networkManager();
    return m && m->IsHost();
}
// The fallback is the server's id, so this result alone does not tell "owned by the server" from
// "no networked object"; ask IsSpawned first where that matters.
ClientId NetworkBehaviour::OwnerClientId() const {
    NetworkObject* o = networkObject();
    return o ? o->OwnerClientId() : kServerClientId;
}
bool NetworkBehaviour::SendRpc(std::uint32_t rpcId, std::vector<std::uint8_t> payload) {
    NetworkManager* m = networkManager();
    return m && IsSpawned() && m->SendRpcFrom(*this, rpcId, std::move(payload));
}

// The listening test matters because ResetSession sets the local id back to the server's: without
// it, a stopped client would match objects the server owns.
bool NetworkObject::IsOwner() const {
    NetworkManager* m = manager_.Get();
    return spawned_ && m && m->IsListening() && m->LocalClientId() == owner_ && (m->IsServer() || m->IsClient());
}

// Numbers the variables of all behaviours in one run, and that number names a variable on the
// network. With two behaviours of 2 and 3 variables, the first gets 0 and 1, the second 2 to 4.
// Both sides therefore need the same components and variables in the same order. The list is
// cleared first because an object built from a spawn packet passes through here twice.
void NetworkObject::CollectBehaviours() {
    behaviours_.clear();
    std::uint16_t index = 0;
    for (NetworkBehaviour* b : gameObject()->GetComponents<NetworkBehaviour>()) {
        behaviours_.emplace_back(b);
        for (NetworkVariableBase* v : b->variables_) {
            v->behaviour_ = b;
            v->index_ = index++;
        }
    }
}

std::size_t NetworkObject::VariableCount() const {
    std::size_t n = 0;
    for (const auto& b : behaviours_)
        if (b) n += b->variables_.size();
    return n;
}

// Walks the behaviours, taking each one's variable count off the index until it fits. With counts
// 2 and 3, index 3 skips the first behaviour, becomes 1 and picks the second one's variable 1;
// index 5 runs off the end and gives null. Indexes from the network come straight here, so callers
// must handle null.
NetworkVariableBase* NetworkObject::VariableAt(std::uint16_t index) const {
    for (const auto& b : behaviours_) {
        if (!b) continue;
        if (index < b->variables_.size()) return b->variables_[index];
        index = static_cast<std::uint16_t>(index - b->variables_.size());
    }
    return nullptr;
}

void NetworkTransform::LateUpdate() {
    if (!IsSpawned() || !IsOwner()) return;
    const glm::vec3 at = transform().localPosition();
    // An object at rest sends nothing. lastSent_ starts empty, so the first frame as owner sends a
    // position even if the object has not moved.
    if (lastSent_ && *lastSent_ == at) return;
    lastSent_ = at;
    // The spawned and owner checks above have already shown that both the object and its manager
    // exist, so neither pointer is tested again.
    networkManager()->SendPosition(*networkObject(), at);
}

// ---- the manager ---------------------------------------------------------

void NetworkManager::RegisterRpc(std::uint32_t rpcId, RpcEntry entry) { RpcTable()[rpcId] = std::move(entry); }

// The pointer stays valid while other calls are registered, since map entries do not move;
// registering the same id again overwrites the entry it points to.
const RpcEntry* NetworkManager::FindRpc(std::uint32_t rpcId) {
    auto it = RpcTable().find(rpcId);
    return it == RpcTable().end() ? nullptr : &it->second;
}

// Id 0 is refused because it marks an object created at run time, which despawning destroys.
// Register before the session starts: the list is walked once, at host start or at a client's
// approval, so an object added later stays unspawned until the next session.
void NetworkManager::AddSceneObject(NetworkObject* object) {
    if (object && object->sceneObjectId != 0 && object->sceneObjectId < (1ull << 32)) sceneObjects_.emplace_back(object);
    else eng::LogError("network manager: a scene object needs an id from 1 to 2^32-1");
}

bool NetworkManager::StartHost() {
    if (IsListening() || !transport_) return false;
    if (!transport_->StartHost()) {
        eng::LogError("network manager: the host did not start");
        return false;
    }
    // Role and local id are set before anything spawns, because OnNetworkSpawn may ask IsServer or
    // IsOwner. A failed transport start returns before this point and leaves the manager
    // unchanged, so the call can be repeated.
    role_ = Role::Host;
    approved_ = true;
    localId_ = kServerClientId;
    eng::LogInfo("network manager: host started");
    for (auto& o : sceneObjects_)
        if (o) SpawnLocal(*o, o->sceneObjectId, kServerClientId, false);
    SpawnPlayer(kServerClientId, nextObjectId_++);
    if (onClientConnected) onClientConnected(kServerClientId);
    return true;
}

bool NetworkManager::StartClient() {
    if (IsListening() || !transport_) return false;
    if (!transport_->StartClient()) {
        eng::LogError("network manager: the client did not start");
        return false;
    }
    role_ = Role::Client;
    // Listening is not yet being connected: scene objects spawn and onClientConnected fires when
    // the approval arrives, in HandleOnClient.
    approved_ = false;
    eng::LogInfo("network manager: client started");
    return true;
}

void NetworkManager::Shutdown() {
    if (!IsListening()) return;
    // The ids are copied first because DespawnLocal erases from objects_, which would break a loop
    // over the map itself. Despawning comes before the transport stops and the role is reset, so
    // OnNetworkDespawn still sees a running session.
    std::vector<std::uint64_t> ids;
    for (const auto& [id, o] : objects_) ids.push_back(id);
    for (auto id : ids) DespawnLocal(id);
    if (transport_) transport_->Shutdown();
    ResetSession();
}

// Scene objects stay registered, so the next session can spawn them again. The counters for client
// and object ids run on, so a later session of this manager does not hand out the same ids again.
void NetworkManager::ResetSession() {
    role_ = Role::None;
    approved_ = false;
    localId_ = kServerClientId;
    clientOfPeer_.clear();
    objects_.clear();
}

void NetworkManager::OnDestroy() { Shutdown(); }

// The host has no peer entry and is added by hand. Entries are keyed by peer, so sorting is what
// puts the client ids in ascending order. On a client the list is empty, since peers are recorded
// on the server alone.
std::vector<ClientId> NetworkManager::ConnectedClientsIds() const {
    std::vector<ClientId> ids;
    if (IsHost()) ids.push_back(kServerClientId);
    for (const auto& [peer, id] : clientOfPeer_) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool NetworkManager::IsConnected(ClientId id) const {
    if (IsHost() && id == kServerClientId) return true;
    return std::any_of(clientOfPeer_.begin(), clientOfPeer_.end(), [&](const auto& kv) { return kv.second == id; });
}

// Gives null for an unknown id and also for an entry whose object no longer exists, so callers
// need a single check.
NetworkObject* NetworkManager::FindObject(std::uint64_t objectId) const {
    auto it = objects_.find(objectId);
    return it == objects_.end() ? nullptr : it->second.Get();
}

NetworkObject* NetworkManager::PlayerObjectOf(ClientId client) const {
    for (const auto& [id, o] : objects_)
        if (o && o->isPlayer_ && o->owner_ == client) return o.Get();
    return nullptr;
}

void NetworkManager::Update() {
    if (!transport_ || !IsListening()) return;
    // The loop asks IsListening again after each event because handling one can end the session: a
    // client's disconnect calls Shutdown, and the events still queued must then not be handled.
    TransportEvent event;
    while (IsListening() && transport_->PollEvent(event)) HandleEvent(event);
}

void NetworkManager::HandleEvent(TransportEvent& event) {
    switch (event.type) {
        case TransportEventType::Connected: HandleConnect(event.peer); break;
        case TransportEventType::Disconnected: HandleDisconnect(event.peer, event.reason); break;
        case TransportEventType::Data: HandlePacket(event.peer, event.payload); break;
    }
}

void NetworkManager::HandleConnect(PeerId peer) {
    if (!IsServer()) return;   // a client waits for its approval
    // A repeated connect event for a known peer is dropped; otherwise the peer would get a second
    // client id and a second player.
    if (clientOfPeer_.count(peer)) return;
    const ClientId id = nextClientId_++;
    // The entry must exist before the first SendTo, which finds the peer by looking the client id
    // up in this map.
    clientOfPeer_[peer] = id;
    eng::LogInfo("network manager: client " + std::to_string(id) + " connected (" + transport_->ConnectionMode() + ")");
    // The approval goes out ahead of the object state because an unapproved client throws
    // everything else away, and it is the approval that spawns the scene objects the values below
    // refer to.
    SendTo(id, ByteWriter().Put(static_cast<std::uint8_t>(Msg::Approve)).Put(id).Take(), Delivery::Reliable);
    for (const auto& [objectId, o] : objects_) {
        if (!o) continue;
        // An object made at run time is unknown to the new client, so it travels whole, with
        // owner, position and values in one packet.
        if (o->sceneObjectId == 0) {
            SendTo(id, SpawnPacket(*o), Delivery::Reliable);
            continue;
        }
        for (std::uint16_t i = 0; i < o->VariableCount(); ++i) {   // scene objects exist there already
            ByteWriter w;
            w.Put(static_cast<std::uint8_t>(Msg::Variable)).Put(objectId).Put(i);
            o->VariableAt(i)->Write(w);
            SendTo(id, w.Take(), Delivery::Reliable);
        }
    }
    // Comes after the loop so that the new player is sent just once: SpawnPlayer sends it to the
    // connected clients, and the newcomer is already one of them.
    SpawnPlayer(id, nextObjectId_++);
    if (onClientConnected) onClientConnected(id);
}

void NetworkManager::HandleDisconnect(PeerId peer, const std::string& reason) {
    if (!IsServer()) {
        const std::string why = reason.empty() ? "the connection to the host ended" : reason;
        eng::LogWarning("network manager: disconnected from the host: " + why);
        // The session is closed before the callback runs, so a handler finds the manager stopped
        // and may start a new session from there.
        Shutdown();
        if (onConnectionLost) onConnectionLost(why);
        return;
    }
    auto it = clientOfPeer_.find(peer);
    if (it == clientOfPeer_.end()) return;
    const ClientId id = it->second;
    // Removed before the despawns below, so that those messages are not sent to the peer that has
    // left.
    clientOfPeer_.erase(it);
    eng::LogInfo("network manager: client " + std::to_string(id) + " disconnected");
    // Gathered first because DespawnLocal changes objects_. Scene objects are left out: they
    // belong to the scene and outlive any client.
    std::vector<std::uint64_t> owned;
    for (const auto& [objectId, o] : objects_)
        if (o && o->sceneObjectId == 0 && o->owner_ == id) owned.push_back(objectId);
    for (auto objectId : owned) {
        DespawnLocal(objectId);
        SendToClients(ByteWriter().Put(static_cast<std::uint8_t>(Msg::Despawn)).Put(objectId).Take(), Delivery::Reliable);
    }
    if (onClientDisconnected) onClientDisconnected(id);
}

// Logs a given sender and text once, so a client that repeats a bad packet each frame does not
// flood the log. This works because callers pass fixed texts; putting a changing number into the
// text would defeat it.
void NetworkManager::Refuse(ClientId sender, const std::string& what) {
    if (refusalsLogged_.insert({sender, what}).second)
        eng::LogWarning("network manager: refused from client " + std::to_string(sender) + ": " + what);
}

void NetworkManager::HandlePacket(PeerId peer, std::span<const std::uint8_t> packet) {
    ByteReader in(packet);
    std::uint8_t type = 0;
    if (IsServer()) {
        auto it = clientOfPeer_.find(peer);
        if (it == clientOfPeer_.end()) {
            Refuse(~0ull, "a packet from a peer that is not a connected client");
            return;
        }
        if (!in.Get(type)) return Refuse(it->second, "an empty packet");
        HandleOnServer(it->second, in, static_cast<Msg>(type), packet);
        return;
    }
    // A client listens to the host's peer and silently drops packets from any other.
    if (peer != kServerPeer) return;
    if (!in.Get(type)) return Refuse(kServerClientId, "an empty packet");
    HandleOnClient(in, static_cast<Msg>(type));
}

void NetworkManager::HandleOnServer(ClientId sender, ByteReader& in, Msg type, std::span<const std::uint8_t>) {
    std::uint64_t objectId = 0;
    if (!in.Get(objectId)) return Refuse(sender, "a short packet");
    // May be null; the value and position cases check it themselves, and the call case leaves that
    // to RunRpc.
    NetworkObject* object = FindObject(objectId);
    switch (type) {
        case Msg::Variable: {
            std::uint16_t index = 0;
            if (!in.Get(index)) return Refuse(sender, "a short value");
            NetworkVariableBase* v = object ? object->VariableAt(index) : nullptr;
            if (!v) return Refuse(sender, "a value for an unknown object");
            // Both conditions must hold: the value is owner-written and the sender is that owner.
            // They are tested before Read, which writes straight into the live variable.
            if (v->writePermission != NetworkVariableWritePermission::Owner || object->owner_ != sender)
                return Refuse(sender, "a value of an object it does not own");
            if (!v->Read(in)) return Refuse(sender, "a short value");
            // Passes the accepted value on. For a value everyone may read, the relay skips the
            // owner, who is the sender here and already has it.
            ReplicateVariable(*object, *v);
            return;
        }
        case Msg::Rpc: {
            std::uint16_t behaviourIndex = 0;
            std::uint32_t rpcId = 0;
            if (!in.Get(behaviourIndex) || !in.Get(rpcId)) return Refuse(sender, "a short call");
            RunRpc(sender, objectId, behaviourIndex, rpcId, in.Rest(), true);
            return;
        }
        case Msg::Position: {
            glm::vec3 p{};
            if (!in.GetFloat(p.x) || !in.GetFloat(p.y) || !in.GetFloat(p.z)) return Refuse(sender, "a short position");
            // The object must also carry a NetworkTransform, so an owner cannot move an object
            // that was not set up to share its position.
            if (!object || object->owner_ != sender || !object->GetComponent<NetworkTransform>())
                return Refuse(sender, "a position of an object it does not own");
            if (!Finite(p)) return Refuse(sender, "a position that is not a number");
            object->transform().SetLocalPosition(p);
            SendPosition(*object, p);
            return;
        }
        default: return Refuse(sender, "a message only the server sends");
    }
}

void NetworkManager::HandleOnClient(ByteReader& in, Msg type) {
    if (type == Msg::Approve) {
        ClientId id = 0;
        // A second approval is ignored, so the local id cannot change in mid-session.
        if (approved_ || !in.Get(id)) return;
        // Set before the scene objects spawn, so that ownership questions asked in OnNetworkSpawn
        // compare against the real id.
        localId_ = id;
        approved_ = true;
        eng::LogInfo("network manager: connected to the host as client " + std::to_string(id) + " (" +
                     transport_->ConnectionMode() + ")");
        for (auto& o : sceneObjects_)
            if (o) SpawnLocal(*o, o->sceneObjectId, kServerClientId, false);
        if (onClientConnected) onClientConnected(id);
        return;
    }
    if (!approved_) return;
    std::uint64_t objectId = 0;
    if (!in.Get(objectId)) return Refuse(kServerClientId, "a short packet");
    NetworkObject* object = FindObject(objectId);
    switch (type) {
        case Msg::Spawn:
            // Spawning over a known id would replace its entry in objects_ and leave the first
            // instance in the scene with nothing tracking it.
            if (object) return Refuse(kServerClientId, "a spawn of an object that exists");
            SpawnFromPacket(in, objectId);
            return;
        case Msg::Despawn:
            // An unknown id is ignored without a log entry, and a scene object is not removed by a
            // message.
            if (object && object->sceneObjectId == 0) DespawnLocal(objectId);
            return;
        case Msg::Variable: {
            std::uint16_t index = 0;
            NetworkVariableBase* v = (object && in.Get(index)) ? object->VariableAt(index) : nullptr;
            if (!v || !v->Read(in)) return Refuse(kServerClientId, "a value it cannot apply");
            return;
        }
        case Msg::Rpc: {
            std::uint16_t behaviourIndex = 0;
            std::uint32_t rpcId = 0;
            if (!in.Get(behaviourIndex) || !in.Get(rpcId)) return Refuse(kServerClientId, "a short call");
            RunRpc(kServerClientId, objectId, behaviourIndex, rpcId, in.Rest(), false);
            return;
        }
        case Msg::Position: {
            glm::vec3 p{};
            if (!in.GetFloat(p.x) || !in.GetFloat(p.y) || !in.GetFloat(p.z) || !Finite(p))
                return Refuse(kServerClientId, "a bad position");
            // The owner's own movement leads; applying an older position sent back by the server
            // would pull the object backwards.
            if (object && !object->IsOwner()) object->transform().SetLocalPosition(p);
            return;
        }
        default: return Refuse(kServerClientId, "an unknown message");
    }
}

// Reads the fields in the order SpawnPacket writes them; the type and object id have already been
// consumed. A change to either function needs the same change in the other.
void NetworkManager::SpawnFromPacket(ByteReader& in, std::uint64_t objectId) {
    std::uint64_t owner = 0;
    std::uint8_t isPlayer = 0;
    glm::vec3 p{};
    std::uint16_t count = 0;
    if (!in.Get(owner) || !in.Get(isPlayer) || !in.GetFloat(p.x) || !in.GetFloat(p.y) || !in.GetFloat(p.z) ||
        !in.Get(count))
        return Refuse(kServerClientId, "a short spawn");
    // The packet names no template, so a player is the one kind of object that can be built here,
    // and any flag other than 1 is refused.
    if (!playerPrefab || isPlayer != 1 || !Finite(p)) return Refuse(kServerClientId, "a spawn it cannot build");
    eng::GameObject* go = eng::Instantiate(playerPrefab, spawnParent ? &spawnParent->transform : nullptr);
    NetworkObject* spawned = go ? go->GetComponent<NetworkObject>() : nullptr;
    if (!spawned) {
        if (go) eng::Destroy(go);
        return Refuse(kServerClientId, "a player template without a networked object");
    }
    spawned->transform().SetLocalPosition(p);
    spawned->manager_ = eng::Ref<NetworkManager>(this);
    // Needed before the values can be read, since VariableAt walks the collected behaviours. The
    // object is not marked spawned yet, so a copy that fails below is destroyed without
    // OnNetworkSpawn having run.
    spawned->CollectBehaviours();
    // The values must match the template one for one; the count read is only compared, never allocated.
    bool ok = count == spawned->VariableCount();
    for (std::uint16_t i = 0; ok && i < count; ++i) ok = spawned->VariableAt(i)->Read(in);
    // Covers a count that differs from the template's, such as 2 values for 3 variables, where
    // nothing is read, and a value cut short, which ends the loop early. The half-filled copy is
    // thrown away in both cases.
    if (!ok) {
        eng::Destroy(go);
        return Refuse(kServerClientId, "a spawn whose values do not match the template");
    }
    // Comes last so that OnNetworkSpawn already sees the host's position and values.
    SpawnLocal(*spawned, objectId, owner, true);
}

void NetworkManager::RunRpc(ClientId sender, std::uint64_t objectId, std::uint16_t behaviourIndex, std::uint32_t rpcId,
                            std::span<const std::uint8_t> payload, bool onServer) {
    const RpcEntry* entry = FindRpc(rpcId);
    // A call runs just on the side it was registered for: one aimed at the server is refused when
    // it arrives at a client, and the reverse.
    if (!entry || (entry->target == RpcTarget::Server) != onServer) return Refuse(sender, "an unknown call");
    if (payload.size() > kMaxRpcPayload) return Refuse(sender, "a call payload that is too long");
    NetworkObject* object = FindObject(objectId);
    // The index comes from the network, so it is checked against the list, and the slot itself may
    // be empty if the behaviour has gone.
    if (!object || behaviourIndex >= object->behaviours_.size() || !object->behaviours_[behaviourIndex])
        return Refuse(sender, "a call to an unknown object");
    // Ownership is checked on the server alone; calls that reach a client come from the server,
    // which need not own the object.
    if (onServer && entry->requireOwnership && object->owner_ != sender)
        return Refuse(sender, "a call on an object it does not own");
    ByteReader reader(payload);
    // The sender in the params comes from the connection the packet arrived on, not from its
    // contents, so handlers can use it to tell who is calling.
    entry->handler(*object->behaviours_[behaviourIndex], reader, RpcParams{sender});
}

// True means the call was handed on, not that it ran: the result of the transport's send is not
// passed back, and RunRpc may still refuse the call.
bool NetworkManager::SendRpcFrom(NetworkBehaviour& from, std::uint32_t rpcId, std::vector<std::uint8_t> payload) {
    const RpcEntry* entry = FindRpc(rpcId);
    if (!entry || !IsListening() || !IsClient()) return false;
    if (payload.size() > kMaxRpcPayload) {
        eng::LogError("network manager: call " + std::to_string(rpcId) + " not sent: its payload is too long");
        return false;
    }
    NetworkObject* object = from.networkObject();
    if (!object || !object->IsSpawned()) return false;
    const auto at = std::find_if(object->behaviours_.begin(), object->behaviours_.end(),
                                 [&](const eng::Ref<NetworkBehaviour>& b) { return b.Get() == &from; });
    if (at == object->behaviours_.end()) return false;
    // The behaviour is named by its place in the object's list, so component order must match on
    // both sides, as it must for variables.
    const auto behaviourIndex = static_cast<std::uint16_t>(at - object->behaviours_.begin());
    ByteWriter w;
    w.Put(static_cast<std::uint8_t>(Msg::Rpc)).Put(object->objectId_).Put(behaviourIndex).Put(rpcId).PutBytes(payload);
    const std::vector<std::uint8_t> packet = w.Take();
    const std::uint64_t objectId = object->objectId_;
    if (entry->target == RpcTarget::Server) {
        // The host calls itself directly, under its own id and through the same checks as a remote
        // client, so an ownership rule also stops the host on a player it does not own.
        if (IsServer()) RunRpc(localId_, objectId, behaviourIndex, rpcId, payload, true);
        else if (transport_) transport_->Send(kServerPeer, packet, entry->delivery);
        return true;
    }
    if (!IsServer()) return false;   // only the server sends client calls
    // Sent before the local run, so anything the handler sends in turn goes out after this call.
    SendToClients(packet, entry->delivery);
    RunRpc(kServerClientId, objectId, behaviourIndex, rpcId, payload, false);   // the host is a client too
    return true;
}

void NetworkManager::ReplicateVariable(NetworkObject& object, NetworkVariableBase& variable) {
    if (!IsListening()) return;
    ByteWriter w;
    w.Put(static_cast<std::uint8_t>(Msg::Variable)).Put(object.objectId_).Put(variable.index_);
    variable.Write(w);
    const std::vector<std::uint8_t> packet = w.Take();
    // A client sends its value to the server alone, which checks it and passes it on.
    if (!IsServer()) {
        if (transport_) transport_->Send(kServerPeer, packet, Delivery::Reliable);
        return;
    }
    if (variable.readPermission == NetworkVariableReadPermission::Owner) {
        if (object.owner_ != kServerClientId) SendTo(object.owner_, packet, Delivery::Reliable);
        return;
    }
    SendToClients(packet, Delivery::Reliable, object.owner_ == kServerClientId ? std::nullopt : std::optional(object.owner_));
}

void NetworkManager::SendPosition(NetworkObject& object, const glm::vec3& position) {
    if (!IsListening()) return;
    ByteWriter w;
    w.Put(static_cast<std::uint8_t>(Msg::Position)).Put(object.objectId_).PutFloat(position.x).PutFloat(position.y).PutFloat(
        position.z);
    const std::vector<std::uint8_t> packet = w.Take();
    if (!IsServer()) {
        // Positions go unreliably because the next one replaces a lost one; values and spawns use
        // reliable delivery.
        if (transport_) transport_->Send(kServerPeer, packet, Delivery::Unreliable);
        return;
    }
    // The owner is left out because the position came from it. For an object the server owns there
    // is nobody to leave out, as the host is not among the peers.
    SendToClients(packet, Delivery::Unreliable, object.owner_ == kServerClientId ? std::nullopt : std::optional(object.owner_));
}

NetworkObject* NetworkManager::SpawnPlayer(ClientId owner, std::uint64_t objectId) {
    // Without a template the session runs with no player objects, and this is not treated as an
    // error.
    if (!playerPrefab) return nullptr;
    eng::GameObject* go = eng::Instantiate(playerPrefab, spawnParent ? &spawnParent->transform : nullptr);
    NetworkObject* object = go ? go->GetComponent<NetworkObject>() : nullptr;
    if (!object) {
        eng::LogError("network manager: the player template has no networked object");
        if (go) eng::Destroy(go);
        return nullptr;
    }
    // Placed before spawning, so that both OnNetworkSpawn and the packet sent below carry the
    // start position.
    if (spawnPosition) object->transform().SetLocalPosition(spawnPosition(owner));
    SpawnLocal(*object, objectId, owner, true);
    // Must follow SpawnLocal, which fills in the id, owner and variable list that the packet is
    // built from; values set in OnNetworkSpawn are included too.
    SendToClients(SpawnPacket(*object), Delivery::Reliable);
    return object;
}

void NetworkManager::SpawnLocal(NetworkObject& object, std::uint64_t objectId, ClientId owner, bool isPlayer) {
    object.objectId_ = objectId;
    object.owner_ = owner;
    object.isPlayer_ = isPlayer;
    object.manager_ = eng::Ref<NetworkManager>(this);
    object.CollectBehaviours();
    object.spawned_ = true;
    // The object is marked spawned and entered in the table before the hooks run, so a hook can
    // already find it by id or send calls from it.
    objects_[objectId] = eng::Ref<NetworkObject>(&object);
    for (auto& b : object.behaviours_)
        if (b) b->OnNetworkSpawn();
}

void NetworkManager::DespawnLocal(std::uint64_t objectId) {
    auto it = objects_.find(objectId);
    if (it == objects_.end()) return;
    // Copied before the erase, which destroys the map's own reference. During the hooks below the
    // object is gone from the table but still counts as spawned.
    eng::Ref<NetworkObject> object = it->second;
    objects_.erase(it);
    if (!object) return;
    for (auto& b : object->behaviours_)
        if (b) b->OnNetworkDespawn();
    object->spawned_ = false;
    // Scene objects stay in the scene, ready for the next session; those made at run time are
    // destroyed.
    if (object->sceneObjectId == 0) eng::Destroy(object->gameObject());
}

// Layout: type, object id, owner, player flag, three position floats, a 16-bit value count, then
// the values in index order. They carry no names or types, so the receiver depends on an identical
// template.
std::vector<std::uint8_t> NetworkManager::SpawnPacket(const NetworkObject& object) const {
    ByteWriter w;
    const glm::vec3 p = object.transform().localPosition();
    w.Put(static_cast<std::uint8_t>(Msg::Spawn)).Put(object.objectId_).Put(object.owner_).Put(
        static_cast<std::uint8_t>(object.isPlayer_ ? 1 : 0));
    w.PutFloat(p.x).PutFloat(p.y).PutFloat(p.z).Put(static_cast<std::uint16_t>(object.VariableCount()));
    for (std::uint16_t i = 0; i < object.VariableCount(); ++i) object.VariableAt(i)->Write(w);
    return w.Take();
}

// Searches by client id because the map is keyed by peer. An id with no peer, the host's own
// included, sends nothing.
void NetworkManager::SendTo(ClientId client, const std::vector<std::uint8_t>& packet, Delivery delivery) {
    if (!transport_) return;
    for (const auto& [peer, id] : clientOfPeer_)
        if (id == client) transport_->Send(peer, packet, delivery);
}

// Reaches remote clients alone; whatever the host should also see must be applied locally, as
// SendRpcFrom does by running the call itself.
void NetworkManager::SendToClients(const std::vector<std::uint8_t>& packet, Delivery delivery,
                                   std::optional<ClientId> except) {
    if (!transport_ || !IsServer()) return;
    for (const auto& [peer, id] : clientOfPeer_)
        if (!except || id != *except) transport_->Send(peer, packet, delivery);
}

}  // namespace platform
