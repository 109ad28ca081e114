/*
 * Cuts CSV text into lines and cells and turns each cell into a whole number, a real number or
 * text. Both readers skip the byte-order mark, split in their own way and share RowsFromLines,
 * which cleans and parses each cell under its column name. The splitting works on views into the
 * caller's text; the rows hold copies, so they may outlive it.
 */
#include "shell/CSVReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// White space allowed around a number: tab, line feed, vertical tab, form feed, CR, blank.
bool IsNumberSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimNumberSpace(std::string_view text) {
    while (!text.empty() && IsNumberSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsNumberSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Folds only the letters A to Z, so the result does not depend on the locale.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// Optional sign, digits, surrounding white space; must fit in 32 bits.
std::optional<std::int32_t> ReadWholeNumber(std::string_view text) {
    text = TrimNumberSpace(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A point, a comma or an inner blank ends the attempt, so "12" becomes a whole number but
    // "12.0" goes on to ReadRealNumber.
    if (text.empty() || !std::all_of(text.begin(), text.end(), IsDigit)) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
        // Checked at each digit, so a long run of digits cannot overflow the 64-bit value. The
        // extra 1 leaves room for -2147483648; without a minus sign 2147483648 fails below and is
        // read as a real number.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// The invariant number format: white space, optional sign, digits with optional thousands
// commas, optional '.' fraction, optional exponent; or the words Infinity / NaN (any case)
// and the sign ∞. Values beyond the float range read as infinity.
std::optional<float> ReadRealNumber(std::string_view text) {
    text = TrimNumberSpace(text);
    bool negative = false;
    std::string_view body = text;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    const float sign = negative ? -1.0f : 1.0f;
    // Compared after trimming and after the sign is taken off, so " -Infinity " matches too.
    if (EqualsIgnoringCase(body, "infinity") || body == "\xE2\x88\x9E") {
        return sign * std::numeric_limits<float>::infinity();
    }
    if (EqualsIgnoringCase(body, "nan")) return std::numeric_limits<float>::quiet_NaN();

    std::string digits;  // the number without thousands commas, for from_chars
    std::size_t i = 0;
    bool anyDigit = false;
    // Commas are accepted anywhere after the first digit, without checking groups of three:
    // "1,234" and "12,34" both read as 1234, but ",5" stays text.
    while (i < body.size() && (IsDigit(body[i]) || (body[i] == ',' && anyDigit))) {
        if (body[i] != ',') {
            digits += body[i];
            anyDigit = true;
        }
        ++i;
    }
    if (i < body.size() && body[i] == '.') {
        digits += body[i++];
        while (i < body.size() && IsDigit(body[i])) {
            digits += body[i++];
            anyDigit = true;
        }
    }
    // A digit on either side of the point is enough: ".5" and "5." pass, while "." and an empty
    // cell do not.
    if (!anyDigit) return std::nullopt;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        digits += 'e';
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) digits += body[i++];
        bool exponentDigit = false;
        while (i < body.size() && IsDigit(body[i])) {
            digits += body[i++];
            exponentDigit = true;
        }
        // An exponent needs a digit, so "1e3" is 1000 and "1e" stays text.
        if (!exponentDigit) return std::nullopt;
    }
    // Anything left over, as in "12abc", makes the whole cell text.
    if (i != body.size()) return std::nullopt;

    double value = 0.0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Huge exponents overflow, tiny ones underflow; tell them apart by the exponent sign.
        const bool tiny = digits.find("e-") != std::string::npos;
        // "-1e400" gives minus infinity and "1e-400" gives 0.
        return tiny ? sign * 0.0f : sign * std::numeric_limits<float>::infinity();
    }
    if (result.ec != std::errc{} || result.ptr != digits.data() + digits.size()) return std::nullopt;
    return sign * static_cast<float>(value);
}

}  // namespace

const CsvValue* CsvRow::Find(const std::string& column) const {
    const auto it = values.find(column);
    return it == values.end() ? nullptr : &it->second;
}

std::vector<std::string_view> CSVReader::SplitLines(std::string_view data) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < data.size()) {
        const char c = data[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.push_back(data.substr(start, i - start));
        // Two line-end characters make one break only if they differ: CR LF is one break, LF LF is
        // two and leaves an empty line between.
        const bool pair = i + 1 < data.size() && (data[i + 1] == '\r' || data[i + 1] == '\n') && data[i + 1] != c;
        i += pair ? 2 : 1;
        start = i;
    }
    // The rest is added even when empty, so "a\n" gives "a" and an empty line, which RowsFromLines
    // skips.
    lines.push_back(data.substr(start));
    return lines;
}

