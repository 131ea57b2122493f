#include "commands/replacement_file.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <unistd.h>
#include <utility>

namespace hmi::commands {

namespace {

constexpr int max_name_attempts = 100;
constexpr int random_name_length = 12;

std::string fresh_name()
{
    static constexpr char name_characters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static thread_local std::mt19937_64 random { std::random_device {}() };
    std::uniform_int_distribution<std::size_t> pick(0, sizeof name_characters - 2);
    std::string name = ".hmi-save-";
    for (int i = 0; i < random_name_length; ++i)
        name.push_back(name_characters[pick(random)]);
    return name;
}

// Kernels and file systems without unnamed files answer one of these.
bool means_no_unnamed_files(int error_number)
{
    return error_number == EOPNOTSUPP || error_number == EISDIR;
}

// The kernel applies the umask (or the folder's default ACL) to `mode`, so
// the process-wide umask is never touched while other threads create files.
std::expected<int, int> open_unnamed(int directory, mode_t mode)
{
    int const descriptor = openat(directory, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (descriptor < 0)
        return std::unexpected(errno);
    return descriptor;
}

std::expected<std::pair<int, std::string>, int> open_named(int directory, mode_t mode)
{
    for (int attempt = 0; attempt < max_name_attempts; ++attempt) {
        std::string name = fresh_name();
        int const descriptor = openat(directory, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor >= 0)
            return std::pair { descriptor, std::move(name) };
        if (errno != EEXIST)
            return std::unexpected(errno);
    }
    return std::unexpected(EEXIST);
}

// An unnamed file gets a name through its /proc link, which any process may
// use; AT_EMPTY_PATH does the same without /proc but needs privilege.
int link_descriptor(int descriptor, int directory, std::string const& name)
{
    std::string const proc_link = "/proc/self/fd/" + std::to_string(descriptor);
    if (linkat(AT_FDCWD, proc_link.c_str(), directory, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    if (errno != ENOENT)
        return errno;
    if (linkat(descriptor, "", directory, name.c_str(), AT_EMPTY_PATH) == 0)
        return 0;
    return errno;
}

}

ReplacementFile::ReplacementFile(int directory, int descriptor, std::string name)
    : m_directory(directory)
    , m_descriptor(descriptor)
    , m_name(std::move(name))
{
}

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : m_directory(other.m_directory)
    , m_descriptor(std::exchange(other.m_descriptor, -1))
    , m_name(std::move(other.m_name))
{
    other.m_name.clear();
}

ReplacementFile::~ReplacementFile()
{
    if (!m_name.empty())
        unlinkat(m_directory, m_name.c_str(), 0);
    if (m_descriptor >= 0)
        close(m_descriptor);
}

std::expected<ReplacementFile, int> ReplacementFile::create(int directory, mode_t mode)
{
    auto unnamed = open_unnamed(directory, mode);
    if (unnamed)
        return ReplacementFile(directory, *unnamed, {});
    if (!means_no_unnamed_files(unnamed.error()))
        return std::unexpected(unnamed.error());
    auto named = open_named(directory, mode);
    if (!named)
        return std::unexpected(named.error());
    return ReplacementFile(directory, named->first, std::move(named->second));
}

std::expected<void, int> ReplacementFile::link_under_fresh_name()
{
    for (int attempt = 0; attempt < max_name_attempts; ++attempt) {
        std::string name = fresh_name();
        int const error_number = link_descriptor(m_descriptor, m_directory, name);
        if (error_number == 0) {
            m_name = std::move(name);
            return {};
        }
        if (error_number != EEXIST)
            return std::unexpected(error_number);
    }
    return std::unexpected(EEXIST);
}

// Linux cannot link a file over an existing name, so the unnamed file gets a
// fresh hidden name first and the rename then replaces the target in one
// step; only between those two calls does the file have a name of its own.
std::expected<void, int> ReplacementFile::replace(std::string const& name)
{
    if (m_name.empty()) {
        if (auto linked = link_under_fresh_name(); !linked)
            return linked;
    }
    if (renameat(m_directory, m_name.c_str(), m_directory, name.c_str()) != 0)
        return std::unexpected(errno);
    m_name.clear();
    return {};
}

}
