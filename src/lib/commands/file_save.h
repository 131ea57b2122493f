#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace hmi::commands {

// Writes `data` as the whole content of the file at `path`, creating it
// when it does not exist, with the texts the page shows on failure.
//
// A regular file is replaced in one step by a complete new file where that
// keeps everything a writer into the file would have kept (owner, group,
// mode, ACL and extended attributes), so a failed or killed save leaves the
// previous content whole. Every other file (a pipe, a device, a file with
// further hard links, a file in a folder this process may not write, or one
// whose owner, group or attributes a new file cannot take over) is written
// in place. A regular file written in place is locked against other saves
// and loads, has its new size reserved before a byte changes (a save that
// does not fit leaves the old text) and is synced before the answer; only a
// kill or a power loss in the middle of its write can leave it mixed. A
// lock that another program holds for longer than lock_wait_limit fails the
// save with "PATH is locked by another program".
//
// The file at the end of the path's links is opened once, without following
// a link, and every fact the save goes by (type, links, owner, mode,
// attributes) comes from that descriptor; the new file goes into the folder
// it was found in. A link put in the file's place after it was looked at
// fails the save, so that the text never goes into a file that was not
// checked, nor takes over another file's owner and mode.
std::expected<void, std::string> save_whole_file(std::string const& path, std::string_view data);

}
