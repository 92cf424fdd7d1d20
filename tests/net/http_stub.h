#pragma once

#include <optional>

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

namespace nettest {

/// A small HTTP server on 127.0.0.1 inside the test process, answering each GET from a
/// table of paths. Unknown paths get 404. It runs on the test's event loop.
class HttpStub : public QObject
{
public:
    struct Response
    {
        int status = 200;
        QByteArray body;
        /// A Content-Length other than the body's size (a body cut short by the server);
        /// a negative one leaves the header out.
        std::optional<qint64> declaredLength;
        /// Send nothing at all and keep the connection open.
        bool silent = false;
        /// Send the headers and the body, then keep the connection open.
        bool stallAfterBody = false;
    };

    HttpStub();

    void serve(const QString& path, Response response) { m_routes.insert(path, std::move(response)); }
    /// More header lines (each ended by CR LF) for the answers to `path`.
    void addHeaders(const QString& path, const QByteArray& lines) { m_headers.insert(path, lines); }
    /// Forgets the paths served and requested.
    void reset()
    {
        m_routes.clear();
        m_headers.clear();
        m_requests.clear();
    }
    /// "http://127.0.0.1:PORT" followed by the path.
    QUrl url(const QString& path = {}) const;
    /// The paths requested, in order.
    const QStringList& requests() const { return m_requests; }

private:
    void answer(class QTcpSocket* socket);

    QTcpServer m_server;
    QHash<QString, Response> m_routes;
    QHash<QString, QByteArray> m_headers;
    QStringList m_requests;
};

/// A port on 127.0.0.1 where nothing listens.
quint16 closedPort();

} // namespace nettest
