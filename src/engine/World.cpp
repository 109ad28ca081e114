#include "engine/World.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/LayoutInputs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenWatchers.h"

#include <algorithm>
#include <cassert>

namespace eng {

void World::EndBatch() {
    if (--batchDepth_ > 0) return;
    // Components created by these handlers join the queue and run in the same pass.
    for (std::size_t i = 0; i < pendingCreation_.size(); ++i) {
        Component* c = pendingCreation_[i];
        if (!c->dead_) Activate(c);
    }
    pendingCreation_.clear();
}

GameObject* World::NewObject(std::string&& name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject* go = owned.get();
    go->name = std::move(name);
    go->sceneId_ = currentSceneId;
    go->creationOrder_ = ++created_;
    objects_.push_back(std::move(owned));
    if (parent) {
        go->transform.parent_ = parent;
        // No other object's place in the hierarchy changes: the remembered activity stands (the
        // new object has none remembered yet).
        parent->AddChild(&go->transform);
        go->sceneId_ = parent->gameObject()->sceneId_;
        go->persistent_ = parent->gameObject()->persistent_;
    }
    return go;
}

void World::OnComponentAttached(Component* c) {
    c->creationOrder_ = ++attached_;
    behaviours_.push_back(c);
    if (InBatch())
        pendingCreation_.push_back(c);
    else
        Activate(c);
}

void World::Activate(Component* c) {
    if (c->dead_ || !c->gameObject_->activeInHierarchy()) return;
    using Own = ComponentOwnHandlers;
    if (!c->awoken_) {
        c->awoken_ = true;
        if (c->Owns(Own::kAwake)) {
            c->Awake();
            if (c->dead_ || !c->gameObject_->activeInHierarchy()) return;
        }
    }
    if (c->enabled_ && !c->enableCalled_) {
        c->enableCalled_ = true;
        if (c->started_) JoinFrameHandlers(c);
        if (c->Owns(Own::kOnEnable)) {
            c->OnEnable();
            if (c->dead_) return;
        }
    }
    if (c->enabled_ && !c->started_) {
        // With no Start of its own and nothing to do after it, the Start pass would only mark it.
        if (c->Owns(Own::kWorkFromStartOn))
            QueueStart(c);
        else
            c->started_ = true;
    }
}

void World::QueueStart(Component* c) {
    if (c->startDue_) return;
    c->startDue_ = true;
    if (c->startQueued_) return WakeWaiting(c);
    c->startQueued_ = true;
    c->startOrder_ = ++startsQueued_;
    pendingStart_.push_back(c);   // the newest: last in start order
}

void World::WakeWaiting(Component* c) {
    // Back in its place among the due ones. While a pass runs, one whose place the pass has gone
    // by waits for the next pass (as it would, had it stayed in the list); one still ahead of the
    // cursor is met in this pass.
    std::size_t from = 0;
    if (startPassRunning_) {
        if (c->startOrder_ < pendingStart_[startCursor_]->startOrder_) {
            dueAfterPass_.push_back(c);
            return;
        }
        from = startCursor_ + 1;
    }
    const auto at = std::upper_bound(pendingStart_.begin() + static_cast<std::ptrdiff_t>(from), pendingStart_.end(),
                                     c->startOrder_,
                                     [](std::uint64_t order, const Component* u) { return order < u->startOrder_; });
    pendingStart_.insert(at, c);
}

void World::Deactivate(Component* c) {
    if (!c->enableCalled_) return;
    c->enableCalled_ = false;
    if (c->Owns(ComponentOwnHandlers::kOnDisable)) c->OnDisable();
}

template <class F>
void World::ForEachComponentThere(GameObject& object, F&& f) {
    // The list only grows until the end of the frame (the dead leave it in FreeDead), so the
    // first n entries stay where they are while handlers run.
    auto& comps = object.components_;
    for (std::size_t i = 0, n = comps.size(); i < n; ++i) f(comps[i].get());
}

void World::ActivateTree(GameObject* root) {
    if (root->dead_ || !root->activeInHierarchy()) return;
    // Components first, then children. Handlers may add components (behind the ones met here)
    // and move children (so those are walked from a copy).
    ForEachComponentThere(*root, [this](Component* c) { Activate(c); });
    if (root->transform.children_.empty()) return;
    Scratch<Transform> children(transformScratch_);
    children.items.assign(root->transform.children().begin(), root->transform.children().end());
    for (Transform* t : children.items) {
        GameObject* child = t->gameObject();
        if (child->activeSelf_) ActivateTree(child);
    }
}

void World::QueueTreeForBatch(GameObject* root) {
    for (auto& c : root->components_) pendingCreation_.push_back(c.get());
    for (Transform* t : root->transform.children()) QueueTreeForBatch(t->gameObject());
}

void World::DeactivateTree(GameObject* root) {
    ForEachComponentThere(*root, [this](Component* c) {
        ++c->routineEpoch_;
        Deactivate(c);
    });
    if (root->transform.children_.empty()) return;
    Scratch<Transform> children(transformScratch_);
    children.items.assign(root->transform.children().begin(), root->transform.children().end());
    for (Transform* t : children.items) {
        GameObject* child = t->gameObject();
        if (child->activeSelf_) DeactivateTree(child);
    }
}

void World::DestroyComponent(Component* c) {
    if (c->dead_) return;
    c->dead_ = true;
    c->gameObject_->ForgetLookupsOfDeadPart(*c);
    ++c->routineEpoch_;
    Deactivate(c);
    if (c->awoken_ && c->Owns(ComponentOwnHandlers::kOnDestroy)) c->OnDestroy();
    c->MarkDead();
    hasDead_ = true;
    componentDied_ = true;
    firstDeadOrder_ = std::min(firstDeadOrder_, c->creationOrder_);
    deadInHandlerLists_ |= c->listedHandlers_;
    if (!c->gameObject_->dead_) loneComponentDied_ = true;
}

void World::DestroyObject(GameObject* object) {
    if (object->dead_) return;
    object->dead_ = true;
    TellLayoutsOfRemoval(*object);
    if (!object->transform.children_.empty()) {
        Scratch<Transform> children(transformScratch_);
        children.items.assign(object->transform.children().begin(), object->transform.children().end());
        for (Transform* t : children.items) DestroyObject(t->gameObject());
    }
    ForEachComponentThere(*object, [this](Component* c) { DestroyComponent(c); });
    object->MarkDead();
    hasDead_ = true;
    firstDeadObjectOrder_ = std::min(firstDeadObjectOrder_, object->creationOrder_);
    deadObjects_.push_back(object);
}

void World::TellLayoutsOfRemoval(GameObject& object) {
    // A subtree destroyed is a change where its top rects sat: each rect with no destroyed rect
    // above tells it once (its parts say nothing as they go, and everything below goes too, so
    // no rect's parent rect or canvas changes but above).
    const Transform* parent = object.transform.parent();
    object.removalTold_ = parent && parent->gameObject()->removalTold_;
    if (object.removalTold_ || !object.everHadRect_) return;
    if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
        LayoutInputs::ChangedAtRemovedRect(*rect);
        object.removalTold_ = true;
    }
}

