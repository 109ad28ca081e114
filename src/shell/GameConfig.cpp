/*
 * Turns the JSON configuration text into a GameConfig in which each field holds either an accepted
 * value from the text or its built-in default. FromJson starts from a default-constructed
 * GameConfig, and a ConfigReader then overwrites a field only after its value has passed the
 * checks. Whatever is rejected is added to the reader's problem list, and reading goes on with the
 * next field. The list is logged as a single warning at the end; text that is not a JSON object
 * skips the reader and is logged as an error instead.
 */
#include "shell/GameConfig.h"

#include "engine/JsonRead.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

namespace {

using nlohmann::json;

// Collects what is wrong with the file while the fields are read.
class ConfigReader {
public:
    // Keeps a reference to the parsed document, which must outlive the reader; the pointers Find
    // returns point into it as well.
    explicit ConfigReader(const json& root) : root_(root) {}

    void ReadText(const char* section, const char* key, std::string& target) {
        const json* value = Find(section, key);
        if (value == nullptr) return;
        if (value->is_string() && !value->get<std::string>().empty()) {
            target = value->get<std::string>();
        } else {
            problems_.push_back(Path(section, key) + " is not a non-empty text");
        }
    }

    // A folder inside the data folder: a relative path of plain names (no "..", no root).
    void ReadSubfolder(const char* key, std::string& target) {
        std::string text;
        ReadText(nullptr, key, text);
        // An empty text here means ReadText has already recorded the problem, so a second entry
        // for the same key is avoided.
        if (text.empty()) return;
        if (IsPlainSubfolder(text))
            target = text;
        else
            problems_.push_back(std::string(key) + " is not a folder name inside the data folder");
    }

    static bool IsPlainSubfolder(const std::string& text) {
        const std::filesystem::path path(text);
        // The standard library splits a path at a backslash on Windows only, so the character is
        // refused outright to give one answer on every platform.
        if (path.empty() || path.has_root_path() || text.find('\\') != std::string::npos) return false;
        // "cache/img" passes part by part, "../img" fails on its first part, and "cache/" fails
        // because the trailing slash yields an empty last part.
        for (const auto& part : path) {
            const std::string name = part.string();
            if (name.empty() || name == "." || name == "..") return false;
            // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed
            // and would be refused as control characters.
            for (const char c : name)
                if (static_cast<unsigned char>(c) < 0x20) return false;
        }
        return true;
    }

    // A remote default may be given as text or, for JSON values, as the JSON itself.
    void ReadRemoteDefaults(std::map<std::string, std::string>& target) {
        const json* section = Find(nullptr, "remote_defaults");
        if (section == nullptr) return;
        if (!section->is_object()) {
            problems_.push_back("remote_defaults is not an object");
            return;
        }
        // Entries are merged by key: built-in keys the file does not name stay, new keys are
        // added, and an empty string is accepted here, unlike in ReadText.
        for (const auto& [key, value] : section->items()) {
            if (value.is_string()) {
                target[key] = value.get<std::string>();
            } else if (value.is_array() || value.is_object()) {
                // Written compactly, so [1, 2] becomes the text "[1,2]"; the replace handler
                // substitutes invalid UTF-8 where the default one would throw.
                target[key] = value.dump(-1, ' ', false, json::error_handler_t::replace);
            } else {
                problems_.push_back("remote_defaults." + key + " is neither text nor JSON");
            }
        }
    }

    void ReadLanguages(std::vector<GameConfig::LanguageOption>& target) {
        const json* list = Find(nullptr, "languages");
        if (list == nullptr) return;
        std::vector<GameConfig::LanguageOption> options;
        if (list->is_array()) {
            for (const json& entry : *list) {
                const auto code = entry.is_object() && entry.value("code", json()).is_string()
                                      ? LanguageCodeFromName(entry["code"].get<std::string>())
                                      : std::nullopt;
                // The test of code comes first because value() throws on an entry that is not an
                // object, and such an entry has no code.
                if (!code || !entry.value("name", json()).is_string()) {
                    // One bad entry also discards those read before it, and the empty list then
                    // counts as the failure below: with three entries and an unknown code in the
                    // second, the built-in languages stay.
                    options.clear();
                    break;
                }
                options.push_back({*code, entry["name"].get<std::string>()});
            }
        }
        if (options.empty()) {
            problems_.push_back("languages is not a list of {code, name} entries");
        } else {
            target = std::move(options);
        }
    }

