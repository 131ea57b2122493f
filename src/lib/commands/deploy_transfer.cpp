#include "commands/deploy_transfer.h"

#include "commands/deploy_answers.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace hmi::commands {

namespace {

constexpr long total_timeout_milliseconds = 10'000;
constexpr long most_redirects_in_a_row = 10;

bool is_blank_header_line(std::string_view line)
{
    return line == "\r\n" || line == "\n";
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size()
        && std::ranges::equal(text.substr(0, prefix.size()), prefix, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

bool is_location_with_target(std::string_view line)
{
    constexpr std::string_view name = "location:";
    if (!starts_with_ignoring_case(line, name))
        return false;
    return line.substr(name.size()).find_first_not_of(" \t\r\n") != std::string_view::npos;
}

// The redirects the client follows: the others end the exchange like any
// final status.
bool is_followed_redirect(long status, bool location_seen)
{
    constexpr std::array followed { 301L, 302L, 303L, 307L, 308L };
    return location_seen && std::ranges::find(followed, status) != followed.end();
}

}

std::unique_ptr<DeployTransfer> DeployTransfer::create(Order order)
{
    std::unique_ptr<DeployTransfer> transfer(new DeployTransfer(std::move(order)));
    if (transfer->set_up())
        return transfer;
    transfer->m_order.responder.reject(builder_error_text());
    return nullptr;
}

DeployTransfer::DeployTransfer(Order order)
    : m_order(std::move(order))
    , m_handle(curl_easy_init())
{
}

DeployTransfer::~DeployTransfer()
{
    if (m_handle)
        curl_easy_cleanup(m_handle);
}

// Every setting stays at curl's default but these: the POST itself, the 10 s
// total time-out, redirects followed as HTTP clients do, plain http only, and
// a connection of this deploy's own that is closed when it ends.
bool DeployTransfer::set_up()
{
    if (!m_handle)
        return false;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: text/html");
    // curl would otherwise hold a large body back behind "Expect: 100-continue",
    // a header the request does not carry.
    headers = headers ? curl_slist_append(headers, "Expect:") : nullptr;
    if (!headers)
        return false;
    m_headers.reset(headers);

    auto const size = static_cast<curl_off_t>(m_order.html.size());
    return curl_easy_setopt(m_handle, CURLOPT_URL, m_order.url.c_str()) == CURLE_OK
        && curl_easy_setopt(m_handle, CURLOPT_POSTFIELDSIZE_LARGE, size) == CURLE_OK
        && curl_easy_setopt(m_handle, CURLOPT_POSTFIELDS, m_order.html.data()) == CURLE_OK
        && curl_easy_setopt(m_handle, CURLOPT_HTTPHEADER, m_headers.get()) == CURLE_OK
        && curl_easy_setopt(m_handle, CURLOPT_TIMEOUT_MS, total_timeout_milliseconds) == CURLE_OK
        && curl_easy_setopt(m_handle, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK
        && curl_easy_setopt(m_handle, CURLOPT_MAXREDIRS, most_redirects_in_a_row) == CURLE_OK
        && curl_easy_setopt(m_handle, CURLOPT_PROTOCOLS_STR, "http") == CURLE_OK
        && curl_easy_setopt(m_handle, CURLOPT_REDIR_PROTOCOLS_STR, "http") == CURLE_OK
        && curl_easy_setopt(m_handle, CURLOPT_FRESH_CONNECT, 1L) == CURLE_OK
        && curl_easy_setopt(m_handle, CURLOPT_FORBID_REUSE, 1L) == CURLE_OK
        && curl_easy_setopt(m_handle, CURLOPT_NOSIGNAL, 1L) == CURLE_OK
        && curl_easy_setopt(m_handle, CURLOPT_HEADERFUNCTION, on_header_line) == CURLE_OK
        && curl_easy_setopt(m_handle, CURLOPT_HEADERDATA, this) == CURLE_OK
        && curl_easy_setopt(m_handle, CURLOPT_WRITEFUNCTION, discard_body) == CURLE_OK
        && curl_easy_setopt(m_handle, CURLOPT_WRITEDATA, this) == CURLE_OK;
}

// Watches each answer's header lines. At the blank line that ends the headers
// of a final answer the status is known: it is kept and the exchange stopped
// there, so the body is never read and the connection closes at once.
std::size_t DeployTransfer::on_header_line(char* data, std::size_t size, std::size_t count, void* self_pointer)
{
    auto& self = *static_cast<DeployTransfer*>(self_pointer);
    std::size_t const length = size * count;
    std::string_view const line(data, length);
    if (line.starts_with("HTTP/")) {
        self.m_location_seen = false;
        return length;
    }
    if (is_location_with_target(line)) {
        self.m_location_seen = true;
        return length;
    }
    if (!is_blank_header_line(line))
        return length;

    long status = 0;
    curl_easy_getinfo(self.m_handle, CURLINFO_RESPONSE_CODE, &status);
    bool const interim = status < 200;
    if (interim || is_followed_redirect(status, self.m_location_seen))
        return length;
    self.m_final_status = status;
    return 0;
}

// Without a write function of its own curl would print a body it reads, such
// as that of a redirect, on standard output.
std::size_t DeployTransfer::discard_body(char*, std::size_t size, std::size_t count, void*)
{
    return size * count;
}

void DeployTransfer::finished(CURLcode result)
{
    long status = m_final_status;
    if (!status && result == CURLE_OK)
        curl_easy_getinfo(m_handle, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 200 && status <= 299) {
        m_order.responder.resolve(json::Value(std::string(m_order.success_text)));
        return;
    }
    if (status) {
        m_order.responder.reject(status_failure_text(status));
        return;
    }
    if (result == CURLE_TOO_MANY_REDIRECTS) {
        m_order.responder.reject(redirect_error_text(current_url()));
        return;
    }
    m_order.responder.reject(send_error_text(current_url()));
}

// The URL of the request that was being made when the exchange ended: the
// deploy URL, or the last one a redirect led to.
std::string DeployTransfer::current_url() const
{
    char* url = nullptr;
    if (curl_easy_getinfo(m_handle, CURLINFO_EFFECTIVE_URL, &url) != CURLE_OK || !url)
        return m_order.url;
    return url;
}

}
