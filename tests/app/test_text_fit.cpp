// Texts laid out in pixels must fit their boxes with the fonts a machine set up by
// scripts/setup draws them in: a multi-line static text whose last line falls outside its
// box is cut off on screen.
#include "app/ProgressWindow.h"
#include "app/test_toolbar_fixture.h"
#include "browser/PlaylistWindow.h"
#include "device/Recovery.h"
#include "itunes/AddtoiTunesWindow.h"
#include "itunes/AppleScriptErrorWindow.h"
#include "itunes/CloneWindow.h"
#include "settings/SettingsWindow.h"

#include <QFontInfo>
#include <QLabel>
#include <functional>

namespace {

class TextFitTest : public ShellWindowTest {};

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

TEST_F(TextFitTest, EveryMultiLineStaticTextFitsItsBox) {
    const std::vector<std::pair<const char*, std::function<QWidget&()>>> windows = {
        {"main window", [this]() -> QWidget& { return *window; }},
        {"progress sheet", []() -> QWidget& { return ProgressWindow::instance(); }},
        {"Recover Songs sheet", []() -> QWidget& { return RecoverWindow::instance(); }},
        {"playlist drawer", []() -> QWidget& { return PlaylistWindow::instance(); }},
        {"iTunes error sheet", []() -> QWidget& { return AppleScriptErrorWindow::instance(); }},
        {"Add to iTunes sheet", []() -> QWidget& { return AddtoiTunesWindow::instance(); }},
        {"Clone sheet", []() -> QWidget& { return CloneWindow::instance(); }},
        {"settings window", []() -> QWidget& { return SettingsWindow::instance(); }},
    };
    int measured = 0;
    for (const auto& [name, make] : windows) {
        QWidget& w = make();
        for (QLabel* l : multiLineTexts(w)) {
            SCOPED_TRACE(std::string(name) + " " + l->objectName().toStdString());
            ++measured;
            EXPECT_LE(neededHeight(*l), l->height())
                << "in " << QFontInfo(l->font()).family().toStdString();
        }
        w.close();
    }
    if (SettingsWindow::exists()) delete &SettingsWindow::instance();
    EXPECT_GE(measured, 2);
}

} // namespace
