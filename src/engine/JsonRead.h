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

}  // namespace eng
