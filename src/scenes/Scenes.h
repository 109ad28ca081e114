#pragma once
// Registers every named scene of the game with the engine.
namespace scenes {
void RegisterAll();
}
