#pragma once

#include <cstdint>
#include <string>

namespace hmi::exporter {

// Every double written into the runtime page: the shortest digits that read
// back to the same value, in positional notation (never an exponent), no
// point for integral values, "-" before every negative value including -0;
// "NaN", "inf" and "-inf" for the non-finite ones.
std::string number_text(double value);

std::string integer_text(std::int64_t value);

}
