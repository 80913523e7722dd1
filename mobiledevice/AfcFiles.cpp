// The direct path's file service: the AFC connection, the device and file information, and
// file copies in both directions.
#include "device/ConvertCDB.h"
#include "device/Module1.h"
#include "device/ProgressWindow.h"
#include "device/WorkingCopies.h"
#include "framework/FileRead.h"
#include "framework/FolderItem.h"
#include "framework/Text.h"
#include "framework/Thread.h"
#include "mobiledevice/EntryPointCall.h"

#include <QFile>
#include <QProgressBar>

#include <limits>
#include <vector>

namespace MobileDevice {

namespace {

const QString CR = QStringLiteral("\r");

QString text(const QByteArray& bytes) {
    return QString::fromUtf8(bytes);
}

// Builds the closing log line of a transfer, so that a copy of 1234567 bytes reads " Saved (
// 1,234,567 bytes )" after the file name.
QString savedLine(const FolderItem& file, double bytes) {
    return file.name() + QStringLiteral(" Saved ( ") +
           Format(bytes, QStringLiteral("###,###,###,###")) + QStringLiteral(" bytes )") + CR;
}

// Reads one information list to its end, logging each pair as "<kind>: key = value".
bool readInfo(const QString& kind, const std::function<int(quint32*)>& open,
              const std::function<void(const QString&, const QString&)>& keep) {
    // Pairs reach `keep` as they arrive, so a list that fails halfway has already changed what
    // `keep` writes to; only a true result means the list was read to its end.
    MobileDeviceLayer& md = layer();
    quint32 list = 0;
    int rc = open(&list);
    if (rc != 0) {
        appendLog(kind + QStringLiteral(" Open failed: ") + QString::number(rc) + CR);
        return false;
    }
    for (;;) {
        QByteArray key, value;
        rc = callEntryPoint("AFCKeyValueRead",
                            [&] { return md.AFCKeyValueRead(list, &key, &value); });
        if (rc != 0) {
            // The list stays open: nothing more is asked of it.
            appendLog(kind + QStringLiteral(" Read failed: ") + QString::number(rc) + CR);
            return false;
        }
        // A null key or value marks the end of the list. An empty but non-null value is an
        // ordinary pair and is kept.
        if (key.isNull() || value.isNull()) break;
        keep(text(key), text(value));
        appendLog(kind + QStringLiteral(": ") + text(key) + QStringLiteral(" = ") + text(value) +
                  CR);
        yieldPoint();
    }
    callEntryPoint("AFCKeyValueClose", [&] { return md.AFCKeyValueClose(list); });
    return true;
}

// The lines of a device file's open: its reference, or the failure; true when it opened.
bool logOpen(int opened, quint64 reference) {
    // Both conditions count: a layer without the entry point gives a nonzero result, and a zero
    // reference could not be read, written or closed afterwards.
    if (opened != 0 || reference == 0) {
        appendLog(QStringLiteral("File Open failed") + CR);
        return false;
    }
    appendLog(QStringLiteral("File Reference: ") + QString::number(reference) +
              QStringLiteral(" = Opened.") + CR);
    return true;
}

void logDone() {
    appendLog(QStringLiteral("Done.") + CR + CR);
}

QProgressBar* progressBar() {
    return ProgressWindow::instance().ProgressBar2;
}

// Deletes plain files only. A nil item, a missing file or a folder is passed over, so callers need
// no checks of their own.
void removeFile(const FolderItem& f) {
    if (!f.isNil() && f.exists() && !f.isDirectory()) f.remove();
}

// Deletes the working copy `name` when it exists, then fetches the device file of that name.
void fetchWorkingCopy(const QString& name) {
    const FolderItem copy = WorkingCopies::workingCopy(name);
    removeFile(copy);
    getFile(kITunesFolder + name, copy);
}

} // namespace

// Starts the file service, opens a connection on it and reads the device information, in that
// order, since each step needs the handle from the one before. Needs the session that connect()
// starts.
bool Open_AFC() {
    MobileDeviceLayer& md = layer();
    // Cleared first, so that a failure in either of the next two steps leaves no handle of an
    // earlier connection behind.
    afc_conn_Handle = 0;
    quint32 service = 0;
    int rc = callEntryPoint("AMDeviceStartService", [&] {
        return md.AMDeviceStartService(am_device, QStringLiteral("com.apple.afc"), &service);
    });
    if (rc != 0) {
        // Shown unsigned, because the codes may have the high bit set: 0xe8000001 appears as
        // 3892314113 instead of a negative number.
        appendLog(CR + QStringLiteral("Problem starting AFC: ") + QString::number(quint32(rc)) +
                  CR);
        return false;
    }
    quint32 connection = 0;
    rc = callEntryPoint("AFCConnectionOpen",
                        [&] { return md.AFCConnectionOpen(service, &connection); });
    if (rc != 0) {
        appendLog(CR + QStringLiteral("Problem with AFCConnectionOpen: ") +
                  QString::number(quint32(rc)) + CR);
        return false;
    }
    afc_conn_Handle = connection;
    // The handle is stored before this call because GetDeviceInfo reads it from there. A failed
    // information read makes the whole open fail, and Callback_Trigger then fetches no database.
    return GetDeviceInfo();
}

bool GetDeviceInfo() {
    MobileDeviceLayer& md = layer();
    const bool whole = readInfo(
        QStringLiteral("DeviceInfo"),
        [&](quint32* list) {
            return callEntryPoint("AFCDeviceInfoOpen",
                                  [&] { return md.AFCDeviceInfoOpen(afc_conn_Handle, list); });
        },
        [](const QString& key, const QString& value) {
            // Keys not named here are still logged by readInfo, but nothing is stored for them.
            if (textEquals(key, QStringLiteral("Model")))
                ModelName = value;
            else if (textEquals(key, QStringLiteral("FSTotalBytes")))
                FSTotalBytes = quint64(Val(value));
            else if (textEquals(key, QStringLiteral("FSFreeBytes")))
                FSFreeBytes = quint64(Val(value));
            else if (textEquals(key, QStringLiteral("FSBlockSize")))
                FSBlockSize = quint32(Val(value));
        });
    if (whole) appendLog(CR);
    return whole;
}

// The results go into the shared currFile values, which the next call overwrites. Use them
// straight after a true result, or copy them as getFile does.
bool GetFileInfo(const QString& path) {
    MobileDeviceLayer& md = layer();
    const QByteArray p = path.toUtf8();
    return readInfo(
        QStringLiteral("FileInfo"),
        [&](quint32* list) {
            return callEntryPoint("AFCFileInfoOpen",
                                  [&] { return md.AFCFileInfoOpen(afc_conn_Handle, p, list); });
        },
        [](const QString& key, const QString& value) {
            if (textEquals(key, QStringLiteral("st_size")))
                currFileSize = Val(value);
            else if (textEquals(key, QStringLiteral("st_blocks")))
                currFileBlocks = Val(value);
            else if (textEquals(key, QStringLiteral("st_ifmt"))) {
                if (textEquals(value, QStringLiteral("S_IFREG")))
                    currFileType = QStringLiteral("file");
                else if (textEquals(value, QStringLiteral("S_IFDIR")))
                    currFileType = QStringLiteral("dir");
            }
        });
}

void getFile(const QString& devicePath, const FolderItem& destination, bool showProgress,
             qint64 songSize) {
    MobileDeviceLayer& md = layer();
    // What the file's reader takes; the copy's own bound is the smaller of that and the size.
    const qint64 readerBound = fetchBound(devicePath, songSize);
    qint64 bound = readerBound;
    const QByteArray path = devicePath.toUtf8();
    const quint32 chunk = quint32(std::max(bufferSize, 1));
    std::vector<char> buffer(chunk);
    appendLog(destination.name() + CR);

    quint64 reference = 0;
    const int opened = callEntryPoint("AFCFileRefOpen", [&] {
        return md.AFCFileRefOpen(afc_conn_Handle, path, kModeRead, &reference);
    });
    const bool sizeKnown = GetFileInfo(devicePath);
    const double size = currFileSize;
    // More than the device said the file holds is not the file either.
    if (sizeKnown && size >= 0 && size < double(bound)) bound = qint64(size);
    const bool progress = size != 0 && showProgress;
    if (progress) {
        QProgressBar* bar = progressBar();
        bar->setVisible(true);
        bar->setMaximum(bar->width());
        bar->setValue(0);
    }

    if (!logOpen(opened, reference)) {
        // An existing destination keeps what it holds.
        logDone();
        return;
    }
    const auto closeDeviceFile = [&] {
        callEntryPoint("AFCFileRefClose",
                       [&] { return md.AFCFileRefClose(afc_conn_Handle, reference); });
    };
    if (destination.isNil() || destination.isDirectory()) {
        closeDeviceFile();
        logDone();
        return;
    }

    removeFile(destination);
    QFile out(destination.path());
    // Larger than its reader takes, by the device's own word: not a byte is fetched.
    bool failed = (sizeKnown && size > double(readerBound)) ||
                  !out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    double total = 0;
    quint32 length = chunk;
    while (!failed && length != 0 && !Module1::CancelList) {
        length = chunk;
        const int rc = callEntryPoint("AFCFileRefRead", [&] {
            return md.AFCFileRefRead(afc_conn_Handle, reference, buffer.data(), &length);
        });
        // A failed read ends the copy: what came so far is not the file. So does a file that
        // goes on past its bound, whatever size the device gave.
        if (rc != 0 || length > chunk || total + length > double(bound) ||
            out.write(buffer.data(), length) != qint64(length)) {
            failed = true;
            break;
        }
        total += length;
        if (progress) {
            QProgressBar* bar = progressBar();
            bar->setValue(int(total / size * bar->maximum()));
            bar->repaint();
        }
        yieldPoint();
    }
    out.close();
    closeDeviceFile();
    // A copy that ended short of the size the device gave is no more the file than a failed one.
    if (!Module1::CancelList && sizeKnown && total != size) failed = true;
    if (Module1::CancelList || failed) removeFile(destination);
    appendLog(savedLine(destination, total));
    logDone();
}

void putfile(const FolderItem& source, const QString& devicePath) {
    MobileDeviceLayer& md = layer();
    const QByteArray path = devicePath.toUtf8();
    appendLog(source.name() + CR);

    // Only a whole copy of the device file goes back: one of another length would replace
    // the device's file with something it never held.
    const std::optional<QByteArray> data =
        source.isNil()
            ? std::nullopt
            : FileRead::readWhole(source.path(), std::numeric_limits<qint32>::max()).bytes;
    // The order matters: GetFileInfo sets the currFileSize that the last test compares. All of it
    // comes before the open, because opening for writing may already empty the device's file.
    if (!data || !GetFileInfo(devicePath) || double(data->size()) != currFileSize) {
        appendLog(QStringLiteral("Not sent: its length differs from the device's file") + CR);
        logDone();
        return;
    }

    quint64 reference = 0;
    const int opened = callEntryPoint("AFCFileRefOpen", [&] {
        return md.AFCFileRefOpen(afc_conn_Handle, path, kModeWrite, &reference);
    });
    if (!logOpen(opened, reference)) {
        logDone();
        return;
    }
    // The whole content goes out in one call. Its length fits quint32 because the read above was
    // limited to the qint32 maximum.
    const int written = callEntryPoint("AFCFileRefWrite", [&] {
        return md.AFCFileRefWrite(afc_conn_Handle, reference, data->constData(),
                                  quint32(data->size()));
    });
    // Closed after a failed write as well, so that the reference does not stay open on the device.
    callEntryPoint("AFCFileRefClose",
                   [&] { return md.AFCFileRefClose(afc_conn_Handle, reference); });
    // A failed write is logged with 0 bytes.
    appendLog(savedLine(source, written == 0 ? double(data->size()) : 0));
    logDone();
}

// Brings the database and its companion files into the working copies. The compressed database has
// precedence, and the plain one is fetched only when the device gave no compressed one.
void getDatabase() {
    // Stays false while the working copies are being replaced, as the transfers yield and other
    // code may look at the flag meanwhile.
    databaseReady = false;
    const QString compressedName = QStringLiteral("iTunesCDB");
    fetchWorkingCopy(compressedName);
    const FolderItem compressed = WorkingCopies::workingCopy(compressedName);
    const FolderItem plain = WorkingCopies::workingCopy(WorkingCopies::kITunesDB);
    // fetchWorkingCopy deleted any older copy, so an existing file here came from this fetch.
    if (compressed.exists()) {
        // Removed before the conversion, so that an old plain database cannot be taken for its
        // result.
        removeFile(plain);
        Module1::ConvertCDB(compressed, plain);
    } else {
        fetchWorkingCopy(WorkingCopies::kITunesDB);
    }
    for (const QString& name :
         {WorkingCopies::kITunesPrefs, WorkingCopies::kOTGPlaylistInfo, WorkingCopies::kPlayCounts})
        fetchWorkingCopy(name);
    // Set whatever the single fetches gave: it says that the pass is over, not that each file
    // arrived. Callback_Trigger goes on to FindiPod once it is true.
    databaseReady = true;
}

} // namespace MobileDevice
