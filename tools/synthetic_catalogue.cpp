// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "tools/synthetic_catalogue.h"

#include <array>
#include <fstream>
#include <random>
#include <span>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

#include "store/book_file_format.h"
#include "store/catalogue_file_names.h"
#include "store/cp1251.h"
#include "store/numbers.h"

namespace tomewise::synthetic {

namespace {

// Word lists, written in UTF-8 here and turned into Windows-1251 once. None
// of them contains the marker words or the no-hit word below, in any case.
constexpr std::u16string_view kRussianSurnames[] = {
    u"Иванов",   u"Петрова",   u"Смирнов",  u"Кузнецова", u"Соколов",    u"Попова",    u"Лебедев",
    u"Козлова",  u"Новиков",   u"Морозов",  u"Волкова",   u"Алексеев",   u"Фёдоров",   u"Орлова",
    u"Жуков",    u"Щербаков",  u"Белова",   u"Тарасов",   u"Громова",    u"Чернышёв",  u"Васильев",
    u"Зайцева",  u"Павлов",    u"Семёнова", u"Голубев",   u"Виноградов", u"Богданова", u"Воробьёв",
    u"Филиппов", u"Медведева", u"Ершов",    u"Никитина",  u"Соловьёв",   u"Яковлева",  u"Широков",
    u"Юдин",     u"Эйдельман", u"Цветаева", u"Хомяков",   u"Ушакова",
};
constexpr std::u16string_view kLatinSurnames[] = {
    u"Smith",    u"Miller",   u"Dupont",   u"Schmidt",  u"Rossi",   u"Garcia", u"O'Brien",
    u"Nakamura", u"Kowalski", u"Andersen", u"Dubois",   u"Fischer", u"Brown",  u"Lindqvist",
    u"Moreau",   u"Weber",    u"Taylor",   u"van Dijk", u"Novak",   u"Hughes",
};
// Parts of the surnames of a realistic catalogue: so many combinations that
// a new author is hardly ever an earlier one.
constexpr std::u16string_view kRussianOnsets[] = {
    u"Ба", u"Бе", u"Во", u"Га", u"Гу", u"Да", u"Ду", u"Жу", u"За", u"Зо", u"Ка", u"Ко",
    u"Ку", u"Ла", u"Ле", u"Ма", u"Ме", u"Мо", u"На", u"Ни", u"Па", u"По", u"Ра", u"Ро",
    u"Са", u"Со", u"Та", u"Ту", u"Фе", u"Ха", u"Че", u"Ша", u"Ще", u"Ю",  u"Я",
};
constexpr std::u16string_view kRussianMiddles[] = {
    u"б", u"в", u"г", u"д", u"з", u"к",  u"л",  u"м",  u"н",
    u"р", u"с", u"т", u"ш", u"ч", u"ль", u"рд", u"нк", u"ст",
};
// With 35 onsets, 18 middles, 12 endings and 23 initials used twice, the Russian parts give up to
// 35 * 18 * 12 * 23 * 23 = 3,999,240 authors. Shortening a list makes accidental repeats likelier,
// on top of those that Repeats draws on purpose.
constexpr std::u16string_view kRussianEndings[] = {
    u"ов", u"ев", u"ин", u"ова", u"ева", u"ина", u"ский", u"ская", u"енко", u"ук", u"ич", u"ых",
};
constexpr std::u16string_view kLatinOnsets[] = {
    u"Ba", u"Be", u"Co", u"Da", u"Fe", u"Ga", u"Ha", u"Jo", u"Ka",
    u"Le", u"Ma", u"Mo", u"Na", u"Pe", u"Ro", u"Sa", u"Ta", u"Wi",
};
constexpr std::u16string_view kLatinMiddles[] = {u"l", u"r", u"n", u"t",  u"ck",
                                                 u"s", u"m", u"d", u"ll", u"rt"};
constexpr std::u16string_view kLatinEndings[] = {u"er",  u"son", u"ley", u"man",  u"ton",
                                                 u"ini", u"ez",  u"ov",  u"berg", u"ard"};
// Kept as one string, not a list, because in Windows-1251 each letter is one byte and PickByte can
// draw a byte at random.
constexpr std::u16string_view kCyrillicInitials = u"АБВГДЕЖЗИКЛМНОПРСТУФЭЮЯ";
constexpr std::u16string_view kLatinInitials = u"ABCDEFGHIJKLMNOPRSTVW";

constexpr std::u16string_view kRussianWords[] = {
    u"тайна",
    u"остров",
    u"ночь",
    u"дорога",
    u"сад",
    u"история",
    u"война",
    u"мир",
    u"город",
    u"звёзды",
    u"ветер",
    u"море",
    u"дом",
    u"сердце",
    u"время",
    u"песня",
    u"зима",
    u"лето",
    u"река",
    u"путь",
    u"свет",
    u"тень",
    u"письма",
    u"капитан",
    u"дети",
    u"старый",
    u"новый",
    u"последний",
    u"белый",
    u"красный",
    u"золотой",
    u"тихий",
    u"далёкий",
    u"и",
    u"в",
    u"о",
    u"под",
    u"над",
    u"через",
    u"без",
    u"школа",
    u"физика",
    u"основы",
    u"введение",
    u"сборник",
    u"задачи",
    u"программирование",
    u"язык",
    u"степи",
    u"Москва",
    u"Петербург",
    u"Сибирь",
    u"Волга",
    u"Урал",
    u"эпоха",
    u"часть",
    u"том",
    u"рассказы",
    u"стихи",
    u"повести",
    u"ёлка",
    u"щедрость",
    u"юность",
};
constexpr std::u16string_view kLatinWords[] = {
    u"Shadow",  u"River",  u"Night",  u"Garden",  u"Code",  u"Linux",  u"Python",   u"Data",
    u"Empire",  u"Silent", u"Winter", u"Blue",    u"Stone", u"of",     u"the",      u"and",
    u"Kingdom", u"C++",    u"Delphi", u"SQL",     u"Web",   u"Design", u"Patterns", u"Art",
    u"Road",    u"Fire",   u"Glass",  u"Letters", u"XXI",   u"2.0",    u"Basic",    u"Unix",
};

// Indexed by position in MakeCatalogue, so the list needs kGenreCount names: a longer list does
// not compile, while a shorter one would silently leave empty names at the end.
constexpr std::u16string_view kGenreNames[kGenreCount] = {
    u"Роман",
    u"Повесть",
    u"Рассказы",
    u"Поэзия",
    u"Драматургия",
    u"Фантастика",
    u"Фэнтези",
    u"Детектив",
    u"Приключения",
    u"Исторический роман",
    u"Биография",
    u"Мемуары",
    u"Научно-популярная литература",
    u"Учебная литература",
    u"Справочники",
    u"Словари",
    u"Детская литература",
    u"Философия",
    u"Психология",
    u"Computer science",
};

// The marker words put at the start of the titles of every 100th and every
// second book made, and a word that no book holds.
constexpr std::u16string_view kRareMarker = u"Лукоморье";
constexpr std::u16string_view kHalfMarker = u"Хроники";
// The queries are the marker words in lower case, while the titles hold them with a capital, so
// the expected hits assume a search that ignores case.
constexpr std::u16string_view kRareQuery = u"лукоморье";
constexpr std::u16string_view kHalfQuery = u"хроники";
constexpr std::u16string_view kNoHitQuery = u"эльсинор";
// Every shelf is named "Полка <n>".
constexpr std::u16string_view kShelfPrefix = u"Полка ";
// Matches through the shelf name rather than the title, since every book gets a shelf named with
// kShelfPrefix.
constexpr std::u16string_view kAllQuery = u"полка";

// Counted from zero in the order of making, so books 0, 100, 200 and so on are rare. As 100 is a
// multiple of 2, each rare book also carries the half marker; changing either number may break
// that.
constexpr std::int32_t kRareEvery = 100;
constexpr std::int32_t kHalfEvery = 2;

// Turns UTF-16 text into Windows-1251, one byte per character. The length arithmetic and cuts
// further down rely on that, as no cut can split a letter. A character the encoding lacks is a
// mistake in the constants, hence a logic_error and not a return value.
std::string Encode(std::u16string_view text) {
    std::optional<std::string> bytes = EncodeCp1251(text);
    if (!bytes) throw std::logic_error("a word list holds a character outside Windows-1251");
    return *bytes;
}

std::vector<std::string> EncodeAll(std::span<const std::u16string_view> texts) {
    std::vector<std::string> result;
    result.reserve(texts.size());
    for (std::u16string_view text : texts) result.push_back(Encode(text));
    return result;
}

// The word lists in Windows-1251, made once.
struct Vocabulary {
    std::vector<std::string> russianSurnames = EncodeAll(kRussianSurnames);
    std::vector<std::string> latinSurnames = EncodeAll(kLatinSurnames);
    std::string cyrillicInitials = Encode(kCyrillicInitials);
    std::string latinInitials = Encode(kLatinInitials);
    std::vector<std::string> russianWords = EncodeAll(kRussianWords);
    std::vector<std::string> latinWords = EncodeAll(kLatinWords);
    std::vector<std::string> genres = EncodeAll(kGenreNames);
    std::string rareMarker = Encode(kRareMarker);
    std::string halfMarker = Encode(kHalfMarker);
    std::string shelfPrefix = Encode(kShelfPrefix);
    std::vector<std::string> russianOnsets = EncodeAll(kRussianOnsets);
    std::vector<std::string> russianMiddles = EncodeAll(kRussianMiddles);
    std::vector<std::string> russianEndings = EncodeAll(kRussianEndings);
    std::vector<std::string> latinOnsets = EncodeAll(kLatinOnsets);
    std::vector<std::string> latinMiddles = EncodeAll(kLatinMiddles);
    std::vector<std::string> latinEndings = EncodeAll(kLatinEndings);
};

// The lists are encoded on the first call and shared afterwards. A character that cannot be
// encoded therefore throws out of whichever function calls this first, not at program start.
const Vocabulary& Words() {
    static const Vocabulary vocabulary;
    return vocabulary;
}

// Uniform integers from the raw 32-bit output of mt19937, by rejection, so
// that the sequence does not depend on the standard library's distributions.
class Draw {
  public:
    // The seed is the only source of variation. The texts depend on the exact sequence of draws,
    // so adding, removing or reordering a single draw changes what follows for the same seed.
    explicit Draw(std::uint32_t seed) : engine_(seed) {}

