#include "engine/GameObject.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutInputs.h"
#include "engine/ui/RectTransform.h"

#include <type_traits>

namespace eng {

static_assert(std::is_final_v<RectTransform> && std::is_final_v<Canvas> && std::is_final_v<LayoutElement>,
              "a component notes itself as one of these by its exact class");

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Engine::Get().world().NewObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view name) {
    for (auto& go : Engine::Get().world().objects())
        if (!go->dead_ && go->name == name && go->activeInHierarchy()) return go.get();
    return nullptr;
}

GameObject::GameObject() = default;

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (dead_ || active == activeSelf_) return;
    LayoutInputs::ChangedArrangementOn(*this);   // layouts leave out inactive children
    World& world = Engine::Get().world();
    if (!active) {
        const bool wasActive = activeInHierarchy();
        activeSelf_ = false;
        NoteActiveFlagChanged();
        if (wasActive) world.DeactivateTree(this);
    } else {
        activeSelf_ = true;
        NoteActiveFlagChanged();
        if (!activeInHierarchy()) return;
        if (world.InBatch())
            world.QueueTreeForBatch(this);
        else
            world.ActivateTree(this);
    }
}

void GameObject::NoteActiveFlagChanged() {
    // Only this object and those below it follow its flag: with nothing below (not even a child
    // destroyed this frame), its own remembered answer is worked out again and all others stand.
    if (transform.children_.empty())
        WorkOutActiveInHierarchy();
    else
        ++HierarchyStamp();
}

bool GameObject::WorkOutActiveInHierarchy() const {
    const Transform* parent = transform.parent();
    activeInHierarchy_ = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy());
    activeSeenAt_ = HierarchyStamp();
    return activeInHierarchy_;
}

void GameObject::OnParentChanged(bool wasActiveInHierarchy) {
    const bool nowActive = activeInHierarchy();
    World& world = Engine::Get().world();
    if (wasActiveInHierarchy && !nowActive) world.DeactivateTree(this);
    if (!wasActiveInHierarchy && nowActive) {
        if (world.InBatch())
            world.QueueTreeForBatch(this);
        else
            world.ActivateTree(this);
    }
}

void GameObject::Attach(std::unique_ptr<Component> component, PartKind kind) {
    Component* c = component.get();
    c->gameObject_ = this;
    static_assert(Component::kUpdateHandler == 1 && Component::kLateHandler == 2 && Component::kFixedHandler == 4,
                  "AddComponent names the frame handlers a class leaves unused by these bits");
    c->unusedHandlers_ = kind.unusedFrameHandlers;
    c->ownHandlers_ = kind.ownHandlers;
    c->exactClass_ = kind.exactClass;
    if (kind.exactClass & kRectClass) everHadRect_ = true;
    components_.push_back(std::move(component));
    if (lookupCount_ > 0) ForgetLookupsChangedBy(*c, kind.finalClass);
    componentsStamp_ = NextComponentsStamp();
    if (everHadRect_) NoteNewPartForLayout((kind.exactClass & kCanvasClass) != 0);
    if (dead_) {
        Engine::Get().world().DestroyComponent(c);
        return;
    }
    Engine::Get().world().OnComponentAttached(c);
}

void GameObject::NoteNewPartForLayout(bool canvas) const {
    // A canvas makes this object's rect the canvas's own (and the canvases below it no roots):
    // every rect may change. Any other part counts for the layouts, but the sizes of other rects
    // only change when rects sit in this one (a new rect gives them a parent rect).
    if (canvas)
        LayoutInputs::Changed();
    else
        LayoutInputs::ChangedRectValues(*this);
}

void GameObject::ForgetLookups() {
    lookupCount_ = 0;
    componentsStamp_ = NextComponentsStamp();
    if (everHadRect_) LayoutInputs::Changed();   // a UI object's parts count for its layout
}

