/*
 * Answers exists and read_text_file for a text path argument: a missing path rejects, exists
 * resolves a boolean, and read_text_file resolves the whole file, read in binary mode.
 */
#include "shell/plugins/fs_plugin.h"

#include "shell/plugins/arguments.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace hmi::shell {

PluginHandled FsPlugin::handle(PluginCall& call)
{
    if (call.command != "exists" && call.command != "read_text_file")
        return PluginHandled::UnknownCommand;
    auto path = required_text(call.arguments, "path");
    if (!path) {
        call.responder.reject(path.error());
        return PluginHandled::Taken;
    }
    if (call.command == "exists") {
        std::error_code error;
        // Passing error makes exists give false rather than throw when the check fails.
        call.responder.resolve(std::filesystem::exists(*path, error));
        return PluginHandled::Taken;
    }
    std::ifstream stream(*path, std::ios::binary);
    if (!stream) {
        call.responder.reject("failed to open file at path: " + *path);
        return PluginHandled::Taken;
    }
    std::ostringstream text;
    text << stream.rdbuf();
    call.responder.resolve(text.str());
    return PluginHandled::Taken;
}

}
