#include "framework/Sheet.h"

#include <QWidget>

namespace Sheet {

void showWithin(QWidget* sheet, QWidget* parent) {
    if (parent && sheet->parentWidget() != parent) {
        // A dialog keeps its own flags (a sheet without a close box stays without one). Not
        // Qt::Dialog | Qt::Sheet: that combination is the value of Qt::Drawer, another kind of
        // window. Changing the parent forgets the size; the sheet keeps its own.
        const Qt::WindowFlags flags =
            sheet->windowType() == Qt::Dialog ? sheet->windowFlags() : Qt::WindowFlags(Qt::Dialog);
        const QSize size = sheet->size();
        sheet->setParent(parent, flags);
        sheet->resize(size);
    }
    if (parent) {
        sheet->setWindowModality(Qt::WindowModal);
        const QRect pg = parent->geometry();
        sheet->move(pg.x() + (pg.width() - sheet->width()) / 2, pg.y());
    }
    sheet->show();
    sheet->raise();
    sheet->activateWindow();
}

} // namespace Sheet
