/*
 * Runs the match HUD as a cycle around one banner: a phase event from Ctrl_GamePlayLoop puts a
 * text on it and arms its timer, EscondeInfoPlayer takes it down, and HideCallback opens the
 * controls of the current phase or the next tutorial step. Two pieces of state steer this:
 * touchZone_, without which the banner cannot be dismissed, and tutoShownFlags, which lets a
 * tutorial step run once. Around that cycle sit the capital choice, the end of the turn, the queue
 * of elimination notices, the result screen and the exit popup.
 */
#include "match/ui/Ctrl_UIGame.h"

#include "ads/AdsManager.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/map/Ctrl_CNumDetector.h"
#include "match/map/Ctrl_Map.h"
#include "match/map/Ctrl_MapLand.h"
#include "match/rules/Ctrl_GamePlayLoop.h"
#include "match/rules/LandOstrane.h"
#include "match/rules/Player.h"
#include "match/ui/Ctrl_AddDragUnits.h"
#include "match/ui/Ctrl_ElimPlayer.h"
#include "match/ui/Ctrl_FinPartida.h"
#include "match/ui/Ctrl_ManoTutoClick.h"
#include "match/ui/InfoPlayerAnimFunctions.h"
#include "shell/AudioManager.h"
#include "shell/Avatar.h"
#include "shell/Ctrl_AvatarSpine.h"
#include "shell/FirebaseManager.h"
#include "shell/GameManager.h"
#include "shell/GameTextsContainer.h"
#include "shell/TextCodes.h"
#include "shell/Texts.h"

#include <algorithm>
#include <string>

Ctrl_UIGame* Ctrl_UIGame::Instance = nullptr;

