#pragma once
// The desktop settings of the two simulated ad networks, in the ad settings file
// (assets/config/ad_settings.json, with ad_settings.json in the data folder whose members
// replace the shipped ones; the device's stand-in values share the file):
//
//   "primaryNetwork", "secondaryNetwork": objects with "fillRate" (0..1), "initLatency",
//       "loadLatency", "loadLatencyJitter", "showStepLatency", "showDuration" (seconds),
//       "paidValue", "seed", "callbacksOnWorkerThread" (primary only), "waitForPlayer"
//
// (The file's "AdSettings" and device members are read by AdDevice.)
// A broken file gives one log line and the built-in values; a broken member gives one log
// line and keeps its default.
#include "platform/SimulatedAdNetwork.h"

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

struct AdNetworkConfig {
    SimulatedNetworkSettings primary;
    SimulatedNetworkSettings secondary;
};

inline constexpr const char* kAdNetworkAssetFile = "config/ad_settings.json";   // under the assets folder
inline constexpr const char* kAdNetworkDataFile = "ad_settings.json";          // in the data folder

// Reads the shipped file under `assetsFolder` and the override in `dataFolder`.
AdNetworkConfig LoadAdNetworkConfig(const std::filesystem::path& assetsFolder, const std::filesystem::path& dataFolder);
// The same for the game's own assets and data folders.
AdNetworkConfig LoadAdNetworkConfig();

// Applies the members of one JSON text to `config`; false (and one log line naming `source`)
// when the text is not a JSON object.
bool ApplyAdNetworkConfig(AdNetworkConfig& config, const std::string& jsonText, const std::string& source);

}  // namespace platform
