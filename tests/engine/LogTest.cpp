// The developer log: one line per call, whatever the text from outside holds.
#include "engine/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(LogTest, LogSafeEscapesWhatCouldForgeOrGarbleALine) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain text, ñ and Ж", "plain text, ñ and Ж"},
        {"one\n[12:00:00.000] [error] forged", "one\\n[12:00:00.000] [error] forged"},
        {"a\rb\tc\\d", "a\\rb\\tc\\\\d"},
        {std::string("nul\0bell\a", 9), "nul\\x00bell\\x07"},
        {"\x1b[31mred", "\\x1B[31mred"},
        {"bad \xff\xfe utf8 \xc3", "bad \\xFF\\xFE utf8 \\xC3"},
        {"c1 \xc2\x85 sep \xe2\x80\xa8.", "c1 \\xC2\\x85 sep \\xE2\\x80\\xA8."},
        {"\x7f", "\\x7F"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(eng::LogSafe(in), out);
    EXPECT_EQ(eng::LogSafe(std::string(5000, 'x'), 10), std::string(10, 'x') + "...");
}

// Every line is one line: a remote text with a newline cannot forge a second entry.
TEST(LogTest, EveryLineStaysOneLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain \\ text", "plain \\ text"},
        {"JSON: [{\"nombre\":\"x\n[12:00:00.000] [error] forged\"}]", "JSON: [{\"nombre\":\"x\\n[12:00:00.000] [error] forged\"}]"},
        {"stored language 'E\rN'", "stored language 'E\\rN'"},
        {"caf\xc3\xa9 \xff", "caf\xc3\xa9 \\xFF"},
    };
    for (const auto& [given, written] : cases) {
        eng::LogCapture log;
        eng::LogInfo(given);
        eng::LogWarning(given);
        eng::LogError(given);
        ASSERT_EQ(log.Lines().size(), 3u);
        for (const std::string& line : log.Lines()) EXPECT_EQ(line, written);
    }
}

}  // namespace