    // lo .. hi inclusive, hi - lo below 2^32 - 1.
    std::int64_t Between(std::int64_t lo, std::int64_t hi) {
        // hi must not be below lo: with hi = lo - 1 the range wraps to 0 and the remainder below
        // divides by zero.
        const std::uint64_t range = static_cast<std::uint64_t>(hi - lo) + 1;
        // The largest multiple of range that fits in 2^32. For range 100 the remainder is 96, so
        // limit is 4294967200 and the top 96 values are drawn again; without that, results 0 to 95
        // would come up slightly more often than 96 to 99.
        const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % range);
        std::uint64_t value;
        do {
            value = engine_();
        } while (value >= limit);
        return lo + static_cast<std::int64_t>(value % range);
    }

    // The list must not be empty, as Between would get hi = -1. The reference points into the list
    // and lasts only as long as the element stays in place.
    template <typename T>
    const T& Pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(Between(0, static_cast<std::int64_t>(items.size()) - 1))];
    }
    char PickByte(const std::string& bytes) {
        return bytes[static_cast<std::size_t>(Between(0, static_cast<std::int64_t>(bytes.size()) - 1))];
    }

    // Percent chance, 0 .. 100.
    bool Chance(int percent) { return Between(0, 99) < percent; }
    // Chance in thousandths, 0 .. 1000.
    bool ChancePerMille(int perMille) { return Between(0, 999) < perMille; }

  private:
    std::mt19937 engine_;
};

