/*
 * Carries one figure from its set-up to the end of its march. SetupSoldier stores the route and
 * either starts the march at once or leaves a delayed call to do it. While hasToUpdate() holds,
 * the round loop calls SoldierUpdate, which ends the march through HideSoldier. The static
 * startChanges_ counter, shared by all figures, tells that loop when its notes on who marches or
 * waits are out of date.
 */
#include "match/map/Ctrl_SoldierOstrane.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/scene/SpriteRenderer.h"
#include "match/map/Ctrl_Map.h"
#include "match/rules/Ctrl_GamePlayLoop.h"
#include "match/rules/LandOstrane.h"
#include "shell/AudioManager.h"

#include <algorithm>

void Ctrl_SoldierOstrane::SetupSoldier(const glm::vec3& moveToTargetIn, const eng::Material& matSoldados,
                                       float timeToAwake, int teamIn, int soldierIdIn, LandOstrane* targetLandIn,
                                       bool addToLandIn) {
    ++startChanges_;
    ShowMeshes(false);
    // The march starts from wherever the figure stands now, so the caller has to place it before
    // set-up.
    startingPos = transform().position();
    soldierId = soldierIdIn;
    moveToTarget = moveToTargetIn;
    material = matSoldados;
    if (srFigura) {
        srFigura->color = matSoldados.color;
        // The figure faces its march direction.
        srFigura->flipX = moveToTarget.x < startingPos.x;
    }
    targetLand = targetLandIn;
    team = teamIn;
    addToLand = addToLandIn;
    hasToUpdate_ = false;
    if (targetLand) sameTeam = team == targetLand->currentTeamId;
    lerpProgress = 0.0f;
    // A delayed call left over from an earlier set-up or a cancelled one holds an older token and
    // does nothing when it fires.
    const std::uint32_t token = ++startToken_;
    if (timeToAwake != 0.0f) {
        waitingToStart_ = true;
        Invoke([this, token] {
            if (token == startToken_ && waitingToStart_) StartToUpdate();
        }, timeToAwake);
    } else {
        StartToUpdate();
    }
}

void Ctrl_SoldierOstrane::StartToUpdate() {
    ++startChanges_;
    waitingToStart_ = false;
    ShowMeshes(true);
    hasToUpdate_ = true;
}

void Ctrl_SoldierOstrane::ShowMeshes(bool shown) {
    meshesShown = shown;
    if (srFigura) srFigura->SetEnabled(shown);
    for (eng::Transform* part : transform().children())
        if (part->gameObject()->activeSelf() != shown) part->gameObject()->SetActive(shown);
}

void Ctrl_SoldierOstrane::CancelPendingStart() {
    ++startChanges_;
    ++startToken_;
    waitingToStart_ = false;
    hasToUpdate_ = false;
}

void Ctrl_SoldierOstrane::SoldierUpdate() { SoldierUpdate(eng::Time::deltaTime()); }

void Ctrl_SoldierOstrane::SoldierUpdate(float deltaTime) {
    // Progress is a fraction of the route, not a distance, so long and short marches take equally
    // long: at speed 10 a full route takes 0.1 s.
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    const float speed = loop ? loop->soldierSpeed : 10.0f;
    lerpProgress += speed * deltaTime;
    const float t = std::clamp(lerpProgress, 0.0f, 1.0f);
    transform().SetPosition(startingPos + (moveToTarget - startingPos) * t);
    if (addToLand) {
        if (lerpProgress >= 1.0f) {
            HideSoldier();
            if (!sameTeam && loop) loop->CreateParticlesPeleaAt(transform().position());
        }
    } else if (lerpProgress >= 0.5f) {
        HideSoldier();
        if (loop) loop->CreateParticlesPeleaAt(transform().position());
    }
}

void Ctrl_SoldierOstrane::HideSoldier() {
    if (Ctrl_Map::Instance && !Ctrl_Map::Instance->ac_pelea.empty() && AudioManager::Instance) {
        const auto& clips = Ctrl_Map::Instance->ac_pelea;
        AudioManager::Instance->PlaySound(clips[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(clips.size())))],
                                          1.0f, true);
    }
    // The figure stops before the land is told, so whatever the land does in reply sees a finished
    // march.
    gameObject()->SetActive(false);
    hasToUpdate_ = false;
    if (addToLand && targetLand) targetLand->NotifySoldier();
}

bool Ctrl_SoldierOstrane::CheckClose() const {
    return transform().localScale().x >= glm::length(moveToTarget - transform().position());
}
