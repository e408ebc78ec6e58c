// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The status line of a record change: its kind's message, and the reason a save failed.
#include "texts/apply_result_text.h"

#include "texts/error_text.h"

namespace tomewise {

namespace {

// The switch has no default label, so a compiler that warns about unhandled enumerators can point
// out a new ApplyKind here. Nothing leaves the switch and gives the empty string, never a null
// pointer, which the std::string built from the result could not take.
const char* KindMessage(ApplyKind kind) {
    switch (kind) {
        case ApplyKind::Changed:
            return kMsgChanged;
        case ApplyKind::Added:
            return kMsgAdded;
        case ApplyKind::Deleted:
            return kMsgDeleted;
        case ApplyKind::NoCurrentBook:
            return kMsgSelectRecordFirst;
        case ApplyKind::FieldsEmpty:
            return kMsgFieldsEmpty;
        case ApplyKind::FieldsHoldSeparator:
            return kMsgFieldsHoldSeparator;
        case ApplyKind::FieldsUnencodable:
            return kMsgFieldsUnencodable;
        case ApplyKind::GenreOrShelfNotPicked:
            return kMsgPickGenreAndShelf;
        case ApplyKind::Nothing:
            break;
    }
    return "";
}

}  // namespace

std::string DescribeApplyResult(const ApplyResult& result) {
    // Comes before any look at the kind, so a failed save is never reported with a success
    // message.
    if (result.saveError) {
        return kMsgSaveFailedPrefix + DescribeError(*result.saveError);
    }
    // Only Added and Deleted have a text for a save made in place; with any other kind the flag
    // changes nothing and KindMessage decides.
    if (result.rewrittenInPlace && result.kind == ApplyKind::Added) {
        return kMsgAddedWithoutBackup;
    }
    if (result.rewrittenInPlace && result.kind == ApplyKind::Deleted) {
        return kMsgDeletedWithoutBackup;
    }
    return KindMessage(result.kind);
}

}  // namespace tomewise
