#pragma once
#include <QString>

// The song list export: the song list the main window shows, written as a tab-separated text
// file a spreadsheet program reads.
namespace SongModule {

// Asks where to save ("Korvessa Export.tab") and writes the first visible of ListBox1,
// ListBox1b, ListBox1c, ListBox1d: a heading line, then every row in the list's order, with
// only the columns the user may resize (the shown ones), each field quoted and followed by a
// tab, but the last column's field followed by the line end. Nothing happens for a list
// without rows or a cancelled dialog. The file is written whole or not at all; when it
// cannot be written the user is told. Runs on the main context, yielding at every field.
void ExportCurrentList();

// `text` in double quotes, each double quote in it doubled.
QString csvQuotes(const QString& text);

} // namespace SongModule
