/*
 * Maps a widget's data type name to its PLC bridge wire code. The name is upper-cased and looked
 * up in a fixed table, and anything absent, empty or not found becomes DINT.
 */
#include "export/var_type.h"

#include <array>
#include <string_view>

namespace hmi::exporter {

namespace {

struct NamedType {
    std::string_view name;
    PlcValueType type;
};

// FLOAT is a second name for REAL, so both give code 4.
constexpr std::array named_types {
    NamedType { "BOOL", PlcValueType::Bool },
    NamedType { "BYTE", PlcValueType::Byte },
    NamedType { "INT", PlcValueType::Int },
    NamedType { "DINT", PlcValueType::Dint },
    NamedType { "REAL", PlcValueType::Real },
    NamedType { "FLOAT", PlcValueType::Real },
    NamedType { "TIME", PlcValueType::Time },
    NamedType { "STRING", PlcValueType::String },
    NamedType { "WORD", PlcValueType::Word },
    NamedType { "DWORD", PlcValueType::Dword },
};

// Only ASCII a to z are changed, so "real" matches REAL, while any other byte is kept as it is.
std::string ascii_upper(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

}

std::uint8_t var_type_code(std::optional<std::string> const& data_type)
{
    if (!data_type || data_type->empty())
        return static_cast<std::uint8_t>(PlcValueType::Dint);
    // Matching ignores ASCII case: "Bool", "bool" and "BOOL" all give 0, and "bit" falls through
    // to DINT, code 3.
    std::string const name = ascii_upper(*data_type);
    for (auto const& entry : named_types) {
        if (entry.name == name)
            return static_cast<std::uint8_t>(entry.type);
    }
    return static_cast<std::uint8_t>(PlcValueType::Dint);
}

}
