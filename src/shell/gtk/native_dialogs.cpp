/*
 * Builds GTK's native file choosers and modal message boxes and turns each answer into one call of
 * the caller's completion. A file chooser is made by make_chooser, which adds filters and the
 * default path. The open or save function then connects a response handler whose heap state holds
 * the chooser and the completion; the handler frees that state, calls the completion and drops the
 * chooser reference taken when it was made. Message boxes carry only a heap copy of the completion
 * and destroy the dialog before calling it.
 */
#include "shell/gtk/native_dialogs.h"

#include <memory>

namespace hmi::shell::gtk {

namespace {

// Each filter becomes one named GTK filter that matches any of its extensions as a "*.ext" glob,
// so a filter with "png" and "jpg" matches "*.png" and "*.jpg".
void add_filters(GtkFileChooser* chooser, std::vector<FileFilter> const& filters)
{
    for (auto const& filter : filters) {
        GtkFileFilter* file_filter = gtk_file_filter_new();
        gtk_file_filter_set_name(file_filter, filter.name.c_str());
        for (auto const& extension : filter.extensions)
            gtk_file_filter_add_pattern(file_filter, ("*." + extension).c_str());
        gtk_file_chooser_add_filter(chooser, file_filter);
    }
}

// An empty path leaves the chooser's own starting place, and a folder opens as it is. Any other
// path is split, so "/data/plan.hmi" opens in "/data" and, when saving, proposes "plan.hmi" as the
// name.
void apply_default_path(GtkFileChooser* chooser, std::string const& default_path, GtkFileChooserAction action)
{
    if (default_path.empty())
        return;
    if (g_file_test(default_path.c_str(), G_FILE_TEST_IS_DIR)) {
        gtk_file_chooser_set_current_folder(chooser, default_path.c_str());
        return;
    }
    gchar* folder = g_path_get_dirname(default_path.c_str());
    gchar* name = g_path_get_basename(default_path.c_str());
    // A relative path leaves the folder alone: for "plan.hmi" the dirname is "."; a save still
    // proposes the name.
    if (g_path_is_absolute(default_path.c_str()))
        gtk_file_chooser_set_current_folder(chooser, folder);
    if (action == GTK_FILE_CHOOSER_ACTION_SAVE)
        gtk_file_chooser_set_current_name(chooser, name);
    // Both strings are newly allocated by GLib and are freed on every path past the early returns.
    g_free(folder);
    g_free(name);
}

// The heap state a chooser's response handler receives and deletes: the chooser to release and the
// completion to call.
template<typename Done>
struct ChooserState {
    GtkFileChooserNative* chooser;
    Done done;
};

// GTK hands over both the list and its strings; each string is copied and freed, then the list. No
// selection gives an empty vector.
std::vector<std::string> chosen_paths(GtkFileChooser* chooser)
{
    std::vector<std::string> paths;
    GSList* files = gtk_file_chooser_get_filenames(chooser);
    for (GSList* item = files; item; item = item->next) {
        paths.emplace_back(static_cast<char*>(item->data));
        g_free(item->data);
    }
    g_slist_free(files);
    return paths;
}

GtkFileChooserNative* make_chooser(GtkWindow* parent, FileDialogOptions const& options, GtkFileChooserAction action,
    char const* accept)
{
    // An empty title passes null, leaving the title to GTK.
    GtkFileChooserNative* chooser = gtk_file_chooser_native_new(options.title.empty() ? nullptr : options.title.c_str(),
        parent, action, accept, "_Cancel");
    add_filters(GTK_FILE_CHOOSER(chooser), options.filters);
    apply_default_path(GTK_FILE_CHOOSER(chooser), options.default_path, action);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
    return chooser;
}

}

void show_open_dialog(GtkWindow* parent, FileDialogOptions const& options,
    std::function<void(std::optional<std::vector<std::string>>)> done)
{
    // directory picks folders instead of files; multiple applies to either kind.
    auto const action = options.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
    GtkFileChooserNative* chooser = make_chooser(parent, options, action, "_Open");
    gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(chooser), options.multiple);
    using State = ChooserState<std::function<void(std::optional<std::vector<std::string>>)>>;
    // The unique_ptr frees the state however the handler returns. Any response but accept, cancel
    // or closing the chooser included, yields nullopt. The leading + turns the captureless lambda
    // into a plain function pointer for G_CALLBACK.
    g_signal_connect(chooser, "response", G_CALLBACK(+[](GtkNativeDialog* dialog, gint response, gpointer data) {
        std::unique_ptr<State> state(static_cast<State*>(data));
        if (response == GTK_RESPONSE_ACCEPT)
            state->done(chosen_paths(GTK_FILE_CHOOSER(dialog)));
        else
            state->done(std::nullopt);
        // Dropped last, after the paths have been read from the dialog.
        g_object_unref(state->chooser);
    }),
        (new State { chooser, std::move(done) }));
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

void show_save_dialog(GtkWindow* parent, FileDialogOptions const& options,
    std::function<void(std::optional<std::string>)> done)
{
    GtkFileChooserNative* chooser = make_chooser(parent, options, GTK_FILE_CHOOSER_ACTION_SAVE, "_Save");
    // GTK asks before an existing file is replaced, so an accepted path names an existing file
    // only if the user agreed.
    gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(chooser), TRUE);
    using State = ChooserState<std::function<void(std::optional<std::string>)>>;
    g_signal_connect(chooser, "response", G_CALLBACK(+[](GtkNativeDialog* dialog, gint response, gpointer data) {
        std::unique_ptr<State> state(static_cast<State*>(data));
        // A save yields at most one path: an accept that returns none reports nullopt like a
        // cancel, and otherwise only the first path is passed on.
        auto paths
            = response == GTK_RESPONSE_ACCEPT ? chosen_paths(GTK_FILE_CHOOSER(dialog)) : std::vector<std::string> {};
        if (paths.empty())
            state->done(std::nullopt);
        else
            state->done(paths.front());
        g_object_unref(state->chooser);
    }),
        (new State { chooser, std::move(done) }));
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

void show_message_dialog(GtkWindow* parent, MessageOptions const& options, std::function<void()> done)
{
    // Error and Warning map to their GTK types; every other kind shows as information.
    GtkMessageType const type = options.kind == MessageKind::Error ? GTK_MESSAGE_ERROR
        : options.kind == MessageKind::Warning                     ? GTK_MESSAGE_WARNING
                                                                   : GTK_MESSAGE_INFO;
    GtkWidget* dialog
        = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, type, GTK_BUTTONS_OK, "%s", options.message.c_str());
    if (!options.title.empty())
        gtk_window_set_title(GTK_WINDOW(dialog), options.title.c_str());
    // Every response, closing the window included, counts as dismissal; the response id is not
    // read.
    g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* self, gint, gpointer data) {
        std::unique_ptr<std::function<void()>> finished(static_cast<std::function<void()>*>(data));
        // The dialog is destroyed before the completion runs, so done may open another modal
        // dialog on the same parent.
        gtk_widget_destroy(GTK_WIDGET(self));
        (*finished)();
    }),
        new std::function<void()>(std::move(done)));
    gtk_widget_show(dialog);
}

