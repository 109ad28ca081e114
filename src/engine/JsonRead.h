#pragma once
// Reading JSON from outside the program (files, remote values) with a bounded nesting depth.
// The parser itself does not recurse, but writing a value back out (dump) and walking it do,
// so a value nested thousands of levels deep would overflow the stack later on. Values below
// the depth limit are refused here, where the text comes in.
#include <nlohmann/json.hpp>

#include <string_view>

namespace eng {

// Deeper nesting than any file or remote value of the game needs.
inline constexpr int kMaxJsonDepth = 64;

struct JsonRead {
    nlohmann::json value;      // discarded when the text is not JSON or nests too deep (strict)
    bool tooDeep = false;      // some value nested deeper than the limit
};

// Parses text as JSON. A value nested deeper than maxDepth makes the whole result
// discarded (tooDeep set).
JsonRead ParseJsonStrict(std::string_view text, int maxDepth = kMaxJsonDepth);

// Parses text as JSON, dropping every value nested deeper than maxDepth (and the member or
// element that held it) while keeping the rest; tooDeep says whether anything was dropped.
JsonRead ParseJsonDroppingDeep(std::string_view text, int maxDepth = kMaxJsonDepth);

// Makes text from outside safe to put in one log line: control characters (newlines
// included), DEL and backslashes are written as escapes, and bytes that are not UTF-8 as
// \xHH, so it can neither forge a line nor garble the terminal. Long texts are cut at
// maxBytes with "..." appended.
std::string LogSafe(std::string_view text, std::size_t maxBytes = 2000);

}  // namespace eng
