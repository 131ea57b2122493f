// The WebKitGTK backend of the shell: one GtkApplication with the window
// main, its web view serving the asset table, the page transport, and the
// platform services the plug-ins use. Everything here runs on the main
// thread except where a function says otherwise.

#include "shell/backend.h"
#include "shell/context_thread.h"
#include "shell/gtk/asset_scheme.h"
#include "shell/gtk/desktop_integration.h"
#include "shell/gtk/display_check.h"
#include "shell/gtk/main_loop_post.h"
#include "shell/gtk/native_dialogs.h"
#include "shell/gtk/navigation_policy.h"
#include "shell/gtk/page_process_watch.h"
#include "shell/gtk/page_transport.h"
#include "shell/gtk/top_frame_transport.h"
#include "shell/gtk/window_background.h"
#include "shell/gtk/window_close_guard.h"
#include "shell/ipc_router.h"
#include "shell/page_call.h"
#include "shell/plugins/core_plugins.h"
#include "shell/setup_hook.h"

#include "commands/command_runners.h"
#include "json/reader.h"
#include "json/writer.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <iostream>
#include <map>

namespace hmi::shell {

namespace {

using namespace gtk;

class GtkShell final : public Application, public PlatformServices {
public:
    GtkShell(ShellBuilder builder, ApplicationContext const& context)
        : m_builder(std::move(builder))
        , m_context(context)
    {
        m_dispatcher = m_builder.make_dispatcher(commands::program_runners(m_tasks, m_transfers));
        m_core_plugins.push_back(std::make_unique<AppPlugin>(*this));
        m_core_plugins.push_back(std::make_unique<EventPlugin>(*this, m_listeners));
        m_core_plugins.push_back(std::make_unique<ResourcesPlugin>(*this));
        m_router = std::make_unique<IpcRouter>(m_context.grant, *m_dispatcher,
            [this](std::string_view name) { return plugin(name); });
    }

    ~GtkShell() override
    {
        if (m_web_view)
            g_object_remove_weak_pointer(G_OBJECT(m_web_view), reinterpret_cast<gpointer*>(&m_web_view));
        if (m_window)
            g_object_remove_weak_pointer(G_OBJECT(m_window), reinterpret_cast<gpointer*>(&m_window));
    }

    std::expected<void, std::string> run()
    {
        if (auto opened = open_default_display(); !opened)
            return opened;
        m_application = gtk_application_new(m_context.config.identifier.c_str(), G_APPLICATION_HANDLES_OPEN);
        g_signal_connect(m_application, "activate",
            G_CALLBACK(+[](GApplication*, gpointer self) { static_cast<GtkShell*>(self)->start(); }), this);
        g_signal_connect(m_application, "open",
            G_CALLBACK(+[](GApplication*, GFile** files, gint count, gchar*, gpointer self) {
            static_cast<GtkShell*>(self)->open(files, count);
        }),
            this);

        auto arguments = process_arguments();
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        int const status
            = g_application_run(G_APPLICATION(m_application), static_cast<int>(arguments.size()), argv.data());
        shut_down();
        g_object_unref(m_application);
        if (status != 0)
            return std::unexpected("the event loop ended with status " + std::to_string(status));
        return {};
    }

    // Application
    ApplicationContext const& context() const override { return m_context; }
    PlatformServices& platform() override { return *this; }
    ResourceTable& resources() override { return m_resources; }

    std::expected<void, std::string> install_plugin(std::unique_ptr<Plugin> plugin) override
    {
        auto installed = plugin->install(*this, plugin_settings_for(m_context.config, plugin->name()));
        if (!installed)
            return installed;
        m_plugins.push_back(std::move(plugin));
        return {};
    }

    Plugin* plugin(std::string_view name) override
    {
        for (auto const* list : { &m_core_plugins, &m_plugins }) {
            for (auto const& plugin : *list) {
                if (plugin->name() == name)
                    return plugin.get();
            }
        }
        return nullptr;
    }

