// The sort keys and the keyed stable sort must give exactly what textCompare and
// std::stable_sort with TextLess give, for every input: the names of a device are whatever
// its database holds, lone surrogates included.
#include "framework/Text.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

int keySign(const QString& a, const QString& b) {
    return sign(textSortKey(a).compare(textSortKey(b)));
}

QString units(std::initializer_list<char16_t> us) {
    QString s;
    for (char16_t u : us) s.append(QChar(u));
    return s;
}

QString codePoint(char32_t u) { return QString::fromUcs4(&u, 1); }

QString hex(const QString& s) {
    QString out;
    for (QChar c : s) out += QString::number(c.unicode(), 16) + ' ';
    return out;
}

// Names that fold or pair in every way the comparison knows, several spelled alike but for
// case (their order after a sort shows whether the sort kept it).
std::vector<QString> trickyNames() {
    return {
        QString(), QStringLiteral(""), QStringLiteral("a"), QStringLiteral("A"),
        QStringLiteral("ab"), QStringLiteral("AB"), QStringLiteral("Ab"), QStringLiteral("abc"),
        QStringLiteral("The Band"), QStringLiteral("the band"), QStringLiteral("THE BAND"),
        QStringLiteral("The Bands"), QStringLiteral("The Ban"), QStringLiteral("Theband"),
        QStringLiteral("the_band"), QStringLiteral("The[Band"), QStringLiteral("The@Band"),
        QStringLiteral("Zz"), QStringLiteral("zZ"), QStringLiteral("0"), QStringLiteral("9 a"),
        QStringLiteral("é"), QStringLiteral("É"), QStringLiteral("e\u0301"), QStringLiteral("Äbc"),
        QStringLiteral("äBC"), QStringLiteral("Straße"), QStringLiteral("STRASSE"),
        QStringLiteral("Strasse"), QStringLiteral("Stra\u1E9Ee"), QStringLiteral("stra\u00DFe"),
        QStringLiteral("\u03A3\u03BF\u03C6\u03BF\u03C2"), QStringLiteral("\u03C3\u03BF\u03C6\u03BF\u03C3"),
        QStringLiteral("\u03A3\u039F\u03A6\u039F\u03A3"), QStringLiteral("\u03C2"),
        QStringLiteral("\u03C3"), QStringLiteral("\u03A3"), QStringLiteral("\u0130stanbul"),
        QStringLiteral("istanbul"), QStringLiteral("Istanbul"), QStringLiteral("\u0131stanbul"),
        QStringLiteral("\u00B5"), QStringLiteral("\u03BC"), QStringLiteral("\u039C"),
        QStringLiteral("\u212A"), QStringLiteral("k"), QStringLiteral("\u0345"),
        QStringLiteral("\u03B9"), QStringLiteral("\uFF21"), QStringLiteral("\uFF41"),
        QStringLiteral("\uE000"), QStringLiteral("\uFFFD"), QStringLiteral("\uFFFF"),
        codePoint(0x10400), codePoint(0x10428), codePoint(0x10400) + 'x',
        codePoint(0x10428) + 'X', codePoint(0x1E900), codePoint(0x1E922), codePoint(0x1F600),
        codePoint(0x10FFFF), codePoint(0x10000), QStringLiteral("a") + codePoint(0x10400),
        units({0xD801}), units({0xDC00}), units({0xDC28}), units({0xDFFF}), units({0xDBFF}),
        units({0xD801, 'a'}), units({0xD801, 'A'}), units({0xD801, 0xFF21}),
        units({0xD801, 0xFF41}), units({0xD801, 0xE000}), units({0xD801, 0xD801}),
        units({0xD801, 0xD801, 0xDC00}), units({0xD801, 0xDC00, 0xDC00}),
        units({0xDC00, 0xD801}), units({0xD801, 0xDBFF}), units({0xD83A, 0xDD00}),
        units({0xD83A, 0xDD22}), units({0xD83A, 0xFFFF}), units({0xD83A}), units({'a', 0xD801}),
        units({'A', 0xD801}), units({0}), units({0, 0}), units({'a', 0}),
        QStringLiteral("ABCDEFGH"), QStringLiteral("abcdefgh"), QStringLiteral("ABCDEFGHI"),
        QStringLiteral("abcdefg\u00C9"), QStringLiteral("ABCDEFG\u00E9"), QStringLiteral("abcdefg\u0080"),
        QStringLiteral("THE BAND \u00C9COLE"), QStringLiteral("the band \u00E9cole"),
        QStringLiteral("The Band Ecole"), QStringLiteral("ABCDEFGH") + codePoint(0x10400),
        QStringLiteral("abcdefgh") + codePoint(0x10428), QStringLiteral("abcdefgh\uFF21"),
    };
}

