// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Built with QT_NO_KEYWORDS: the report model names its members `slots`.
#include "ui/list_printing.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStringList>
#include <utility>

#include "platform/utf8_path.h"
#include "report/report_model.h"
#include "report/report_text.h"
#include "report/report_words.h"
#include "report_pdf/report_painting.h"
#include "report_pdf/report_pdf.h"
#include "store/catalogue_file_names.h"
#include "texts/window_text.h"
#include "ui/text_codec.h"

namespace tomewise::ui {

namespace {

// Inventory breaks out to the shared return, so a value outside the enum also ends as an
// inventory. With no default case, a compiler that checks switches can point out a ListReport
// value added later.
ReportKind KindOf(ListReport kind) {
    switch (kind) {
        case ListReport::Duplicates:
            return ReportKind::Duplicates;
        case ListReport::Statistics:
            return ReportKind::Statistics;
        case ListReport::Inventory:
            break;
    }
    return ReportKind::Inventory;
}

// The report of every book; an inventory keeps only the given books, and
// only the shelves that still have one.
Report MakeListReport(const Catalogue& catalogue, ListReport kind, const BookSlots& books) {
    Report report = MakeReport(catalogue, KindOf(kind), BookSelection{});
    // Duplicates and statistics ignore books and cover the whole catalogue; an inventory with
    // empty books is returned whole too. If books holds only slots outside the catalogue, it is
    // not empty, so the steps below drop every shelf.
    if (kind != ListReport::Inventory || books.empty()) return report;
    // One flag for each book of the catalogue makes the test per slot a plain lookup. With 8 books
    // and books {2, 5}, a shelf with slots {1, 2} keeps {2}, and a shelf with {3, 4} is left out.
    // Duplicates in books merely set the same flag again.
    std::vector<bool> listed(catalogue.books.size(), false);
    for (const std::int32_t slot : books) {
        if (slot >= 0 && static_cast<std::size_t>(slot) < listed.size()) {
            listed[static_cast<std::size_t>(slot)] = true;
        }
    }
    std::vector<ShelfBooks> kept;
    for (ShelfBooks& shelf : report.inventory) {
        // The lookup has no range check of its own: each slot in the report must index the same
        // catalogue.books that sized the flags.
        std::erase_if(shelf.slots,
                      [&listed](std::int32_t slot) { return !listed[static_cast<std::size_t>(slot)]; });
        if (!shelf.slots.empty()) kept.push_back(std::move(shelf));
    }
    report.inventory = std::move(kept);
    return report;
}

const char* const kNoFont = kPrintFontMissing;

void ShowPreviewDialog(QWidget* parent, QPrinter& printer, const std::function<void(QPrinter&)>& print) {
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("dlgPrintPreview"));
    // The preview asks for its pages again when the user changes the page setup, so print may run
    // several times and must draw the whole report each time. Capturing print by reference holds
    // because exec() below returns only when the dialog has closed, and the connection ends with
    // the dialog.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&print](QPrinter* shown) { print(*shown); });
    dialog.exec();
}

// The one place the current dialog is kept, made on the first call. It is returned by reference so
// that SetPrintDialog can exchange it.
PrintDialog& CurrentPrintDialog() {
    static PrintDialog dialog = ShowPreviewDialog;
    return dialog;
}

QString AskWithFileDialog(QWidget* parent, const QString& caption, const QString& proposed,
                          const QStringList& filters, QString& filter) {
    QFileDialog dialog(parent, caption, proposed);
    dialog.setObjectName(QStringLiteral("dlgSaveReport"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filter);
    // The suffix is added only to a name typed without one: "books" becomes "books.pdf" under the
    // PDF filter. It is set here for the proposed filter, since the handler below hears only later
    // choices.
    dialog.setDefaultSuffix(filter.contains(QStringLiteral("*.pdf")) ? QStringLiteral("pdf")
                                                                     : QStringLiteral("txt"));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& chosen) {
        dialog.setDefaultSuffix(chosen.contains(QStringLiteral("*.pdf")) ? QStringLiteral("pdf")
                                                                         : QStringLiteral("txt"));
    });
    // On cancel the filter keeps the value it came in with; it is written only once a file is
    // accepted.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    filter = dialog.selectedNameFilter();
    return dialog.selectedFiles().front();
}

SaveFileQuestion& CurrentSaveFileQuestion() {
    static SaveFileQuestion question = AskWithFileDialog;
    return question;
}

}  // namespace

