#pragma once

#include <cstdint>
#include <string>

namespace Engine {

// The "N0" number format: digit groups of three separated by ",", no decimals ("1,234,567",
// "-1,234"). Whole numbers only; the most negative 64-bit value is handled too.
std::string FormatN0(std::int64_t value);

}  // namespace Engine
