/*
 * Runs one GET through a curl multi handle holding a single easy handle, so the wait for the
 * network can be woken by a stop. Body bytes reach take_body, which forwards them to the sink and
 * stamps progress in the shared Transfer that has_stalled reads. After the loop, errors are chosen
 * in order: the loop's own, then the sink's refusal, then curl's result, and only then is the
 * status read.
 */
#include "shell/plugins/http_get.h"

#include <curl/curl.h>

#include <memory>

namespace hmi::shell {

namespace {

// How long one wait for network activity lasts at most; a requested stop
// wakes the wait at once, so this only bounds a wait curl did not ask for,
// and with it how late a stall is noticed.
constexpr int longest_wait_milliseconds = 1000;

using EasyHandle = std::unique_ptr<CURL, void (*)(CURL*)>;
using MultiHandle = std::unique_ptr<CURLM, CURLMcode (*)(CURLM*)>;
using Clock = std::chrono::steady_clock;

// Reached by take_body through curl's write data pointer and read by the loop; sink is a
// reference, so the caller's sink must outlive the transfer.
struct Transfer {
    CURL* handle;
    BodySink const& sink;
    // Why the sink refused a piece; curl itself only reports a write error.
    std::optional<std::string> refusal;
    // Stamped at creation, so the stall clock also counts the time before the first byte,
    // connecting included.
    Clock::time_point last_progress = Clock::now();
};

std::size_t take_body(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    std::size_t const length = size * count;
    transfer.last_progress = Clock::now();
    curl_off_t declared = -1;
    // declared stays -1 when the server sent no length; both that and a declared 0 reach the sink
    // as 0.
    curl_easy_getinfo(transfer.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared);
    if (auto taken
        = transfer.sink(std::string_view(data, length), declared > 0 ? static_cast<std::uint64_t>(declared) : 0);
        !taken) {
        transfer.refusal = taken.error();
        // Curl then ends the transfer with a write error, and http_get reports refusal instead of
        // that error.
        return CURL_WRITEFUNC_ERROR;
    }
    return length;
}

void set_up_get(CURL* handle, std::string const& url, std::chrono::seconds timeout,
    std::string const& certificate_authority, Transfer& transfer, char* error)
{
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(std::chrono::milliseconds(timeout).count()));
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, take_body);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    if (!certificate_authority.empty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, certificate_authority.c_str());
}

bool has_stalled(Transfer const& transfer, std::chrono::seconds longest_stall)
{
    return Clock::now() - transfer.last_progress >= longest_stall;
}

// Drives the one transfer of the multi handle until it is done, stalls, or
// a stop is requested, which wakes the wait for the network at once.
std::expected<CURLcode, std::string> perform_until_done_or_stopped(CURLM* multi, Transfer const& transfer,
    HttpGetLimits const& limits, std::stop_token const& stop)
{
    std::stop_callback const wake_on_stop(stop, [multi] { curl_multi_wakeup(multi); });
    for (;;) {
        if (stop.stop_requested())
            return std::unexpected(std::string(http_get_cancelled_text));
        int running = 0;
        if (CURLMcode const code = curl_multi_perform(multi, &running); code != CURLM_OK)
            return std::unexpected(std::string(curl_multi_strerror(code)));
        int messages_left = 0;
        // With one handle in the multi handle, the done message is always its own.
        if (CURLMsg* message = curl_multi_info_read(multi, &messages_left); message && message->msg == CURLMSG_DONE)
            return message->data.result;
        if (limits.longest_stall && has_stalled(transfer, *limits.longest_stall))
            return std::unexpected(stalled_download_text(*limits.longest_stall));
        // Returns on activity, on the stop callback's wakeup, or after a second at most; the loop
        // then checks the stop and the stall again.
        curl_multi_poll(multi, nullptr, 0, longest_wait_milliseconds, nullptr);
    }
}

}

std::string stalled_download_text(std::chrono::seconds stall)
{
    return "the download made no progress for " + std::to_string(stall.count()) + " s";
}

std::expected<long, std::string> http_get(std::string const& url, HttpGetLimits const& limits,
    std::string const& certificate_authority, std::stop_token stop, BodySink const& sink)
{
    // A function-local static, so initialisation runs once; a failure is remembered and every
    // later call fails too.
    static bool const initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised)
        return std::unexpected("the HTTP client cannot start");
    MultiHandle multi(curl_multi_init(), curl_multi_cleanup);
    EasyHandle handle(curl_easy_init(), curl_easy_cleanup);
    if (!multi || !handle)
        return std::unexpected("the HTTP client cannot start");

    Transfer transfer { handle.get(), sink, {} };
    // Zero-filled, so an empty first byte after a failure means curl wrote no detail and its
    // generic text is used.
    char error[CURL_ERROR_SIZE] {};
    set_up_get(handle.get(), url, limits.timeout, certificate_authority, transfer, error);
    if (curl_multi_add_handle(multi.get(), handle.get()) != CURLM_OK)
        return std::unexpected("the HTTP client cannot start");
    auto const result = perform_until_done_or_stopped(multi.get(), transfer, limits, stop);
    // Removed before the unique_ptrs clean up, which happens in reverse declaration order: the
    // easy handle first, then the multi handle.
    curl_multi_remove_handle(multi.get(), handle.get());
    if (!result)
        return std::unexpected(result.error());
    if (transfer.refusal)
        return std::unexpected(*transfer.refusal);
    if (*result != CURLE_OK)
        return std::unexpected(error[0] ? std::string(error) : std::string(curl_easy_strerror(*result)));
    long status = 0;
    curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &status);
    return status;
}

}
