/*
 * Draws the program's artwork in code and hands it out by picture number. A named getter at the
 * end of the file calls picture(), which looks in the cache and, on a miss, asks the current
 * source, by default drawArtwork(), and keeps the result. The pointers handed out belong to the
 * cache and are good until forget(). Shapes and masks are separate opaque pictures on white, and
 * masked() combines a pair into one picture with transparency.
 */
#include "app/Pictures.h"

#include "framework/Exceptions.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <map>
#include <memory>

namespace Pictures {
namespace {

// The reference lets setSource() replace the stored function in place; drawArtwork is the value on
// first use.
Source& source() {
    static Source s = drawArtwork;
    return s;
}

// Each pixmap sits in its own allocation, so a pointer given out earlier survives when more
// pictures are added.
std::map<int, std::unique_ptr<QPixmap>>& cache() {
    static std::map<int, std::unique_ptr<QPixmap>> c;
    return c;
}

constexpr int kIcon = 32;

QPixmap blank(int w, int h, const QColor& fill = Qt::transparent) {
    QPixmap p(w, h);
    p.fill(fill);
    return p;
}

// The tile every toolbar icon sits on; mask4all is its outline.
QPainterPath tileShape() {
    // One pixel is left free on each side: the tile covers 1 to 31 of the 32 pixels, with corners
    // of radius 7.
    QPainterPath path;
    path.addRoundedRect(QRectF(1, 1, kIcon - 2, kIcon - 2), 7, 7);
    return path;
}

// The glyph callback starts with a white pen and a white brush, so an icon that wants outlines
// only has to switch the brush off itself. The corners outside the tile stay white and are meant
// to be cut by the mask.
QPixmap toolbarTile(const QColor& top, const QColor& bottom,
                    const std::function<void(QPainter&)>& glyph) {
    QPixmap p = blank(kIcon, kIcon, Qt::white);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient grad(0, 0, 0, kIcon);
    grad.setColorAt(0, top);
    grad.setColorAt(1, bottom);
    g.fillPath(tileShape(), grad);
    g.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.setBrush(Qt::white);
    glyph(g);
    return p;
}

// For example note(g, 11, 22, 1.0) puts the head at (11, 22), the stem at x = 14 from y = 22 up to
// 11, and the flag's end at (18, 14). The caller's pen is restored afterwards.
void note(QPainter& g, double x, double y, double s) {
    // An eighth note whose head sits at (x, y).
    g.save();
    g.setPen(Qt::NoPen);
    g.drawEllipse(QPointF(x, y), 3.2 * s, 2.4 * s);
    g.setPen(QPen(Qt::white, 1.8 * s, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(x + 3 * s, y), QPointF(x + 3 * s, y - 11 * s));
    g.drawLine(QPointF(x + 3 * s, y - 11 * s), QPointF(x + 7 * s, y - 8 * s));
    g.restore();
}

void arrowHead(QPainter& g, QPointF tip, double angle, double size) {
    QPolygonF head;
    // The angle is in radians and y grows downwards, so M_PI / 2 points down. The two rear corners
    // lie 2.6 radians, about 149 degrees, to either side of that direction: with tip (16, 23) and
    // size 6 they land near (12.9, 17.9) and (19.1, 17.9).
    head << tip << tip + QPointF(std::cos(angle + 2.6) * size, std::sin(angle + 2.6) * size)
         << tip + QPointF(std::cos(angle - 2.6) * size, std::sin(angle - 2.6) * size);
    g.save();
    g.setPen(Qt::NoPen);
    g.drawPolygon(head);
    g.restore();
}

QPixmap refreshIcon() {
    return toolbarTile(QColor(110, 190, 110), QColor(40, 120, 50), [](QPainter& g) {
        g.setBrush(Qt::NoBrush);
        // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock. This one
        // runs from 40 to 320 degrees, leaving an 80 degree gap on the right with the arrow head
        // at its upper end.
        g.drawArc(QRectF(8, 8, 16, 16), 40 * 16, 280 * 16);
        g.setBrush(Qt::white);
        arrowHead(g, QPointF(22.5, 9.5), 0.9, 6);
    });
}

QPixmap copyIcon() {
    return toolbarTile(QColor(110, 160, 230), QColor(30, 80, 170), [](QPainter& g) {
        g.setBrush(Qt::NoBrush);
        g.drawLine(QPointF(16, 7), QPointF(16, 19));
        g.setBrush(Qt::white);
        arrowHead(g, QPointF(16, 23), M_PI / 2, 6);
        g.drawLine(QPointF(8, 25.5), QPointF(24, 25.5));
    });
}

QPixmap backupIcon() {
    return toolbarTile(QColor(240, 180, 90), QColor(190, 110, 20), [](QPainter& g) {
        g.setBrush(Qt::NoBrush);
        // Three bars, 4 high with 2 between them, whose tops are at 8, 14 and 20.
        for (int i = 0; i < 3; ++i)
            g.drawRoundedRect(QRectF(8, 8 + i * 6, 16, 4), 2, 2);
    });
}

QPixmap addIcon() {
    return toolbarTile(QColor(200, 120, 220), QColor(120, 40, 150), [](QPainter& g) {
        note(g, 11, 22, 1.0);
        g.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(20, 10), QPointF(26, 10));
        g.drawLine(QPointF(23, 7), QPointF(23, 13));
    });
}

QPixmap settingsIcon() {
    return toolbarTile(QColor(170, 170, 180), QColor(90, 90, 105), [](QPainter& g) {
        g.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
        // Eight spokes, 45 degrees apart, run from radius 6 to 10; the ring of radius 5.5 drawn
        // afterwards joins their inner ends.
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            g.drawLine(QPointF(16 + std::cos(a) * 6, 16 + std::sin(a) * 6),
                       QPointF(16 + std::cos(a) * 10, 16 + std::sin(a) * 10));
        }
        g.setPen(QPen(Qt::white, 2.4));
        g.setBrush(Qt::NoBrush);
        g.drawEllipse(QPointF(16, 16), 5.5, 5.5);
    });
}

QPixmap playlistIcon() {
    return toolbarTile(QColor(90, 200, 210), QColor(20, 120, 140), [](QPainter& g) {
        for (int i = 0; i < 3; ++i)
            g.drawLine(QPointF(8, 10 + i * 6), QPointF(17, 10 + i * 6));
        note(g, 20, 23, 0.9);
    });
}

QPixmap ejectIcon() {
    return toolbarTile(QColor(150, 150, 160), QColor(60, 60, 75), [](QPainter& g) {
        g.setPen(Qt::NoPen);
        QPolygonF tri;
        tri << QPointF(16, 7) << QPointF(25, 18) << QPointF(7, 18);
        g.drawPolygon(tri);
        g.drawRect(QRectF(7, 21, 18, 4));
    });
}

// Black marks what masked() keeps and white what it makes transparent. It uses the same
// tileShape() as the icons, so the two edges coincide.
QPixmap toolbarMask() {
    QPixmap p = blank(kIcon, kIcon, Qt::white);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.fillPath(tileShape(), Qt::black);
    return p;
}

constexpr int kBack = 128;

QPixmap backgroundArt() {
    QPixmap p = blank(kBack, kBack, Qt::white);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QRadialGradient grad(QPointF(48, 44), 80);
    grad.setColorAt(0, QColor(235, 240, 250));
    grad.setColorAt(1, QColor(150, 165, 195));
    g.setPen(Qt::NoPen);
    g.setBrush(grad);
    // backgroundMask() repeats this rectangle; a change to one has to be made in the other.
    g.drawEllipse(QRectF(4, 4, kBack - 8, kBack - 8));
    g.setBrush(QColor(255, 255, 255, 200));
    g.drawEllipse(QPointF(64, 64), 14, 14);
    g.setBrush(QColor(150, 165, 195));
    g.drawEllipse(QPointF(64, 64), 4, 4);
    g.setBrush(QColor(70, 90, 140));
    g.drawEllipse(QPointF(86, 92), 9, 7);
    g.setPen(QPen(QColor(70, 90, 140), 4, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(94, 92), QPointF(94, 58));
    g.drawLine(QPointF(94, 58), QPointF(106, 66));
    return p;
}

QPixmap backgroundMask() {
    QPixmap p = blank(kBack, kBack, Qt::white);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::black);
    g.drawEllipse(QRectF(4, 4, kBack - 8, kBack - 8));
    return p;
}

QPixmap closeButton() {
    QPixmap p = blank(16, 16, Qt::white);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(150, 150, 150));
    // The same circle as in closeMask(), which must follow any change here.
    g.drawEllipse(QRectF(1, 1, 14, 14));
    g.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(5.2, 5.2), QPointF(10.8, 10.8));
    g.drawLine(QPointF(10.8, 5.2), QPointF(5.2, 10.8));
    return p;
}