void World::RunStarts() {
    if (pendingStart_.empty()) return;
    // Components queued (or woken ahead of the cursor) while these run are met in the same pass.
    startPassRunning_ = true;
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        startCursor_ = i;
        Component* c = pendingStart_[i];
        if (c->dead_ || c->started_) continue;
        c->startDue_ = false;
        if (!c->isActiveAndEnabled()) continue;   // waits aside until switched on again
        c->started_ = true;
        JoinFrameHandlers(c);
        c->Start();
    }
    startPassRunning_ = false;
    pendingStart_.clear();
    if (dueAfterPass_.empty()) return;
    std::sort(dueAfterPass_.begin(), dueAfterPass_.end(),
              [](const Component* a, const Component* b) { return a->startOrder_ < b->startOrder_; });
    pendingStart_.swap(dueAfterPass_);
}

void World::JoinFrameHandlers(Component* c) {
    // Most components use no frame handler at all (or are still in the lists of those they use).
    constexpr std::uint8_t kEvery = Component::kUpdateHandler | Component::kLateHandler | Component::kFixedHandler;
    if (((c->listedHandlers_ | c->unusedHandlers_) & kEvery) == kEvery) return;
    for (HandlerList* list : {&updaters_, &lateUpdaters_, &fixedUpdaters_}) Join(*list, c);
}

void World::Join(HandlerList& list, Component* c) {
    if ((c->listedHandlers_ | c->unusedHandlers_ | c->asleepHandlers_) & list.handler) return;
    c->listedHandlers_ |= list.handler;
    if (!list.running) {
        Place(list.users, 0, c);
        return;
    }
    // While the handler runs: a component ahead of the cursor still gets its call in this pass,
    // as it would have, had it never left; one behind the cursor waits for the next pass.
    if (c->creationOrder_ > list.users[list.cursor]->creationOrder_)
        Place(list.users, list.cursor + 1, c);
    else
        list.joinedBehind.push_back(c);
}

