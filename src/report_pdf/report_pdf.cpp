// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A report drawn as a PDF with Qt: pages filled top to bottom and counted, rows of cells, bar charts.
#include "report_pdf/report_pdf.h"

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/standard_streams.h"
#include "report/report_words.h"
#include "report_pdf/report_painting.h"
#include "texts/book_column_caption.h"
#include "texts/report_words_text.h"

namespace tomewise {

namespace {

constexpr int kDotsPerInch = 300;
constexpr const char* kFontFamily = "DejaVu Sans";

QString Q(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
QString FromCp1251(const Text& text) { return Q(Utf8Of(text.view())); }

// The reports' face at its normal width: where the condensed DejaVu lies
// beside it in one family (Qt's FreeType font database on Windows lists it
// as "DejaVu Sans" too), a request of any width could take either. Laid out
// unhinted, by the outlines' own widths: a page does not depend on how the
// system hints (fully on Windows, slightly under fontconfig), so Linux and
// Windows wrap and place every word alike.
QFont ReportFont() {
    QFont font(QString::fromLatin1(kFontFamily));
    font.setStretch(QFont::Unstretched);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The Qt application the fonts and the PDF writer need: the one running,
// or one of this process's own on the offscreen platform, which needs no
// display.
bool EnsureApplication() {
    if (QGuiApplication::instance() != nullptr) return true;
    static int argc = 1;
    static char name[] = "tomewise-report";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's notes on its own setting up (no runtime folder, and the like) are
    // not the user's business; its critical messages still reach standard
    // error.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg) {
            WriteStandardError("tomewise-report: Qt: " + message.toStdString() + "\n");
        }
    });
    static std::unique_ptr<QGuiApplication> application = std::make_unique<QGuiApplication>(argc, argv);
    return QGuiApplication::instance() != nullptr;
}

// One cell of a row: its text, its share of the line's width, and, for a
// chart, the share of the cell its bar fills.
struct Cell {
    QString text;
    qreal share = 0;
    Qt::Alignment align = Qt::AlignLeft;
    bool bold = false;
    qreal bar = -1;  // none when negative
};

// The pages, filled from top to bottom. Run twice: first without a painter,
// only to count the pages, then drawing them with "Страница N из M".
class PdfPages {
  public:
    PdfPages(QPagedPaintDevice& writer, QPainter* painter, int pageCount)
        : writer_(writer), painter_(painter), pageCount_(pageCount) {
        area_ = writer.pageLayout().paintRectPixels(writer.logicalDpiX());
        area_.moveTo(0, 0);
        body_ = ReportFont();
        body_.setPointSizeF(10);
        bold_ = body_;
        bold_.setBold(true);
        footerHeight_ = LineHeight(body_) * 2;
        y_ = 0;
    }

    [[nodiscard]] int pages() const { return page_; }
    [[nodiscard]] qreal Width() const { return area_.width(); }

    // What is drawn at the top of a page that continues a table.
    void SetPageTop(std::function<void()> top) { pageTop_ = std::move(top); }

    void NewPage() {
        Footer();
        if (painter_ != nullptr) writer_.newPage();
        ++page_;
        y_ = 0;
        if (pageTop_) pageTop_();
    }

    // Starts a new page unless nothing is on this one yet.
    void FreshPage() {
        if (y_ > 0) NewPage();
    }

    void Heading(const QString& text, qreal pointSize) {
        QFont font = bold_;
        font.setPointSizeF(pointSize);
        const qreal gap = LineHeight(font) * 0.4;
        Cell cell{text, 1.0};
        Row({cell}, font, gap, /*rule=*/false);
    }

    void Line(const QString& text, bool bold = false) {
        Row({Cell{text, 1.0}}, bold ? bold_ : body_, 0, false);
    }

    // A new page unless about `lines` more lines fit on this one: a heading
    // never stays alone at the foot of a page.
    void KeepRoom(qreal lines) {
        if (y_ > 0 && y_ + LineHeight(body_) * 1.3 * lines > Bottom()) NewPage();
    }

    void Space(qreal lines) { y_ = std::min(y_ + LineHeight(body_) * lines, Bottom()); }

    // A row of cells, wrapped in their widths; on the next page when it
    // does not fit on this one.
    void Row(const std::vector<Cell>& cells, bool rule = true) { Row(cells, body_, 0, rule); }

    void Finish() { Footer(); }

  private:
    [[nodiscard]] qreal LineHeight(const QFont& font) const {
        return QFontMetricsF(font, &writer_).lineSpacing();
    }
    [[nodiscard]] qreal Bottom() const { return area_.height() - footerHeight_; }

    struct LaidOut {
        std::unique_ptr<QTextLayout> layout;
        qreal height = 0;
    };

