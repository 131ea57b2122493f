#include "commands/file_save.h"

#include "commands/broken_pipe_guard.h"
#include "commands/extended_attributes.h"
#include "commands/file_lock.h"
#include "commands/file_name.h"
#include "commands/file_work_stop.h"
#include "commands/link_target.h"
#include "commands/os_error.h"
#include "commands/replacement_file.h"
#include "commands/space_reservation.h"
#include "commands/unique_descriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hmi::commands {

namespace {

enum class Replacing { Done, WriteInPlaceInstead };

using ReplaceResult = std::expected<Replacing, std::string>;

// Refusals that only the way through a new name in the folder meets; writing
// into the target needs none, so the save goes that way instead and gives
// its answer.
bool is_refusal_of_a_new_name(int error_number)
{
    return error_number == EACCES || error_number == EPERM || error_number == EROFS || error_number == EBUSY
        || error_number == EXDEV;
}

ReplaceResult refused_or_failed(int error_number)
{
    if (is_refusal_of_a_new_name(error_number))
        return Replacing::WriteInPlaceInstead;
    return std::unexpected(os_error_text(error_number));
}

// The file a save goes to, looked at once: the folder it is in, its name
// there, and the file opened under that name (none when the name was free)
// with its status. Every later step works through these descriptors, so the
// file that is checked is the file that is written or replaced, whatever
// another program puts under the name meanwhile.
struct SaveTarget {
    UniqueDescriptor folder;
    std::string name;
    UniqueDescriptor file;
    struct stat status {};
};

// The folder, opened for reading where this process may, so that it can be
// synced; a folder it may only write into is opened as a bare path.
int open_directory(std::string const& directory)
{
    int const readable = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (readable >= 0 || errno != EACCES)
        return readable;
    return open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// A path that ends in a slash names a folder, which no save can write.
std::string name_in_folder(std::string const& target)
{
    std::string name = name_of(target);
    return name.empty() ? "." : name;
}

// `target` is the end of the page's path with its links followed, so its
// name was no link when it was looked at: it is opened without following
// one, and a link that another program has put there since fails the save
// instead of sending the text into the file it points to.
//
// The file is opened for writing, which also proves that this process may
// write it: a file it may not write is refused, never replaced by a rename.
// Opening without waiting answers at once for a pipe that has no reader,
// where a blocking open would hang the window. The descriptor stays
// non-blocking: a pipe or a device then takes bytes only as its reader reads
// them, and write_all waits for room where the program's end can stop it; a
// regular file is written whole regardless. The open does not truncate: a
// regular file keeps its old text until the new one is complete.
std::expected<SaveTarget, std::string> open_save_target(std::string const& target)
{
    UniqueDescriptor folder(open_directory(directory_of(target)));
    if (!folder.is_open())
        return os_failure(errno);
    std::string name = name_in_folder(target);
    UniqueDescriptor file(openat(folder.get(), name.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (!file.is_open() && errno != ENOENT)
        return os_failure(errno);
    struct stat status {};
    if (file.is_open() && fstat(file.get(), &status) != 0)
        return os_failure(errno);
    return SaveTarget { std::move(folder), std::move(name), std::move(file), status };
}

// A rename puts a new regular file with one name in place of the target:
// that is the same file to every reader only when the target is such a file
// too, and it needs the folder's permission where writing into the file
// needs only the file's (which the open proved).
bool rename_keeps_the_file(SaveTarget const& target)
{
    return S_ISREG(target.status.st_mode) && target.status.st_nlink == 1
        && faccessat(target.folder.get(), ".", W_OK | X_OK, AT_EACCESS) == 0;
}

bool has_owner_and_mode(int descriptor, struct stat const& previous)
{
    struct stat now {};
    return fstat(descriptor, &now) == 0 && now.st_uid == previous.st_uid && now.st_gid == previous.st_gid
        && (now.st_mode & 07777) == (previous.st_mode & 07777);
}

bool has_attributes(int descriptor, ExtendedAttributes const& attributes)
{
    auto const now = read_extended_attributes(descriptor);
    return now && *now == attributes;
}

// The new file takes over everything that says who may use the previous
// one, while it is still empty and has no name of its own (or a hidden one
// that only its owner may open, as it is created private):
// 1. The owner and group, first, as a change of owner clears the set-id
//    bits and a file capability.
// 2. The extended attributes, the access ACL among them, and no others (an
//    ACL that the folder's default ACL gave the new file could let in
//    someone the previous file kept out). Setting an ACL sets the
//    permission bits it implies, so from here on the file grants what the
//    previous one did. Attributes that the kernel lists to privileged
//    processes only (trusted.*) are out of an unprivileged save's sight:
//    it can neither copy nor miss them.
// 3. The permission bits, for the set-id and sticky bits that an ACL does
//    not hold. On a file with an ACL, chmod sets the ACL's mask from the
//    group bits; the previous file's group bits are its mask, so the ACL
//    stays as copied.
// 4. A check that the outcome equals the previous file in all of these,
//    as a file system may take a value and keep another.
// Only a privileged process may give a file away, or a group it is no
// member of, and some attributes (security labels, file capabilities) need
// privilege too: where any step is refused, the save writes into the file
// instead, which keeps them all.
bool take_over_the_file(int descriptor, struct stat const& previous, ExtendedAttributes const& attributes)
{
    if (fchown(descriptor, previous.st_uid, previous.st_gid) != 0)
        return false;
    if (!give_extended_attributes(descriptor, attributes))
        return false;
    if (fchmod(descriptor, previous.st_mode & 07777) != 0)
        return false;
    return has_owner_and_mode(descriptor, previous) && has_attributes(descriptor, attributes);
}

std::expected<void, std::string> write_all(int descriptor, std::string_view data)
{
    // A descriptor opened without waiting (a pipe or a device written in
    // place) takes bytes only as fast as its reader reads, which may be
    // never: the wait for room is one that the program's end can stop, and
    // the save then fails.
    while (!data.empty()) {
        ssize_t const written = write(descriptor, data.data(), data.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (auto room = wait_until_writable(descriptor); !room)
                return room;
            continue;
        }
        if (written < 0)
            return os_failure(errno);
        if (written == 0)
            return std::unexpected("failed to write whole buffer");
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

// A bare path cannot be synced (EBADF) and some file systems sync no
// folders (EINVAL); the rename stands either way.
std::expected<void, std::string> sync_directory(int directory)
{
    if (fsync(directory) == 0 || errno == EBADF || errno == EINVAL)
        return {};
    return os_failure(errno);
}

// 1. Decide whether a rename may replace the target at all, and read the
//    previous file's extended attributes; one this process may see but not
//    read (a user attribute of a file it may not read) cannot be copied.
// 2. Write the data into a new file in the target's folder that carries the
//    previous file's owner, mode and attributes, and sync it.
// 3. Rename it over the target, then sync the folder so that the new name
//    survives a power cut as well as the content.
// This way takes no lock: every rename puts one whole file under the name,
// so two saves this way, or one this way and one into the file, leave one
// whole text whatever their order.
ReplaceResult replace_whole_file(SaveTarget const& target, std::string_view data)
{
    bool const exists = target.file.is_open();
    if (exists && !rename_keeps_the_file(target))
        return Replacing::WriteInPlaceInstead;
    auto const attributes = exists ? read_extended_attributes(target.file.get()) : ExtendedAttributes();
    if (!attributes)
        return Replacing::WriteInPlaceInstead;

    // A new file gets read and write for everyone less the umask; the
    // replacement of an existing one starts private and then takes over its
    // bits, so its content is never readable by more than the previous file's.
    auto replacement = ReplacementFile::create(target.folder.get(), exists ? 0600 : 0666);
    if (!replacement)
        return refused_or_failed(replacement.error());
    if (exists && !take_over_the_file(replacement->descriptor(), target.status, *attributes))
        return Replacing::WriteInPlaceInstead;

    if (auto written = write_all(replacement->descriptor(), data); !written)
        return std::unexpected(std::move(written.error()));
    if (fsync(replacement->descriptor()) != 0)
        return std::unexpected(os_error_text(errno));
    if (auto replaced = replacement->replace(target.name); !replaced)
        return refused_or_failed(replaced.error());
    if (auto synced = sync_directory(target.folder.get()); !synced)
        return std::unexpected(std::move(synced.error()));
    return Replacing::Done;
}

// Where the file system cannot reserve space, the part of the new text
// beyond the old end goes first: it is the only part that takes new blocks,
// and where it does not fit, the file is cut back to its old length with
// the old text whole. The rest then overwrites blocks the file already has
// (unless the old file had holes, which a project file written by a program
// does not). Gives how many bytes at the end of `data` are written, and
// leaves the file offset at the start.
std::expected<std::size_t, std::string> write_beyond_old_end(int file, std::string_view data)
{
    struct stat status {};
    if (fstat(file, &status) != 0)
        return os_failure(errno);
    auto const old_size = static_cast<std::size_t>(status.st_size);
    if (data.size() <= old_size)
        return 0;
    if (lseek(file, status.st_size, SEEK_SET) < 0)
        return os_failure(errno);
    if (auto written = write_all(file, data.substr(old_size)); !written) {
        // The save's answer is the write's error whether or not this works.
        (void)ftruncate(file, status.st_size);
        return std::unexpected(std::move(written.error()));
    }
    if (lseek(file, 0, SEEK_SET) < 0)
        return os_failure(errno);
    return data.size() - old_size;
}

// A regular file written in place still ends with one whole text:
// 1. Wait for the write lock on the file, so that a second save into it
//    waits for this one's text to be whole before it starts.
// 2. Reserve the space of the new text before any byte changes, so that a
//    save that does not fit fails with the old text whole; where the file
//    system cannot reserve, write the part beyond the old end first
//    (write_beyond_old_end), which has the same effect.
// 3. Write the new text (or what of it is left) from the start.
// 4. Cut what the old text had beyond it.
// 5. Sync, so that the text is on the disk before the save answers.
// Once step 3 begins, the old text is being overwritten where it stands: a
// program killed (or a machine losing power) before step 5 leaves the start
// of the new text followed by the rest of the old one. No order of writes
// into one file avoids that; only the rename keeps the old text whole
// through a kill, which is why the save writes in place only where a
// rename would change who may use the file or what its other names show.
std::expected<void, std::string> rewrite_regular_file(int file, std::string_view data, std::string_view path)
{
    if (auto locked = wait_for_write_lock(file, path); !locked)
        return locked;
    auto const reserved = reserve_space(file, data.size());
    if (!reserved)
        return os_failure(reserved.error());
    std::string_view still_to_write = data;
    if (*reserved == Reservation::Unsupported) {
        auto written_first = write_beyond_old_end(file, data);
        if (!written_first)
            return std::unexpected(std::move(written_first.error()));
        still_to_write = data.substr(0, data.size() - *written_first);
    }
    if (auto written = write_all(file, still_to_write); !written)
        return written;
    if (ftruncate(file, static_cast<off_t>(data.size())) != 0)
        return os_failure(errno);
    if (fsync(file) != 0)
        return os_failure(errno);
    return {};
}

// A name that was free when the save looked is created here, with read and
// write for everyone less the umask; a file that another program has put
// there since is taken as it is now, and a link refused, as at the first look.
std::expected<void, std::string> create_in_place(SaveTarget& target)
{
    target.file = UniqueDescriptor(openat(target.folder.get(), target.name.c_str(),
        O_WRONLY | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!target.file.is_open())
        return os_failure(errno);
    if (fstat(target.file.get(), &target.status) != 0)
        return os_failure(errno);
    return {};
}

// A reader of a pipe that goes away meanwhile fails the save instead of
// ending the program. Neither locks, space nor length mean anything for a
// pipe or a device. `path` is the page's name of the file, for the answer.
std::expected<void, std::string> write_in_place(SaveTarget& target, std::string_view data, std::string_view path)
{
    BrokenPipeGuard const broken_pipe_fails_the_write;
    if (!target.file.is_open()) {
        if (auto created = create_in_place(target); !created)
            return created;
    }
    int const file = target.file.get();
    auto const written
        = S_ISREG(target.status.st_mode) ? rewrite_regular_file(file, data, path) : write_all(file, data);
    if (!written)
        return written;
    if (int const error_number = target.file.close_now(); error_number != 0)
        return os_failure(error_number);
    return {};
}

}

std::expected<void, std::string> save_whole_file(std::string const& path, std::string_view data)
{
    if (contains_nul(path))
        return std::unexpected(std::string(nul_in_file_name_text));
    auto const target = follow_symbolic_links(path);
    if (!target)
        return os_failure(target.error());
    auto opened = open_save_target(*target);
    if (!opened)
        return std::unexpected(std::move(opened.error()));
    auto const replaced = replace_whole_file(*opened, data);
    if (!replaced)
        return std::unexpected(replaced.error());
    if (*replaced == Replacing::WriteInPlaceInstead)
        return write_in_place(*opened, data, path);
    return {};
}

}