QPixmap closeMask() {
    QPixmap p = blank(16, 16, Qt::white);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::black);
    g.drawEllipse(QRectF(1, 1, 14, 14));
    return p;
}

QPixmap syncOffPicture() {
    // A phone beside the sync arrows, struck through: automatic syncing switched off.
    QPixmap p = blank(220, 120, Qt::white);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(60, 60, 70), 3));
    g.setBrush(QColor(235, 235, 240));
    g.drawRoundedRect(QRectF(20, 10, 56, 100), 10, 10);
    g.setBrush(QColor(120, 150, 200));
    g.drawRect(QRectF(27, 24, 42, 66));
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(QColor(40, 120, 50), 5, Qt::SolidLine, Qt::RoundCap));
    // Two arcs of 150 degrees, 30 to 180 and 210 to 360, leave two gaps of 30 degrees between
    // them.
    g.drawArc(QRectF(120, 30, 60, 60), 30 * 16, 150 * 16);
    g.drawArc(QRectF(120, 30, 60, 60), 210 * 16, 150 * 16);
    g.setPen(QPen(QColor(200, 40, 40), 6, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(115, 100), QPointF(185, 20));
    return p;
}

} // namespace

// A number without a case gives a null pixmap, which picture() turns into a null pointer.
QPixmap drawArtwork(int number) {
    switch (number) {
    case 181:
        return backgroundArt();
    case 184:
        return backupIcon();
    case 185:
        return copyIcon();
    case 186:
        return ejectIcon();
    case 187:
        return toolbarMask();
    case 188:
        return playlistIcon();
    case 189:
        return refreshIcon();
    case 190:
        return settingsIcon();
    case 191:
        return backgroundMask();
    case 192:
        return addIcon();
    case 193:
        return closeMask();
    case 194:
        return syncOffPicture();
    case 195:
        return closeButton();
    default:
        return {};
    }
}