namespace {

constexpr float kBannerSeconds = 10.0f;

// Accepts null and calls SetActive only on a real change, so callers can pass unassigned objects
// and repeat a state freely.
void Show(eng::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

// Lets Show work on component pointers: a missing component becomes a null object, which Show
// ignores.
eng::GameObject* ObjectOf(eng::Component* c) { return c ? c->gameObject() : nullptr; }

void PlayAvatarClip() {
    if (AudioManager::Instance && Ctrl_Map::Instance) AudioManager::Instance->PlaySound(Ctrl_Map::Instance->ac_avatar, 1.0f, true);
}

FirebaseManager* Analytics() { return FirebaseManager::Instance.Get(); }

void SendTutorialProgress(const char* part) {
    if (FirebaseManager* fb = Analytics()) fb->FirebaseEvent("tutorial_progress", "tutorial_part_completed", part);
}

void SendCapitalButton(const char* button) {
    if (FirebaseManager* fb = Analytics())
        fb->FirebaseEvent("button_tap", FirebaseManager::Parameters{{"screen_name", "select_capital"}, {"button_name", button}});
}

void SetLockDrag(bool on) {
    if (Ctrl_Map::Instance) Ctrl_Map::Instance->lockDrag = on;
}

}  // namespace

// Prefers the shell's table. If that is absent or not loaded yet, the local table answers, in the
// manager's language when there is a manager and in English otherwise. It needs no HUD instance,
// which is how Ctrl_ElimPlayer can call it too.
std::string Ctrl_UIGame::Texto(const char* code) {
    if (GameManager::Instance)
        if (GameTextsContainer* texts = GameManager::Instance->textsContainer_.Get(); texts && texts->loaded())
            return texts->ObtTraduccion(code);
    // A match started without the shell (tools, tests) reads the table itself, once.
    static const Texts table = [] {
        // If the resource cannot be read, an empty table is kept for the rest of the run, because
        // a static initialiser that has finished is not run again.
        const std::optional<std::string> csv = eng::ReadTextResource(GameTextsContainer::kResourceName);
        return csv ? Texts(*csv) : Texts();
    }();
    const LanguageCode language = GameManager::Instance ? GameManager::Instance->language_ : LanguageCode::EN;
    return table.GetText(language, code);
}

void Ctrl_UIGame::Awake() { Instance = this; }

// Clears the pointer only while it is still this object, so a HUD destroyed after its successor's
// Awake does not wipe out the new one.
void Ctrl_UIGame::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

InfoPlayerAnimFunctions* Ctrl_UIGame::bannerAnim() const {
    return infoPlayerScreen ? infoPlayerScreen->GetComponent<InfoPlayerAnimFunctions>() : nullptr;
}

// Steps count from 1 and flags from 0, so step 4 reads tutoShownFlags[3]. A step of 0 would wrap
// to a huge index and fail the size test, giving false like a step past the end. Outside the
// tutorial the answer is false, which sends the phase handlers down their ordinary path.
bool Ctrl_UIGame::TutoPending(int step) const {
    const Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    const auto index = static_cast<std::size_t>(step - 1);
    return loop && loop->TUTORIAL_MODE && index < tutoShownFlags.size() && !tutoShownFlags[index];
}

std::string Ctrl_UIGame::BannerText() const { return infoText ? infoText->text : std::string(); }

void Ctrl_UIGame::Start() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    // The loop must already know the human's id here: the seat found is kept in player for the
    // figure below and for the recruit count.
    if (loop) player = loop->PlayerById(loop->currentHumanPlayerId);
    if (infoPlayerImage)
        for (eng::Transform* child : infoPlayerImage->transform.children()) {
            const auto* figure = child->gameObject()->GetComponent<Ctrl_AvatarSpine>();
            const bool mine = figure && player && player->avatar && figure->idAvatar == player->avatar->avatar;
            child->gameObject()->SetActive(mine);
        }
    PlayAvatarClip();
    // These start hidden whatever state the scene left them in, so the banner stands alone until
    // HideCallback opens the first controls.
    Show(randomizeStartButton, false);
    Show(confirmCapitalButton, false);
    Show(moveLeft, false);
    Show(moveRight, false);
    Show(capitalNotSelectedButton, false);
    Show(bannerWarnings, false);
    Show(battleAnim, false);
    Show(popUpExitScreen, false);
    Show(ObjectOf(addDragUnits), false);
    Show(ObjectOf(elimPlayerScreen), false);
    Show(ObjectOf(endGameScreen), false);
    Show(ObjectOf(tutoClick), false);
    ShowBanner();
    SetTouchZone(true);
    if (TutoPending(1)) {
        Step1();
    } else {
        ArmTimer(false);
        SetBannerText(kTextSelectcity);
    }
    // Subscribed last, so that a phase event finds the HUD's objects already in their starting
    // state. The owner key passed here is the one OnDisable uses to unsubscribe.
    Ctrl_GamePlayLoop::OnStartAddTroopsPhase.Subscribe(this, [this] { OnStartAddTroopsPhase(); });
    Ctrl_GamePlayLoop::OnStartAttackPhase.Subscribe(this, [this] { OnStartAttackPhase(); });
    Ctrl_GamePlayLoop::OnStartReinforcementsPhase.Subscribe(this, [this] { OnStartReinforcementsPhase(); });
    Ctrl_GamePlayLoop::OnStartCombatPhase.Subscribe(this, [this] { OnStartCombatPhase(); });
    Ctrl_GamePlayLoop::OnStartCleanupPhase.Subscribe(this, [this] { OnStartCleanupPhase(); });
    Ctrl_GamePlayLoop::OnEndGame.Subscribe(this, [this] { OnEndGame(); });
}

void Ctrl_UIGame::OnDisable() {
    // The lambdas capture this object, so each event subscribed in Start has to be dropped here; a
    // new event needs its line in both places.
    Ctrl_GamePlayLoop::OnStartAddTroopsPhase.Unsubscribe(this);
    Ctrl_GamePlayLoop::OnStartAttackPhase.Unsubscribe(this);
    Ctrl_GamePlayLoop::OnStartReinforcementsPhase.Unsubscribe(this);
    Ctrl_GamePlayLoop::OnStartCombatPhase.Unsubscribe(this);
    Ctrl_GamePlayLoop::OnStartCleanupPhase.Unsubscribe(this);
    Ctrl_GamePlayLoop::OnEndGame.Unsubscribe(this);
}