// Cuts `text` to exactly `length` bytes; a cut that leaves a space or comma
// at the end turns it into a full stop, so no text ends in white space.
void CutTo(std::string& text, std::size_t length) {
    // The text must already hold at least `length` bytes, or resize would pad it with zero bytes;
    // both callers first add words until it does.
    text.resize(length);
    if (!text.empty() && (text.back() == ' ' || text.back() == ',')) text.back() = '.';
}

// " A. B.": two initials after a surname, Latin or Cyrillic.
void AppendInitials(std::string& author, Draw& draw, bool latin) {
    const Vocabulary& words = Words();
    const std::string& initials = latin ? words.latinInitials : words.cyrillicInitials;
    author += ' ';
    author += draw.PickByte(initials);
    author += ". ";
    author += draw.PickByte(initials);
    author += '.';
}

// "Surname A. B.", one or more of them joined by ", ", cut to 10 .. 40 bytes.
std::string MakeAuthor(Draw& draw) {
    const Vocabulary& words = Words();
    // The length is drawn before the text. For 13 bytes, "Smith A. B." has only 11, so a second
    // author is joined on and the cut leaves "Smith A. B., ", whose last space becomes a full
    // stop: "Smith A. B.,.".
    const auto length = static_cast<std::size_t>(draw.Between(10, 40));
    std::string author;
    while (author.size() < length) {
        if (!author.empty()) author += ", ";
        // One draw decides both the surname list and the alphabet of the initials, so that a
        // single name never mixes scripts.
        const bool latin = draw.Chance(25);
        author += draw.Pick(latin ? words.latinSurnames : words.russianSurnames);
        AppendInitials(author, draw, latin);
    }
    CutTo(author, length);
    return author;
}

