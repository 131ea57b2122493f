#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hmi::shell {

struct FileFilter {
    std::string name;
    std::vector<std::string> extensions;
};

struct FileDialogOptions {
    std::string title;
    std::vector<FileFilter> filters;
    std::string default_path;
    bool multiple = false;
    bool directory = false;
};

enum class MessageKind { Info, Warning, Error };

struct MessageOptions {
    std::string title;
    std::string message;
    MessageKind kind = MessageKind::Info;
};

// What answers "unsupported platform" from register_url_schemes, which the
// set-up hook takes as no failure.
inline constexpr std::string_view unsupported_platform_text = "unsupported platform";

// The native services the plug-ins use, provided by the platform backend.
// Every function is called on the main thread and calls its completion
// there.
class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    // The chosen paths, or nothing when the user cancels.
    virtual void show_open_dialog(FileDialogOptions const& options,
        std::function<void(std::optional<std::vector<std::string>>)> done)
        = 0;
    virtual void show_save_dialog(FileDialogOptions const& options,
        std::function<void(std::optional<std::string>)> done)
        = 0;
    virtual void show_message(MessageOptions const& options, std::function<void()> done) = 0;

    // Makes the system open URLs of these schemes with this program.
    virtual std::expected<void, std::string> register_url_schemes(std::vector<std::string> const& schemes) = 0;
    // Each time the system hands the program URLs, in the order given.
    virtual void on_opened_urls(std::function<void(std::vector<std::string> const&)> handler) = 0;

    // Replaces the running program with a fresh start of its executable.
    virtual std::expected<void, std::string> restart_process() = 0;
    virtual void exit_process(int status) = 0;
};

}
