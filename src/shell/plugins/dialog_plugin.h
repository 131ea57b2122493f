#pragma once

#include "shell/application.h"

namespace hmi::shell {

// Native open, save and message dialogs. open and save take {options} with
// title, filters ({name, extensions}), defaultPath, and for open multiple
// and directory; they answer the chosen path (a list when multiple), or
// null when the user cancels. A chosen path that is not UTF-8 is refused
// with a message that names it.
class DialogPlugin final : public Plugin {
public:
    std::string_view name() const override { return "dialog"; }
    std::expected<void, std::string> install(Application& application, json::Value const& settings) override;
    PluginHandled handle(PluginCall& call) override;

private:
    PlatformServices* m_platform = nullptr;
};

FileDialogOptions read_file_dialog_options(json::Object const& arguments);

}
