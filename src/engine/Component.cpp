/*
 * Connects a component to the engine's services: the world for enabling and disabling, the
 * scheduler for routines and delayed calls. Both kinds of work are registered under this
 * component, so they can be stopped together.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/World.h"
#include "engine/ui/LayoutInputs.h"

namespace eng {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    // Setting the current value again, or touching a dead component, does nothing. Below, the flag
    // changes first, so code run by Activate or Deactivate already reads the new state.
    if (enabled == enabled_ || dead_) return;
    enabled_ = enabled;
    LayoutInputs::ChangedOn(*gameObject_);
    World& world = Engine::Get().world();
    if (enabled)
        world.Activate(this);
    else
        world.Deactivate(this);
}

RoutineHandle Component::StartCoroutine(Routine routine) { return Engine::Get().scheduler().StartRoutine(this, std::move(routine)); }

void Component::StopCoroutine(RoutineHandle handle) { Engine::Get().scheduler().StopRoutine(handle); }

void Component::StopAllCoroutines() { Engine::Get().scheduler().StopRoutinesOf(this); }

void Component::Invoke(std::function<void()> call, float seconds) {
    Engine::Get().scheduler().AddDelayedCall(handle(), SecondsToMicros(seconds), std::move(call));
}

void Component::CancelInvoke() { Engine::Get().scheduler().CancelDelayedCalls(handle()); }

bool Component::IsInvoking() const { return Engine::Get().scheduler().HasDelayedCalls(handle()); }

}  // namespace eng
