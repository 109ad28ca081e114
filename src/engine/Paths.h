#pragma once
// Where the game keeps its files: the user's data folder (preferences, caches) and the
// read-only assets folder (texts, maps, configuration).
#include <filesystem>

namespace eng {

// The user's data folder, created if missing. The override wins when set; otherwise SDL's
// per-user preference folder for "Ostrane". Empty when neither can be made.
std::filesystem::path DataDir();

// Points DataDir() at another folder (the game's --data-dir flag, tests). An empty path
// goes back to the default folder.
void SetDataDirOverride(const std::filesystem::path& path);

// The data folder of a tool run: the given folder, or else a fresh temporary folder that is
// removed again when the guard goes, so no tool touches the user's own preferences.
class ScopedDataDir {
public:
    explicit ScopedDataDir(const std::filesystem::path& given = {});
    ~ScopedDataDir();
    ScopedDataDir(const ScopedDataDir&) = delete;
    ScopedDataDir& operator=(const ScopedDataDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    bool temporary_ = false;
};

// The folder that holds the running program (empty when unknown).
std::filesystem::path ExecutableDir();

// The assets folder: the first existing of $OSTRANE_ASSETS, <exe dir>/assets,
// <exe dir>/../../assets and the source tree's assets folder. Empty when none exists.
std::filesystem::path AssetsDir();

}  // namespace eng