    void emit(std::string const& event, json::Value payload) override
    {
        deliver_all(m_listeners.deliveries_for(event, payload));
    }

    void emit_or_hold(std::string const& event, json::Value payload) override
    {
        deliver_all(m_listeners.deliveries_or_hold(event, std::move(payload)));
    }

    void deliver(std::uint64_t callback, json::Value message) override
    {
        if (m_web_view)
            deliver_to_page(m_web_view, callback, json::write_compact(message));
    }

    void run_on_main_thread(std::function<void()> work) override { post_to_main_loop(std::move(work)); }
    void run_task(std::function<void()> work) override { m_tasks.start(std::move(work)); }
    std::stop_token shutdown_token() const override { return m_tasks.stop_token(); }

    // PlatformServices
    void show_open_dialog(FileDialogOptions const& options,
        std::function<void(std::optional<std::vector<std::string>>)> done) override
    {
        gtk::show_open_dialog(GTK_WINDOW(m_window), options, std::move(done));
    }
    void show_save_dialog(FileDialogOptions const& options,
        std::function<void(std::optional<std::string>)> done) override
    {
        gtk::show_save_dialog(GTK_WINDOW(m_window), options, std::move(done));
    }
    void show_message(MessageOptions const& options, std::function<void()> done) override
    {
        show_message_dialog(GTK_WINDOW(m_window), options, std::move(done));
    }
    std::expected<void, std::string> register_url_schemes(std::vector<std::string> const& schemes) override
    {
        return gtk::register_url_schemes(m_context.config.identifier, m_context.config.product_name, schemes);
    }
    void on_opened_urls(std::function<void(std::vector<std::string> const&)> handler) override
    {
        m_url_handlers.push_back(std::move(handler));
    }
    std::expected<void, std::string> restart_process() override { return restart_executable(); }
    void exit_process(int status) override { std::exit(status); }

private:
    void deliver_all(std::vector<Delivery> const& deliveries)
    {
        for (auto const& delivery : deliveries)
            deliver(delivery.callback, delivery.message);
    }

    // The loop has ended, so the window is gone. Before the shell destroys
    // its plug-ins and resources nothing may still use them: answers and
    // events bound for the loop are dropped, no new work is taken, the
    // workers are joined and the transfers in flight dropped. Stopping the
    // task runtime also ends the file commands' waits on a pipe that takes no
    // bytes and the updater's network waits, and stopping the transfer loop
    // ends a deploy to a silent device, so that nothing keeps the program
    // from ending until a time-out.
    void shut_down()
    {
        drop_main_loop_posts();
        m_tasks.stop();
        m_transfers.stop();
    }

    // The loop is ready: the window first, then the set-up hook, then the page.
    void start()
    {
        if (m_window)
            return;
        create_window();
        if (auto set_up = m_builder.setup(*this); !set_up) {
            // A failed set-up means the shell cannot run: the same status as
            // every other start-up failure.
            std::cerr << setup_failure_text(set_up.error()) << std::endl;
            std::exit(startup_failure_status);
        }
        webkit_web_view_load_uri(m_web_view, designer_page().c_str());
    }

    std::string designer_page() const { return std::string(asset_origin) + m_context.config.windows.front().url; }

    // The designer loaded again after its web process died; the query tells
    // the page so (see web/src/bridge/README.md).
    std::string restarted_designer_page() const { return designer_page() + "?restarted"; }

    // Only a load that commits replaces the page, so only then does the
    // coming document get a new secret; a load that starts and ends without
    // committing (a refused navigation, a download) leaves the designer and
    // its secret as they were. The document is made at the commit, and the
    // new script may reach the web process after it: the page then runs the
    // script before, whose secret counts until the new one is admitted.
    void follow_load(WebKitLoadEvent event)
    {
        if (event != WEBKIT_LOAD_COMMITTED)
            return;
        m_top_frame_transport->renew_for_next_page();
        m_navigation_policy->take_armed_guards();
        m_listeners.forget_page_listeners();
    }

