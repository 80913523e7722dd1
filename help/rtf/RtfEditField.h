#pragma once
#include "help/rtf/RtfState.h"
#include "help/rtf/RtfTarget.h"

#include <QPointer>
#include <QProgressBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <optional>

// A styled, multi-line text field that shows a parsed RTF document: the states and text the
// parser delivers become runs of styled text. It can also play the writing side and hand its
// own styled text, character by character with a new state at every change of style, to
// another target (Export).
//
// Qt's text formats have no shadow, and fonts are named by the document rather than by the
// family Qt resolves them to; both are kept as properties of our own on each run
// (kShadowProperty, kFontNameProperty), so that what was set is what is read back. Sizes are
// whole points drawn as that many pixels, the unit of every other control of the program.
//
// What a document costs the field is held in proportion to its size: states that show alike
// make one run, a paragraph holds at most kMostRunsInAParagraph runs (past them its text
// takes the style of the last one), and a word longer than kLongestWord characters gets an
// invisible break opportunity (U+200B) every kLongestWord characters, so that laying out a
// line never scans a whole giant word.
class RtfEditField : public QTextEdit, public RtfTarget {
    Q_OBJECT
public:
    static constexpr int kShadowProperty = QTextFormat::UserProperty + 1;
    static constexpr int kFontNameProperty = QTextFormat::UserProperty + 2;
    // The letter spacing, in pixels, that stands for extended and condensed text.
    static constexpr double kExtendSpacing = 1.0;
    static constexpr double kCondenseSpacing = -0.5;
    static constexpr int kMostRunsInAParagraph = 2000;
    static constexpr int kLongestWord = 200;

    explicit RtfEditField(QWidget* parent = nullptr);
    ~RtfEditField() override;

    // RtfTarget
    void SetState(const RtfState& state) override;
    void Write(const QString& text) override;
    // Moves the field out of sight below its window, empties it and starts from the default
    // state; true.
    bool Preprocess() override;
    // Puts the last text in and the field back in sight; true.
    bool Postprocess() override;
    void Export(RtfTarget& target) override;

    void Version() {}
    // The buffered text, with the capitals rules of the current state.
    void WriteBuffer();
    // Whether the style at the insertion point differs from state in what the field shows.
    bool StyleChanged(const RtfState& state) const;
    // The style at the insertion point (that of the character before it).
    RtfState GetState() const;

    // The insertion point, from 0; i stands after the i-th character.
    int SelStart() const { return selStart_; }
    void setSelStart(int i);
    // The whole text, a carriage return between paragraphs.
    QString Text() const;

    std::optional<RtfState> currentstate;
    QString buffer;
    int oldtop = 0;
    QPointer<QProgressBar> progress;

    // The document's font name as the field shows it: "System" is the program's own font.
    static QString familyFor(const QString& fontName);

private:
    // What the field shows of a state: states that look alike share one run and one format.
    struct Look {
        QString font;
        int size = 0;
        QRgb colour = 0;
        bool bold = false, italic = false, underline = false, outline = false, shadow = false;
        int spacing = 0; // -1 condensed, 0, 1 extended
        bool capitals = false, smallCapitals = false;
        bool operator==(const Look&) const = default;
    };
    static Look lookOf(const RtfState& state);
    static QTextCharFormat formatFor(const Look& look);
    void insert(const QString& text, const QTextCharFormat& format);
    QTextCharFormat formatOfCharacter(int position) const; // 0-based
    Qt::Alignment alignmentAt(int position) const;

    QTextCursor cursor_;     // at the end while the field is filled
    QTextCharFormat typing_; // the typing style
    int selStart_ = 0;
    bool editing_ = false; // inside Preprocess ... Postprocess
    // The look of the buffered text and of typing_; none before the first state of a fill,
    // when the buffer goes in in the field's own style without capitals rules.
    std::optional<Look> look_;
    QTextCharFormat lastFormats_[2]; // the formats of the last two looks, built once
    std::optional<Look> lastLooks_[2];
    int blockAlignment_ = -1; // the alignment set on the paragraph being filled
    int runsInBlock_ = 0;
    bool bufferEndsParagraph_ = false; // the buffer holds a line end
    int wordLength_ = 0;               // characters since the last break opportunity
};
