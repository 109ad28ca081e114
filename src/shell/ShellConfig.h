#pragma once
// The shell's build configuration as loaded from the assets folder, once per run.
#include "shell/GameConfig.h"

#include <optional>

// The configuration (assets/config/game.json, or the built-in values when it is unusable).
const GameConfig& ShellConfig();
// Tests: use these values instead (nullopt reloads from the assets on the next call).
void SetShellConfigForTests(std::optional<GameConfig> config);
