/*
 * Checks how resource names turn into files under the assets folder and what text comes back. Each
 * test gets a fresh temporary tree, and OSTRANE_ASSETS points the engine at it before the test
 * body runs. A decoy text file sits beside the assets folder, so a name that escapes would return
 * its text instead of nullopt.
 */
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Resources.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

// A private assets folder (through OSTRANE_ASSETS) with a text table and a map.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so the template must be a writable string,
        // and root_ is taken only afterwards.
        std::string templ = (fs::temp_directory_path() / "ostrane-assets-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        root_ = templ;
        fs::create_directories(root_ / "assets" / "maps");
        std::ofstream(root_ / "assets" / "Texts.csv") << "key,EN\n";
        std::ofstream(root_ / "assets" / "maps" / "world.json") << "{}";
        std::ofstream(root_ / "secret.txt") << "outside";
        setenv("OSTRANE_ASSETS", (root_ / "assets").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("OSTRANE_ASSETS");
        fs::remove_all(root_);
    }
    fs::path root_;
};

TEST_F(ResourcesTest, FindsNamesWithAndWithoutExtension) {
    EXPECT_EQ(eng::AssetsDir(), root_ / "assets");
    EXPECT_EQ(eng::ReadTextResource("Texts"), "key,EN\n");
    EXPECT_EQ(eng::ReadTextResource("maps/world.json"), "{}");
    EXPECT_EQ(eng::ResourcePath("maps/world"), root_ / "assets" / "maps" / "world.json");
}

TEST_F(ResourcesTest, MissingAssetLogsOnceAndGivesNothing) {
    eng::LogCapture log;
    EXPECT_EQ(eng::ReadTextResource("maps/nowhere"), std::nullopt);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(log.Count("maps/nowhere"), 1);
}

TEST_F(ResourcesTest, NamesCannotLeaveTheAssetsFolder) {
    fs::create_symlink(root_ / "secret.txt", root_ / "assets" / "link.txt");
    // Several names resolve to the decoy: "maps/../../secret.txt" climbs from maps to assets, then
    // to root_. Each refusal must log exactly one error.
    for (const char* name : {"../secret.txt", "maps/../../secret.txt", "..", "/etc/passwd",
                             "..\\secret.txt", "", "link.txt"}) {
        SCOPED_TRACE(name);
        eng::LogCapture log;
        EXPECT_EQ(eng::ReadTextResource(name), std::nullopt);
        EXPECT_EQ(log.ErrorCount(), 1);
    }
}

}  // namespace
