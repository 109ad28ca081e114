/*
 * Turns map data into a playable match scene, and can also play a whole match without a window to
 * check the rules. BuildMatchScene takes a scaled copy of the map, creates the game loop, map
 * controller, HUD, soldier pool and lands, and joins them by plain pointers. Avatars, seat
 * records, the shipped map and the last drawn map sit in function statics, so they outlast a
 * single scene. PlayScriptedMatch installs preferences held in memory, builds the same scene with
 * a scripted player, and steps it frame by frame while testing the troop counts.
 */
#include "scenes/MatchScene.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/headless/HeadlessRunner.h"
#include "match/rules/MatchPrefs.h"
#include "match/ui/ScriptedHuman.h"
#include "match/ai/Ctrl_IAOstrane.h"
#include "match/map/Ctrl_CNumDetector.h"
#include "match/map/Ctrl_Map.h"
#include "match/map/Ctrl_MapLand.h"
#include "match/map/Ctrl_PoolSoldados.h"
#include "match/rules/Ctrl_GamePlayLoop.h"
#include "match/rules/LandOstrane.h"
#include "match/ui/Ctrl_UIGame.h"
#include "match/ui/Ctrl_UIGamePlayOstrane.h"
#include "match/ui/Ctrl_ZonaPlayers.h"
#include "shell/AudioManager.h"
#include "shell/Avatar.h"
#include "shell/GameManager.h"
#include "shell/GameTextsContainer.h"
#include "shell/SoundClips.h"
#include "scenes/MatchHud.h"
#include "scenes/MatchPictures.h"
#include "scenes/MatchViews.h"
#include "scenes/UiKit.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

eng::Color ToColor(const MapColor& c) { return {c.r, c.g, c.b, c.a}; }

// The map as the scene draws it: every place and distance of the file at the drawing scale.
std::shared_ptr<const MapData> AtDrawingScale(const MapData& file) {
    const float s = matchviews::kWorldScale;
    // Works on a copy: the caller's map keeps its own scale, and DrawnMapFor compares against that
    // unscaled form.
    auto drawn = std::make_shared<MapData>(file);
    drawn->worldWidth *= s;
    drawn->worldHeight *= s;
    for (MapLand& land : drawn->lands) {
        for (glm::vec2& p : land.polygon) p *= s;
        land.badge *= s;
        for (glm::vec2& p : land.marchPoints) p *= s;
        for (MapDecoration& d : land.decorations) d.at *= s;
    }
    // Offsets must be scaled before the loop below, which asks ViewPolygon for the outline of each
    // view.
    for (MapView& view : drawn->views) view.offset *= s;
    // The box of every drawn view (also for maps made in code, which never went through the loader).
    bool first = true;
    for (const MapView& view : drawn->views)
        for (glm::vec2 p : drawn->ViewPolygon(view.id)) {
            // The first point replaces the bounds copied from the file, which are still unscaled;
            // later points widen them. A map whose views have no points keeps the copied bounds.
            drawn->bounds.min = first ? p : glm::min(drawn->bounds.min, p);
            drawn->bounds.max = first ? p : glm::max(drawn->bounds.max, p);
            first = false;
        }
    return drawn;
}

// The map as the scenes draw it, with what every scene built from it derives from the map alone:
// the shape of every view and the shared borders.
struct DrawnMap {
    MapData file;                              // what it was made from
    std::shared_ptr<const MapData> map;        // at the drawing scale
    std::vector<matchviews::ViewShape> views;  // by view id
    std::vector<matchviews::BorderLine> borders;
};

std::unique_ptr<DrawnMap> Draw(const MapData& file) {
    auto drawn = std::make_unique<DrawnMap>();
    drawn->file = file;
    drawn->map = AtDrawingScale(file);
    // Shapes are appended in the order of the views but read by view id in BuildLands, so the
    // views must be stored in id order.
    for (const MapView& view : drawn->map->views) drawn->views.push_back(matchviews::ShapeOfView(*drawn->map, view.id));
    drawn->borders = matchviews::BorderLines(*drawn->map);
    return drawn;
}

