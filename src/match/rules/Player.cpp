/*
 * Gives a seat its display name, using the stored one only while the loop names this seat as the
 * current human, and clears its per-match fields.
 */
#include "match/rules/Player.h"

#include "match/rules/Ctrl_GamePlayLoop.h"
#include "match/rules/MatchPrefs.h"

std::string Player::ObtNombre() const {
    if (Ctrl_GamePlayLoop::Instance && Ctrl_GamePlayLoop::Instance->currentHumanPlayerId == playerId)
        return MatchPrefs::Get().GetString("nombre", "Player");
    return sName;
}

void Player::ResetMatchState() {
    playerMoves.clear();
    rechargeTroops = 0;
    rechargeTroopsTotal = 0;
    landsInControl = 0;
}
