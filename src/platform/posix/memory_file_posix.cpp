// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Bytes as a readable `File` on POSIX: a file without a name, written and rewound.
#include <unistd.h>

#include "platform/memory_file.h"
#include "platform/posix/native_file.h"
#include "platform/posix/system_calls.h"
#include "platform/posix/system_part.h"
#include "platform/system_error.h"

namespace tomewise::platform {

int OpenBytesAsFile(std::string_view bytes, File& file) {
    const int fd = posix::CreateMemoryFile("table");
    if (fd < 0) {
        return LastError();
    }
    File memory = NativeFile::Adopt(fd);
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t wrote = posix::SystemCalls().write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return wrote < 0 ? LastError() : kInputOutput;
        }
        done += static_cast<std::size_t>(wrote);
    }
    if (posix::SystemCalls().lseek(fd, 0, SEEK_SET) != 0) {
        return LastError();
    }
    file = std::move(memory);
    return kNoError;
}

}  // namespace tomewise::platform