// The drawn map of the last scene is kept for the next: a new match mostly starts on the same
// map. Any other map, or the same one changed in the meantime, is drawn afresh.
const DrawnMap& DrawnMapFor(const MapData& file) {
    static std::unique_ptr<DrawnMap> last;
    // Compares with the unscaled copy kept in the drawn map. Replacing it destroys the previous
    // DrawnMap, so a reference returned earlier ends when a different map is drawn; whoever needs
    // the map longer must hold its shared pointer.
    if (!last || !SameBits(last->file, file)) last = Draw(file);
    return *last;
}

// The run's services object, created when there is none yet (tools, tests).
GameManager* CreateServices() {
    // Services that already exist are returned untouched, with their avatars and texts as they
    // are.
    if (GameManager::Instance) return GameManager::Instance.Get();
    eng::GameObject* services = eng::GameObject::Create("GameManager");
    eng::DontDestroyOnLoad(services);
    auto* gm = services->AddComponent<GameManager>();
    gm->lAvatares = AvatarRecords();
    // AvatarRecords returns four entries, so front() has something to return.
    gm->avatarSelect = gm->lAvatares.front();
    gm->textsContainer_ = services->AddComponent<GameTextsContainer>();
    if (!AudioManager::Instance) services->AddComponent<AudioManager>();
    return gm;
}

// Builds one land state per land and one view per map view; returns the views by id.
std::vector<Ctrl_MapLand*> BuildLands(const DrawnMap& drawn, eng::Transform* parent, std::vector<LandOstrane*>& lands) {
    const MapData& map = *drawn.map;
    // Sized up front and filled by id, so the passes below can store and look up views in any
    // order.
    std::vector<Ctrl_MapLand*> views(map.views.size(), nullptr);
    lands.assign(map.lands.size(), nullptr);
    for (const MapLand& ml : map.lands) {
        // The main view and the land state share one object. Copies get their own object in the
        // next pass, without a second LandOstrane, so troops and owner exist once per land.
        const MapView& mv = map.MainView(ml.id);
        eng::GameObject* go = eng::GameObject::Create(ml.name, parent);
        auto* view = go->AddComponent<Ctrl_MapLand>();
        auto* land = go->AddComponent<LandOstrane>();
        land->landID = ml.name;
        land->currentTeamId = ml.initialOwner;
        land->currentTroops = ml.initialTroops;
        land->isNeutral = ml.initialOwner == -1;
        lands[static_cast<std::size_t>(ml.id)] = land;
        views[static_cast<std::size_t>(mv.id)] = view;
    }
    for (const MapView& mv : map.views) {
        if (!mv.isCopy) continue;
        const MapLand& ml = map.lands[static_cast<std::size_t>(mv.land)];
        eng::GameObject* go = eng::GameObject::Create(ml.name + " (copy)", parent);
        auto* view = go->AddComponent<Ctrl_MapLand>();
        view->IS_CLONE = true;
        views[static_cast<std::size_t>(mv.id)] = view;
    }
    for (const MapLand& ml : map.lands) {
        LandOstrane* land = lands[static_cast<std::size_t>(ml.id)];
        // Starts at 1: a land with views {4, 9} lists view 9, and a land with a single view gets
        // an empty list.
        for (std::size_t i = 1; i < ml.views.size(); ++i)
            land->landRepresentationList.push_back(views[static_cast<std::size_t>(ml.views[i])]);
    }
    // A separate pass, because links may point to views with a higher id; by now each slot has
    // been given its object.
    for (const MapView& mv : map.views) {
        Ctrl_MapLand* view = views[static_cast<std::size_t>(mv.id)];
        const matchviews::ViewShape& shape = drawn.views[static_cast<std::size_t>(mv.id)];
        const glm::vec2 centre = shape.centre;
        // The view is placed before its badge is created under it; moving the parent afterwards
        // would carry the badge away from its spot.
        view->transform().SetPosition({centre.x, centre.y, 0.0f});
        eng::GameObject* badge = eng::GameObject::Create("Badge", &view->transform());
        const glm::vec2 b = map.ViewBadge(mv.id);
        badge->transform.SetPosition({b.x, b.y, 0.0f});
        view->numDetector = badge->AddComponent<Ctrl_CNumDetector>();
        view->numDetector->mapLand = view;
        matchviews::DecorateView(map, mv.id, shape, *view);
        // Links are view ids, not land ids, so a copy connects to the neighbours listed for that
        // copy.
        for (int link : mv.links) view->lConexiones.push_back({views[static_cast<std::size_t>(link)]});
    }
    // Every view's land state, as the views take it when they are created (borders need it now).
    for (const MapView& mv : map.views)
        views[static_cast<std::size_t>(mv.id)]->landData = lands[static_cast<std::size_t>(mv.land)];
    matchviews::BuildBorders(drawn.borders, views, parent);
    return views;
}

