#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace hmi::exporter::testing {

// Compares text with tests/export/expected/NAME. With HMI_UPDATE_GOLDEN=1 in
// the environment it writes the file instead, to be reviewed as a diff
// after a deliberate change.
::testing::AssertionResult matches_golden(std::string const& name, std::string_view actual);

// The names of the files in tests/export/expected, sorted.
std::vector<std::string> golden_file_names();

}