void ask_yes_no(GtkWindow* parent, std::string const& question, std::function<void(bool)> done)
{
    GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION, GTK_BUTTONS_YES_NO, "%s",
        question.c_str());
    g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* self, gint response, gpointer data) {
        std::unique_ptr<std::function<void(bool)>> answered(static_cast<std::function<void(bool)>*>(data));
        gtk_widget_destroy(GTK_WIDGET(self));
        (*answered)(response == GTK_RESPONSE_YES);
    }),
        new std::function<void(bool)>(std::move(done)));
    gtk_widget_show(dialog);
}

void ask_to_leave_unsaved_changes(GtkWindow* parent, std::function<void(UnsavedChangesAnswer)> done)
{
    GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING, GTK_BUTTONS_NONE, "%s",
        "This project has unsaved changes.");
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s",
        "If you leave now, every change since the project was last saved is lost.");
    gtk_window_set_title(GTK_WINDOW(dialog), unsaved_changes_title);
    // Accept stands for leaving; any other response, closing the window included, maps to Stay.
    gtk_dialog_add_button(GTK_DIALOG(dialog), "_Leave and Discard Changes", GTK_RESPONSE_ACCEPT);
    gtk_dialog_add_button(GTK_DIALOG(dialog), "_Stay", GTK_RESPONSE_CANCEL);
    // Enter picks Stay.
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
    g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* self, gint response, gpointer data) {
        std::unique_ptr<std::function<void(UnsavedChangesAnswer)>> answered(
            static_cast<std::function<void(UnsavedChangesAnswer)>*>(data));
        gtk_widget_destroy(GTK_WIDGET(self));
        (*answered)(response == GTK_RESPONSE_ACCEPT ? UnsavedChangesAnswer::Leave : UnsavedChangesAnswer::Stay);
    }),
        new std::function<void(UnsavedChangesAnswer)>(std::move(done)));
    gtk_widget_show(dialog);
}

void tell_page_keeps_stopping(GtkWindow* parent, std::function<void()> done)
{
    // Always shown as an error; done runs through show_message_dialog when the user dismisses it.
    MessageOptions const message {
        .title = page_keeps_stopping_title,
        .message = "The designer keeps stopping, so it is not started again. Tesarin HMI Designer closes now; unsaved "
                   "changes are kept and offered back the next time you start it.",
        .kind = MessageKind::Error,
    };
    show_message_dialog(parent, message, std::move(done));
}

}
