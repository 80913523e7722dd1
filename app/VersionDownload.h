#pragma once
#include "framework/FolderItem.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <utility>

class QNetworkAccessManager;
class QNetworkReply;

// The HTTP GET of the version text, on the main window's socket (a QNetworkAccessManager).
// It reports through three events, as the socket the window was designed with did:
//   Connected         the request has gone out to the server;
//   DownloadComplete  a 2xx answer has been received whole and its body written to the file;
//   Error             anything else: no connection, a status other than 2xx, a redirect
//                     loop, a body over kMaxBody bytes, a file that could not be written, or
//                     no end within the time-out. The file is not written then.
// The body is written whole or not at all. Redirects are followed as Qt follows them by
// default. One download runs per socket: starting another drops the one under way without
// an event.
class VersionDownload : public QObject {
    Q_OBJECT
public:
    using Headers = QList<std::pair<QByteArray, QByteArray>>;
    struct Events {
        std::function<void()> Connected;
        std::function<void(const QString& url, int httpStatus, const Headers& headers,
                           const FolderItem& file)>
            DownloadComplete;
        std::function<void(int code)> Error;
    };

    // A version text is three short lines; anything longer is not one.
    static constexpr qint64 kMaxBody = 4096;
    static constexpr int kDefaultTimeoutMs = 15000;
    // The time a download may take from its start to its end, in milliseconds.
    static int timeoutMs();
    static void setTimeoutMs(int ms); // 0 or less goes back to the default

    // The Error code of a download that did not end in time, and of a body over kMaxBody.
    static constexpr int kTimedOut = -1;
    static constexpr int kTooLong = -2;

    // Starts the GET of `url` on `socket`, to be saved into `file`; returns at once.
    static void start(QNetworkAccessManager* socket, const QString& url, const FolderItem& file,
                      Events events);
    // The download of `socket`, nullptr when none was ever started.
    static VersionDownload* of(QNetworkAccessManager* socket);

    bool isRunning() const { return !reply_.isNull(); }

private:
    explicit VersionDownload(QNetworkAccessManager* socket);
    void begin(const QString& url, const FolderItem& file, Events events);
    void drop();
    void finished();
    void fail(int code);

    QNetworkAccessManager* socket_;
    QPointer<QNetworkReply> reply_;
    QTimer deadline_;
    QByteArray body_;
    FolderItem file_;
    QString url_;
    Events events_;
    bool connected_ = false;
    int endCode_ = 0; // kTimedOut or kTooLong once the download was cut short
};
