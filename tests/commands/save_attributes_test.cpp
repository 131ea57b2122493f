// A save keeps who may read and write the file: its access ACL and its
// extended attributes come through as they were, and a folder's default ACL
// grants nobody access the file did not give. Where the save cannot copy
// them it writes into the file, which keeps them.

#include "child_process.h"
#include "file_fixture.h"

#include <cstdint>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace {

using hmi::testing::FileCommands;
using hmi::testing::nobody_gid;
using hmi::testing::nobody_uid;
namespace fs = std::filesystem;

// The text each case saves over "old text"; the test then reads it back from the target.
std::string const new_text = "{\"screens\":[\"new\"]}";

// The kernel's form of a POSIX ACL as an extended attribute: a version
// word, then one little-endian tag, permission and id per entry, sorted by
// tag and id.
struct AclEntry {
    std::uint16_t tag;
    std::uint16_t permissions;
    std::uint32_t id;
};
// Tag values in the kernel's ACL form; each entry's tag says whose access its permission sets.
constexpr std::uint16_t owning_user = 0x01, named_user = 0x02, owning_group = 0x04, mask = 0x10, others = 0x20;
// The id for every entry other than a named user, whose id is the user's uid.
constexpr std::uint32_t no_id = 0xFFFFFFFF;
// Permission bits as in a mode: read 4, write 2, execute 1, so 6 is read and write and 5 is read
// and execute.
constexpr std::uint16_t read_write = 6, read_execute = 5, all_permissions = 7, no_permission = 0;

std::string acl_attribute(std::initializer_list<AclEntry> entries)
{
    std::string bytes;
    // Appends the low size bytes of value, lowest first: append(0x0102, 2) pushes 0x02, then 0x01.
    auto const append = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    // The version word, in four bytes; each entry after it takes 2 + 2 + 4 = 8 bytes, so five
    // entries make 44 bytes.
    append(2, 4);
    for (auto const& entry : entries) {
        append(entry.tag, 2);
        append(entry.permissions, 2);
        append(entry.id, 4);
    }
    return bytes;
}

// A group and a member uid given only as numbers; access_of runs a child as them, so the owning
// group's permission decides their access.
constexpr gid_t project_group = 4242;
constexpr uid_t project_group_member = 4243;

// Lists the names, NUL-separated, with llistxattr and reads each value with lgetxattr, neither
// following a symlink; a failed list gives an empty map.
std::map<std::string, std::string> attributes_of(std::string const& path)
{
    std::map<std::string, std::string> attributes;
    std::string names(65536, '\0');
    ssize_t const length = llistxattr(path.c_str(), names.data(), names.size());
    // Each name ends at its NUL: for "user.a\0user.b\0" the length is 14 and names start at 0 and
    // 7.
    for (std::size_t start = 0; length > 0 && start < static_cast<std::size_t>(length);) {
        std::string const name = names.c_str() + start;
        start += name.size() + 1;
        std::string value(65536, '\0');
        ssize_t const size = lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
        // A failed read (size -1) leaves an empty value rather than a negative resize.
        value.resize(static_cast<std::size_t>(std::max<ssize_t>(size, 0)));
        attributes[name] = value;
    }
    return attributes;
}

// "rw", "r-", "-w" or "--" for what `user` of `group` may open the file for.
std::string access_of(std::string const& path, uid_t user, gid_t group)
{
    hmi::testing::ChildSetting setting;
    setting.user = user;
    setting.group = group;
    return hmi::testing::run_in_child([&] {
        auto const may_open = [&](int flags) {
            int const file = open(path.c_str(), flags | O_CLOEXEC);
            if (file >= 0)
                close(file);
            return file >= 0;
        };
        return std::string(may_open(O_RDONLY) ? "r" : "-") + (may_open(O_WRONLY) ? "w" : "-");
    }, setting);
}

// Everything the save must keep, compared as a whole by the defaulted operator==, so a change in
// mode, owner, any attribute or either user's access fails the check.
struct Holder {
    mode_t mode;
    uid_t owner;
    gid_t group;
    std::map<std::string, std::string> attributes;
    std::string access_of_nobody;
    std::string access_of_group_member;

    bool operator==(Holder const&) const = default;
};

std::ostream& operator<<(std::ostream& out, Holder const& holder)
{
    // The mode prints in octal; std::dec turns the ids back to decimal.
    out << std::oct << holder.mode << std::dec << " " << holder.owner << ":" << holder.group << " nobody "
        << holder.access_of_nobody << ", group member " << holder.access_of_group_member << ",";
    for (auto const& [name, value] : holder.attributes)
        out << " " << name << "(" << value.size() << " bytes)";
    return out;
}

Holder holder_of(std::string const& path)
{
    struct stat status {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0);
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file
    // type.
    return { status.st_mode & 07777, status.st_uid, status.st_gid, attributes_of(path),
        access_of(path, nobody_uid, nobody_gid), access_of(path, project_group_member, project_group) };
}

