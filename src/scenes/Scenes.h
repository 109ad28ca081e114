#pragma once
// The designers' part: registers every named scene and starts the engine on the first.
#include <string>

namespace scenes {
// Registers every named scene of the game with the engine.
void RegisterAll();
// Loads the first scene (the splash).
void LoadFirstScene();
// Points the preference stores at a data folder (empty: the user's data folder).
void ConfigureDataDir(const std::string& dataDir);
// Runs the game in a window until it quits, or after `maxFrames` presented frames when
// that is above zero; returns the exit code.
int RunWindowed(int width, int height, long maxFrames = 0);
}  // namespace scenes
