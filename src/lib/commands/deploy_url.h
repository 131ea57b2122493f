#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hmi::commands {

// The deploy URLs, with the address put in unchanged: it is not validated,
// trimmed or escaped here, so a bad address shows up as an invalid URL.
std::string rpi5_deploy_url(std::string_view ip, std::uint16_t port);
std::string esp32_deploy_url(std::string_view ip);

// The URL as the client requests it and names it in its errors (a port equal
// to the scheme's default left out), or nothing when the text is not a valid
// absolute URL with a host.
std::optional<std::string> checked_request_url(std::string const& text);

}
