#pragma once
// One marching unit figure: it waits for its delayed start, marches in a straight line
// from its origin march point to its target march point, and either reaches the target
// land (and tells it to count) or falls half-way in a head-on clash.
#include "engine/Component.h"
#include "engine/Records.h"
#include "match/map/Ctrl_PoolSoldados.h"

#include <cstdint>

class LandOstrane;
namespace eng {
class SpriteRenderer;
}

class Ctrl_SoldierOstrane : public eng::Component {
public:
    bool meshesShown = false;   // the figure's visible parts are shown
    eng::SpriteRenderer* srFigura = nullptr;   // the figure's picture (none headless in rule tests)
    eng::Material material;
    glm::vec3 moveToTarget{0.0f};
    int team = -1;
    bool addToLand = false;
    LandOstrane* targetLand = nullptr;
    float lerpProgress = 0.0f;
    int soldierId = 0;
    glm::vec3 startingPos{0.0f};
    bool sameTeam = false;
    Ctrl_PoolSoldados::eTipo tipo = Ctrl_PoolSoldados::eTipo::soldado;

    bool hasToUpdate() const { return hasToUpdate_; }
    // Set up and waiting for its delayed start.
    bool waitingToStart() const { return waitingToStart_; }

    void SetupSoldier(const glm::vec3& moveToTargetIn, const eng::Material& matSoldados, float timeToAwake, int teamIn,
                      int soldierIdIn, LandOstrane* targetLandIn, bool addToLandIn);
    void StartToUpdate();
    void SoldierUpdate();
    // One frame of the march, the frame's game step given (the round loop moves many figures a frame).
    void SoldierUpdate(float deltaTime);
    void HideSoldier();
    bool CheckClose() const;
    // Forgets a pending delayed start (the figure went back to its pool).
    void CancelPendingStart();
    // Counts the set-ups, starts and cancelled starts of all figures: while it stands, no figure
    // has begun to march or to wait, and none has stopped waiting.
    static std::uint64_t StartChanges() { return startChanges_; }

private:
    void ShowMeshes(bool shown);
    bool hasToUpdate_ = false;
    bool waitingToStart_ = false;
    std::uint32_t startToken_ = 0;
    static inline std::uint64_t startChanges_ = 0;
};
