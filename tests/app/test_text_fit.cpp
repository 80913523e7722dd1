// Texts laid out in pixels must fit their boxes with the fonts a machine set up by
// scripts/setup draws them in: a multi-line static text whose last line falls outside its
// box is cut off on screen, and so is a check box's or radio button's caption that is wider
// than the button.
#include "app/test_toolbar_fixture.h"
#include "browser/PlaylistWindow.h"
#include "device/ProgressWindow.h"
#include "device/Recovery.h"
#include "itunes/AddtoiTunesWindow.h"
#include "itunes/AppleScriptErrorWindow.h"
#include "itunes/CloneWindow.h"
#include "mobiledevice/iPhoneDetectedWindow.h"
#include "settings/SettingsWindow.h"
#include "settings/iPodiTunesSettingsWindow.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <functional>

namespace {

using Windows = std::vector<std::pair<const char*, std::function<QWidget&()>>>;

class TextFitTest : public ShellWindowTest {
protected:
    // Every window with texts laid out in pixels.
    Windows windows() {
        return {
            {"main window", [this]() -> QWidget& { return *window; }},
            {"progress sheet", []() -> QWidget& { return ProgressWindow::instance(); }},
            {"Recover Songs sheet", []() -> QWidget& { return RecoverWindow::instance(); }},
            {"playlist drawer", []() -> QWidget& { return PlaylistWindow::instance(); }},
            {"iTunes error sheet",
             []() -> QWidget& { return AppleScriptErrorWindow::instance(); }},
            {"Add to iTunes sheet", []() -> QWidget& { return AddtoiTunesWindow::instance(); }},
            {"Clone sheet", []() -> QWidget& { return CloneWindow::instance(); }},
            {"settings window", []() -> QWidget& { return SettingsWindow::instance(); }},
            {"Advanced iPod Settings",
             []() -> QWidget& { return iPodiTunesSettingsWindow::instance(); }},
            {"iPhone Detected sheet", []() -> QWidget& { return iPhoneDetectedWindow::instance(); }},
        };
    }
};

// The labels of `w` that show more than one line.
QList<QLabel*> multiLineTexts(QWidget& w) {
    QList<QLabel*> out;
    for (QLabel* l : w.findChildren<QLabel*>())
        if (l->wordWrap() || l->text().contains(QLatin1Char('\n'))) out << l;
    return out;
}

int neededHeight(const QLabel& l) {
    const QMargins m = l.contentsMargins();
    const int width = l.width() - m.left() - m.right() - 2 * l.margin();
    const int flags = int(l.alignment()) | (l.wordWrap() ? Qt::TextWordWrap : 0);
    const QRect r = QFontMetrics(l.font()).boundingRect(QRect(0, 0, width, 100000), flags,
                                                        l.text());
    return r.height() + m.top() + m.bottom() + 2 * l.margin();
}

TEST_F(TextFitTest, TheFontsTheLayoutNamesHaveTheirMetricsHere) {
    // scripts/setup installs a metric-compatible stand-in for each.
    for (const char* family : {"Arial"}) {
        SCOPED_TRACE(family);
        const QString drawn = QFontInfo(QFont(QString::fromLatin1(family))).family();
        EXPECT_TRUE(drawn == QLatin1String(family) || drawn == QLatin1String("Liberation Sans"))
            << drawn.toStdString();
    }
}

void closeAll() {
    if (SettingsWindow::exists()) delete &SettingsWindow::instance();
    TestSupport::processDeferredDeletes();
}

TEST_F(TextFitTest, EveryMultiLineStaticTextFitsItsBox) {
    int measured = 0;
    for (const auto& [name, make] : windows()) {
        QWidget& w = make();
        for (QLabel* l : multiLineTexts(w)) {
            SCOPED_TRACE(std::string(name) + " " + l->objectName().toStdString());
            ++measured;
            EXPECT_LE(neededHeight(*l), l->height())
                << "in " << QFontInfo(l->font()).family().toStdString();
        }
        w.close();
    }
    closeAll();
    EXPECT_GE(measured, 2);
}

// The caption's room beside the indicator, and the room the caption takes there: on one line,
// or wrapped onto as many lines as the box needs when it is a WrappingCheckBox.
std::pair<QRect, QRect> captionRoom(QAbstractButton& b) {
    QStyleOptionButton opt;
    opt.initFrom(&b);
    opt.text = b.text();
    const bool radio = qobject_cast<QRadioButton*>(&b) != nullptr;
    const QRect room = b.style()->subElementRect(
        radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &opt, &b);
    const bool wraps = qobject_cast<WrappingCheckBox*>(&b) != nullptr;
    const QRect needed = QFontMetrics(b.font()).boundingRect(
        QRect(0, 0, room.width(), 100000), Qt::AlignLeft | (wraps ? Qt::TextWordWrap : 0),
        b.text());
    return {room, needed};
}

TEST_F(TextFitTest, EveryCheckBoxAndRadioCaptionFitsItsButton) {
    int measured = 0;
    for (const auto& [name, make] : windows()) {
        QWidget& w = make();
        for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
            if (!qobject_cast<QCheckBox*>(b) && !qobject_cast<QRadioButton*>(b)) continue;
            if (b->text().isEmpty()) continue;
            SCOPED_TRACE(std::string(name) + " " + b->objectName().toStdString() + " \"" +
                         b->text().toStdString() + "\" in " +
                         QFontInfo(b->font()).family().toStdString());
            ++measured;
            const auto [room, needed] = captionRoom(*b);
            EXPECT_LE(needed.width(), room.width());
            EXPECT_LE(needed.height(), room.height());
        }
        w.close();
    }
    closeAll();
    EXPECT_GE(measured, 10);
}

} // namespace
