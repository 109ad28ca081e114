// The message payload: texts survive the trip in UTF-16, and short, long or odd payloads are
// refused before anything is allocated from a length read off the wire.
#include "online/OnlineTexts.h"
#include "platform/online/ByteCodec.h"

#include <gtest/gtest.h>

using online::DecodeTextPayload;
using online::EncodeTextPayload;

namespace {

// A missing text and an empty one are separate cases: comparing the optionals fails if either
// comes back as the other.
TEST(TextPayload, RoundTripsTextsAndTheMissingText) {
    const std::optional<std::string> cases[] = {
        std::nullopt, std::string(), std::string("->0 == 42"), std::string("ñandú, мир"),
        std::string("\xF0\x9F\x98\x80 grin"), std::string("<br><color=red>x</color>"),
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text.value_or("(none)"));
        auto decoded = DecodeTextPayload(EncodeTextPayload(text), 200);
        ASSERT_TRUE(decoded.ok) << decoded.problem;
        EXPECT_EQ(decoded.text, text);
    }
}

TEST(TextPayload, LaysOutTheMarkerTheUnitCountAndLittleEndianUnits) {
    // "hé" then U+1F600 as a surrogate pair: 4 code units.
    const std::vector<std::uint8_t> bytes = EncodeTextPayload(std::string("h\xC3\xA9\xF0\x9F\x98\x80"));
    // Marker 1, then the count in four bytes, then two bytes per unit, low byte first. U+1F600
    // less 0x10000 is 0xF600, whose upper ten bits give 0xD83D and lower ten 0xDE00. The count is
    // 4 units, although the text takes 7 bytes in UTF-8.
    const std::vector<std::uint8_t> want = {1, 4, 0, 0, 0, 'h', 0, 0xE9, 0, 0x3D, 0xD8, 0x00, 0xDE};
    EXPECT_EQ(bytes, want);
    EXPECT_EQ(EncodeTextPayload(std::nullopt), std::vector<std::uint8_t>{0});
}

TEST(TextPayload, RefusesBrokenPayloads) {
    // Each row breaks one rule. "short text" promises 3 units, which is 6 bytes, and brings 3
    // bytes; "huge length" is a count that would overflow 32 bits when doubled into bytes; "over
    // the cap" asks for 201 units where 200 are allowed.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"bad marker", {2, 0, 0, 0, 0}},
        {"short length", {1, 3, 0}},
        {"short text", {1, 3, 0, 0, 0, 'a', 0, 'b'}},
        {"trailing bytes", {1, 1, 0, 0, 0, 'a', 0, 'z'}},
        {"bytes after no text", {0, 1}},
        {"huge length", {1, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 0}},
        {"over the cap", {1, 201, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto decoded = DecodeTextPayload(c.bytes, 200);
        EXPECT_FALSE(decoded.ok);
        EXPECT_FALSE(decoded.problem.empty());
    }
}

TEST(TextPayload, ATextAtTheCapPassesAndOneUnitMoreIsRefused) {
    EXPECT_TRUE(DecodeTextPayload(EncodeTextPayload(std::string(200, 'x')), 200).ok);
    EXPECT_FALSE(DecodeTextPayload(EncodeTextPayload(std::string(201, 'x')), 200).ok);
}

TEST(TextPayload, LoneSurrogatesAndBadUtf8BecomeReplacementCharacters) {
    // 0xD800 is the first half of a pair with no second half after it.
    const std::vector<std::uint8_t> lone = {1, 1, 0, 0, 0, 0x00, 0xD8};
    EXPECT_EQ(DecodeTextPayload(lone, 10).text, std::string("\xEF\xBF\xBD"));
    // The literals are split because b is a hex digit and would otherwise be read as part of the
    // escape before it.
    EXPECT_EQ(online::Utf16ToUtf8(online::Utf8ToUtf16("a\xFF" "b")), std::string("a\xEF\xBF\xBD" "b"));
}

TEST(OnlineTexts, EscapedTextsCarryNoTagAndLogLinesNoBreak) {
    const std::string escaped = online::EscapeRichText("<color=red>Eve</color><br>");
    EXPECT_EQ(escaped.find('<'), std::string::npos);
    // Arrows and comparisons hold no opening bracket, so they must come through unchanged.
    EXPECT_EQ(online::EscapeRichText("->1 == 5"), "->1 == 5");
    EXPECT_NE(escaped.find("Eve"), std::string::npos);
    EXPECT_EQ(online::OneLine("a\nb\rc"), "a b c");
}

TEST(OnlineTexts, ARedactedJoinCodeNeverContainsTheCode) {
    const std::string code = "K7QX2MPA";
    const std::string shown = online::RedactJoinCode(code);
    EXPECT_EQ(shown.find(code), std::string::npos);
    // Even the first three characters must not show.
    EXPECT_EQ(shown.find("K7Q"), std::string::npos);
    // Codes that differ only in their last character still give different results, so two of them
    // can be told apart in a log.
    EXPECT_NE(online::RedactJoinCode("AAAAAAAA"), online::RedactJoinCode("AAAAAAAB"));
}

TEST(ByteReader, NeverReadsPastItsEnd) {
    const std::vector<std::uint8_t> bytes = {1, 2, 3};
    platform::ByteReader in(bytes);
    std::uint32_t v = 0;
    // Four bytes are wanted and three are there: the read fails as a whole, and the reader
    // remembers it.
    EXPECT_FALSE(in.Get(v));
    EXPECT_TRUE(in.failed());
    EXPECT_TRUE(in.GetSpan(4).empty());
    std::uint16_t s = 0;
    // A second reader over the same bytes, as the first has already failed. It takes 1 and 2 as
    // 0x0201 and leaves one byte.
    platform::ByteReader again(bytes);
    EXPECT_TRUE(again.Get(s));
    EXPECT_EQ(s, 0x0201);
    EXPECT_EQ(again.Rest().size(), 1u);
}

}  // namespace
