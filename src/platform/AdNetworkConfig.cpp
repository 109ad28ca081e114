/*
 * Fills the settings of two simulated ad networks by applying JSON texts in layers over built-in
 * values. LoadAdNetworkConfig applies the shipped file first and the data folder's file second,
 * each through ApplyAdNetworkConfig, which hands one section per network to ReadNetwork. The
 * readers change a field only when its member is present and valid, so whatever an earlier layer
 * set survives a gap or a bad value in a later one.
 */
#include "platform/AdNetworkConfig.h"

#include "engine/FileRead.h"
#include "engine/JsonRead.h"
#include "engine/Log.h"
#include "engine/Paths.h"

#include <nlohmann/json.hpp>


namespace platform {

namespace {

using nlohmann::json;

// `out` carries the current value in and the result out, and is written only after the checks.
// Both bounds are allowed: a "fillRate" of 1.0 is taken, while 1.5 is logged and leaves the
// earlier value.
void ReadNumber(const json& section, const char* key, double& out, double min, double max, const std::string& where) {
    auto it = section.find(key);
    if (it == section.end()) return;
    if (!it->is_number() || it->get<double>() < min || it->get<double>() > max) {
        eng::LogWarning(where + ": \"" + key + "\" must be a number from " + std::to_string(min) + " to " +
                        std::to_string(max) + "; keeping " + std::to_string(out));
        return;
    }
    out = it->get<double>();
}

// Only JSON true and false count; 0 and 1 are refused. The value kept may come from the shipped
// file rather than the built-in settings.
void ReadBool(const json& section, const char* key, bool& out, const std::string& where) {
    auto it = section.find(key);
    if (it == section.end()) return;
    if (!it->is_boolean()) {
        eng::LogWarning(where + ": \"" + key + "\" must be true or false; keeping the default");
        return;
    }
    out = it->get<bool>();
}

// Works member by member, so a local section holding only "fillRate" leaves the shipped
// "loadLatency" of that network in force.
void ReadNetwork(const json& root, const char* name, SimulatedNetworkSettings& s, const std::string& source) {
    auto it = root.find(name);
    if (it == root.end()) return;
    const std::string where = source + " (" + name + ")";
    if (!it->is_object()) {
        eng::LogWarning(where + ": not an object; keeping the defaults");
        return;
    }
    const json& section = *it;
    ReadNumber(section, "fillRate", s.fillRate, 0.0, 1.0, where);
    ReadNumber(section, "initLatency", s.initLatency, 0.0, 600.0, where);
    ReadNumber(section, "loadLatency", s.loadLatency, 0.0, 600.0, where);
    ReadNumber(section, "loadLatencyJitter", s.loadLatencyJitter, 0.0, 600.0, where);
    ReadNumber(section, "showStepLatency", s.showStepLatency, 0.0, 60.0, where);
    ReadNumber(section, "showDuration", s.showDuration, 0.0, 600.0, where);
    ReadNumber(section, "paidValue", s.paidValue, 0.0, 1000.0, where);
    // The seed passes through a double, which holds every 32-bit integer exactly. The range check
    // comes before the cast, so the value always fits; a fraction is cut off, so 7.9 becomes 7.
    double seed = s.seed;
    ReadNumber(section, "seed", seed, 0.0, 4294967295.0, where);
    s.seed = static_cast<std::uint32_t>(seed);
    ReadBool(section, "callbacksOnWorkerThread", s.callbacksOnWorkerThread, where);
    ReadBool(section, "waitForPlayer", s.waitForPlayer, where);
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    eng::FileReadResult read = eng::ReadRegularFile(path, 1u << 20);
    if (read.status != eng::FileReadStatus::Read) return std::nullopt;
    return std::move(read.text);
}

}  // namespace

// On false, `config` is untouched. True means only that the text was an object: single members may
// still have been refused and logged.
bool ApplyAdNetworkConfig(AdNetworkConfig& config, const std::string& jsonText, const std::string& source) {
    json root = eng::ParseJsonStrict(jsonText).value;
    if (root.is_discarded() || !root.is_object()) {
        eng::LogWarning(source + ": not a JSON object; its ad-network settings are ignored");
        return false;
    }
    ReadNetwork(root, "primaryNetwork", config.primary, source);
    ReadNetwork(root, "secondaryNetwork", config.secondary, source);
    return true;
}

AdNetworkConfig LoadAdNetworkConfig(const std::filesystem::path& assetsFolder, const std::filesystem::path& dataFolder) {
    AdNetworkConfig config;
    // The secondary SDK delivers its events on the main thread.
    config.secondary.callbacksOnWorkerThread = false;
    const std::filesystem::path shipped = assetsFolder / kAdNetworkAssetFile;
    if (auto text = ReadFile(shipped)) ApplyAdNetworkConfig(config, *text, shipped.string());
    // Joining an empty folder with the file name would give a relative path, and the file would be
    // looked up in the working directory.
    if (!dataFolder.empty()) {
        const std::filesystem::path local = dataFolder / kAdNetworkDataFile;
        if (auto text = ReadFile(local)) ApplyAdNetworkConfig(config, *text, local.string());
    }
    // Set again because either file may have switched it on for the secondary network.
    config.secondary.callbacksOnWorkerThread = false;
    return config;
}

AdNetworkConfig LoadAdNetworkConfig() { return LoadAdNetworkConfig(eng::AssetsDir(), eng::DataDir()); }

}  // namespace platform