// Words joined by spaces, cut to 5 .. 80 bytes (longer when the markers need
// it), the first letter a capital.
std::string MakeTitle(Draw& draw, bool rare, bool half) {
    const Vocabulary& words = Words();
    auto length = static_cast<std::size_t>(draw.Between(5, 80));
    std::string title;
    auto addWord = [&title](const std::string& word) {
        if (!title.empty()) title += ' ';
        title += word;
    };
    // The markers go in first, where the cut at the end cannot reach them.
    if (rare) addWord(words.rareMarker);
    if (half) addWord(words.halfMarker);
    // Keeps the markers whole when the drawn length is too short. Both together take 9 + 1 + 7 =
    // 17 bytes, so a drawn length of 5 becomes 17 and no further word is added.
    length = std::max(length, title.size());
    while (title.size() < length) addWord(draw.Pick(draw.Chance(30) ? words.latinWords : words.russianWords));
    CutTo(title, length);
    // The title has at least 5 bytes here, so the first one exists. Cyrillic letters lie above 127
    // in Windows-1251 and may be negative as char, hence the cast to unsigned char before the
    // conversion.
    title[0] = static_cast<char>(UpperCp1251(static_cast<unsigned char>(title[0])));
    return title;
}

// One author of a realistic catalogue: "Surname A. B.", the surname made of
// three parts.
std::string MakeOneAuthor(Draw& draw) {
    const Vocabulary& words = Words();
    const bool latin = draw.Chance(25);
    // Copies the onset, so that the appends below leave the shared vocabulary unchanged.
    std::string author = draw.Pick(latin ? words.latinOnsets : words.russianOnsets);
    author += draw.Pick(latin ? words.latinMiddles : words.russianMiddles);
    author += draw.Pick(latin ? words.latinEndings : words.russianEndings);
    AppendInitials(author, draw, latin);
    return author;
}

// A new author of a realistic catalogue: one, or two joined by ", " in 9 %
// of them.
std::string MakeShortAuthor(Draw& draw) {
    std::string author = MakeOneAuthor(draw);
    if (draw.Chance(9)) author += ", " + MakeOneAuthor(draw);
    return author;
}

// A new title base of a realistic catalogue: one to four words.
std::string MakeShortTitle(Draw& draw) {
    const Vocabulary& words = Words();
    const auto count = draw.Between(1, 4);
    std::string title;
    for (std::int64_t i = 0; i < count; ++i) {
        if (!title.empty()) title += ' ';
        title += draw.Pick(draw.Chance(30) ? words.latinWords : words.russianWords);
    }
    // At least one word was added, so title[0] exists. The capital belongs to the base itself and
    // stays when WithMarkers puts a marker in front.
    title[0] = static_cast<char>(UpperCp1251(static_cast<unsigned char>(title[0])));
    return title;
}

