/*
 * Ties each text code to a compile-time name, so a misspelt name fails to build, while a misspelt
 * string would only show up as a missing text. The strings are keys for an exact lookup such as
 * Texts::GetText: if "play" is absent for a language, the result reads "play Key Not Found".
 * kAllTextCodes repeats the constants in the order of their declaration. Nothing but its fixed
 * size links the two lists, so a new code has to be entered in both places.
 */
#pragma once
// The text codes the game looks up in the text table (assets/Texts.csv).
// Code that sets a label or a banner text uses these names instead of spelling the code.
#include <array>


// Main menu
inline constexpr const char* kTextPlay = "play";
inline constexpr const char* kTextTutorial = "tutorial";
inline constexpr const char* kTextSettings = "settings";
inline constexpr const char* kTextProfile = "profile";
inline constexpr const char* kTextRate = "rate";
// The lookup compares every character, case included, so "Test_Lobby" or "test lobby" would not
// find the entry for this string.
inline constexpr const char* kTextTestLobby = "test_lobby";
inline constexpr const char* kTextLoading = "loading";

// Profile
inline constexpr const char* kTextPlayerName = "player_name";
inline constexpr const char* kTextNamePlaceholder = "name_placeholder";
inline constexpr const char* kTextChooseAvatar = "choose_avatar";
inline constexpr const char* kTextClose = "close";

// Settings
inline constexpr const char* kTextMusic = "music";
inline constexpr const char* kTextSound = "sound";
inline constexpr const char* kTextLanguage = "language";
inline constexpr const char* kTextOn = "on";
// The two states are entries of their own, so each language supplies its own words for them.
inline constexpr const char* kTextOff = "off";
inline constexpr const char* kTextFollowUs = "follow_us";
inline constexpr const char* kTextMoreGames = "more_games";
inline constexpr const char* kTextBack = "back";
inline constexpr const char* kTextVersion = "version";

// Rating popup
inline constexpr const char* kTextRateTitle = "rate_title";
inline constexpr const char* kTextRateMessage = "rate_message";
inline constexpr const char* kTextRateNow = "rate_now";
inline constexpr const char* kTextRateLater = "rate_later";
// The keys of this group merely begin like kTextRate's "rate"; the lookup takes whole keys, so the
// entries do not affect each other.
inline constexpr const char* kTextRateNever = "rate_never";

// Match banner
inline constexpr const char* kTextSelectcity = "selectcity";
inline constexpr const char* kTextReinforce = "reinforce";
inline constexpr const char* kTextAttack = "attack";
// Words are joined by underscores here but run together in "selectcity" above. Either spelling may
// change only together with the Code cell in the table.
inline constexpr const char* kTextTapToContinue = "tap_to_continue";

// Match status strip
inline constexpr const char* kTextCapitalHint = "capital_hint";
inline constexpr const char* kTextTroopsLeft = "troops_left";

// Capital choice
inline constexpr const char* kTextConfirm = "confirm";
inline constexpr const char* kTextRandom = "random";

// Match HUD
inline constexpr const char* kTextEndTurn = "end_turn";
inline constexpr const char* kTextBattle = "battle";

// Phase names
inline constexpr const char* kTextPhaseCapital = "phase_capital";
inline constexpr const char* kTextPhasePlacement = "phase_placement";
inline constexpr const char* kTextPhaseOrders = "phase_orders";
// Separate from kTextBattle, whose key is "battle", so the two texts can be worded differently in
// each language.
inline constexpr const char* kTextPhaseBattle = "phase_battle";

// Exit popup
inline constexpr const char* kTextPauseTitle = "pause_title";
inline constexpr const char* kTextExitQuestion = "exit_question";
inline constexpr const char* kTextExitLeave = "exit_leave";
inline constexpr const char* kTextExitStay = "exit_stay";

// Troop selector
inline constexpr const char* kTextTroopsTitle = "troops_title";
inline constexpr const char* kTextOk = "ok";
inline constexpr const char* kTextCancel = "cancel";

// Recruit cards
inline constexpr const char* kTextCardsTitle = "cards_title";
inline constexpr const char* kTextUndo = "undo";
// This is the key of a single text; the list of every code is kAllTextCodes at the end.
inline constexpr const char* kTextAll = "all";
inline constexpr const char* kTextDragHint = "drag_hint";

