/*
 * Turns page calls into native dialogs: handle dispatches open, save and message, reads their
 * arguments into dialog options and hands them to the PlatformServices pointer that install
 * stores, so install must run before any call. Each dialog answers later, through a callback
 * holding a copy of the call's responder, while handle returns Taken at once. Chosen paths are
 * checked to be UTF-8 before they are resolved.
 */
#include "shell/plugins/dialog_plugin.h"

#include "shell/plugins/arguments.h"

#include "commands/utf8.h"

namespace hmi::shell {

namespace {

// A missing or non-array filters member gives no filters; non-object entries are skipped and
// non-string extensions dropped, so {name: "Images", extensions: ["png", 3]} becomes one filter
// with only png, and an entry with no name gets an empty one.
std::vector<FileFilter> read_filters(json::Object const& options)
{
    std::vector<FileFilter> filters;
    auto const* list = json::find_member(options, "filters");
    if (!list || !list->is_array())
        return filters;
    for (auto const& element : list->as_array()) {
        if (!element.is_object())
            continue;
        FileFilter filter { optional_text(element.as_object(), "name").value_or(""), {} };
        if (auto const* extensions = json::find_member(element.as_object(), "extensions");
            extensions && extensions->is_array()) {
            for (auto const& extension : extensions->as_array()) {
                if (extension.is_string())
                    filter.extensions.push_back(extension.as_string());
            }
        }
        filters.push_back(std::move(filter));
    }
    return filters;
}

// The comparison is exact, so a missing kind, an unknown one or "Warning" all give Info.
MessageKind read_message_kind(json::Object const& arguments)
{
    auto const kind = optional_text(arguments, "kind").value_or("info");
    if (kind == "warning")
        return MessageKind::Warning;
    if (kind == "error")
        return MessageKind::Error;
    return MessageKind::Info;
}

// The file system names files with bytes, the page holds only text: a path
// whose bytes are not UTF-8 could neither become a page value nor come back
// intact in the save or load that follows. The user is told which one, with
// the bytes that are no text shown as U+FFFD.
std::expected<void, std::string> check_paths_are_text(std::vector<std::string> const& paths)
{
    // Stops at the first path that fails, so only that one is named even when several are not
    // text.
    for (auto const& path : paths) {
        if (!commands::is_valid_utf8(path))
            return std::unexpected(
                commands::with_invalid_bytes_replaced(path) + " cannot be used: its name is not valid UTF-8");
    }
    return {};
}

}

FileDialogOptions read_file_dialog_options(json::Object const& arguments)
{
    auto const options = optional_object(arguments, "options");
    return {
        optional_text(options, "title").value_or(""),
        read_filters(options),
        optional_text(options, "defaultPath").value_or(""),
        optional_flag(options, "multiple"),
        optional_flag(options, "directory"),
    };
}

std::expected<void, std::string> DialogPlugin::install(Application& application, json::Value const&)
{
    m_platform = &application.platform();
    return {};
}

PluginHandled DialogPlugin::handle(PluginCall& call)
{
    // The callbacks capture this copy rather than call itself, since the dialog may answer after
    // handle has returned.
    auto responder = call.responder;
    if (call.command == "open") {
        auto const options = read_file_dialog_options(call.arguments);
        // Read out before options is handed on, so the callback needs only this flag.
        bool const multiple = options.multiple;
        m_platform->show_open_dialog(options,
            [responder, multiple](std::optional<std::vector<std::string>> paths) mutable {
            // Cancelling and an empty choice both answer null.
            if (!paths || paths->empty()) {
                responder.resolve(json::Value());
                return;
            }
            if (auto usable = check_paths_are_text(*paths); !usable) {
                responder.reject(usable.error());
                return;
            }
            // A single-choice open answers the first path as a string; with multiple it answers an
            // array, even of one path.
            if (!multiple) {
                responder.resolve(paths->front());
                return;
            }
            json::Array list(paths->begin(), paths->end());
            responder.resolve(std::move(list));
        });
        return PluginHandled::Taken;
    }
    if (call.command == "save") {
        m_platform->show_save_dialog(read_file_dialog_options(call.arguments),
            [responder](std::optional<std::string> path) mutable {
            if (!path) {
                responder.resolve(json::Value());
                return;
            }
            if (auto usable = check_paths_are_text({ *path }); !usable) {
                responder.reject(usable.error());
                return;
            }
            responder.resolve(*path);
        });
        return PluginHandled::Taken;
    }
    if (call.command == "message") {
        MessageOptions options {
            optional_text(call.arguments, "title").value_or(""),
            optional_text(call.arguments, "message").value_or(""),
            read_message_kind(call.arguments),
        };
        // The message dialog gives nothing back: it resolves null once the platform calls back.
        m_platform->show_message(options, [responder]() mutable { responder.resolve(json::Value()); });
        return PluginHandled::Taken;
    }
    // No answer is sent here; the caller deals with the unknown command.
    return PluginHandled::UnknownCommand;
}

}
