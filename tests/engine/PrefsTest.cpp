#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Prefs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh data folder; the global store is reopened in it.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "ostrane-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        eng::SetDataDirOverride(dir_);
        eng::ReopenPrefsForTests();
    }
    void TearDown() override {
        eng::ReopenPrefsForTests();
        eng::SetDataDirOverride({});
        fs::remove_all(dir_);
    }
    fs::path File() const { return dir_ / eng::PlainPrefs::kFileName; }
    void WriteFile(const fs::path& path, const std::string& text) const {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string ReadFile(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    int CountFilesStartingWith(const std::string& prefix) const {
        int n = 0;
        for (auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().rfind(prefix, 0) == 0) ++n;
        return n;
    }

    fs::path dir_;
};

TEST_F(PrefsTest, ValuesSurviveSaveAndReopen) {
    auto& prefs = eng::Prefs();
    EXPECT_EQ(prefs.GetInt("musica", 1), 1);
    EXPECT_EQ(prefs.GetString("idioma", "EN"), "EN");
    prefs.SetInt("musica", 0);
    prefs.SetInt("iTi5O6)@JTJankRpc9+n31%", -123456);
    prefs.SetString("idioma", "ID");
    prefs.SetString("texto", "línea \"uno\"\n\tdos");
    prefs.SetInt("gone", 5);
    prefs.DeleteKey("gone");
    ASSERT_TRUE(prefs.Save());

    eng::ReopenPrefsForTests();
    auto& again = eng::Prefs();
    EXPECT_EQ(again.FilePath(), File());
    EXPECT_EQ(again.GetInt("musica", 1), 0);
    EXPECT_EQ(again.GetInt("iTi5O6)@JTJankRpc9+n31%", 0), -123456);
    EXPECT_EQ(again.GetString("idioma", ""), "ID");
    EXPECT_EQ(again.GetString("texto", ""), "línea \"uno\"\n\tdos");
    EXPECT_FALSE(again.HasKey("gone"));
    // A value of the other type reads as the default.
    EXPECT_EQ(again.GetInt("idioma", 7), 7);
    EXPECT_EQ(again.GetString("musica", "x"), "x");

    again.DeleteAll();
    EXPECT_FALSE(again.HasKey("musica"));
}

TEST_F(PrefsTest, BrokenFilesAreKeptAsideAndDefaultsUsed) {
    const std::string cases[] = {
        "{\"musica\": 0, \"idioma\": \"E",   // truncated mid-write
        "",                                  // empty
        "[1, 2, 3]",                         // not an object
        std::string("\x00\x01garbage", 9),
    };
    int n = 0;
    for (const auto& text : cases) {
        SCOPED_TRACE("case " + std::to_string(n));
        WriteFile(File(), text);
        eng::ReopenPrefsForTests();
        eng::LogCapture log;
        auto& prefs = eng::Prefs();
        EXPECT_EQ(log.ErrorCount(), 1);
        EXPECT_EQ(prefs.GetInt("musica", 1), 1);
        EXPECT_FALSE(fs::exists(File()));
        ++n;
        const fs::path aside = dir_ / ("prefs.json.broken-" + std::to_string(n));
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(ReadFile(aside), text);

        // Saving afterwards writes a fresh file and leaves the broken one alone.
        prefs.SetInt("musica", 0);
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(ReadFile(aside), text);
        fs::remove(File());
    }
    EXPECT_EQ(CountFilesStartingWith("prefs.json.broken-"), n);
}

std::string Nested(int levels, const std::string& inner = "1") {
    return std::string(static_cast<size_t>(levels), '[') + inner + std::string(static_cast<size_t>(levels), ']');
}

// Things at the file's place that are not a JSON object file: each is moved aside with one
// log line naming the aside file, start-up neither blocks nor throws, and saving works again.
TEST_F(PrefsTest, NonFilesAndDeepFilesAreMovedAsideWithoutBlocking) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"directory", [](const fs::path& f) { fs::create_directory(f); std::ofstream(f / "inside") << "x"; }},
        {"fifo", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }},
        {"deep array", [this](const fs::path& f) { WriteFile(f, Nested(100000)); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(File());
        eng::ReopenPrefsForTests();
        eng::LogCapture log;
        auto& prefs = eng::Prefs();   // a FIFO would block here if opened for reading normally
        ++n;
        const fs::path aside = dir_ / ("prefs.json.broken-" + std::to_string(n));
        EXPECT_EQ(log.ErrorCount(), 1);
        EXPECT_EQ(log.Count(aside.string()), 1) << "the log line names the aside file";
        EXPECT_TRUE(fs::exists(fs::symlink_status(aside)));
        EXPECT_EQ(prefs.GetInt("musica", 1), 1);
        prefs.SetInt("musica", 0);
        ASSERT_TRUE(prefs.Save());
        EXPECT_TRUE(fs::is_regular_file(File()));
        fs::remove(File());
    }
}

