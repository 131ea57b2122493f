/*
 * Implements UpdateFile over a descriptor from mkostemp: append writes pieces and counts them in
 * m_size, check_content maps those bytes read-only, and install sets the mode, syncs, closes and
 * renames. m_path doubles as the ownership flag: the destructor unlinks a non-empty path, and a
 * move or a successful install clears it. install closes the descriptor, so append and
 * check_content belong before it.
 */
#include "shell/plugins/update_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace hmi::shell {

namespace {

std::string system_error(std::string_view what, int error = errno)
{
    return std::string(what) + ": " + std::strerror(error);
}

}

std::expected<UpdateFile, std::string> UpdateFile::create_beside(std::filesystem::path const& target)
{
    // For /opt/app/run this gives /opt/app/.run.update-XXXXXX; mkostemp replaces the six X in
    // place, which is why path is a mutable string.
    std::string path = (target.parent_path() / ("." + target.filename().string() + ".update-XXXXXX")).string();
    // Close-on-exec, so a restart never hands the download to the new program.
    int const descriptor = mkostemp(path.data(), O_CLOEXEC);
    if (descriptor < 0)
        return std::unexpected(system_error("cannot write the update beside " + target.string()));
    return UpdateFile(descriptor, std::move(path), target);
}

UpdateFile::UpdateFile(int descriptor, std::string path, std::filesystem::path target)
    : m_descriptor(descriptor)
    , m_path(std::move(path))
    , m_target(std::move(target))
{
}

UpdateFile::UpdateFile(UpdateFile&& other) noexcept
    : m_descriptor(std::move(other.m_descriptor))
    , m_path(std::move(other.m_path))
    , m_target(std::move(other.m_target))
    , m_size(other.m_size)
{
    // Clearing the source's path keeps its destructor from removing the file the new object now
    // owns.
    other.m_path.clear();
}

UpdateFile::~UpdateFile()
{
    if (!m_path.empty())
        unlink(m_path.c_str());
}

std::expected<void, std::string> UpdateFile::append(std::string_view piece)
{
    while (!piece.empty()) {
        ssize_t const count = write(m_descriptor.get(), piece.data(), piece.size());
        // A write interrupted before writing anything is retried; a short write loops on with the
        // rest.
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return std::unexpected(system_error("cannot write the update"));
        piece.remove_prefix(static_cast<std::size_t>(count));
        m_size += static_cast<std::uint64_t>(count);
    }
    return {};
}

std::expected<void, std::string> UpdateFile::check_content(
    std::function<std::expected<void, std::string>(std::string_view)> const& check) const
{
    // A zero-length mapping fails, so an empty download is checked as an empty view without
    // mapping.
    if (m_size == 0)
        return check({});
    void* const mapped = mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, m_descriptor.get(), 0);
    if (mapped == MAP_FAILED)
        return std::unexpected(system_error("cannot read the update"));
    auto checked = check(std::string_view(static_cast<char const*>(mapped), m_size));
    munmap(mapped, m_size);
    return checked;
}

std::expected<void, std::string> UpdateFile::install()
{
    if (fchmod(m_descriptor.get(), 0755) != 0)
        return std::unexpected(system_error("cannot make the update executable"));
    // Synced before the rename, so the content is on disk before the target's name refers to it.
    if (fsync(m_descriptor.get()) != 0)
        return std::unexpected(system_error("cannot write the update"));
    if (int const error = m_descriptor.close_now(); error != 0)
        return std::unexpected(system_error("cannot write the update", error));
    if (rename(m_path.c_str(), m_target.c_str()) != 0)
        return std::unexpected(system_error("cannot install the update over " + m_target.string()));
    m_path.clear();
    return {};
}

}
