#pragma once

#include <expected>

namespace hmi::commands {

// Waits until this descriptor holds the write lock on its whole file, so
// that two saves into one file, from two programs or two threads of this
// one, take turns instead of writing through each other. The lock belongs
// to the open file description (not to the process, as a POSIX record lock
// would), so it holds against other threads here too, and it ends with the
// descriptor's close. Fails with the error number, among them ENOLCK where
// the file system cannot lock (an NFS server without its lock service):
// saving unlocked there could splice two saves' texts, and the answer tells
// the user why the save did not happen.
std::expected<void, int> wait_for_write_lock(int descriptor);

}
