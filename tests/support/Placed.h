#pragma once
// Checks that a window's controls stand where its layout puts them, so that a change in how
// a window places its controls can be shown to leave every one of them where it was.
//
//   TestSupport::expectPlaced(window, {{"OKButton", QRect(276, 102, 80, 22)}});
#include <gtest/gtest.h>

#include <QRect>
#include <QString>
#include <QWidget>
#include <initializer_list>

namespace TestSupport {

struct Placed {
    const char* name; // the control's object name
    QRect rect;       // its geometry in the window's coordinates
};

// Each named control is a child of `window` at its rectangle.
inline void expectPlaced(QWidget& window, std::initializer_list<Placed> controls) {
    for (const Placed& p : controls) {
        SCOPED_TRACE(p.name);
        auto* control = window.findChild<QWidget*>(QString::fromLatin1(p.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(QRect(control->mapTo(&window, QPoint()), control->size()), p.rect);
    }
}

} // namespace TestSupport
