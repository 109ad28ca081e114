#include "engine/Paths.h"

#include "engine/Log.h"

#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdlib.h>
#include <optional>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace eng {
namespace {

std::optional<fs::path>& DataDirOverride() {
    static std::optional<fs::path> path;
    return path;
}

fs::path DefaultDataDir() {
    char* raw = SDL_GetPrefPath("Ostrane", "Ostrane");
    if (raw == nullptr) {
        LogError(std::string("No user data folder: ") + SDL_GetError());
        return {};
    }
    fs::path path(raw);
    SDL_free(raw);
    return path;
}

bool IsFolder(const fs::path& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

}  // namespace

fs::path DataDir() {
    fs::path dir = DataDirOverride() ? *DataDirOverride() : DefaultDataDir();
    if (dir.empty()) return dir;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) LogError("Cannot create the data folder " + dir.string() + ": " + ec.message());
    return dir;
}

void SetDataDirOverride(const fs::path& path) {
    if (path.empty())
        DataDirOverride().reset();
    else
        DataDirOverride() = path;
}

ScopedDataDir::ScopedDataDir(const fs::path& given) {
    if (!given.empty()) {
        path_ = given;
    } else {
        std::string pattern = (fs::temp_directory_path() / "ostrane-data-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
            temporary_ = true;
        } else {
            LogError("Cannot make a temporary data folder: " + std::string(std::strerror(errno)));
            path_ = fs::temp_directory_path() / "ostrane-data";
        }
    }
    SetDataDirOverride(path_);
}

ScopedDataDir::~ScopedDataDir() {
    SetDataDirOverride({});
    std::error_code ec;
    if (temporary_) fs::remove_all(path_, ec);
}

fs::path ExecutableDir() {
    // The running program does not move: its folder is looked up once (asset paths ask for it often).
    static const fs::path known = [] {
        char* raw = SDL_GetBasePath();
        if (raw == nullptr) return fs::path();
        fs::path path(raw);
        SDL_free(raw);
        return path;
    }();
    return known;
}

namespace {
fs::path AssetsBesideProgram() {
    const fs::path exeDir = ExecutableDir();
    if (!exeDir.empty()) {
        if (IsFolder(exeDir / "assets")) return exeDir / "assets";
        if (IsFolder(exeDir / ".." / ".." / "assets"))
            return (exeDir / ".." / ".." / "assets").lexically_normal();
    }
#ifdef OSTRANE_SOURCE_ASSETS
    if (IsFolder(OSTRANE_SOURCE_ASSETS)) return fs::path(OSTRANE_SOURCE_ASSETS);
#endif
    return {};
}
}  // namespace

fs::path AssetsDir() {
    if (const char* env = std::getenv("OSTRANE_ASSETS"); env != nullptr && IsFolder(env))
        return fs::path(env);
    // The folder found beside the program (or in the source tree) stays where it is: it is looked
    // for until found, then remembered (asset paths ask for it many times a match).
    static std::mutex guard;   // asked from worker threads too
    static fs::path found;
    const std::lock_guard<std::mutex> lock(guard);
    if (found.empty()) found = AssetsBesideProgram();
    return found;
}

}  // namespace eng
