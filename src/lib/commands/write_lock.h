#pragma once

#include <expected>
#include <string>

namespace hmi::commands {

// Waits until this descriptor holds the write lock on its whole file, so
// that two saves into one file, from two programs or two threads of this
// one, take turns instead of writing through each other. The lock belongs
// to the open file description (not to the process, as a POSIX record lock
// would), so it holds against other threads here too, and it ends with the
// descriptor's close.
//
// Another program may hold its lock for as long as it likes, so the wait is
// one the program's end can stop (see StopSignal): it then gives
// file_work_stopped_text. Any other failure gives the system's error text,
// among them ENOLCK where the file system cannot lock (an NFS server without
// its lock service): saving unlocked there could splice two saves' texts,
// and the answer tells the user why the save did not happen.
std::expected<void, std::string> wait_for_write_lock(int descriptor);

}
