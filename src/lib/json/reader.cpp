#include "json/reader.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <charconv>
#include <optional>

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

    bool String(char const* text, rapidjson::SizeType length, bool) { return add(Value(std::string(text, length))); }

    bool StartObject() { return open(Value(Object {})); }
    bool Key(char const* text, rapidjson::SizeType length, bool)
    {
        m_frames.back().key.assign(text, length);
        return true;
    }
    bool EndObject(rapidjson::SizeType) { return close(); }

    bool StartArray() { return open(Value(Array {})); }
    bool EndArray(rapidjson::SizeType) { return close(); }

    Value take_root() { return std::move(m_root); }
    std::string const& failure() const { return m_failure; }

private:
    struct Frame {
        Value container;
        std::string key;
    };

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
    if (result.IsError()) {
        std::string reason = builder.failure().empty() ? rapidjson::GetParseError_En(result.Code()) : builder.failure();
        return std::unexpected(reason + " at byte " + std::to_string(result.Offset()));
    }
    return builder.take_root();
}

}
