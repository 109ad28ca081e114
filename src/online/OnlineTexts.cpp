/*
 * Converts text between UTF-8 and UTF-16, packs it as a message payload and prepares it for the
 * console or the log. A payload is a marker byte, 0 for no text or 1 for text, and after a 1 comes
 * a 32-bit count with that many 16-bit units. EncodeTextPayload and DecodeTextPayload must agree
 * on this layout. Malformed characters become U+FFFD, while a malformed payload is refused with a
 * description of the problem.
 */
#include "online/OnlineTexts.h"

#include "platform/online/ByteCodec.h"

namespace online {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The size of the code point picks one to four bytes: the first carries the length mark and the
// top bits, each later one six more bits. U+20AC takes three: E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The next code point of `s` from `i` (advanced); U+FFFD for a bad sequence.
char32_t NextCodePoint(const std::string& s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int extra = 0;
    char32_t c = 0;
    char32_t min = 0;
    // min is the smallest code point that needs this length, used below to refuse overlong forms:
    // C0 80 decodes to 0, which is under 0x80.
    if ((b0 & 0xE0) == 0xC0) extra = 1, c = b0 & 0x1F, min = 0x80;
    else if ((b0 & 0xF0) == 0xE0) extra = 2, c = b0 & 0x0F, min = 0x800;
    else if ((b0 & 0xF8) == 0xF0) extra = 3, c = b0 & 0x07, min = 0x10000;
    else return kReplacement;
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so it starts the next code point: E2 41 gives U+FFFD
        // and then "A". Text cut off at its end is caught here too.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return kReplacement;
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    // Surrogate values are refused because they are halves of UTF-16 pairs, not characters.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kReplacement;
    return c;
}

}  // namespace

std::u16string Utf8ToUtf16(const std::string& utf8) {
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = NextCodePoint(utf8, i);
        if (c >= 0x10000) {
            // Above U+FFFF the value less 0x10000 is split into two ten-bit halves: U+1F600 leaves
            // F600 and becomes D83D DE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string Utf16ToUtf8(const std::u16string& utf16) {
    std::string out;
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        // Only a high half directly followed by a low half is joined; the length test comes first
        // so that a high half at the end reads nothing past it.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            // A half without its partner has no valid UTF-8 form.
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

std::vector<std::uint8_t> EncodeTextPayload(const std::optional<std::string>& utf8) {
    platform::ByteWriter w;
    // No text is a single byte, while an empty string is five: the marker and a count of 0.
    if (!utf8) return w.Put(std::uint8_t{0}).Take();
    const std::u16string units = Utf8ToUtf16(*utf8);
    w.Put(std::uint8_t{1}).Put(static_cast<std::uint32_t>(units.size()));
    for (char16_t u : units) w.Put(static_cast<std::uint16_t>(u));
    return w.Take();
}

DecodedText DecodeTextPayload(std::span<const std::uint8_t> payload, std::size_t maxUnits) {
    platform::ByteReader in(payload);
    DecodedText out;
    std::uint8_t present = 0;
    if (!in.Get(present)) return {false, {}, "empty payload"};
    if (present == 0) {
        if (in.remaining() != 0) return {false, {}, "bytes after an empty text"};
        out.ok = true;
        return out;
    }
    if (present != 1) return {false, {}, "bad text marker"};
    std::uint32_t count = 0;
    if (!in.Get(count)) return {false, {}, "truncated text length"};
    // Checked before anything is reserved, so a huge count in a short payload costs no memory.
    if (count > maxUnits) return {false, {}, "text longer than " + std::to_string(maxUnits) + " characters"};
    // The size must match exactly: a count of 3 needs 6 more bytes, and both 5 and 7 are refused.
    if (in.remaining() != static_cast<std::size_t>(count) * 2)
        return {false, {}, in.remaining() < static_cast<std::size_t>(count) * 2 ? "truncated text" : "bytes after the text"};
    std::u16string units;
    units.reserve(count);   // bounded by maxUnits and by the bytes really there
    for (std::uint32_t k = 0; k < count; ++k) {
        std::uint16_t u = 0;
        // Cannot run short, because the exact size was checked above.
        in.Get(u);
        units += static_cast<char16_t>(u);
    }
    out.ok = true;
    out.text = Utf16ToUtf8(units);
    return out;
}

std::string EscapeRichText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // The replacement takes several bytes in UTF-8, so the result can outgrow the reserved
        // size. "<b>" becomes "‹b>".
        if (c == '<') out += "\u2039";   // no '<', no tag: a lone '>' is plain text
        else out += c;
    }
    return out;
}

std::string OneLine(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return out;
}

std::string RedactJoinCode(const std::string& code) {
    // FNV-1a: enough to tell two codes apart in a log, far too short to recover one.
    std::uint32_t h = 2166136261u;
    // The multiplication wraps at 32 bits, which the hash relies on.
    for (unsigned char c : code) h = (h ^ c) * 16777619u;
    static const char* hex = "0123456789abcdef";
    std::string tag;
    // Takes the top 16 bits as four hex digits, highest first, with shifts of 28, 24, 20 and 16.
    for (int k = 0; k < 4; ++k) tag += hex[(h >> (28 - 4 * k)) & 15];
    return "<" + std::to_string(code.size()) + " characters, ref " + tag + ">";
}

}  // namespace online