void World::Place(std::vector<Component*>& users, std::size_t from, Component* c) {
    // Mostly the newest, which goes last; an older one (switched back on) is placed by halving
    // the entries from `from` on, which are in creation order.
    if (users.size() == from || users.back()->creationOrder_ < c->creationOrder_) {
        users.push_back(c);
        return;
    }
    const auto at = std::upper_bound(users.begin() + static_cast<std::ptrdiff_t>(from), users.end(), c->creationOrder_,
                                     [](std::uint64_t order, const Component* u) { return order < u->creationOrder_; });
    users.insert(at, c);
}

bool World::Live(const Component* c) {
    return !c->dead_ && c->started_ && c->enableCalled_ && c->enabled_ && c->gameObject_->activeInHierarchy();
}

template <class F>
void World::ForEachLiveBehaviour(F&& f) {
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[i];
        if (Live(c)) f(c);
    }
}

// The passes call each entry's handler through its table without first guessing the empty
// default (listed entries mostly have their own; the guess costs a compare and a branch each).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC push_options
#pragma GCC optimize("no-devirtualize-speculatively")
#endif
template <class F>
void World::RunHandler(HandlerList& list, F&& f) {
    // The pass only calls: an entry met switched off, asleep or found not to use the handler is
    // skipped, and the entries in that state when the pass ends leave in one sweep after it
    // (one that switched itself off during its own call is met, skipped and swept on the next
    // pass). Entries joining ahead of the cursor are inserted there and met in this pass.
    std::vector<Component*>& users = list.users;
    const std::uint8_t handler = list.handler;
    list.running = true;
    bool skipped = false;
    // The end is compared as a pointer (no division of the length) and re-read after every call:
    // a handler may add entries, and with them move the list.
    for (std::size_t i = 0; users.data() + i != std::to_address(users.end()); ++i) {
        Component* c = users.data()[i];
        // A listed component has started, and its OnEnable stands (enableCalled_) exactly while it
        // is enabled, alive and on an active object: that one flag says whether it is live.
        assert(c->enableCalled_ == Live(c));
        if (c->enableCalled_ && !((c->unusedHandlers_ | c->asleepHandlers_) & handler)) {
            list.cursor = i;
            f(c);
        } else {
            skipped = true;
        }
    }
    list.running = false;
    if (skipped) SweepLeavers(list);
    for (Component* c : list.joinedBehind) Place(users, 0, c);
    list.joinedBehind.clear();
}

void World::SweepLeavers(HandlerList& list) {
    const std::uint8_t handler = list.handler;
    std::erase_if(list.users, [handler](Component* c) {
        if (c->enableCalled_ && !((c->unusedHandlers_ | c->asleepHandlers_) & handler)) return false;
        c->listedHandlers_ &= static_cast<std::uint8_t>(~handler);
        return true;
    });
}

void World::WakeUpdates(Component* c) { WakeIn(updaters_, c); }

void World::WakeLateUpdates(Component* c) { WakeIn(lateUpdaters_, c); }

void World::WakeIn(HandlerList& list, Component* c) {
    if (!(c->asleepHandlers_ & list.handler)) return;
    c->asleepHandlers_ &= static_cast<std::uint8_t>(~list.handler);
    // Switched off, it joins when it is switched on again; not started yet, when it starts.
    if (c->enableCalled_ && c->started_) Join(list, c);
}

