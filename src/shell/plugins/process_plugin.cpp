/*
 * Hands exit and restart to the PlatformServices stored by install, which must run first.
 */
#include "shell/plugins/process_plugin.h"

namespace hmi::shell {

std::expected<void, std::string> ProcessPlugin::install(Application& application, json::Value const&)
{
    m_platform = &application.platform();
    return {};
}

PluginHandled ProcessPlugin::handle(PluginCall& call)
{
    if (call.command == "exit") {
        auto const* code = json::find_member(call.arguments, "code");
        // A missing or non-integer code exits with 0; signed and unsigned integer codes are both
        // cast to int.
        int status = 0;
        if (code && code->holds<json::Signed>())
            status = static_cast<int>(code->get<json::Signed>());
        else if (code && code->holds<json::Unsigned>())
            status = static_cast<int>(code->get<json::Unsigned>());
        m_platform->exit_process(status);
        return PluginHandled::Taken;
    }
    if (call.command == "restart") {
        auto restarted = m_platform->restart_process();
        // A failed restart is rejected with the platform's text; exit sends no answer at all.
        if (!restarted)
            call.responder.reject(restarted.error());
        return PluginHandled::Taken;
    }
    return PluginHandled::UnknownCommand;
}

}