void Ctrl_UIGame::Update() {
    // Escape, also the phone's back key, opens the exit popup and closes it again.
    if (!eng::Input::GetKeyDown(eng::Key::Escape)) return;
    const Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    // Once the match has ended the result screen takes over, and the popup must not open on top of
    // it.
    if (loop && loop->matchEnded()) return;
    if (popUpExitScreen && popUpExitScreen->activeSelf()) CloseExit();
    else ButtonExit();
}

// ---- The banner ------------------------------------------------------------------------

void Ctrl_UIGame::ShowBanner() {
    if (!infoPlayerScreen) return;
    if (!infoPlayerScreen->activeSelf()) {
        infoPlayerScreen->SetActive(true);
        return;
    }
    // Shown again while it was leaving: it comes back instead.
    if (auto* animator = infoPlayerScreen->GetComponent<eng::Animator>(); animator && !animator->IsInState("Show"))
        animator->Play("Show");
}

void Ctrl_UIGame::SetBannerText(const char* code) {
    if (infoText) infoText->SetText(Texto(code));
}

void Ctrl_UIGame::SetTouchZone(bool on) {
    // touchZone_ is the gate EscondeInfoPlayer reads and raycastTarget the one for taps. They
    // change together here; with only the second, a call from elsewhere could still close a banner
    // that ignores taps.
    touchZone_ = on;
    if (infoPlayerScreenTouchZone) infoPlayerScreenTouchZone->raycastTarget = on;
}

void Ctrl_UIGame::ArmTimer(bool skip) {
    // Steps 1 and 3 pass skip as true, because steps 2 and 4 carry on with the same banner; the
    // other callers pass false.
    if (InfoPlayerAnimFunctions* anim = bannerAnim()) anim->InnitDisable(kBannerSeconds, skip);
}

void Ctrl_UIGame::EscondeInfoPlayer() {
    const InfoPlayerAnimFunctions* anim = bannerAnim();
    EscondeInfoPlayer(anim && anim->skipHide);
}

void Ctrl_UIGame::EscondeInfoPlayer(bool skipHide) {
    const Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    // Before the first phase there is nothing to go on to. A closed touch zone also drops a second
    // request during the exit, since the first request closes the zone below.
    if (!loop || loop->turnPhase == TurnPhases::None || !touchZone_) return;
    // Skipping leaves both the banner and its touch zone as they are, so the next tutorial step
    // can write its text on it at once.
    if (skipHide) {
        HideCallback();
        return;
    }
    SetTouchZone(false);
    PlayAvatarClip();
    auto* animator = infoPlayerScreen ? infoPlayerScreen->GetComponent<eng::Animator>() : nullptr;
    // An animator without a controller has no exit to play, so the component is asked next, and
    // with neither the banner is simply switched off. Of these three branches only the last calls
    // HideCallback itself.
    if (animator && animator->controller) {
        animator->SetTrigger("exit");
    } else if (InfoPlayerAnimFunctions* anim = bannerAnim()) {
        anim->DisableThis();
    } else {
        Show(infoPlayerScreen, false);
        HideCallback();
    }
}

// The phase decides what follows a banner. In the tutorial one phase can come through here twice:
// in SetupGame the first call finds step 2 pending and runs Step2, which renews the banner, and
// the next call finds its flag set and opens the capital choice. AddTroops does the same with step
// 4 and the recruit cards.
void Ctrl_UIGame::HideCallback() {
    const Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    if (!loop) return;
    if (loop->turnPhase == TurnPhases::SetupGame) {
        if (TutoPending(2)) Step2();
        else ShowCapitalChoice();
    }
    if (loop->turnPhase == TurnPhases::AddTroops) {
        if (TutoPending(4)) Step4();
        else ShowPlacementControls();
    }
    if (loop->turnPhase == TurnPhases::Attacking) {
        if (Ctrl_Map::Instance) Ctrl_Map::Instance->IniciarCamara();
        if (loop->TUTORIAL_MODE) TutoHandOrderPhase();
    }
}

