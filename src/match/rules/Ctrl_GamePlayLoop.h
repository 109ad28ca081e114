#pragma once
// The match controller: seats, lands, capital candidates, the phase value, the execution
// lists and the tunable settings; the round routine, the phase switch, the animation
// driver, order execution and the match start with its capital deal.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Records.h"
#include "engine/Routine.h"
#include "match/rules/Player.h"
#include "match/rules/TrevaskStructs.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class LandOstrane;
class Ctrl_MapLand;
class Ctrl_SoldierOstrane;
class Ctrl_ZonaPlayers;

class Ctrl_GamePlayLoop : public eng::Component {
public:
    static Ctrl_GamePlayLoop* Instance;

    static inline const std::string PP_lastDiff = "lastDiff";
    static constexpr int soldierVal = 1;
    static constexpr int horseVal = 5;
    static constexpr int tankVal = 10;

    static eng::Event<> OnStartCleanupPhase;
    static eng::Event<> OnStartAddTroopsPhase;
    static eng::Event<> OnStartAttackPhase;
    static eng::Event<> OnStartReinforcementsPhase;
    static eng::Event<> OnStartCombatPhase;
    static eng::Event<LandOstrane*> OnTeamChange;
    static eng::Event<> OnEndGame;

    bool RANDOMSETUP = false;
    bool TUTORIAL_MODE = false;
    float startTime = 0.0f;
    Ctrl_ZonaPlayers* zonaPlayers = nullptr;
    TurnPhases turnPhase = TurnPhases::AddTroops;
    TrevaskStructs::AttackPhase attackPhase = TrevaskStructs::AttackPhase::SelectFrom;
    LandOstrane* selectedLand = nullptr;
    LandOstrane* defendingSelectedLand = nullptr;
    std::vector<Player*> currentPlayers;
    std::vector<Player*> elimPlayers;
    int currentHumanPlayerId = 0;
    int currentHumanPointer = 0;
    int lastPlayerTurn = 0;
    int totalPlayers = 2;
    bool gameEnded = false;
    bool playerWon = false;
    int playerPosition = 0;
    int multPorTierraBase = 3;
    int multPorAcumulacion = 3;
    int maxPerTerritory = 30;
    int startingTroopsCount = 10;
    int territoryCap = 50;
    LandOstrane* tutoStartingLandPlayer = nullptr;
    LandOstrane* tutoStartingEnemyPlayer = nullptr;
    std::vector<LandOstrane*> allLands;
    std::vector<LandOstrane*> startingLands;
    std::vector<LandOstrane*> ShuffleLands;
    int startingCapitalPointer = 0;
    std::vector<CombatRef> allCombats;
    std::vector<CombatRef> allReinforcements;
    std::vector<CombatRef> previousCombats;
    eng::Transform* soliderSpawnPosition = nullptr;
    bool startReinforcements = false;
    bool startCombat = false;
    float soldierSpeed = 10.0f;
    float timeBetweenWaves = 0.5f;
    float combatRestultSpeed = 5.0f;
    eng::Transform* soldierPosPointParentsSpawnPoint = nullptr;
    eng::Template soldierPosPointParentsPf;
    eng::Template particlesPeleaPf;
    eng::Transform* particlesPeleaSpwanZon = nullptr;
    std::vector<Ctrl_SoldierOstrane*> attackingSoldierlist;
    eng::Color neutralColor;
    bool firstTurn = false;
    bool lockTouch = false;
    std::string PP_winOrLose = "winOrLose";

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Phases and the round routine.
    void PassPhase();

    // The older add/move panel's operations on the selection pair selectedLand (origin) and
    // defendingSelectedLand (target); nothing in the match sets that pair, so with it empty they
    // only clear it, and EndMove passes the phase.
    eng::Color GetCurrentTeamColor() const;
    eng::Color GetDefendingTeamColor() const;
    int GetSelectedLandTroops() const;
    int GetSelectedDefendingLandTroops() const;
    void ConfirmMove(int conquerModePointer);
    void CancelMove();
    void ConquerLand(int conquerModePointer);
    void EndMove();
    void ResetAttack();
    void AttackRepresentationCo() {}
    eng::Routine TurnLoopCo();

    // Orders and their execution.
    void AddMoveToPlayer(Ctrl_MapLand* fromLand, Ctrl_MapLand* toLand, int numberOfUnits);
    void RemoveMovFromPlayer(Ctrl_MapLand* landOrigen, Ctrl_MapLand* landDestino);
    bool IsThereAnAttack() const;
    void StartReinforcements();
    void StartCombat();
    void CreateParticlesPeleaAt(const glm::vec3& positionIn);

    // Match start and capital deal.
    void RandomizeStartingCity();
    void RandomizeOthers(Ctrl_MapLand* m);
    void StartGame();
    void InnitTutorialCapitals();

    Player* HumanPlayer() const;
    // Icon colour of the seat with that id (the colour of borders between two of its lands).
    eng::Color GetNumTeamColor(int id) const;
    Player* PlayerById(int id) const;
    // Rounds the routine has begun (eliminations step), for tools and tests.
    int roundsStarted() const { return roundsStarted_; }
    bool matchEnded() const { return matchEnded_; }

    // The split of a troop count into figure values, smallest first.
    static std::vector<int> SplitTroops(int n);
    // The recruits of a seat holding `lands` lands.
    int RecruitsFor(int lands) const { return multPorTierraBase * lands + multPorAcumulacion * (lands / 5); }

private:
    void EliminateSeats();
    bool EndTestFinishes();
    void ComputeRecruits();
    void OpenOrderDrawing();
    void ExecuteFriendlyMoves();
    bool DriveStep();
    bool DriveFigures(float deltaTime);
    bool DriveAllFigures(float deltaTime, std::size_t from);
    bool DriveLands();
    void ReturnFiguresToPool();
    void MergeSeatOrders(std::vector<CombatRef>& orders) const;
    void SpawnFigures(const CombatDataOstrane& order, bool battle);
    int OwnerOf(const Ctrl_MapLand* view) const;
    Player* SeatOwningOrigin(const Ctrl_MapLand* fromLand) const;

    // The lands of allLands (by index) still counting after the last pass, in list order; the
    // others stay finished until a land is notified. Valid while no land has been notified and
    // allLands has kept its length since that pass.
    std::vector<std::uint32_t> countingLands_;
    // The figures of attackingSoldierlist (by index, in list order) marching after the last pass
    // over them all, and how many were waiting for their start then. Valid while no figure has
    // been set up, started or cancelled and the list has kept its length since.
    std::vector<std::uint32_t> marchingFigures_;
    std::size_t waitingFigures_ = 0;
    std::uint64_t figuresSeenChanges_ = ~0ull;
    std::size_t figuresSeenCount_ = 0;
    std::uint64_t countingSeenNotifications_ = ~0ull;
    std::size_t countingSeenLands_ = 0;
    int roundsStarted_ = 0;
    bool matchEnded_ = false;
    bool gameStarted_ = false;
};
