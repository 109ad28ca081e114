#pragma once
// An object of a scene: a name, an active flag, a transform in a hierarchy and a
// list of components. Objects are created through GameObject::Create (owned by the
// engine's world) and removed with Destroy: they read as dead at once and are freed
// at the end of the frame.
#include "engine/Object.h"
#include "engine/Transform.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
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
    bool activeInHierarchy() const;
    void SetActive(bool active);

    bool persistent() const { return persistent_; }
    int sceneId() const { return sceneId_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && ComponentUsable(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && ComponentUsable(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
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
            for (T* t : g.GetComponents<T>()) out.push_back(t);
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

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend void Destroy(GameObject*);
    friend void DontDestroyOnLoad(GameObject*);

    GameObject() = default;
    void Attach(std::unique_ptr<Component> component);
    static bool ComponentUsable(const Component* c);
    void OnParentChanged(bool wasActiveInHierarchy);
    // Calls visit on this object and its descendants in depth-first order until it returns false.
    void VisitTree(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const;

    bool activeSelf_ = true;
    bool persistent_ = false;
    bool dead_ = false;
    int sceneId_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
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