    void open(GFile** files, gint count)
    {
        start();
        std::vector<std::string> urls;
        for (gint index = 0; index < count; ++index) {
            gchar* uri = g_file_get_uri(files[index]);
            urls.emplace_back(uri);
            g_free(uri);
        }
        for (auto const& handler : m_url_handlers)
            handler(urls);
    }

    void create_window()
    {
        auto const& window = m_context.config.windows.front();
        m_window = gtk_application_window_new(m_application);
        gtk_window_set_title(GTK_WINDOW(m_window), window.title.c_str());
        gtk_window_set_default_size(GTK_WINDOW(m_window), static_cast<gint>(window.width),
            static_cast<gint>(window.height));
        set_window_icon();

        WebKitWebContext* web_context = persistent_web_context();
        register_asset_scheme(web_context, m_context.assets, m_context.config.content_security_policy);
        // The page transport. WebKit gives every frame its own handler "hmi",
        // and its messages do not say which frame sent them; only the top
        // frame's handler is wrapped to add the secret of the page load, so a
        // sub-frame's call, the preview's included, reaches no command at all.
        // A same-origin sub-frame can still reach its parent's objects, the
        // wrapped handler among them: what keeps scripts out of the preview
        // frame is the designer's content security policy, which its srcdoc
        // document inherits.
        WebKitUserContentManager* content = webkit_user_content_manager_new();
        m_top_frame_transport = std::make_unique<TopFrameTransport>(content);
        webkit_user_content_manager_register_script_message_handler_with_reply(content, "hmi", nullptr);
        g_signal_connect(content, "script-message-with-reply-received::hmi",
            G_CALLBACK(+[](WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                            gpointer self) -> gboolean {
            static_cast<GtkShell*>(self)->receive_call(message, reply);
            return TRUE;
        }),
            this);

        m_web_view = WEBKIT_WEB_VIEW(
            g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context, "user-content-manager", content, nullptr));
        m_navigation_policy = std::make_unique<DesignerNavigationPolicy>(m_web_view, content, designer_page());
        g_object_unref(web_context);
        g_object_unref(content);
        g_signal_connect(m_web_view, "script-dialog",
            G_CALLBACK(+[](WebKitWebView*, WebKitScriptDialog* dialog, gpointer self) -> gboolean {
            return static_cast<GtkShell*>(self)->answer_script_dialog(dialog);
        }),
            this);
        g_signal_connect(m_web_view, "load-changed",
            G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
            static_cast<GtkShell*>(self)->follow_load(event);
        }),
            this);
        m_process_watch = std::make_unique<PageProcessWatch>(m_window, m_web_view, restarted_designer_page());
        paint_in_designer_background(m_window, m_web_view);
        m_close_guard = std::make_unique<WindowCloseGuard>(m_window, m_web_view);
        gtk_container_add(GTK_CONTAINER(m_window), GTK_WIDGET(m_web_view));
        // Events and progress may still arrive from workers after the window
        // has closed; the pointers go null with the widgets so that nothing
        // reaches a destroyed web view.
        g_object_add_weak_pointer(G_OBJECT(m_web_view), reinterpret_cast<gpointer*>(&m_web_view));
        g_object_add_weak_pointer(G_OBJECT(m_window), reinterpret_cast<gpointer*>(&m_window));
        gtk_widget_show_all(m_window);
    }

    // The page's local storage, where it keeps the recovery copy of unsaved
    // work, lives in the user's data folder under the application's
    // identifier, so that it outlives the web process and the program.
    WebKitWebContext* persistent_web_context() const
    {
        gchar* data = g_build_filename(g_get_user_data_dir(), m_context.config.identifier.c_str(), nullptr);
        gchar* cache = g_build_filename(g_get_user_cache_dir(), m_context.config.identifier.c_str(), nullptr);
        WebKitWebsiteDataManager* manager
            = webkit_website_data_manager_new("base-data-directory", data, "base-cache-directory", cache, nullptr);
        g_free(data);
        g_free(cache);
        WebKitWebContext* web_context = webkit_web_context_new_with_website_data_manager(manager);
        g_object_unref(manager);
        return web_context;
    }

    void set_window_icon()
    {
        auto const& icon = m_context.default_window_icon;
        GBytes* bytes = g_bytes_new_static(icon.rgba.data(), icon.rgba.size());
        GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon.width),
            static_cast<int>(icon.height), static_cast<int>(icon.width * 4));
        gtk_window_set_icon(GTK_WINDOW(m_window), pixbuf);
        g_object_unref(pixbuf);
        g_bytes_unref(bytes);
    }

    // The web view reports only the top frame's address, so a sub-frame's
    // call counts as coming from the page that holds it; the frame kind is
    // what sets the two apart.
    Caller caller(FrameKind frame) const
    {
        char const* uri = webkit_web_view_get_uri(m_web_view);
        bool const own = uri && std::string_view(uri).starts_with(asset_origin);
        return { m_context.config.windows.front().label, own ? PageOrigin::ApplicationAssets : PageOrigin::Other,
            frame };
    }

    void receive_call(JSCValue* message, WebKitScriptMessageReply* reply)
    {
        commands::Responder responder = responder_for_reply(reply, jsc_value_get_context(message));
        gchar* text = jsc_value_to_json(message, 0);
        auto parsed = json::parse(text ? text : "");
        g_free(text);
        auto call = read_page_call(parsed ? *parsed : json::Value(), m_top_frame_transport->secret());
        if (!call) {
            responder.reject(call.error());
            return;
        }
        m_router->route({ std::move(call->name), std::move(call->arguments), caller(call->frame), responder });
    }

    gboolean answer_script_dialog(WebKitScriptDialog* dialog)
    {
        auto const type = webkit_script_dialog_get_dialog_type(dialog);
        if (type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
            // The guard refuses a document the page writes itself in the
            // designer's place; closing the window is the user's own
            // request and keeps its question.
            if (m_navigation_policy->take_armed_guards() && !m_close_guard->closing()) {
                webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
                return TRUE;
            }
            m_close_guard->answer_before_unload(dialog);
            return TRUE;
        }
        if (type != WEBKIT_SCRIPT_DIALOG_CONFIRM)
            return FALSE;
        webkit_script_dialog_ref(dialog);
        ask_yes_no(GTK_WINDOW(m_window), webkit_script_dialog_get_message(dialog), [dialog](bool yes) {
            webkit_script_dialog_confirm_set_confirmed(dialog, yes);
            webkit_script_dialog_close(dialog);
            webkit_script_dialog_unref(dialog);
        });
        return TRUE;
    }

    ShellBuilder m_builder;
    ApplicationContext const& m_context;
    // The loop outlives the tasks, which may hand it a transfer until they end.
    commands::HttpTransferLoop m_transfers;
    commands::TaskRuntime m_tasks;
    std::unique_ptr<commands::Dispatcher> m_dispatcher;
    std::unique_ptr<IpcRouter> m_router;
    EventListeners m_listeners;
    ResourceTable m_resources;
    std::vector<std::unique_ptr<Plugin>> m_core_plugins;
    std::vector<std::unique_ptr<Plugin>> m_plugins;
    std::vector<std::function<void(std::vector<std::string> const&)>> m_url_handlers;
    GtkApplication* m_application = nullptr;
    GtkWidget* m_window = nullptr;
    WebKitWebView* m_web_view = nullptr;
    std::unique_ptr<TopFrameTransport> m_top_frame_transport;
    std::unique_ptr<DesignerNavigationPolicy> m_navigation_policy;
    std::unique_ptr<WindowCloseGuard> m_close_guard;
    std::unique_ptr<PageProcessWatch> m_process_watch;
};

}

std::expected<void, std::string> run_shell(ShellBuilder builder, ApplicationContext const& context)
{
    GtkShell shell(std::move(builder), context);
    return shell.run();
}

}