// The texts already given, of which a realistic catalogue draws again.
class Repeats {
  public:
    // repeatPerMille is the chance in thousandths of giving an earlier text again; make is called
    // for a new one and draws from the same sequence.
    Repeats(int repeatPerMille, std::string (*make)(Draw&)) : repeatPerMille_(repeatPerMille), make_(make) {}
    const std::string& Next(Draw& draw) {
        // The first call has nothing to repeat and makes a text without drawing a chance. Later
        // repeats are drawn evenly from the texts made so far, not weighted by how often each was
        // given.
        if (!given_.empty() && draw.ChancePerMille(repeatPerMille_)) return draw.Pick(given_);
        // New texts are not compared with earlier ones, so the list may hold duplicates. Adding
        // one may move the others, so a returned reference is good only until the next call;
        // MakeCatalogue copies it into the book at once.
        given_.push_back(make_(draw));
        return given_.back();
    }

  private:
    int repeatPerMille_;
    std::string (*make_)(Draw&);
    std::vector<std::string> given_;
};

// Adds the markers after the base was chosen, so one base can appear with and without them and the
// stored base stays unmarked. Unlike in MakeTitle, nothing is cut: the base "Тайна" with both
// becomes "Лукоморье Хроники Тайна".
std::string WithMarkers(const std::string& base, bool rare, bool half) {
    const Vocabulary& words = Words();
    std::string title;
    if (rare) title += words.rareMarker + ' ';
    if (half) title += words.halfMarker + ' ';
    return title + base;
}

// Writes one entry as number, dollar sign, name and CR LF, such as "1$Роман" for the first genre.
void AppendTableLine(std::string& out, std::int32_t id, const std::string& name) {
    out += FormatNumber(id);
    out += '$';
    out += name;
    out += "\r\n";
}

template <typename Entry>
std::string FormatTable(const std::vector<Entry>& table) {
    // The first line holds the highest index, not the number of entries: a table of 20 starts with
    // 19, in line with janrMax and polkaMax.
    std::string out = FormatNumber(static_cast<std::int32_t>(table.size()) - 1) + "\r\n";
    for (const Entry& entry : table) AppendTableLine(out, entry.ID, entry.NAME);
    return out;
}

std::string WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the check, because buffered bytes may reach the disk only now and a failure
    // then shows in the stream state. An earlier failure to open or write is still set and is
    // caught by the same test.
    file.close();
    if (!file) return path.string() + ": cannot write";
    return {};
}

}  // namespace

