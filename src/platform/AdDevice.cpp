#include "platform/AdDevice.h"

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Paths.h"

#include <fstream>
#include <sstream>

namespace platform {

namespace {

// The object in one settings file; nullopt when the file is missing or unusable.
std::optional<nlohmann::json> ReadSettingsFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        eng::LogWarning("ad settings: cannot read " + file.string() + "; ignored");
        return std::nullopt;
    }
    nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        eng::LogWarning("ad settings: " + file.string() + " is not a JSON object; ignored");
        return std::nullopt;
    }
    return parsed;
}

}  // namespace

nlohmann::json AdDevice::LoadSettings() {
    nlohmann::json merged = nlohmann::json::object();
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
        else eng::LogWarning("ad settings: \"countryCode\" is not a text; the desktop locale is used");
    }
    if (const auto it = settings.find("systemMemoryMB"); it != settings.end()) {
        const bool usable = it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() <= 1 << 30;
        if (!usable) eng::LogWarning("ad settings: \"systemMemoryMB\" is not a whole number of megabytes; the machine's is used");
        else if (it->get<long long>() > 0) memoryMB_ = static_cast<int>(it->get<long long>());
    }
    if (const auto it = settings.find("screenLayoutSize"); it != settings.end()) {
        const bool usable = it->is_number_integer() && it->get<long long>() >= 1 && it->get<long long>() <= 4;
        if (usable) screenLayoutSize_ = static_cast<int>(it->get<long long>());
        else eng::LogWarning("ad settings: \"screenLayoutSize\" is not 1 to 4; 2 (normal) is used");
    }
}

}  // namespace platform
