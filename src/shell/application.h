#pragma once

#include "json/value.h"
#include "shell/context.h"
#include "shell/platform.h"
#include "shell/plugin.h"
#include "shell/resources.h"

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>

namespace hmi::shell {

// What the set-up hook and the plug-ins may ask of the running shell.
class Application {
public:
    virtual ~Application() = default;

    virtual ApplicationContext const& context() const = 0;
    virtual PlatformServices& platform() = 0;
    virtual ResourceTable& resources() = 0;

    // Installs a plug-in with its settings from the configuration; a
    // failing installation leaves it out.
    virtual std::expected<void, std::string> install_plugin(std::unique_ptr<Plugin> plugin) = 0;
    virtual Plugin* plugin(std::string_view name) = 0;

    // Sends an application event to every page's listeners of that name.
    virtual void emit(std::string const& event, json::Value payload) = 0;
    // The same, but an event that reaches no listener waits for the first
    // one that listens to its name, on this page or the next.
    virtual void emit_or_hold(std::string const& event, json::Value payload) = 0;
    // Sends one message to a callback id of the page (a progress channel).
    virtual void deliver(std::uint64_t callback, json::Value message) = 0;

    // Runs work on the main thread; callable from any thread.
    virtual void run_on_main_thread(std::function<void()> work) = 0;
    // Runs work on a worker of the shell's task runtime.
    virtual void run_task(std::function<void()> work) = 0;
    // Requested when the shell shuts down. Work on a worker that waits for
    // the network watches it and gives up, and the shell waits for that work
    // to end before it destroys the plug-ins and resources it uses.
    virtual std::stop_token shutdown_token() const = 0;
};

}