// Fills the genre and shelf tables, shuffles the book numbers, makes the books one by one and, for
// ShuffledRealistic, reorders them last. All random choices come from one Draw in this fixed
// order, which makes the result repeatable for the same count, seed and style. A count of zero or
// less gives both tables and no books.
Catalogue MakeCatalogue(std::int32_t count, std::uint32_t seed, Style style) {
    const Vocabulary& words = Words();
    Draw draw(seed);
    Catalogue catalogue;

    // Entries are numbered from 1 but stand at index 0 onward, so entry i has ID i + 1.
    for (std::int32_t i = 0; i < kGenreCount; ++i) {
        catalogue.janrs.push_back(cJanr{i + 1, words.genres[static_cast<std::size_t>(i)]});
    }
    for (std::int32_t i = 0; i < kShelfCount; ++i) {
        catalogue.polkas.push_back(cPolka{i + 1, words.shelfPrefix + FormatNumber(i + 1)});
    }
    catalogue.janrMax = kGenreCount - 1;
    catalogue.polkaMax = kShelfCount - 1;

    // Numbers 1 .. count in a Fisher-Yates shuffle.
    std::vector<std::int32_t> ids(static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<std::int32_t>(i + 1);
    // Each step swaps the last open place with a random one at or before it, itself included, and
    // then closes it. Leaving out the place itself would make some orders impossible.
    for (std::size_t i = ids.size(); i > 1; --i) {
        std::swap(ids[i - 1],
                  ids[static_cast<std::size_t>(draw.Between(0, static_cast<std::int64_t>(i) - 1))]);
    }

    catalogue.bookCount = static_cast<std::int32_t>(ids.size());
    // Books occupy places 1 to count; place 0 and the one after the last book stay default-made.
    catalogue.books.assign(ids.size() + 2, cBook{});
    // The chances are set so that the shares of books whose author or whole
    // title (markers included) came earlier are 81 % and 91 % at a million.
    Repeats authors(810, &MakeShortAuthor);
    // The rate applies to bases, so it differs from the share for whole titles: an old base under
    // other markers makes a new title, while a newly made base of one word often equals an earlier
    // one.
    Repeats titles(926, &MakeShortTitle);
    for (std::size_t k = 0; k < ids.size(); ++k) {
        cBook& book = catalogue.books[k + 1];
        // The markers follow the order of making, not the shuffled ID, so their number depends on
        // count alone and ExpectedHits can compute it.
        const auto made = static_cast<std::int32_t>(k);
        const bool rare = made % kRareEvery == 0;
        const bool half = made % kHalfEvery == 0;
        book.ID = ids[k];
        // Covers both realistic styles; they differ only in the reordering at the end.
        if (style != Style::Varied) {
            book.AVTOR = authors.Next(draw);
            book.NAME = WithMarkers(titles.Next(draw), rare, half);
        } else {
            book.AVTOR = MakeAuthor(draw);
            book.NAME = MakeTitle(draw, rare, half);
        }
        book.GOD = static_cast<std::int32_t>(draw.Between(1900, 2004));
        // Here ID is the index into the table, from 0, and not the entry's own ID, which is one
        // higher: a book with JANR.ID 0 has the genre whose ID is 1. POLKA.ID works the same way.
        book.JANR.ID = static_cast<std::int32_t>(draw.Between(0, kGenreCount - 1));
        book.JANR.NAME = catalogue.janrs[static_cast<std::size_t>(book.JANR.ID)].NAME;
        book.POLKA.ID = static_cast<std::int32_t>(draw.Between(0, kShelfCount - 1));
        book.POLKA.NAME = catalogue.polkas[static_cast<std::size_t>(book.POLKA.ID)].NAME;
    }
    if (style == Style::ShuffledRealistic) {
        // Runs after the last book is made, so Realistic and ShuffledRealistic hold the same books
        // for the same seed. Whole books move, with their IDs and markers, so hit counts do not
        // change. Draws start at 1 to leave the empty place 0 alone.
        for (std::size_t i = ids.size(); i > 1; --i) {
            std::swap(
                catalogue.books[i],
                catalogue.books[static_cast<std::size_t>(draw.Between(1, static_cast<std::int64_t>(i)))]);
        }
    }
    return catalogue;
}

// The values are matched to the members of DataFiles by position, and as all three are strings,
// the compiler would not notice two of them swapped.
DataFiles FormatDataFiles(const Catalogue& catalogue) {
    return DataFiles{FormatBookFile(catalogue), FormatTable(catalogue.janrs), FormatTable(catalogue.polkas)};
}

// Returns an empty string on success, otherwise a message about the first failure. Files written
// before that failure stay in the folder.
std::string WriteDataFiles(const Catalogue& catalogue, const std::filesystem::path& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) return dir.string() + ": " + error.message();
    const DataFiles files = FormatDataFiles(catalogue);
    // The pairs point to the strings in `files` rather than copying them, which matters for a book
    // file of many megabytes.
    for (auto [name, bytes] : {std::pair{kBookFileName, &files.book}, std::pair{kJanrFileName, &files.janr},
                               std::pair{kPolkaFileName, &files.polka}}) {
        if (std::string failure = WriteFile(dir / name, *bytes); !failure.empty()) return failure;
    }
    return {};
}

// The text comes back in Windows-1251, like the catalogue's own texts, and not in UTF-8.
std::string QueryText(Query query) {
    switch (query) {
        case Query::NoHit:
            return Encode(kNoHitQuery);
        case Query::Rare:
            return Encode(kRareQuery);
        case Query::Half:
            return Encode(kHalfQuery);
        case Query::All:
            return Encode(kAllQuery);
    }
    // Reached only for a value that is none of the enumerators.
    return {};
}

std::int32_t ExpectedHits(Query query, std::int32_t count) {
    // Treats a negative count as zero, as MakeCatalogue does.
    count = std::max(count, 0);
    switch (query) {
        case Query::NoHit:
            return 0;
        case Query::Rare:
            // Rounds up, because the book made first, number 0, already carries the marker: 100
            // books give 199 / 100 = 1 hit, 101 books give 200 / 100 = 2, from books 0 and 100.
            return (count + kRareEvery - 1) / kRareEvery;
        case Query::Half:
            return (count + kHalfEvery - 1) / kHalfEvery;
        case Query::All:
            return count;
    }
    return 0;
}

}  // namespace tomewise::synthetic