eng::Template MarchPointTemplate(const MapLand& sample) {
    // Copied into the returned function, so the template stays usable after the map it came from
    // is gone.
    std::vector<glm::vec2> points = sample.marchPoints;
    // A land with fewer than three points, say two, gives up its own points for this vertical row
    // of three.
    if (points.size() < 3) points = {{0.0f, -0.3f}, {0.0f, 0.0f}, {0.0f, 0.3f}};
    return [points](eng::Transform* parent) {
        eng::GameObject* group = eng::GameObject::Create("MarchPoints", parent);
        // Local positions, so the whole formation moves with its group.
        for (const glm::vec2& p : points)
            eng::GameObject::Create("Point", &group->transform)->transform.SetLocalPosition({p.x, p.y, 0.0f});
        return group;
    };
}

}  // namespace

// The records are owned here for the whole run. Each call builds a new list, but the pointers in
// it lead to the same four avatars, so they can be compared and kept across scenes.
std::vector<Avatar*> AvatarRecords() {
    static std::vector<std::unique_ptr<Avatar>> records = [] {
        std::vector<std::unique_ptr<Avatar>> out;
        const char* names[] = {"Brastok", "Ysmerai", "Dorwent", "Halvira"};
        for (int i = 0; i < 4; ++i) {
            auto a = std::make_unique<Avatar>();
            // Counts from 1 in both the enum and the picture name: index 0 becomes avatar value 1
            // with avatar_1.
            a->avatar = static_cast<Avatar::eAvatar>(i + 1);
            a->sNombre = names[i];
            a->img = scenes::ui::PictureNamed("avatar_" + std::to_string(i + 1));
            out.push_back(std::move(a));
        }
        return out;
    }();
    std::vector<Avatar*> list;
    for (auto& a : records) list.push_back(a.get());
    return list;
}

std::vector<Player*> SeatRecordsFor(const MapData& map) {
    static std::map<std::string, std::vector<std::unique_ptr<Player>>> bySeats;
    // The key joins name and seat count, so a map called demo with 4 seats uses demo/4. The
    // records are made on the first request for a key and handed out again later, which keeps the
    // address of each Player stable between matches.
    auto& records = bySeats[map.name + "/" + std::to_string(map.seats.size())];
    if (records.empty())
        for (const MapSeat& s : map.seats) {
            auto p = std::make_unique<Player>();
            p->playerId = s.id;
            p->sName = s.name;
            p->isIA = s.isComputer;
            p->color = ToColor(s.color);
            p->colorBordes = ToColor(s.colorBordes);
            p->colorBgIcono = ToColor(s.colorBgIcono);
            p->colorArrow = ToColor(s.colorArrow);
            p->colorAssets = ToColor(s.colorAssets);
            p->matSoldados.name = "soldiers " + s.name;
            // Reads the colour converted above, so it has to come after p->color is set.
            p->matSoldados.color = p->color;
            records.push_back(std::move(p));
        }
    std::vector<Player*> list;
    for (auto& p : records) list.push_back(p.get());
    return list;
}

