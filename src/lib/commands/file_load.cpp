#include "commands/file_load.h"

#include "commands/file_name.h"
#include "commands/os_error.h"
#include "commands/unique_descriptor.h"
#include "commands/utf8.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <sys/stat.h>

namespace hmi::commands {

namespace {

constexpr std::size_t read_chunk_size = 1 << 16;

// Reads up to the end, sized for the file's length at the start; a file
// that grows meanwhile is read on to its new end. Fails with the error
// number, a failed allocation included.
std::expected<std::string, int> read_to_end(int descriptor, off_t size_at_start)
{
    try {
        std::string content;
        content.reserve(static_cast<std::size_t>(size_at_start));
        char buffer[read_chunk_size];
        while (true) {
            ssize_t const count = read(descriptor, buffer, sizeof buffer);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0)
                return std::unexpected(errno);
            if (count == 0)
                return content;
            content.append(buffer, static_cast<std::size_t>(count));
        }
    } catch (std::bad_alloc const&) {
        return std::unexpected(ENOMEM);
    } catch (std::length_error const&) {
        return std::unexpected(ENOMEM);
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

    auto content = read_to_end(file.get(), status.st_size);
    if (!content)
        return os_failure(content.error());
    if (!is_valid_utf8(*content))
        return std::unexpected("stream did not contain valid UTF-8");
    return std::move(*content);
}

}