QString ListReportText(const Catalogue& catalogue, ListReport kind, const BookSlots& books) {
    return FromUtf8(FormatReportText(catalogue, MakeListReport(catalogue, kind, books)));
}

QString PrintListReport(const Catalogue& catalogue, ListReport kind, const BookSlots& books,
                        QPrinter& printer) {
    // Checked before the printer is touched, so a missing font leaves no print job begun.
    if (!ReportFontFound()) return FromUtf8(kNoFont);
    printer.setDocName(FromUtf8(ReportTitle(KindOf(kind))));
    printer.setCreator(QStringLiteral("Tomewise"));
    if (!PaintReport(catalogue, MakeListReport(catalogue, kind, books), printer)) {
        return FromUtf8(kPrintNotStarted);
    }
    return {};
}

bool IsCatalogueFile(const QString& path, const std::filesystem::path& dir) {
    const QDir folder(FromUtf8(Utf8FromPath(dir)));
    const QFileInfo target(path);
    for (const char* name : {kBookFileName, kJanrFileName, kPolkaFileName}) {
        const QFileInfo file(folder.filePath(QString::fromLatin1(name)));
        // The canonical paths see through links; a file not there yet has none.
        if (target.absoluteFilePath() == file.absoluteFilePath()) return true;
        // Both files must exist for this comparison: two missing files would each give an empty
        // canonical path and so seem to be the same file.
        if (target.exists() && file.exists() && target.canonicalFilePath() == file.canonicalFilePath()) {
            return true;
        }
    }
    return false;
}

QString SaveListReport(const Catalogue& catalogue, ListReport kind, const BookSlots& books,
                       const QString& path, SavedForm form, const std::filesystem::path& catalogueDir) {
    // Refused before the report is made or the file opened, so a catalogue file picked by mistake
    // is left as it was.
    if (IsCatalogueFile(path, catalogueDir)) {
        return FromUtf8(kReportNotSavedPrefix) + QDir::toNativeSeparators(path) +
               FromUtf8(kReportIsCatalogueFile);
    }
    std::string bytes;
    if (form == SavedForm::Pdf) {
        // Only the PDF needs the font; the text form can be saved without it.
        if (!ReportFontFound()) return FromUtf8(kNoFont);
        Outcome<std::string> pdf = RenderReportPdf(catalogue, MakeListReport(catalogue, kind, books));
        if (!pdf) {
            std::string why;
            // Joins the error's lines into one sentence with single spaces: "a" and "b" give "a
            // b".
            for (const std::string& line : pdf.error().lines) why += (why.empty() ? "" : " ") + line;
            return FromUtf8(PdfNotMade(why));
        }
        bytes = std::move(pdf.value());
    } else {
        bytes = FormatReportText(catalogue, MakeListReport(catalogue, kind, books));
    }
    // QSaveFile writes to a temporary file and puts it in place of path only in commit(). The
    // conditions run in order, so a failed open or a short write never reaches commit() and an
    // older file at path stays whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
        !file.commit()) {
        return FromUtf8(kReportNotSavedInFilePrefix) + QDir::toNativeSeparators(path) + FromUtf8(": ") +
               file.errorString();
    }
    return {};
}

void ShowPrintDialog(QWidget* parent, QPrinter& printer, const std::function<void(QPrinter&)>& print) {
    CurrentPrintDialog()(parent, printer, print);
}

PrintDialog SetPrintDialog(PrintDialog dialog) {
    // Moving out leaves the stored function in an unspecified state, so the next line must fill it
    // again before anything calls ShowPrintDialog. The caller can hand the returned function back
    // later to restore it.
    PrintDialog previous = std::move(CurrentPrintDialog());
    CurrentPrintDialog() = dialog ? std::move(dialog) : PrintDialog(ShowPreviewDialog);
    return previous;
}

QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& proposed,
                        const QStringList& filters, QString& filter) {
    // The filter is passed by reference right through, so a replacement question can also report
    // the filter it chose.
    return CurrentSaveFileQuestion()(parent, caption, proposed, filters, filter);
}

SaveFileQuestion SetSaveFileQuestion(SaveFileQuestion question) {
    SaveFileQuestion previous = std::move(CurrentSaveFileQuestion());
    // An empty function brings back the file dialog, so AskSaveFileName always has something to
    // call.
    CurrentSaveFileQuestion() = question ? std::move(question) : SaveFileQuestion(AskWithFileDialog);
    return previous;
}

}  // namespace tomewise::ui