std::shared_ptr<const MapData> ShippedMap() {
    static std::shared_ptr<const MapData> shipped = [] {
        std::string error;
        auto loaded = LoadMapFile((eng::AssetsDir() / "maps" / "world.json").string(), &error);
        // A failed load is remembered as a null pointer like any other result, so the file is not
        // tried again in the same run. Callers have to test for null.
        if (!loaded) return std::shared_ptr<const MapData>();
        return std::shared_ptr<const MapData>(std::make_shared<MapData>(std::move(*loaded)));
    }();
    return shipped;
}

// Creates the scene's objects in an order where each step finds what it needs. Returns false
// before creating anything when there is no map or it has no lands.
bool BuildMatchScene(const MatchSceneOptions& options) {
    std::shared_ptr<const MapData> file = options.map ? options.map : ShippedMap();
    // The test for lands also protects the later call to lands.front() for the march points.
    if (!file || file->lands.empty()) {
        eng::LogError("match scene: no usable map; the scene stays empty");
        return false;
    }
    const DrawnMap& drawn = DrawnMapFor(*file);
    // A shared pointer of its own, so this map stays alive even if the drawn map is replaced.
    const std::shared_ptr<const MapData> map = drawn.map;
    // Null when creation is switched off and no GameManager exists, hence the test on the next
    // line.
    GameManager* services = options.createServicesIfMissing ? CreateServices() : GameManager::Instance.Get();
    if (options.tutorial && services) services->tuto_activo = true;
    // Seats given by the caller win over the records made from the map. The loop, the map
    // controller and the HUD all receive this same list, so they work on the same Player objects.
    const std::vector<Player*> seats = options.seats.empty() ? SeatRecordsFor(*map) : options.seats;

    eng::GameObject* root = eng::GameObject::Create("Match");
    auto* loop = root->AddComponent<Ctrl_GamePlayLoop>();
    loop->currentPlayers = seats;
    loop->soldierSpeed = options.soldierSpeed;
    loop->timeBetweenWaves = options.timeBetweenWaves;
    loop->combatRestultSpeed = options.combatRestultSpeed;
    loop->neutralColor = ToColor(map->neutralColor);
    root->AddComponent<Ctrl_IAOstrane>();

    eng::GameObject* mapObject = eng::GameObject::Create("Map", &root->transform);
    auto* ctrlMap = mapObject->AddComponent<Ctrl_Map>();
    ctrlMap->lPlayers = seats;
    ctrlMap->ac_soldados = {kClipTroopsMarch, 0.0f};
    ctrlMap->ac_pelea = {{kClipFight1, 0.0f}, {kClipFight2, 0.0f}, {kClipFight3, 0.0f}};
    ctrlMap->ac_startCapital = {kClipCapitalConfirm, 0.0f};
    ctrlMap->ac_musica = {kClipMatchMusic, 0.0f};
    ctrlMap->ac_selecLand = {kClipLandSelect, 0.0f};
    ctrlMap->ac_scroll = {kClipSelectorTick, 0.0f};
    ctrlMap->ac_horn = {kClipEndTurnHorn, 0.0f};
    ctrlMap->ac_avatar = {kClipInfoBanner, 0.0f};
    ctrlMap->ac_jugadorEliminado = {kClipPlayerEliminated, 0.0f};
    ctrlMap->ac_cartaDragInit = {kClipCardPick, 0.0f};
    ctrlMap->ac_cartaDragValido = {kClipCardDropAccepted, 0.0f};
    ctrlMap->ac_cartaDragNoValido = {kClipCardDropRejected, 0.0f};
    ctrlMap->ac_win = {kClipVictorySting, 0.0f};
    ctrlMap->ac_lose = {kClipDefeatSting, 0.0f};
    ctrlMap->colorCapital = ToColor(map->capitalColor);
    ctrlMap->pfMovTropas = matchviews::OrderArrowTemplate();
    ctrlMap->pfParConexion = matchviews::NeighbourArrowTemplate();
    // Comes before the HUD, lands and figures are built, so shapes replacing a picture are
    // registered by then. Repeated scenes pass through at no cost.
    matchpics::DefineShapes();
    matchviews::InstallInput();
    matchviews::BuildMapCamera(*map, *ctrlMap, &root->transform);
    matchviews::BuildSea(*map, &mapObject->transform);
    matchviews::AddNumberFits(mapObject);

    eng::GameObject* hud = eng::GameObject::Create("HUD", &root->transform);
    auto* ui = hud->AddComponent<Ctrl_UIGame>();
    // The HUD needs both controllers, so it follows them; the bar it returns goes to the loop,
    // which was created earlier without one.
    Ctrl_ZonaPlayers* bar = matchhud::BuildHud(*ui, *ctrlMap, seats, &hud->transform);
    loop->zonaPlayers = bar;
    // The older add/move panel, without widgets: only buttons a scene binds would reach it.
    eng::GameObject::Create("UIGamePlayOstrane", &hud->transform)->AddComponent<Ctrl_UIGamePlayOstrane>();

    eng::GameObject* pool = eng::GameObject::Create("SoldierPool", &root->transform);
    auto* figures = pool->AddComponent<Ctrl_PoolSoldados>();
    figures->pfSoldado = matchviews::FigureTemplate(Ctrl_PoolSoldados::eTipo::soldado);
    figures->pfCaballo = matchviews::FigureTemplate(Ctrl_PoolSoldados::eTipo::caballo);
    figures->pfCanon = matchviews::FigureTemplate(Ctrl_PoolSoldados::eTipo::canon);
    loop->particlesPeleaPf = matchviews::FightSparksTemplate();
    // Three empty parents under the match root keep spawned sparks, soldiers and march points
    // grouped and apart from the map's own children.
    loop->particlesPeleaSpwanZon = &eng::GameObject::Create("Peleas", &root->transform)->transform;
    loop->soliderSpawnPosition = &eng::GameObject::Create("Soldiers", &root->transform)->transform;
    loop->soldierPosPointParentsSpawnPoint = &eng::GameObject::Create("MarchPoints", &root->transform)->transform;
    // The first land's formation serves as the one template given to the loop.
    loop->soldierPosPointParentsPf = MarchPointTemplate(map->lands.front());

    std::vector<LandOstrane*> lands;
    // Two lists with different indexes: views by view id, lands by land id. With three lands and
    // one copy there are four views but three land states.
    const std::vector<Ctrl_MapLand*> views = BuildLands(drawn, &mapObject->transform, lands);
    ctrlMap->lLands = views;
    // Candidates are land ids, so they index the land states and not the views.
    for (int id : map->capitalCandidates) loop->startingLands.push_back(lands[static_cast<std::size_t>(id)]);
    // A negative id means the map names no such land, and the loop's pointer is then left alone.
    if (map->tutorialPlayerLand >= 0) loop->tutoStartingLandPlayer = lands[static_cast<std::size_t>(map->tutorialPlayerLand)];
    if (map->tutorialEnemyLand >= 0) loop->tutoStartingEnemyPlayer = lands[static_cast<std::size_t>(map->tutorialEnemyLand)];
    return true;
}

