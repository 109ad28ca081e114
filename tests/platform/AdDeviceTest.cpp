// The desktop stand-in for the phone's locale, memory and screen class: values, the data
// folder's override member by member, and one log line with the default for bad input.
#include "ads/AdsManager.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "platform/AdDevice.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace {

// Each test reads its settings from a folder of its own over a fixed device (FR, 6144 MB), so the
// expected defaults do not depend on the machine running the suite.
class AdDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the template must be a writable string,
        // and it holds the real path afterwards.
        std::string templ = (std::filesystem::temp_directory_path() / "ostrane-addevice-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dataDir = templ;
        eng::SetDataDirOverride(dataDir);
        eng::DeviceInfo info;
        info.country = "FR";
        info.systemMemoryMB = 6144;
        eng::SetDeviceOverrideForTests(info);
    }
    void TearDown() override {
        // Both overrides outlive the fixture object, so they are cleared here, before the folder
        // they lead to is deleted.
        eng::SetDeviceOverrideForTests(std::nullopt);
        eng::SetDataDirOverride({});
        std::filesystem::remove_all(dataDir);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next Read. Opening also truncates, which lets the table below reuse one file.
    void WriteDataFile(const std::string& text) const { std::ofstream(dataDir / platform::AdDevice::kDataFileName) << text; }

    std::filesystem::path dataDir;
};

TEST_F(AdDeviceTest, ShippedFileLeavesTheDesktopsOwnValues) {
    const platform::AdDevice device = platform::AdDevice::Read();
    EXPECT_EQ(device.DefaultLocaleCountry(), std::optional<std::string>("FR"));
    EXPECT_EQ(device.SystemMemoryMB(), 6144);
    EXPECT_EQ(device.ScreenLayoutSize(), 2);
    EXPECT_FALSE(Vandrel::AdsManager::IsTablet());
}

// Bad members fall back one by one. A null country means no country and an empty one is kept as
// empty text, while a number is refused and FR stands. A memory size of 0 quietly gives the
// default, but -5 logs a line. Layout sizes 3 and 4 are taken, 0 and 5 are not.
TEST_F(AdDeviceTest, MembersAndBadInputTable) {
    const struct {
        const char* file;
        std::optional<std::string> country;
        int memoryMB;
        int layout;
        int warnings;
    } cases[] = {
        {R"({"countryCode":"RU","systemMemoryMB":2048,"screenLayoutSize":3})", "RU", 2048, 3, 0},
        {R"({"countryCode":null})", std::nullopt, 6144, 2, 0},
        {R"({"countryCode":""})", "", 6144, 2, 0},
        {R"({"countryCode":7})", "FR", 6144, 2, 1},
        {R"({"systemMemoryMB":0})", "FR", 6144, 2, 0},
        {R"({"systemMemoryMB":-5})", "FR", 6144, 2, 1},
        {R"({"systemMemoryMB":"lots"})", "FR", 6144, 2, 1},
        {R"({"systemMemoryMB":1.5})", "FR", 6144, 2, 1},
        {R"({"screenLayoutSize":0})", "FR", 6144, 2, 1},
        {R"({"screenLayoutSize":5})", "FR", 6144, 2, 1},
        {R"({"screenLayoutSize":4,"primaryNetwork":{"fillRate":0.5}})", "FR", 6144, 4, 0},
        {R"({"countryCode":)", "FR", 6144, 2, 1},
        {R"([1,2,3])", "FR", 6144, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WriteDataFile(c.file);
        // A new capture for each row, so the count covers that row's reading alone.
        eng::LogCapture log;
        const platform::AdDevice device = platform::AdDevice::Read();
        EXPECT_EQ(device.DefaultLocaleCountry(), c.country);
        EXPECT_EQ(device.SystemMemoryMB(), c.memoryMB);
        EXPECT_EQ(device.ScreenLayoutSize(), c.layout);
        // The rows share one path, yet the three bad memory values must log a line each: the
        // once-only rule is about the same problem, not the same member.
        EXPECT_EQ(log.ErrorCount(), c.warnings);   // one line per bad member or file
        // A layout size of 3 or 4 counts as a tablet; the default 2 does not.
        EXPECT_EQ(Vandrel::AdsManager::IsTablet(), c.layout > 2);
    }
}

}  // namespace

namespace {

// One capture spans all three reads. The bad layout size must not cost the file its other members:
// AdSettings still comes back, as JSON text, on each pass.
TEST_F(AdDeviceTest, TheSameProblemReadAgainIsLoggedOnce) {
    WriteDataFile(R"({"screenLayoutSize":"huge","AdSettings":{"TimeNoAds":5}})");
    eng::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        const platform::AdDevice device = platform::AdDevice::Read();
        EXPECT_EQ(device.AdSettingsOverride(), std::optional<std::string>(R"({"TimeNoAds":5})"));
    }
    EXPECT_EQ(log.ErrorCount(), 1);
}

// A FIFO or a folder in the settings file's place must neither hang the start-up nor be read:
// one line, and the shipped values stand.
TEST_F(AdDeviceTest, ASettingsFileThatIsNotARegularFileIsSkippedWithOneLine) {
    const std::filesystem::path file = dataDir / platform::AdDevice::kDataFileName;
    // The order matters: the FIFO comes first and uses up the one log line, so the folder at the
    // same path is expected to add none.
    for (bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "fifo" : "folder");
        std::filesystem::remove_all(file);
        // Opening a FIFO for reading normally blocks until a writer appears, so a reader that
        // opened it before checking its type would hang here.
        if (fifo) ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
        else std::filesystem::create_directory(file);
        eng::LogCapture log;
        const platform::AdDevice device = platform::AdDevice::Read();
        EXPECT_EQ(device.SystemMemoryMB(), 6144);
        // The same problem with the same file is logged once per run.
        EXPECT_EQ(log.ErrorCount(), fifo ? 1 : 0);
    }
}

}  // namespace
