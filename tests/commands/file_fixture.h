/*
 * A gtest fixture that gives each test an empty folder under the system temporary directory and
 * removes it afterwards. The `save` and `load` helpers send the two file commands through `invoke`
 * as JSON text with quoted arguments and give back the answer. The raw helpers read and write
 * bytes around the commands, and `entries` lists what a test left in its folder.
 */
#pragma once

#include "call_driver.h"

#include "json/writer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace hmi::testing {

// A fresh folder per test, and the two file commands called as the page
// calls them.
class FileCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps parallel test processes apart. The static serial gives every test
        // in one process a folder of its own.
        m_directory = std::filesystem::temp_directory_path()
            / ("hmi-files-" + std::to_string(getpid()) + "-" + std::to_string(m_serial++));
        std::filesystem::create_directories(m_directory);
    }
    void TearDown() override { std::filesystem::remove_all(m_directory); }

    std::string path(char const* name) const { return (m_directory / name).string(); }

    static void write_raw(std::string const& path, std::string_view bytes)
    {
        // A temporary stream in binary mode writes the bytes unchanged and closes at the end of
        // this statement, before any command reads the file.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string read_raw(std::string const& path)
    {
        std::ifstream in(path, std::ios::binary);
        // Reads the whole file as bytes; a file that cannot be opened reads as the empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static commands::Answer save(std::string const& path, std::string const& data)
    {
        auto result = invoke("save_project_data",
            R"({"path":)" + json::quoted(path) + R"(,"data":)" + json::quoted(data) + "}");
        // Gives the answer `invoke` recorded for the call; these helpers rely on the file commands
        // always answering.
        return *result.answer;
    }
    static commands::Answer load(std::string const& path)
    {
        return *invoke("load_project_data", R"({"path":)" + json::quoted(path) + "}").answer;
    }
    // The error text, or "saved".
    static std::string save_outcome(std::string const& path, std::string const& data)
    {
        auto const saved = save(path, data);
        return saved ? "saved" : saved.error();
    }

    // Sorted so that comparisons do not depend on the order the directory lists its entries in.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (auto const& entry : std::filesystem::directory_iterator(m_directory))
            names.push_back(entry.path().filename().string());
        std::ranges::sort(names);
        return names;
    }

    std::filesystem::path m_directory;
    // Shared by every fixture instance in the process and only incremented, so each folder name is
    // new.
    static inline int m_serial = 0;
};

}