// The strip has a plain layout and one with a count, switched through the parents of their labels:
// one level up for the plain text, two for the number, which sits in a row inside its layout.
// Moving a label in the scene hierarchy therefore breaks the switch; a missing label or parent
// leaves that layout as it is.
void Ctrl_UIGame::ShowStrip(bool on, bool countVariant) {
    Show(bannerWarnings, on);
    eng::Transform* plain = bannerNoNumberText ? bannerNoNumberText->transform().parent() : nullptr;
    eng::Transform* row = bannerNumberText ? bannerNumberText->transform().parent() : nullptr;
    eng::Transform* count = row ? row->parent() : nullptr;
    if (plain) Show(plain->gameObject(), !countVariant);
    if (count) Show(count->gameObject(), countVariant);
}

void Ctrl_UIGame::ShowCapitalChoice() {
    if (bannerNoNumberText) bannerNoNumberText->SetText(Texto(kTextCapitalHint));
    ShowStrip(true, false);
    Show(capitalNotSelectedButton, false);
    Show(confirmCapitalButton, true);
    for (eng::GameObject* arrow : {moveRight, moveLeft}) {
        if (!arrow) continue;
        arrow->SetActive(true);
        // Set to zero first, so the elastic tween grows the arrow from nothing even if it was at
        // full size before.
        arrow->transform.SetLocalScale(glm::vec3(0.0f));
        eng::DOScale(arrow->transform, 1.0f, 0.7f)->SetEase(eng::Ease::OutElastic).SetTarget(arrow);
    }
    // HideCallback has already checked the loop, so it is used here without a test; a new caller
    // must do the same.
    const Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    // In the tutorial Step2 has already drawn a candidate behind its banner, and a second draw
    // here would replace it.
    if (!loop->TUTORIAL_MODE) RandomizeCapital();
    // Needs no tutorial test of its own, as the hand refuses outside the tutorial.
    if (tutoClick) tutoClick->SetupHandPos(0, false);
}

void Ctrl_UIGame::ShowPlacementControls() {
    Show(ObjectOf(addDragUnits), true);
    ShowStrip(true, true);
    UpdateCurrentTroops();
}

// ---- Phase starts ----------------------------------------------------------------------

void Ctrl_UIGame::OnStartAddTroopsPhase() {
    Show(randomizeStartButton, false);
    ShowBanner();
    SetTouchZone(true);
    Show(bannerWarnings, false);
    // Step3 sets its own text, timer and count, hence the return; falling through would overwrite
    // them.
    if (TutoPending(3)) {
        Step3();
        return;
    }
    const char* code = kTextReinforce;
    // Step7 only sets its flag and the touch zone, so the text and the timer come from the shared
    // lines below. With no flag set at the start, the first placement phase of a tutorial runs
    // step 3, the second step 7, and only from the third on is an interstitial asked for.
    if (TutoPending(7)) {
        Step7();
        code = kTextTuto7;
    } else if (AdsManager::Instance) {
        AdsManager::Instance->ShowInterstitialAd();
    }
    ArmTimer(false);
    SetBannerText(code);
    UpdateCurrentTroops();
}

void Ctrl_UIGame::OnStartAttackPhase() {
    const Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    // ShowEnemies leaves the map locked when its tour ends, so the tutorial releases it here. In
    // the first attack phase Step5 locks it again, and TutoHandOrderPhase gives it back after the
    // battle step.
    if (loop && loop->TUTORIAL_MODE) SetLockDrag(false);
    Show(ObjectOf(addDragUnits), false);
    PlayAvatarClip();
    Show(bannerWarnings, false);
    if (TutoPending(5)) {
        Step5();
        return;
    }
    ShowBanner();
    SetTouchZone(true);
    SetBannerText(kTextAttack);
    ArmTimer(false);
}

