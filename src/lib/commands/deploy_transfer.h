#pragma once

#include "commands/call.h"
#include "commands/http_transfer_loop.h"

#include <memory>
#include <string>
#include <string_view>

namespace hmi::commands {

struct CurlListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlList = std::unique_ptr<curl_slist, CurlListDeleter>;

// One deploy request in flight: a POST of the page to a checked URL with its
// own easy handle and connection, answered on the transfer loop's thread as
// soon as the final status and headers have arrived. The answer's body is
// never read.
class DeployTransfer final : public HttpTransfer {
public:
    struct Order {
        std::string url;
        std::string html;
        std::string_view success_text;
        Responder responder;
    };

    // Builds the client for the order; when it cannot be built the order's
    // responder has been answered and there is nothing to start.
    static std::unique_ptr<DeployTransfer> create(Order order);

    ~DeployTransfer() override;

    CURL* handle() override { return m_handle; }
    void finished(CURLcode result) override;

private:
    explicit DeployTransfer(Order order);
    bool set_up();
    std::string current_url() const;

    static std::size_t on_header_line(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t discard_body(char* data, std::size_t size, std::size_t count, void* self);

    Order m_order;
    CURL* m_handle = nullptr;
    CurlList m_headers;
    bool m_location_seen = false;
    long m_final_status = 0;
};

}
