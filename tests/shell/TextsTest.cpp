// The CSV reader, the text table built from it, the shipped table and the device-language rule.
#include "engine/Log.h"
#include "shell/CSVReader.h"
#include "shell/TextCodes.h"
#include "shell/Texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <regex>
#include <set>
#include <sstream>

namespace {

using Row = std::map<std::string, CsvValue>;

// The kind goes in front of the value, so the number 42 and the text "42" give different
// descriptions. A cell that was read as the wrong type then fails the comparison even when its
// characters are right.
std::string Describe(const CsvValue& value) {
    if (std::holds_alternative<std::int32_t>(value)) return "int " + CSVReader::ToText(value);
    if (std::holds_alternative<float>(value)) return "float " + CSVReader::ToText(value);
    return "text '" + std::get<std::string>(value) + "'";
}

// The map hands out columns sorted by name, so two rows with the same cells always give the same
// text. Column order is therefore not compared here; RowsKeepTheirColumnOrder checks it.
std::string Describe(const Row& row) {
    std::string text = "{";
    for (const auto& [column, value] : row) text += " " + column + ": " + Describe(value) + ";";
    return text + " }";
}

// One input with the rows it should give. A column left out of an expected row means that the
// reader stores nothing for it, which differs from an empty text.
struct ReadCase {
    const char* name;
    std::string csv;
    std::vector<Row> rows;
};

const float kInfinity = std::numeric_limits<float>::infinity();

// In the unbalanced case, a,"open,b has one quote after its first comma and none after its second.
// Only the second comma separates, which leaves the cells a,"open and b. In the 32-bit case
// -2147483648 still fits an integer, while 2147483648 is one past the largest and becomes a float.
// Blanks around a number and commas inside a quoted one are accepted: " -7 " is -7 and "1,000.5"
// is 1000.5.
const std::vector<ReadCase> kReadCases = {
    {"empty text", "", {}},
    {"header only", "Code,EN", {}},
    {"header and line feed", "Code,EN\n", {}},
    {"line feeds", "Code,EN\na,Hello\nb,World", {{{"Code", "a"}, {"EN", "Hello"}}, {{"Code", "b"}, {"EN", "World"}}}},
    {"CR LF", "Code,EN\r\na,Hello\r\nb,World\r\n",
     {{{"Code", "a"}, {"EN", "Hello"}}, {{"Code", "b"}, {"EN", "World"}}}},
    {"carriage returns", "Code,EN\ra,Hello\rb,World\r",
     {{{"Code", "a"}, {"EN", "Hello"}}, {{"Code", "b"}, {"EN", "World"}}}},
    {"LF CR", "Code,EN\n\ra,Hello\n\rb,World", {{{"Code", "a"}, {"EN", "Hello"}}, {{"Code", "b"}, {"EN", "World"}}}},
    {"mixed endings and blank lines", "Code,EN\r\n\r\na,Hello\n\n\rb,World\r\r",
     {{{"Code", "a"}, {"EN", "Hello"}}, {{"Code", "b"}, {"EN", "World"}}}},
    {"header ends in CR LF before last column", "Code,EN,ES\r\na,x,y", {{{"Code", "a"}, {"EN", "x"}, {"ES", "y"}}}},
    {"line that starts with a comma is skipped", "Code,EN\n,orphan\na,kept", {{{"Code", "a"}, {"EN", "kept"}}}},
    {"quoted commas", "Code,EN\na,\"Hello, world, again\"", {{{"Code", "a"}, {"EN", "Hello, world, again"}}}},
    {"quoted cell between plain cells", "Code,EN,ES\na,\"x,y\",z", {{{"Code", "a"}, {"EN", "x,y"}, {"ES", "z"}}}},
    {"doubled quotes stay doubled in the reader", "Code,EN\na,\"Say \"\"hi\"\" now\"",
     {{{"Code", "a"}, {"EN", "Say \"\"hi\"\" now"}}}},
    {"every edge quote goes", "Code,EN\na,\"\"\"quoted\"\"\"", {{{"Code", "a"}, {"EN", "quoted"}}}},
    {"backslashes are dropped", "Code,EN\na,back\\slash\\\\ \\n", {{{"Code", "a"}, {"EN", "backslash n"}}}},
    {"short line keeps the cells it has", "Code,EN,ES\na,Hi", {{{"Code", "a"}, {"EN", "Hi"}}}},
    {"long line drops extra cells", "Code,EN\na,Hi,extra", {{{"Code", "a"}, {"EN", "Hi"}}}},
    {"repeated column keeps the later value", "Code,EN,EN\na,first,second", {{{"Code", "a"}, {"EN", "second"}}}},
    {"header names are not trimmed", "Code, EN\na,x", {{{"Code", "a"}, {" EN", "x"}}}},
    {"unbalanced quote joins cells before it", "Code,EN\na,\"open,b", {{{"Code", "a,\"open"}, {"EN", "b"}}}},
    {"whole numbers", "Code,EN,ES,FR\na,42, -7 ,+3", {{{"Code", "a"}, {"EN", 42}, {"ES", -7}, {"FR", 3}}}},
    {"32-bit limits", "Code,EN,ES\na,-2147483648,2147483648",
     {{{"Code", "a"}, {"EN", std::numeric_limits<std::int32_t>::min()}, {"ES", 2147483648.0f}}}},
    {"real numbers", "Code,EN,ES,FR,PT\na,3.5,.25,1e3,\"1,000.5\"",
     {{{"Code", "a"}, {"EN", 3.5f}, {"ES", 0.25f}, {"FR", 1000.0f}, {"PT", 1000.5f}}}},
    {"infinity reads as a number", "Code,EN,ES\na,Infinity,-infinity",
     {{{"Code", "a"}, {"EN", kInfinity}, {"ES", -kInfinity}}}},
    {"a code can read as a number", "Code,EN\n7,seven", {{{"Code", 7}, {"EN", "seven"}}}},
    {"almost numbers stay text", "Code,EN,ES,FR,PT\na,12abc,1.2.3,e5,-",
     {{{"Code", "a"}, {"EN", "12abc"}, {"ES", "1.2.3"}, {"FR", "e5"}, {"PT", "-"}}}},
};

// GoogleTest finds this overload through the type's namespace and prints the case name in place of
// the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class CsvReadTest : public testing::TestWithParam<ReadCase> {};

// The row counts must match before the loop starts, since it uses the same index in both lists.
TEST_P(CsvReadTest, ReadsRowsAsTheRulesSay) {
    const ReadCase& c = GetParam();
    const std::vector<CsvRow> rows = CSVReader::Read(c.csv);
    ASSERT_EQ(rows.size(), c.rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(Describe(rows[i].values), Describe(c.rows[i])) << "row " << i;
    }
}

// Test names may hold only letters, digits and underscores, so "32-bit limits" becomes
// 32_bit_limits. They must also be unique: two case names that differ only in punctuation would
// clash. The cast is needed because isalnum is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Cases, CsvReadTest, testing::ValuesIn(kReadCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
});

