#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace hmi::exporter {

// Wire type codes of the PLC bridge frames.
enum class PlcValueType : std::uint8_t {
    Bool = 0,
    Byte = 1,
    Int = 2,
    Dint = 3,
    Real = 4,
    Time = 5,
    String = 6,
    Word = 7,
    Dword = 8,
};

// A widget's data type name to its wire code; absent, empty or unknown
// names are DINT.
std::uint8_t var_type_code(std::optional<std::string> const& data_type);

}
