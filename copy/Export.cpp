#include "copy/Export.h"

#include "browser/SongBrowser.h"
#include "browser/SongLists.h"
#include "device/ProgressWindow.h"
#include "framework/Dialogs.h"
#include "framework/Exceptions.h"
#include "framework/ListBox.h"
#include "framework/TextStreams.h"
#include "framework/Thread.h"
#include "platform/FileTypes.h"

#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>

namespace {

const QString kTab(QChar(9));
const QString kLineEnd(QChar(10));

// One line of the file: the shown columns' fields, each but the last column's followed by a
// tab; the last column's, when shown, followed by the line end. Cells are read as they are
// written, since other threads run at every yield.
template <class Field> void writeLine(QString& out, const ListBox& list, int columns, Field field) {
    for (int i = 0; i <= columns - 2; ++i) {
        if (list.columnUserResizable(i)) {
            out += SongModule::csvQuotes(field(i));
            out += kTab;
        }
        yieldPoint();
    }
    if (columns > 0 && list.columnUserResizable(columns - 1))
        out += SongModule::csvQuotes(field(columns - 1));
    out += kLineEnd;
}

// Closes the sheet on every way out, a failure passed on to the caller included.
struct SheetCloser {
    ~SheetCloser() {
        if (ProgressWindow::exists()) ProgressWindow::instance().close();
    }
};

} // namespace

namespace SongModule {

QString csvQuotes(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void ExportCurrentList() {
    SongBrowser* w = SongBrowser::existing();
    if (!w) throw NilObjectException("NilObjectException: MainWindow");
    ListBox* found = SongLists::visibleSongList(*w);
    if (!found) return;
    const ListBox& list = *found;

    const int n = list.listCount();
    const int c = list.columnCount();
    const int step = n / 20;
    if (n == 0) return;

    const FolderItem file = Dialogs::instance().saveFile(QString(), FolderItem(),
                                                         QStringLiteral("Korvessa Export.tab"));
    if (file.isNil()) return;

    SheetCloser closer;
    {
        ProgressWindow& sheet = ProgressWindow::instance();
        sheet.ShowWithin(w->hostWindow());
        sheet.ProgressBar1->setMaximum(n);
        sheet.CopyStatic->setText(QStringLiteral("Exporting..."));
    }

    // Collected whole and put in place in one step: a failed export leaves no part file and
    // keeps a file the user chose to replace.
    TextOutputStream out(file);
    out.delimiter = kLineEnd;
    QString text;
    writeLine(text, list, c, [&](int i) { return list.heading(i); });
    for (int r = 0; r <= n - 1; ++r) {
        ProgressWindow::instance().ProgressBar1->setValue(r + 1);
        writeLine(text, list, c, [&](int i) { return list.cell(r, i); });
        if (step == 0 ? r == 0 : r % step == 0) ProgressWindow::instance().Refresh();
        yieldPoint();
    }
    out.write(text);
    if (!out.commit()) {
        if (ProgressWindow::exists()) ProgressWindow::instance().close();
        MsgBox(QStringLiteral("The export file could not be written."));
        return;
    }
    Platform::setFileTypeAndCreator(file, QStringLiteral("TEXT"), QStringLiteral("XCEL"));
}

} // namespace SongModule
