// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The window's own words, written out here letter for letter: every other
// test compares with the constants of src/texts, so this is the one place
// that catches a constant changed by mistake.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "store/book_columns.h"
#include "texts/apply_result_text.h"
#include "texts/book_column_caption.h"
#include "texts/error_text.h"
#include "texts/window_text.h"

namespace tomewise {
namespace {

// Guards the wording of the window by holding each text twice, once as the constant and once as a
// literal typed in this file. The first test walks a table of such pairs and compares them as
// string views, so content counts and not addresses. The other two cover texts put together from
// parts: the search line, built from a query and a count, and the folder status, which opens with
// the load message. An intended change of wording has to be made in both places.
struct Words {
    // A view owns no characters, so what BookColumnCaption returns has to outlive the table.
    std::string_view constant;
    std::string_view written;
};

// The comparison is exact: the space after "Автор:" and the two spaces after "пустыми!" count.
// Some words occur twice, such as "Создать" in kCreateCaption and inside kAddInstruction, so
// renaming a button means changing its instruction too.
TEST(WindowWordsTest, EveryConstantReadsAsTheProgramHasAlwaysSaidIt) {
    const Words words[] = {
        // The status line.
        {kBaseLoaded, "База загружена. Выберите действие/запись-действие."},
        {kMsgChanged, "Запись успешно изменена. Продолжайте работу."},
        {kMsgAdded, "Запись успешно добавлена. Продолжайте работу."},
        {kMsgDeleted, "Запись успешно удалена. Продолжайте работу."},
        {kMsgFieldsEmpty, "Была допущена ошибка: поля не могут быть пустыми!  Продолжайте работу."},
        {kEditInstruction, "Измените поля записи и нажмите 'Применить'"},
        {kAddInstruction, "Введите поля новой записи и нажмите 'Создать'"},
        {kDeleteInstruction, "Проверьте поля записи и нажмите 'Удалить'"},
        // The question.
        {kAskDelete, "Это удалит текущую запись, продолжить?"},
        // The captions, labels and buttons.
        {kAllRecordsCaption, "Все записи: "},
        {kActiveRecordCaption, "Активная запись: "},
        {kActionsCaption, "Действия: "},
        {kAuthorLabel, "Автор: "},
        {kTitleLabel, "Назв.: "},
        {kYearLabel, "Год издания: "},
        {kGenreLabel, "Жанр: "},
        {kShelfLabel, "Полка: "},
        {kApplyButton, "Применить"},
        {kCreateCaption, "Создать"},
        {kEditButton, "Изменить"},
        {kAddButton, "Добавить"},
        {kDeleteButton, "Удалить"},
        {kFindButton, "Найти"},
        {kExitButton, "Выход"},
        {kSortButton, "Сортировать"},
        {kByAuthorChoice, "по Автору"},
        {kByTitleChoice, "по Названию"},
        {kByYearChoice, "по Году изд."},
        {BookColumnCaption(BookColumn::Author), "Автор(ы)"},
        {BookColumnCaption(BookColumn::Title), "Название"},
        {BookColumnCaption(BookColumn::Year), "Год издания"},
        {BookColumnCaption(BookColumn::Genre), "Жанр/Область"},
        {BookColumnCaption(BookColumn::Shelf), "Полка"},
    };
    for (const Words& word : words) {
        // EXPECT rather than ASSERT, so one run reports every text that differs.
        EXPECT_EQ(word.constant, word.written);
    }
    // Only the heading line is pinned; the rest of the credits can change without failing here.
    EXPECT_TRUE(std::string_view(kCredits).starts_with("КУРСОВАЯ РАБОТА.\n"));
}

TEST(WindowWordsTest, TheSearchLineNamesTheQueryAsTypedAndTheCount) {
    EXPECT_EQ(SearchStatusText("Пушкин", 3),
              "по вашему запросу 'Пушкин' найдено 3 книг(и). Продолжайте работу.");
    // An empty query keeps its quotes, and a count of zero uses the same sentence.
    EXPECT_EQ(SearchStatusText("", 0), "по вашему запросу '' найдено 0 книг(и). Продолжайте работу.");
}

TEST(WindowWordsTest, TheLoadMessageStartsTheUnlockableFoldersStatus) {
    EXPECT_EQ(DescribeFolderNotLockableStatus(),
              "База загружена. Выберите действие/запись-действие. Папку нельзя заблокировать.");
}

}  // namespace
}  // namespace tomewise
