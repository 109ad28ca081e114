/*
 * Refreshes the number label on every device but reads the keys only on the owner's.
 */
#include "online/Ctrl_PlayerNetcode.h"

#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Time.h"

#include <string>

void Ctrl_PlayerNetcode::OnNetworkSpawn() {
    if (IsOwner()) myPlayer = eng::Ref<Ctrl_PlayerNetcode>(this);
}

void Ctrl_PlayerNetcode::OnNetworkDespawn() {
    // Other players despawn too; the check keeps them from clearing this device's own reference.
    if (myPlayer.Get() == this) myPlayer = {};
}

void Ctrl_PlayerNetcode::Update() {
    if (txtNum) txtNum->SetText(std::to_string(iNum.Value()));
    if (!IsOwner()) return;
    float direction = 0.0f;
    // D wins when both keys are held.
    if (eng::Input::GetKey('d')) direction = 1.0f;
    else if (eng::Input::GetKey('a')) direction = -1.0f;
    // Scaled by frame time: a 0.02 s frame moves 0.06 units.
    transform().SetLocalPositionXY(transform().localPosition().x + direction * kSpeed * eng::Time::deltaTime(), transform().localPosition().y);
}

void Ctrl_PlayerNetcode::CambiarNum() { iNum.SetValue(eng::Random::Range(0, 100)); }
