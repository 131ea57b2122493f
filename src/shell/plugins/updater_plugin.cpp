/*
 * Implements the updater's commands. check finds a newer release on a worker, trying each endpoint
 * in order, and stores an Update wrapped in a HeldUpdate in the application's resource table,
 * answering its rid. download and install find that Update again through the rid. download runs
 * fetch_verified on a worker, which streams the file, posts progress to the main thread and checks
 * the minisign signature before the file is kept or installed. Closing the rid destroys the
 * HeldUpdate, whose destructor cancels a download that is still running.
 */
#include "shell/plugins/updater_plugin.h"

#include "shell/plugins/arguments.h"
#include "shell/plugins/http_get.h"
#include "shell/plugins/minisign.h"
#include "shell/process_link.h"

namespace hmi::shell {

namespace {

// Bounds each endpoint request during check; the download gets a longer bound of its own, together
// with the stall limit.
constexpr std::chrono::seconds check_timeout { 30 };
constexpr std::chrono::seconds download_timeout { 600 };

#if defined(__x86_64__)
// build_arch and build_target fill {{arch}} and {{target}} in the endpoint; an architecture other
// than the two named sends "unknown".
constexpr std::string_view build_arch = "x86_64";
#elif defined(__aarch64__)
constexpr std::string_view build_arch = "aarch64";
#else
constexpr std::string_view build_arch = "unknown";
#endif
constexpr std::string_view build_target = "linux";

std::expected<std::filesystem::path, std::string> running_executable()
{
    std::error_code error;
    // The /proc/self/exe link names the program actually running, whatever path started it;
    // path_from_process_link strips the " (deleted)" mark that an earlier install leaves on it.
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::unexpected("cannot find the running program: " + error.message());
    return path_from_process_link(path.string());
}

// "64 KiB", "512 MiB", or the bytes where the size is no whole unit.
std::string size_text(std::uint64_t bytes)
{
    // Picks the largest whole unit: 536870912 gives "512 MiB", 65536 gives "64 KiB", and 1500 or 0
    // stay in bytes.
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0)
        return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

}

// Shared between the HeldUpdate in the resource table and any running download task; the task's
// own shared_ptr keeps it alive after the rid is closed.
struct UpdaterPlugin::Update {
    UpdateRelease release;
    // Requested when the page closes the update, which ends its download.
    std::stop_source cancel;
    // Guards downloaded, which a download task writes on a worker while install_downloaded may
    // take it on the calling thread.
    std::mutex mutex;
    // Empty until a plain download finishes, and empty again once install takes it out.
    std::optional<UpdateFile> downloaded;
};

// What the resource table holds for the page. A download keeps the update
// itself, not this, so closing the rid drops this and stops the download.
struct UpdaterPlugin::HeldUpdate {
    std::shared_ptr<Update> update;
    // Stopping the shared source reaches fetch_verified through its on_cancel callback.
    ~HeldUpdate() { update->cancel.request_stop(); }
};

// By default the update replaces the running executable, which each download looks up again.
UpdaterPlugin::UpdaterPlugin()
    : m_install_target(running_executable)
{
}

UpdaterPlugin::UpdaterPlugin(InstallTarget install_target, UpdateLimits limits)
    : m_install_target(std::move(install_target))
    , m_limits(limits)
{
}

// Must run before any command, since every command and task uses the stored application pointer.
// The settings must be an object with a text pubkey and a non-empty array of text endpoints.
std::expected<void, std::string> UpdaterPlugin::install(Application& application, json::Value const& settings)
{
    m_application = &application;
    m_current_version = application.context().config.version;
    m_certificate_authority = application.context().update_certificate_authority;
    if (!settings.is_object())
        return std::unexpected("the updater has no settings");
    auto const& object = settings.as_object();
    auto pubkey = required_text(object, "pubkey");
    if (!pubkey)
        return std::unexpected("the updater's settings: " + pubkey.error());
    m_public_key = *pubkey;
    auto const* endpoints = json::find_member(object, "endpoints");
    if (!endpoints || !endpoints->is_array() || endpoints->as_array().empty())
        return std::unexpected("the updater's settings name no endpoint");
    for (auto const& endpoint : endpoints->as_array()) {
        if (!endpoint.is_string())
            return std::unexpected("the updater's settings hold an endpoint that is not text");
        m_endpoints.push_back(endpoint.as_string());
    }
    return {};
}

PluginHandled UpdaterPlugin::handle(PluginCall& call)
{
    // download_and_install takes download's path with then_install set; any other command goes
    // back to the caller as unknown.
    if (call.command == "check")
        check(call.responder);
    else if (call.command == "download")
        download(call, false);
    else if (call.command == "download_and_install")
        download(call, true);
    else if (call.command == "install")
        install_downloaded(call);
    else
        return PluginHandled::UnknownCommand;
    return PluginHandled::Taken;
}

void UpdaterPlugin::check(commands::Responder responder)
{
    // The network work runs on a worker and captures this, so the plug-in must outlive its tasks.
    m_application->run_task([this, responder]() mutable {
        // If the running version is not MAJOR.MINOR.PATCH, any release found counts as not newer
        // and the answer is null.
        auto const current = parse_semantic_version(m_current_version);
        // Only failures that let the loop move on replace this text: transport errors and statuses
        // other than 200 and 204. The last one is what the page gets if every endpoint fails.
        std::string last_error = "no update endpoint answered";
        for (auto const& endpoint : m_endpoints) {
            std::string body;
            // Refuses the whole answer once the collected body would exceed largest_check_answer,
            // such as a 70 KiB answer against the 64 KiB default; the declared length is not used
            // here.
            auto const take_bounded = [&](std::string_view piece, std::uint64_t) -> std::expected<void, std::string> {
                if (body.size() + piece.size() > m_limits.largest_check_answer)
                    return std::unexpected(
                        "the update server's answer is larger than " + size_text(m_limits.largest_check_answer));
                body.append(piece);
                return {};
            };
            auto status = http_get(fill_endpoint(endpoint, build_target, build_arch, m_current_version),
                HttpGetLimits { .timeout = check_timeout }, m_certificate_authority, m_application->shutdown_token(),
                take_bounded);
            if (!status) {
                last_error = status.error();
                continue;
            }
            // 204 means there is no update, so the search stops without asking later endpoints.
            if (*status == 204) {
                responder.resolve(json::Value());
                return;
            }
            if (*status != 200) {
                last_error = "the update server answered HTTP " + std::to_string(*status);
                continue;
            }
            // A 200 answer with a malformed record or version is rejected at once; the next
            // endpoint is not tried.
            auto release = read_update_release(body);
            if (!release) {
                responder.reject(release.error());
                return;
            }
            auto const version = parse_semantic_version(release->version);
            if (!version) {
                responder.reject(version.error());
                return;
            }
            if (!current || !is_newer(*version, *current)) {
                responder.resolve(json::Value());
                return;
            }
            auto update = std::make_shared<Update>();
            update->release = *release;
            // The rid the page gets names this HeldUpdate, and download and install find the
            // Update through it.
            std::uint64_t const rid = m_application->resources().add(std::make_shared<HeldUpdate>(update));
            responder.resolve(json::Object {
                { "rid", json::Unsigned { rid } },
                { "currentVersion", m_current_version },
                { "version", release->version },
                { "date", release->date.empty() ? json::Value() : json::Value(release->date) },
                { "body", release->notes },
                { "rawJson", release->raw },
            });
            return;
        }
        responder.reject(last_error);
    });
}

// Progress is delivered on the main thread; without an onEvent channel the events are dropped.
void UpdaterPlugin::send_progress(std::optional<std::uint64_t> channel, json::Value message)
{
    if (!channel)
        return;
    // The closure captures the application pointer and takes the message by move, so it owns
    // everything it delivers after this task has moved on.
    m_application->run_on_main_thread(
        [application = m_application, id = *channel, message = std::move(message)]() mutable {
        application->deliver(id, std::move(message));
    });
}

std::expected<UpdateFile, std::string> UpdaterPlugin::fetch_verified(Update const& update,
    std::optional<std::uint64_t> channel)
{
    // If finding the target or creating the file fails, the download ends before any request is
    // made.
    auto target = m_install_target();
    if (!target)
        return std::unexpected(target.error());
    auto file = UpdateFile::create_beside(*target);
    if (!file)
        return std::unexpected(file.error());

    // The download ends when the shell shuts down or the page cancels it.
    std::stop_source stop;
    // The callbacks are declared after stop, so they are destroyed first and never call into a
    // destroyed source.
    std::stop_callback const on_shutdown(m_application->shutdown_token(), [&stop] { stop.request_stop(); });
    std::stop_callback const on_cancel(update.cancel.get_token(), [&stop] { stop.request_stop(); });
    bool started = false;
    auto const take_into_file
        = [&](std::string_view piece, std::uint64_t declared_length) -> std::expected<void, std::string> {
        // Checks both the length the server declares and the bytes actually received, so a server
        // that understates its length is still cut off at largest_download.
        if (declared_length > m_limits.largest_download || file->size() + piece.size() > m_limits.largest_download)
            return std::unexpected("the update is larger than " + size_text(m_limits.largest_download));
        // Started is sent once, with the length declared for the first piece, before the first
        // Progress event.
        if (!started) {
            started = true;
            send_progress(channel,
                json::Object { { "event", "Started" },
                    { "data", json::Object { { "contentLength", json::Unsigned { declared_length } } } } });
        }
        send_progress(channel,
            json::Object { { "event", "Progress" },
                { "data", json::Object { { "chunkLength", json::Unsigned { piece.size() } } } } });
        return file->append(piece);
    };
    auto status = http_get(update.release.url,
        HttpGetLimits { .timeout = download_timeout, .longest_stall = m_limits.longest_stall }, m_certificate_authority,
        stop.get_token(), take_into_file);
    // A cancelled http_get counts as the page's cancellation only when shutdown was not requested;
    // on shutdown the error keeps http_get's own text.
    if (!status && status.error() == http_get_cancelled_text && !m_application->shutdown_token().stop_requested())
        return std::unexpected(std::string(update_download_cancelled_text));
    if (!status)
        return std::unexpected(status.error());
    // Any 2xx status is accepted here, whereas check needs exactly 200.
    if (*status < 200 || *status > 299)
        return std::unexpected("the update download answered HTTP " + std::to_string(*status));
    // Finished is sent before the signature check, so the page can see Finished and still get a
    // rejection.
    send_progress(channel, json::Object { { "event", "Finished" } });
    // The signature is checked over the whole written content against the pubkey from the
    // settings, and a mismatch rejects the download.
    if (auto verified = file->check_content([this, &update](std::string_view content) {
        return verify_minisign(m_public_key, update.release.signature, content);
    });
        !verified)
        return std::unexpected(verified.error());
    return std::move(*file);
}

std::expected<std::shared_ptr<UpdaterPlugin::Update>, std::string> UpdaterPlugin::held_update(
    json::Object const& arguments) const
{
    // Requires an unsigned rid; a rid that was closed or never issued gives the "no update is
    // held" text.
    auto rid = required_unsigned(arguments, "rid");
    if (!rid)
        return std::unexpected(rid.error());
    auto held = m_application->resources().get<HeldUpdate>(*rid);
    if (!held)
        return std::unexpected("no update is held under rid " + std::to_string(*rid));
    return held->update;
}

void UpdaterPlugin::download(PluginCall& call, bool then_install)
{
    // The rid is looked up before the task starts, so a rid closed earlier is rejected at once,
    // while closing it later cancels the running task.
    auto held = held_update(call.arguments);
    if (!held) {
        call.responder.reject(held.error());
        return;
    }
    std::optional<std::uint64_t> channel;
    // onEvent is optional; when it is missing or not unsigned, no progress events are sent.
    if (auto id = required_unsigned(call.arguments, "onEvent"))
        channel = *id;
    // The task holds its own shared_ptr to the Update, so the Update stays valid after the
    // HeldUpdate is closed.
    m_application->run_task([this, update = *held, channel, then_install, responder = call.responder]() mutable {
        auto file = fetch_verified(*update, channel);
        if (!file) {
            responder.reject(file.error());
            return;
        }
        if (!then_install) {
            // Storing a new download replaces any file kept from an earlier one.
            std::lock_guard lock(update->mutex);
            update->downloaded.emplace(std::move(*file));
            responder.resolve(json::Value());
            return;
        }
        // download_and_install installs straight from the fetched file and never stores it in the
        // Update.
        auto installed = file->install();
        if (!installed)
            responder.reject(installed.error());
        else
            responder.resolve(json::Value());
    });
}

void UpdaterPlugin::install_downloaded(PluginCall& call)
{
    auto held = held_update(call.arguments);
    if (!held) {
        call.responder.reject(held.error());
        return;
    }
    Update& update = **held;
    // The lock also covers the install, so a download that finishes meanwhile waits instead of
    // replacing the file during the install.
    std::lock_guard lock(update.mutex);
    if (!update.downloaded) {
        call.responder.reject("the update has not been downloaded");
        return;
    }
    // Taken out, so a failed install removes the file rather than keeping a
    // half-installed one for a second try.
    UpdateFile file = std::move(*update.downloaded);
    update.downloaded.reset();
    auto installed = file.install();
    if (!installed)
        call.responder.reject(installed.error());
    else
        call.responder.resolve(json::Value());
}

}
