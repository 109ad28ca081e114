#include "engine/Prefs.h"

#include "engine/Log.h"
#include "engine/Paths.h"

#include "engine/FileRead.h"
#include "engine/JsonRead.h"

#include <fcntl.h>
#include <sys/stat.h>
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

// Reads prefs.json. Only a regular file is opened, and without blocking (a FIFO or a
// device under that name would hang the start-up). A file that cannot be opened for lack of
// rights is not broken: it is left alone and never overwritten. A file that is not a JSON
// object (or not a file at all) is moved aside. A file that parses keeps every value it
// holds; values nested too deeply are dropped, after a copy of the file is kept aside.
void PlainPrefs::Load() {
    const FileReadResult file = ReadRegularFile(file_, kMaxFileBytes);
    switch (file.status) {
        case FileReadStatus::Missing: return;   // first run: nothing stored yet
        case FileReadStatus::Unreadable:
            saveAllowed_ = false;
            LogError("Cannot read preferences " + file_.string() + " (" + file.error +
                     "); using defaults, and the file is left as it is (not saved over)");
            return;
        case FileReadStatus::NotRegular: MoveBrokenFileAside("is not a regular file"); return;
        case FileReadStatus::TooLarge:
            MoveBrokenFileAside("is larger than " + std::to_string(kMaxFileBytes / (1024 * 1024)) + " MiB");
            return;
        case FileReadStatus::Read: break;
    }
    const std::string& text = file.text;
    JsonRead parsed = ParseJsonDroppingDeep(text);
    if (parsed.value.is_discarded() || !parsed.value.is_object()) {
        MoveBrokenFileAside("is not a JSON object");
        return;
    }
    if (parsed.tooDeep) {
        const fs::path copy = CopyFileAside();
        LogError("Preferences " + file_.string() + " hold values nested too deeply; those are dropped, the others kept" +
                 (copy.empty() ? std::string("; the file could not be copied aside and will not be saved over")
                               : "; the original is kept as " + copy.string()));
        if (copy.empty()) saveAllowed_ = false;
    }
    values_ = std::move(parsed.value);
}

// The first free name prefs.json.broken-<n>; empty when none is free.
fs::path PlainPrefs::FreeAsideName() const {
    for (int n = 1; n < 1000; ++n) {
        fs::path aside = file_;
        aside += ".broken-" + std::to_string(n);
        struct stat info {};
        if (::lstat(aside.c_str(), &info) != 0 && errno == ENOENT) return aside;
    }
    return {};
}

// Renames the unreadable file to prefs.json.broken-<n> (first free n) so nothing is lost, in
// one log line that names it. When that fails, saving is switched off so the file is never
// overwritten.
void PlainPrefs::MoveBrokenFileAside(const std::string& why) {
    const fs::path aside = FreeAsideName();
    std::error_code ec;
    if (!aside.empty()) fs::rename(file_, aside, ec);
    if (!aside.empty() && !ec) {
        LogError("Broken preferences file " + file_.string() + " (" + why + "); kept aside as " + aside.string() +
                 ", using defaults");
        return;
    }
    saveAllowed_ = false;
    LogError("Broken preferences file " + file_.string() + " (" + why +
             ") cannot be moved aside; using defaults, preferences will not be saved");
}

// Copies the file to the first free aside name; empty when it could not.
fs::path PlainPrefs::CopyFileAside() const {
    const fs::path aside = FreeAsideName();
    std::error_code ec;
    if (aside.empty() || !fs::copy_file(file_, aside, ec) || ec) return {};
    return aside;
}

// Logs once per key that a stored value has another type than the one asked for.
void PlainPrefs::WarnWrongType(std::string_view key, const char* wanted) const {
    if (!wrongTypeWarned_.insert(std::string(key)).second) return;
    LogWarning("Preference '" + LogSafe(key, 200) + "' is not " + wanted + "; using the default");
}

int PlainPrefs::GetInt(std::string_view key, int def) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (!it->is_number_integer()) {
        WarnWrongType(key, "an integer");
        return def;
    }
    if (it->is_number_unsigned() ? it->get<unsigned long long>() > std::numeric_limits<int>::max()
                                 : (it->get<long long>() < std::numeric_limits<int>::min() ||
                                    it->get<long long>() > std::numeric_limits<int>::max())) {
        WarnWrongType(key, "an integer in range");
        return def;
    }
    return static_cast<int>(it->get<long long>());
}

std::string PlainPrefs::GetString(std::string_view key, std::string_view def) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::string(def);
    if (!it->is_string()) {
        WarnWrongType(key, "a text");
        return std::string(def);
    }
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
        if (saveRefusalLogged_) return false;
        saveRefusalLogged_ = true;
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
