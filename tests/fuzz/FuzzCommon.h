#pragma once
// What every database fuzz target needs once: an application object for the scheduler's
// timer, scripted dialogs instead of message boxes, and the song table's column indexes.
#include "device/Module1.h"
#include "support/FakeDialogs.h"
#include "support/ITunesDBBuilder.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

namespace fuzz {

inline void initOnce() {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static Dialogs::Override dialogs(FakeDialogs::global());
    Module1::setColumnIndexes();
}

inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

} // namespace fuzz
