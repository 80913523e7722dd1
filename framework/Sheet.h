#pragma once
class QWidget;

// "Show as a sheet of a window": `sheet` becomes a dialog window of its own that stays with
// `parent` and keeps it from input (window-modal), keeps its size, sits attached to the top
// of the parent, centred across it, and comes to the front. Without a parent it is simply
// shown. Every sheet of the program (progress, recovery, iTunes, settings, help) is shown
// through this one routine.
namespace Sheet {

void showWithin(QWidget* sheet, QWidget* parent);

} // namespace Sheet
