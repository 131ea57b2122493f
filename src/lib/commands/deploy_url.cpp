/*
 * Formats the two deploy URLs and checks a URL text with curl's URL parser before any request. The
 * checked URL comes back re-serialized as curl will request it.
 */
#include "commands/deploy_url.h"

#include <curl/curl.h>

#include <memory>

namespace hmi::commands {

namespace {

constexpr std::string_view deploy_path = "/api/deploy";

struct UrlHandleDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct CurlTextDeleter {
    void operator()(char* text) const { curl_free(text); }
};
using CurlText = std::unique_ptr<char, CurlTextDeleter>;

// Gives the part as text freed by curl_free, or nothing when curl reports an error or no text.
std::optional<CurlText> url_part(CURLU* url, CURLUPart part, unsigned flags)
{
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK || !text)
        return std::nullopt;
    return CurlText(text);
}

}

std::string rpi5_deploy_url(std::string_view ip, std::uint16_t port)
{
    return "http://" + std::string(ip) + ":" + std::to_string(port) + std::string(deploy_path);
}

std::string esp32_deploy_url(std::string_view ip)
{
    return "http://" + std::string(ip) + std::string(deploy_path);
}

std::optional<std::string> checked_request_url(std::string const& text)
{
    // curl reads the URL as a C string: an address holding a NUL byte would
    // be cut there and the page posted to whatever the part before it names.
    if (text.find('\0') != std::string::npos)
        return std::nullopt;
    std::unique_ptr<CURLU, UrlHandleDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    auto const host = url_part(url.get(), CURLUPART_HOST, 0);
    // A URL that parses but has an empty host is refused.
    if (!host || **host == '\0')
        return std::nullopt;
    auto const whole = url_part(url.get(), CURLUPART_URL, CURLU_NO_DEFAULT_PORT);
    if (!whole)
        return std::nullopt;
    return std::string(whole->get());
}

}