// A file that parses keeps what can be read: a deeply nested value is dropped (a copy of the
// file is kept aside), wrong-typed values read as defaults with one line per key, and saving
// afterwards neither crashes nor loses the other values.
TEST_F(PrefsTest, ReadableValuesAreKeptWhenOthersAreNot) {
    WriteFile(File(), "{\"musica\": 0, \"deep\": " + Nested(50000) + ", \"idioma\": \"RU\", \"PP_audioOnOff\": \"0\", "
                      "\"abrir\": 99999999999, \"ok\": [[1]]}");
    const std::string original = ReadFile(File());
    eng::LogCapture log;
    auto& prefs = eng::Prefs();
    EXPECT_EQ(log.ErrorCount(), 1);
    const fs::path copy = dir_ / "prefs.json.broken-1";
    EXPECT_EQ(log.Count(copy.string()), 1);
    EXPECT_EQ(ReadFile(copy), original);
    EXPECT_EQ(prefs.GetInt("musica", 1), 0);
    EXPECT_EQ(prefs.GetString("idioma", ""), "RU");
    EXPECT_FALSE(prefs.HasKey("deep"));

    log.Clear();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(prefs.GetInt("PP_audioOnOff", 1), 1);   // a text where an integer belongs
        EXPECT_EQ(prefs.GetInt("abrir", 7), 7);           // out of range
        EXPECT_EQ(prefs.GetString("musica", "x"), "x");
    }
    EXPECT_EQ(log.Count("'PP_audioOnOff'"), 1);
    EXPECT_EQ(log.Count("'abrir'"), 1);
    EXPECT_EQ(log.Count("'musica'"), 1);
    ASSERT_TRUE(prefs.Save());
    eng::ReopenPrefsForTests();
    EXPECT_EQ(eng::Prefs().GetString("PP_audioOnOff", ""), "0");   // kept as it was stored
    EXPECT_EQ(eng::Prefs().GetString("idioma", ""), "RU");
}

// A file we may not read is not broken: it stays where it is, untouched, and is never saved
// over. Checked in a child that gives up root rights, so the folder is closed to it.
TEST_F(PrefsTest, UnreadableFileIsLeftAloneAndNotSavedOver) {
    const std::string text = "{\"musica\": 0}";
    WriteFile(File(), text);
    fs::permissions(dir_, fs::perms::owner_all);
    fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
        eng::LogCapture log;
        eng::PlainPrefs store(dir_);
        int fault = 0;
        if (log.ErrorCount() != 1 || log.Count("Broken") != 0) fault |= 1;
        if (store.GetInt("musica", 1) != 1) fault |= 2;
        store.SetInt("musica", 1);
        if (store.Save() || store.Save()) fault |= 4;
        if (log.ErrorCount() != 2) fault |= 8;   // the refusal is logged once
        _exit(fault);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFile(File()), text);
    EXPECT_EQ(CountFilesStartingWith("prefs.json.broken-"), 0);
}

TEST_F(PrefsTest, LeftoverTemporaryFileIsIgnored) {
    eng::Prefs().SetInt("musica", 0);
    ASSERT_TRUE(eng::Prefs().Save());
    WriteFile(dir_ / "prefs.json.tmp", "{\"musica\": 1, \"half");

    eng::ReopenPrefsForTests();
    eng::LogCapture log;
    EXPECT_EQ(eng::Prefs().GetInt("musica", 1), 0);
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_EQ(CountFilesStartingWith("prefs.json.broken-"), 0);

    eng::Prefs().SetInt("musica", 1);
    ASSERT_TRUE(eng::Prefs().Save());
    eng::ReopenPrefsForTests();
    EXPECT_EQ(eng::Prefs().GetInt("musica", 0), 1);
}

// Blocks until the data folder has seen `count` file creations or modifications (or a time
// limit passes). Used to kill a saving child right inside its write.
bool WaitForFileEvents(int inotifyFd, int count) {
    alignas(inotify_event) char buffer[64 * 1024];
    while (count > 0) {
        pollfd ready{inotifyFd, POLLIN, 0};
        if (poll(&ready, 1, 10000) != 1) return false;
        const ssize_t n = read(inotifyFd, buffer, sizeof buffer);
        if (n <= 0) return false;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            --count;
        }
    }
    return true;
}

// A child saves big values in a loop and is killed at random moments, half of them right
// after it creates or changes a file in the folder: whatever is on disk afterwards must be
// one complete file, written by some save.
TEST_F(PrefsTest, SaveKilledHalfWayLeavesACompleteFile) {
    constexpr size_t kBigSize = 1024 * 1024;
    auto& prefs = eng::Prefs();
    prefs.SetInt("generation", 0);
    prefs.SetString("big", std::string(kBigSize, 'a'));
    ASSERT_TRUE(prefs.Save());

    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayUs(0, 40000);
    std::uniform_int_distribution<int> eventCount(1, 8);
    int lastGeneration = 0;
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int inotifyFd = inotify_init1(IN_CLOEXEC);
        ASSERT_GE(inotifyFd, 0);
        ASSERT_GE(inotify_add_watch(inotifyFd, dir_.c_str(), IN_CREATE | IN_MODIFY), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            eng::PlainPrefs store(dir_);
            for (int generation = store.GetInt("generation", 0) + 1;; ++generation) {
                store.SetInt("generation", generation);
                store.SetString("big", std::string(kBigSize, static_cast<char>('a' + generation % 26)));
                store.Save();
            }
        }
        if (round % 2 == 0)
            EXPECT_TRUE(WaitForFileEvents(inotifyFd, eventCount(random)));
        else
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        close(inotifyFd);

        eng::LogCapture log;
        eng::PlainPrefs reread(dir_);
        ASSERT_EQ(log.ErrorCount(), 0);
        const int generation = reread.GetInt("generation", -1);
        EXPECT_GE(generation, lastGeneration);
        EXPECT_EQ(reread.GetString("big", ""), std::string(kBigSize, static_cast<char>('a' + generation % 26)));
        lastGeneration = generation;
    }
    EXPECT_EQ(CountFilesStartingWith("prefs.json.broken-"), 0);
}

}  // namespace
