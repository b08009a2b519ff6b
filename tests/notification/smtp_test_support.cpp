/*
 * Supplies what a mail client test talks to and waits on: certificates, a Python SMTP process, a
 * scripted server inside the test, a message box recorder and event loop waits. The certificates
 * must exist before the Python process starts, because it gets their paths on its command line.
 * That process prints its ports once and leaves mails and logs as files in a temporary folder,
 * which the query methods read afresh on each call. The scripted server has no thread of its own,
 * so it accepts and answers only while an event loop runs, as the RunUntil functions make it do.
 */
#include "tests/notification/smtp_test_support.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSslSocket>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include "notification/smtp.h"

namespace {

// Limits one wait, not a whole start: the loop in SmtpPeer::start gets the full time again after
// each piece of output.
constexpr int kProcessGuardMs = 20000;
// The pause between two pieces of a fake reply, so that each arrives alone.
constexpr int kPieceGapMs = 3;

bool RunOpenssl(const QString& folder, const QStringList& arguments, QString* error)
{
    QProcess openssl;
    openssl.setWorkingDirectory(folder);
    openssl.start(QStringLiteral("openssl"), arguments);
    // A missing openssl ends here too, since waitForFinished returns false for a process that
    // never started. The exit status is checked before the exit code, which means nothing after a
    // crash.
    if (!openssl.waitForFinished(kProcessGuardMs) || openssl.exitStatus() != QProcess::NormalExit ||
        openssl.exitCode() != 0) {
        *error = QStringLiteral("openssl %1: %2").arg(arguments.join(QLatin1Char(' ')),
                                                      QString::fromLocal8Bit(openssl.readAllStandardError()));
        return false;
    }
    return true;
}

// Asks for a fresh P-256 key and a certificate valid for two days. The name decides the files:
// "ca" gives ca.key and ca.pem, which signedByCa in make() relies on. Without -nodes openssl would
// want a passphrase that nobody can type.
QStringList NewKey(const QString& name)
{
    return {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
            name + QStringLiteral(".key"), QStringLiteral("-out"), name + QStringLiteral(".pem"),
            QStringLiteral("-days"), QStringLiteral("2")};
}

// An unreadable file gives empty bytes, which the callers turn into a null certificate, a null key
// or an empty mail.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// --- certificates ---

bool TestCertificates::make(QString* error)
{
    if (!m_dir.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString folder = m_dir.path();
    const QStringList x509 = {QStringLiteral("req"), QStringLiteral("-x509")};
    // The relative names work because RunOpenssl makes the temporary folder the working directory.
    const QStringList signedByCa = {QStringLiteral("-CA"), QStringLiteral("ca.pem"), QStringLiteral("-CAkey"),
                                    QStringLiteral("ca.key"), QStringLiteral("-addext"),
                                    QStringLiteral("basicConstraints=critical,CA:FALSE"), QStringLiteral("-addext"),
                                    QStringLiteral("extendedKeyUsage=serverAuth")};
    // Both the name and the address are listed, so the host check can succeed whether a client
    // connects to localhost or to 127.0.0.1.
    const QStringList local = {QStringLiteral("-subj"), QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                               QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1")};
    const QStringList authority = {QStringLiteral("-subj"), QStringLiteral("/CN=KVRaidMgr Test CA")};
    // The authority has to come first, because the next two calls sign with its key. The last call
    // leaves out signedByCa, so that certificate is signed with its own key. The chain stops at
    // the first failure, whose text stays in error.
    return RunOpenssl(folder, x509 + NewKey(QStringLiteral("ca")) + authority, error) &&
           RunOpenssl(folder, x509 + NewKey(QStringLiteral("server")) + signedByCa + local, error) &&
           RunOpenssl(folder,
                      x509 + NewKey(QStringLiteral("other")) + signedByCa +
                          QStringList{QStringLiteral("-subj"), QStringLiteral("/CN=mail.other.test"),
                                      QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:mail.other.test")},
                      error) &&
           RunOpenssl(folder, x509 + NewKey(QStringLiteral("self")) + local, error);
}

QString TestCertificates::path(const QString& name) const
{
    return m_dir.filePath(name);
}

QSslCertificate TestCertificates::authority() const
{
    return certificate(QStringLiteral("ca"));
}

QSslCertificate TestCertificates::certificate(const QString& name) const
{
    return QSslCertificate(ReadFile(path(name + QStringLiteral(".pem"))), QSsl::Pem);
}

QSslKey TestCertificates::key(const QString& name) const
{
    // The algorithm has to match the one NewKey asks for; read as another kind, the key would be
    // null.
    return QSslKey(ReadFile(path(name + QStringLiteral(".key"))), QSsl::Ec, QSsl::Pem);
}

// --- the real server ---

bool SmtpPeer::start(const TestCertificates& certificates, QString* error)
{
    auto tls = [&certificates](const QString& name, const QString& mode, const QString& cert) {
        return QStringLiteral("name=%1,mode=%2,cert=%3,key=%4")
            .arg(name, mode, certificates.path(cert + QStringLiteral(".pem")),
                 certificates.path(cert + QStringLiteral(".key")));
    };
    // These names are what tests pass to port() and transcripts(). "untrusted" and "othername"
    // fail verification for different reasons: the first has no known signer, the second is signed
    // by the test authority but names another host.
    const QStringList listeners = {
        QStringLiteral("name=plain,mode=plain"),
        tls(QStringLiteral("starttls"), QStringLiteral("starttls"), QStringLiteral("server")),
        tls(QStringLiteral("implicit"), QStringLiteral("implicit"), QStringLiteral("server")),
        tls(QStringLiteral("plainauth"), QStringLiteral("implicit"), QStringLiteral("server")) +
            QStringLiteral(",mechanisms=PLAIN"),
        tls(QStringLiteral("untrusted"), QStringLiteral("implicit"), QStringLiteral("self")),
        tls(QStringLiteral("othername"), QStringLiteral("implicit"), QStringLiteral("other")),
    };
    QStringList arguments = {QStringLiteral(KV_SMTP_PEER), QStringLiteral("--out"), m_out.path(),
                             QStringLiteral("--user"), QString::fromLatin1(kUser), QStringLiteral("--password"),
                             QString::fromLatin1(kPassword)};
    for (const QString& listener : listeners)
        arguments << QStringLiteral("--listener") << listener;

    m_process = std::make_unique<QProcess>();
    // Kept apart, error output cannot get in front of the READY line that is parsed below.
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    // Debian's interpreter, which has Debian's aiosmtpd.
    m_process->start(QStringLiteral("/usr/bin/python3"), arguments);
    QByteArray ready;
    // The line may arrive in several pieces, so output is gathered up to its newline. A peer that
    // exits early makes waitForReadyRead return false, which ends the loop before the guard.
    while (!ready.contains('\n') && m_process->waitForReadyRead(kProcessGuardMs))
        ready += m_process->readAllStandardOutput();
    if (!ready.startsWith("READY ")) {
        *error = QStringLiteral("the SMTP peer did not start: %1 %2")
                     .arg(QString::fromLocal8Bit(ready), QString::fromLocal8Bit(m_process->readAllStandardError()));
        return false;
    }
    // For "READY plain=4001 starttls=4002" mid(1) drops the first word, and the rest gives plain →
    // 4001 and starttls → 4002.
    for (const QByteArray& entry : ready.trimmed().split(' ').mid(1)) {
        const QList<QByteArray> parts = entry.split('=');
        if (parts.size() == 2)
            m_ports.insert(QString::fromLatin1(parts.at(0)), quint16(parts.at(1).toUInt()));
    }
    return true;
}

void SmtpPeer::stop()
{
    if (!m_process)
        return;
    // The end of its standard input is the peer's cue to finish; it is killed only if it still
    // runs after the guard.
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(kProcessGuardMs))
        m_process->kill();
    m_process.reset();
}

void SharedSmtpPeer::start()
{
    certificates = std::make_unique<TestCertificates>();
    peer = std::make_unique<SmtpPeer>();
    error.clear();
    QString why;
    // Short-circuiting keeps the peer from starting without certificate files. Both objects exist
    // even after a failure, so a suite has to look at error, not at the pointers.
    if (!certificates->make(&why) || !peer->start(*certificates, &why))
        error = why;
}

void SharedSmtpPeer::stop()
{
    // The peer ends before the certificates go, since their folder is deleted with them.
    if (peer)
        peer->stop();
    peer.reset();
    certificates.reset();
}

quint16 SmtpPeer::port(const QString& listener) const
{
    // An unknown listener gives 0.
    return m_ports.value(listener);
}

void SmtpPeer::clear()
{
    QDir out(m_out.path());
    for (const QString& name : out.entryList(QDir::Files))
        out.remove(name);
}

QList<QVariantMap> SmtpPeer::mails() const
{
    QList<QVariantMap> mails;
    const QDir out(m_out.path());
    for (const QString& name : out.entryList({QStringLiteral("mail-*.json")}, QDir::Files, QDir::Name))
        mails << QJsonDocument::fromJson(ReadFile(out.filePath(name))).object().toVariantMap();
    return mails;
}

QList<QByteArray> SmtpPeer::transcripts(const QString& listener) const
{
    QList<QByteArray> transcripts;
    const QDir out(m_out.path());
    // The dash in the pattern keeps "plain" from matching the logs of "plainauth".
    for (const QString& name : out.entryList({listener + QStringLiteral("-*.log")}, QDir::Files, QDir::Name))
        transcripts << ReadFile(out.filePath(name));
    return transcripts;
}

int SmtpPeer::sessionCount() const
{
    return int(QDir(m_out.path()).entryList({QStringLiteral("*.log")}, QDir::Files).size());
}

// --- the scripted fake ---

FakeServer::FakeServer(FakeReply greeting, QList<FakeReply> replies, QByteArray quitReply)
    : m_greeting(std::move(greeting)), m_replies(std::move(replies)), m_quitReply(std::move(quitReply))
{
    // Port 0 lets the system choose a free one, which port() then reports. Clients are accepted
    // only once an event loop runs, so useTls() may still follow the constructor.
    listen(QHostAddress::LocalHost, 0);
}

void FakeServer::useTls(const QSslCertificate& certificate, const QSslKey& key, bool implicitTls)
{
    m_certificate = certificate;
    m_key = key;
    m_implicitTls = implicitTls;
}

// Makes a QSslSocket in place of the plain socket of the base class, so that TLS can begin at once
// or later. The script position and the line buffer belong to the server, not the connection: a
// second client gets the greeting again, but then the next unused reply.
void FakeServer::incomingConnection(qintptr descriptor)
{
    ++connections;
    auto* socket = new QSslSocket(this);
    socket->setSocketDescriptor(descriptor);
    connect(socket, &QSslSocket::disconnected, this, [this] { ++closed; });
    if (!m_certificate.isNull()) {
        socket->setLocalCertificate(m_certificate);
        socket->setPrivateKey(m_key);
    }
    connect(socket, &QSslSocket::readyRead, this, [this, socket] {
        m_buffer += socket->readAll();
        int end;
        // One delivery may hold several lines or part of one. "EHLO a\r\nQU" hands on "EHLO a" and
        // keeps "QU" until more arrives.
        while ((end = int(m_buffer.indexOf('\n'))) >= 0) {
            QByteArray line = m_buffer.left(end);
            m_buffer.remove(0, end + 1);
            if (line.endsWith('\r'))
                line.chop(1);
            onLine(socket, line);
        }
    });
    if (m_implicitTls) {
        // The greeting has to wait for the end of the handshake, so that it travels inside TLS.
        connect(socket, &QSslSocket::encrypted, this, [this, socket] { begin(socket); });
        socket->startServerEncryption();
    } else {
        begin(socket);
    }
}

void FakeServer::begin(QSslSocket* socket)
{
    play(socket, m_greeting);
}

void FakeServer::onLine(QSslSocket* socket, const QByteArray& line)
{
    lines << line;
    encrypted << socket->isEncrypted();
    // Message lines are recorded but use up no reply, and a "QUIT" among them is plain text. The
    // closing "." falls through, so the next scripted reply answers the whole message.
    if (m_inData) {
        if (line == ".")
            m_inData = false;
        else
            return;
    }
    // This answer uses up no scripted reply. With an empty quit reply, QUIT is treated like other
    // commands.
    if (line == "QUIT" && !m_quitReply.isEmpty()) {
        play(socket, FakeReply{{m_quitReply}, true, false});
        return;
    }
    if (m_next >= m_replies.size())
        return;  // silence
    const FakeReply reply = m_replies.at(m_next++);
    // Only the first piece is looked at, so a script must not split the code: after "3" and "54
    // Go" each message line would use up a reply.
    if (!reply.pieces.isEmpty() && reply.pieces.first().startsWith("354"))
        m_inData = true;
    play(socket, reply);
}

void FakeServer::play(QSslSocket* socket, const FakeReply& reply)
{
    // What ends the reply follows its last piece at once: a client's TLS
    // hello must not find the server still in plain text.
    auto finish = [socket, reply] {
        // The lambda holds its own copy of the reply, since it runs from a timer after the
        // caller's object may be gone.
        if (reply.startTls)
            socket->startServerEncryption();
        if (reply.close)
            socket->disconnectFromHost();
    };
    if (reply.pieces.isEmpty()) {
        QTimer::singleShot(0, socket, finish);
        return;
    }
    int delay = 0;
    for (int i = 0; i < reply.pieces.size(); ++i) {
        const bool last = i + 1 == reply.pieces.size();
        // Three pieces go out after 0, 3 and 6 ms. With the socket as context, timers still
        // pending are dropped if it is destroyed.
        QTimer::singleShot(delay, socket, [socket, piece = reply.pieces.at(i), last, finish] {
            socket->write(piece);
            socket->flush();
            if (last)
                finish();
        });
        delay += kPieceGapMs;
    }
}

// --- boxes and waiting ---

BoxRecorder::BoxRecorder()
{
    SetMessageBoxAsker([this](const MessageBoxRequest& request) {
        // The hook runs before the request is stored, so boxes does not yet hold the box being
        // shown.
        if (whileShown)
            whileShown();
        boxes << request;
        return QMessageBox::Ok;
    });
}

BoxRecorder::~BoxRecorder()
{
    // The asker points to this object, so it must not outlive it. One set before the recorder is
    // not put back.
    SetMessageBoxAsker(nullptr);
}

QString BoxRecorder::text(int i) const
{
    // Paragraphs stand for blank lines, line breaks for single line ends.
    QTextDocument document;
    // Turns the markup into what is displayed: "<p>a<br>b</p><p>c</p>" becomes "a\nb\n\nc". The
    // index must be below boxes.size().
    document.setHtml(boxes.at(i).text);
    QStringList paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        paragraphs << block.text().replace(QChar::LineSeparator, QLatin1Char('\n'));
    return paragraphs.join(QStringLiteral("\n\n"));
}

bool RunUntilReleased(Smtp* client, int guardMs)
{
    // The client must be alive at the call. The pointer clears itself when the client is
    // destroyed, so the result does not depend on which event ended the loop.
    QPointer<Smtp> watch(client);
    QEventLoop loop;
    QObject::connect(client, &QObject::destroyed, &loop, &QEventLoop::quit);
    QTimer::singleShot(guardMs, &loop, &QEventLoop::quit);
    loop.exec();
    return watch.isNull();
}

bool RunUntil(const std::function<bool()>& done, int guardMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&loop, &done] {
        if (done())
            loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(guardMs, &loop, &QEventLoop::quit);
    loop.exec();
    // Asked once more, so a condition that came true just as the guard ran out still counts.
    return done();
}

bool RunUntilNoClients(int guardMs)
{
    return RunUntil([] { return Smtp::LiveCount() == 0; }, guardMs);
}

quint16 ClosedPort()
{
    // The system picks a free port, which is given up again at once. Nothing reserves it
    // afterwards, so use it without delay.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
