#pragma once

#include <chrono>
#include <expected>
#include <string>
#include <string_view>

namespace hmi::commands {

// How long a save or a load waits for a lock that another program holds on
// the file. A save or a load of a project takes milliseconds, so a lock held
// longer than this belongs to a program that keeps the file for itself, and
// the page hears so instead of waiting without end.
inline constexpr std::chrono::seconds lock_wait_limit { 5 };

// Waits until this descriptor holds the write lock on its whole file, so
// that two saves into one file, from two programs or two threads of this
// one, take turns instead of writing through each other, and a load waits
// for the text to be whole. The lock belongs to the open file description
// (not to the process, as a POSIX record lock would), so it holds against
// other threads here too, and it ends with the descriptor's close. Another
// program's record locks (lockf, fcntl) and its open file description locks
// both hold it off.
//
// The wait ends after lock_wait_limit with "PATH is locked by another
// program" (PATH the name the page gave),
// and sooner when the program's end stops it (see StopSignal), with
// file_work_stopped_text. Any other failure gives the system's error text,
// among them ENOLCK where the file system cannot lock (an NFS server without
// its lock service): saving unlocked there could splice two saves' texts,
// and the answer tells the user why the save did not happen.
std::expected<void, std::string> wait_for_write_lock(int descriptor, std::string_view path);

// The same for a read lock, which any number of loads hold at once and which
// holds off a save in place until the load has its text. A file system that
// cannot lock at all is read unlocked, as refusing would leave its projects
// unreadable.
std::expected<void, std::string> wait_for_read_lock(int descriptor, std::string_view path);

}
