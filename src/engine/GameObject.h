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

class Canvas;
class Component;
class LayoutElement;
class RectTransform;
class World;

// The components of one object, in the order they were attached. The first few are held inside
// the object itself (most objects have no more than four), so a new object with a handful of
// parts makes no list of its own on the heap; more than that move to a heap vector. Owns its
// components and destroys them first to last. (A template only so that its members are compiled
// where a component is a complete class.)
template <class Part>
class PartList {
public:
    using Owned = std::unique_ptr<Part>;
    PartList() = default;
    ~PartList() { Reset(); }
    PartList(const PartList&) = delete;
    PartList& operator=(const PartList&) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Owned& operator[](std::size_t i) { return data_[i]; }
    const Owned& operator[](std::size_t i) const { return data_[i]; }
    Owned* begin() { return data_; }
    Owned* end() { return data_ + size_; }
    const Owned* begin() const { return data_; }
    const Owned* end() const { return data_ + size_; }
    const Owned& front() const { return data_[0]; }
    const Owned& back() const { return data_[size_ - 1]; }

    void push_back(Owned part) {
        if (size_ == kHeld) MoveToHeap();
        if (data_ == held_.data()) {
            held_[size_] = std::move(part);
        } else {
            heap_.push_back(std::move(part));
            data_ = heap_.data();
        }
        ++size_;
    }
    // Destroys the entries for which `pred` holds, keeping the order of the others; true when any went.
    template <class P>
    bool EraseIf(P pred) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < size_; ++i) {
            if (pred(data_[i])) continue;
            if (kept != i) data_[kept] = std::move(data_[i]);
            ++kept;
        }
        if (kept == size_) return false;
        for (std::size_t i = kept; i < size_; ++i) data_[i].reset();
        if (data_ != held_.data()) heap_.resize(kept);
        size_ = kept;
        return true;
    }

private:
    static constexpr std::size_t kHeld = 4;
    void MoveToHeap() {
        heap_.reserve(2 * kHeld);
        for (Owned& part : held_) heap_.push_back(std::move(part));
        data_ = heap_.data();
    }
    void Reset() {
        for (std::size_t i = 0; i < size_; ++i) data_[i].reset();
        size_ = 0;
    }
    std::array<Owned, kHeld> held_;
    std::vector<Owned> heap_;
    Owned* data_ = held_.data();
    std::size_t size_ = 0;
};
using ComponentList = PartList<Component>;

