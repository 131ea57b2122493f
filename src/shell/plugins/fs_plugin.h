#pragma once

#include "shell/plugin.h"

namespace hmi::shell {

// File-system access. Installed, but the grant gives it to no window: the
// page reaches files only through the program's own commands.
class FsPlugin final : public Plugin {
public:
    std::string_view name() const override { return "fs"; }
    PluginHandled handle(PluginCall& call) override;
};

}
