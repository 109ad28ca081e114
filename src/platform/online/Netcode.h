#pragma once
// Our host-client networking layer over an ITransport: a network manager that starts as
// host or client, networked objects with an owner, behaviours with networked variables and
// remote calls, player objects spawned from a template for every connected client, and
// owner-driven position sync. The host is the server and also a client (client id 0);
// remote clients get ids 1, 2, ... in connection order. Everything runs on the main thread:
// the manager pumps its transport every frame and delivers spawns, values and calls there.
//
// Trust: the server accepts a packet only from a client it has approved, takes the sender
// from the connection (never from the packet), applies a variable or a position only from
// the object's owner, and drops anything malformed with one log line per sender and kind.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "platform/online/ByteCodec.h"
#include "platform/online/Transport.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform {

using ClientId = std::uint64_t;
inline constexpr ClientId kServerClientId = 0;

class NetworkManager;
class NetworkObject;
class NetworkBehaviour;

enum class NetworkVariableReadPermission { Everyone, Owner };
enum class NetworkVariableWritePermission { Server, Owner };

// A value of a networked behaviour replicated from its writer to every peer that may read it.
class NetworkVariableBase {
public:
    virtual ~NetworkVariableBase() = default;
    NetworkVariableReadPermission readPermission = NetworkVariableReadPermission::Everyone;
    NetworkVariableWritePermission writePermission = NetworkVariableWritePermission::Server;

    virtual void Write(ByteWriter& out) const = 0;
    // False when the bytes are short; the value is then unchanged.
    virtual bool Read(ByteReader& in) = 0;

protected:
    friend class NetworkBehaviour;
    friend class NetworkObject;
    friend class NetworkManager;
    // True when this peer may write now (logs one line and returns false otherwise).
    bool MayWrite() const;
    void Replicate();
    NetworkBehaviour* behaviour_ = nullptr;
    std::uint16_t index_ = 0;   // in the object's flat list of variables
};

// An integer value. Only the writer set by `writePermission` may change it.
template <class T>
    requires std::is_integral_v<T>
class NetworkVariable final : public NetworkVariableBase {
public:
    explicit NetworkVariable(T initial = {}, NetworkVariableReadPermission read = NetworkVariableReadPermission::Everyone,
                             NetworkVariableWritePermission write = NetworkVariableWritePermission::Server)
        : value_(initial) {
        readPermission = read;
        writePermission = write;
    }

    T Value() const { return value_; }
    // False (and nothing changes) when this peer may not write.
    bool SetValue(T v) {
        if (!MayWrite()) return false;
        if (v == value_) return true;
        const T before = value_;
        value_ = v;
        if (onValueChanged) onValueChanged(before, v);
        Replicate();
        return true;
    }

    void Write(ByteWriter& out) const override { out.Put(value_); }
    bool Read(ByteReader& in) override {
        T v{};
        if (!in.Get(v)) return false;
        if (v != value_) {
            const T before = value_;
            value_ = v;
            if (onValueChanged) onValueChanged(before, v);
        }
        return true;
    }

    std::function<void(T before, T now)> onValueChanged;

private:
    T value_;
};

// Who a remote call goes to.
enum class RpcTarget {
    Server,    // sent by any peer, run on the server
    Clients,   // sent by the server, run on every connected client (the host included)
};

struct RpcParams {
    ClientId senderClientId = kServerClientId;   // from the connection, never from the packet
};

// The receive side of a remote call: reads its payload and runs the call's body.
using RpcHandler = std::function<void(NetworkBehaviour& target, ByteReader& payload, const RpcParams& params)>;

struct RpcEntry {
    RpcTarget target = RpcTarget::Server;
    bool requireOwnership = false;   // server calls only: the sender must own the object
    Delivery delivery = Delivery::Reliable;
    RpcHandler handler;
};

// A component with networked state and calls; its object carries a NetworkObject.
class NetworkBehaviour : public eng::Component {
public:
    virtual void OnNetworkSpawn() {}
    virtual void OnNetworkDespawn() {}

    NetworkObject* networkObject() const;
    NetworkManager* networkManager() const;
    bool IsSpawned() const;
    bool IsOwner() const;
    bool IsServer() const;
    bool IsClient() const;
    bool IsHost() const;
    ClientId OwnerClientId() const;

    // Sends a registered call with its payload. Server calls from the host and client calls
    // to the host run locally, through the same receive path. Dropped (false) when not
    // listening or not allowed from this peer.
    bool SendRpc(std::uint32_t rpcId, std::vector<std::uint8_t> payload);

protected:
    // Call from the constructor, in a fixed order: the order is the wire order.
    void RegisterNetworkVariable(NetworkVariableBase& variable) { variables_.push_back(&variable); }

private:
    friend class NetworkObject;
    friend class NetworkManager;
    friend class NetworkVariableBase;
    std::vector<NetworkVariableBase*> variables_;
};

// Marks an object as networked: its id, its owner and its behaviours.
class NetworkObject final : public eng::Component {
public:
    // Scene objects carry a fixed non-zero id set by the scene's builder on every peer;
    // spawned objects get theirs from the server.
    std::uint64_t sceneObjectId = 0;

