#pragma once
// An object of a scene: a name, an active flag, a transform in a hierarchy and a
// list of components. Objects are created through GameObject::Create (owned by the
// engine's world) and removed with Destroy: they read as dead at once and are freed
// at the end of the frame.
#include "engine/Object.h"
#include "engine/Transform.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace eng {

class Component;
class World;

class GameObject final : public Object {
public:
    // Creates an object in the scene being built (or the active scene), under `parent`.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // Finds a live, active object by name anywhere.
    static GameObject* Find(std::string_view name);

    ~GameObject() override;

    std::string name;
    std::string tag;
    int layer = 0;
    Transform transform{this};

    bool activeSelf() const { return activeSelf_; }
    // Inline: the frame loop asks this of every component in every pass.
    // Remembered until any object's active flag or parent changes (asked many times a frame).
    bool activeInHierarchy() const {
        if (activeSeenAt_ == HierarchyStamp()) return activeInHierarchy_;
        const Transform* parent = transform.parent();
        activeInHierarchy_ = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy());
        activeSeenAt_ = HierarchyStamp();
        return activeInHierarchy_;
    }
    // Changes whenever an object is switched on or off or moved to another parent.
    static std::uint64_t& HierarchyStamp() {
        static std::uint64_t stamp = 1;
        return stamp;
    }
    void SetActive(bool active);

    bool persistent() const { return persistent_; }
    // Whether a UI rect was ever attached to this object (it stays true when the rect goes).
    bool everHadRect() const { return everHadRect_; }
    int sceneId() const { return sceneId_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }

    // Answers are remembered per type until a component is added or removed, so asking
    // again each frame costs a short scan instead of a cast over every component.
    template <class T>
    T* GetComponent() const {
        return static_cast<T*>(Lookup<T>().found);
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        AppendComponents(out);
        return out;
    }
    // Adds this object's components of type T to `out` (no list of its own).
    template <class T>
    void AppendComponents(std::vector<T*>& out) const {
        const CachedLookup& known = Lookup<T>();
        if (!known.found) return;
        if (!known.several) {
            out.push_back(static_cast<T*>(known.found));
            return;
        }
        for (auto& c : components_)
            if (auto* t = CastTo<T>(c.get()); t && ComponentUsable(c.get())) out.push_back(t);
    }
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // Most answers sit on the object itself: the walk below starts only when it has none.
        if (!dead_ && (includeInactive || activeInHierarchy()))
            if (T* own = GetComponent<T>()) return own;
        T* found = nullptr;
        VisitTree(includeInactive, [&](const GameObject& g) {
            if (!found) found = g.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitTree(includeInactive, [&](const GameObject& g) {
            g.AppendComponents(out);
            return true;
        });
        return out;
    }
    // This object first, then its parents.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Changes whenever a component is added or removed; never repeats, across all objects,
    // so a remembered (object, stamp) pair safely stands for "the same components as then".
    std::uint64_t componentsStamp() const { return componentsStamp_; }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend void Destroy(GameObject*);
    friend void DontDestroyOnLoad(GameObject*);

    // GetComponent answers by type: the first usable component of the type (null: none),
    // and whether there are more of it.
    struct CachedLookup {
        const std::type_info* type;
        void* found;
        bool several;
    };
    // A component as a T, or null. A final component class has no subclasses: comparing the
    // exact type answers as the cast would, at a fraction of its cost.
    // For any other class, the component's own class is remembered once it proved to be a T or
    // not (class relations never change), so scanning an object's components mostly casts nothing:
    // a class known to be a T is converted as the cast would (a component class holds one
    // Component, not a virtual base), a class known not to be one is skipped.
    template <class T, class C>
    static T* CastTo(C* c) {
        if constexpr (std::is_final_v<T> && std::is_base_of_v<C, T>) {
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        } else {
            thread_local std::vector<const std::type_info*> isT, notT;
            const std::type_info* type = &typeid(*c);
            if constexpr (std::is_base_of_v<C, T>)
                for (const std::type_info* known : isT)
                    if (known == type) return static_cast<T*>(c);
            for (const std::type_info* known : notT)
                if (known == type) return nullptr;
            T* t = dynamic_cast<T*>(c);
            (t ? isT : notT).push_back(type);
            return t;
        }
    }
    template <class T>
    const CachedLookup& Lookup() const {
        const std::type_info* type = &typeid(T);
        for (const CachedLookup *e = lookups_.data(), *end = e + lookupCount_; e != end; ++e)
            if (e->type == type) return *e;
        CachedLookup e{type, nullptr, false};
        for (auto& c : components_)
            if (auto* t = CastTo<T>(c.get()); t && ComponentUsable(c.get())) {
                if (e.found) {
                    e.several = true;
                    break;
                }
                e.found = t;
            }
        return RememberLookup(e);
    }
    // Defined apart, so a new object is not zeroed first (the answers' table stays unwritten until used).
    GameObject();
    void Attach(std::unique_ptr<Component> component);
    static bool ComponentUsable(const Component* c);
    // Forgets the remembered GetComponent answers (a component came or went).
    void ForgetLookups();
    // A component just attached: tells the layouts (only UI objects count).
    void NoteNewPartForLayout(const Component& part) const;
    static std::uint64_t NextComponentsStamp();
    const CachedLookup& RememberLookup(const CachedLookup& lookup) const;
    void OnParentChanged(bool wasActiveInHierarchy);
    // Calls visit on this object and its descendants in depth-first order until it returns false.
    void VisitTree(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const;

    bool activeSelf_ = true;
    mutable bool activeInHierarchy_ = true;
    mutable std::uint64_t activeSeenAt_ = 0;
    bool persistent_ = false;
    bool everHadRect_ = false;   // a rect component was attached at some time (changes then count for layout)
    bool dead_ = false;
    int sceneId_ = 0;
    std::uint64_t creationOrder_ = 0;   // place among all objects ever made (the world's list keeps this order)
    std::vector<std::unique_ptr<Component>> components_;
    // The answers remembered, in the object itself (no allocation for them).
    static constexpr std::size_t kRememberedLookups = 16;
    mutable std::array<CachedLookup, kRememberedLookups> lookups_;
    mutable std::uint32_t lookupCount_ = 0;
    std::uint64_t componentsStamp_ = NextComponentsStamp();
};

// Destroys an object with its children (marked dead now, freed at the end of the frame).
void Destroy(GameObject* object);
// Destroys an object after a delay in game seconds.
void Destroy(GameObject* object, float delaySeconds);
// Removes one component.
void Destroy(Component* component);
// Keeps the object's root alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

// A template: a function that builds an object tree under the given parent and returns its root.
using Template = std::function<GameObject*(Transform* parent)>;
// Builds a fresh tree from a template; creation handlers run once the whole tree exists.
GameObject* Instantiate(const Template& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Template& prefab, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

}  // namespace eng
