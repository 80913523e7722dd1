#pragma once
#include <QString>

#include <string>
#include <vector>

// The one text comparison of the program: every equality test, duplicate test, sort and
// file or volume name comparison goes through it. It ignores letter case (Unicode case
// folding).
int textCompare(const QString& a, const QString& b);
// Texts of different lengths never compare equal (the comparison folds unit by unit), so
// most unequal texts are told apart without folding.
inline bool textEquals(const QString& a, const QString& b) {
    return a.size() == b.size() && textCompare(a, b) == 0;
}
// Case-insensitive search; position of needle in hay from start (0-based) or -1.
int textIndexOf(const QString& hay, const QString& needle, int start = 0);
bool textStartsWith(const QString& s, const QString& prefix);
bool textEndsWith(const QString& s, const QString& suffix);
// For std::sort and friends.
struct TextLess {
    bool operator()(const QString& a, const QString& b) const { return textCompare(a, b) < 0; }
};

// A text's sort key: comparing two keys unit by unit, then by length (as std::u16string's <
// does), gives textCompare's sign for the texts. One unit per unit of the text, case-folded
// as the comparison folds it; after a high surrogate the units are shifted so that a
// surrogate pair, which the comparison folds as one code point, comes after every single
// unit there (the pair's key unit stands for its folded low half).
std::u16string textSortKey(QStringView s);
// The list in the order std::stable_sort with TextLess gives it (texts that compare equal
// keep their order), each text folded once instead of at every comparison.
void textStableSort(std::vector<QString>& list);

// The leading number of a text ("12abc" -> 12, " 3.5" -> 3.5, "abc" -> 0), as the
// framework's Val does.
double Val(const QString& s);
// Number to text the plain way (integers without a decimal point).
QString Str(double v);
QString Str(long long v);
inline QString Str(int v) { return Str(static_cast<long long>(v)); }

// The framework's number formatting: "0" a digit always written, "#" a digit written only
// when significant (zero gives no digit), "." the decimal point, "," groups thousands.
// Examples: Format(0.04, "#.0") == ".0", Format(7, "00") == "07", Format(0, "#") == "".
QString Format(double v, const QString& pattern);

// Field helpers of the framework's text functions (1-based field index).
int CountFields(const QString& s, const QString& sep);
QString NthField(const QString& s, const QString& sep, int n);
