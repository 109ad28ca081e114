/*
 * Checks a link's scheme and bytes, then passes it to SDL or to a replacement function. OpenURL
 * runs the check first, so the replacement sees accepted links only. The setter and OpenURL share
 * the replacement through one function-local static.
 */
#include "engine/OpenUrl.h"

#include "engine/Log.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace eng {
namespace {

std::function<void(const std::string&)>& TestOpener() {
    static std::function<void(const std::string&)> opener;
    return opener;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // tolower is undefined for negative values other than EOF, hence the casts to
               // unsigned char.
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

bool IsPrintableAscii(unsigned char c) { return c > 0x20 && c < 0x7f; }

}  // namespace

bool IsSafeUrl(std::string_view url) {
    static constexpr std::array<std::string_view, 3> kSchemes{"http://", "https://", "market://"};
    const auto scheme = std::find_if(kSchemes.begin(), kSchemes.end(),
                                     [&](std::string_view s) { return StartsWithNoCase(url, s); });
    if (scheme == kSchemes.end() || url.size() == scheme->size()) return false;
    return std::all_of(url.begin(), url.end(), [](char c) { return IsPrintableAscii(static_cast<unsigned char>(c)); });
}

bool OpenURL(std::string_view url) {
    if (!IsSafeUrl(url)) {
        // Only the length goes to the log: the text itself may hold control characters.
        LogWarning("Refused to open a link (" + std::to_string(url.size()) +
                   " bytes): only plain http, https and market links are opened");
        return false;
    }
    // SDL takes a null-terminated string, which a string_view does not guarantee.
    const std::string link(url);
    if (TestOpener()) {
        TestOpener()(link);
        return true;
    }
    if (SDL_OpenURL(link.c_str()) != 0) {
        LogError("Cannot open link " + link + ": " + SDL_GetError());
        return false;
    }
    return true;
}

void SetUrlOpenerForTests(std::function<void(const std::string&)> opener) { TestOpener() = std::move(opener); }

}  // namespace eng