// Splits with a regular expression the way a regex splitter does: empty pieces kept.
std::vector<std::string> RegexSplit(const std::string& text, const std::regex& separator) {
    // Each match closes one piece and the rest after the last match is added at the end, so n
    // separators give n + 1 pieces: "a,b," splits into "a", "b" and "". The separator must match
    // at least one character, or start would stop moving and the loop would not end.
    std::vector<std::string> pieces;
    auto start = text.cbegin();
    std::smatch match;
    while (std::regex_search(start, text.cend(), match, separator)) {
        pieces.emplace_back(start, match[0].first);
        start = match[0].second;
    }
    pieces.emplace_back(start, text.cend());
    return pieces;
}

// Copies each piece into a string of its own, so the splitter's result has the same type as that
// of RegexSplit and EXPECT_EQ can compare them.
template <class Views>
std::vector<std::string> Strings(const Views& views) {
    return std::vector<std::string>(views.begin(), views.end());
}

// Runs the reader's splitters against its own expressions over the inputs of the read cases. The
// lines for the cell check come from the regex side, so a mistake in SplitLines does not spill
// over into the results for SplitCells.
TEST(CsvReadTest, SplittingMatchesTheReferenceExpressions) {
    const std::regex lineSplit(CSVReader::LINE_SPLIT_RE);
    const std::regex cellSplit(CSVReader::SPLIT_RE);
    for (const ReadCase& c : kReadCases) {
        EXPECT_EQ(Strings(CSVReader::SplitLines(c.csv)), RegexSplit(c.csv, lineSplit)) << c.name;
        for (const std::string& line : RegexSplit(c.csv, lineSplit)) {
            EXPECT_EQ(Strings(CSVReader::SplitCells(line)), RegexSplit(line, cellSplit)) << c.name << ": " << line;
        }
    }
}

