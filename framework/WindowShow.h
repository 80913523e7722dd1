#pragma once
class QWidget;

// Showing a window modally (beside Sheet::showWithin, the window-modal form).
namespace WindowShow {

// Modally: the window keeps every other window from input and the call returns when it has
// been closed or hidden. On the main context the event loop runs meanwhile; on a cooperative
// thread the window is shown by the main context and the thread waits (no nested loop on a
// fiber).
void modally(QWidget* window);

} // namespace WindowShow
