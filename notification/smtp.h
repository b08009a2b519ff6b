#pragma once
// Smtp: delivers one mail through one SMTP server and then releases itself.
// Whoever creates it creates it on the heap in the GUI thread and forgets it:
// it reports nothing back, and the user learns of a failure from its own
// warning box. Credentials travel only inside TLS, and the server's
// certificate is always verified.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

class QSslSocket;
class QTimer;

// Process-wide settings of every mail client; tests set their own.
struct SmtpOptions {
    // Ports that speak TLS from the first byte; on any other port the client
    // asks for STARTTLS (STLS for POP) whenever the server offers it.
    QList<quint16> implicitTlsPorts{465};
    QList<quint16> implicitTlsPopPorts{995};
    // Longest wait for a connection (look-up, TCP, TLS handshake) and for
    // each reply.
    int timeoutMs = 60000;
    // Trusted beside the system's certificate authorities.
    QList<QSslCertificate> extraCaCertificates;
};

class Smtp : public QObject {
    Q_OBJECT

public:
    Smtp(const QString& server, quint16 port, const QString& from, const QString& recipients, const QString& user,
         const QString& password, const QString& subject, const QString& body, bool popBeforeSmtp,
         const QString& popServer, quint16 popPort);
    ~Smtp() override;

    static void SetOptions(const SmtpOptions& options);
    static SmtpOptions Options();
    // Clients that have not yet released themselves.
    static int LiveCount();
    // Frees every client still alive; for the end of the program, outside
    // their dialogues.
    static void ReleaseAll();

signals:
    void status(const QString& text);

private slots:
    void readyRead();
    void connected();
    void readyRead_POP();
    void connected_POP();

private:
    enum class Peer { Smtp, Pop };
    enum class Step {
        Connecting,
        Greeting,
        Ehlo,
        Helo,
        StartTls,
        TlsHandshake,
        AuthLogin,
        AuthUser,
        AuthPassword,
        AuthPlain,
        MailFrom,
        RcptTo,
        Data,
        Message,
        QuitSent,  // after delivery: waiting for the reply to QUIT
        PopConnecting,
        PopGreeting,
        PopStls,
        PopTlsHandshake,
        PopUser,
        PopPass,
        PopQuit,
        Failed,    // the warning box is due or open
        Quitting,  // after a failure: waiting for the reply to QUIT, before the box
        Done,
    };
    enum class ReadResult { Incomplete, Complete, Malformed, TooLong };

    QSslSocket* socketOf(Peer peer) const;
    bool usesImplicitTls(Peer peer) const;
    void connectTo(Peer peer);
    void send(Peer peer, const QByteArray& line, Step next);
    void arm();

    ReadResult takeLine(QByteArray& line);
    ReadResult takeReply(QStringList& lines);
    bool waitsForReply() const;
    void receive(Peer peer);
    void handleSmtpReply(const QStringList& lines);
    void handlePopLine(const QString& line);
    void afterHello();
    void startAuthentication();
    void sendMailFrom();
    void sendNextRecipient();
    void startTls(Peer peer);

    void onEncrypted(Peer peer);
    // After QUIT every end of the connection is the expected one; after a
    // failure nothing more is told. True when the step is one of those.
    bool settled();
    void onSocketError(Peer peer);
    void onTimeout();

    // Ends the dialogue with a failure: QUIT (its reply awaited unless the
    // server has stopped answering), the connection closed, then the box.
    void fail(const QString& text, bool awaitQuitReply = true);
    void failUnexpected(Peer peer, const QStringList& lines);
    // Connected, and not in the middle of a TLS handshake.
    static bool canSpeak(const QSslSocket* socket);
    void quitAfterFailure(bool awaitReply);
    void endQuitting();
    void showFailure();
    void finish();
    QString peerName(Peer peer) const;
    static QString kindOf(Peer peer);

    QString m_server;
    quint16 m_port;
    QByteArray m_message;
    QString m_sender;
    QString m_user;
    QString m_password;
    QStringList m_recipients;
    QSslSocket* m_socket;
    Step m_step;
    QStringList m_reply;  // lines of the SMTP reply being read
    int m_recipientIndex;
    int m_recipientCount;
    bool m_popBeforeSmtp;
    QString m_popServer;
    quint16 m_popPort;
    QSslSocket* m_popSocket;

    QTimer* m_timer;
    QByteArray m_buffer;    // received bytes not yet read as lines
    Peer m_active;          // the connection the dialogue is on
    QString m_hostName;     // for EHLO and HELO
    QStringList m_extensions;
    int m_accepted;         // recipients the server took
    QStringList m_refusals; // replies of recipients refused with 550
    QString m_failure;      // the text of the warning box
};

// Installs Smtp as the controller API's mail client for as long as it lives;
// clients still under way when it goes are freed with it.
class SmtpMailClientInstaller {
public:
    SmtpMailClientInstaller();
    ~SmtpMailClientInstaller();
    SmtpMailClientInstaller(const SmtpMailClientInstaller&) = delete;
    SmtpMailClientInstaller& operator=(const SmtpMailClientInstaller&) = delete;
};