// NaN is not equal to itself, so the value is checked by its type and isnan instead of by
// comparison.
TEST(CsvReadTest, NotANumberReadsAsARealNumber) {
    const auto rows = CSVReader::Read("Code,EN\na,NaN");
    ASSERT_EQ(rows.size(), 1u);
    const CsvValue& value = rows[0].values.at("EN");
    ASSERT_TRUE(std::holds_alternative<float>(value));
    EXPECT_TRUE(std::isnan(std::get<float>(value)));
}

// A repeated column keeps its first place and is listed once: Code, RU, EN, RU gives Code, RU, EN.
TEST(CsvReadTest, RowsKeepTheirColumnOrder) {
    const auto rows = CSVReader::Read("Code,RU,EN,RU\na,x,y,z");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].columns, (std::vector<std::string>{"Code", "RU", "EN"}));
}

// ---- The text table ----

const std::string kAllColumnsHeaderForMark = "Code,EN,ES,FR,PT,RU,DE,IT,ID\n";

TEST(TextsTest, LooksTextsUpByLanguageWithoutFallback) {
    // Quotes at the edges of a cell are stripped first and doubled ones are halved afterwards. The
    // EN quote cell becomes Say ""hi"" now and then Say "hi" now. In the ES cell the inner pair
    // touches the closing quote, so all three go and only Di ""hola is left to halve.
    const Texts texts("Code,EN,ES\nhello,Hello,Hola\nquote,\"Say \"\"hi\"\" now\",\"Di \"\"hola\"\"\"\nblank,Blank,\n");
    EXPECT_EQ(texts.GetText(LanguageCode::EN, "hello"), "Hello");
    EXPECT_EQ(texts.GetText(LanguageCode::ES, "hello"), "Hola");
    EXPECT_EQ(texts.GetText(LanguageCode::EN, "quote"), "Say \"hi\" now");
    EXPECT_EQ(texts.GetText(LanguageCode::ES, "quote"), "Di \"hola");  // the edge quote is lost
    // An empty cell is told apart from an absent code or language: the code exists here, so the
    // answer is "NoTextFound" and not the key message.
    EXPECT_EQ(texts.GetText(LanguageCode::ES, "blank"), "NoTextFound");
    EXPECT_EQ(texts.GetText(LanguageCode::ES, "absent"), "absent Key Not Found");
    EXPECT_EQ(texts.GetText(LanguageCode::FR, "hello"), "hello Key Not Found");  // no column, no fallback
    EXPECT_EQ(texts.GetText(LanguageCode::EN, ""), " Key Not Found");
}

// If the three mark bytes stayed, they would become part of the first header name, which must be
// exactly "Code" for the table to load. The error count is read before Texts2 runs, so it covers
// the constructor alone. ES is looked up because it stands away from the line end, where Texts2
// cuts a character off when lines end in LF only.
TEST(TextsTest, ByteOrderMarkIsSkipped) {
    for (const std::string& csv : {std::string("\xEF\xBB\xBF") + kAllColumnsHeaderForMark + "play,Play,Jugar,x,x,x,x,x,x\n",
                                   std::string("\xEF\xBB\xBF") + kAllColumnsHeaderForMark + "play,Play,Jugar,x,x,x,x,x,x\r\n"}) {
        eng::LogCapture log;
        const Texts texts(csv);
        EXPECT_EQ(log.ErrorCount(), 0) << testing::PrintToString(log.Lines());
        EXPECT_EQ(texts.GetText(LanguageCode::ES, "play"), "Jugar");
        Texts plain;
        plain.Texts2(csv);
        EXPECT_EQ(plain.GetText(LanguageCode::ES, "play"), "Jugar");
    }
}

