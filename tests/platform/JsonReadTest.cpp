/*
 * Checks that JSON nested beyond a fixed depth is refused without harm to the rest of the program.
 * The strict reader discards such a text whole, while the lenient one drops only the deep member.
 * Both report the depth separately from ordinary syntax errors, and the reader of remote values
 * turns it into a single log line.
 */
#include "engine/JsonRead.h"
#include "engine/Log.h"
#include "platform/RemoteConfig.h"

#include <gtest/gtest.h>

namespace {

// Nested(2) is "[[]]": valid JSON at any level count, so only its depth can make a reader refuse
// it.
std::string Nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

TEST(JsonReadTest, DepthLimitKeepsShallowValuesAndRefusesDeepOnes) {
    struct Case {
        std::string text;
        bool strictOk;
        bool tooDeep;
    };
    // The limit itself passes and one level more fails. The unclosed "[[[" is broken but shallow,
    // so it must fail with tooDeep false.
    const Case cases[] = {
        {"{\"a\": [1, {\"b\": 2}]}", true, false},
        {Nested(eng::kMaxJsonDepth), true, false},
        {Nested(eng::kMaxJsonDepth + 1), false, true},
        {Nested(200000), false, true},
        {"{\"a\": 1, \"b\": " + Nested(100000) + "}", false, true},
        {"{\"a\": \"[[[[[[\"}", true, false},   // brackets inside a text do not count
        {"[[[", false, false},
    };
    for (const Case& c : cases) {
        // The deepest text is 400000 characters long, so the trace shows only its beginning.
        SCOPED_TRACE(c.text.substr(0, 40));
        const eng::JsonRead strict = eng::ParseJsonStrict(c.text);
        EXPECT_EQ(!strict.value.is_discarded(), c.strictOk);
        EXPECT_EQ(strict.tooDeep, c.tooDeep);
        if (strict.value.is_discarded()) continue;
        EXPECT_FALSE(strict.value.dump().empty());
    }
    // The lenient form drops the deep member and keeps its sibling.
    const eng::JsonRead lenient = eng::ParseJsonDroppingDeep("{\"a\": 1, \"b\": " + Nested(100000) + "}");
    ASSERT_TRUE(lenient.value.is_object());
    EXPECT_TRUE(lenient.tooDeep);
    EXPECT_EQ(lenient.value.dump(), "{\"a\":1}");
}

TEST(JsonReadTest, RemoteValuesNestedTooDeeplyAreOneLogLine) {
    eng::LogCapture log;
    EXPECT_FALSE(platform::ParseRemoteValues("{\"json_android\": " + Nested(50000) + "}", "served values"));
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(log.Count("nests values too deeply"), 1);
    const auto kept = platform::ParseRemoteValues("{\"json_android\": [[1]], \"chat_multi\": 1, \"t\": \"x\"}", "file");
    ASSERT_TRUE(kept);
    // Values that are not texts come back as their JSON text, so the array gives "[[1]]" and the
    // number "1". The text "x" comes back without its quotes.
    EXPECT_EQ(kept->at("json_android"), "[[1]]");
    EXPECT_EQ(kept->at("chat_multi"), "1");
    EXPECT_EQ(kept->at("t"), "x");
}

}  // namespace
