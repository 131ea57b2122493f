#pragma once

#include <expected>
#include <string>
#include <vector>

namespace hmi::commands {

// One extended attribute of a file: user.* ones that programs attach, the
// access ACL (system.posix_acl_access) in the kernel's own form, security
// labels and the like. Their values are bytes, not text.
struct ExtendedAttribute {
    std::string name;
    std::string value;

    bool operator==(ExtendedAttribute const&) const = default;
};

// Sorted by name, so that two files' sets compare as lists.
using ExtendedAttributes = std::vector<ExtendedAttribute>;

// Every attribute that this process may see on the open file, or the error
// number of the first one it may list but not read. A file system without
// extended attributes has none.
std::expected<ExtendedAttributes, int> read_extended_attributes(int descriptor);

// Makes the open file carry exactly `wanted`: sets those that differ and
// removes those it has beyond them (such as an ACL taken over from the
// folder's default ACL). Fails with the first error number, the file then
// carrying some of the changes.
std::expected<void, int> give_extended_attributes(int descriptor, ExtendedAttributes const& wanted);

}