// The second builder's splitter: lines at line feeds less their last character, cells at
// every comma (quotes protect nothing).
TEST(TextsTest, PlainSplitterCutsAtEveryCommaAndDropsTheLineEnd) {
    // With LF only, the header "Code,EN" shrinks to "Code,E" and "a,Hello" to "a,Hell", while the
    // last line has no line feed and keeps "World" whole. In the quoted case a,"x,y",z falls into
    // four pieces; with three columns, x and y fill EN and ES and z is dropped.
    const std::vector<ReadCase> cases = {
        {"CR LF lines", "Code,EN\r\na,Hello\r\nb,World", {{{"Code", "a"}, {"EN", "Hello"}}, {{"Code", "b"}, {"EN", "World"}}}},
        {"quoted comma is cut", "Code,EN,ES\r\na,\"x,y\",z", {{{"Code", "a"}, {"EN", "x"}, {"ES", "y"}}}},
        {"LF only loses a real character", "Code,EN\na,Hello\nb,World", {{{"Code", "a"}, {"E", "Hell"}}, {{"Code", "b"}, {"E", "World"}}}},
        {"header only", "Code,EN", {}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CsvRow> rows = CSVReader12::Read(c.csv);
        ASSERT_EQ(rows.size(), c.rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(Describe(rows[i].values), Describe(c.rows[i]));
    }
    Texts texts;
    texts.Texts2("Code,EN,ES\r\nhello,Hello,Hola\r\n");
    EXPECT_EQ(texts.GetText(LanguageCode::ES, "hello"), "Hola");
}

// A table built again from the same text reuses the first build; another text, or a rebuild of
// one copy, gives its own texts, and a broken table is reported on every build.
TEST(TextsTest, TableBuiltAgainFollowsItsOwnText) {
    const std::string first = "Code,EN,ES\r\nhello,Hello,Hola\r\n";
    const std::string second = "Code,EN,ES\r\nhello,Hi,Buenas\r\n";
    // The second round builds from texts that were already seen in the first, so a reused build
    // must give the same answers as a new one.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const Texts a(first);
        const Texts b(second);
        Texts again(first);
        EXPECT_EQ(a.GetText(LanguageCode::ES, "hello"), "Hola");
        EXPECT_EQ(b.GetText(LanguageCode::ES, "hello"), "Buenas");
        EXPECT_EQ(again.GetText(LanguageCode::EN, "hello"), "Hello");
        // Rebuilding one copy must leave the others alone. The next two checks would catch a
        // rebuild that wrote into data shared with a table made from the same text.
        again.Texts2(second);
        EXPECT_EQ(again.GetText(LanguageCode::EN, "hello"), "Hi");
        EXPECT_EQ(a.GetText(LanguageCode::EN, "hello"), "Hello");
        // Needed so that the comparison of problems below does not pass on two empty lists.
        ASSERT_FALSE(a.problems().empty());   // columns missing for most languages
        // Each build gets a new capture, so a count of 1 means that this build logged the problem
        // itself, even if its table was reused.
        for (int build = 0; build < 2; ++build) {
            eng::LogCapture log;
            const Texts broken(first);
            EXPECT_EQ(broken.problems(), a.problems());
            EXPECT_EQ(log.Count("Text table breaks its rules"), 1) << testing::PrintToString(log.Lines());
        }
    }
}

TEST(TextsTest, EmptyTableReportsEveryCodeAsNotFound) {
    const Texts texts;
    EXPECT_EQ(texts.GetText(LanguageCode::EN, "play"), "play Key Not Found");
}

const std::string kAllColumnsHeader = "Code,EN,ES,FR,PT,RU,DE,IT,ID\n";

// A damaged table together with the message it must log and one lookup that shows what is left of
// it.
struct BrokenCase {
    const char* name;
    std::string csv;
    std::string problem;   // part of the single log line
    std::string code;      // looked up in EN afterwards
    std::string expected;  // its text
};

// The garbage strings are built with an explicit length because they start with a zero byte, which
// would otherwise end them at once. Without a line feed the garbage is a header alone and counts
// as having no text lines; with one, a second line exists and the header name is what fails.
// Damage stays local where it can: the short line has 5 cells of 9, yet code b still answers, and
// of two lines with the same code the later one wins.
const std::vector<BrokenCase> kBrokenCases = {
    {"empty file", "", "no text lines", "a", "a Key Not Found"},
    {"header only", kAllColumnsHeader, "no text lines", "a", "a Key Not Found"},
    {"binary garbage", std::string("\0\x01\xff,\"\xfe", 6), "no text lines", "a", "a Key Not Found"},
    {"binary garbage lines", std::string("\0\x01\n\xff,\"\xfe", 7), "not \"Code\"", "a", "a Key Not Found"},
    {"no Code column", "Key,EN\na,x\n", "not \"Code\"", "a", "a Key Not Found"},
    {"unknown language", "Code,EN,XX,ES,FR,PT,RU,DE,IT,ID\na,x,y,x,x,x,x,x,x,x\n", "\"XX\" is not a language", "a",
     "x"},
    {"missing language", "Code,EN\na,x\n", "no column for language ES", "a", "x"},
    {"short line", kAllColumnsHeader + "a,x,x,x,x\nb,y,y,y,y,y,y,y,y\n", "has 5 cells instead of 9", "b", "y"},
    {"unquoted comma", kAllColumnsHeader + "a,x,y,x,x,x,x,x,x,x\n", "has 10 cells instead of 9", "a", "x"},
    {"repeated code", kAllColumnsHeader + "a,x,x,x,x,x,x,x,x\na,y,y,y,y,y,y,y,y\n", "\"a\" occurs more than once",
     "a", "y"},
    {"number text", kAllColumnsHeader + "a,12,x,x,x,x,x,x,x\n", "EN text of \"a\" reads as a number", "a", "12"},
    {"number code", kAllColumnsHeader + "3,x,x,x,x,x,x,x,x\n", "code \"3\" reads as a number", "3", "x"},
};

void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name; }

