// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The Russian reasons of the failed system calls a desktop catalogue meets, and the rest by the system's
// code.
#include "texts/system_reason.h"

#include "platform/system_error.h"

namespace tomewise {

namespace {

const char* KnownReason(int errnum) {
    switch (errnum) {
        case platform::kNoSpace:
            return kReasonNoSpace;
        case platform::kQuotaExceeded:
            return kReasonQuotaExceeded;
        case platform::kAccessDenied:
            return kReasonAccessDenied;
        case platform::kNotPermitted:
            return kReasonNotPermitted;
        case platform::kReadOnlyFileSystem:
            return kReasonReadOnlyFileSystem;
        case platform::kIsDirectory:
            return kReasonIsDirectory;
        case platform::kNotDirectory:
            return kReasonNotDirectory;
        case platform::kNoEntry:
            return kReasonNoEntry;
        case platform::kInputOutput:
            return kReasonInputOutput;
        case platform::kFileTooLarge:
            return kReasonFileTooLarge;
        case platform::kNameTooLong:
            return kReasonNameTooLong;
        case platform::kTooManySymbolicLinks:
            return kReasonTooManySymbolicLinks;
        case platform::kBusy:
            return kReasonBusy;
        case platform::kTextFileBusy:
            return kReasonTextFileBusy;
        case platform::kExists:
            return kReasonExists;
        // Windows' answer to a name it does not allow (a ":" or a "?" in it).
        case platform::kInvalid:
            return kReasonInvalid;
        case platform::kTooManyOpen:
        case platform::kTooManyOpenInSystem:
            return kReasonTooManyOpen;
        case platform::kNoMemory:
            return kReasonNoMemory;
        case platform::kCrossDevice:
            return kReasonCrossDevice;
        case platform::kNoDeviceOrAddress:
        case platform::kNoDevice:
            return kReasonNoDevice;
        default:
            return nullptr;
    }
}

}  // namespace

std::string SystemReason(int errnum) {
    if (const char* reason = KnownReason(errnum)) {
        return reason;
    }
    // The system's own words, in whatever language it has them, with its
    // code to look up.
    const platform::SystemCode own = platform::OwnCode(errnum);
    const std::string words = platform::SystemWords(errnum);
    if (own.family == platform::SystemCodeFamily::Win32) {
        const std::string code = "системная ошибка (код Windows " + std::to_string(own.code) + ")";
        return words.empty() ? code : code + ": " + words;
    }
    return "системная ошибка " + std::to_string(own.code) + ": " + words;
}

bool IsWriteRefusal(int errnum) {
    return errnum == platform::kAccessDenied || errnum == platform::kNotPermitted ||
           errnum == platform::kReadOnlyFileSystem;
}

}  // namespace tomewise
