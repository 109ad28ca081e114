/*
 * Turns an asset name into a file under the assets folder and reads its text. ResourcePath first
 * tests the form of the name, without touching the disk, then looks for the folder and a matching
 * file, and last resolves links to see where that file really lies. ReadTextResource builds on it
 * and reads with a size limit.
 */
#include "engine/Resources.h"

#include "engine/FileRead.h"
#include "engine/Log.h"
#include "engine/Paths.h"

#include <array>
#include <system_error>

namespace fs = std::filesystem;

namespace eng {
namespace {

// A name is a relative path of plain parts: no "..", no root, no backslashes or NULs.
bool IsSafeName(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos ||
        name.find('\\') != std::string_view::npos)
        return false;
    const fs::path path{std::string(name)};
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

bool IsRegularFile(const fs::path& path) {
    // The error_code overload turns a failed lookup into false instead of an exception.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Guards against links inside the assets folder that point outside it.
bool LiesInside(const fs::path& file, const fs::path& root) {
    std::error_code ec;
    const fs::path realFile = fs::canonical(file, ec);
    if (ec) return false;
    const fs::path realRoot = fs::canonical(root, ec);
    if (ec) return false;
    // Both paths are canonical by now, so comparing their text is enough. With root /a/assets, a
    // file that resolves to /a/other/x gives ../other/x and is refused.
    const auto rel = realFile.lexically_relative(realRoot);
    return !rel.empty() && *rel.begin() != "..";
}

std::optional<fs::path> FindCandidate(const fs::path& root, std::string_view name) {
    const fs::path base = root / fs::path(std::string(name));
    // A dot in the last part counts as an extension, so "level.1" is looked up only as written.
    // "Texts" takes Texts.csv even when Texts.json lies beside it.
    if (base.has_extension()) {
        if (IsRegularFile(base)) return base;
        return std::nullopt;
    }
    static constexpr std::array<const char*, 3> kExtensions{".csv", ".json", ".txt"};
    for (const char* ext : kExtensions) {
        fs::path candidate = base;
        candidate += ext;
        if (IsRegularFile(candidate)) return candidate;
    }
    return std::nullopt;
}

}  // namespace

std::optional<fs::path> ResourcePath(std::string_view name) {
    if (!IsSafeName(name)) {
        LogError("Rejected asset name '" + std::string(name) + "': it must stay inside the assets folder");
        return std::nullopt;
    }
    const fs::path root = AssetsDir();
    if (root.empty()) {
        LogError("Missing asset '" + std::string(name) + "': no assets folder found");
        return std::nullopt;
    }
    auto found = FindCandidate(root, name);
    if (!found) {
        LogError("Missing asset '" + std::string(name) + "' in " + root.string());
        return std::nullopt;
    }
    if (!LiesInside(*found, root)) {
        LogError("Rejected asset '" + std::string(name) + "': it points outside the assets folder");
        return std::nullopt;
    }
    return found;
}

std::optional<std::string> ReadTextResource(std::string_view name) {
    auto path = ResourcePath(name);
    if (!path) return std::nullopt;
    constexpr std::size_t kMaxTextAssetBytes = 64u * 1024u * 1024u;
    FileReadResult read = ReadRegularFile(*path, kMaxTextAssetBytes);
    if (read.status != FileReadStatus::Read) {
        LogError("Cannot read asset '" + std::string(name) + "' at " + path->string() + ": it " + Describe(read));
        return std::nullopt;
    }
    // The text is a member of a local, which a plain return would copy.
    return std::move(read.text);
}

}  // namespace eng