class TextsBrokenTest : public testing::TestWithParam<BrokenCase> {};

// A table may break several rules but must log a single error. "Code,EN" lacks seven languages and
// still gives one line, in which the expected problem has to appear.
TEST_P(TextsBrokenTest, LogsOneLineAndKeepsWhatItCan) {
    const BrokenCase& c = GetParam();
    eng::LogCapture log;
    const Texts texts(c.csv);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(log.Count(c.problem), 1) << testing::PrintToString(log.Lines());
    EXPECT_FALSE(texts.problems().empty());
    EXPECT_EQ(texts.GetText(LanguageCode::EN, c.code), c.expected);
}

// The case names go through the same replacement as for the read cases, so they too must stay
// different once punctuation turns into underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TextsBrokenTest, testing::ValuesIn(kBrokenCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
});

// ---- The shipped table ----

std::string ReadShippedTable() {
    std::ifstream file(std::string(OSTRANE_SOURCE_ASSETS) + "/Texts.csv", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The only rich-text tags a text may carry: line breaks and colour spans.
bool HasOnlyKnownTags(const std::string& text) {
    static const std::regex kTag(R"(<br>|<color=#[0-9A-Fa-f]{6}>|</color>)");
    auto count = [&text](const char* needle) {
        std::size_t n = 0;
        for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
        return n;
    };
    // Once the known tags are cut out, any < or > left belongs to an unknown or misspelt tag. The
    // counts then catch an unclosed span: <color=#FF0000>Hi passes the first test but has one
    // opening and no closing tag.
    return std::regex_replace(text, kTag, "").find_first_of("<>") == std::string::npos &&
           count("<color=") == count("</color>");
}

// A raw cell is plain (no quote, no comma) or wrapped once in quotes with its inner quotes
// doubled and none at its inner edges, so the reader gives back exactly the intended text.
std::string LintRawCell(std::string_view raw) {
    // Returns the first rule the cell breaks, or an empty string when it keeps them all. The empty
    // cell goes first because the game would show "NoTextFound" for it.
    if (raw.empty()) return "empty cell";
    // The reader drops backslashes, so one typed into the table would vanish from the text without
    // a message.
    if (raw.find('\\') != std::string_view::npos) return "backslash";
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    const bool wrapped = raw.size() >= 2 && raw.front() == '"' && raw.back() == '"';
    const std::string_view inner = wrapped ? raw.substr(1, raw.size() - 2) : raw;
    if (!wrapped && (raw.find('"') != std::string_view::npos || raw.find(',') != std::string_view::npos)) {
        return "quote or comma outside a quoted cell";
    }
    // The reader strips every quote at the edge, so a text that begins or ends with a quote would
    // lose it. For "Di ""hola""" the inner part ends in a quote and is reported.
    if (inner.empty() || inner.front() == '"' || inner.back() == '"') return "quote at the edge of the text";
    if (inner.front() == ' ' || inner.back() == ' ') return "blank at the edge of the text";
    // Quotes must come in pairs. The extra step skips the second of a pair, so that it is not
    // taken for the start of another.
    for (std::size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] != '"') continue;
        if (i + 1 >= inner.size() || inner[i + 1] != '"') return "single quote inside a quoted cell";
        ++i;
    }
    return "";
}

