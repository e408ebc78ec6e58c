// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Reads the input as a Tellico file, the .tc zip archive (an input starting with "PK\\3\\4") or its
// bare XML, as tomewise-import does, with the checks of xml_reader_checks.h.

#include <cstddef>
#include <cstdint>

#include "xml_reader_checks.h"

namespace tomewise::fuzz {
const char* const kFuzzerName = "tellico_reader_fuzzer";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return tomewise::fuzz::CheckXmlReading(data, size, tomewise::BookSource::Tellico);
}