struct AttributeCase {
    char const* name;
    mode_t mode;
    // Empty for none.
    std::string file_acl;
    std::string folder_default_acl;
    bool named_attributes;
};

TEST_F(FileCommands, SaveKeepsTheAclAndExtendedAttributesAndWidensNoAccess)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to set trusted attributes and to check access as other users";
    AttributeCase const cases[] = {
        { "an ACL that lets one user in and keeps the owning group out", 0600,
            acl_attribute({ { owning_user, read_write, no_id }, { named_user, read_write, nobody_uid },
                { owning_group, no_permission, no_id }, { mask, read_write, no_id },
                { others, no_permission, no_id } }),
            "", true },
        { "no ACL, in a folder whose default ACL lets one user in", 0640, "",
            acl_attribute({ { owning_user, all_permissions, no_id }, { named_user, read_write, nobody_uid },
                { owning_group, read_execute, no_id }, { mask, all_permissions, no_id },
                { others, no_permission, no_id } }),
            false },
        { "user and trusted attributes", 0644, "", "", true },
    };
    for (auto const& row : cases) {
        SCOPED_TRACE(row.name);
        std::string const folder = path(row.name);
        std::string const target = folder + "/project.thmi";
        fs::create_directories(folder);
        // Set before the target is written, so the new file takes the default over as its access
        // ACL.
        if (!row.folder_default_acl.empty()) {
            ASSERT_EQ(setxattr(folder.c_str(), "system.posix_acl_default", row.folder_default_acl.data(),
                          row.folder_default_acl.size(), 0),
                0);
        }
        write_raw(target, "old text");
        // The file was made after the folder's default ACL and took it over.
        removexattr(target.c_str(), "system.posix_acl_access");
        // Owned by root and project_group, so a member's access comes from the owning group's
        // entry or mode bits, not from being the owner.
        ASSERT_EQ(chown(target.c_str(), 0, project_group), 0);
        ASSERT_EQ(chmod(target.c_str(), row.mode), 0);
        if (!row.file_acl.empty()) {
            ASSERT_EQ(setxattr(target.c_str(), "system.posix_acl_access", row.file_acl.data(), row.file_acl.size(), 0),
                0);
        }
        if (row.named_attributes) {
            // The value holds a NUL and a 0xFF byte, so its length is given and it is compared as
            // bytes.
            std::string const bytes("\0\x01\xFFlabel", 8);
            ASSERT_EQ(setxattr(target.c_str(), "user.origin", "designer", 8, 0), 0);
            ASSERT_EQ(setxattr(target.c_str(), "user.bytes", bytes.data(), bytes.size(), 0), 0);
            ASSERT_EQ(setxattr(target.c_str(), "trusted.note", "kept", 4, 0), 0);
        }
        Holder const before = holder_of(target);

        EXPECT_EQ(save_outcome(target, new_text), "saved");
        EXPECT_EQ(read_raw(target), new_text);
        // Mode, owner, attributes and both users' access must match what they were before the
        // save.
        EXPECT_EQ(holder_of(target), before);
        // Only the target may be left in the folder, so no temporary file stays behind.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    }
}

// Reading a user attribute needs read permission, which the owner of a
// write-only file lacks: the save cannot copy it and writes in place.
TEST_F(FileCommands, SaveWritesInPlaceWhereItCannotCopyAnAttribute)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to save as the user nobody";
    std::string const folder = path("nobody's folder");
    std::string const target = folder + "/project.thmi";
    fs::create_directories(folder);
    write_raw(target, "old text");
    ASSERT_EQ(setxattr(target.c_str(), "user.origin", "designer", 8, 0), 0);
    // The folder belongs to nobody, so a save run as nobody could make a file in it.
    ASSERT_EQ(chown(folder.c_str(), nobody_uid, nobody_gid), 0);
    ASSERT_EQ(chown(target.c_str(), nobody_uid, nobody_gid), 0);
    // Write-only for its owner: nobody can open it to write but cannot read its user attribute.
    ASSERT_EQ(chmod(target.c_str(), 0200), 0);
    struct stat before {};
    ASSERT_EQ(stat(target.c_str(), &before), 0);

    hmi::testing::ChildSetting as_nobody;
    as_nobody.user = nobody_uid;
    as_nobody.group = nobody_gid;
    EXPECT_EQ(hmi::testing::run_in_child([&] { return save_outcome(target, new_text); }, as_nobody), "saved");

    struct stat after {};
    ASSERT_EQ(stat(target.c_str(), &after), 0);
    // The same inode shows the save wrote into the file instead of replacing it.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(read_raw(target), new_text);
    // Read back as root, the attribute the save could not copy is still there.
    EXPECT_EQ(attributes_of(target), (std::map<std::string, std::string> { { "user.origin", "designer" } }));
}

}
