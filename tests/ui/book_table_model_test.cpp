// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The book list's model under Qt's own model checker, through the changes the
// window makes to the books.

#include "ui/book_table_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <string>

#include "ops/ordering.h"

namespace tomewise::ui {
namespace {

// Every complaint of the checker while it is installed.
class CheckerComplaints {
  public:
    CheckerComplaints() {
        complaints_ = {};
        previous_ = qInstallMessageHandler(&Note);
    }
    ~CheckerComplaints() { qInstallMessageHandler(previous_); }
    CheckerComplaints(const CheckerComplaints&) = delete;
    CheckerComplaints& operator=(const CheckerComplaints&) = delete;
    [[nodiscard]] static const QStringList& All() { return complaints_; }

  private:
    static void Note(QtMsgType, const QMessageLogContext&, const QString& message) { complaints_ << message; }
    static inline QStringList complaints_;
    QtMessageHandler previous_ = nullptr;
};

Catalogue WithBooks(int count) {
    Catalogue catalogue;
    catalogue.bookCount = count;
    catalogue.books.resize(static_cast<std::size_t>(count) + 2);
    for (int i = 1; i <= count; ++i) {
        cBook& book = catalogue.books[static_cast<std::size_t>(i)];
        book.ID = count + 1 - i;
        book.AVTOR = "author " + std::to_string(i % 3);
        book.NAME = "title " + std::to_string(i);
        book.GOD = 1900 + i;
        book.JANR = {0, "\xD0\xEE\xEC\xE0\xED"};  // Роман
        book.POLKA = {1, "shelf"};
    }
    return catalogue;
}

TEST(BookTableModelTest, QtsCheckerFindsNothingThroughTheWindowsChanges) {
    const CheckerComplaints complaints;
    Catalogue catalogue = WithBooks(0);
    BookTableModel model(catalogue);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

    // A load that brings books, a sort, an add, a delete, a load of none.
    model.ResetAround([&] { catalogue = WithBooks(7); });
    EXPECT_EQ(model.rowCount(), 7);
    EXPECT_EQ(model.columnCount(), BookTableModel::kColumnCount);
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("7"));
    EXPECT_EQ(model.index(0, 4).data().toString(), QString::fromUtf8("Роман"));
    model.ResetAround([&] { SortBase(catalogue, kSortById); });
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("1"));
    model.ResetAround([&] {
        catalogue.bookCount += 1;
        catalogue.books.resize(static_cast<std::size_t>(catalogue.bookCount) + 2);
    });
    EXPECT_EQ(model.rowCount(), 8);
    model.ResetAround([&] {
        catalogue.bookCount -= 2;
        catalogue.books.resize(static_cast<std::size_t>(catalogue.bookCount) + 2);
    });
    EXPECT_EQ(model.rowCount(), 6);
    model.ResetAround([&] { catalogue = WithBooks(0); });
    EXPECT_EQ(model.rowCount(), 0);

    EXPECT_EQ(resets.count(), 5);  // one reset for each change
    EXPECT_TRUE(complaints.All().isEmpty()) << complaints.All().join(QLatin1Char('\n')).toStdString();
}

TEST(BookTableModelTest, RowsOutsideTheBooksHoldNothing) {
    Catalogue catalogue = WithBooks(3);
    // A count that claims more books than there are slots.
    catalogue.bookCount = 5;
    const BookTableModel model(catalogue);
    EXPECT_FALSE(model.index(4, 1).data().isValid());  // past the last slot
    EXPECT_TRUE(model.index(2, 1).data().isValid());
    EXPECT_FALSE(model.index(0, 0).data(Qt::EditRole).isValid());
}

}  // namespace
}  // namespace tomewise::ui
