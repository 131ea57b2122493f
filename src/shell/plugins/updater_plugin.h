#pragma once

#include "shell/application.h"
#include "shell/plugins/update_file.h"
#include "shell/plugins/update_manifest.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>

namespace hmi::shell {

inline constexpr std::string_view update_download_cancelled_text = "the update download was cancelled";

// How much the updater takes from an update server, and how long it waits
// for a download that has stopped sending.
struct UpdateLimits {
    // A release record is a few hundred bytes; a larger answer is refused.
    std::size_t largest_check_answer = std::size_t { 64 } << 10;
    // Many times the program's own size. A download that declares or sends
    // more is refused as it arrives: no release server announces its size
    // in the release record, so this bounds a download without a length.
    std::uint64_t largest_download = std::uint64_t { 512 } << 20;
    // A download that receives nothing for this long ends.
    std::chrono::seconds longest_stall { 30 };
};

// The self-update. check asks each endpoint in turn for a release newer
// than the running version and answers an update record {rid,
// currentVersion, version, date, body, rawJson} or null; download fetches
// the file and verifies its signature against the configured key;
// install replaces the program's executable with it; download_and_install
// does both. Progress goes to the page's onEvent channel as
// {event: "Started", data: {contentLength}}, {event: "Progress", data:
// {chunkLength}} and {event: "Finished"}. The download is written to a
// file beside the install target as it arrives, never held in memory, and
// is removed unless it is installed. Closing the update's rid
// (plugin:resources|close) stops a download of it that still runs, which
// then fails with update_download_cancelled_text.
class UpdaterPlugin final : public Plugin {
public:
    // The file an update replaces; by default the running executable.
    using InstallTarget = std::function<std::expected<std::filesystem::path, std::string>()>;

    UpdaterPlugin();
    explicit UpdaterPlugin(InstallTarget install_target, UpdateLimits limits = {});

    std::string_view name() const override { return "updater"; }
    std::expected<void, std::string> install(Application& application, json::Value const& settings) override;
    PluginHandled handle(PluginCall& call) override;

private:
    struct Update;
    struct HeldUpdate;

    void check(commands::Responder responder);
    void download(PluginCall& call, bool then_install);
    void install_downloaded(PluginCall& call);
    // The update record named by the call's "rid", or why there is none.
    std::expected<std::shared_ptr<Update>, std::string> held_update(json::Object const& arguments) const;
    std::expected<UpdateFile, std::string> fetch_verified(Update const& update, std::optional<std::uint64_t> channel);
    void send_progress(std::optional<std::uint64_t> channel, json::Value message);

    Application* m_application = nullptr;
    InstallTarget m_install_target;
    UpdateLimits m_limits;
    std::vector<std::string> m_endpoints;
    std::string m_public_key;
    std::string m_certificate_authority;
    std::string m_current_version;
};

}
