#pragma once
#include "framework/FileRead.h"
#include "framework/Exceptions.h"

#include <QString>

class MainWindow;

// The device search and the device list.
//
// The device list is the main window's pop-up VolumePopup, one row per device found, with
// Module1::aAvailableiPods giving each row's volume index (the volume's position in
// Platform::volumes(), 0 being the start-up volume). A volume is an iPod when an item called
// "iPod_Control" is at its root. An iPhone or iPod touch is listed instead, alone, once its
// database working copy is ready.
namespace Module1 {

// Rebuilds the device list and the device flags (iPodFound, lookingForiPods, currentiPod)
// and, when a device is listed or a phone is connected, reads its database
// (MainWindow::BuildNewList). On the helper path it also moves the phone's connection on by
// at most one step. Runs on the main context; reports its own failures ("NilObject in
// FindiPod", "OutOfBounds in FindiPod").
void FindiPod();

// Jobs call this after the current device changes. A device's volume format is never
// consulted (an iPod formatted for Windows is read like any other), so it does nothing.
void CheckForWin32Format();

// Whether volume `index` carries an "iPod_Control" item at its root (a file counts too).
bool isiPodVolume(int index);

} // namespace Module1

class FolderItem;
class QByteArray;

// Small pieces the device road's main-window code shares.
namespace DeviceRoad {

using ::need; // framework/Exceptions.h

// The main window; NilObjectException when it is not open.
MainWindow& mainWindow();

// The whole file, read through FileRead::readWhole within maxBytes (never blocking on a FIFO,
// never following a device node). NilObjectException for a nil item, or a file that cannot
// be opened, is not a regular file or is longer than maxBytes.
QByteArray readWhole(const FolderItem& file, qint64 maxBytes);
// The same file opened to be read part by part (FileRead::openWindow), with the same checks.
FileRead::Window openWindow(const FolderItem& file, qint64 maxBytes);

// Closes the playlist drawer when it is open.
void closePlaylistDrawer();

// The artist list (ListBox2) as a database read leaves it (device/SongTableLoad.cpp): one row
// per name of Module1.aArtist, row 0 "All (n Artists)" ("Composers" while the list is
// filtered by composer), row 0 chosen and scrolled to.
void showArtistList(MainWindow& w);

} // namespace DeviceRoad