void Ctrl_UIGame::OnStartReinforcementsPhase() { Show(battleAnim, true); }

void Ctrl_UIGame::UpdateCurrentTroops() {
    // The loop's human seat stands in when Start found none; if that is missing too, the old
    // number stays.
    const Player* human = player ? player : (Ctrl_GamePlayLoop::Instance ? Ctrl_GamePlayLoop::Instance->HumanPlayer() : nullptr);
    if (bannerNumberText && human) bannerNumberText->SetText(std::to_string(human->rechargeTroops));
}

// ---- Capital choice --------------------------------------------------------------------

void Ctrl_UIGame::ShowConfrimSetupLand() {
    confirmVisible_ = true;
    Show(confirmCapitalButton, true);
    Show(capitalNotSelectedButton, false);
}

// Only swaps the buttons: the land the loop holds as the human's candidate is not touched, and
// ConfirmCapital goes by that land, not by the buttons.
void Ctrl_UIGame::CancelCapital() {
    confirmVisible_ = false;
    Show(confirmCapitalButton, false);
    Show(capitalNotSelectedButton, true);
}

void Ctrl_UIGame::RandomizeCapital() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    // The phase test makes a late call do nothing once the choice is over.
    if (!loop || loop->turnPhase != TurnPhases::SetupGame) return;
    loop->RandomizeStartingCity();
    ShowConfrimSetupLand();
}

// Needs a loop and a startingCapitalPointer inside startingLands. The two arrow methods see to
// both: they leave early on an empty list and wrap the pointer before they call.
void Ctrl_UIGame::ClickCandidate() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    LandOstrane* land = loop->startingLands[static_cast<std::size_t>(loop->startingCapitalPointer)];
    if (Ctrl_Map::Instance && land->mainView()) Ctrl_Map::Instance->ClickMapLand(land->mainView(), false);
}

void Ctrl_UIGame::ShowNextCapital() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    if (!loop || loop->turnPhase != TurnPhases::SetupGame || loop->startingLands.empty()) return;
    // Wraps at the end: with 6 candidates, pointer 5 becomes 6 and goes back to 0.
    if (++loop->startingCapitalPointer >= static_cast<int>(loop->startingLands.size())) loop->startingCapitalPointer = 0;
    ClickCandidate();
    SendCapitalButton("next_capital");
    ShowConfrimSetupLand();
}

void Ctrl_UIGame::ShowPreviousCapital() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    if (!loop || loop->turnPhase != TurnPhases::SetupGame || loop->startingLands.empty()) return;
    SendCapitalButton("previous_capital");
    // Wraps the other way: with 6 candidates, pointer 0 becomes -1 and then 5.
    if (--loop->startingCapitalPointer < 0) loop->startingCapitalPointer = static_cast<int>(loop->startingLands.size()) - 1;
    ClickCandidate();
    ShowConfrimSetupLand();
}

void Ctrl_UIGame::ConfirmCapital() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    if (!loop || loop->turnPhase != TurnPhases::SetupGame || !Ctrl_Map::Instance) return;
    // A capital is picked when the human holds a candidate (a sea tap may have cleared its selection look).
    const bool picked = std::any_of(loop->startingLands.begin(), loop->startingLands.end(), [loop](const LandOstrane* land) {
        return land->currentTeamId == loop->currentHumanPlayerId;
    });
    // With nothing picked the controls stay up, so the player can still choose.
    if (!picked) return;
    if (tutoClick) tutoClick->HideClick();
    confirmVisible_ = false;
    for (eng::GameObject* go : {confirmCapitalButton, capitalNotSelectedButton, randomizeStartButton, moveLeft, moveRight})
        Show(go, false);
    Show(bannerWarnings, false);
    // Comes after the controls are hidden, so whatever the confirmation starts finds the choice
    // already closed.
    Ctrl_Map::Instance->ConfirmCapital();
}

