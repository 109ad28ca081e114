#pragma once
// What the game knows about the device it runs on: language, country, memory, screen.
// Tests replace it with fixed values.
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// A rectangle of the screen in pixels (not the SafeArea component, which fits a UI rect to one).
struct SafeRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct DeviceInfo {
    std::string language = "en";   // ISO 639 code, lower case ("en", "pt")
    std::string country;           // ISO 3166 code, upper case ("US"); empty when unknown
    int systemMemoryMB = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    float dpi = 96.0f;
    SafeRect safeArea;             // the part of the screen free of notches and bars
};

// The current device (the test override when one is set). Screen values need SDL video;
// before it starts they hold a 1280x720 desktop default.
DeviceInfo Device();

// Makes Device() return the given values; nullopt goes back to the real device.
void SetDeviceOverrideForTests(std::optional<DeviceInfo> info);

// Splits a locale name such as "pt_BR.UTF-8", "en-US" or "de" into language and country.
// "C", "POSIX" and empty names give nullopt.
struct LocaleName {
    std::string language;
    std::string country;
};
std::optional<LocaleName> ParseLocaleName(std::string_view name);

}  // namespace eng
