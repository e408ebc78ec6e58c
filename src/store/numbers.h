#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tomewise {

// Reads a number the way the data files hold it: leading white space, an
// optional sign and decimal digits; anything after is ignored and a text
// without digits gives 0. Values beyond 32 bits saturate.
std::int32_t ParseNumber(std::string_view text);

// True when ParseNumber finds at least one digit in `text`.
bool StartsWithNumber(std::string_view text);

// The shortest decimal form, with a minus sign when negative.
std::string FormatNumber(std::int32_t value);

}  // namespace tomewise
