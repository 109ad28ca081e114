/*
 * Builds the ad device values from JSON settings laid over what the engine reports about the
 * machine. LoadSettings merges the shipped file and the data folder's file into one object, Read
 * passes that object to the constructor, and the constructor replaces a starting value only when
 * the matching member passes its check. Problems go through WarnOnce, whose record is shared by
 * the whole process, so reading the settings again does not repeat a line.
 */
#include "platform/AdDevice.h"

#include "engine/Device.h"
#include "engine/FileRead.h"
#include "engine/JsonRead.h"
#include "engine/Log.h"
#include "engine/Paths.h"

#include <mutex>
#include <set>

namespace platform {

namespace {

// Logs a problem the first time it is seen in this run.
void WarnOnce(const std::string& line) {
    // The whole line is the key, so the same member with a different bad value is logged again.
    // The lock covers both the lookup and the log call.
    static std::mutex mutex;
    static std::set<std::string> seen;
    std::lock_guard lock(mutex);
    if (seen.insert(line).second) eng::LogWarning(line);
}

// The object in one settings file; nullopt when the file is missing or unusable.
std::optional<nlohmann::json> ReadSettingsFile(const std::filesystem::path& file) {
    const eng::FileReadResult read = eng::ReadRegularFile(file, 1u << 20);
    // Either layer may be absent, so a missing file passes without a log line.
    if (read.status == eng::FileReadStatus::Missing) return std::nullopt;
    if (read.status != eng::FileReadStatus::Read) {
        WarnOnce("ad settings: " + file.string() + " " + eng::Describe(read) + "; ignored");
        return std::nullopt;
    }
    nlohmann::json parsed = eng::ParseJsonStrict(read.text).value;
    if (parsed.is_discarded() || !parsed.is_object()) {
        WarnOnce("ad settings: " + file.string() + " (" + std::to_string(read.text.size()) +
                 " bytes) is not a JSON object; ignored");
        return std::nullopt;
    }
    return parsed;
}

// A member's value for a log line, cut short.
std::string Shown(const nlohmann::json& value) { return value.dump().substr(0, 60); }

}  // namespace

nlohmann::json AdDevice::LoadSettings() {
    nlohmann::json merged = nlohmann::json::object();
    // The order decides who wins: the data folder comes last. Members are replaced whole, not
    // merged deeper, so a local "AdSettings" object drops every entry of the shipped one. A local
    // null also replaces the shipped value.
    for (const auto& file : {eng::AssetsDir() / kAssetFile, eng::DataDir() / kDataFileName}) {
        if (auto values = ReadSettingsFile(file))
            for (auto it = values->begin(); it != values->end(); ++it) merged[it.key()] = it.value();
    }
    return merged;
}

AdDevice AdDevice::Read() { return AdDevice(LoadSettings()); }

AdDevice::AdDevice(const nlohmann::json& settings) {
    const eng::DeviceInfo device = eng::Device();
    country_ = device.country;
    memoryMB_ = device.systemMemoryMB;
    if (!settings.is_object()) return;

    if (const auto it = settings.find("countryCode"); it != settings.end()) {
        if (it->is_string()) country_ = it->get<std::string>();
        else if (it->is_null()) country_ = std::nullopt;
        else WarnOnce("ad settings: \"countryCode\" " + Shown(*it) + " is not a text; the desktop locale is used");
    }
    if (const auto it = settings.find("systemMemoryMB"); it != settings.end()) {
        // The upper bound, 1073741824, fits an int, so the cast below cannot overflow. Zero counts
        // as usable but sets nothing: 4096 replaces the machine's figure, 0 keeps it silently, and
        // -1 keeps it with a log line.
        const bool usable = it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() <= 1 << 30;
        if (!usable) WarnOnce("ad settings: \"systemMemoryMB\" " + Shown(*it) + " is not a whole number of megabytes; the machine's is used");
        else if (it->get<long long>() > 0) memoryMB_ = static_cast<int>(it->get<long long>());
    }
    if (const auto it = settings.find("screenLayoutSize"); it != settings.end()) {
        const bool usable = it->is_number_integer() && it->get<long long>() >= 1 && it->get<long long>() <= 4;
        if (usable) screenLayoutSize_ = static_cast<int>(it->get<long long>());
        else WarnOnce("ad settings: \"screenLayoutSize\" " + Shown(*it) + " is not 1 to 4; 2 (normal) is used");
    }
    if (const auto it = settings.find("AdSettings"); it != settings.end() && !it->is_null()) {
        // A string is taken as it stands, because dumping it would add quotes and escapes around
        // the JSON text it holds.
        adSettings_ = it->is_string() ? it->get<std::string>() : it->dump();
    }
}

}  // namespace platform
