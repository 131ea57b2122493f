/*
 * Reads every extended attribute of an open descriptor into a list sorted by name, and brings a
 * descriptor's attributes to a wanted list. Listing names and reading values share one loop that
 * asks for the size and then fills a buffer. A file system without attribute support reads as an
 * empty list.
 */
#include "commands/extended_attributes.h"

#include <algorithm>
#include <cerrno>
#include <sys/xattr.h>

namespace hmi::commands {

namespace {

// Both codes are checked because a platform may give them different values.
bool means_no_attributes(int error_number)
{
    return error_number == ENOTSUP || error_number == EOPNOTSUPP;
}

// Asks `query(buffer, size)` first for the size and then for the bytes,
// again when they grew in between (ERANGE), as the attribute calls want.
template<typename Query>
std::expected<std::string, int> read_sized(Query const& query)
{
    for (;;) {
        ssize_t const size = query(nullptr, 0);
        if (size < 0)
            return std::unexpected(errno);
        // An empty list or value answers at once, with no second call.
        if (size == 0)
            return std::string();
        std::string bytes(static_cast<std::size_t>(size), '\0');
        ssize_t const read = query(bytes.data(), bytes.size());
        // The second call may return fewer bytes than reported, so the buffer is cut to what was
        // read.
        if (read >= 0) {
            bytes.resize(static_cast<std::size_t>(read));
            return bytes;
        }
        if (errno != ERANGE)
            return std::unexpected(errno);
    }
}

// The list is names, each ended by a NUL.
std::vector<std::string> split_names(std::string const& list)
{
    std::vector<std::string> names;
    // "user.a\0user.b\0" yields user.a and user.b; empty names between doubled NULs are skipped.
    for (std::size_t start = 0; start < list.size();) {
        std::size_t const end = list.find('\0', start);
        std::size_t const stop = end == std::string::npos ? list.size() : end;
        if (stop > start)
            names.push_back(list.substr(start, stop - start));
        start = stop + 1;
    }
    return names;
}

template<typename List, typename Get>
std::expected<ExtendedAttributes, int> read_all(List const& list, Get const& get)
{
    auto const names = read_sized(list);
    if (!names && means_no_attributes(names.error()))
        return ExtendedAttributes();
    if (!names)
        return std::unexpected(names.error());
    ExtendedAttributes attributes;
    for (auto& name : split_names(*names)) {
        auto value = read_sized([&](char* buffer, std::size_t size) { return get(name.c_str(), buffer, size); });
        // Removed since the list was read.
        if (!value && value.error() == ENODATA)
            continue;
        if (!value)
            return std::unexpected(value.error());
        attributes.push_back({ std::move(name), std::move(*value) });
    }
    // Sorting gives the same order whatever order the file system lists names in.
    std::ranges::sort(attributes, {}, &ExtendedAttribute::name);
    return attributes;
}

ExtendedAttribute const* find_by_name(ExtendedAttributes const& attributes, std::string const& name)
{
    auto const found = std::ranges::find(attributes, name, &ExtendedAttribute::name);
    return found == attributes.end() ? nullptr : &*found;
}

}

std::expected<ExtendedAttributes, int> read_extended_attributes(int descriptor)
{
    return read_all([&](char* buffer, std::size_t size) { return flistxattr(descriptor, buffer, size); },
        [&](char const* name, char* buffer, std::size_t size) { return fgetxattr(descriptor, name, buffer, size); });
}

std::expected<void, int> give_extended_attributes(int descriptor, ExtendedAttributes const& wanted)
{
    // Both passes compare against this one snapshot, and a read error returns before anything
    // changes.
    auto const present = read_extended_attributes(descriptor);
    if (!present)
        return std::unexpected(present.error());
    for (auto const& attribute : *present) {
        // First pass: removes each present attribute whose name wanted lacks, stopping at the
        // first failure with earlier removals kept.
        if (!find_by_name(wanted, attribute.name) && fremovexattr(descriptor, attribute.name.c_str()) != 0)
            return std::unexpected(errno);
    }
    for (auto const& attribute : wanted) {
        // An attribute equal to the wanted entry is left alone; any other is set with flags 0,
        // which creates or replaces it.
        if (auto const* const current = find_by_name(*present, attribute.name); current && *current == attribute)
            continue;
        if (fsetxattr(descriptor, attribute.name.c_str(), attribute.value.data(), attribute.value.size(), 0) != 0)
            return std::unexpected(errno);
    }
    return {};
}

}
