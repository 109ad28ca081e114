/*
 * Reads the configuration on the first call and keeps it in a function-local static, which later
 * calls return by reference.
 */
#include "shell/ShellConfig.h"

#include "engine/Resources.h"

namespace {
std::optional<GameConfig>& Loaded() {
    static std::optional<GameConfig> config;
    return config;
}
}  // namespace

const GameConfig& ShellConfig() {
    std::optional<GameConfig>& config = Loaded();
    if (!config) {
        // A missing file becomes empty text, which FromJson answers with the built-in values.
        const std::optional<std::string> text = eng::ReadTextResource(GameConfig::kFileName);
        config = GameConfig::FromJson(text ? *text : std::string());
    }
    return *config;
}

void SetShellConfigForTests(std::optional<GameConfig> config) { Loaded() = std::move(config); }
