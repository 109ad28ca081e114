#pragma once
// The engine's world: every live object and component in creation order, the
// creation batches that hold back creation handlers until a whole scene or
// template exists, the queue of components waiting for their first frame, and the
// end-of-frame free list.
#include "engine/Component.h"
#include "engine/GameObject.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class World {
public:
    // Creation handlers of components added inside a batch run when the outermost batch ends.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();
    bool InBatch() const { return batchDepth_ > 0; }

    GameObject* NewObject(std::string&& name, Transform* parent);
    void OnComponentAttached(Component* c);

    // Brings a component up to date with its object's state: Awake, OnEnable, queue Start.
    void Activate(Component* c);
    void Deactivate(Component* c);
    void ActivateTree(GameObject* root);
    // Inside a batch: hold the tree's components back until the batch ends.
    void QueueTreeForBatch(GameObject* root);
    void DeactivateTree(GameObject* root);
    void DestroyObject(GameObject* object);
    void DestroyComponent(Component* c);

    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunFixedUpdates();
    // A component with nothing to do on each frame for a while leaves the per-frame list until
    // it is woken (its other handlers run as usual). A woken component that is live joins again
    // in its creation-order place: ahead of a running pass's cursor it is called in that pass.
    void SleepUpdates(Component* c) { c->asleepHandlers_ |= Component::kUpdateHandler; }
    void WakeUpdates(Component* c);
    // The same for the late handler.
    void SleepLateUpdates(Component* c) { c->asleepHandlers_ |= Component::kLateHandler; }
    void WakeLateUpdates(Component* c);
    // During the update phase: whether a component not in the running pass would still be met by
    // it (it comes after the entry being run), or, between passes, whether the pass is to come.
    bool UpdatePassStillToReach(const Component* c) const {
        return !updaters_.running || updaters_.users[updaters_.cursor]->creationOrder_ < c->creationOrder_;
    }
    void BroadcastPause(bool paused);
    void BroadcastFocus(bool focused);
    void BroadcastQuit();
    // Frees what was destroyed this frame.
    void FreeDead();
    // Destroys every object that does not survive scene loads.
    void DestroySceneObjects();
    void Clear();

    int currentSceneId = 0;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::size_t behaviourCount() const { return behaviours_.size(); }

private:
    // The components one frame handler runs on, in creation order: every started component
    // that is enabled on an active object and not known to leave the handler unused (and some
    // that were switched off since the last pass, which leave the list when the pass meets
    // them). A component joins when it starts and again each time it is switched back on.
    struct HandlerList {
        explicit HandlerList(std::uint8_t h) : handler(h) {}
        std::uint8_t handler;
        std::vector<Component*> users;
        bool running = false;
        std::size_t cursor = 0;               // the entry being run while running
        std::vector<Component*> joinedBehind; // joined behind the cursor: placed when the pass ends
    };
    template <class F>
    void ForEachLiveBehaviour(F&& f);
    // Calls f on each component the object has now (not on those its handlers add meanwhile).
    template <class F>
    static void ForEachComponentThere(GameObject& object, F&& f);
    template <class F>
    void RunHandler(HandlerList& list, F&& f);
    static bool Live(const Component* c);
    static void Join(HandlerList& list, Component* c);
    // Takes out the entries a pass skipped: switched off, asleep or not using the handler.
    void SweepLeavers(HandlerList& list);
    static void Place(std::vector<Component*>& users, std::size_t from, Component* c);
    // A snapshot list borrowed from a pool, so walking a tree (handlers may change it on the way)
    // reuses buffers instead of allocating at every object.
    template <class T>
    class Scratch {
    public:
        explicit Scratch(std::vector<std::vector<T*>>& pool) : pool_(pool) {
            if (pool_.empty()) return;
            items = std::move(pool_.back());
            pool_.pop_back();
        }
        ~Scratch() {
            items.clear();
            pool_.push_back(std::move(items));
        }
        Scratch(const Scratch&) = delete;
        Scratch& operator=(const Scratch&) = delete;
        std::vector<T*> items;

    private:
        std::vector<std::vector<T*>>& pool_;
    };
    std::vector<std::vector<Transform*>> transformScratch_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> behaviours_;       // creation order
    HandlerList updaters_{Component::kUpdateHandler};
    HandlerList lateUpdaters_{Component::kLateHandler};
    HandlerList fixedUpdaters_{Component::kFixedHandler};
    void JoinFrameHandlers(Component* c);
    // Lets a sleeping component's handler of this list be called again.
    void WakeIn(HandlerList& list, Component* c);
    // Tells the layouts that a destroyed object's rect leaves its place (see DestroyObject).
    static void TellLayoutsOfRemoval(GameObject& object);
    std::uint64_t attached_ = 0;
    std::vector<Component*> pendingCreation_;  // held back by a batch
    // Start passes. A component waits for its Start from its first activation on; it is looked at
    // in a pass when it was queued or switched back on since the last one looked at it. Those
    // found not ready (switched off meanwhile) wait aside until switched on again, instead of being
    // looked at in every pass. The order of Start calls is the order of first queueing.
    void QueueStart(Component* c);
    void WakeWaiting(Component* c);
    std::vector<Component*> pendingStart_;   // due in the next (or the running) pass, in start order
    std::vector<Component*> dueAfterPass_;   // woken during a pass behind its cursor: due in the next
    std::uint64_t startsQueued_ = 0;
    bool startPassRunning_ = false;
    std::size_t startCursor_ = 0;            // the entry being looked at while a pass runs
    bool hasDead_ = false;
    bool componentDied_ = false;
    std::uint64_t firstDeadOrder_ = ~0ull;   // the earliest creation order of a component destroyed this frame
    std::uint8_t deadInHandlerLists_ = 0;   // the handler lists a component destroyed this frame was in
    std::vector<GameObject*> deadObjects_;  // destroyed this frame
    std::uint64_t created_ = 0;              // objects ever made (their creation order)
    std::uint64_t firstDeadObjectOrder_ = ~0ull;   // the earliest creation order of an object destroyed this frame
    bool loneComponentDied_ = false;   // a component was destroyed while its object lives on
    int batchDepth_ = 0;
};

}  // namespace eng
