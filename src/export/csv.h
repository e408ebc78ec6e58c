#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tomewise {

// CSV as RFC 4180 writes it: a field holding a comma, a double quote, CR or
// LF is put in double quotes with its quotes doubled; every other field is
// written as it is. Records end with CR LF.
void AppendCsvField(std::string& out, std::string_view field);
void AppendCsvRecord(std::string& out, const std::vector<std::string>& fields);

}  // namespace tomewise
