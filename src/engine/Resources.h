#pragma once
// Asset lookup by name ("Texts", "maps/world.json") under the assets folder.
// A name without an extension tries .csv, .json and .txt in that order.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The file an asset name stands for; nullopt (with one log line) when it is missing or the
// name would leave the assets folder.
std::optional<std::filesystem::path> ResourcePath(std::string_view name);

// The whole text of an asset; nullopt (with one log line) when it is missing or unreadable.
std::optional<std::string> ReadTextResource(std::string_view name);

}  // namespace eng
