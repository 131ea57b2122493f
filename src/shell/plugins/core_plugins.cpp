/*
 * Implements the command switches of the three core plug-ins. Each handle compares the command
 * text and, if it knows the command, answers the responder itself and returns Taken; otherwise it
 * returns UnknownCommand, which the router turns into a rejection. The app plug-in reads facts
 * from the application's configuration. The event plug-in forwards listener work to the shared
 * listener table and emits through the application. The resources plug-in closes a held resource
 * by id.
 */
#include "shell/plugins/core_plugins.h"

#include "shell/plugins/arguments.h"

namespace hmi::shell {

namespace {

template<typename T>
void answer(commands::Responder& responder, std::expected<T, std::string> result)
{
    if (!result) {
        responder.reject(std::move(result.error()));
        return;
    }
    if constexpr (std::is_void_v<T>)
        responder.resolve(json::Value());
    else
        responder.resolve(json::Value(std::move(*result)));
}

}

PluginHandled AppPlugin::handle(PluginCall& call)
{
    auto const& config = m_application.context().config;
    // Both version and shell_version answer with the same configured version.
    if (call.command == "version" || call.command == "shell_version")
        call.responder.resolve(config.version);
    else if (call.command == "name")
        call.responder.resolve(config.product_name);
    else if (call.command == "identifier")
        call.responder.resolve(config.identifier);
    else if (call.command == "bundle_type" || call.command == "register_listener" || call.command == "remove_listener")
        // No bundle kind and no application-level listeners exist here.
        call.responder.resolve(json::Value());
    else if (call.command == "supports_multiple_windows")
        call.responder.resolve(false);
    else
        return PluginHandled::UnknownCommand;
    return PluginHandled::Taken;
}

PluginHandled EventPlugin::handle(PluginCall& call)
{
    if (call.command == "listen") {
        // The listener table reads and checks the arguments; its error text goes straight to the
        // page as the rejection.
        auto event_id = m_listeners.listen(call.arguments);
        if (!event_id) {
            call.responder.reject(event_id.error());
            return PluginHandled::Taken;
        }
        call.responder.resolve(json::Unsigned { *event_id });
        // The page keeps its handler from before the call, so what waited
        // for this listener may follow the answer at once.
        for (auto const& delivery : m_listeners.take_held_for(*event_id))
            m_application.deliver(delivery.callback, delivery.message);
        return PluginHandled::Taken;
    }
    if (call.command == "unlisten") {
        answer(call.responder, m_listeners.unlisten(call.arguments));
        return PluginHandled::Taken;
    }
    // emit and emit_to are handled alike: no target member is read, and the event goes out through
    // the application's emit.
    if (call.command == "emit" || call.command == "emit_to") {
        auto event = required_text(call.arguments, "event");
        if (!event) {
            call.responder.reject(event.error());
            return PluginHandled::Taken;
        }
        auto const* payload = json::find_member(call.arguments, "payload");
        // A missing payload is emitted as null.
        m_application.emit(*event, payload ? *payload : json::Value());
        call.responder.resolve(json::Value());
        return PluginHandled::Taken;
    }
    return PluginHandled::UnknownCommand;
}

PluginHandled ResourcesPlugin::handle(PluginCall& call)
{
    // Every command other than close is unknown to this plug-in.
    if (call.command != "close")
        return PluginHandled::UnknownCommand;
    // The id must be an unsigned integer under rid; after close is called, the call resolves with
    // null.
    auto id = required_unsigned(call.arguments, "rid");
    if (!id) {
        call.responder.reject(id.error());
        return PluginHandled::Taken;
    }
    m_application.resources().close(*id);
    call.responder.resolve(json::Value());
    return PluginHandled::Taken;
}

}
