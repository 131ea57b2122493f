/*
 * Escapes text for each place the exporter puts it in the page: markup, quoted script strings,
 * JSON inside a script element, element ids and colour values. Each function walks the bytes of
 * its text once and keeps no state, so the calls may come in any order.
 */
#include "export/escape.h"

namespace hmi::exporter {

namespace {

bool is_ascii_alphanumeric(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool is_hex_digit(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool is_utf8_continuation(unsigned char c)
{
    // A continuation byte has the top bits 10, e.g. 0xA8 & 0xC0 == 0x80.
    return (c & 0xC0) == 0x80;
}

}

std::string html_escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

std::string js_escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\'': out += "\\'"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '`': out += "\\`"; break;
        // Written as hex escapes, so the output can never hold a "</script" that would close the
        // element.
        case '<': out += "\\x3c"; break;
        case '>': out += "\\x3e"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

std::string json_for_script(std::string_view json)
{
    // U+2028 and U+2029 are E2 80 A8 and E2 80 A9 in UTF-8.
    std::string out;
    out.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        char const c = json[i];
        if (c == '<') {
            out += "\\u003c";
        } else if (c == '>') {
            out += "\\u003e";
        } else if (json.substr(i, 3) == "\xE2\x80\xA8") {
            out += "\\u2028";
            // Together with the loop's ++i, this steps over all three bytes of the sequence.
            i += 2;
        } else if (json.substr(i, 3) == "\xE2\x80\xA9") {
            out += "\\u2029";
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string safe_id(std::string_view id)
{
    // One "_" per character: the continuation bytes of a UTF-8 sequence add
    // nothing of their own.
    std::string out;
    out.reserve(id.size());
    for (char c : id) {
        auto const byte = static_cast<unsigned char>(c);
        if (is_ascii_alphanumeric(byte) || byte == '-')
            out.push_back(c);
        else if (!is_utf8_continuation(byte))
            out.push_back('_');
    }
    // Empty only when the id is empty or holds nothing but continuation bytes, so each id has at
    // least one character.
    return out.empty() ? "w" : out;
}

std::string_view safe_color(std::string_view color, std::string_view fallback)
{
    // Sizes 4 to 9 are "#" and 3 to 8 digits, e.g. "#1e1e2e" has 7 bytes.
    if (color.size() < 4 || color.size() > 9 || color.front() != '#')
        return fallback;
    for (char c : color.substr(1)) {
        if (!is_hex_digit(static_cast<unsigned char>(c)))
            return fallback;
    }
    return color;
}

}
