/*
 * Reads typed command arguments from an IPC call's JSON payload. Each reader finds the member
 * under its key, converts it with a type-specific function, and wraps any failure in one message
 * that names the key and the command. A bytes payload or a missing key fails before any conversion
 * is tried.
 */
#include "commands/arguments.h"

#include "records/messages.h"
#include "records/read.h"

namespace hmi::commands {

namespace {

std::string argument_error(CommandCall const& call, std::string_view key, std::string_view reason)
{
    // For example, key "port" and reason "missing required key port" give "invalid args `port` for
    // command `<name>`: missing required key port".
    return "invalid args `" + std::string(key) + "` for command `" + call.name + "`: " + std::string(reason);
}

// The member under exactly `key`, or the reason why there is none.
std::expected<json::Value const*, std::string> find_argument(CommandCall const& call, std::string_view key)
{
    std::string const name = call.name;
    if (std::holds_alternative<Bytes>(call.payload)) {
        return std::unexpected("command " + name + " expected a value for key " + std::string(key)
            + " but the IPC call used a bytes payload");
    }
    auto const& arguments = std::get<json::Value>(call.payload);
    // A payload that is not a JSON object is treated like an object that lacks the key.
    json::Value const* member = arguments.is_object() ? json::find_member(arguments.as_object(), key) : nullptr;
    if (!member)
        return std::unexpected("command " + name + " missing required key " + std::string(key));
    return member;
}

std::expected<std::uint16_t, std::string> port_from(json::Value const& value)
{
    constexpr json::Unsigned largest_port = 65535;
    // Only an unsigned value up to 65535 is accepted. An integer of 65536 or a negative integer is
    // reported as a value error against u16, while a string or other kind is reported as a type
    // error.
    if (value.holds<json::Unsigned>() && value.get<json::Unsigned>() <= largest_port)
        return static_cast<std::uint16_t>(value.get<json::Unsigned>());
    if (value.is_integer())
        return std::unexpected(records::invalid_value(value, "u16"));
    return std::unexpected(records::invalid_type(value, "u16"));
}

template<typename Read>
auto read_argument(CommandCall const& call, std::string_view key, Read read)
    -> std::expected<typename decltype(read(std::declval<json::Value const&>()))::value_type, std::string>
{
    auto member = find_argument(call, key);
    if (!member)
        return std::unexpected(argument_error(call, key, member.error()));
    // member holds a pointer, so it is dereferenced twice: once out of the expected and once
    // through the pointer.
    auto value = read(**member);
    if (!value)
        return std::unexpected(argument_error(call, key, value.error()));
    return std::move(*value);
}

}

std::expected<std::string, std::string> read_text_argument(CommandCall const& call, std::string_view key)
{
    return read_argument(call, key, [](json::Value const& value) -> std::expected<std::string, std::string> {
        // Only a JSON string passes, and numbers or other kinds are never turned into text.
        if (!value.is_string())
            return std::unexpected(records::invalid_type(value, "a string"));
        return value.as_string();
    });
}

std::expected<std::uint16_t, std::string> read_port_argument(CommandCall const& call, std::string_view key)
{
    return read_argument(call, key, port_from);
}

std::expected<records::ExportRequest, std::string> read_request_argument(CommandCall const& call, std::string_view key)
{
    // Every conversion failure inside the request reader comes back wrapped in the same key and
    // command message.
    return read_argument(call, key, records::read_export_request);
}

}
