/*
 * Plays canned HTTP answers on the loopback address. A new connection is wired to answer(), which
 * gathers the request, notes its path and writes the route's reply. It all runs through signals,
 * so a test gets an answer only while its event loop turns.
 */
#include "http_stub.h"

#include <gtest/gtest.h>

#include <QTcpSocket>

namespace nettest {

HttpStub::HttpStub()
{
    // Port 0 lets the system pick a free port, which url() reads back.
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        ADD_FAILURE() << "the test server could not listen";
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QUrl HttpStub::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:") + QString::number(m_server.serverPort()) + path);
}

void HttpStub::answer(QTcpSocket* socket)
{
    // A request may arrive in pieces, so the bytes so far are kept on the socket itself, apart
    // from those of other connections.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    // The blank line ends the headers; the flag stops later bytes from causing a second reply.
    if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);

    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
    m_requests << path;

    const Response response = m_routes.value(path, Response{404, QByteArrayLiteral("not found"), {}, false, false});
    if (response.silent)
        return;
    const qint64 length = response.declaredLength.value_or(response.body.size());
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(response.status) +
                       (response.status == 200 ? " OK" : " Error") + "\r\nContent-Type: application/octet-stream\r\n";
    if (length >= 0)
        reply += "Content-Length: " + QByteArray::number(length) + "\r\n";
    reply += m_headers.value(path) + "Connection: close\r\n\r\n" + response.body;
    socket->write(reply);
    // Bytes still waiting are written before the connection closes.
    if (!response.stallAfterBody)
        socket->disconnectFromHost();
}

quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace nettest
