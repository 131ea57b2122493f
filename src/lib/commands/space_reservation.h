#pragma once

#include <cstddef>
#include <expected>

namespace hmi::commands {

enum class Reservation { Made, Unsupported };

// Makes the file system set aside the blocks for the first `size` bytes of
// the file, without changing its length or a byte of its content, so that
// writing them afterwards cannot fail for want of space. Fails with the
// error number (ENOSPC, EDQUOT) and then leaves the file as it was; a file
// system that cannot reserve space answers Unsupported, and the caller
// makes sure of the space another way. On a copy-on-write file system
// (btrfs) an overwrite of blocks that hold data takes new ones, which no
// reservation covers: there a full disk can still fail a save midway.
std::expected<Reservation, int> reserve_space(int descriptor, std::size_t size);

}
