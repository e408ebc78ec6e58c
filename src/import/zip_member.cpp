// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The one member of a zip archive unpacked with libzip, its size and checksum checked.
#include "import/zip_member.h"

#include <zip.h>

#include <array>
#include <memory>

#include "import/message_field.h"
#include "texts/import_text.h"

namespace tomewise {

namespace {

// Discards rather than closes: the archive is opened for reading, so there is nothing to write
// back.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct MemberCloser {
    void operator()(zip_file_t* member) const { zip_fclose(member); }
};

}  // namespace

bool LooksLikeZip(std::string_view bytes) { return bytes.starts_with(std::string_view("PK\x03\x04", 4)); }

std::optional<std::string> ReadZipMember(std::string_view archive, std::string_view name,
                                         const std::function<bool(std::string_view)>& sink) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the bytes with the caller: libzip reads them in place and does not free them,
    // so `archive` must stay alive throughout.
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    if (source == nullptr) {
        zip_error_fini(&error);
        return kOutOfMemory;
    }
    const std::unique_ptr<zip_t, ArchiveCloser> zip(zip_open_from_source(source, ZIP_RDONLY, &error));
    zip_error_fini(&error);
    if (!zip) {
        // An opened archive owns its source; after a failed open it is still ours to free.
        zip_source_free(source);
        return kNotZip;
    }
    // A copy, because libzip wants a terminated string and a view need not have one.
    const std::string member(name);
    const zip_int64_t index = zip_name_locate(zip.get(), member.c_str(), 0);
    if (index < 0) {
        return ZipLacksFile(MessageField(name));
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    // A size counts just when its valid bit is set; both limits below rest on it.
    if (zip_stat_index(zip.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
        (stat.valid & ZIP_STAT_SIZE) == 0) {
        return ZipSizeUnknown(MessageField(name));
    }
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE) {
        return ZipMemberIs(MessageField(name), kZipEncrypted);
    }
    // Refused by the declared size, before anything is unpacked. The shift gives mebibytes: 2^30
    // >> 20 is 1024.
    if (stat.size > kMaxZipMember) {
        return ZipTooLarge(MessageField(name), kMaxZipMember >> 20, stat.size);
    }
    // Declared after `zip`, so it is closed before the archive is discarded.
    const std::unique_ptr<zip_file_t, MemberCloser> file(
        zip_fopen_index(zip.get(), static_cast<zip_uint64_t>(index), 0));
    if (!file) {
        return ZipMemberIs(MessageField(name), kZipNotUnpacked);
    }
    std::array<char, std::size_t{64} << 10> piece{};
    zip_uint64_t total = 0;
    for (;;) {
        const zip_int64_t read = zip_fread(file.get(), piece.data(), piece.size());
        if (read < 0) {
            return ZipMemberIs(MessageField(name), kZipDamaged);
        }
        if (read == 0) {
            break;
        }
        total += static_cast<zip_uint64_t>(read);
        // Checked before the sink is called, so no byte beyond the declared size is handed on.
        if (total > stat.size) {
            return ZipMemberIs(MessageField(name), kZipLonger);
        }
        if (!sink(std::string_view(piece.data(), static_cast<std::size_t>(read)))) {
            // A stop by the sink is not an error here; the caller must remember why it stopped.
            return std::nullopt;
        }
    }
    // Reached at the member's end, when the sink has already had the pieces.
    if (total != stat.size) {
        return ZipMemberIs(MessageField(name), kZipShorter);
    }
    return std::nullopt;
}

}  // namespace tomewise