namespace {

// The first land breaking a check, with what it breaks: no negative troops anywhere; after an
// execution step has ended, no owned land left at 0 troops.
std::string FirstBrokenLand(const Ctrl_GamePlayLoop& loop, bool stepEnded) {
    for (const LandOstrane* land : loop.allLands) {
        // Covers neutral lands too, and both the current and the provisional count. The first land
        // in list order that fails is the one reported.
        if (land->currentTroops < 0 || land->provisionalTroop < 0)
            return "negative troops on " + land->landID;
        // Zero is accepted on a neutral land, and on an owned one while a step is still running.
        if (stepEnded && land->currentTeamId != -1 && land->currentTroops == 0)
            return "owned land at 0 troops after a step: " + land->landID;
    }
    return {};
}

// Checks the board after a frame (see FirstBrokenLand). Nearly every frame every check holds, so
// the sign bits of all counts are gathered first, without a branch per land; the lands are read
// one by one only when a check may fail.
std::string CheckBoard(const Ctrl_GamePlayLoop& loop, bool stepEnded) {
    // The sign bit of an OR is set as soon as one operand is negative: 5 | 3 is 7, while 5 | -1 is
    // -1. One test after the loop therefore answers for every land.
    int signs = 0;
#pragma GCC unroll 4
    for (const LandOstrane* land : loop.allLands) signs |= land->currentTroops | land->provisionalTroop;
    // A zero count leaves no trace in the combined bits, so after a step the lands must be read
    // singly even when no sign is set.
    if (signs >= 0 && !stepEnded) return {};
    return FirstBrokenLand(loop, stepEnded);
}

}  // namespace

