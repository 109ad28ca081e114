#pragma once
// A behaviour attached to an object. The engine calls its handlers: creation
// (Awake), enable (OnEnable, the first time after Awake), before-first-frame
// (Start), per-frame (Update), late (LateUpdate), fixed-step (FixedUpdate),
// disable, destroy, pause, focus and quit. Components also own routines and
// delayed calls, which stop with their object.
#include "engine/GameObject.h"
#include "engine/Routine.h"

#include <functional>

namespace eng {

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const { return gameObject_->transform; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return !dead_ && enabled_ && gameObject_->activeInHierarchy(); }

    template <class T>
    T* GetComponent() const { return gameObject_->GetComponent<T>(); }
    template <class T, class... Args>
    T* AddComponent(Args&&... args) { return gameObject_->AddComponent<T>(std::forward<Args>(args)...); }

    // Routines: start runs the routine at once up to its first wait.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Calls `call` after `seconds` of game time while this component lives.
    void Invoke(std::function<void()> call, float seconds);
    template <class T>
    void Invoke(void (T::*method)(), float seconds) {
        T* self = static_cast<T*>(this);
        Invoke([self, method] { (self->*method)(); }, seconds);
    }
    void CancelInvoke();
    bool IsInvoking() const;

    // Handlers.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The frame handlers a component's class does not override are known when it is added, so
    // the frame loop never calls them (one that is called anyway marks itself unused).
    virtual void Update() { unusedHandlers_ |= kUpdateHandler; }
    virtual void LateUpdate() { unusedHandlers_ |= kLateHandler; }
    virtual void FixedUpdate() { unusedHandlers_ |= kFixedHandler; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // Bumped whenever the object is deactivated or destroyed: routines started before stop.
    std::uint32_t routineEpoch() const { return routineEpoch_; }

private:
    friend class GameObject;
    friend class World;
    friend void Destroy(Component*);

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;   // OnEnable ran and no OnDisable since
    bool started_ = false;
    bool startQueued_ = false;   // has a place in the order of Start calls (startOrder_)
    bool startDue_ = false;      // in the world's list of those to look at in the next Start pass
    bool dead_ = false;
    // The handlers its class has of its own (ComponentOwnHandlers bits). With nothing to do from
    // Start on, it counts as started as soon as it is first active and enabled, with no place in
    // the order of Start calls.
    std::uint8_t ownHandlers_ = 0xff;
    bool Owns(std::uint8_t handlers) const { return (ownHandlers_ & handlers) != 0; }
    // Whether its exact class is RectTransform, Canvas or LayoutElement (GameObject's kRectClass...
    // bits), set when it is attached: asking an object for one of these compares no types.
    std::uint8_t exactClass_ = 0;
    std::uint32_t routineEpoch_ = 0;
    std::uint64_t creationOrder_ = 0;   // place among all components ever attached
    std::uint64_t startOrder_ = 0;      // place among all components ever queued for Start
    static constexpr std::uint8_t kUpdateHandler = 1, kLateHandler = 2, kFixedHandler = 4;
    std::uint8_t unusedHandlers_ = 0;
    std::uint8_t listedHandlers_ = 0;   // the frame handler lists this component is in
    std::uint8_t asleepHandlers_ = 0;   // frame handlers it asked the world not to call for now
};

}  // namespace eng