TEST(ShippedTextsTest, EveryLineObeysTheReaderRules) {
    const std::string csv = ReadShippedTable();
    ASSERT_FALSE(csv.empty()) << "assets/Texts.csv is missing";
    const auto lines = CSVReader::SplitLines(csv);
    ASSERT_EQ(lines[0], "Code,EN,ES,FR,PT,RU,DE,IT,ID");
    ASSERT_TRUE(lines.back().empty()) << "the table should end with a line break";
    std::set<std::string> codes;
    for (std::size_t l = 1; l + 1 < lines.size(); ++l) {
        const auto cells = CSVReader::SplitCells(lines[l]);
        ASSERT_EQ(cells.size(), 9u) << "line " << l + 1 << ": " << lines[l];
        EXPECT_TRUE(codes.insert(std::string(cells[0])).second) << "repeated code " << cells[0];
        for (std::string_view raw : cells) {
            const std::string cleaned = CSVReader::CleanCell(raw);
            EXPECT_EQ(LintRawCell(raw), "") << "line " << l + 1 << ": " << raw;
            // A text such as "12" would be stored as a number and reported as a problem when the
            // table loads, so the cleaned cell must parse as text.
            EXPECT_TRUE(CSVReader::IsText(CSVReader::ParseValue(cleaned))) << "reads as a number: " << raw;
            EXPECT_TRUE(HasOnlyKnownTags(cleaned)) << "unknown or unbalanced tag: " << raw;
        }
    }
}

TEST(ShippedTextsTest, LoadsCleanlyWithATextInEveryLanguage) {
    eng::LogCapture log;
    const Texts texts(ReadShippedTable());
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_TRUE(texts.problems().empty()) << testing::PrintToString(texts.problems());
    // Stops here if a language is missing, because at() in the loop below would throw for it.
    ASSERT_EQ(texts.texts().size(), kAllLanguageCodes.size());
    const auto& english = texts.texts().at(LanguageCode::EN);
    for (LanguageCode language : kAllLanguageCodes) {
        const auto& table = texts.texts().at(language);
        EXPECT_EQ(table.size(), english.size()) << LanguageCodeName(language);
        for (const auto& [code, text] : table) {
            EXPECT_FALSE(text.empty()) << code << " in " << LanguageCodeName(language);
        }
    }
}

