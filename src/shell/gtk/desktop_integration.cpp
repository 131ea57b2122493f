/*
 * Ties the program to the desktop through /proc and GLib. The running executable's path, read from
 * /proc/self/exe, feeds both a generated desktop entry that claims URL scheme handler types and an
 * execv restart. The command line is read back from /proc/self/cmdline. Failing steps return their
 * text in the expected instead of throwing.
 */
#include "shell/gtk/desktop_integration.h"

#include "shell/process_link.h"

#include <gio/gdesktopappinfo.h>
#include <glib.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace hmi::shell::gtk {

namespace {

std::string running_executable()
{
    // A failed read leaves path null and the result empty, which both callers report as "cannot
    // find the running program".
    gchar* path = g_file_read_link("/proc/self/exe", nullptr);
    std::string result = path ? path_from_process_link(path) : "";
    g_free(path);
    return result;
}

// A desktop entry's Exec argument, quoted as the entry format asks.
std::string quoted_exec_argument(std::string const& path)
{
    std::string out = "\"";
    for (char const c : path) {
        // Each of these four characters gets a backslash. For example, /opt/a$b becomes
        // "/opt/a\$b", quotes included.
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

}

std::expected<void, std::string> register_url_schemes(std::string const& identifier, std::string const& product_name,
    std::vector<std::string> const& schemes)
{
    std::string const executable = running_executable();
    if (executable.empty())
        return std::unexpected("cannot find the running program");
    std::string types;
    // For example, schemes {"hmi", "x"} give "x-scheme-handler/hmi;x-scheme-handler/x;", each type
    // ending with a semicolon.
    for (auto const& scheme : schemes)
        types += "x-scheme-handler/" + scheme + ";";

    gchar* folder = g_build_filename(g_get_user_data_dir(), "applications", nullptr);
    // The result is not checked; a folder that cannot be made shows up as the write failure below.
    g_mkdir_with_parents(folder, 0755);
    std::string const file_name = identifier + "-url-handler.desktop";
    gchar* path = g_build_filename(folder, file_name.c_str(), nullptr);
    // %u is where the desktop puts the opened URL. NoDisplay keeps the entry out of application
    // menus.
    std::string const entry = "[Desktop Entry]\nType=Application\nName=" + product_name + "\nExec="
        + quoted_exec_argument(executable) + " %u\nNoDisplay=true\nTerminal=false\nMimeType=" + types + "\n";
    GError* error = nullptr;
    bool const written = g_file_set_contents(path, entry.c_str(), static_cast<gssize>(entry.size()), &error);
    // folder is freed on both paths, while path is still needed to read the entry back.
    g_free(folder);
    if (!written) {
        std::string message = error ? error->message : "cannot write the desktop entry";
        g_clear_error(&error);
        g_free(path);
        return std::unexpected(message);
    }

    // The entry is loaded from the file just written, so the default handler set is exactly that
    // entry.
    GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(path);
    g_free(path);
    if (!info)
        return std::unexpected("the desktop does not read the program's desktop entry");
    for (auto const& scheme : schemes) {
        std::string const type = "x-scheme-handler/" + scheme;
        // Stops at the first scheme that fails; schemes set before it stay set.
        if (!g_app_info_set_as_default_for_type(G_APP_INFO(info), type.c_str(), &error)) {
            std::string message = error ? error->message : "cannot make the program the handler of " + type;
            g_clear_error(&error);
            g_object_unref(info);
            return std::unexpected(message);
        }
    }
    g_object_unref(info);
    return {};
}

std::expected<void, std::string> restart_executable()
{
    std::string const executable = running_executable();
    if (executable.empty())
        return std::unexpected("cannot find the running program");
    char* const arguments[] = { const_cast<char*>(executable.c_str()), nullptr };
    // execv returns only on failure; on success the new image replaces this process and nothing
    // after it runs.
    execv(executable.c_str(), arguments);
    // errno here is the one execv left.
    return std::unexpected(std::string("cannot restart the program: ") + std::strerror(errno));
}

std::vector<std::string> process_arguments()
{
    // The file holds each argument followed by a NUL byte.
    std::ifstream stream("/proc/self/cmdline", std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    std::vector<std::string> arguments;
    std::string const all = text.str();
    std::size_t start = 0;
    while (start < all.size()) {
        // For example, "prog\0url\0" yields "prog" and "url". After the last NUL, start reaches
        // the size, so no empty trailing argument is added; a final piece without a NUL is still
        // kept.
        auto const end = all.find('\0', start);
        arguments.push_back(all.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return arguments;
}

}
