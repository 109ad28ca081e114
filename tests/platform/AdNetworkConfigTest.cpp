// The simulated ad networks' settings: the shipped file, the data folder's file over it
// member by member, and one log line with the default kept for each bad member or file.
#include "engine/Log.h"
#include "platform/AdNetworkConfig.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace {

// The two folders stand side by side under `root` and are passed to the loader as arguments, so no
// global folder override has to be set or undone.
class AdNetworkConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (std::filesystem::temp_directory_path() / "ostrane-adnet-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        root = templ;
        // An ofstream creates no folders, and a failed open would go unnoticed in Shipped and
        // Local, so both places must exist before a test writes.
        std::filesystem::create_directories(root / "assets" / "config");
        std::filesystem::create_directories(root / "data");
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    void Shipped(const std::string& text) { std::ofstream(root / "assets" / platform::kAdNetworkAssetFile) << text; }
    void Local(const std::string& text) { std::ofstream(root / "data" / platform::kAdNetworkDataFile) << text; }
    platform::AdNetworkConfig Load() { return platform::LoadAdNetworkConfig(root / "assets", root / "data"); }

    std::filesystem::path root;
};

// The merge goes member by member inside a section, not section by section: the data folder turns
// the primary rate from 0.5 into 0.75, while latency 2 and seed 9 remain.
TEST_F(AdNetworkConfigTest, DataFolderMembersReplaceTheShippedOnes) {
    Shipped(R"({"primaryNetwork":{"fillRate":0.5,"loadLatency":2,"seed":9},"secondaryNetwork":{"fillRate":0.25},
               "systemMemoryMB":2048})");
    Local(R"({"primaryNetwork":{"fillRate":0.75}})");
    eng::LogCapture log;
    const platform::AdNetworkConfig c = Load();
    EXPECT_DOUBLE_EQ(c.primary.fillRate, 0.75);
    EXPECT_DOUBLE_EQ(c.primary.loadLatency, 2.0);   // kept from the shipped file
    EXPECT_EQ(c.primary.seed, 9u);
    EXPECT_DOUBLE_EQ(c.secondary.fillRate, 0.25);
    EXPECT_FALSE(c.secondary.callbacksOnWorkerThread);   // the secondary SDK calls back on the main thread
    EXPECT_EQ(log.ErrorCount(), 0);   // other readers' members are not this reader's business
}

// `name` becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct BadCase {
    const char* name;
    const char* text;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadCase.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class AdNetworkConfigBad : public AdNetworkConfigTest, public ::testing::WithParamInterface<BadCase> {};

// No shipped file is written here, so the rate has to fall back to the one of a
// default-constructed settings object, and the single line counted leaves no room for one about
// the absent file.
TEST_P(AdNetworkConfigBad, BadInputGivesOneLineAndTheDefault) {
    Local(GetParam().text);
    eng::LogCapture log;
    const platform::AdNetworkConfig c = Load();
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_DOUBLE_EQ(c.primary.fillRate, platform::SimulatedNetworkSettings{}.fillRate);
}

// The text "0.5" would be a valid rate as a number; as a string it must be refused, not converted.
INSTANTIATE_TEST_SUITE_P(Inputs, AdNetworkConfigBad,
                         ::testing::Values(BadCase{"NotJson", "{fillRate: "}, BadCase{"NotAnObject", "[1,2]"},
                                           BadCase{"SectionNotAnObject", R"({"primaryNetwork":3})"},
                                           BadCase{"RateAboveOne", R"({"primaryNetwork":{"fillRate":1.5}})"},
                                           BadCase{"RateAsText", R"({"primaryNetwork":{"fillRate":"0.5"}})"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
