#pragma once

#include "shell/application.h"
#include "shell/plugins/update_manifest.h"

#include <filesystem>
#include <functional>
#include <mutex>

namespace hmi::shell {

// The self-update. check asks each endpoint in turn for a release newer
// than the running version and answers an update record {rid,
// currentVersion, version, date, body, rawJson} or null; download fetches
// the file and verifies its signature against the configured key;
// install replaces the program's executable with it; download_and_install
// does both. Progress goes to the page's onEvent channel as
// {event: "Started", data: {contentLength}}, {event: "Progress", data:
// {chunkLength}} and {event: "Finished"}.
class UpdaterPlugin final : public Plugin {
public:
    // The file an update replaces; by default the running executable.
    using InstallTarget = std::function<std::expected<std::filesystem::path, std::string>()>;

    UpdaterPlugin();
    explicit UpdaterPlugin(InstallTarget install_target);

    std::string_view name() const override { return "updater"; }
    std::expected<void, std::string> install(Application& application, json::Value const& settings) override;
    PluginHandled handle(PluginCall& call) override;

private:
    struct Update;

    void check(commands::Responder responder);
    void download(PluginCall& call, bool then_install);
    void install_downloaded(PluginCall& call);
    // The update record named by the call's "rid", or why there is none.
    std::expected<std::shared_ptr<Update>, std::string> held_update(json::Object const& arguments) const;
    // Puts the verified bytes in place of the install target.
    std::expected<void, std::string> replace_install_target(std::string_view bytes) const;
    std::expected<std::string, std::string> fetch_verified(Update const& update, std::optional<std::uint64_t> channel);
    void send_progress(std::optional<std::uint64_t> channel, json::Value message);

    Application* m_application = nullptr;
    InstallTarget m_install_target;
    std::vector<std::string> m_endpoints;
    std::string m_public_key;
    std::string m_current_version;
};

// Writes the new executable beside the target and renames it over the
// target, so a failed install leaves the old program whole.
std::expected<void, std::string> replace_executable(std::filesystem::path const& target, std::string_view bytes);

}
