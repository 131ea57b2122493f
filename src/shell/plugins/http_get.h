#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace hmi::shell {

// Takes each piece of the body as it arrives, with the length the server
// declared (0 when it declared none). An error ends the transfer at once
// with that error's text, so a sink that counts what it was given bounds
// the answer.
using BodySink = std::function<std::expected<void, std::string>(std::string_view piece, std::uint64_t declared_length)>;

struct HttpGetLimits {
    // The whole request, from the connection to the last byte.
    std::chrono::seconds timeout;
    // When set, a request that receives no byte of the body for this long
    // ends with stalled_download_text, whatever the time-out has left.
    std::optional<std::chrono::seconds> longest_stall = {};
};

inline constexpr std::string_view http_get_cancelled_text = "the request was cancelled because the program is ending";

std::string stalled_download_text(std::chrono::seconds stall);

// One blocking GET that follows redirects and gives the answer's status; the
// body goes to sink. An HTTPS server's certificate must be vouched for by
// the system's authorities, or, when certificate_authority names a file, by
// the authorities in that file instead. A stop requested on stop ends it at
// once with http_get_cancelled_text, whatever stage it is in. Other errors
// are the sink's, the stall's or the HTTP client's texts.
std::expected<long, std::string> http_get(std::string const& url, HttpGetLimits const& limits,
    std::string const& certificate_authority, std::stop_token stop, BodySink const& sink);

}