// ---- End turn and zoom -----------------------------------------------------------------

void Ctrl_UIGame::EndMovesBtn() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    Ctrl_Map* map = Ctrl_Map::Instance;
    // Outside the attack phase, or while the selector is busy, the press is ignored, so the turn
    // does not pass in the middle of an order.
    if (!loop || !map || loop->turnPhase != TurnPhases::Attacking || map->SelectorBusy()) return;
    if (tutoClick) tutoClick->HideClick();
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(map->ac_horn, 1.0f, true);
    // Hidden before the turn passes, so a second tap has no button to hit.
    Show(map->btnEndTurn, false);
    map->ClickPasarTurno();
    BattleZoomLater();
}

eng::Sequence Ctrl_UIGame::BattleZoomLater() {
    // The 800 ms run from the end of the turn. The player may leave the match meanwhile, so the
    // map is looked up after the wait and not carried across it.
    co_await eng::Delay(800);
    if (Ctrl_Map::Instance) Ctrl_Map::Instance->ZoomBatalla();
}

void Ctrl_UIGame::MapZoomIn() {
    if (Ctrl_Map::Instance) Ctrl_Map::Instance->Zoom(1.0f);
}

void Ctrl_UIGame::MapZoomOut() {
    if (Ctrl_Map::Instance) Ctrl_Map::Instance->Zoom(-1.0f);
}

// ---- Eliminations ----------------------------------------------------------------------

void Ctrl_UIGame::StartElimQueue() { StartCoroutine(ElimQueueCo()); }

// Shows the queued seats one at a time. A seat stays at the front of elimQueue until its notice is
// closed, so the queue is empty only when the last notice has been dismissed, and seats added
// meanwhile are taken up by the same loop.
eng::Routine Ctrl_UIGame::ElimQueueCo() {
    auto noticeClosed = [this] { return elimComplete; };
    co_await eng::NextFrame();
    while (!elimQueue.empty()) {
        // Hiding the notice and waiting a frame makes each seat start from an inactive screen, so
        // two eliminations in a row appear as two notices.
        Show(ObjectOf(elimPlayerScreen), false);
        shownElim_ = nullptr;
        co_await eng::NextFrame();
        // Has to be reset before the notice is shown: a true left by the previous one would end
        // the wait below at once.
        elimComplete = false;
        Player* seat = elimQueue.front();
        shownElim_ = seat;
        if (elimPlayerScreen) elimPlayerScreen->ShowElimPlayer(seat->playerId, seat->avatar);
        co_await eng::WaitUntil(noticeClosed);
        elimQueue.pop_front();
        shownElim_ = nullptr;
        co_await eng::NextFrame();
    }
}

// ---- End of the match ------------------------------------------------------------------

int Ctrl_UIGame::SecondsSinceStart() const {
    const Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    // Whole seconds with the fraction cut off, so 75.9 gives 75; without a loop it is 0.
    return loop ? static_cast<int>(eng::Time::time() - loop->startTime) : 0;
}

void Ctrl_UIGame::OnEndGame() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    if (!loop) return;
    const std::int64_t t = SecondsSinceStart();
    const std::string result = loop->playerWon ? "win" : "lose";
    // Positions count from 1, so position 3 reads elimPlayers[2]. A position of 0 would wrap to a
    // huge index, which the size test turns into a null seat and an empty character name.
    const auto index = static_cast<std::size_t>(loop->playerPosition - 1);
    const Player* mine = index < loop->elimPlayers.size() ? loop->elimPlayers[index] : nullptr;
    const std::string character = mine && mine->avatar ? mine->avatar->sNombre : std::string();
    if (FirebaseManager* fb = Analytics()) {
        fb->FirebaseEvent("game_completed", std::vector<platform::AnalyticsParameter>{
                                                {"completed_time", t},
                                                {"game_win_lose", result},
                                                {"final_position", static_cast<std::int64_t>(loop->playerPosition)},
                                                {"character", character}});
        if (loop->TUTORIAL_MODE)
            fb->FirebaseEvent("tutorial_completed", std::vector<platform::AnalyticsParameter>{
                                                        {"tutorial_game_time", t}, {"game_win_lose", result}});
    }
    // The match goes on behind the exit popup, so it can end while the popup is open; closing it
    // keeps it off the result screen.
    Show(popUpExitScreen, false);
    if (endGameScreen) endGameScreen->TerminarPartida();
}