void World::RunUpdates() {
    ScreenWatchers::NoticeScreenSize();
    RunHandler(updaters_, [](Component* c) { c->Update(); });
}
void World::RunLateUpdates() {
    // A new screen size counts as a layout change before any late handler looks (the layout
    // inputs notice it only when their version is asked for).
    LayoutInputs::Version();
    RunHandler(lateUpdaters_, [](Component* c) { c->LateUpdate(); });
}
void World::RunFixedUpdates() { RunHandler(fixedUpdaters_, [](Component* c) { c->FixedUpdate(); }); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC pop_options
#endif

void World::BroadcastPause(bool paused) {
    ForEachLiveBehaviour([paused](Component* c) { c->OnApplicationPause(paused); });
}
void World::BroadcastFocus(bool focused) {
    ForEachLiveBehaviour([focused](Component* c) { c->OnApplicationFocus(focused); });
}
void World::BroadcastQuit() {
    ForEachLiveBehaviour([](Component* c) { c->OnApplicationQuit(); });
}

void World::FreeDead() {
    if (!hasDead_) return;
    hasDead_ = false;
    auto isDead = [](Component* c) { return c->dead_; };
    if (componentDied_) {
        componentDied_ = false;
        // The list is in creation order: the dead are looked for from the earliest of them on.
        const auto firstDead = std::lower_bound(behaviours_.begin(), behaviours_.end(), firstDeadOrder_,
                                                [](const Component* c, std::uint64_t order) { return c->creationOrder_ < order; });
        behaviours_.erase(std::remove_if(firstDead, behaviours_.end(), isDead), behaviours_.end());
        firstDeadOrder_ = ~0ull;
        // Only the lists a dead component was still in hold one.
        for (HandlerList* list : {&updaters_, &lateUpdaters_, &fixedUpdaters_})
            if (deadInHandlerLists_ & list->handler)
                list->users.erase(std::remove_if(list->users.begin(), list->users.end(), isDead), list->users.end());
        deadInHandlerLists_ = 0;
        pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), isDead), pendingStart_.end());
        dueAfterPass_.erase(std::remove_if(dueAfterPass_.begin(), dueAfterPass_.end(), isDead), dueAfterPass_.end());
        pendingCreation_.erase(std::remove_if(pendingCreation_.begin(), pendingCreation_.end(), isDead),
                               pendingCreation_.end());
    }
    // Components removed alone.
    if (loneComponentDied_) {
        loneComponentDied_ = false;
        for (auto& go : objects_) {
            if (go->dead_) continue;
            if (go->components_.EraseIf([](const auto& c) { return c->dead_; })) go->ForgetLookups();
        }
    }
    if (deadObjects_.empty()) return;
    // Dead objects: detach from the hierarchy, then free. A living parent loses all its dead
    // children in one sweep, so many siblings destroyed together cost one pass over the list.
    {
        Scratch<Transform> livingParents(transformScratch_);
        for (GameObject* go : deadObjects_) {
            Transform& t = go->transform;
            if (Transform* parent = t.parent_) {
                // Under a dead parent the change is the parent's: its own removal marks the same
                // living rects above.
                if (!parent->owner_->dead_) {
                    livingParents.items.push_back(parent);
                    LayoutInputs::ChangedUnder(*go);
                }
                t.parent_ = nullptr;
            }
            for (Transform* child : t.children_) child->parent_ = nullptr;
            t.children_.clear();
        }
        ++GameObject::HierarchyStamp();
        auto& parents = livingParents.items;
        std::sort(parents.begin(), parents.end());
        parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
        for (Transform* parent : parents)
            std::erase_if(parent->children_, [](const Transform* child) { return child->owner_->dead_; });
    }
    deadObjects_.clear();
    // Also in creation order: the objects before the earliest dead one all stay.
    const auto firstDead = std::lower_bound(objects_.begin(), objects_.end(), firstDeadObjectOrder_,
                                            [](const auto& go, std::uint64_t order) { return go->creationOrder_ < order; });
    objects_.erase(std::remove_if(firstDead, objects_.end(), [](auto& go) { return go->dead_; }), objects_.end());
    firstDeadObjectOrder_ = ~0ull;
}

void World::DestroySceneObjects() {
    std::vector<GameObject*> roots;
    for (auto& go : objects_)
        if (!go->dead_ && !go->persistent_ && go->transform.parent() == nullptr) roots.push_back(go.get());
    for (GameObject* root : roots) DestroyObject(root);
}

void World::Clear() {
    std::vector<GameObject*> roots;
    for (auto& go : objects_)
        if (!go->dead_ && go->transform.parent() == nullptr) roots.push_back(go.get());
    for (GameObject* root : roots) DestroyObject(root);
    FreeDead();
    objects_.clear();
    behaviours_.clear();
    for (HandlerList* list : {&updaters_, &lateUpdaters_, &fixedUpdaters_}) {
        list->users.clear();
        list->joinedBehind.clear();
    }
    pendingCreation_.clear();
    ScreenWatchers::Clear();
    pendingStart_.clear();
    dueAfterPass_.clear();
    deadObjects_.clear();
    firstDeadObjectOrder_ = ~0ull;
    batchDepth_ = 0;
    currentSceneId = 0;
}

}  // namespace eng
