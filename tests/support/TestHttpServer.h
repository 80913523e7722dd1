#pragma once
// A small HTTP server on 127.0.0.1 for tests of the version download.
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

// Answers every request with `answer` (built from the request's path), or never answers
// when `answer` is empty. Keeps the request lines it saw.
class TestHttpServer : public QObject {
public:
    explicit TestHttpServer(std::function<QByteArray(const QByteArray& path)> answer)
        : answer_(std::move(answer)) {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                sockets_.push_back(s);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { serve(s); });
            }
        });
    }
    quint16 port() const { return server_.serverPort(); }
    QString url(const char* path = "/korvessa/korvessa_version4.txt") const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(QLatin1String(path));
    }
    QList<QByteArray> requests;

    // An HTTP/1.1 answer with its Content-Length.
    static QByteArray response(const char* status, const QByteArray& body,
                               const QByteArray& extra = {}) {
        return QByteArray("HTTP/1.1 ") + status +
               "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + extra + "\r\n" +
               body;
    }

private:
    void serve(QTcpSocket* s) {
        QByteArray& in = buffers_[s];
        in += s->readAll();
        const qsizetype end = in.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QByteArray line = in.left(in.indexOf("\r\n"));
        in.remove(0, end + 4);
        requests << line;
        const QByteArray answer = answer_(line.split(' ').value(1));
        if (answer.isEmpty()) return; // accepts, reads and never answers
        s->write(answer);
    }
    QTcpServer server_;
    std::function<QByteArray(const QByteArray&)> answer_;
    std::vector<QTcpSocket*> sockets_;
    QHash<QTcpSocket*, QByteArray> buffers_;
};