// Plays one match from start to finish and reports how it went. The result also carries the first
// broken check as text; an empty text means that none was seen in the frames played.
ScriptedMatchResult PlayScriptedMatch(const ScriptedMatchOptions& options) {
    ScriptedMatchResult result;
    MemoryMatchPrefs prefs;
    // Stored so that the start-up adaptation lands on the asked level.
    const int level = std::clamp(options.opponentLevel, 0, 4);
    const bool won = level == 0 ? false : level == 4 ? true : options.lastWon;
    // A middle level is stored one step away from the goal: level 2 is written as 1 after a win
    // and as 3 after a loss. The ends have fixed pairs and ignore lastWon, since reaching 0 after
    // a win would need -1 and reaching 4 after a loss would need 5.
    prefs.SetInt(Ctrl_GamePlayLoop::PP_lastDiff, level == 0 ? 0 : level == 4 ? 4 : won ? level - 1 : level + 1);
    prefs.SetInt("winOrLose", won ? 1 : 0);
    // Installed before the scene is built, so start-up code that reads preferences sees these
    // values.
    MatchPrefs::Install(&prefs);
    {
        // The runner lives in this inner block so that it is destroyed while the preferences are
        // still installed and alive.
        eng::HeadlessRunner runner(1280, 720, options.hz, options.seed);
        MatchSceneOptions sceneOptions;
        sceneOptions.map = options.map;
        bool built = false;
        runner.BuildScene([&] {
            built = BuildMatchScene(sceneOptions);
            // The scripted player joins only a scene that was really built; otherwise the flag
            // leads to the error result below.
            if (built) eng::GameObject::Create("ScriptedHuman")->AddComponent<ScriptedHuman>();
        }, kMatchSceneName);
        Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
        if (!built || !loop) {
            result.brokenInvariant = "scene not built";
        } else {
            TurnPhases previous = loop->turnPhase;
            // Ends in one of three ways: the match is over, the frame limit is reached, or a check
            // fails. The limit keeps a match that never finishes from running forever.
            while (!loop->matchEnded() && result.frames < options.maxFrames) {
                runner.Step();
                ++result.frames;
                const TurnPhases now = loop->turnPhase;
                // A step counts as ended in the frame where the phase moves from Reinforcements to
                // Combat or from Combat to None. Other changes, and frames without a change, get
                // just the test for negative troops.
                const bool stepEnded = (previous == TurnPhases::Reinforcements && now == TurnPhases::Combat) ||
                                       (previous == TurnPhases::Combat && now == TurnPhases::None);
                // Updated before the check, so the next frame compares with this one and a
                // transition is counted once.
                previous = now;
                std::string broken = CheckBoard(*loop, stepEnded);
                if (!broken.empty()) {
                    result.brokenInvariant = broken;
                    break;
                }
            }
            // Filled in after a failed check or a reached limit as well, so ended can be false
            // while rounds and frames still tell how far the match got.
            result.ended = loop->matchEnded();
            result.won = loop->playerWon;
            result.playerPosition = loop->playerPosition;
            result.rounds = loop->roundsStarted();
        }
    }
    // The preferences are a local object, so the installed pointer must be cleared before this
    // function returns.
    MatchPrefs::Install(nullptr);
    return result;
}