const QPixmap* picture(int number) {
    auto& c = cache();
    auto it = c.find(number);
    if (it != c.end()) return it->second.get();
    // An empty source matters only for a picture that is not cached yet; cached ones are returned
    // before this check.
    if (!source()) throw NilObjectException();
    QPixmap p = source()(number);
    // A missing picture is not cached, so the source is asked again on the next call.
    if (p.isNull()) return nullptr;
    return c.emplace(number, std::make_unique<QPixmap>(std::move(p))).first->second.get();
}

// Returns the previous source so that a caller can put it back. The cache is left alone: pictures
// already made keep coming from it until forget() is called.
Source setSource(Source s) {
    Source old = std::move(source());
    source() = std::move(s);
    return old;
}

// Destroys the pixmaps, so pointers obtained from picture() must not be used after this.
void forget() {
    cache().clear();
}

QPixmap masked(const QPixmap& pic, const QPixmap* mask) {
    if (!mask || mask->isNull()) return pic;
    // In this format colour and alpha are independent, so alpha can be lowered below without
    // touching the colours, and each pixel is one QRgb.
    QImage img = pic.toImage().convertToFormat(QImage::Format_ARGB32);
    // The mask is stretched to the picture's size, so the loop can use the same x and y for both.
    const QImage m = mask->toImage().scaled(img.size()).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        const auto* mrow = reinterpret_cast<const QRgb*>(m.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // Dark mask pixels keep the picture and light ones remove it, scaled by the alpha
            // already there. Black (0) leaves alpha 255 at 255, white (255) gives 0, and grey 128
            // over alpha 200 gives 127 * 200 / 255 = 99.
            const int alpha = (255 - qGray(mrow[x])) * qAlpha(row[x]) / 255;
            row[x] = qRgba(qRed(row[x]), qGreen(row[x]), qBlue(row[x]), alpha);
        }
    }
    return QPixmap::fromImage(img);
}

} // namespace Pictures

// The number in each getter from here on has to match its case in drawArtwork(). The result may be
// null, and the caller does not own it.
const QPixmap* iconback() {
    return Pictures::picture(181);
}
const QPixmap* BkupButtonIcon() {
    return Pictures::picture(184);
}
const QPixmap* CopyButtonIcon() {
    return Pictures::picture(185);
}
const QPixmap* EjectButtonIcon() {
    return Pictures::picture(186);
}
const QPixmap* mask4all() {
    return Pictures::picture(187);
}
const QPixmap* PlaylistButtonIcon() {
    return Pictures::picture(188);
}
const QPixmap* RefreshButtonIcon() {
    return Pictures::picture(189);
}
const QPixmap* SettingButtonIcon() {
    return Pictures::picture(190);
}
const QPixmap* iconbackMask() {
    return Pictures::picture(191);
}
const QPixmap* AddButtonIcon() {
    return Pictures::picture(192);
}
const QPixmap* close_16_mask() {
    return Pictures::picture(193);
}
const QPixmap* DisableiPhoneSyncMac() {
    return Pictures::picture(194);
}
const QPixmap* close_16() {
    return Pictures::picture(195);
}
