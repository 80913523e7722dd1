#include "support/StartValues.h"

#include <QCoreApplication>
#include <QEvent>

namespace TestSupport {

void processDeferredDeletes() {
    // A deletion may post further ones (a window's children, a drawer closed by its owner).
    for (int round = 0; round < 4; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace TestSupport
