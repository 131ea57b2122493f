/*
 * Reads the configured deep-link schemes at install and subscribes to the URLs the platform opens.
 * It keeps the latest batch that matches any scheme and passes that batch to the handlers. It also
 * answers the page's queries about the current URLs and the configured schemes. install must run
 * before register_schemes, because register_schemes uses the platform pointer that install sets.
 */
#include "shell/plugins/deep_link_plugin.h"

#include "shell/plugins/arguments.h"

#include <algorithm>
#include <cctype>

namespace hmi::shell {

std::vector<std::string> read_deep_link_schemes(json::Value const& settings)
{
    std::vector<std::string> schemes;
    // If any step of settings.desktop.schemes is missing or of the wrong type, the list is empty;
    // items that are not strings are skipped.
    if (!settings.is_object())
        return schemes;
    auto const* desktop = json::find_member(settings.as_object(), "desktop");
    if (!desktop || !desktop->is_object())
        return schemes;
    auto const* list = json::find_member(desktop->as_object(), "schemes");
    if (!list || !list->is_array())
        return schemes;
    for (auto const& scheme : list->as_array()) {
        if (scheme.is_string())
            schemes.push_back(scheme.as_string());
    }
    return schemes;
}

// Schemes compare without regard to ASCII case, as URLs define them.
bool url_has_scheme(std::string_view url, std::string_view scheme)
{
    // The URL must be longer than the scheme and have ':' right after it. Example: "Myapp:x"
    // matches scheme "myapp", while "myapp" alone and "myappx:y" do not.
    if (url.size() <= scheme.size() || url[scheme.size()] != ':')
        return false;
    return std::ranges::equal(url.substr(0, scheme.size()), scheme,
        [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
}

std::expected<void, std::string> DeepLinkPlugin::install(Application& application, json::Value const& settings)
{
    m_platform = &application.platform();
    m_schemes = read_deep_link_schemes(settings);
    // The callback captures this, so the plug-in must outlive the platform's use of the callback.
    m_platform->on_opened_urls([this](std::vector<std::string> const& urls) { notify_opened(urls); });
    return {};
}

std::expected<void, std::string> DeepLinkPlugin::register_schemes()
{
    return m_platform->register_url_schemes(m_schemes);
}

void DeepLinkPlugin::notify_opened(std::vector<std::string> const& urls)
{
    std::vector<std::string> ours;
    for (auto const& url : urls) {
        if (std::ranges::any_of(m_schemes, [&](std::string const& scheme) { return url_has_scheme(url, scheme); }))
            ours.push_back(url);
    }
    // A batch with no matching URL leaves the current URLs unchanged and calls no handler.
    if (ours.empty())
        return;
    // Each matching batch replaces the current URLs rather than adding to them.
    m_current = ours;
    for (auto const& handler : m_handlers)
        handler(ours);
}

PluginHandled DeepLinkPlugin::handle(PluginCall& call)
{
    if (call.command == "get_current") {
        // With no URL received yet, the answer is null rather than an empty array.
        if (m_current.empty())
            call.responder.resolve(json::Value());
        else
            call.responder.resolve(json::Array(m_current.begin(), m_current.end()));
        return PluginHandled::Taken;
    }
    if (call.command == "is_registered") {
        auto protocol = required_text(call.arguments, "protocol");
        if (!protocol)
            call.responder.reject(protocol.error());
        else
            call.responder.resolve(std::ranges::find(m_schemes, *protocol) != m_schemes.end());
        return PluginHandled::Taken;
    }
    if (call.command == "register" || call.command == "unregister") {
        // register and unregister are always refused with the unsupported-platform text.
        call.responder.reject(std::string(unsupported_platform_text));
        return PluginHandled::Taken;
    }
    return PluginHandled::UnknownCommand;
}

}
