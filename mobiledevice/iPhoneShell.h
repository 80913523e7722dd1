#pragma once
#include "framework/FolderItem.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <optional>

#include "mobiledevice/HelperProcess.h"

// Drives the helper executable Tessaly, which reaches an iPhone or iPod touch for us: the
// helper keeps running, takes one-line commands on its standard input and prints its
// replies. This side starts and stops it (together with the watcher Varnholt), sends the
// commands and turns the replies into flag changes, follow-up commands and working copies.
//
// The fixed chain: "Callback Registered, IDLE... " (the helper waits for a device),
// "established." (sends "reg afc"), "True-Registered" (sends "dmodel"), the model reply (an
// iPod touch's iTunesPrefs is fetched), then, asked by the device search, the database, the
// play counts and the On-The-Go list. Then single songs for the copy jobs.
//
// File requests go out one at a time: the next one is sent when the helper has answered the
// one before, so that a reply is always matched to the request it answers. Replies are read
// by the line, each line one whole reply; a reply split over two arrivals of output is put
// together first.
class iPhoneShell : public QObject {
    Q_OBJECT
public:
    // The process defaults to the program's own (QtHelperProcess).
    explicit iPhoneShell(std::unique_ptr<HelperProcess> process = nullptr,
                         QObject* parent = nullptr);
    ~iPhoneShell() override;

    // Shell mode: kInteractive, the process keeps running and takes commands.
    static constexpr int kInteractive = 2;
    int Mode = 0;

    bool isConnectediPhone = false;  // the helper reported the device connection
    bool isRegisterediPhone = false; // the helper accepted "reg afc": files may be asked
    QString buffer;                  // emptied by DisconnectiPhone; nothing fills it
    bool timeToDisconnect = false;   // from the On-The-Go request until its reply
    bool callbackRegistered = false; // the helper is up and waits for a device
    bool databasePresent = false;    // the working copy iTunesDB of this device is in place
    bool databaseRequested = false;  // iTunesCDB asked for
    bool pcRequested = false;        // Play Counts asked for
    // Song copies: the answer clears waitingForSong and sets lastCopyError (0 success, 1
    // failure); a request that goes out sets it to 0, one that cannot go out to 1.
    bool waitingForSong = false;
    int lastCopyError = 0;
    bool otgRequested = false;      // OTGPlaylistInfo asked for
    bool isiPhone = false;          // the model reply named an iPhone (else an iPod touch)
    QString modelStr;               // the model reply after "Model = "
    bool prefsRequested = false;    // iTunesPrefs asked for
    bool prefsSent = false;         // iTunesPrefs being sent back
    bool connectInProgress = false; // a start is under way, the device not yet ready
    QString displayNameMD;          // "iPhone" or "iPod touch", for messages
    bool oldDBRequested = false;    // iTunesDB asked for, after iTunesCDB failed
    // The helper could not be found by the last ConnectiPhone.
    bool helperMissing = false;
    // The helper reported that it could not reach the device (a failed connection, pairing,
    // session, event subscription or file service); cleared by ConnectiPhone. Nothing more
    // comes for this start, so whoever waits for the registration stops waiting.
    bool connectFailed = false;

    bool IsRunning() const;
    void ConnectiPhone();
    void DisconnectiPhone();
    void GetDatabase();
    void GetOldDatabase();
    void GetPlaycounts();
    void GetOTGPlaylistInfo();
    void GetPrefs();
    void PutPrefs();
    void GetModel();
    // Asks the helper to copy the device file `devicePath` ("/"-separated) to `destination`
    // (`size` bytes); sets waitingForSong when the request is accepted. Nothing is sent
    // unless the helper is connected and registered, nor for a field that would break the
    // command line; lastCopyError then says the copy failed.
    void getSong(const QString& devicePath, const FolderItem& destination, int size);

    // The reply handling of one arrival of output (logged whole first).
    void Event_DataAvailable(const QByteArray& chunk);

    // Ends the helper process, if one runs, giving it a moment to finish first.
    void Close();
    // Sends one command line to the helper; nothing happens when it does not run.
    void WriteLine(const QString& line);

    // The folder the helper executables are installed in: "Resources" beside the program,
    // unless a test points it elsewhere ("" goes back to that default).
    static FolderItem resourcesFolder();
    static void setResourcesFolder(const QString& path);
    // Arguments given to both helpers when they start (none unless a test sets them, such
    // as "--device-root" and a folder served as the device).
    static QStringList helperArguments();
    static void setHelperArguments(const QStringList& arguments);

    // Whether `field` can go into a command line: no line break, NUL or separator bars, and no
    // blank at either end.
    static bool isSafeField(const QString& field);

private:
    enum class Request { Database, OldDatabase, PlayCounts, OTG, Prefs, PutPrefs, Song };
    struct Pending {
        Request kind;
        QString command;
    };

    // Deletes the working copy `localName`, then asks for `deviceName` when connected and
    // registered; true when the request was accepted.
    bool fetch(Request kind, const QString& deviceName, const QString& localName, qint64 sizeField);
    void enqueue(Request kind, const QString& command);
    void sendNext();
    void clearRequests();
    // One line of output; `dotsCounted` of its progress dots were counted as they came.
    void handleLine(const QString& line, int dotsCounted);
    void answer(Request kind, bool success);
    void advanceProgress(int dots);
    void onFinished();

    std::unique_ptr<HelperProcess> process_;
    std::deque<Pending> queue_;
    std::optional<Pending> outstanding_;
    QByteArray partial_;   // output after the last line end
    int partialDots_ = 0;  // progress dots of partial_ already counted
    bool skippingLine_ = false; // the partial line is too long to be a reply: dropped at its end
    int generation_ = 0;   // counts starts and stops: a reply handled under an older one is moot
    bool closing_ = false; // our own Close() is ending the process
    bool missingReported_ = false;
};
