#pragma once
// Builds the match scene ("PruebaMapa 1") from a battle map: the match controller, the
// computer opponent, the map controller with every land state and view, the figure pool,
// the HUD and the standings bar. Tests, tools and the real scene share this construction.
#include "match/rules/MapData.h"

#include <memory>
#include <string>
#include <vector>

class Player;
struct Avatar;

struct MatchSceneOptions {
    // The map to build; empty: the shipped map assets/maps/world.json.
    std::shared_ptr<const MapData> map;
    // The seat records; empty: the run's seat records made once from the map's seats.
    std::vector<Player*> seats;
    // Creates the services object (GameManager with the avatar list, AudioManager) when the
    // run has none yet, as tests and tools need.
    bool createServicesIfMissing = true;
    // The match starts as the tutorial, as the menu's Tutorial button asks for it.
    bool tutorial = false;
    // Pacing of the battle presentation as shipped.
    float soldierSpeed = 2.5f;
    float timeBetweenWaves = 0.15f;
    float combatRestultSpeed = 5.0f;
};

// The scene's name.
inline constexpr const char* kMatchSceneName = "PruebaMapa 1";

// Builds the match scene's objects into the scene being loaded. False (with a log line) when
// the map cannot be loaded; nothing is built then.
bool BuildMatchScene(const MatchSceneOptions& options);

// The shipped map, loaded once per run; nullptr (with a log line) when it is broken.
std::shared_ptr<const MapData> ShippedMap();

// The run's seat records for a map (the same instances for every match of the run).
std::vector<Player*> SeatRecordsFor(const MapData& map);

// The run's avatar records.
std::vector<Avatar*> AvatarRecords();

// One seeded headless match on a map, the human seat played by ScriptedHuman.
struct ScriptedMatchResult {
    bool ended = false;          // victory or defeat reached
    bool won = false;
    int playerPosition = 0;
    int rounds = 0;
    long long frames = 0;
    std::string brokenInvariant; // empty when every check held
};

struct ScriptedMatchOptions {
    unsigned seed = 1;
    int opponentLevel = 0;        // stored as "lastDiff" with a loss, so the match plays at level - 1 ...
    bool lastWon = true;          // ... or, with a win, at level + 1 (capped at 4)
    long long maxFrames = 200000; // hang guard
    int hz = 60;
    std::shared_ptr<const MapData> map;
};

ScriptedMatchResult PlayScriptedMatch(const ScriptedMatchOptions& options);
