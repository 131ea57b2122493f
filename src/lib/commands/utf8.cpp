#include "commands/utf8.h"

#include <cstdint>
#include <string>

namespace hmi::commands {

namespace {

bool is_continuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Length of the sequence that starts with `lead`, 0 for a byte that cannot
// start one.
std::size_t sequence_length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// The second byte's range depends on the lead for three- and four-byte
// sequences; this is where overlongs, surrogates and values past U+10FFFF
// are cut off.
bool second_byte_allowed(unsigned char lead, unsigned char second)
{
    switch (lead) {
    case 0xE0: return second >= 0xA0 && second <= 0xBF;
    case 0xED: return second >= 0x80 && second <= 0x9F;
    case 0xF0: return second >= 0x90 && second <= 0xBF;
    case 0xF4: return second >= 0x80 && second <= 0x8F;
    default: return is_continuation(second);
    }
}

// Length of the valid sequence at bytes[at], 0 when none starts there.
std::size_t valid_sequence_length(std::string_view bytes, std::size_t at)
{
    auto const lead = static_cast<unsigned char>(bytes[at]);
    std::size_t const length = sequence_length(lead);
    if (length == 0 || at + length > bytes.size())
        return 0;
    if (length > 1 && !second_byte_allowed(lead, static_cast<unsigned char>(bytes[at + 1])))
        return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (!is_continuation(static_cast<unsigned char>(bytes[at + k])))
            return 0;
    }
    return length;
}

}

bool is_valid_utf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t const length = valid_sequence_length(bytes, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string with_invalid_bytes_replaced(std::string_view bytes)
{
    static constexpr std::string_view replacement = "\xEF\xBF\xBD";
    std::string text;
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t const length = valid_sequence_length(bytes, i);
        if (length == 0) {
            text += replacement;
            ++i;
            continue;
        }
        text += bytes.substr(i, length);
        i += length;
    }
    return text;
}

}