// The handlers a component's class has of its own, as bits (known when the part is added): the
// world does not call Component's empty ones. The last bit stands for anything to do from Start
// on (a Start, a frame handler or an application handler of its own).
struct ComponentOwnHandlers {
    static constexpr std::uint8_t kAwake = 1, kOnEnable = 2, kOnDisable = 4, kOnDestroy = 8, kWorkFromStartOn = 16;
};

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
        return WorkOutActiveInHierarchy();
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
        Attach(std::move(owned), PartKind{std::is_final_v<T>, ExactClassBit<T>(), UnusedFrameHandlersOf<T>(), OwnHandlersOf<T>()});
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

    const ComponentList& components() const { return components_; }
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
        bool exact;   // the type is a final component class: only parts of that very class are one
    };
    // Which classes are and which are not one of a given class, learnt from casts (class
    // relations never change): a small open-addressed table keyed by the address of a class's
    // type_info. Once it is three quarters full, classes met later are cast every time.
    class ClassAnswers {
    public:
        enum Answer : std::uint8_t { kUnknown, kIsOne, kIsNotOne };
        Answer Find(const std::type_info* type) const {
            for (std::size_t i = Home(type);; i = (i + 1) % kSlots) {
                if (slots_[i].type == type) return slots_[i].answer;
                if (!slots_[i].type) return kUnknown;
            }
        }
        void Learn(const std::type_info* type, bool isOne) {
            if (used_ >= kSlots * 3 / 4) return;
            std::size_t i = Home(type);
            while (slots_[i].type) i = (i + 1) % kSlots;
            slots_[i] = {type, isOne ? kIsOne : kIsNotOne};
            ++used_;
        }

    private:
        static constexpr std::size_t kSlots = 64;
        static std::size_t Home(const std::type_info* type) {
            return (reinterpret_cast<std::uintptr_t>(type) >> 3) % kSlots;
        }
        struct Slot {
            const std::type_info* type;
            Answer answer;
        };
        std::array<Slot, kSlots> slots_{};
        std::size_t used_ = 0;
    };
    // The answers kept for one asking class (Tag) on this thread, made when first asked: a
    // table in place for every asking class would sit in the thread-local block of every
    // thread (audio, downloads, the SDKs' threads), about 1 KB per class and thread.
    template <class Tag>
    static ClassAnswers& AnswersFor() {
        thread_local std::unique_ptr<ClassAnswers> answers;
        if (!answers) [[unlikely]]
            answers = std::make_unique<ClassAnswers>();
        return *answers;
    }
    template <class T, class C>
    struct CastTag {};
    template <class T>
    struct ClassTag {};
    // A component as a T, or null. A final component class has no subclasses: comparing the
    // exact type answers as the cast would, at a fraction of its cost.
    // For any other class, the component's own class is remembered once it proved to be a T or
    // not, so scanning an object's components mostly casts nothing: a class known to be a T is
    // converted as the cast would (a component class holds one Component, not a virtual base),
    // a class known not to be one is skipped.
    template <class T, class C>
    static T* CastTo(C* c) {
        if constexpr (std::is_final_v<T> && std::is_base_of_v<C, T>) {
            return IsOfClass<T>(*c) ? static_cast<T*>(c) : nullptr;
        } else {
            ClassAnswers& known = AnswersFor<CastTag<T, C>>();
            const std::type_info* type = &typeid(*c);
            switch (known.Find(type)) {
                case ClassAnswers::kIsNotOne:
                    return nullptr;
                case ClassAnswers::kIsOne:
                    if constexpr (std::is_base_of_v<C, T>)
                        return static_cast<T*>(c);
                    else
                        return dynamic_cast<T*>(c);
                case ClassAnswers::kUnknown:
                    break;
            }
            T* t = dynamic_cast<T*>(c);
            known.Learn(type, t != nullptr);
            return t;
        }
    }
    // Whether the object's own class is T. The same class has the same type_info here (one
    // address); classes found to differ are remembered, since comparing two type_infos of
    // different classes compares their names.
    template <class T, class C>
    static bool IsOfClass(const C& object) {
        // A rect, a canvas or a layout element is known as one from the moment it is attached.
        if constexpr (std::is_same_v<C, Component> && ExactClassBit<T>() != 0)
            return (object.exactClass_ & ExactClassBit<T>()) != 0;
        const std::type_info& type = typeid(object);
        return &type == &typeid(T) || IsOfClassByName<T>(type);
    }
    template <class T>
    [[gnu::noinline]] static bool IsOfClassByName(const std::type_info& type) {
        ClassAnswers& known = AnswersFor<ClassTag<T>>();
        switch (known.Find(&type)) {
            case ClassAnswers::kIsOne:
                return true;
            case ClassAnswers::kIsNotOne:
                return false;
            case ClassAnswers::kUnknown:
                break;
        }
        const bool same = type == typeid(T);
        known.Learn(&type, same);
        return same;
    }
    template <class T>
    const CachedLookup& Lookup() const {
        const std::type_info* type = &typeid(T);
        for (const CachedLookup *e = lookups_.data(), *end = e + lookupCount_; e != end; ++e)
            if (e->type == type) return *e;
        return FindAndRemember<T>();
    }
    // The answer for T worked out from the components (out of line: the remembered answers above
    // are what is asked again and again).
    template <class T>
    [[gnu::noinline]] const CachedLookup& FindAndRemember() const {
        CachedLookup e{&typeid(T), nullptr, false, std::is_final_v<T> && std::is_base_of_v<Component, T>};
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
    // What AddComponent knows of a new part's exact class: whether it has no subclasses (then it
    // may be a class asked for by name), whether it is one of the ExactClassBit classes, the frame handlers it
    // leaves to Component (bits as Component's kUpdateHandler...), and the other handlers it has
    // of its own (OwnHandlers bits).
    struct PartKind {
        bool finalClass;
        std::uint8_t exactClass;
        std::uint8_t unusedFrameHandlers;
        std::uint8_t ownHandlers;
    };
    // The final classes asked for most, which a component notes itself as when attached
    // (Component's exactClass_ bits).
    static constexpr std::uint8_t kRectClass = 1, kCanvasClass = 2, kLayoutElementClass = 4;
    template <class T>
    static constexpr std::uint8_t ExactClassBit() {
        if constexpr (std::is_same_v<T, RectTransform>)
            return kRectClass;
        else if constexpr (std::is_same_v<T, Canvas>)
            return kCanvasClass;
        else if constexpr (std::is_same_v<T, LayoutElement>)
            return kLayoutElementClass;
        else
            return 0;
    }
    template <class T>
    static constexpr std::uint8_t UnusedFrameHandlersOf() {
        return static_cast<std::uint8_t>((KeepsBaseUpdate<T> ? 1 : 0) | (KeepsBaseLateUpdate<T> ? 2 : 0) |
                                         (KeepsBaseFixedUpdate<T> ? 4 : 0));
    }
    template <class T>
    static constexpr std::uint8_t OwnHandlersOf() {
        using H = ComponentOwnHandlers;
        const bool workFromStartOn = !(KeepsBaseStart<T> && UnusedFrameHandlersOf<T>() == 7 && KeepsBaseApplicationHandlers<T>);
        return static_cast<std::uint8_t>((KeepsBaseAwake<T> ? 0 : H::kAwake) | (KeepsBaseOnEnable<T> ? 0 : H::kOnEnable) |
                                         (KeepsBaseOnDisable<T> ? 0 : H::kOnDisable) |
                                         (KeepsBaseOnDestroy<T> ? 0 : H::kOnDestroy) |
                                         (workFromStartOn ? H::kWorkFromStartOn : 0));
    }
    // Whether a component class keeps Component's own (empty) handler: naming the handler through
    // the class then gives Component's member. A handler of its own, or one that cannot be named
    // from here (declared private, or ambiguous), counts as its own.
    template <class T>
    static constexpr bool KeepsBaseAwake = requires { requires std::is_same_v<decltype(&T::Awake), void (Component::*)()>; };
    template <class T>
    static constexpr bool KeepsBaseOnEnable =
        requires { requires std::is_same_v<decltype(&T::OnEnable), void (Component::*)()>; };
    template <class T>
    static constexpr bool KeepsBaseOnDisable =
        requires { requires std::is_same_v<decltype(&T::OnDisable), void (Component::*)()>; };
    template <class T>
    static constexpr bool KeepsBaseOnDestroy =
        requires { requires std::is_same_v<decltype(&T::OnDestroy), void (Component::*)()>; };
    template <class T>
    static constexpr bool KeepsBaseStart = requires { requires std::is_same_v<decltype(&T::Start), void (Component::*)()>; };
    template <class T>
    static constexpr bool KeepsBaseUpdate = requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; };
    template <class T>
    static constexpr bool KeepsBaseLateUpdate =
        requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; };
    template <class T>
    static constexpr bool KeepsBaseFixedUpdate =
        requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>; };
    template <class T>
    static constexpr bool KeepsBaseApplicationHandlers = requires {
        requires std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)>;
        requires std::is_same_v<decltype(&T::OnApplicationFocus), void (Component::*)(bool)>;
        requires std::is_same_v<decltype(&T::OnApplicationQuit), void (Component::*)()>;
    };
    void Attach(std::unique_ptr<Component> component, PartKind kind);
    static bool ComponentUsable(const Component* c);
    // Forgets the remembered GetComponent answers (a component came or went).
    void ForgetLookups();
    // The same for a part just destroyed, telling the layouts only what its loss can change.
    void ForgetLookupsOfDeadPart(const Component& part);
    void NotePartGoneForLayout(const Component& part) const;
    // Forgets the answers a new part may change (those of the classes it could be one of).
    void ForgetLookupsChangedBy(const Component& part, bool finalClass);
    // A component just attached: tells the layouts (only UI objects count).
    void NoteNewPartForLayout(bool canvas) const;
    static std::uint64_t NextComponentsStamp();
    const CachedLookup& RememberLookup(const CachedLookup& lookup) const;
    void OnParentChanged(bool wasActiveInHierarchy);
    // activeInHierarchy after a change anywhere: this object's flag and its parents' (out of line,
    // so that the callers of the remembered answer stay small).
    bool WorkOutActiveInHierarchy() const;
    // Keeps the remembered activity right after this object's own flag changed.
    void NoteActiveFlagChanged();
    // Calls visit on this object and its descendants in depth-first order until it returns false.
    void VisitTree(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const;

    bool activeSelf_ = true;
    mutable bool activeInHierarchy_ = true;
    mutable std::uint64_t activeSeenAt_ = 0;
    bool persistent_ = false;
    bool everHadRect_ = false;   // a rect component was attached at some time (changes then count for layout)
    bool dead_ = false;
    bool removalTold_ = false;   // destroyed, and the layouts were told by its rect or one above
    int sceneId_ = 0;
    std::uint64_t creationOrder_ = 0;   // place among all objects ever made (the world's list keeps this order)
    ComponentList components_;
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