// A mixed alphabet: ASCII in both cases, letters with one-to-many or shared folds,
// supplementary letters with case, lone surrogates and units next to the surrogates.
std::vector<QString> alphabet() {
    std::vector<QString> a = {
        "a", "A", "b", "B", "z", "Z", " ", "0", "_", "@", "[",
        QStringLiteral("\u00DF"), QStringLiteral("\u1E9E"), QStringLiteral("\u03C3"),
        QStringLiteral("\u03A3"), QStringLiteral("\u03C2"), QStringLiteral("\u0130"),
        QStringLiteral("\u0131"), QStringLiteral("i"), QStringLiteral("I"), QStringLiteral("\u00E9"),
        QStringLiteral("\u00C9"), QStringLiteral("\u00B5"), QStringLiteral("\u03BC"),
        QStringLiteral("\u212A"), QStringLiteral("\u0345"), QStringLiteral("\uFF21"),
        QStringLiteral("\uFF41"), QStringLiteral("\uE000"), QStringLiteral("\uFFFF"),
        QStringLiteral("\uD7FF"), codePoint(0x10400), codePoint(0x10428), codePoint(0x104B0),
        codePoint(0x104D8), codePoint(0x1E900), codePoint(0x1E922), codePoint(0x1F600),
        codePoint(0x10FFFF), units({0xD801}), units({0xDBFF}), units({0xDC00}), units({0xDC28}),
        units({0xDFFF}), units({0}), units({0x7F}), units({0x80}), units({0xFF80}),
    };
    return a;
}

// Long runs of ASCII (as most names are, and which the key goes through eight units at a
// time), now and then broken by a letter of the mixed alphabet.
QString randomMostlyAsciiName(std::mt19937& rng, const std::vector<QString>& letters) {
    static const char ascii[] = "AaZzBb@[`{ 09_~\x7f";
    QString s;
    const int n = int(rng() % 25);
    for (int i = 0; i < n; ++i) {
        if (rng() % 10 == 0)
            s += letters[rng() % letters.size()];
        else
            s.append(QChar(char16_t(ascii[rng() % (sizeof ascii - 1)])));
    }
    return s;
}

// Letters whose folds stay below 0x100 (some only after folding), with a few that do not.
std::vector<QString> latinAlphabet() {
    return {"a", "A", "z", "Z", "s", "S", "k", "@", "[", " ", "0",
            QStringLiteral("\u00E9"), QStringLiteral("\u00C9"), QStringLiteral("\u00DF"),
            QStringLiteral("\u00FF"), QStringLiteral("\u0178"), QStringLiteral("\u212A"),
            QStringLiteral("\u212B"), QStringLiteral("\u00E5"), QStringLiteral("\u017F"),
            QStringLiteral("\u1E9E"), QStringLiteral("\u00D7"), QStringLiteral("\u00F7"),
            QStringLiteral("\u0080"), QStringLiteral("\u00A0"), QStringLiteral("\u00DE"),
            QStringLiteral("\u00FE"), units({0})};
}

