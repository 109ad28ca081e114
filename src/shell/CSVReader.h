#pragma once
// The small CSV reader of the text table. Lines end at CR LF, LF CR, LF or CR; cells are
// split at commas outside double quotes; a cell loses the double quotes at its start and end
// and every backslash; a cell that reads as a 32-bit whole or real number becomes that number.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// One cell after reading: a whole number, a real number or a text.
using CsvValue = std::variant<std::int32_t, float, std::string>;

// One data line: the values by column name, plus the column names in the order they came.
struct CsvRow {
    std::vector<std::string> columns;          // each name once, in first-seen order
    std::map<std::string, CsvValue> values;    // a repeated column keeps its later value

    // The value under `column`, or nullptr when the line has no cell for it.
    const CsvValue* Find(const std::string& column) const;
};

class CSVReader {
public:
    // The expressions the reader's splitting is equivalent to (kept for reference and tests).
    static constexpr const char* LINE_SPLIT_RE = R"(\r\n|\n\r|\n|\r)";
    static constexpr const char* SPLIT_RE = R"(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))";
    static constexpr char TRIM_CHARS = '"';

    // Reads a whole CSV text: the first line names the columns; every later line whose first
    // cell is not empty becomes one row. At most one line gives no rows. A UTF-8 byte-order
    // mark at the start is no part of the text and is skipped.
    static std::vector<CsvRow> Read(std::string_view data);

    // The text without a leading UTF-8 byte-order mark.
    static std::string_view SkipByteOrderMark(std::string_view data);

    // The text cut into lines at CR LF, LF CR, LF or CR (tried in that order at each place).
    static std::vector<std::string_view> SplitLines(std::string_view data);
    // The line cut at every comma that has an even number of double quotes after it.
    static std::vector<std::string_view> SplitCells(std::string_view line);
    // A raw cell without its leading and trailing double quotes and without any backslash.
    static std::string CleanCell(std::string_view cell);
    // A cleaned cell as a whole number, else a real number, else the text itself.
    static CsvValue ParseValue(const std::string& cleaned);

    // The value written as text (numbers in their shortest decimal form).
    static std::string ToText(const CsvValue& value);
    static bool IsText(const CsvValue& value) { return std::holds_alternative<std::string>(value); }
};

// The plain splitter of the second text-table builder (Texts::Texts2): lines end at line
// feeds and lose their last character (the CR of CR LF files), except the last line; cells
// are cut at every comma, quotes or not; cells are then cleaned and read as CSVReader does.
class CSVReader12 {
public:
    static std::vector<CsvRow> Read(std::string_view data);
};
