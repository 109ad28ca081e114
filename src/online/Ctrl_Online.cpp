/*
 * Claims the shared Instance on waking; a duplicate returns early so the first claim stands.
 */
#include "online/Ctrl_Online.h"

#include "engine/GameObject.h"

void Ctrl_Online::Awake() {
    if (Instance && Instance.Get() != this) {
        eng::Destroy(gameObject());
        return;
    }
    Instance = eng::Ref<Ctrl_Online>(this);
    eng::DontDestroyOnLoad(gameObject());
}
