/*
 * A test double that is both the Application and its PlatformServices, so a plugin installed on it
 * calls back into the same object. Each platform request is recorded in a public field the test
 * reads afterwards. Tasks and main-thread work run inline, and dialogs answer at once from
 * chosen_paths, so every effect is visible when the call returns. Installed plugins are kept only
 * when their install succeeds.
 */
#pragma once

#include "shell/application.h"

#include <map>

namespace hmi::shell::fakes {

// An Application whose platform records what it was asked and runs tasks
// and main-thread work at once.
class FakeApplication final : public Application, public PlatformServices {
public:
    // The context is held by reference, so the caller must keep it alive for as long as the fake
    // is used.
    explicit FakeApplication(ApplicationContext const& context)
        : m_context(context)
    {
    }

    ApplicationContext const& context() const override { return m_context; }
    // The fake is its own platform, so platform calls land in the recording members below.
    PlatformServices& platform() override { return *this; }
    ResourceTable& resources() override { return m_resources; }
    std::expected<void, std::string> install_plugin(std::unique_ptr<Plugin> plugin) override
    {
        // The name is recorded before install runs, so installed also lists plugins whose install
        // failed.
        installed.emplace_back(plugin->name());
        auto result = plugin->install(*this, plugin_settings_for(m_context.config, plugin->name()));
        if (result)
            m_plugins.push_back(std::move(plugin));
        return result;
    }
    Plugin* plugin(std::string_view name) override
    {
        // Returns the first kept plugin with that name in install order, or null when none
        // matches.
        for (auto const& plugin : m_plugins) {
            if (plugin->name() == name)
                return plugin.get();
        }
        return nullptr;
    }
    void emit(std::string const& event, json::Value payload) override
    {
        emitted.emplace_back(event, std::move(payload));
    }
    void emit_or_hold(std::string const& event, json::Value payload) override
    {
        held_or_emitted.emplace_back(event, std::move(payload));
    }
    void deliver(std::uint64_t callback, json::Value message) override
    {
        delivered.emplace_back(callback, std::move(message));
    }
    // Runs on the caller's thread at once, so work a plugin posts to the main thread finishes
    // before the plugin's call returns.
    void run_on_main_thread(std::function<void()> work) override { work(); }
    void run_task(std::function<void()> work) override { work(); }
    // A test can stop work that watches this token by calling shutdown.request_stop().
    std::stop_token shutdown_token() const override { return shutdown.get_token(); }

    void show_open_dialog(FileDialogOptions const& options,
        std::function<void(std::optional<std::vector<std::string>>)> done) override
    {
        dialog_options = options;
        // Stores the options for the test to check and answers synchronously. An unset
        // chosen_paths is passed on as nullopt.
        done(chosen_paths);
    }
    void show_save_dialog(FileDialogOptions const& options,
        std::function<void(std::optional<std::string>)> done) override
    {
        dialog_options = options;
        // A save dialog answers with the first chosen path, or nullopt when none is set.
        done(chosen_paths ? std::optional(chosen_paths->front()) : std::nullopt);
    }
    void show_message(MessageOptions const&, std::function<void()> done) override { done(); }
    std::expected<void, std::string> register_url_schemes(std::vector<std::string> const& schemes) override
    {
        registered_schemes = schemes;
        // A test sets registration_result to make scheme registration fail.
        return registration_result;
    }
    void on_opened_urls(std::function<void(std::vector<std::string> const&)> handler) override
    {
        // Handlers accumulate; open_urls later calls each of them.
        url_handlers.push_back(std::move(handler));
    }
    // Restart is always refused, so a caller's failure path is exercised.
    std::expected<void, std::string> restart_process() override { return std::unexpected("restart refused"); }
    // Records the status instead of ending the test process.
    void exit_process(int status) override { exit_status = status; }

    // Acts as the platform receiving opened URLs: the list goes to every registered handler in
    // registration order.
    void open_urls(std::vector<std::string> const& urls)
    {
        for (auto const& handler : url_handlers)
            handler(urls);
    }

    std::vector<std::string> installed;
    std::vector<std::pair<std::string, json::Value>> emitted;
    // Events that wait for a listener when none is there yet.
    std::vector<std::pair<std::string, json::Value>> held_or_emitted;
    std::vector<std::pair<std::uint64_t, json::Value>> delivered;
    std::vector<std::string> registered_schemes;
    std::expected<void, std::string> registration_result {};
    std::optional<std::vector<std::string>> chosen_paths;
    FileDialogOptions dialog_options;
    std::vector<std::function<void(std::vector<std::string> const&)>> url_handlers;
    std::optional<int> exit_status;
    std::stop_source shutdown;

private:
    ApplicationContext const& m_context;
    ResourceTable m_resources;
    std::vector<std::unique_ptr<Plugin>> m_plugins;
};

}
