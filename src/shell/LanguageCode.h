#pragma once
// The languages of the text table. The member names are the column headers of the
// table and the stored form of the player's language choice.
#include <array>
#include <optional>
#include <string_view>

enum class LanguageCode : int {
    EN = 0,  // English
    ES = 1,  // Spanish
    FR = 2,  // French
    PT = 3,  // Portuguese
    RU = 4,  // Russian
    DE = 5,  // German
    IT = 6,  // Italian
    ID = 7,  // Indonesian
};

// Every language, in value order.
inline constexpr std::array<LanguageCode, 8> kAllLanguageCodes = {
    LanguageCode::EN, LanguageCode::ES, LanguageCode::FR, LanguageCode::PT,
    LanguageCode::RU, LanguageCode::DE, LanguageCode::IT, LanguageCode::ID};

// The member name of a language ("EN", "ES", ...); "" for a value outside the enumeration.
constexpr std::string_view LanguageCodeName(LanguageCode code) {
    constexpr std::array<std::string_view, 8> names = {"EN", "ES", "FR", "PT", "RU", "DE", "IT", "ID"};
    const int index = static_cast<int>(code);
    return index >= 0 && index < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(index)]
                                                                 : std::string_view{};
}

// The language whose member name is exactly `name` (case-sensitive), if any.
constexpr std::optional<LanguageCode> LanguageCodeFromName(std::string_view name) {
    for (LanguageCode code : kAllLanguageCodes) {
        if (LanguageCodeName(code) == name) return code;
    }
    return std::nullopt;
}