QString randomName(std::mt19937& rng, const std::vector<QString>& letters, int maxLength) {
    QString s;
    const int n = int(rng() % unsigned(maxLength + 1));
    for (int i = 0; i < n; ++i) {
        // Now and then any unit at all, so that every unit meets a high surrogate.
        if (rng() % 8 == 0)
            s.append(QChar(char16_t(rng())));
        else
            s += letters[rng() % letters.size()];
    }
    return s;
}

// What the sort must give: std::stable_sort with TextLess. The element itself must be
// the one that stood there (the same storage), so stability shows even between texts
// spelled alike.
void expectSortsAsStableSort(const std::vector<QString>& input) {
    std::vector<QString> want = input;
    std::stable_sort(want.begin(), want.end(), TextLess());
    std::vector<QString> got = input;
    textStableSort(got);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "position " << i << ": " << hex(want[i]).toStdString());
        EXPECT_EQ(got[i], want[i]);
        if (!want[i].isEmpty()) {
            EXPECT_EQ(got[i].constData(), want[i].constData());
        }
    }
}

} // namespace

TEST(TextSortKey, OrdersTrickyNamesAsTheComparison) {
    const std::vector<QString> names = trickyNames();
    for (const QString& a : names)
        for (const QString& b : names) {
            SCOPED_TRACE(testing::Message() << hex(a).toStdString() << "vs " << hex(b).toStdString());
            EXPECT_EQ(keySign(a, b), textCompare(a, b));
            EXPECT_EQ(textEquals(a, b), textCompare(a, b) == 0);
        }
}

TEST(TextSortKey, OrdersRandomNamesAsTheComparison) {
    std::mt19937 rng(20261226);
    const std::vector<QString> letters = alphabet();
    for (int i = 0; i < 200000; ++i) {
        const QString a = i % 2 ? randomName(rng, letters, 5) : randomMostlyAsciiName(rng, letters);
        // Often the same name in another case or with one unit changed, so that the pair
        // gets past its first units.
        QString b = i % 2 ? randomName(rng, letters, 5) : randomMostlyAsciiName(rng, letters);
        if (rng() % 2) {
            b = rng() % 2 ? a.toUpper() : a.toLower();
            if (!b.isEmpty() && rng() % 2) b[int(rng() % unsigned(b.size()))] = QChar(char16_t(rng()));
        }
        const int want = textCompare(a, b);
        if (keySign(a, b) != want || textEquals(a, b) != (want == 0)) {
            ADD_FAILURE() << hex(a).toStdString() << "vs " << hex(b).toStdString();
            return;
        }
    }
}

// The key leans on the fold tables: a surrogate folds to itself, no other unit folds into
// the surrogates, a supplementary code point folds behind its own high surrogate, and ASCII
// folds to its lower case.
TEST(TextSortKey, FoldTablesKeepWhatTheKeyLeansOn) {
    for (char32_t u = 0; u <= 0x10FFFF; ++u) {
        const char32_t f = QChar::toCaseFolded(u);
        if (u < 0x10000) {
            const bool surrogate = u >= 0xD800 && u <= 0xDFFF;
            const bool foldsToSurrogate = f >= 0xD800 && f <= 0xDFFF;
            ASSERT_LT(f, 0x10000u) << std::hex << unsigned(u);
            if (surrogate) {
                ASSERT_EQ(f, u) << std::hex << unsigned(u);
            } else {
                ASSERT_FALSE(foldsToSurrogate) << std::hex << unsigned(u);
            }
            if (u < 0x80) {
                ASSERT_EQ(f, u >= 'A' && u <= 'Z' ? u + 32 : u) << unsigned(u);
            }
        } else {
            ASSERT_GE(f, 0x10000u) << std::hex << unsigned(u);
            ASSERT_EQ(QChar::highSurrogate(f), QChar::highSurrogate(u)) << std::hex << unsigned(u);
        }
    }
}

