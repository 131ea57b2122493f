#include "shell/plugins/http_get.h"

#include "shell/plugins/http_test_trust.h"

#include <curl/curl.h>

#include <memory>

namespace hmi::shell {

namespace {

struct Transfer {
    CURL* handle;
    std::string body;
    DownloadProgress progress;
};

std::size_t take_body(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    transfer.body.append(data, size * count);
    if (transfer.progress) {
        curl_off_t length = -1;
        curl_easy_getinfo(transfer.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        transfer.progress(length > 0 ? static_cast<std::uint64_t>(length) : 0, size * count);
    }
    return size * count;
}

}

std::expected<HttpAnswer, std::string> http_get(std::string const& url, std::chrono::seconds timeout, DownloadProgress progress)
{
    static bool const initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised)
        return std::unexpected("the HTTP client cannot start");
    std::unique_ptr<CURL, void (*)(CURL*)> handle(curl_easy_init(), curl_easy_cleanup);
    if (!handle)
        return std::unexpected("the HTTP client cannot start");

    Transfer transfer { handle.get(), {}, std::move(progress) };
    char error[CURL_ERROR_SIZE] {};
    curl_easy_setopt(handle.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle.get(), CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(handle.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(std::chrono::milliseconds(timeout).count()));
    curl_easy_setopt(handle.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle.get(), CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, take_body);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, &transfer);
    if (auto const& authority = test_certificate_authority(); !authority.empty())
        curl_easy_setopt(handle.get(), CURLOPT_CAINFO, authority.c_str());

    CURLcode const result = curl_easy_perform(handle.get());
    if (result != CURLE_OK)
        return std::unexpected(error[0] ? std::string(error) : std::string(curl_easy_strerror(result)));
    long status = 0;
    curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &status);
    return HttpAnswer { status, std::move(transfer.body) };
}

}
