#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Prefs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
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