// Standings bar
inline constexpr const char* kTextStandings = "standings";
inline constexpr const char* kTextLands = "lands";

// Elimination notice and end screen
inline constexpr const char* kTextDefeat = "defeat";
inline constexpr const char* kTextPlayerEliminated = "player_eliminated";
inline constexpr const char* kTextVictory = "victory";
inline constexpr const char* kTextWinner = "winner";
inline constexpr const char* kTextFinalRanking = "final_ranking";
inline constexpr const char* kTextNext = "next";
inline constexpr const char* kTextMainMenu = "main_menu";

// Online test bench
inline constexpr const char* kTextLobbyTitle = "lobby_title";
inline constexpr const char* kTextCreateLobby = "create_lobby";
inline constexpr const char* kTextListLobbies = "list_lobbies";
inline constexpr const char* kTextQuickJoin = "quick_join";
inline constexpr const char* kTextJoinLobby = "join_lobby";
inline constexpr const char* kTextLobbyId = "lobby_id";
inline constexpr const char* kTextLobbyName = "lobby_name";
// Three similar keys, "lobby_id", "lobby_name" and "lobby_code", stand next to each other; mixing
// up two of them still compiles and gives a text, only the wrong one.
inline constexpr const char* kTextLobbyCode = "lobby_code";
inline constexpr const char* kTextPlayers = "players";
inline constexpr const char* kTextStartGame = "start_game";
inline constexpr const char* kTextLeaveLobby = "leave_lobby";
inline constexpr const char* kTextChangeNumber = "change_number";
inline constexpr const char* kTextSendMessage = "send_message";
inline constexpr const char* kTextConsole = "console";

// Tutorial
inline constexpr const char* kTextTuto1 = "tuto1";
// The numbers count from 1 without leading zeros, so the keys run from "tuto1" to "tuto7".
inline constexpr const char* kTextTuto2 = "tuto2";
inline constexpr const char* kTextTuto3 = "tuto3";
inline constexpr const char* kTextTuto4 = "tuto4";
inline constexpr const char* kTextTuto5 = "tuto5";
inline constexpr const char* kTextTuto6 = "tuto6";
// Last entry of the list below. With 80 codes the array is full: an 81st entry does not compile
// until the size is raised, while a size of 81 with 80 entries compiles and leaves a null pointer
// at the end, which a loop building strings from the codes must not meet.
inline constexpr const char* kTextTuto7 = "tuto7";

// Every code above, so that tests can check the shipped table holds each of them.
inline constexpr std::array<const char*, 80> kAllTextCodes = {
    kTextPlay, kTextTutorial, kTextSettings, kTextProfile,
    kTextRate, kTextTestLobby, kTextLoading, kTextPlayerName,
    kTextNamePlaceholder, kTextChooseAvatar, kTextClose, kTextMusic,
    kTextSound, kTextLanguage, kTextOn, kTextOff,
    kTextFollowUs, kTextMoreGames, kTextBack, kTextVersion,
    kTextRateTitle, kTextRateMessage, kTextRateNow, kTextRateLater,
    kTextRateNever, kTextSelectcity, kTextReinforce, kTextAttack,
    kTextTapToContinue, kTextCapitalHint, kTextTroopsLeft, kTextConfirm,
    kTextRandom, kTextEndTurn, kTextBattle, kTextPhaseCapital,
    kTextPhasePlacement, kTextPhaseOrders, kTextPhaseBattle, kTextPauseTitle,
    kTextExitQuestion, kTextExitLeave, kTextExitStay, kTextTroopsTitle,
    kTextOk, kTextCancel, kTextCardsTitle, kTextUndo,
    kTextAll, kTextDragHint, kTextStandings, kTextLands,
    kTextDefeat, kTextPlayerEliminated, kTextVictory, kTextWinner,
    kTextFinalRanking, kTextNext, kTextMainMenu, kTextLobbyTitle,
    kTextCreateLobby, kTextListLobbies, kTextQuickJoin, kTextJoinLobby,
    kTextLobbyId, kTextLobbyName, kTextLobbyCode, kTextPlayers,
    kTextStartGame, kTextLeaveLobby, kTextChangeNumber, kTextSendMessage,
    kTextConsole, kTextTuto1, kTextTuto2, kTextTuto3,
    kTextTuto4, kTextTuto5, kTextTuto6, kTextTuto7,
};
