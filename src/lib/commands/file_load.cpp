#include "commands/file_load.h"

#include "commands/file_lock.h"
#include "commands/file_name.h"
#include "commands/os_error.h"
#include "commands/unique_descriptor.h"
#include "commands/utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <sys/stat.h>

namespace hmi::commands {

namespace {

constexpr std::size_t read_chunk_size = 1 << 16;

bool is_past_the_limit(off_t size)
{
    return static_cast<std::uintmax_t>(size) > load_size_limit;
}

// Reads up to the end, but never more than one byte past load_size_limit:
// the size at the start only sizes the text (with room for the byte that
// shows a file has grown past the limit), as a file that grows meanwhile is
// read on to its new end, and one that kept growing would otherwise be read
// until the memory ran out. Fails with the page's text, a failed allocation
// included.
std::expected<std::string, std::string> read_to_end_within_limit(int descriptor, std::size_t size_at_start)
{
    try {
        std::string content;
        content.reserve(size_at_start + 1);
        char buffer[read_chunk_size];
        while (content.size() <= load_size_limit) {
            std::size_t const wanted = std::min(sizeof buffer, load_size_limit + 1 - content.size());
            ssize_t const count = read(descriptor, buffer, wanted);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0)
                return os_failure(errno);
            if (count == 0)
                return content;
            content.append(buffer, static_cast<std::size_t>(count));
        }
        return std::unexpected(file_too_large_text);
    } catch (std::bad_alloc const&) {
        return os_failure(ENOMEM);
    } catch (std::length_error const&) {
        return os_failure(ENOMEM);
    }
}

}

std::expected<std::string, std::string> load_text_file(std::string const& path)
{
    if (contains_nul(path))
        return std::unexpected(std::string(nul_in_file_name_text));
    // Opening a pipe without a writer would wait for one; without waiting,
    // the type check below refuses it at once.
    UniqueDescriptor const file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.is_open())
        return os_failure(errno);
    struct stat status {};
    if (fstat(file.get(), &status) != 0)
        return os_failure(errno);
    if (S_ISDIR(status.st_mode))
        return os_failure(EISDIR);
    if (!S_ISREG(status.st_mode))
        return std::unexpected(not_a_regular_file_text);
    // A save into the file itself (through this name or another link to it)
    // holds the write lock while its text is part old and part new, and may
    // have changed the size by the time the lock is had.
    if (auto locked = wait_for_read_lock(file.get(), path); !locked)
        return std::unexpected(std::move(locked.error()));
    if (fstat(file.get(), &status) != 0)
        return os_failure(errno);
    if (is_past_the_limit(status.st_size))
        return std::unexpected(file_too_large_text);

    auto content = read_to_end_within_limit(file.get(), static_cast<std::size_t>(status.st_size));
    if (!content)
        return content;
    if (!is_valid_utf8(*content))
        return std::unexpected("stream did not contain valid UTF-8");
    return content;
}

}
