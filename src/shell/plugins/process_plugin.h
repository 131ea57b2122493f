#pragma once

#include "shell/application.h"

namespace hmi::shell {

// exit {code} ends the process; restart starts the program afresh and does
// not answer when it succeeds.
class ProcessPlugin final : public Plugin {
public:
    std::string_view name() const override { return "process"; }
    std::expected<void, std::string> install(Application& application, json::Value const& settings) override;
    PluginHandled handle(PluginCall& call) override;

private:
    PlatformServices* m_platform = nullptr;
};

}
