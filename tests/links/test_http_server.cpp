#include "test_http_server.h"

#include <QTcpSocket>

TestHttpServer::TestHttpServer(QObject *parent) : QObject(parent)
{
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, &TestHttpServer::acceptConnection);
}

void TestHttpServer::SetAnswer(const Answer &answer)
{
    answer_ = answer;
}

QUrl TestHttpServer::Url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
}

int TestHttpServer::Requests() const
{
    return requests_;
}

int TestHttpServer::Answers() const
{
    return answers_;
}

void TestHttpServer::acceptConnection()
{
    while (QTcpSocket *socket = server_.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            socket->setProperty("request", socket->property("request").toByteArray() + socket->readAll());
            if (!socket->property("request").toByteArray().contains("\r\n\r\n"))
                return;
            ++requests_;
            if (onRequest)
                onRequest();
            if (answer_.hold)
                return;
            const qint64 length = answer_.declaredLength == -1 ? answer_.body.size() : answer_.declaredLength;
            QByteArray head = "HTTP/1.1 " + QByteArray::number(answer_.status) +
                              (answer_.status == 200 ? " OK" : " Failed") + "\r\nContent-Type: text/plain\r\n";
            if (length >= 0)
                head += "Content-Length: " + QByteArray::number(length) + "\r\n";
            head += "Connection: close\r\n\r\n";
            socket->write(head + answer_.body);
            socket->disconnectFromHost();
            ++answers_;
        });
    }
}
