/*
 * Backs golden-file assertions: a render is compared byte for byte with a file under the source
 * tree's tests/export/expected or, when HMI_UPDATE_GOLDEN is exactly "1", written there and
 * counted as a pass. A mismatch reports the offset and line of the first difference, with context
 * from both texts.
 */
#include "export/golden.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace hmi::exporter::testing {

namespace {

std::filesystem::path golden_directory()
{
    return std::filesystem::path(HMI_SOURCE_DIR) / "tests" / "export" / "expected";
}

bool updating_golden_files()
{
    char const* flag = std::getenv("HMI_UPDATE_GOLDEN");
    return flag && std::string_view(flag) == "1";
}

std::string first_difference(std::string_view expected, std::string_view actual)
{
    auto const [at_expected, at_actual] = std::ranges::mismatch(expected, actual);
    auto const offset = static_cast<std::size_t>(at_expected - expected.begin());
    std::size_t const line = static_cast<std::size_t>(std::count(expected.begin(), at_expected, '\n')) + 1;
    // Context starts up to 40 bytes before the difference: offset 100 shows bytes 60 to 179. start
    // never exceeds offset, which never exceeds either length, so substr does not throw.
    std::size_t const start = offset < 40 ? 0 : offset - 40;
    std::ostringstream out;
    out << "first difference at byte " << offset << " (line " << line << ")\n  expected: \""
        << expected.substr(start, 120) << "\"\n  actual:   \"" << actual.substr(start, 120) << "\"";
    return out.str();
}

}

::testing::AssertionResult matches_golden(std::string const& name, std::string_view actual)
{
    std::filesystem::path const path = golden_directory() / name;
    if (updating_golden_files()) {
        // Binary mode keeps line endings byte-exact.
        std::ofstream(path, std::ios::binary) << actual;
        return ::testing::AssertionSuccess();
    }
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return ::testing::AssertionFailure() << path << " is missing; run with HMI_UPDATE_GOLDEN=1 to write it";
    std::string const expected { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
    if (expected == actual)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name << ": " << first_difference(expected, actual);
}

std::vector<std::string> golden_file_names()
{
    std::vector<std::string> names;
    for (auto const& entry : std::filesystem::directory_iterator(golden_directory()))
        names.push_back(entry.path().filename().string());
    // Sorted because directory iteration order is unspecified.
    std::ranges::sort(names);
    return names;
}

}
