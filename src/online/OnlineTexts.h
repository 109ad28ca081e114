#pragma once
// Text helpers of the online test bench: the payload of its two peer messages (an
// optional text as UTF-16 code units), rich-text escaping for peer and player texts, and
// the form a join code takes in the log.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace online {

// The payload of the test bench's messages: a byte 1 and the text's UTF-16 code units
// (u32 count, little-endian units), or a byte 0 when it carries no text.
std::vector<std::uint8_t> EncodeTextPayload(const std::optional<std::string>& utf8);

struct DecodedText {
    bool ok = false;                    // false: malformed, nothing to show
    std::optional<std::string> text;    // as UTF-8; nullopt when the message carried none
    std::string problem;                // why it was refused (for one log line)
};
// Refuses a short payload, trailing bytes, a present byte other than 0 or 1, and texts longer
// than `maxUnits` code units (checked before anything is allocated).
DecodedText DecodeTextPayload(std::span<const std::uint8_t> payload, std::size_t maxUnits);

// UTF-8 to UTF-16 and back; bad sequences and lone surrogates become U+FFFD.
std::u16string Utf8ToUtf16(const std::string& utf8);
std::string Utf16ToUtf8(const std::u16string& utf16);

// A text from outside (a peer, a player name) made safe for a rich-text label: tag
// openers become a look-alike angle quote, so nothing in it is read as a tag.
std::string EscapeRichText(const std::string& text);

// A text from outside on one log line: control characters become spaces.
std::string OneLine(const std::string& text);

// A join code as the log shows it: its length and a short fingerprint, never the code.
std::string RedactJoinCode(const std::string& code);

}  // namespace online
