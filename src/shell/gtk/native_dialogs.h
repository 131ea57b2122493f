#pragma once

#include "shell/platform.h"

#include <gtk/gtk.h>

namespace hmi::shell::gtk {

// Native file choosers and message boxes over the given window; each calls
// its completion once, on the main loop, when the user answers.
void show_open_dialog(GtkWindow* parent, FileDialogOptions const& options,
    std::function<void(std::optional<std::vector<std::string>>)> done);
void show_save_dialog(GtkWindow* parent, FileDialogOptions const& options,
    std::function<void(std::optional<std::string>)> done);
void show_message_dialog(GtkWindow* parent, MessageOptions const& options, std::function<void()> done);
// A yes/no question; done gets true for yes.
void ask_yes_no(GtkWindow* parent, std::string const& question, std::function<void(bool)> done);

// The title of the question below, by which a person (or a test) tells it.
inline constexpr char const* unsaved_changes_title = "Unsaved Changes";
enum class UnsavedChangesAnswer { Leave, Stay };
// Asks whether to leave the page and lose its unsaved changes. Staying is
// the default and what closing the question means, so only a deliberate
// choice throws work away.
void ask_to_leave_unsaved_changes(GtkWindow* parent, std::function<void(UnsavedChangesAnswer)> done);

// The title of the message below, by which a person (or a test) tells it.
inline constexpr char const* page_keeps_stopping_title = "Designer Stopped";
// Tells the user that the designer's page keeps stopping and will not be
// loaded again, and that the unsaved work waits for the next start; done
// runs once the message is dismissed.
void tell_page_keeps_stopping(GtkWindow* parent, std::function<void()> done);

}