// Every unit alone and after a high surrogate, and every supplementary code point, against
// neighbours that the shifted key units could misplace.
TEST(TextSortKey, EveryUnitAndCodePointOrdersAsTheComparison) {
    const std::vector<QString> before = {QString(), units({0xD801}), units({0xD83A}),
                                         units({'x', 0xDBFF})};
    const std::vector<QString> others = {units({0xDC00}), units({0xDBFF}), units({0xE000}),
                                         units({0xFFFF}), units({'a'}), units({0xD7FF})};
    for (const QString& lead : before)
        for (char32_t u = 0; u < 0x10000; ++u) {
            const QString a = lead + QChar(char16_t(u));
            for (const QString& o : others) {
                const QString b = lead + o;
                ASSERT_EQ(keySign(a, b), textCompare(a, b)) << hex(a).toStdString() << "vs "
                                                            << hex(b).toStdString();
            }
        }
    const std::vector<QString> pivots = {codePoint(0x10400), codePoint(0x1E922), units({0xD801, 0xFFFF}),
                                         units({0xD801, 0xE000}), units({0xD83A, 0xDBFF})};
    for (char32_t u = 0x10000; u <= 0x10FFFF; ++u) {
        const QString a = codePoint(u);
        for (const QString& b : pivots) {
            ASSERT_EQ(keySign(a, b), textCompare(a, b)) << std::hex << unsigned(u);
        }
    }
}

TEST(TextStableSort, TrickyNamesInEveryOrderAsStableSort) {
    std::vector<QString> names = trickyNames();
    // Copies with their own storage, so that each element is told apart from its twin.
    for (const QString& s : trickyNames()) names.push_back(QString(s.constData(), s.size()));
    expectSortsAsStableSort(names);
    std::reverse(names.begin(), names.end());
    expectSortsAsStableSort(names);
    std::mt19937 rng(7);
    for (int i = 0; i < 50; ++i) {
        std::shuffle(names.begin(), names.end(), rng);
        expectSortsAsStableSort(names);
    }
}

TEST(TextStableSort, RandomListsAsStableSort) {
    std::mt19937 rng(1226);
    const std::vector<QString> letters = alphabet();
    const std::vector<QString> latin = latinAlphabet();
    for (int round = 0; round < 4000; ++round) {
        SCOPED_TRACE(round);
        std::vector<QString> list;
        const int n = int(rng() % 60);
        for (int i = 0; i < n; ++i) {
            // Some names again in another case, so that equal names meet.
            if (!list.empty() && rng() % 3 == 0) {
                const QString& again = list[rng() % list.size()];
                list.push_back(rng() % 2 ? again.toUpper() : again.toLower());
            } else if (round % 4 == 3) {
                // Latin names only, now and then one that is not.
                list.push_back(rng() % 50 ? randomMostlyAsciiName(rng, latin)
                                          : randomName(rng, letters, 3));
            } else if (round % 4 == 2) {
                list.push_back(randomMostlyAsciiName(rng, letters));
            } else {
                list.push_back(randomName(rng, letters, round % 4 ? 3 : 8));
            }
        }
        expectSortsAsStableSort(list);
        if (HasFailure()) return;
    }
}

TEST(TextStableSort, ShortAndLongLists) {
    expectSortsAsStableSort({});
    expectSortsAsStableSort({QStringLiteral("b")});
    expectSortsAsStableSort({QStringLiteral("b"), QStringLiteral("A")});
    // Many names alike in their first units (as "The ..." artists are), past the sort's
    // small-list handling.
    std::vector<QString> many;
    std::mt19937 rng(3);
    for (int i = 0; i < 5000; ++i)
        many.push_back((rng() % 2 ? QStringLiteral("The ") : QStringLiteral("the ")) +
                       QString::number(rng() % 700) + (rng() % 2 ? "A" : "a"));
    expectSortsAsStableSort(many);
}
