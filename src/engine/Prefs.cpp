#include "engine/Prefs.h"

#include "engine/Log.h"
#include "engine/Paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;
using nlohmann::json;

namespace eng {
namespace {

std::string ErrnoText() { return std::strerror(errno); }

// Writes the whole buffer, retrying short writes and interrupted calls.
bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Writes data to a temporary file beside target, makes it durable and renames it over target.
bool ReplaceFileDurably(const fs::path& target, const std::string& data, std::string& error) {
    fs::path temp = target;
    temp += ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot create " + temp.string() + ": " + ErrnoText();
        return false;
    }
    if (!WriteAll(fd, data) || ::fsync(fd) != 0) {
        error = "cannot write " + temp.string() + ": " + ErrnoText();
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        error = "cannot close " + temp.string() + ": " + ErrnoText();
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        error = "cannot replace " + target.string() + ": " + ErrnoText();
        ::unlink(temp.c_str());
        return false;
    }
    if (!SyncFolder(target.parent_path())) {
        error = "cannot sync folder " + target.parent_path().string() + ": " + ErrnoText();
        return false;
    }
    return true;
}

std::unique_ptr<PlainPrefs>& OpenStore() {
    static std::unique_ptr<PlainPrefs> store;
    return store;
}

}  // namespace

PlainPrefs::PlainPrefs(fs::path folder) : folder_(std::move(folder)), file_(folder_ / kFileName) {
    Load();
}

void PlainPrefs::Load() {
    std::error_code ec;
    if (!fs::exists(file_, ec)) return;   // first run: nothing stored yet
    std::ifstream in(file_, std::ios::binary);
    if (!in.is_open()) {
        LogError("Cannot read preferences " + file_.string() + "; using defaults");
        MoveBrokenFileAside();
        return;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    json parsed = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        LogError("Broken preferences file " + file_.string() + "; kept aside, using defaults");
        MoveBrokenFileAside();
        return;
    }
    values_ = std::move(parsed);
}

// Renames the unreadable file to prefs.json.broken-<n> (first free n) so nothing is lost.
// When that fails, saving is switched off so the file is never overwritten.
void PlainPrefs::MoveBrokenFileAside() {
    for (int n = 1; n < 1000; ++n) {
        fs::path aside = file_;
        aside += ".broken-" + std::to_string(n);
        std::error_code ec;
        if (fs::exists(aside, ec) || ec) continue;
        fs::rename(file_, aside, ec);
        if (!ec) return;
        break;
    }
    saveAllowed_ = false;
    LogError("Cannot move the broken preferences file aside; preferences will not be saved");
}

int PlainPrefs::GetInt(std::string_view key, int def) const {
    const auto it = values_.find(key);
    if (it == values_.end() || !it->is_number_integer()) return def;
    const auto value = it->get<long long>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return def;
    return static_cast<int>(value);
}

std::string PlainPrefs::GetString(std::string_view key, std::string_view def) const {
    const auto it = values_.find(key);
    if (it == values_.end() || !it->is_string()) return std::string(def);
    return it->get<std::string>();
}

void PlainPrefs::SetInt(std::string_view key, int value) { values_[std::string(key)] = value; }

void PlainPrefs::SetString(std::string_view key, std::string_view value) {
    values_[std::string(key)] = std::string(value);
}

bool PlainPrefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PlainPrefs::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void PlainPrefs::DeleteAll() { values_ = json::object(); }

bool PlainPrefs::Save() {
    if (!saveAllowed_) {
        LogError("Preferences not saved: the unreadable file " + file_.string() + " is kept as it is");
        return false;
    }
    // Texts may hold any bytes; replace invalid UTF-8 rather than throw.
    const std::string data = values_.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    std::string error;
    if (!ReplaceFileDurably(file_, data, error)) {
        LogError("Preferences not saved: " + error);
        return false;
    }
    return true;
}

PlainPrefs& Prefs() {
    auto& store = OpenStore();
    if (!store) store = std::make_unique<PlainPrefs>(DataDir());
    return *store;
}

void ReopenPrefsForTests() { OpenStore().reset(); }

}  // namespace eng
