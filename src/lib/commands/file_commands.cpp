#include "commands/file_commands.h"

#include "commands/arguments.h"
#include "commands/utf8.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace hmi::commands {

namespace {

constexpr int max_symbolic_links = 40;
constexpr int max_temporary_name_attempts = 100;
constexpr int temporary_name_length = 12;

std::string os_error_text(int error_number)
{
    return std::system_category().message(error_number) + " (os error " + std::to_string(error_number) + ")";
}

std::unexpected<std::string> os_failure(int error_number)
{
    return std::unexpected(os_error_text(error_number));
}

bool contains_nul(std::string_view path)
{
    return path.find('\0') != std::string_view::npos;
}

std::string directory_of(std::string const& path)
{
    auto const slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Follows symbolic links so that a save replaces the file a link points
// to, not the link itself.
std::expected<std::string, int> final_target(std::string path)
{
    for (int hops = 0; hops < max_symbolic_links; ++hops) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        std::string link(PATH_MAX, '\0');
        ssize_t const length = readlink(path.c_str(), link.data(), link.size());
        if (length < 0)
            return std::unexpected(errno);
        link.resize(static_cast<std::size_t>(length));
        path = link.starts_with('/') ? link : directory_of(path) + "/" + link;
    }
    return std::unexpected(ELOOP);
}

// A name beside the target that no file has yet, created with `mode`. The
// kernel applies the umask (or the directory's default ACL) to the mode, so
// the process-wide umask is never touched while other threads create files.
std::expected<int, int> create_temporary(std::string& temporary, std::string const& directory, mode_t mode)
{
    static constexpr char name_characters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof name_characters - 2);
    for (int attempt = 0; attempt < max_temporary_name_attempts; ++attempt) {
        temporary = directory + "/.hmi-save-";
        for (int i = 0; i < temporary_name_length; ++i)
            temporary.push_back(name_characters[pick(random)]);
        int const descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor >= 0)
            return descriptor;
        if (errno != EEXIST)
            return std::unexpected(errno);
    }
    return std::unexpected(EEXIST);
}

// The status of the file the save replaces, none for a new file. An
// existing file is only replaced when this process may write to it, as
// opening it for writing would demand: the rename alone needs only the
// folder's permission, and would replace a file that was made read-only.
std::expected<std::optional<struct stat>, int> existing_target(std::string const& target)
{
    struct stat status {};
    if (stat(target.c_str(), &status) != 0)
        return std::nullopt;
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return std::unexpected(errno);
    return status;
}

// The replacement keeps the previous file's permission bits and, where we
// may, its owner.
void take_over_attributes(int descriptor, struct stat const& previous)
{
    fchmod(descriptor, previous.st_mode & 07777);
    if (fchown(descriptor, previous.st_uid, previous.st_gid) != 0) {
        // Only a privileged process may hand a file to another owner; the
        // content matters more than the owner, so the save goes on.
    }
}

std::expected<void, std::string> write_all(int descriptor, std::string_view data)
{
    while (!data.empty()) {
        ssize_t const written = write(descriptor, data.data(), data.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return os_failure(errno);
        if (written == 0)
            return std::unexpected("failed to write whole buffer");
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

}

std::expected<void, std::string> write_file_replacing(std::string const& path, std::string_view data)
{
    if (contains_nul(path))
        return std::unexpected("file name contained an unexpected NUL byte");
    auto target = final_target(path);
    if (!target)
        return os_failure(target.error());

    // The data goes into a new file beside the target, which replaces the
    // target only once it is complete and on disk: a failed save leaves the
    // previous file as it was.
    auto const previous = existing_target(*target);
    if (!previous)
        return os_failure(previous.error());
    // A new file gets read and write for everyone less the umask; the
    // replacement of an existing one starts private and then takes over its
    // bits, so its content is never readable by more than the previous file's.
    std::string temporary;
    auto const descriptor = create_temporary(temporary, directory_of(*target), *previous ? 0600 : 0666);
    if (!descriptor)
        return os_failure(descriptor.error());
    if (*previous)
        take_over_attributes(*descriptor, **previous);

    auto result = write_all(*descriptor, data);
    if (result && fsync(*descriptor) != 0)
        result = os_failure(errno);
    if (close(*descriptor) != 0 && result)
        result = os_failure(errno);
    if (result && rename(temporary.c_str(), target->c_str()) != 0)
        result = os_failure(errno);
    if (!result)
        unlink(temporary.c_str());
    return result;
}

std::expected<std::string, std::string> read_text_file(std::string const& path)
{
    if (contains_nul(path))
        return std::unexpected("file name contained an unexpected NUL byte");
    int const descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return os_failure(errno);

    std::string content;
    struct stat status {};
    if (fstat(descriptor, &status) == 0 && status.st_size > 0)
        content.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[1 << 16];
    while (true) {
        ssize_t const count = read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            int const error_number = errno;
            close(descriptor);
            return os_failure(error_number);
        }
        if (count == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(count));
    }
    close(descriptor);
    if (!is_valid_utf8(content))
        return std::unexpected("stream did not contain valid UTF-8");
    return content;
}

Answer save_project_data(CommandCall const& call)
{
    auto path = read_text_argument(call, "path");
    if (!path)
        return std::unexpected(std::move(path.error()));
    auto data = read_text_argument(call, "data");
    if (!data)
        return std::unexpected(std::move(data.error()));
    if (auto written = write_file_replacing(*path, *data); !written)
        return std::unexpected(std::move(written.error()));
    return json::Value(json::Null {});
}

Answer load_project_data(CommandCall const& call)
{
    auto path = read_text_argument(call, "path");
    if (!path)
        return std::unexpected(std::move(path.error()));
    auto content = read_text_file(*path);
    if (!content)
        return std::unexpected(std::move(content.error()));
    return json::Value(std::move(*content));
}

}