// Puts up the result screen without a finished match by writing the two things TerminarPartida
// reads. With seats A, B, C a win ranks A first and a loss ranks C first. It overwrites
// elimPlayers, leaves playerPosition alone and sends no event.
void Ctrl_UIGame::SimularFinal(bool win) {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    if (!loop) return;
    loop->playerWon = win;
    std::vector<Player*> ranking = loop->currentPlayers;
    if (!win) std::reverse(ranking.begin(), ranking.end());
    loop->elimPlayers = ranking;
    if (endGameScreen) endGameScreen->TerminarPartida();
}

// ---- Exit popup ------------------------------------------------------------------------

void Ctrl_UIGame::ButtonExit() {
    const Avatar* mine = GameManager::Instance ? GameManager::Instance->avatarSelect : nullptr;
    // With no avatar selected, all the figures of the popup are hidden.
    for (const auto& ref : lAvataresPausa)
        if (Ctrl_AvatarSpine* figure = ref.Get())
            figure->gameObject()->SetActive(mine && figure->idAvatar == mine->avatar);
    Show(popUpExitScreen, true);
    if (AudioManager::Instance) AudioManager::Instance->PlayClick(1.0f);
}

void Ctrl_UIGame::CloseExit() {
    Show(popUpExitScreen, false);
    if (AudioManager::Instance) AudioManager::Instance->PlayClick(1.0f);
}

void Ctrl_UIGame::UseExit() {
    // Sent before the scene change, while the loop that holds the start time is still there.
    if (FirebaseManager* fb = Analytics())
        fb->FirebaseEvent("game_leave", std::vector<platform::AnalyticsParameter>{
                                            {"leave_time", static_cast<std::int64_t>(SecondsSinceStart())}});
    if (AdsManager::Instance) AdsManager::Instance->DestroyBanner();
    if (AudioManager::Instance) AudioManager::Instance->PlayClick(1.0f);
    if (GameManager::Instance) GameManager::Instance->CambiarEscena("Menu");
}

// ---- Tutorial --------------------------------------------------------------------------

void Ctrl_UIGame::Step1() {
    ArmTimer(true);
    tutoShownFlags[0] = true;
    SetBannerText(kTextTuto1);
}

void Ctrl_UIGame::Step2() {
    // Set at once, so the next HideCallback goes on to the capital choice and not back into this
    // step.
    tutoShownFlags[1] = true;
    SetTouchZone(true);
    SetBannerText(kTextTuto2);
    ShowBanner();
    RandomizeCapital();
    ArmTimer(false);
}

void Ctrl_UIGame::Step3() {
    // A part is reported as completed by the step that follows it: the capital here, the placement
    // in Step5 and the troop moves in ShowTutoBattle.
    SendTutorialProgress("capital");
    tutoShownFlags[2] = true;
    SetBannerText(kTextTuto3);
    // The tour closes the touch zone, so this step's text cannot be dismissed while the camera
    // visits the enemies.
    StartCoroutine(ShowEnemies());
    ArmTimer(true);
    UpdateCurrentTroops();
}

// Does not call ShowBanner: step 3 hands its banner over still open, so only the text and the
// timer are renewed.
void Ctrl_UIGame::Step4() {
    tutoShownFlags[3] = true;
    SetTouchZone(true);
    ArmTimer(false);
    SetBannerText(kTextTuto4);
}

