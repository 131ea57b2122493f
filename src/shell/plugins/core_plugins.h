/*
 * Declares the core plug-ins. Each one names its command group and keeps references to the
 * application and, for events, to the listener table, so those objects must outlive the plug-ins.
 */
#pragma once

#include "shell/application.h"
#include "shell/events.h"
#include "shell/plugin.h"

namespace hmi::shell {

// The shell core's own command groups, present without installation:
// application facts, events, and the release of held resources.
class AppPlugin final : public Plugin {
public:
    // Answers version, shell_version, name, identifier, bundle_type, register_listener,
    // remove_listener and supports_multiple_windows.
    explicit AppPlugin(Application& application)
        : m_application(application)
    {
    }
    std::string_view name() const override { return "app"; }
    PluginHandled handle(PluginCall& call) override;

private:
    Application& m_application;
};

// Answers listen, unlisten, emit and emit_to, and delivers any messages held for a listener right
// after answering listen.
class EventPlugin final : public Plugin {
public:
    EventPlugin(Application& application, EventListeners& listeners)
        : m_application(application)
        , m_listeners(listeners)
    {
    }
    std::string_view name() const override { return "event"; }
    PluginHandled handle(PluginCall& call) override;

private:
    Application& m_application;
    EventListeners& m_listeners;
};

// Answers only close, which releases a resource by its id.
class ResourcesPlugin final : public Plugin {
public:
    explicit ResourcesPlugin(Application& application)
        : m_application(application)
    {
    }
    std::string_view name() const override { return "resources"; }
    PluginHandled handle(PluginCall& call) override;

private:
    Application& m_application;
};

}
