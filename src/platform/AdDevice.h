#pragma once
// The desktop stand-in for what the ads framework asks a phone's runtime: the default
// locale's country code, the system memory and the screen-layout size class. The values
// come from the ad settings file: assets/config/ad_settings.json, with an ad_settings.json
// in the data folder whose members replace the shipped ones one by one. The same file
// holds the simulated ad networks' settings; each reader takes its own members.
//
//   "countryCode":      text: the locale's country; absent: the desktop locale's own
//                       country; null: the locale cannot be read
//   "systemMemoryMB":   integer above 0; 0 or absent: the machine's own memory
//   "screenLayoutSize": 1 small, 2 normal, 3 large, 4 extra large
//   "AdSettings":       an object (or its JSON text) that stands in for the remote ad timing
//
// A bad member or file is logged once per run (the same problem read again stays quiet).
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace platform {

class AdDevice {
public:
    static constexpr const char* kAssetFile = "config/ad_settings.json";   // under the assets folder
    static constexpr const char* kDataFileName = "ad_settings.json";       // in the data folder

    // The merged settings object: the shipped file, then the data folder's members over it.
    // A file that is missing is skipped; one that is not a JSON object is skipped with one
    // log line. Never throws.
    static nlohmann::json LoadSettings();

    // Reads the settings now (each bad member: one log line, then the default).
    static AdDevice Read();
    explicit AdDevice(const nlohmann::json& settings);

    // nullopt when the locale cannot be read; "" when it names no country.
    const std::optional<std::string>& DefaultLocaleCountry() const { return country_; }
    int SystemMemoryMB() const { return memoryMB_; }
    int ScreenLayoutSize() const { return screenLayoutSize_; }
    // The JSON text of "AdSettings"; nullopt when the file has none (or null).
    const std::optional<std::string>& AdSettingsOverride() const { return adSettings_; }

private:
    std::optional<std::string> country_;
    int memoryMB_ = 0;
    int screenLayoutSize_ = 2;
    std::optional<std::string> adSettings_;
};

}  // namespace platform