    [[nodiscard]] LaidOut Lay(const QString& text, const QFont& font, qreal width,
                              Qt::Alignment align) const {
        LaidOut out;
        out.layout = std::make_unique<QTextLayout>(text, font, &writer_);
        QTextOption option(align);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        out.layout->setTextOption(option);
        out.layout->beginLayout();
        for (QTextLine line = out.layout->createLine(); line.isValid(); line = out.layout->createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, out.height));
            out.height += line.height();
        }
        out.layout->endLayout();
        return out;
    }

    void Row(const std::vector<Cell>& cells, const QFont& font, qreal gapAbove, bool rule) {
        const qreal pad = LineHeight(font) * 0.15;
        const qreal gap = Width() * 0.01;
        std::vector<LaidOut> laid;
        qreal height = 0;
        for (const Cell& cell : cells) {
            const qreal width = Width() * cell.share - gap;
            const QFont& cellFont = cell.bold ? bold_ : font;
            laid.push_back(Lay(cell.text, cellFont, cell.bar >= 0 ? width * 0.2 : width, cell.align));
            height = std::max(height, laid.back().height);
        }
        height += 2 * pad + gapAbove;
        if (y_ + height > Bottom() && y_ > 0) NewPage();
        if (painter_ != nullptr) {
            painter_->setPen(Qt::black);
            qreal x = 0;
            for (std::size_t i = 0; i < cells.size(); ++i) {
                const qreal width = Width() * cells[i].share - gap;
                const QPointF at(x, y_ + gapAbove + pad);
                if (cells[i].bar >= 0) {
                    const qreal barWidth = std::max(width * 0.78 * cells[i].bar, 2.0);
                    const qreal barHeight = LineHeight(font) * 0.7;
                    painter_->fillRect(
                        QRectF(at.x(), at.y() + (LineHeight(font) - barHeight) / 2, barWidth, barHeight),
                        QColor(0x3b, 0x6e, 0xa5));
                    laid[i].layout->draw(painter_, QPointF(at.x() + barWidth + gap, at.y()));
                } else {
                    laid[i].layout->draw(painter_, at);
                }
                x += Width() * cells[i].share;
            }
            if (rule) {
                painter_->setPen(QPen(QColor(0xbb, 0xbb, 0xbb), 1));
                painter_->drawLine(QPointF(0, y_ + height), QPointF(Width(), y_ + height));
            }
        }
        y_ += height;
    }

    void Footer() {
        if (painter_ == nullptr) return;
        painter_->setFont(body_);
        painter_->setPen(Qt::black);
        const QString text =
            Q(kPageWord) + QString::number(page_) + Q(kPageOfWord) + QString::number(pageCount_);
        painter_->drawText(QRectF(0, area_.height() - footerHeight_ / 2, Width(), footerHeight_ / 2),
                           Qt::AlignHCenter | Qt::AlignBottom, text);
    }

    QPagedPaintDevice& writer_;
    QPainter* painter_;
    int pageCount_;
    int page_ = 1;
    QRectF area_;
    QFont body_;
    QFont bold_;
    qreal footerHeight_ = 0;
    qreal y_ = 0;
    std::function<void()> pageTop_;
};

constexpr qreal kTitleSize = 15;
constexpr qreal kHeadingSize = 12.5;

QString Caption(BookColumn column) { return Q(BookColumnCaption(column)); }

void LayInventory(const Catalogue& catalogue, const Report& report, PdfPages& pages) {
    if (report.inventory.empty()) pages.Line(Q(kNoBooks));
    const std::vector<qreal> shares = {0.05, 0.08, 0.26, 0.32, 0.11, 0.18};
    const auto header = [&pages, &shares] {
        pages.Row({{"", shares[0]},
                   {Caption(BookColumn::Id), shares[1], Qt::AlignRight, true},
                   {Caption(BookColumn::Author), shares[2], Qt::AlignLeft, true},
                   {Caption(BookColumn::Title), shares[3], Qt::AlignLeft, true},
                   {Caption(BookColumn::Year), shares[4], Qt::AlignRight, true},
                   {Caption(BookColumn::Genre), shares[5], Qt::AlignLeft, true}});
    };
    bool first = true;
    for (const ShelfBooks& shelf : report.inventory) {
        pages.SetPageTop(nullptr);
        if (!first) pages.NewPage();
        first = false;
        pages.Heading(Q(ShelfHeading(catalogue, shelf)), kHeadingSize);
        header();
        pages.SetPageTop(header);
        for (std::int32_t slot : shelf.slots) {
            const cBook& book = catalogue.books[static_cast<std::size_t>(slot)];
            pages.Row({{Q("☐"), shares[0]},
                       {QString::number(book.ID), shares[1], Qt::AlignRight},
                       {FromCp1251(book.AVTOR), shares[2]},
                       {FromCp1251(book.NAME), shares[3]},
                       {QString::number(book.GOD), shares[4], Qt::AlignRight},
                       {Q(GenreName(catalogue, book.JANR.ID)), shares[5]}});
        }
        pages.SetPageTop(nullptr);
        pages.Space(0.5);
        pages.Line(Q(CheckedLine(shelf.slots.size())), true);
    }
}

