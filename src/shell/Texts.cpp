/*
 * Turns CSV text into one map per language and answers lookups from it. The constructor first
 * tries a process-wide record of the last build; on a miss it reads the rows, checks the raw
 * lines, builds a new table and records it with its problems. Rule breaks collect in problems_
 * along the way and do not stop the remaining columns from loading. A finished table is shared as
 * const, so a rebuild replaces the pointer and leaves other holders untouched.
 */
#include "shell/Texts.h"

#include "engine/Log.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

namespace {

constexpr const char* kCodeColumn = "Code";
constexpr std::size_t kProblemsInLogLine = 5;

// Two consecutive double quotes stand for one inside a text.
std::string UndoubleQuotes(std::string text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        result += text[i];
        // Skips the second quote of a pair, so ""hi"" becomes "hi" and three quotes in a row
        // become two.
        if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') ++i;
    }
    return result;
}

std::string Lowercase(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        // Only ASCII letters change; the bytes of other UTF-8 characters stay as they are.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

// English names of the languages a device may report, by their two-letter tag.
std::string EnglishLanguageName(std::string_view deviceLanguage) {
    static const std::array<std::pair<std::string_view, std::string_view>, 8> kNames = {{
        {"en", "English"},
        {"es", "Spanish"},
        {"fr", "French"},
        {"pt", "Portuguese"},
        {"ru", "Russian"},
        {"de", "German"},
        {"it", "Italian"},
        {"id", "Indonesian"},
    }};
    // Cuts at the first separator: "pt-BR" and "ru_RU" give "pt" and "ru". Without a separator the
    // whole string is the tag.
    const std::string tag = Lowercase(deviceLanguage.substr(0, deviceLanguage.find_first_of("-_")));
    for (const auto& [code, name] : kNames) {
        if (tag == code) return std::string(name);
    }
    return std::string(deviceLanguage);  // already a name, or a language without a column
}

}  // namespace

namespace {

// The last table built by the constructor, with the text it came from: every match builds the
// services' table again from the same resource.
struct LastBuiltTable {
    // Guards the three fields below, which must always describe the same build.
    std::mutex mutex;
    std::string csvFile;
    std::shared_ptr<const Texts::Table> table;
    // Kept so that a table taken from here reports the same problems as when it was built.
    std::vector<std::string> problems;
};

LastBuiltTable& LastBuilt() {
    static LastBuiltTable last;
    return last;
}

const std::shared_ptr<const Texts::Table>& EmptyTable() {
    static const std::shared_ptr<const Texts::Table> empty = std::make_shared<const Texts::Table>();
    return empty;
}

}  // namespace

Texts::Texts() : texts_(EmptyTable()) {}

// A moved-from object holds a null pointer, so it reads as an empty table instead of being
// dereferenced.
const Texts::Table& Texts::texts() const { return texts_ ? *texts_ : *EmptyTable(); }

Texts::Texts(std::string_view csvFile) {
    LastBuiltTable& last = LastBuilt();
    {
        std::lock_guard<std::mutex> lock(last.mutex);
        // The null test matters before the first build: csvFile is still empty then and would
        // match an empty input.
        if (last.table && last.csvFile == csvFile) {
            texts_ = last.table;
            problems_ = last.problems;
        }
    }
    // The lock is not held while parsing. Two threads may therefore build the same text at once;
    // each gets a valid table and the later one stays recorded.
    if (!texts_) {
        const std::vector<CsvRow> rows = CSVReader::Read(csvFile);
        CheckLines(CSVReader::SkipByteOrderMark(csvFile));
        auto table = std::make_shared<Table>();
        BuildFrom(rows, *table);
        texts_ = std::move(table);
        std::lock_guard<std::mutex> lock(last.mutex);
        last.csvFile.assign(csvFile);
        last.table = texts_;
        last.problems = problems_;
    }
    eng::LogInfo("hola");
    ReportProblems();
}

// Can run on an object that already holds a table, hence the clearing. It neither checks the raw
// lines nor touches the record of the last build.
void Texts::Texts2(std::string_view csvFile) {
    problems_.clear();
    auto table = std::make_shared<Table>();
    BuildFrom(CSVReader12::Read(csvFile), *table);
    texts_ = std::move(table);
    ReportProblems();
}

// Line-level rules the rows no longer show: every line has exactly one cell per column.
void Texts::CheckLines(std::string_view csvFile) {
    const auto lines = CSVReader::SplitLines(csvFile);
    if (lines.size() <= 1) return;
    const std::size_t columns = CSVReader::SplitCells(lines[0]).size();
    for (std::size_t l = 1; l < lines.size(); ++l) {
        const auto cells = CSVReader::SplitCells(lines[l]);
        // A line without a code is passed over, whatever its number of cells.
        if (cells[0].empty()) continue;
        if (cells.size() != columns) {
            problems_.push_back("line " + std::to_string(l + 1) + " has " + std::to_string(cells.size()) +
                                " cells instead of " + std::to_string(columns));
        }
    }
}

