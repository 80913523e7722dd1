#pragma once
#include <QString>

// The text the framework passes to KeyDown handlers for a key: the typed text, or the
// control character the framework uses for a special key (arrows 28-31, Return 13, Enter 3,
// Tab 9, Backspace 8, Delete 127, Escape 27, Home 1, End 4, Page Up 11, Page Down 12).
QString frameworkKeyText(int key, const QString& text);