void LayDuplicates(const Catalogue& catalogue, const Report& report, PdfPages& pages) {
    if (report.duplicates.empty()) pages.Line(Q(kNoDuplicates));
    const std::vector<qreal> shares = {0.12, 0.14, 0.34, 0.40};
    for (const DuplicateGroup& group : report.duplicates) {
        pages.KeepRoom(4 + static_cast<qreal>(std::min<std::size_t>(group.slots.size(), 3)));
        pages.Heading(Q(GroupHeading(catalogue, group)), kHeadingSize - 1.5);
        pages.Row({{Caption(BookColumn::Id), shares[0], Qt::AlignRight, true},
                   {Caption(BookColumn::Year), shares[1], Qt::AlignRight, true},
                   {Caption(BookColumn::Genre), shares[2], Qt::AlignLeft, true},
                   {Caption(BookColumn::Shelf), shares[3], Qt::AlignLeft, true}});
        for (std::int32_t slot : group.slots) {
            const cBook& book = catalogue.books[static_cast<std::size_t>(slot)];
            pages.Row({{QString::number(book.ID), shares[0], Qt::AlignRight},
                       {QString::number(book.GOD), shares[1], Qt::AlignRight},
                       {Q(GenreName(catalogue, book.JANR.ID)), shares[2]},
                       {Q(ShelfName(catalogue, book.POLKA.ID)), shares[3]}});
        }
        pages.Space(0.5);
    }
}

void LayStatistics(const Catalogue& catalogue, const Report& report, PdfPages& pages) {
    for (CountTable table : kCountTables) {
        const std::vector<Count>& counts = CountsOf(report.statistics, table);
        pages.KeepRoom(5);
        pages.Heading(Q(CountTableHeading(table)), kHeadingSize);
        if (counts.empty()) pages.Line(Q(kNoBooks));
        std::int64_t most = 1;
        for (const Count& count : counts) most = std::max(most, count.books);
        for (const Count& count : counts) {
            pages.Row({{Q(CountLabel(catalogue, table, count)), 0.36, Qt::AlignRight},
                       {QString::number(count.books), 0.64, Qt::AlignLeft, false,
                        static_cast<qreal>(count.books) / static_cast<qreal>(most)}},
                      /*rule=*/false);
        }
        pages.Space(0.8);
    }
}

void LayReport(const Catalogue& catalogue, const Report& report, PdfPages& pages) {
    pages.Heading(Q(ReportSummary(report)), kTitleSize);
    switch (report.kind) {
        case ReportKind::Inventory:
            LayInventory(catalogue, report, pages);
            break;
        case ReportKind::Duplicates:
            LayDuplicates(catalogue, report, pages);
            break;
        case ReportKind::Statistics:
            LayStatistics(catalogue, report, pages);
            break;
    }
    pages.Finish();
}

}  // namespace

bool ReportFontFound() {
    // The condensed face alone is no stand-in: the pages would wrap and
    // break elsewhere than the same report's pages on another system.
    const QFontInfo found(ReportFont());
    return found.family() == QString::fromLatin1(kFontFamily) &&
           !found.styleName().contains(QStringLiteral("Condensed"), Qt::CaseInsensitive);
}

bool PaintReport(const Catalogue& catalogue, const Report& report, QPagedPaintDevice& device) {
    // The first pass only counts the pages, for "Страница N из M".
    PdfPages counting(device, nullptr, 0);
    LayReport(catalogue, report, counting);
    QPainter painter;
    if (!painter.begin(&device)) return false;
    PdfPages drawing(device, &painter, counting.pages());
    LayReport(catalogue, report, drawing);
    painter.end();
    return true;
}

Outcome<std::string> RenderReportPdf(const Catalogue& catalogue, const Report& report) {
    if (!EnsureApplication()) return RefuseWith(kPdfQtNotStarted);
    if (!ReportFontFound()) {
#if defined(Q_OS_WIN)
        return RefuseWith(kPdfFontMissingWindows);
#else
        return RefuseWith(kPdfFontMissingDebian);
#endif
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 12), QPageLayout::Millimeter);
        writer.setResolution(kDotsPerInch);
        writer.setTitle(Q(ReportTitle(report.kind)));
        writer.setCreator(QStringLiteral("Tomewise"));
        if (!PaintReport(catalogue, report, writer)) return RefuseWith(kPdfNotBegun);
    }
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace tomewise