void Texts::BuildFrom(const std::vector<CsvRow>& rows, Table& table) {
    if (rows.empty()) {
        problems_.push_back("no text lines after the header");
        return;
    }
    const std::vector<std::string>& columns = rows.front().columns;
    // Without the code column no text could be keyed, so the table stays empty and ReportProblems
    // logs an error instead of a warning.
    if (columns.empty() || columns.front() != kCodeColumn) {
        problems_.push_back("the first column is not \"Code\"");
        return;
    }
    std::set<std::string> seenColumns;
    // Column 0 holds the codes; languages start at 1.
    for (std::size_t c = 1; c < columns.size(); ++c) {
        const std::optional<LanguageCode> language = LanguageCodeFromName(columns[c]);
        if (!language) {
            problems_.push_back("column \"" + columns[c] + "\" is not a language");
            continue;
        }
        seenColumns.insert(columns[c]);
        AddLanguageColumn(rows, columns[c], *language, table);
    }
    for (LanguageCode language : kAllLanguageCodes) {
        const std::string name(LanguageCodeName(language));
        if (!seenColumns.count(name)) problems_.push_back("no column for language " + name);
    }
}

void Texts::AddLanguageColumn(const std::vector<CsvRow>& rows, const std::string& column, LanguageCode language,
                              Table& tables) {
    LanguageTexts& table = tables[language];
    // Has to follow the operator[] above, which creates this language's entry: a size of 1 then
    // means the first language, and later languages do not repeat the row's problems.
    const bool reportRowProblems = tables.size() == 1;  // report row-wide problems once
    for (const CsvRow& row : rows) {
        const CsvValue* code = row.Find(kCodeColumn);
        if (code == nullptr) continue;
        const std::string codeText = CSVReader::ToText(*code);
        if (reportRowProblems && !CSVReader::IsText(*code)) {
            problems_.push_back("code \"" + codeText + "\" reads as a number");
        }
        const CsvValue* value = row.Find(column);
        // The code stays out of this language only, so GetText reports it as not found there.
        if (value == nullptr) {
            problems_.push_back("code \"" + codeText + "\" has no " + column + " text");
            continue;
        }
        if (!CSVReader::IsText(*value)) {
            problems_.push_back("the " + column + " text of \"" + codeText + "\" reads as a number");
        }
        // For a repeated code the last row wins; second is false when the code was already
        // present.
        const bool added = table.insert_or_assign(codeText, UndoubleQuotes(CSVReader::ToText(*value))).second;
        if (!added && reportRowProblems) problems_.push_back("code \"" + codeText + "\" occurs more than once");
    }
}

void Texts::ReportProblems() const {
    if (problems_.empty()) return;
    std::string line = "Text table breaks its rules (" + std::to_string(problems_.size()) + " problem(s)): ";
    // With seven problems the line gives the full count, spells out the first five and ends in ";
    // ...".
    const std::size_t shown = std::min(problems_.size(), kProblemsInLogLine);
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) line += "; ";
        line += problems_[i];
    }
    if (shown < problems_.size()) line += "; ...";
    if (texts().empty()) {
        eng::LogError(line + " - no texts loaded");
    } else {
        eng::LogWarning(line);
    }
}

std::string Texts::GetText(LanguageCode language, const std::string& textCode) const {
    std::string result = textCode + " Key Not Found";
    if (const auto table = texts().find(language); table != texts().end()) {
        if (const auto text = table->second.find(textCode); text != table->second.end()) result = text->second;
    }
    // The not-found message is never empty, so an empty result means the code exists with an empty
    // text.
    return result.empty() ? "NoTextFound" : result;
}

LanguageCode Texts::GetSystemLanguage(std::string_view deviceLanguage) {
    static const std::array<std::pair<std::string_view, LanguageCode>, 6> kChecks = {{
        {"Spanish", LanguageCode::ES},
        {"French", LanguageCode::FR},
        {"Russian", LanguageCode::RU},
        {"Portuguese", LanguageCode::PT},
        {"German", LanguageCode::DE},
        {"Italian", LanguageCode::IT},
    }};
    const std::string name = EnglishLanguageName(deviceLanguage);
    for (const auto& [word, language] : kChecks) {
        // A substring match lets "Portuguese (Brazil)" give PT. It is case-sensitive, so
        // "portuguese" falls through to EN.
        if (name.find(word) != std::string::npos) return language;
    }
    return LanguageCode::EN;
}
