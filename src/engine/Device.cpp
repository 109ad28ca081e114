/*
 * Builds the answer to Device() from SDL and the environment, or returns a stored override
 * untouched. Nothing is cached: without an override, every call asks the system again. Locale text
 * from either source goes through ParseLocaleName, so callers see one form. A locale or dpi that
 * cannot be found leaves the DeviceInfo default standing, such as "en" or 96 dpi.
 */
#include "engine/Device.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace eng {
namespace {

constexpr int kDefaultScreenWidth = 1280;
constexpr int kDefaultScreenHeight = 720;

// A function-local static is built on first use, so the override works even when set during static
// initialisation of another source file.
std::optional<DeviceInfo>& Override() {
    static std::optional<DeviceInfo> info;
    return info;
}

// The empty check is needed because all_of is true for an empty range. The lambda takes unsigned
// char because isalpha is undefined for negative char values.
bool IsLetters(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c) != 0; });
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Upper(std::string_view text) {
    std::string out(text);
    for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The first locale SDL reports, else the LANG-style environment variables.
std::optional<LocaleName> SystemLocale() {
    // SDL ends the list with an entry whose language is null, so an empty list is caught by the
    // check on the first entry.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::optional<LocaleName> found;
        if (locales[0].language != nullptr) {
            if (auto parsed = ParseLocaleName(locales[0].language)) {
                found = parsed;
                if (locales[0].country != nullptr && IsLetters(locales[0].country))
                    found->country = Upper(locales[0].country);
            }
        }
        // One SDL_free releases the array and its strings; found already holds its own copies.
        SDL_free(locales);
        if (found) return found;
    }
    // The usual POSIX precedence. A value that does not parse, such as "C", does not stop the
    // search: the next variable is tried.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(var))
            if (auto parsed = ParseLocaleName(value)) return parsed;
    }
    return std::nullopt;
}

void FillScreen(DeviceInfo& info) {
    info.screenWidth = kDefaultScreenWidth;
    info.screenHeight = kDefaultScreenHeight;
    // Size and dpi are asked for separately, so one can fail and keep its default while the other
    // is used.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
            info.screenWidth = mode.w;
            info.screenHeight = mode.h;
        }
        float ddpi = 0.0f;
        if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f) info.dpi = ddpi;
    }
    // Desktop screens have no notches: the whole screen is safe.
    info.safeArea = SafeRect{0, 0, info.screenWidth, info.screenHeight};
}

}  // namespace

std::optional<LocaleName> ParseLocaleName(std::string_view name) {
    name = name.substr(0, name.find_first_of(".@:"));   // drop ".UTF-8", "@euro", lists
    const auto sep = name.find_first_of("_-");
    const std::string_view language = name.substr(0, sep);
    // The length limits turn away "C" (1 letter) and "POSIX" (5 letters), which would otherwise
    // pass as languages.
    if (!IsLetters(language) || language.size() < 2 || language.size() > 3) return std::nullopt;
    LocaleName out{Lower(language), {}};
    if (sep != std::string_view::npos) {
        const std::string_view country = name.substr(sep + 1);
        // An unusable country does not spoil the language: "zh_Hans_CN" leaves "Hans_CN" here,
        // which fails, and the result is "zh" with no country.
        if (IsLetters(country) && country.size() == 2) out.country = Upper(country);
    }
    return out;
}

DeviceInfo Device() {
    if (Override()) return *Override();
    DeviceInfo info;
    if (auto locale = SystemLocale()) {
        info.language = locale->language;
        info.country = locale->country;
    }
    info.systemMemoryMB = SDL_GetSystemRAM();
    FillScreen(info);
    return info;
}

void SetDeviceOverrideForTests(std::optional<DeviceInfo> info) { Override() = std::move(info); }

}  // namespace eng
