#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <memory>
#include <string_view>

namespace hmi::commands {

// Test programs use these to bring a made-up device address onto a server of
// their own on 127.0.0.1, so that no test ever connects to a device address
// itself. The URL, and so the Host header and every answer text, stay as the
// address gives them; only the connection goes to the loopback port. The
// program never calls them, and with no diversion set deploys connect as
// their URL says.
void divert_device_to_loopback(std::string_view host, std::uint16_t port, std::uint16_t loopback_port);
void clear_device_diversions();

struct CurlListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlList = std::unique_ptr<curl_slist, CurlListDeleter>;

// The diversions in CURLOPT_CONNECT_TO form, empty when there are none.
CurlList device_diversions();

}
