#include "commands/write_lock.h"

#include <cerrno>
#include <fcntl.h>

namespace hmi::commands {

std::expected<void, int> wait_for_write_lock(int descriptor)
{
    struct flock whole_file {};
    whole_file.l_type = F_WRLCK;
    whole_file.l_whence = SEEK_SET;
    whole_file.l_start = 0;
    whole_file.l_len = 0;
    while (fcntl(descriptor, F_OFD_SETLKW, &whole_file) != 0) {
        if (errno != EINTR)
            return std::unexpected(errno);
    }
    return {};
}

}
