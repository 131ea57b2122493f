#pragma once

#include "shell/application.h"

#include <functional>
#include <vector>

namespace hmi::shell {

// URL-scheme handling: registration of the configured schemes with the
// system and notification of the URLs the system opens with the program.
// Only URLs of the configured schemes are passed on.
class DeepLinkPlugin final : public Plugin {
public:
    using OpenedUrls = std::function<void(std::vector<std::string> const&)>;

    std::string_view name() const override { return "deep-link"; }
    std::expected<void, std::string> install(Application& application, json::Value const& settings) override;
    PluginHandled handle(PluginCall& call) override;

    std::vector<std::string> const& schemes() const { return m_schemes; }
    std::expected<void, std::string> register_schemes();
    void on_open_url(OpenedUrls handler) { m_handlers.push_back(std::move(handler)); }

    // Called with the URLs the system opened: keeps the ones of our schemes
    // and notifies every subscriber once with them.
    void notify_opened(std::vector<std::string> const& urls);

private:
    PlatformServices* m_platform = nullptr;
    std::vector<std::string> m_schemes;
    std::vector<OpenedUrls> m_handlers;
    std::vector<std::string> m_current;
};

std::vector<std::string> read_deep_link_schemes(json::Value const& settings);
bool url_has_scheme(std::string_view url, std::string_view scheme);

}
