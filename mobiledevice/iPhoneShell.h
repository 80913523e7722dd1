#pragma once
#include "framework/FolderItem.h"

#include <QObject>
#include <QString>

class QProcess;

// Drives the helper executable Tessaly, which reaches an iPhone or iPod touch for us: the
// helper keeps running and takes one-line commands on its standard input. This side starts
// and stops it (together with the watcher Varnholt) and sends the file requests; the reading
// of the helper's answers is not built yet.
class iPhoneShell : public QObject {
    Q_OBJECT
public:
    explicit iPhoneShell(QObject* parent = nullptr);
    ~iPhoneShell() override;

    // Shell mode: kInteractive, the process keeps running and takes commands.
    static constexpr int kInteractive = 2;
    int Mode = 0;

    bool isConnectediPhone = false;
    bool isRegisterediPhone = false;
    QString buffer;
    bool timeToDisconnect = false;
    bool callbackRegistered = false;
    bool databasePresent = false;
    bool databaseRequested = false;
    bool pcRequested = false;
    bool otgRequested = false;
    bool isiPhone = false;
    bool connectInProgress = false;
    bool oldDBRequested = false;

    // Song copies asked of the helper. The answer to a request clears waitingForSong and sets
    // lastCopyError (0 success, 1 failure); a new request does not reset it.
    bool waitingForSong = false;
    int lastCopyError = 0;
    // "iPhone" or "iPod touch", from the helper's model reply.
    QString displayNameMD;

    bool IsRunning() const;
    void ConnectiPhone();
    void DisconnectiPhone();
    void GetDatabase();
    void GetPlaycounts();
    void GetOTGPlaylistInfo();
    // Asks the helper to copy the device file `devicePath` ("/"-separated) to `destination`;
    // sets waitingForSong when the request went out. Nothing is sent unless the helper runs,
    // is connected and registered, nor for a path that holds a line break.
    void getSong(const QString& devicePath, const FolderItem& destination, int size);

    // Ends the helper process, if one runs.
    void Close();
    // Sends one command line to the helper; nothing happens when it does not run.
    void WriteLine(const QString& line);

    // The folder the helper executables are installed in: "Resources" beside the program,
    // unless a test points it elsewhere ("" goes back to that default).
    static FolderItem resourcesFolder();
    static void setResourcesFolder(const QString& path);

private:
    // Deletes the working copy `localName` in the temporary folder, then asks the helper for
    // the device file `deviceName` when a device is connected and registered. True when the
    // request went out.
    bool fetch(const QString& deviceName, const QString& localName, qint64 sizeField);

    QProcess* process_ = nullptr;
};
