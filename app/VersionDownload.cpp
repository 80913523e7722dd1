#include "app/VersionDownload.h"

#include "app/MainWindow.h"
#include "device/Module1.h"
#include "framework/HandlerGuard.h"
#include "help/VersionThread.h"
#include "platform/SpecialFolders.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUrl>

namespace {

int timeoutSetting = 0;

// The Error code of a body that could not be written to the file.
constexpr int kNotWritten = -3;

const QString kVersionFileName = QStringLiteral("korvessa_version.txt");

} // namespace

int VersionDownload::timeoutMs() {
    return timeoutSetting > 0 ? timeoutSetting : kDefaultTimeoutMs;
}

void VersionDownload::setTimeoutMs(int ms) {
    timeoutSetting = ms;
}

VersionDownload* VersionDownload::of(QNetworkAccessManager* socket) {
    return socket->findChild<VersionDownload*>(QString(), Qt::FindDirectChildrenOnly);
}

void VersionDownload::start(QNetworkAccessManager* socket, const QString& url,
                            const FolderItem& file, Events events) {
    VersionDownload* d = of(socket);
    if (!d) d = new VersionDownload(socket);
    d->begin(url, file, std::move(events));
}

VersionDownload::VersionDownload(QNetworkAccessManager* socket) : QObject(socket), socket_(socket) {
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] {
        if (!reply_) return;
        // A server that accepts and never answers would otherwise hold the download, and
        // with it the start of the device poll, for ever.
        endCode_ = kTimedOut;
        reply_->abort();
    });
}

void VersionDownload::drop() {
    deadline_.stop();
    if (QNetworkReply* r = reply_) {
        reply_ = nullptr;
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
    body_.clear();
}

void VersionDownload::begin(const QString& url, const FolderItem& file, Events events) {
    drop();
    url_ = url;
    file_ = file;
    events_ = std::move(events);
    connected_ = false;
    endCode_ = 0;

    QNetworkReply* r = socket_->get(QNetworkRequest(QUrl(url)));
    reply_ = r;
    connect(r, &QNetworkReply::requestSent, this, [this] {
        // Sent again after a redirect; the server was reached the first time.
        if (connected_) return;
        connected_ = true;
        const Events ev = events_;
        if (ev.Connected) ev.Connected();
    });
    connect(r, &QNetworkReply::readyRead, this, [this, r] {
        if (endCode_ != 0) return;
        body_ += r->readAll();
        if (body_.size() > kMaxBody) {
            endCode_ = kTooLong;
            r->abort();
        }
    });
    connect(r, &QNetworkReply::finished, this, [this, r] {
        if (r == reply_) finished();
    });
    deadline_.start(timeoutMs());
}

void VersionDownload::finished() {
    QNetworkReply* r = reply_;
    reply_ = nullptr;
    deadline_.stop();
    r->deleteLater();
    if (endCode_ != 0) return fail(endCode_);
    body_ += r->readAll();
    if (body_.size() > kMaxBody) return fail(kTooLong);
    if (r->error() != QNetworkReply::NoError) return fail(static_cast<int>(r->error()));
    // Only a 2xx answer carries the version text; an error page is not one.
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299) return fail(status);

    if (file_.isNil()) return fail(kNotWritten);
    QSaveFile out(file_.path());
    if (!out.open(QIODevice::WriteOnly) || out.write(body_) != body_.size() || !out.commit())
        return fail(kNotWritten);
    body_.clear();
    const Events ev = events_;
    if (ev.DownloadComplete) ev.DownloadComplete(url_, status, r->rawHeaderPairs(), file_);
}

void VersionDownload::fail(int code) {
    body_.clear();
    const Events ev = events_;
    if (ev.Error) ev.Error(code);
}

// ---- The main window's version check

void MainWindow::CheckVersion() {
    guarded(QStringLiteral("Check Version"), [&] {
        const FolderItem file = Platform::temporaryFolder().child(kVersionFileName);
        if (!file.isNil()) {
            // Whatever file is there when the reader looks comes from this download.
            if (file.exists()) file.remove();
            Module1::StillDownloading = true;
            VersionDownload::Events events;
            events.Connected = [this] { TCPSocket1_Connected(); };
            events.DownloadComplete = [this](const QString& url, int status,
                                             const VersionDownload::Headers& headers,
                                             const FolderItem& f) {
                TCPSocket1_DownloadComplete(url, status, headers, f);
            };
            events.Error = [this](int code) { TCPSocket1_Error(code); };
            VersionDownload::start(TCPSocket1, Module1::downloadSite, file, std::move(events));
        }
        // The reader waits for the download to end; this does not.
        VersionReader::instance().startVersionThread();
    });
}

void MainWindow::TCPSocket1_Connected() {
    Module1::TCPconnected = true;
}

void MainWindow::TCPSocket1_DownloadComplete(const QString&, int,
                                             const QList<std::pair<QByteArray, QByteArray>>&,
                                             const FolderItem&) {
    Module1::StillDownloading = false;
}

void MainWindow::TCPSocket1_Error(int) {
    guarded(QStringLiteral("TCP Error"), [] {
        const FolderItem file = Platform::temporaryFolder().child(kVersionFileName);
        if (!file.isNil() && file.exists()) file.remove();
    });
    // The download is over even when the file could not be reached: a reader left waiting
    // would keep the device poll off.
    Module1::StillDownloading = false;
}
