#pragma once
// The names of the game's sound clips (assets/sounds/clips.json, files assets/sounds/<name>.wav).
// Code that loads a clip uses these names instead of spelling them.
#include <array>

// App shell
inline constexpr const char* kClipClick = "click";
inline constexpr const char* kClipCurtainClose = "curtain_close";
inline constexpr const char* kClipCurtainOpen = "curtain_open";
inline constexpr const char* kClipSplash = "splash";
inline constexpr const char* kClipAvatarSelect = "avatar_select";
inline constexpr const char* kClipMenuMusic = "menu_music";

// Match
inline constexpr const char* kClipMatchMusic = "match_music";
inline constexpr const char* kClipInfoBanner = "info_banner";
inline constexpr const char* kClipLandSelect = "land_select";
inline constexpr const char* kClipSelectorTick = "selector_tick";
inline constexpr const char* kClipTroopsMarch = "troops_march";
inline constexpr const char* kClipFight1 = "fight_1";
inline constexpr const char* kClipFight2 = "fight_2";
inline constexpr const char* kClipFight3 = "fight_3";
inline constexpr const char* kClipEndTurnHorn = "end_turn_horn";
inline constexpr const char* kClipCapitalConfirm = "capital_confirm";
inline constexpr const char* kClipCardPick = "card_pick";
inline constexpr const char* kClipCardDropRejected = "card_drop_rejected";
inline constexpr const char* kClipCardDropAccepted = "card_drop_accepted";
inline constexpr const char* kClipPlayerEliminated = "player_eliminated";
inline constexpr const char* kClipVictorySting = "victory_sting";
inline constexpr const char* kClipDefeatSting = "defeat_sting";
inline constexpr const char* kClipVictoryMusic = "victory_music";
inline constexpr const char* kClipDefeatMusic = "defeat_music";

// The fight sounds, one of which plays at random when a unit figure hides.
inline constexpr std::array<const char*, 3> kFightClips = {kClipFight1, kClipFight2, kClipFight3};

// The clips that loop as music; every other clip is a one-shot effect.
inline constexpr std::array<const char*, 4> kMusicClips = {kClipMenuMusic, kClipMatchMusic, kClipVictoryMusic,
                                                           kClipDefeatMusic};

// Every clip above.
inline constexpr std::array<const char*, 24> kAllClips = {
    kClipClick, kClipCurtainClose, kClipCurtainOpen, kClipSplash, kClipAvatarSelect, kClipMenuMusic,
    kClipMatchMusic, kClipInfoBanner, kClipLandSelect, kClipSelectorTick, kClipTroopsMarch, kClipFight1,
    kClipFight2, kClipFight3, kClipEndTurnHorn, kClipCapitalConfirm, kClipCardPick, kClipCardDropRejected,
    kClipCardDropAccepted, kClipPlayerEliminated, kClipVictorySting, kClipDefeatSting, kClipVictoryMusic,
    kClipDefeatMusic};
