/*
 * Builds the texts the deploy commands reject with, in the wording of an HTTP client, and finds
 * the standard reason phrase for a status code. The phrase comes from a binary search over a table
 * sorted by code. Error texts that carry a URL share one formatter.
 */
#include "commands/deploy_answers.h"

#include <algorithm>
#include <array>
#include <utility>

namespace hmi::commands {

namespace {

using ReasonPhrase = std::pair<long, std::string_view>;

// The registered status codes with the phrases HTTP clients print for them.
constexpr std::array reason_phrases {
    ReasonPhrase { 100, "Continue" },
    ReasonPhrase { 101, "Switching Protocols" },
    ReasonPhrase { 102, "Processing" },
    ReasonPhrase { 200, "OK" },
    ReasonPhrase { 201, "Created" },
    ReasonPhrase { 202, "Accepted" },
    ReasonPhrase { 203, "Non Authoritative Information" },
    ReasonPhrase { 204, "No Content" },
    ReasonPhrase { 205, "Reset Content" },
    ReasonPhrase { 206, "Partial Content" },
    ReasonPhrase { 207, "Multi-Status" },
    ReasonPhrase { 208, "Already Reported" },
    ReasonPhrase { 226, "IM Used" },
    ReasonPhrase { 300, "Multiple Choices" },
    ReasonPhrase { 301, "Moved Permanently" },
    ReasonPhrase { 302, "Found" },
    ReasonPhrase { 303, "See Other" },
    ReasonPhrase { 304, "Not Modified" },
    ReasonPhrase { 305, "Use Proxy" },
    ReasonPhrase { 307, "Temporary Redirect" },
    ReasonPhrase { 308, "Permanent Redirect" },
    ReasonPhrase { 400, "Bad Request" },
    ReasonPhrase { 401, "Unauthorized" },
    ReasonPhrase { 402, "Payment Required" },
    ReasonPhrase { 403, "Forbidden" },
    ReasonPhrase { 404, "Not Found" },
    ReasonPhrase { 405, "Method Not Allowed" },
    ReasonPhrase { 406, "Not Acceptable" },
    ReasonPhrase { 407, "Proxy Authentication Required" },
    ReasonPhrase { 408, "Request Timeout" },
    ReasonPhrase { 409, "Conflict" },
    ReasonPhrase { 410, "Gone" },
    ReasonPhrase { 411, "Length Required" },
    ReasonPhrase { 412, "Precondition Failed" },
    ReasonPhrase { 413, "Payload Too Large" },
    ReasonPhrase { 414, "URI Too Long" },
    ReasonPhrase { 415, "Unsupported Media Type" },
    ReasonPhrase { 416, "Range Not Satisfiable" },
    ReasonPhrase { 417, "Expectation Failed" },
    ReasonPhrase { 418, "I'm a teapot" },
    ReasonPhrase { 421, "Misdirected Request" },
    ReasonPhrase { 422, "Unprocessable Entity" },
    ReasonPhrase { 423, "Locked" },
    ReasonPhrase { 424, "Failed Dependency" },
    ReasonPhrase { 426, "Upgrade Required" },
    ReasonPhrase { 428, "Precondition Required" },
    ReasonPhrase { 429, "Too Many Requests" },
    ReasonPhrase { 431, "Request Header Fields Too Large" },
    ReasonPhrase { 451, "Unavailable For Legal Reasons" },
    ReasonPhrase { 500, "Internal Server Error" },
    ReasonPhrase { 501, "Not Implemented" },
    ReasonPhrase { 502, "Bad Gateway" },
    ReasonPhrase { 503, "Service Unavailable" },
    ReasonPhrase { 504, "Gateway Timeout" },
    ReasonPhrase { 505, "HTTP Version Not Supported" },
    ReasonPhrase { 506, "Variant Also Negotiates" },
    ReasonPhrase { 507, "Insufficient Storage" },
    ReasonPhrase { 508, "Loop Detected" },
    ReasonPhrase { 510, "Not Extended" },
    ReasonPhrase { 511, "Network Authentication Required" },
};

std::string for_url(std::string_view kind, std::string_view url)
{
    return std::string(kind) + " for url (" + std::string(url) + ")";
}

}

// Answered when a URL fails its checks or the request cannot be set up; it names no URL.
std::string builder_error_text()
{
    return "builder error";
}

// For an exchange that ended with no status; the URL is the one being requested then, which may be
// a redirect target.
std::string send_error_text(std::string_view url)
{
    return for_url("error sending request", url);
}

// For an exchange that passed the redirect limit; the URL is the last redirect target.
std::string redirect_error_text(std::string_view url)
{
    return for_url("error following redirect", url);
}

// 503 gives "Deploy failed: HTTP 503 Service Unavailable", while 599, which the table lacks, gives
// "Deploy failed: HTTP 599 <unknown status code>".
std::string status_failure_text(long status)
{
    return "Deploy failed: HTTP " + std::to_string(status) + " " + std::string(standard_reason_phrase(status));
}

std::string_view standard_reason_phrase(long status)
{
    // lower_bound needs the table in ascending code order, so a row added out of order breaks
    // lookups.
    auto const found = std::ranges::lower_bound(reason_phrases, status, {}, &ReasonPhrase::first);
    // lower_bound yields the first code not below the one asked for: 306 lands on 307 and fails
    // the equality check, and 600 reaches end.
    if (found == reason_phrases.end() || found->first != status)
        return "<unknown status code>";
    return found->second;
}

}
