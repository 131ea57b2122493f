#pragma once

#include <expected>
#include <string>
#include <sys/types.h>

namespace hmi::commands {

// A new file in a folder that takes the place of one name there only once
// it is complete. Where the file system allows, it has no name until then,
// so a process killed while writing it leaves nothing behind; elsewhere it
// is a hidden name beside the target, removed when the replacement is given
// up. Errors are error numbers.
class ReplacementFile {
public:
    // `directory` stays owned by the caller and open while this lives.
    static std::expected<ReplacementFile, int> create(int directory, mode_t mode);

    ReplacementFile(ReplacementFile&& other) noexcept;
    ReplacementFile& operator=(ReplacementFile&&) = delete;
    ~ReplacementFile();

    int descriptor() const { return m_descriptor; }

    // Puts the file under `name` in the folder in one step, over whatever
    // was there. The caller syncs the folder afterwards.
    std::expected<void, int> replace(std::string const& name);

private:
    ReplacementFile(int directory, int descriptor, std::string name);

    std::expected<void, int> link_under_fresh_name();

    int m_directory;
    int m_descriptor;
    // Empty while the file has no name.
    std::string m_name;
};

}