// Goes from the right, so the count of quotes after each comma is at hand in a single pass. In
// a,"b,c",d the commas have, from the right, 0, 1 and 2 quotes after them; the middle one is kept
// and the cells are a, "b,c" and d.
std::vector<std::string_view> CSVReader::SplitCells(std::string_view line) {
    // quotesAfter[i]: the number of quote characters from position i to the end of the line.
    std::vector<std::size_t> commas;
    std::size_t quotesAfter = 0;
    for (std::size_t i = line.size(); i-- > 0;) {
        if (line[i] == '"') {
            ++quotesAfter;
        } else if (line[i] == ',' && quotesAfter % 2 == 0) {
            commas.push_back(i);
        }
    }
    // The commas were found last to first; the cutting below needs them in text order.
    std::reverse(commas.begin(), commas.end());
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    for (std::size_t comma : commas) {
        cells.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    cells.push_back(line.substr(start));
    return cells;
}

// Quotes are taken off the ends before backslashes are dropped, so inner escaped quotes stay: "say
// \"hi\" now" becomes say "hi" now.
std::string CSVReader::CleanCell(std::string_view cell) {
    while (!cell.empty() && cell.front() == TRIM_CHARS) cell.remove_prefix(1);
    while (!cell.empty() && cell.back() == TRIM_CHARS) cell.remove_suffix(1);
    std::string cleaned;
    cleaned.reserve(cell.size());
    for (char c : cell) {
        if (c != '\\') cleaned += c;
    }
    return cleaned;
}

// The whole number is tried first, as the real reader would accept "7" too. Text comes back
// untrimmed, and an empty cell stays an empty text.
CsvValue CSVReader::ParseValue(const std::string& cleaned) {
    if (const auto whole = ReadWholeNumber(cleaned)) return *whole;
    if (const auto real = ReadRealNumber(cleaned)) return *real;
    return cleaned;
}

// The original spelling of a number is not kept: a cell "007" comes back as "7", and a quoted
// "1,234" as "1234".
std::string CSVReader::ToText(const CsvValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* whole = std::get_if<std::int32_t>(&value)) return std::to_string(*whole);
    const float real = std::get<float>(value);
    if (std::isnan(real)) return "NaN";
    if (std::isinf(real)) return real < 0 ? "-Infinity" : "Infinity";
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, real);
    return std::string(buffer, result.ptr);
}

namespace {

// Rows from lines already cut, with the given cell splitter: the first line names the columns.
template <typename SplitFn>
std::vector<CsvRow> RowsFromLines(const std::vector<std::string_view>& lines, SplitFn split) {
    std::vector<CsvRow> rows;
    if (lines.size() <= 1) return rows;

    std::vector<std::string> header;
    // Column names are kept as cut, without CleanCell, so quotes around a name are part of the key
    // for Find.
    for (std::string_view name : split(lines[0])) header.emplace_back(name);

    for (std::size_t l = 1; l < lines.size(); ++l) {
        const std::vector<std::string_view> cells = split(lines[l]);
        // Tested on the raw cell: a blank line is skipped, but a first cell written as two double
        // quotes is not empty here and keeps its row.
        if (cells.empty() || cells[0].empty()) continue;
        CsvRow row;
        // Cells beyond the header are dropped; columns beyond the line's cells are absent from the
        // row, and Find gives nullptr for them.
        const std::size_t count = std::min(header.size(), cells.size());
        for (std::size_t j = 0; j < count; ++j) {
            const std::string& column = header[j];
            // Must come before the insert, which would make each name look already known.
            if (row.values.find(column) == row.values.end()) row.columns.push_back(column);
            row.values.insert_or_assign(column, CSVReader::ParseValue(CSVReader::CleanCell(cells[j])));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Gives one part more than there are separators, empty parts included.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

std::string_view CSVReader::SkipByteOrderMark(std::string_view data) {
    constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    if (data.substr(0, kUtf8Mark.size()) == kUtf8Mark) data.remove_prefix(kUtf8Mark.size());
    return data;
}

std::vector<CsvRow> CSVReader::Read(std::string_view data) {
    return RowsFromLines(SplitLines(SkipByteOrderMark(data)), SplitCells);
}

std::vector<CsvRow> CSVReader12::Read(std::string_view data) {
    std::vector<std::string_view> lines = SplitAt(CSVReader::SkipByteOrderMark(data), '\n');
    // "a,b\r\n1,2\r\n" is cut into "a,b\r", "1,2\r" and an empty last line; dropping the CRs
    // leaves one row with a = 1 and b = 2.
    for (std::size_t l = 0; l + 1 < lines.size(); ++l)
        if (!lines[l].empty()) lines[l].remove_suffix(1);
    // Quotes do not protect a comma here: "x,y" in quotes becomes two cells, x and y, after
    // cleaning.
    return RowsFromLines(lines, [](std::string_view line) { return SplitAt(line, ','); });
}
