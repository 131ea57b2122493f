#pragma once

#include "commands/call.h"
#include "json/value.h"

#include <expected>
#include <string>
#include <string_view>

namespace hmi::shell {

class Application;

// A plug-in command the grant admitted: the command after "|", its one
// argument object, and the page's pending call.
struct PluginCall {
    std::string command;
    json::Object arguments;
    commands::Responder responder;
};

enum class PluginHandled { Taken, UnknownCommand };

// A shell plug-in: installed once on the main thread with its settings from
// the configuration, then handed the admitted calls of its name.
class Plugin {
public:
    virtual ~Plugin() = default;
    virtual std::string_view name() const = 0;
    virtual std::expected<void, std::string> install(Application&, json::Value const& /* settings */) { return {}; }
    virtual PluginHandled handle(PluginCall& call) = 0;
};

}
