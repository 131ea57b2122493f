#pragma once

#include <chrono>
#include <expected>
#include <functional>
#include <stop_token>
#include <string>

namespace hmi::shell {

struct HttpAnswer {
    long status;
    std::string body;
};

// Called as the body arrives: the size announced by the server (0 when
// unknown) and the size of the piece just received.
using DownloadProgress = std::function<void(std::uint64_t content_length, std::size_t chunk_length)>;

inline constexpr std::string_view http_get_cancelled_text = "the request was cancelled because the program is ending";

// One blocking GET that follows redirects, with a total time-out. A stop
// requested on stop ends it at once with http_get_cancelled_text, whatever
// stage it is in. Other errors are the HTTP client's texts.
std::expected<HttpAnswer, std::string> http_get(
    std::string const& url, std::chrono::seconds timeout, std::stop_token stop, DownloadProgress progress = {});

}
