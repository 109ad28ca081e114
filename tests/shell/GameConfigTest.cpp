// The shell configuration: the shipped file and the fallback to built-in values.
#include "engine/Log.h"
#include "shell/GameConfig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace {

// Reads the file from the source tree as raw bytes. If it cannot be opened the result is an empty
// text, which FromJson logs as a missing file, so the test of the shipped file fails instead of
// passing on built-in values.
std::string ReadShippedConfig() {
    std::ifstream file(std::string(OSTRANE_SOURCE_ASSETS) + "/" + GameConfig::kFileName, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(GameConfigTest, ShippedFileLoadsWithoutProblems) {
    eng::LogCapture log;
    const GameConfig config = GameConfig::FromJson(ReadShippedConfig());
    // The captured lines are printed on failure, since they name the field that was refused.
    EXPECT_EQ(log.ErrorCount(), 0) << testing::PrintToString(log.Lines());
    EXPECT_EQ(config.appIdentifier, "com.ostrane.conquest");
    EXPECT_EQ(config.StorePageLink(), "market://details?id=com.ostrane.conquest");
    EXPECT_EQ(config.StorePageWebLink(), "https://play.google.com/store/apps/details?id=com.ostrane.conquest");
    for (const std::string& link : {config.facebookLink, config.twitterLink, config.instagramLink, config.tiktokLink,
                                    config.moreGamesAndroid}) {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(link.rfind("https://", 0), 0u) << link;
        // The dot before and the slash after ask for a subdomain of example.com followed by a
        // path.
        EXPECT_NE(link.find(".example.com/"), std::string::npos) << link;
    }
    EXPECT_FALSE(config.imageCacheFolder.empty());
    EXPECT_EQ(config.languages.size(), 8u);
}

TEST(GameConfigTest, ShippedPromotionListHasTheRemoteFormat) {
    const GameConfig config = GameConfig::FromJson(ReadShippedConfig());
    EXPECT_NE(config.RemoteDefault("url_android"), "");
    EXPECT_NE(config.RemoteDefault("url_img_android"), "");
    // Parsing without exceptions turns malformed text into a discarded value, which is not an
    // array and so fails the assertion below.
    const auto entries = nlohmann::json::parse(config.RemoteDefault("json_android"), nullptr, false);
    // Shipped empty: nothing is downloaded until remote configuration names entries.
    ASSERT_TRUE(entries.is_array());
    // Does nothing while the list is empty; it guards entries added to the shipped file later. A
    // missing key makes at() throw, which also fails the test.
    for (const auto& entry : entries) {
        EXPECT_TRUE(entry.at("nombre").is_string());
        EXPECT_TRUE(entry.at("link").is_string());
        EXPECT_TRUE(entry.at("img").is_string());
        EXPECT_TRUE(entry.at("prob").is_number_integer());
        EXPECT_GE(entry.at("prob").get<int>(), 0);
    }
}

// One configuration text that has to be refused in whole or in part.
struct BrokenConfigCase {
    const char* name;
    std::string json;
    std::string problem;  // part of the single log line
};

// Makes the test framework print the short name of a case instead of its contents, which can hold
// 60000 brackets.
void PrintTo(const BrokenConfigCase& c, std::ostream* out) { *out << c.name; }

class GameConfigBrokenTest : public testing::TestWithParam<BrokenConfigCase> {};

TEST_P(GameConfigBrokenTest, LogsOneLineAndUsesBuiltInValues) {
    eng::LogCapture log;
    const GameConfig config = GameConfig::FromJson(GetParam().json);
    // One line per configuration, not per field: the case "wrong_kinds" breaks several fields at
    // once and still has to log a single error.
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(log.Count(GetParam().problem), 1) << testing::PrintToString(log.Lines());
    // A default-constructed configuration holds the built-in values, so the test needs no copy of
    // them.
    const GameConfig builtIn;
    EXPECT_EQ(config.StorePageLink(), builtIn.StorePageLink());
    EXPECT_EQ(config.facebookLink, builtIn.facebookLink);
    EXPECT_EQ(config.RemoteDefault("json_android"), "[]");
    EXPECT_EQ(config.languages.size(), builtIn.languages.size());
}

// An empty text stands for a missing file. The function at the end turns each case name into a
// part of the test name, so names must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameConfigBrokenTest,
    testing::Values(BrokenConfigCase{"missing", "", "is missing"},
                    BrokenConfigCase{"not_json", "{ \"links\": ", "not a JSON object"},
                    BrokenConfigCase{"not_an_object", "[1, 2]", "not a JSON object"},
                    BrokenConfigCase{"too_deep",
                                     "{\"links\": " + std::string(30000, '[') + std::string(30000, ']') + "}",
                                     "nests values too deeply"},
                    BrokenConfigCase{"wrong_kinds",
                                     R"({"app_identifier": 5, "store": "x", "links": {"facebook": ""},
                                         "remote_defaults": {"json_android": 3}, "languages": [{"code": "XX"}]})",
                                     "app_identifier is not a non-empty text"}),
    [](const auto& info) { return std::string(info.param.name); });

// A name that is refused is replaced as a whole, not repaired: "cache/../../x" becomes
// "image_cache", not "x". Parent steps, a leading slash, a "." part, backslashes and control
// characters are refused, while the doubled slash in "a//b" is kept as given.
TEST(GameConfigTest, ImageCacheFolderStaysInsideTheDataFolder) {
    const std::pair<std::string, std::string> cases[] = {
        {"promo_pictures", "promo_pictures"}, {"cache/pictures", "cache/pictures"},
        {"../..", "image_cache"},           {"/etc", "image_cache"},
        {"cache/../../x", "image_cache"},   {"./cache", "image_cache"},
        {"a//b", "a//b"},                   {"..\\..", "image_cache"},
        {"line\nbreak", "image_cache"},
    };
    for (const auto& [given, kept] : cases) {
        SCOPED_TRACE(given);
        eng::LogCapture log;
        // Building the text with dump() escapes the backslashes and the line break, so FromJson
        // sees exactly the given name.
        const GameConfig config = GameConfig::FromJson(nlohmann::json{{"image_cache_folder", given}}.dump());
        EXPECT_EQ(config.imageCacheFolder, kept);
        EXPECT_EQ(log.Count("image_cache_folder is not a folder name inside the data folder"), given == kept ? 0 : 1);
    }
}

TEST(GameConfigTest, GoodFieldsSurviveBesideBrokenOnes) {
    eng::LogCapture log;
    const GameConfig config = GameConfig::FromJson(
        R"({"app_identifier": "org.example.game", "links": {"tiktok": 1},
            "remote_defaults": {"json_android": [{"nombre": "A", "link": "l", "img": "i", "prob": 2}]}})");
    // Only the numeric "tiktok" is an error. The promotion list may be given as a JSON array
    // instead of a text; it is kept as text that parses back to one entry. The absent
    // "url_android" keeps its built-in value without a log line.
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(config.StorePageLink(), "market://details?id=org.example.game");
    EXPECT_EQ(config.tiktokLink, GameConfig().tiktokLink);
    EXPECT_EQ(nlohmann::json::parse(config.RemoteDefault("json_android")).size(), 1u);
    EXPECT_EQ(config.RemoteDefault("url_android"), GameConfig().RemoteDefault("url_android"));
}

}  // namespace
