#pragma once

#include "commands/call.h"
#include "records/records.h"

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace hmi::commands {

// Each reader gives the argument's value or the whole argument error
// ("invalid args `key` for command `name`: reason").
std::expected<std::string, std::string> read_text_argument(CommandCall const& call, std::string_view key);
std::expected<std::uint16_t, std::string> read_port_argument(CommandCall const& call, std::string_view key);
std::expected<records::ExportRequest, std::string> read_request_argument(CommandCall const& call, std::string_view key);

}
