#include "json/reader.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

namespace hmi::json {

namespace {

bool has_fraction_or_exponent(std::string_view text)
{
    return text.find_first_of(".eE") != std::string_view::npos;
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// The exponent written after "e" or "E", saturated far beyond any double so
// that a thousand-digit exponent cannot overflow the count.
long long written_exponent(std::string_view text)
{
    constexpr long long saturation = 1'000'000'000;
    auto const mark = text.find_first_of("eE");
    if (mark == std::string_view::npos)
        return 0;
    std::size_t position = mark + 1;
    bool const negative = position < text.size() && text[position] == '-';
    if (position < text.size() && (text[position] == '-' || text[position] == '+'))
        ++position;
    long long exponent = 0;
    for (; position < text.size() && is_digit(text[position]); ++position)
        exponent = std::min(saturation, exponent * 10 + (text[position] - '0'));
    return negative ? -exponent : exponent;
}

// Whether a number that std::from_chars called out of range is too small
// rather than too large. The two limits lie more than 600 powers of ten
// apart, so the power of ten of the first significant digit decides.
bool is_below_smallest_double(std::string_view text)
{
    std::size_t position = text.front() == '-' ? 1 : 0;
    long long integer_digits = 0;
    for (; position < text.size() && is_digit(text[position]); ++position) {
        if (integer_digits > 0 || text[position] != '0')
            ++integer_digits;
    }
    long long leading_power = integer_digits - 1;
    if (integer_digits == 0 && position < text.size() && text[position] == '.') {
        for (++position; position < text.size() && text[position] == '0'; ++position)
            --leading_power;
    }
    return leading_power + written_exponent(text) < 0;
}

// Raw number text as RapidJSON validated it; the integer rule is ours.
// A float too small for a double reads as zero of its sign, as every JSON
// reader rounds it; one too large is refused, since no double holds it.
std::optional<Value> number_from_text(std::string_view text)
{
    char const* first = text.data();
    char const* last = text.data() + text.size();
    bool const negative = text.front() == '-';
    if (!has_fraction_or_exponent(text) && text != "-0") {
        if (negative) {
            Signed value {};
            auto [end, error] = std::from_chars(first, last, value);
            if (error == std::errc {} && end == last)
                return Value(value);
        } else {
            Unsigned value {};
            auto [end, error] = std::from_chars(first, last, value);
            if (error == std::errc {} && end == last)
                return Value(value);
        }
    }
    Float value {};
    auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range && end == last && is_below_smallest_double(text))
        return Value(negative ? -0.0 : 0.0);
    if (error != std::errc {} || end != last)
        return std::nullopt;
    return Value(value);
}

// RapidJSON refuses an escaped high surrogate that no low one follows, but
// encodes a lone escaped low surrogate (\udc00 to \udfff) as the three
// bytes ED B0..BF xx, which are not UTF-8. The source text itself is
// validated and a pair becomes one four-byte sequence, so a lead byte ED
// before a byte from A0 up can only come from such an escape.
bool holds_encoded_surrogate(std::string_view text)
{
    for (auto position = text.find('\xED'); position != std::string_view::npos;
        position = text.find('\xED', position + 1)) {
        if (position + 1 < text.size() && static_cast<unsigned char>(text[position + 1]) >= 0xA0)
            return true;
    }
    return false;
}

bool is_low_surrogate(unsigned unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

bool is_high_surrogate(unsigned unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

// The byte offset of the first lone low surrogate escape in `read`, the text
// that RapidJSON accepted before the builder stopped it. That text is valid
// JSON, so every backslash in it starts an escape inside a string, and every
// escaped high surrogate in it is followed at once by an escaped low one.
std::size_t first_lone_low_surrogate_escape(std::string_view read)
{
    constexpr std::size_t escape_length = 6;
    std::size_t position = read.find('\\');
    while (position != std::string_view::npos && position + escape_length <= read.size()) {
        if (read[position + 1] != 'u') {
            position = read.find('\\', position + 2);
            continue;
        }
        unsigned unit = 0;
        std::from_chars(read.data() + position + 2, read.data() + position + escape_length, unit, 16);
        if (is_low_surrogate(unit))
            return position;
        std::size_t const skipped = is_high_surrogate(unit) ? 2 * escape_length : escape_length;
        position = read.find('\\', position + skipped);
    }
    return read.size();
}

class TreeBuilder {
public:
    bool Null() { return add(Value(json::Null {})); }
    bool Bool(bool value) { return add(Value(value)); }
    // With raw number parsing only RawNumber is called for numbers.
    bool Int(int) { return false; }
    bool Uint(unsigned) { return false; }
    bool Int64(std::int64_t) { return false; }
    bool Uint64(std::uint64_t) { return false; }
    bool Double(double) { return false; }

    bool RawNumber(char const* text, rapidjson::SizeType length, bool)
    {
        auto number = number_from_text({ text, length });
        if (!number) {
            m_failure = "number out of range";
            return false;
        }
        return add(std::move(*number));
    }

    bool String(char const* text, rapidjson::SizeType length, bool)
    {
        if (refuse_lone_surrogate({ text, length }))
            return false;
        return add(Value(std::string(text, length)));
    }

    bool StartObject() { return open(Value(Object {})); }
    bool Key(char const* text, rapidjson::SizeType length, bool)
    {
        if (refuse_lone_surrogate({ text, length }))
            return false;
        m_frames.back().key.assign(text, length);
        return true;
    }
    bool EndObject(rapidjson::SizeType) { return close(); }

    bool StartArray() { return open(Value(Array {})); }
    bool EndArray(rapidjson::SizeType) { return close(); }

    Value take_root() { return std::move(m_root); }
    std::string const& failure() const { return m_failure; }
    bool stopped_at_lone_surrogate() const { return m_lone_surrogate; }

private:
    struct Frame {
        Value container;
        std::string key;
    };

    bool refuse_lone_surrogate(std::string_view text)
    {
        m_lone_surrogate = holds_encoded_surrogate(text);
        return m_lone_surrogate;
    }

    bool open(Value container)
    {
        if (m_frames.size() >= max_nesting_depth) {
            m_failure = "recursion limit exceeded";
            return false;
        }
        m_frames.push_back({ std::move(container), {} });
        return true;
    }

    bool close()
    {
        Value finished = std::move(m_frames.back().container);
        m_frames.pop_back();
        return add(std::move(finished));
    }

    bool add(Value value)
    {
        if (m_frames.empty()) {
            m_root = std::move(value);
            return true;
        }
        Frame& frame = m_frames.back();
        if (frame.container.is_array()) {
            frame.container.as_array().push_back(std::move(value));
            return true;
        }
        auto& object = frame.container.as_object();
        object.insert_or_assign(std::move(frame.key), std::move(value));
        frame.key.clear();
        return true;
    }

    std::vector<Frame> m_frames;
    Value m_root;
    std::string m_failure;
    bool m_lone_surrogate = false;
};

}

std::expected<Value, std::string> parse(std::string_view text)
{
    constexpr unsigned flags = rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseValidateEncodingFlag
        | rapidjson::kParseIterativeFlag;
    TreeBuilder builder;
    rapidjson::MemoryStream stream(text.data(), text.size());
    rapidjson::Reader reader;
    rapidjson::ParseResult result = reader.Parse<flags>(stream, builder);
    // A lone low surrogate is refused with the words and the position RapidJSON
    // gives a lone high one, so both halves of a broken pair read alike.
    if (result.IsError() && builder.stopped_at_lone_surrogate()) {
        std::size_t const offset = first_lone_low_surrogate_escape(text.substr(0, result.Offset()));
        return std::unexpected(
            std::string(rapidjson::GetParseError_En(rapidjson::kParseErrorStringUnicodeSurrogateInvalid)) + " at byte "
            + std::to_string(offset));
    }
    if (result.IsError()) {
        std::string reason = builder.failure().empty() ? rapidjson::GetParseError_En(result.Code()) : builder.failure();
        return std::unexpected(reason + " at byte " + std::to_string(result.Offset()));
    }
    return builder.take_root();
}

}
