#pragma once
// Peers for the mail client's tests, all on 127.0.0.1: certificates made by
// openssl in a temporary folder, the real SMTP server of smtp_peer.py, and a
// scripted fake for what a real server will not do.

#include <functional>
#include <memory>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QVariantMap>

#include "shell/message_box.h"

class QSslSocket;
class Smtp;

// A test authority, a server certificate for localhost and 127.0.0.1 that it
// signed, one it signed for another name, and a self-signed one.
class TestCertificates {
public:
    // False (with the reason) when openssl could not make them.
    bool make(QString* error);

    QString path(const QString& name) const;  // e.g. "server.pem", "server.key"
    QSslCertificate authority() const;
    QSslCertificate certificate(const QString& name) const;  // "server", "other", "self"
    QSslKey key(const QString& name) const;

private:
    QTemporaryDir m_dir;
};

// The real server: one process with all its listeners, serving until stopped.
class SmtpPeer {
public:
    static constexpr const char* kUser = "mailer";
    static constexpr const char* kPassword = "s3cret pass";

    bool start(const TestCertificates& certificates, QString* error);
    void stop();
    quint16 port(const QString& listener) const;

    // The mails saved and the client's bytes per connection since clear().
    void clear();
    QList<QVariantMap> mails() const;
    QList<QByteArray> transcripts(const QString& listener) const;
    int sessionCount() const;

private:
    QTemporaryDir m_out;
    std::unique_ptr<QProcess> m_process;
    QMap<QString, quint16> m_ports;
};

// The certificates and the real server that one test suite shares: started
// in its SetUpTestSuite, stopped in its TearDownTestSuite.
struct SharedSmtpPeer {
    void start();
    void stop();

    std::unique_ptr<TestCertificates> certificates;
    std::unique_ptr<SmtpPeer> peer;
    QString error;  // why they could not be had; empty when they are ready
};

// One scripted exchange. A reply goes out in its pieces, each a delivery of
// its own; "close" ends the connection after them, "startTls" begins TLS on
// the server side. A reply that begins with "354" takes the message that
// follows, up to its "." line, as one.
struct FakeReply {
    QList<QByteArray> pieces;
    bool close = false;
    bool startTls = false;
};

class FakeServer : public QTcpServer {
public:
    // With a certificate and key the server can start TLS; implicitTls
    // starts it before the greeting.
    FakeServer(FakeReply greeting, QList<FakeReply> replies, QByteArray quitReply = "221 Bye\r\n");
    void useTls(const QSslCertificate& certificate, const QSslKey& key, bool implicitTls);

    quint16 port() const { return serverPort(); }
    // Every line the client sent (without its line end), and whether it came
    // inside TLS.
    QList<QByteArray> lines;
    QList<bool> encrypted;
    int connections = 0;
    int closed = 0;  // connections that have ended

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void begin(QSslSocket* socket);
    void onLine(QSslSocket* socket, const QByteArray& line);
    void play(QSslSocket* socket, const FakeReply& reply);

    FakeReply m_greeting;
    QList<FakeReply> m_replies;
    QByteArray m_quitReply;
    int m_next = 0;
    bool m_inData = false;
    QSslCertificate m_certificate;
    QSslKey m_key;
    bool m_implicitTls = false;
    QByteArray m_buffer;
};

// Answers every message box with OK and keeps what it was asked.
class BoxRecorder {
public:
    BoxRecorder();
    ~BoxRecorder();
    QList<MessageBoxRequest> boxes;
    // Runs while a box waits for the user, before it is answered.
    std::function<void()> whileShown;
    // The text of box i as the user reads it.
    QString text(int i) const;
};

// Runs the event loop until done() holds; false when it does not after the
// guard.
bool RunUntil(const std::function<bool()>& done, int guardMs = 10000);
// Runs the event loop until the client has released itself; false when it
// is still there after the guard.
bool RunUntilReleased(Smtp* client, int guardMs = 10000);
// The same for every client, for those created out of the test's sight.
bool RunUntilNoClients(int guardMs = 10000);

// A port on 127.0.0.1 where nobody listens.
quint16 ClosedPort();