    const std::vector<std::string>& problems() const { return problems_; }

private:
    static std::string Path(const char* section, const char* key) {
        return section != nullptr ? std::string(section) + "." + key : std::string(key);
    }

    const json* Find(const char* section, const char* key) {
        const json* parent = &root_;
        if (section != nullptr) {
            const auto it = root_.find(section);
            if (it == root_.end() || !it->is_object()) {
                Missing(section);
                return nullptr;
            }
            parent = &*it;
        }
        const auto it = parent->find(key);
        if (it == parent->end()) {
            problems_.push_back(Path(section, key) + " is missing");
            return nullptr;
        }
        return &*it;
    }

    void Missing(const char* section) {
        const std::string text = std::string(section) + " is missing or not an object";
        // Five link keys are read from one section; when it is absent, its problem is listed once
        // rather than five times.
        if (std::find(problems_.begin(), problems_.end(), text) == problems_.end()) problems_.push_back(text);
    }

    const json& root_;
    std::vector<std::string> problems_;
};

}  // namespace

// The same map initialises remoteDefaults in a new GameConfig, so FromJson merges the file's
// entries into it. The values are text, hence "[]" for an empty JSON list.
std::map<std::string, std::string> GameConfig::BuiltInRemoteDefaults() {
    return {
        {"url_android", "https://play.google.com/store/apps/details?id=com.ostrane.conquest"},
        {"url_img_android", "https://cdn.example.com/ostrane/promo/conquest.png"},
        {"json_android", "[]"},
    };
}

std::vector<GameConfig::LanguageOption> GameConfig::BuiltInLanguages() {
    return {
        {LanguageCode::EN, "English"},  {LanguageCode::ES, "Español"},  {LanguageCode::FR, "Français"},
        {LanguageCode::PT, "Português"}, {LanguageCode::RU, "Русский"},  {LanguageCode::DE, "Deutsch"},
        {LanguageCode::IT, "Italiano"}, {LanguageCode::ID, "Bahasa Indonesia"},
    };
}

std::string GameConfig::RemoteDefault(const std::string& key) const {
    const auto it = remoteDefaults.find(key);
    return it == remoteDefaults.end() ? std::string() : it->second;
}

GameConfig GameConfig::FromJson(std::string_view jsonText) {
    GameConfig config;
    const eng::JsonRead read = eng::ParseJsonStrict(jsonText);
    const json& root = read.value;
    if (root.is_discarded() || !root.is_object()) {
        eng::LogError(std::string("Game configuration ") +
                      (jsonText.empty() ? "is missing" : read.tooDeep ? "nests values too deeply" : "is not a JSON object") +
                      "; using the built-in values");
        return config;
    }
    ConfigReader reader(root);
    reader.ReadText(nullptr, "app_identifier", config.appIdentifier);
    reader.ReadText("store", "page_prefix", config.storePagePrefix);
    reader.ReadText("store", "page_web_prefix", config.storePageWebPrefix);
    reader.ReadText("links", "facebook", config.facebookLink);
    reader.ReadText("links", "twitter", config.twitterLink);
    reader.ReadText("links", "instagram", config.instagramLink);
    reader.ReadText("links", "tiktok", config.tiktokLink);
    reader.ReadText("links", "more_games", config.moreGamesAndroid);
    reader.ReadSubfolder("image_cache_folder", config.imageCacheFolder);
    reader.ReadRemoteDefaults(config.remoteDefaults);
    reader.ReadLanguages(config.languages);

    if (!reader.problems().empty()) {
        std::string line = "Game configuration has " + std::to_string(reader.problems().size()) +
                           " problem(s), built-in values used for them: ";
        for (std::size_t i = 0; i < reader.problems().size(); ++i) line += (i ? "; " : "") + reader.problems()[i];
        eng::LogWarning(line);
    }
    return config;
}
