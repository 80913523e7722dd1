#pragma once
#include <QPixmap>
#include <functional>

// The program's pictures, reached by resource number and kept once loaded.
namespace Pictures {

// The application's resources: gives the picture stored under a number, or a null QPixmap
// when that number holds none.
using Source = std::function<QPixmap(int number)>;

// The picture stored under `number`, loaded on first use and kept until the program ends;
// nullptr when the number holds no picture (then the next call asks the resources again).
// Throws NilObjectException when there are no application resources at all.
const QPixmap* picture(int number);

// Our own artwork, drawn for each number the program uses.
QPixmap drawArtwork(int number);

// Installs the resources (tests); an empty Source means there are none. Returns the previous
// one. forget() drops every picture loaded so far.
Source setSource(Source source);
void forget();

// `picture` with `mask` applied: where the mask is white the picture is transparent, where it
// is black the picture shows.
QPixmap masked(const QPixmap& picture, const QPixmap* mask);

} // namespace Pictures

// The pictures by name. Each returns the same object on every call once it is loaded.
const QPixmap* iconback();             // 181
const QPixmap* BkupButtonIcon();       // 184
const QPixmap* CopyButtonIcon();       // 185
const QPixmap* EjectButtonIcon();      // 186
const QPixmap* mask4all();             // 187
const QPixmap* PlaylistButtonIcon();   // 188
const QPixmap* RefreshButtonIcon();    // 189
const QPixmap* SettingButtonIcon();    // 190
const QPixmap* iconbackMask();         // 191
const QPixmap* AddButtonIcon();        // 192
const QPixmap* close_16_mask();        // 193
const QPixmap* DisableiPhoneSyncMac(); // 194
const QPixmap* close_16();             // 195
