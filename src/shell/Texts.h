#pragma once
// The game's text table: for every language, the text of every text code, read once from
// the CSV resource "Texts" and looked up by language and code afterwards.
#include "shell/CSVReader.h"
#include "shell/LanguageCode.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Texts {
public:
    using LanguageTexts = std::map<std::string, std::string>;
    using Table = std::map<LanguageCode, LanguageTexts>;

    // An empty table: every lookup reports its code as not found.
    Texts();
    // Builds the table from the CSV text. A table that breaks the rules (no "Code" column,
    // a header that is not a language, short or long lines, repeated codes, number cells)
    // is loaded as far as it goes and reported in one developer-log line.
    explicit Texts(std::string_view csvFile);

    // The second builder: fills the table from the CSV text read with the plain splitter
    // CSVReader12 (no quoting). The game always builds its table with the constructor.
    void Texts2(std::string_view csvFile);

    // The text of `textCode` in `language`; a missing code gives the code followed by
    // " Key Not Found" (no other language is tried), an empty text gives "NoTextFound".
    std::string GetText(LanguageCode language, const std::string& textCode) const;

    // The language that suits a device language, given as a language tag ("es", "pt-BR",
    // "ru_RU") or as an English language name ("Portuguese (Brazil)"). Spanish, French,
    // Russian, Portuguese, German and Italian map to their own column; anything else,
    // Indonesian included, gives EN.
    static LanguageCode GetSystemLanguage(std::string_view deviceLanguage);

    const Table& texts() const;
    // The rule breaks found while building, in the order found (empty for a clean table).
    const std::vector<std::string>& problems() const { return problems_; }

private:
    void BuildFrom(const std::vector<CsvRow>& rows, Table& table);
    void AddLanguageColumn(const std::vector<CsvRow>& rows, const std::string& column, LanguageCode language,
                           Table& table);
    void CheckLines(std::string_view csvFile);
    void ReportProblems() const;

    // A built table never changes: copies, and tables built again from the same text, share it.
    std::shared_ptr<const Table> texts_;
    std::vector<std::string> problems_;
};
