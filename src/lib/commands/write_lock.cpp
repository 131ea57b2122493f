#include "commands/write_lock.h"

#include "commands/file_work_stop.h"
#include "commands/os_error.h"

#include <cerrno>
#include <fcntl.h>

namespace hmi::commands {

namespace {

// How long a save waits before it asks again for a lock another holds. The
// kernel's own wait (F_OFD_SETLKW) cannot be stopped short of a signal, so
// the save asks without waiting and waits here, where a stop ends it.
constexpr int lock_retry_milliseconds = 20;

bool means_held_by_another(int error_number)
{
    return error_number == EAGAIN || error_number == EACCES;
}

}

std::expected<void, std::string> wait_for_write_lock(int descriptor)
{
    struct flock whole_file {};
    whole_file.l_type = F_WRLCK;
    whole_file.l_whence = SEEK_SET;
    whole_file.l_start = 0;
    whole_file.l_len = 0;
    while (fcntl(descriptor, F_OFD_SETLK, &whole_file) != 0) {
        if (errno == EINTR)
            continue;
        if (!means_held_by_another(errno))
            return os_failure(errno);
        if (auto waited = pause_unless_stopped(lock_retry_milliseconds); !waited)
            return waited;
    }
    return {};
}

}
