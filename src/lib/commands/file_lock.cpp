#include "commands/file_lock.h"

#include "commands/file_work_stop.h"
#include "commands/os_error.h"
#include "commands/utf8.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>

namespace hmi::commands {

namespace {

using Clock = std::chrono::steady_clock;

// How long a wait pauses before it asks again for a lock another holds. The
// kernel's own wait (F_OFD_SETLKW) can be stopped neither by a time limit
// nor by the program's end, short of a signal, so the wait asks without
// waiting and pauses here, where a stop ends it.
constexpr std::chrono::milliseconds lock_retry_interval { 20 };

bool means_held_by_another(int error_number)
{
    return error_number == EAGAIN || error_number == EACCES;
}

// The answer of a save or a load that waited lock_wait_limit for the lock;
// `path` is the name the page gave.
std::string locked_by_another_program_text(std::string_view path)
{
    return with_invalid_bytes_replaced(path) + " is locked by another program";
}

enum class WithoutLocks { Fail, GoOn };

std::expected<void, std::string> wait_for_lock(int descriptor, short type, std::string_view path,
    WithoutLocks without_locks)
{
    struct flock whole_file {};
    whole_file.l_type = type;
    whole_file.l_whence = SEEK_SET;
    whole_file.l_start = 0;
    whole_file.l_len = 0;
    auto const give_up_at = Clock::now() + lock_wait_limit;
    while (fcntl(descriptor, F_OFD_SETLK, &whole_file) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == ENOLCK && without_locks == WithoutLocks::GoOn)
            return {};
        if (!means_held_by_another(errno))
            return os_failure(errno);
        auto const left = std::chrono::ceil<std::chrono::milliseconds>(give_up_at - Clock::now());
        if (left <= std::chrono::milliseconds::zero())
            return std::unexpected(locked_by_another_program_text(path));
        if (auto waited = pause_unless_stopped(static_cast<int>(std::min(left, lock_retry_interval).count())); !waited)
            return waited;
    }
    return {};
}

}

std::expected<void, std::string> wait_for_write_lock(int descriptor, std::string_view path)
{
    return wait_for_lock(descriptor, F_WRLCK, path, WithoutLocks::Fail);
}

std::expected<void, std::string> wait_for_read_lock(int descriptor, std::string_view path)
{
    return wait_for_lock(descriptor, F_RDLCK, path, WithoutLocks::GoOn);
}

}
