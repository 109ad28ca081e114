#pragma once
// The plain preference store: integers and texts by key, kept in one JSON file
// (<folder>/prefs.json). Saving is atomic and durable; a broken file is moved aside (never
// overwritten) and the store starts empty; a file we may not read is left alone and never
// saved over; a value of the wrong type reads as the default, with one log line per key.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace eng {

class PlainPrefs {
public:
    static constexpr const char* kFileName = "prefs.json";

    // Opens (loads) the store kept in the given folder.
    explicit PlainPrefs(std::filesystem::path folder);

    int GetInt(std::string_view key, int def = 0) const;
    std::string GetString(std::string_view key, std::string_view def = {}) const;
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every value to disk: temporary file, fsync, rename over the old file, fsync of
    // the folder. Returns false (with a log line) when it could not.
    bool Save();

    const std::filesystem::path& FilePath() const { return file_; }

private:
    // A bigger file is not one of ours.
    static constexpr std::size_t kMaxFileBytes = 64u * 1024u * 1024u;

    void Load();
    std::filesystem::path FreeAsideName() const;
    void MoveBrokenFileAside(const std::string& why);
    std::filesystem::path CopyFileAside() const;
    void WarnWrongType(std::string_view key, const char* wanted) const;

    std::filesystem::path folder_;
    std::filesystem::path file_;
    nlohmann::json values_ = nlohmann::json::object();
    bool saveAllowed_ = true;   // false when a file we could not read must stay as it is
    bool saveRefusalLogged_ = false;
    mutable std::set<std::string> wrongTypeWarned_;
};

// The game's plain store, opened in DataDir() on first use.
PlainPrefs& Prefs();

// Drops the open store so the next Prefs() opens it again in the current DataDir().
void ReopenPrefsForTests();

}  // namespace eng