void Ctrl_UIGame::Step5() {
    SendTutorialProgress("addtroops");
    SetTouchZone(true);
    tutoShownFlags[4] = true;
    SetBannerText(kTextTuto5);
    ShowBanner();
    ArmTimer(false);
    SetLockDrag(true);
}

void Ctrl_UIGame::Step7() {
    tutoShownFlags[6] = true;
    SetTouchZone(true);
}

// Returns true once per tutorial, when it has put up the battle step, and false from then on and
// outside the tutorial, so the caller can tell whether a banner came up.
bool Ctrl_UIGame::ShowTutoBattle() {
    if (!TutoPending(6)) return false;
    SendTutorialProgress("movetroops");
    if (tutoClick) tutoClick->HideClick();
    tutoShownFlags[5] = true;
    SetTouchZone(true);
    ShowBanner();
    ArmTimer(false);
    SetBannerText(kTextTuto6);
    // Read when this banner goes: TutoHandOrderPhase then points at the end-turn button instead of
    // at a land.
    postDeclareTutoFlag = true;
    return true;
}

void Ctrl_UIGame::TutoHandOrderPhase() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    Ctrl_Map* map = Ctrl_Map::Instance;
    if (postDeclareTutoFlag) {
        postDeclareTutoFlag = false;
        if (map) Show(map->btnEndTurn, true);
        // The true makes this the hand's last job: it shows here, refuses later places, and
        // HasEnded below keeps further attack phases from asking.
        if (tutoClick) tutoClick->SetupHandPos(3, true);
        SetLockDrag(false);
        return;
    }
    if (!tutoClick || tutoClick->HasEnded()) return;
    // Stops at the first starting land the human holds; if that land has no view or number
    // detector, the hand is not placed at all.
    for (LandOstrane* land : loop->startingLands)
        if (land->currentTeamId == loop->currentHumanPlayerId) {
            Ctrl_MapLand* view = land->mainView();
            if (view && view->numDetector) tutoClick->SetupHandAtTransform(view->numDetector->gameObject(), {0, 0}, false);
            return;
        }
}

// Takes the camera to each starting land held by another seat and then home to the player's own,
// with half a second at each stop. The touch zone opens again before the trip home, so the banner
// can be dismissed while the camera is still on its way.
eng::Routine Ctrl_UIGame::ShowEnemies() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    // A map that is gone counts as stopped, so the wait cannot hang if it disappears during the
    // tour.
    auto stopped = [] { return !Ctrl_Map::Instance || !Ctrl_Map::Instance->moviendo; };
    SetTouchZone(false);
    SetLockDrag(true);
    co_await eng::NextFrame();
    // Walks over a copy, because the coroutine is suspended inside the loop and a change to
    // startingLands meanwhile would invalidate its iterators.
    for (LandOstrane* land : std::vector<LandOstrane*>(loop->startingLands)) {
        const Player* owner = loop->PlayerById(land->currentTeamId);
        if (!owner || owner->playerId == loop->currentHumanPlayerId || !Ctrl_Map::Instance) continue;
        Ctrl_Map::Instance->MoverALand(land->mainView(), true);
        co_await eng::WaitUntil(stopped);
        // Locked anew after each move, so dragging is off during the pause whatever happened to
        // lockDrag on the way.
        SetLockDrag(true);
        co_await eng::WaitSeconds(0.5f);
    }
    SetTouchZone(true);
    for (LandOstrane* land : std::vector<LandOstrane*>(loop->startingLands))
        if (land->currentTeamId == loop->currentHumanPlayerId && Ctrl_Map::Instance) {
            Ctrl_Map::Instance->MoverALand(land->mainView(), true);
            co_await eng::WaitUntil(stopped);
            SetLockDrag(true);
            co_await eng::WaitSeconds(0.5f);
            break;
        }
    SetLockDrag(true);
}