void GameObject::ForgetLookupsOfDeadPart(const Component& part) {
    lookupCount_ = 0;
    componentsStamp_ = NextComponentsStamp();
    // A whole object destroyed was told to the layouts at once (World::DestroyObject).
    if (everHadRect_ && !dead_) NotePartGoneForLayout(part);
}

void GameObject::NotePartGoneForLayout(const Component& part) const {
    // Without its canvas, the rects below belong to another one; without its rect, the rects
    // below sit in another parent rect: every rect may change.
    if (IsOfClass<Canvas>(part) || IsOfClass<RectTransform>(part)) return LayoutInputs::Changed();
    // Any other part: as if switched off, a change at this object's rect and those above.
    LayoutInputs::ChangedOn(*this);
}

void GameObject::ForgetLookupsChangedBy(const Component& part, bool finalClass) {
    // Appended last, the part is never the first of a class found before: it can only add itself
    // to the answers of the classes it is one of. For a final class that is the part's own class
    // (so none when the part's class is not final itself); any other class may be a base of it,
    // so those answers are worked out again.
    std::uint32_t kept = 0;
    if (finalClass) {
        const std::type_info& type = typeid(part);
        for (std::uint32_t i = 0; i < lookupCount_; ++i)
            if (lookups_[i].exact && *lookups_[i].type != type) lookups_[kept++] = lookups_[i];
    } else {
        for (std::uint32_t i = 0; i < lookupCount_; ++i)
            if (lookups_[i].exact) lookups_[kept++] = lookups_[i];
    }
    lookupCount_ = kept;
}

bool GameObject::ComponentUsable(const Component* c) { return !c->dead_; }

std::uint64_t GameObject::NextComponentsStamp() {
    static std::uint64_t counter = 0;
    return ++counter;
}

const GameObject::CachedLookup& GameObject::RememberLookup(const CachedLookup& lookup) const {
    // An object asked for more kinds of component than it remembers starts over.
    if (lookupCount_ >= kRememberedLookups) lookupCount_ = 0;
    CachedLookup& slot = lookups_[lookupCount_++];
    slot = lookup;
    return slot;
}

void GameObject::VisitTree(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const {
    if (dead_ || (!includeInactive && !activeInHierarchy())) return;
    // Depth first with an explicit stack, children in sibling order.
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* g = stack.back();
        stack.pop_back();
        if (!visit(*g)) return;
        const auto& kids = g->transform.children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            const GameObject* k = (*it)->gameObject();
            if (k->dead_ || (!includeInactive && !k->activeSelf_)) continue;
            stack.push_back(k);
        }
    }
}

void Destroy(GameObject* object) {
    if (object) Engine::Get().world().DestroyObject(object);
}

void Destroy(GameObject* object, float delaySeconds) {
    if (!object) return;
    Ref<GameObject> ref(object);
    Engine::Get().scheduler().AddDelayedCall(Handle{}, SecondsToMicros(delaySeconds), [ref] {
        if (GameObject* g = ref.Get()) Destroy(g);
    });
}

void Destroy(Component* component) {
    if (component) Engine::Get().world().DestroyComponent(component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Transform* root = object->transform.root();
    std::vector<GameObject*> stack{root->gameObject()};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->persistent_ = true;
        g->sceneId_ = -1;
        for (Transform* t : g->transform.children()) stack.push_back(t->gameObject());
    }
}

GameObject* Instantiate(const Template& prefab, Transform* parent) {
    World& world = Engine::Get().world();
    world.BeginBatch();
    GameObject* root = prefab ? prefab(parent) : nullptr;
    if (!root) LogError("Instantiate: the template built nothing");
    world.EndBatch();
    return root;
}

GameObject* Instantiate(const Template& prefab, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    World& world = Engine::Get().world();
    world.BeginBatch();
    GameObject* root = prefab ? prefab(parent) : nullptr;
    if (root) {
        root->transform.SetPosition(position);
        root->transform.SetRotation(rotation);
    } else {
        LogError("Instantiate: the template built nothing");
    }
    world.EndBatch();
    return root;
}

}  // namespace eng
