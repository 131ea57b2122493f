/*
 * Splits paths at their last slash and follows a chain of symbolic links one hop at a time with
 * lstat and readlink, resolving each relative target against the folder of the link that named it.
 */
#include "commands/link_target.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace hmi::commands {

namespace {

// As many links as the kernel follows before it answers ELOOP.
constexpr int max_symbolic_links = 40;

}

std::string directory_of(std::string const& path)
{
    auto const slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // For "/a" the folder is "/" rather than an empty string.
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string name_of(std::string const& path)
{
    auto const slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::expected<std::string, int> follow_symbolic_links(std::string path)
{
    for (int hops = 0; hops < max_symbolic_links; ++hops) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        std::string link(PATH_MAX, '\0');
        ssize_t const length = readlink(path.c_str(), link.data(), link.size());
        if (length < 0)
            return std::unexpected(errno);
        link.resize(static_cast<std::size_t>(length));
        // A relative target is taken from the link's folder: "d/l" pointing to "x" becomes "d/x",
        // while "/x" is used as it stands.
        path = link.starts_with('/') ? link : directory_of(path) + "/" + link;
    }
    return std::unexpected(ELOOP);
}

}