TEST(ShippedTextsTest, HoldsEveryCodeTheGameUses) {
    const Texts texts(ReadShippedTable());
    std::set<std::string> listed;
    for (const char* code : kAllTextCodes) {
        EXPECT_TRUE(listed.insert(code).second) << "listed twice: " << code;
        for (LanguageCode language : kAllLanguageCodes) {
            const std::string text = texts.GetText(language, code);
            // GetText does not throw for a missing entry but answers with a message, so both
            // messages have to be ruled out: this one for an absent code, the next for an empty
            // text.
            EXPECT_NE(text, std::string(code) + " Key Not Found") << code << " in " << LanguageCodeName(language);
            EXPECT_NE(text, "NoTextFound") << code << " in " << LanguageCodeName(language);
        }
    }
    // These codes are named by hand, so removing one from both the constants and the table still
    // fails the test.
    for (const char* code : {"selectcity", "reinforce", "attack", "defeat", "tuto1", "tuto2", "tuto3", "tuto4",
                             "tuto5", "tuto6", "tuto7"}) {
        EXPECT_TRUE(listed.count(code)) << code;
    }
    // Every listed code was found above, so equal sizes mean that the table holds no code beyond
    // the constants.
    EXPECT_EQ(listed.size(), texts.texts().at(LanguageCode::EN).size()) << "table codes without a constant";
}

// ---- Languages ----

TEST(LanguageCodeTest, NamesRoundTrip) {
    for (LanguageCode code : kAllLanguageCodes) {
        EXPECT_EQ(LanguageCodeFromName(LanguageCodeName(code)), code);
    }
    // ID has the number 7, and the cast of 8 below is a value without a name, which must give an
    // empty string. Names are matched by exact case, so "en" is not found although "EN" is.
    EXPECT_EQ(static_cast<int>(LanguageCode::ID), 7);
    EXPECT_EQ(LanguageCodeFromName("en"), std::nullopt);
    EXPECT_EQ(LanguageCodeFromName("XX"), std::nullopt);
    EXPECT_EQ(LanguageCodeFromName(""), std::nullopt);
    EXPECT_EQ(LanguageCodeName(static_cast<LanguageCode>(8)), "");
}

// A language as the device reports it and the game language it should lead to.
struct DeviceLanguageCase {
    const char* device;
    LanguageCode expected;
};

void PrintTo(const DeviceLanguageCase& c, std::ostream* out) {
    *out << '"' << c.device << "\" -> " << LanguageCodeName(c.expected);
}

class SystemLanguageTest : public testing::TestWithParam<DeviceLanguageCase> {};

TEST_P(SystemLanguageTest, MapsTheDeviceLanguage) {
    EXPECT_EQ(Texts::GetSystemLanguage(GetParam().device), GetParam().expected) << GetParam().device;
}

// The region after a hyphen or underscore does not matter, nor does letter case, and full English
// names work as well as short codes. Indonesian is the exception: the game has an ID language, yet
// "id" and "Indonesian" both give EN, as do unknown languages and an empty string.
INSTANTIATE_TEST_SUITE_P(Cases, SystemLanguageTest,
                         testing::Values(DeviceLanguageCase{"es", LanguageCode::ES},
                                         DeviceLanguageCase{"es-MX", LanguageCode::ES},
                                         DeviceLanguageCase{"ES", LanguageCode::ES},
                                         DeviceLanguageCase{"fr_CA", LanguageCode::FR},
                                         DeviceLanguageCase{"pt", LanguageCode::PT},
                                         DeviceLanguageCase{"pt-BR", LanguageCode::PT},
                                         DeviceLanguageCase{"Portuguese (Brazil)", LanguageCode::PT},
                                         DeviceLanguageCase{"ru", LanguageCode::RU},
                                         DeviceLanguageCase{"de-AT", LanguageCode::DE},
                                         DeviceLanguageCase{"it", LanguageCode::IT},
                                         DeviceLanguageCase{"Spanish", LanguageCode::ES},
                                         DeviceLanguageCase{"id", LanguageCode::EN},
                                         DeviceLanguageCase{"Indonesian", LanguageCode::EN},
                                         DeviceLanguageCase{"en-GB", LanguageCode::EN},
                                         DeviceLanguageCase{"ja", LanguageCode::EN},
                                         DeviceLanguageCase{"", LanguageCode::EN}));

}  // namespace
