/*
 * Routes each page call after checking that it comes from the designer frame. Names with the
 * plug-in prefix are parsed, checked against the permission grant and handed to the looked-up
 * plug-in with an argument object. Every other name goes to the command dispatcher. A refused
 * frame, an unknown plug-in, an unknown command or a non-object argument rejects the call's
 * responder with a text, so the page hears back on each path the router itself ends.
 */
#include "shell/ipc_router.h"

namespace hmi::shell {

namespace {

constexpr std::string_view plugin_prefix = "plugin:";

// Every command, plug-in or the program's own, is the designer's alone:
// the top frame of the application's own pages. A sub-frame, the preview
// and a frame the page opens on one of its own assets included, can reach
// neither the files nor the devices.
bool is_designer_frame(Caller const& caller)
{
    return caller.origin == PageOrigin::ApplicationAssets && caller.frame == FrameKind::Main;
}

}

// Example: "plugin:fs|read" gives plugin "fs" and command "read". "plugin:|read", "plugin:fs|" and
// "plugin:fs" give nothing, because the bar must sit strictly inside the rest. Only the first bar
// splits, so "plugin:a|b|c" gives command "b|c".
std::optional<PluginCommandName> parse_plugin_command_name(std::string_view name)
{
    if (!name.starts_with(plugin_prefix))
        return std::nullopt;
    name.remove_prefix(plugin_prefix.size());
    auto const bar = name.find('|');
    if (bar == std::string_view::npos || bar == 0 || bar + 1 == name.size())
        return std::nullopt;
    return PluginCommandName { std::string(name.substr(0, bar)), std::string(name.substr(bar + 1)) };
}

IpcRouter::IpcRouter(PermissionGrant const& grant, commands::Dispatcher& dispatcher, PluginLookup find_plugin)
    : m_grant(grant)
    , m_dispatcher(dispatcher)
    , m_find_plugin(std::move(find_plugin))
{
}

void IpcRouter::route(IncomingCall call)
{
    // The frame check comes first, so a sub-frame is refused with the not-allowed text even for
    // names that do not exist.
    if (!is_designer_frame(call.caller)) {
        call.responder.reject(command_not_allowed_text(call.name));
        return;
    }
    if (call.name.starts_with(plugin_prefix)) {
        auto const name = parse_plugin_command_name(call.name);
        // The grant is keyed by the full name, prefix included, not by the parsed parts.
        if (!name || m_grant.admit(call.name, call.caller) != Admission::Admitted) {
            call.responder.reject(command_not_allowed_text(call.name));
            return;
        }
        route_plugin_command(std::move(call), *name);
        return;
    }
    // The name and responder are copied before the call is moved into the dispatcher, because a
    // declined dispatch still has to reject with that name.
    std::string const name = call.name;
    commands::Responder responder = call.responder;
    commands::CommandCall command { std::move(call.name), std::move(call.arguments), call.responder };
    if (m_dispatcher.dispatch(std::move(command)) == commands::Dispatched::Declined)
        responder.reject(commands::command_not_found_text(name));
}

void IpcRouter::route_plugin_command(IncomingCall call, PluginCommandName const& name)
{
    Plugin* plugin = m_find_plugin(name.plugin);
    if (!plugin) {
        call.responder.reject(commands::command_not_found_text(call.name));
        return;
    }
    // Null arguments become an empty object; any other value that is not an object is rejected.
    json::Object arguments;
    if (call.arguments.is_object())
        arguments = std::move(call.arguments.as_object());
    else if (!call.arguments.is_null()) {
        call.responder.reject("invalid args for command " + call.name + ": expected an object");
        return;
    }
    PluginCall plugin_call { name.command, std::move(arguments), call.responder };
    if (plugin->handle(plugin_call) == PluginHandled::UnknownCommand)
        call.responder.reject(commands::command_not_found_text(call.name));
}

}
