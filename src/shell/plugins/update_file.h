#pragma once

#include "commands/unique_descriptor.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace hmi::shell {

// A download of an update, written as it arrives to a file of a temporary
// name in the folder of the program it is to replace, so the install is a
// rename within one file system. The file is removed when the object goes
// away, unless it was installed.
class UpdateFile {
public:
    static std::expected<UpdateFile, std::string> create_beside(std::filesystem::path const& target);

    UpdateFile(UpdateFile&& other) noexcept;
    UpdateFile& operator=(UpdateFile&&) = delete;
    ~UpdateFile();

    std::expected<void, std::string> append(std::string_view piece);
    std::uint64_t size() const { return m_size; }

    // Hands the whole content to check, mapped from the file rather than
    // read into memory, and gives its answer.
    std::expected<void, std::string> check_content(
        std::function<std::expected<void, std::string>(std::string_view)> const& check) const;

    // Makes the file executable and renames it over the target it was
    // created beside, so a failed install leaves the old program whole.
    std::expected<void, std::string> install();

private:
    UpdateFile(int descriptor, std::string path, std::filesystem::path target);

    commands::UniqueDescriptor m_descriptor;
    std::string m_path;
    std::filesystem::path m_target;
    std::uint64_t m_size = 0;
};

}
