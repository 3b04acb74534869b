#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

#include <functional>

// A one-file HTTP server on 127.0.0.1 for the news link tests. Each request
// gets the same configured answer, or none at all when the answer is held.
class TestHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Answer {
        int status = 200;
        QByteArray body;
        qint64 declaredLength = -1; // Content-Length sent; -1: the body's size; -2: none
        bool hold = false;          // never answer, as a server slower than any time-out
    };

    explicit TestHttpServer(QObject *parent = nullptr);

    /// Sets the answer to every later request.
    void SetAnswer(const Answer &answer);
    /// Returns the address of `path` on this server.
    QUrl Url(const QString &path) const;
    /// Returns how many whole requests arrived.
    int Requests() const;
    /// Returns how many answers were sent.
    int Answers() const;
    /// Runs at each whole request, before it is answered.
    std::function<void()> onRequest;

private:
    void acceptConnection();

    QTcpServer server_;
    Answer answer_;
    int requests_ = 0;
    int answers_ = 0;
};
