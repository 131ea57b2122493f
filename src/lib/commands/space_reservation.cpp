#include "commands/space_reservation.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hmi::commands {

namespace {

// Some file systems (NFS before 4.2, ext4 files without extents, ramfs, many
// FUSE ones) cannot reserve without writing, and the zero bytes that
// posix_fallocate would write instead would be taken for the old project's
// text by anyone who reads it meanwhile.
bool means_no_reservation(int error_number)
{
    return error_number == EOPNOTSUPP || error_number == ENOSYS;
}

}

std::expected<Reservation, int> reserve_space(int descriptor, std::size_t size)
{
    if (size == 0)
        return Reservation::Made;
    struct stat before {};
    if (fstat(descriptor, &before) != 0)
        return std::unexpected(errno);
    // Keeping the size leaves the reserved blocks past the end unseen, so a
    // reader of the file meanwhile finds the old text and nothing more.
    int result;
    do
        result = fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size));
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return Reservation::Made;
    int const error_number = errno;
    if (means_no_reservation(error_number))
        return Reservation::Unsupported;
    // A failed reservation may keep the blocks it got past the end (ext4
    // and XFS do), which a full disk cannot spare; cutting the file at its
    // own length frees them and changes no byte, only the modification time.
    // The reservation's error is the answer whether or not that works.
    if (size > static_cast<std::size_t>(before.st_size))
        (void)ftruncate(descriptor, before.st_size);
    return std::unexpected(error_number);
}

}
