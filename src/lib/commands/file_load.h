#pragma once

#include <cstddef>
#include <expected>
#include <string>

namespace hmi::commands {

inline constexpr char not_a_regular_file_text[] = "path is not a regular file";

// The largest file a load takes. The largest project the designer makes
// (20 screens of 250 widgets, every feature on) is about 1 MB, so this is
// far above any file it writes; and it keeps a load from taking the memory
// of the program and of the web process, which holds a project's text about
// seventy times over while the page reads it into its objects.
inline constexpr std::size_t load_size_limit = std::size_t { 16 } << 20;
inline constexpr char file_too_large_text[] = "file is larger than 16 MiB";
static_assert(load_size_limit == 16 * 1024 * 1024, "file_too_large_text names the limit");

// The whole content of the regular file at `path` (after following symbolic
// links), which must be UTF-8, with the texts the page shows on failure. It
// always answers: a pipe, a device or a socket is refused before anything is
// read, as it may never end or never send; a file larger than
// load_size_limit is refused before it is read, and one that grows past the
// limit while it is read is refused once the limit is passed; a file too
// large for the memory left fails instead of ending the process. It reads
// under a read lock, so that it never takes the half-written text of a save
// into the file, and a lock another program holds longer than
// lock_wait_limit fails the load (see wait_for_read_lock).
std::expected<std::string, std::string> load_text_file(std::string const& path);

}