    std::uint64_t networkObjectId() const { return objectId_; }
    ClientId OwnerClientId() const { return owner_; }
    bool IsSpawned() const { return spawned_; }
    bool IsOwner() const;
    bool IsPlayerObject() const { return isPlayer_; }
    NetworkManager* networkManager() const { return manager_.Get(); }

private:
    friend class NetworkManager;
    friend class NetworkBehaviour;
    friend class NetworkVariableBase;
    void CollectBehaviours();
    NetworkVariableBase* VariableAt(std::uint16_t index) const;
    std::size_t VariableCount() const;

    std::uint64_t objectId_ = 0;
    ClientId owner_ = kServerClientId;
    bool spawned_ = false;
    bool isPlayer_ = false;
    eng::Ref<NetworkManager> manager_;
    std::vector<eng::Ref<NetworkBehaviour>> behaviours_;
};

// Sends the owner's position to the other peers whenever it changes (owner authority).
class NetworkTransform final : public NetworkBehaviour {
public:
    void LateUpdate() override;

private:
    std::optional<glm::vec3> lastSent_;
};

// The one manager of a networking session.
class NetworkManager final : public eng::Component {
public:
    // The template every connected client's player object is built from (it must carry a
    // NetworkObject), and where the objects are placed.
    eng::Template playerPrefab;
    eng::Ref<eng::GameObject> spawnParent;
    // Server: where a client's player appears (none: where the template puts it).
    std::function<glm::vec3(ClientId)> spawnPosition;
    // The largest payload a remote call may carry.
    static constexpr std::size_t kMaxRpcPayload = 4096;

    void SetTransport(std::unique_ptr<ITransport> transport) { transport_ = std::move(transport); }
    ITransport* transport() const { return transport_.get(); }

    bool StartHost();
    bool StartClient();
    void Shutdown();

    bool IsListening() const { return role_ != Role::None; }
    bool IsServer() const { return role_ == Role::Host; }
    bool IsHost() const { return role_ == Role::Host; }
    bool IsClient() const { return role_ == Role::Host || (role_ == Role::Client && approved_); }
    bool IsConnectedClient() const { return IsClient(); }
    ClientId LocalClientId() const { return localId_; }
    // Server: the connected clients, the host's own first.
    std::vector<ClientId> ConnectedClientsIds() const;
    bool IsConnected(ClientId id) const;

    // The table of remote-call receive handlers, keyed by call id (shared by every manager).
    static void RegisterRpc(std::uint32_t rpcId, RpcEntry entry);
    static const RpcEntry* FindRpc(std::uint32_t rpcId);

    // A scene object: spawned on every peer when the session starts, owned by the server.
    void AddSceneObject(NetworkObject* object);
    // Spawned objects by id (scene objects included) while listening.
    NetworkObject* FindObject(std::uint64_t objectId) const;
    // The player object a client owns (server: any client; client: its own), or none.
    NetworkObject* PlayerObjectOf(ClientId client) const;

    std::function<void(ClientId)> onClientConnected;
    std::function<void(ClientId)> onClientDisconnected;
    // A client that lost (or never reached) the host; the session has shut down.
    std::function<void(const std::string& reason)> onConnectionLost;

    void Update() override;
    void OnDestroy() override;

    // Used by behaviours and variables.
    bool SendRpcFrom(NetworkBehaviour& from, std::uint32_t rpcId, std::vector<std::uint8_t> payload);
    void ReplicateVariable(NetworkObject& object, NetworkVariableBase& variable);
    void SendPosition(NetworkObject& object, const glm::vec3& position);

private:
    enum class Role { None, Host, Client };
    enum class Msg : std::uint8_t { Approve = 1, Spawn = 2, Despawn = 3, Variable = 4, Rpc = 5, Position = 6 };

    void HandleEvent(TransportEvent& event);
    void HandleConnect(PeerId peer);
    void HandleDisconnect(PeerId peer, const std::string& reason);
    void HandlePacket(PeerId peer, std::span<const std::uint8_t> packet);
    void HandleOnClient(ByteReader& in, Msg type);
    void SpawnFromPacket(ByteReader& in, std::uint64_t objectId);
    void HandleOnServer(ClientId sender, ByteReader& in, Msg type, std::span<const std::uint8_t> packet);
    void RunRpc(ClientId sender, std::uint64_t objectId, std::uint16_t behaviourIndex, std::uint32_t rpcId,
                std::span<const std::uint8_t> payload, bool onServer);

    NetworkObject* SpawnPlayer(ClientId owner, std::uint64_t objectId);
    void SpawnLocal(NetworkObject& object, std::uint64_t objectId, ClientId owner, bool isPlayer);
    void DespawnLocal(std::uint64_t objectId);
    std::vector<std::uint8_t> SpawnPacket(const NetworkObject& object) const;
    void SendTo(ClientId client, const std::vector<std::uint8_t>& packet, Delivery delivery);
    void SendToClients(const std::vector<std::uint8_t>& packet, Delivery delivery, std::optional<ClientId> except = {});
    void Refuse(ClientId sender, const std::string& what);
    void ResetSession();

    std::unique_ptr<ITransport> transport_;
    Role role_ = Role::None;
    bool approved_ = false;
    ClientId localId_ = kServerClientId;
    ClientId nextClientId_ = 1;
    std::uint64_t nextObjectId_ = 1ull << 32;
    std::map<PeerId, ClientId> clientOfPeer_;          // server: approved clients
    std::map<std::uint64_t, eng::Ref<NetworkObject>> objects_;
    std::vector<eng::Ref<NetworkObject>> sceneObjects_;
    std::set<std::pair<ClientId, std::string>> refusalsLogged_;
};

}  // namespace platform
