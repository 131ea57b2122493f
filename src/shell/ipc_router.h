#pragma once

#include "commands/dispatcher.h"
#include "shell/caller.h"
#include "shell/permission_grant.h"
#include "shell/plugin.h"

#include <functional>
#include <optional>
#include <string>

namespace hmi::shell {

// A call from a page: {cmd, args} of the transport, where it came from, and
// the page's pending promise.
struct IncomingCall {
    std::string name;
    json::Value arguments;
    Caller caller;
    commands::Responder responder;
};

// Splits "plugin:NAME|COMMAND"; nothing for other names.
struct PluginCommandName {
    std::string plugin;
    std::string command;
};
std::optional<PluginCommandName> parse_plugin_command_name(std::string_view name);

// Sends each page call to its handler. Every call is admitted only from the
// top frame of the application's own pages; plug-in commands besides only
// through the grant, the program's own commands straight to the dispatcher.
// Every call is answered: refused ones with the not-allowed text, unknown
// ones with the not-found text.
class IpcRouter {
public:
    using PluginLookup = std::function<Plugin*(std::string_view)>;

    IpcRouter(PermissionGrant const& grant, commands::Dispatcher& dispatcher, PluginLookup find_plugin);

    void route(IncomingCall call);

private:
    void route_plugin_command(IncomingCall call, PluginCommandName const& name);

    PermissionGrant const& m_grant;
    commands::Dispatcher& m_dispatcher;
    PluginLookup m_find_plugin;
};

}
