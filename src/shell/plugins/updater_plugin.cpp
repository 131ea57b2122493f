#include "shell/plugins/updater_plugin.h"

#include "shell/plugins/arguments.h"
#include "shell/plugins/http_get.h"
#include "shell/plugins/minisign.h"
#include "shell/process_link.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hmi::shell {

namespace {

constexpr std::chrono::seconds check_timeout { 30 };
constexpr std::chrono::seconds download_timeout { 600 };

#if defined(__x86_64__)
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
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::unexpected("cannot find the running program: " + error.message());
    return path_from_process_link(path.string());
}

std::string system_error(std::string_view what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

}

struct UpdaterPlugin::Update {
    UpdateRelease release;
    std::mutex mutex;
    std::optional<std::string> downloaded;
};

UpdaterPlugin::UpdaterPlugin()
    : m_install_target(running_executable)
{
}

UpdaterPlugin::UpdaterPlugin(InstallTarget install_target)
    : m_install_target(std::move(install_target))
{
}

std::expected<void, std::string> UpdaterPlugin::install(Application& application, json::Value const& settings)
{
    m_application = &application;
    m_current_version = application.context().config.version;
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
    m_application->run_task([this, responder]() mutable {
        auto const current = parse_semantic_version(m_current_version);
        std::string last_error = "no update endpoint answered";
        for (auto const& endpoint : m_endpoints) {
            auto answer = http_get(fill_endpoint(endpoint, build_target, build_arch, m_current_version), check_timeout,
                m_application->shutdown_token());
            if (!answer) {
                last_error = answer.error();
                continue;
            }
            if (answer->status == 204) {
                responder.resolve(json::Value());
                return;
            }
            if (answer->status != 200) {
                last_error = "the update server answered HTTP " + std::to_string(answer->status);
                continue;
            }
            auto release = read_update_release(answer->body);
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
            std::uint64_t const rid = m_application->resources().add(update);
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

void UpdaterPlugin::send_progress(std::optional<std::uint64_t> channel, json::Value message)
{
    if (!channel)
        return;
    m_application->run_on_main_thread([application = m_application, id = *channel, message = std::move(message)]() mutable {
        application->deliver(id, std::move(message));
    });
}

std::expected<std::string, std::string> UpdaterPlugin::fetch_verified(Update const& update, std::optional<std::uint64_t> channel)
{
    bool started = false;
    auto answer = http_get(update.release.url, download_timeout, m_application->shutdown_token(), [&](std::uint64_t content_length, std::size_t chunk_length) {
        if (!started) {
            started = true;
            send_progress(channel, json::Object { { "event", "Started" }, { "data", json::Object { { "contentLength", json::Unsigned { content_length } } } } });
        }
        send_progress(channel, json::Object { { "event", "Progress" }, { "data", json::Object { { "chunkLength", json::Unsigned { chunk_length } } } } });
    });
    if (!answer)
        return std::unexpected(answer.error());
    if (answer->status < 200 || answer->status > 299)
        return std::unexpected("the update download answered HTTP " + std::to_string(answer->status));
    send_progress(channel, json::Object { { "event", "Finished" } });
    if (auto verified = verify_minisign(m_public_key, update.release.signature, answer->body); !verified)
        return std::unexpected(verified.error());
    return std::move(answer->body);
}

std::expected<std::shared_ptr<UpdaterPlugin::Update>, std::string> UpdaterPlugin::held_update(json::Object const& arguments) const
{
    auto rid = required_unsigned(arguments, "rid");
    if (!rid)
        return std::unexpected(rid.error());
    auto update = m_application->resources().get<Update>(*rid);
    if (!update)
        return std::unexpected("no update is held under rid " + std::to_string(*rid));
    return update;
}

std::expected<void, std::string> UpdaterPlugin::replace_install_target(std::string_view bytes) const
{
    auto target = m_install_target();
    if (!target)
        return std::unexpected(target.error());
    return replace_executable(*target, bytes);
}

void UpdaterPlugin::download(PluginCall& call, bool then_install)
{
    auto held = held_update(call.arguments);
    if (!held) {
        call.responder.reject(held.error());
        return;
    }
    std::optional<std::uint64_t> channel;
    if (auto id = required_unsigned(call.arguments, "onEvent"))
        channel = *id;
    m_application->run_task([this, update = *held, channel, then_install, responder = call.responder]() mutable {
        auto bytes = fetch_verified(*update, channel);
        if (!bytes) {
            responder.reject(bytes.error());
            return;
        }
        if (!then_install) {
            std::lock_guard lock(update->mutex);
            update->downloaded = std::move(*bytes);
            responder.resolve(json::Value());
            return;
        }
        auto installed = replace_install_target(*bytes);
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
    std::lock_guard lock(update.mutex);
    if (!update.downloaded) {
        call.responder.reject("the update has not been downloaded");
        return;
    }
    auto installed = replace_install_target(*update.downloaded);
    if (!installed)
        call.responder.reject(installed.error());
    else
        call.responder.resolve(json::Value());
}

std::expected<void, std::string> replace_executable(std::filesystem::path const& target, std::string_view bytes)
{
    std::string temporary = (target.parent_path() / ("." + target.filename().string() + ".update-XXXXXX")).string();
    int const descriptor = mkstemp(temporary.data());
    if (descriptor < 0)
        return std::unexpected(system_error("cannot write the update beside " + target.string()));
    auto fail = [&](std::string_view what) {
        std::string const message = system_error(what);
        close(descriptor);
        unlink(temporary.c_str());
        return std::unexpected(message);
    };
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t const count = write(descriptor, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return fail("cannot write the update");
        written += static_cast<std::size_t>(count);
    }
    if (fchmod(descriptor, 0755) != 0)
        return fail("cannot make the update executable");
    if (fsync(descriptor) != 0)
        return fail("cannot write the update");
    if (close(descriptor) != 0) {
        unlink(temporary.c_str());
        return std::unexpected(system_error("cannot write the update"));
    }
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        std::string const message = system_error("cannot install the update over " + target.string());
        unlink(temporary.c_str());
        return std::unexpected(message);
    }
    return {};
}

}
