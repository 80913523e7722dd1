#pragma once
// What fixtures call so that a test program passes also when all its tests run in one
// process, in any order: Module1::resetToStartValues() in set-up and tear-down, and, after
// deleting or closing the windows they made, processDeferredDeletes().
#include "device/Module1.h"

namespace TestSupport {

// Deletes the objects whose deletion is pending: windows closed with Qt::WA_DeleteOnClose
// and deleteLater() calls, which only an event loop would otherwise carry out. The test
// main calls it after every test as well.
void processDeferredDeletes();

} // namespace TestSupport
