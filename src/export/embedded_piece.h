#pragma once

#include <string_view>

namespace hmi::exporter {

// An embedded page piece without the line feed that ends its file, so the
// piece ends exactly where its last element or statement does.
constexpr std::string_view embedded_piece(std::string_view file_text)
{
    if (file_text.ends_with('\n'))
        file_text.remove_suffix(1);
    return file_text;
}

}
