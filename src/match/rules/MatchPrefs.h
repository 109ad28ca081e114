#pragma once
// The few encrypted preference values the match reads and writes ("lastDiff", "winOrLose",
// "nombre"). The game uses the encrypted store; tests and benchmarks may install their own.
#include <string>
#include <string_view>
#include <vector>

class MatchPrefs {
public:
    virtual ~MatchPrefs() = default;
    virtual int GetInt(std::string_view key, int def) = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view def) = 0;
    virtual void Save() = 0;

    // The store in use: the installed one, or the game's encrypted store.
    static MatchPrefs& Get();
    // Installs a store (nullptr: back to the encrypted store). The caller keeps it alive.
    static void Install(MatchPrefs* prefs);
};

// A store in memory, for tests, benchmarks and the soak program.
class MemoryMatchPrefs final : public MatchPrefs {
public:
    int GetInt(std::string_view key, int def) override;
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key, std::string_view def) override;
    void SetString(std::string_view key, std::string_view value);
    void Save() override { ++saves; }
    int saves = 0;

private:
    struct Entry {
        std::string key;
        std::string value;
    };
    std::string* Find(std::string_view key);
    std::vector<Entry> entries_;
};
