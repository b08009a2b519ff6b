/*
 * Sends one mail per client object as a state machine driven by socket signals and one timer. The
 * constructor checks the input, builds the message and connects, to the POP server first if a
 * login there must precede the mail. Received bytes go through receive and takeReply to
 * handleSmtpReply or handlePopLine, which answer with send; send also sets the step whose reply is
 * awaited. Failures meet in fail, which queues a QUIT and a message box, and success and failure
 * both end in finish, where the object schedules its own deletion. Options, authorities and the
 * set of live clients are statics shared without a lock.
 */
#include "notification/smtp.h"

#include <algorithm>
#include <set>

#include <QApplication>
#include <QHostAddress>
#include <QHostInfo>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTextDocument>
#include <QTimer>

#include "controller/kvraid_api.h"
#include "notification/smtp_message.h"
#include "shell/message_box.h"

namespace {

// A reply line may hold 512 octets (RFC 5321 section 4.5.3.1.5); servers
// that say more still stay far below these bounds.
constexpr int kMaxLineOctets = 1000;
constexpr int kMaxReplyLines = 100;
// How much of an overlong address a refusal shows.
constexpr int kShownAddressChars = 40;

// A static inside a function is built on first use, so callers do not depend on the order in which
// static objects of different files are set up.
SmtpOptions& CurrentOptions()
{
    static SmtpOptions options;
    return options;
}

// The system's authorities with the extra ones, or empty for the system's
// own default store.
QList<QSslCertificate>& TrustedAuthorities()
{
    static QList<QSslCertificate> authorities;
    return authorities;
}

// The constructor adds a client and the destructor takes it out, which lets ReleaseAll find
// clients that nobody else holds a pointer to.
std::set<Smtp*>& LiveClients()
{
    static std::set<Smtp*> clients;
    return clients;
}

// Overwrites a secret before its memory goes back.
void Wipe(QString& secret)
{
    secret.fill(QChar(0));
    secret.clear();
}

// Qt's arrays share data between copies, and fill detaches before it writes. Wiping a line after
// it was handed to a socket therefore cannot change bytes still waiting to be sent.
void Wipe(QByteArray& secret)
{
    secret.fill('\0');
    secret.clear();
}

// A reply line as the user may read it: Latin-1 up to the first NUL, with
// control characters made visible as "?".
QString DisplayText(const QByteArray& raw)
{
    const int nul = raw.indexOf('\0');
    QString text = QString::fromLatin1(nul < 0 ? raw : raw.left(nul));
    for (QChar& c : text) {
        const ushort u = c.unicode();
        // A tab stays; the rest of 0x00 to 0x1F, and 0x7F to 0x9F, become "?". One character
        // replaces one, so positions hold and the code can still be cut off at a fixed place.
        if ((u < 0x20 && u != '\t') || (u >= 0x7F && u < 0xA0))
            c = QLatin1Char('?');
    }
    return text;
}

// Three digits, then a blank, a "-" or the end of the line.
bool IsReplyLine(const QByteArray& line)
{
    // "250", "250 ok" and "250-SIZE" pass; "25 ok" and "2500" do not.
    if (line.size() < 3)
        return false;
    for (int i = 0; i < 3; ++i) {
        if (line.at(i) < '0' || line.at(i) > '9')
            return false;
    }
    return line.size() == 3 || line.at(3) == ' ' || line.at(3) == '-';
}

// The name the client gives in EHLO: this machine's name when it is a
// valid domain, else the address literal of its end of the connection.
QString HelloName(const QSslSocket* socket)
{
    // Each label must begin and end with a letter or digit, so a name such as "my_pc" fails and
    // the address literal is used.
    static const QRegularExpression domain(QStringLiteral(
        "^[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)*$"));
    const QString name = QHostInfo::localHostName();
    if (name.size() <= 253 && domain.match(name).hasMatch())
        return name;
    QHostAddress address = socket->localAddress();
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    if (mapped)
        address = QHostAddress(v4);
    if (address.protocol() == QAbstractSocket::IPv6Protocol)
        return QStringLiteral("[IPv6:%1]").arg(address.toString());
    return QStringLiteral("[%1]").arg(address.toString());
}

// The mechanisms an EHLO reply offers in its AUTH lines.
QStringList AuthMechanisms(const QStringList& extensions)
{
    // Two spellings are read: "AUTH LOGIN PLAIN" and "AUTH=LOGIN PLAIN" both give LOGIN and PLAIN.
    // The comparison is exact because handleSmtpReply has put the lines in upper case. A mechanism
    // listed twice does no harm, as the caller asks only whether it is contained.
    QStringList mechanisms;
    for (const QString& extension : extensions) {
        QStringList words = extension.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        if (words.first() == QLatin1String("AUTH")) {
            words.removeFirst();
            mechanisms << words;
        } else if (words.first().startsWith(QLatin1String("AUTH="))) {
            words.first().remove(0, 5);
            mechanisms << words;
        }
    }
    return mechanisms;
}

// Needed for the POP login, where USER and PASS carry the text as it is and a line break would
// begin another command. The SMTP login sends Base64, which cannot hold one.
bool HasControlCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// The first address that cannot stand on one header line, or an empty text.
QString TooLongAddress(const QString& sender, const QStringList& recipients)
{
    // The sender comes first, so it is the one named when a recipient is too long as well.
    for (const QString& address : QStringList(sender) + recipients) {
        if (address.size() > mail::kMaxAddressOctets)
            return address;
    }
    return QString();
}

}  // namespace

// The object has no parent and deletes itself, so it must be created with new. It may already be
// connecting when the constructor returns. A refusal is not reported to the caller but shown later
// through the event loop, like any other failure.
Smtp::Smtp(const QString& server, quint16 port, const QString& from, const QString& recipients, const QString& user,
           const QString& password, const QString& subject, const QString& body, bool popBeforeSmtp,
           const QString& popServer, quint16 popPort)
    : QObject(nullptr),
      m_server(server.trimmed()),
      m_port(port),
      m_sender(from.trimmed()),
      m_socket(nullptr),
      m_step(Step::Connecting),
      m_recipientIndex(0),
      m_recipientCount(0),
      m_popBeforeSmtp(popBeforeSmtp),
      m_popServer(popServer.trimmed()),
      m_popPort(popPort),
      m_popSocket(nullptr),
      m_timer(nullptr),
      m_active(popBeforeSmtp ? Peer::Pop : Peer::Smtp),
      m_accepted(0)
{
    LiveClients().insert(this);
    // Without a user name the password is not kept. The name is trimmed, the password is not, as
    // blanks may belong to it.
    if (!user.isEmpty()) {
        m_user = user.trimmed();
        m_password = password;
    }
    m_recipients = mail::SplitRecipients(recipients);
    m_recipientCount = int(m_recipients.size());

    // What would change a command or a header is refused before connecting.
    const QStringList pieces = recipients.split(QLatin1Char(';'));
    // The first check that fails gives the text. The sender is checked as passed in, not as
    // trimmed into m_sender. m_message is built only when every check has passed, so it stays
    // empty after a refusal.
    QString refusal;
    const QString tooLong = TooLongAddress(m_sender, m_recipients);
    if (!mail::IsPlainAddress(from) ||
        !std::all_of(pieces.begin(), pieces.end(), [](const QString& a) { return mail::IsPlainAddress(a); }))
        refusal = tr("The mail was not sent: the sender or a recipient address holds a line break, "
                     "a control character, an angle bracket or a character outside ASCII.");
    else if (!tooLong.isEmpty())
        refusal = tr("The mail was not sent: the address %1 is too long for a header line of a mail "
                     "(at most %2 characters).")
                      .arg(tooLong.left(kShownAddressChars) + QStringLiteral("..."))
                      .arg(mail::kMaxAddressOctets);
    else if (!mail::IsPlainSubject(subject))
        refusal = tr("The mail was not sent: the subject holds a line break or a control character.");
    else if (m_recipients.isEmpty())
        refusal = tr("The mail was not sent: no recipient is given.");
    else if (popBeforeSmtp && (HasControlCharacter(m_user) || HasControlCharacter(m_password)))
        refusal = tr("The mail was not sent: the user name or password holds a line break or a control character.");
    else
        m_message = mail::BuildMessage(m_sender, m_recipients, subject, body, mail::NewMailStamp(m_sender));

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    // A coarse timer may fire up to 5 % early: a server is given its full time.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &Smtp::onTimeout);

    // Set on both sockets before either connects, because a handshake uses the configuration its
    // socket holds when it starts.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!TrustedAuthorities().isEmpty())
        tls.setCaCertificates(TrustedAuthorities());

    m_socket = new QSslSocket(this);
    m_socket->setSslConfiguration(tls);
    connect(m_socket, &QSslSocket::connected, this, &Smtp::connected);
    connect(m_socket, &QSslSocket::readyRead, this, &Smtp::readyRead);
    m_popSocket = new QSslSocket(this);
    m_popSocket->setSslConfiguration(tls);
    connect(m_popSocket, &QSslSocket::connected, this, &Smtp::connected_POP);
    connect(m_popSocket, &QSslSocket::readyRead, this, &Smtp::readyRead_POP);
    // One lost connection can raise both errorOccurred and disconnected. The first moves the step
    // to a settled one, and onSocketError then ignores the second.
    for (Peer peer : {Peer::Smtp, Peer::Pop}) {
        QSslSocket* socket = socketOf(peer);
        connect(socket, &QSslSocket::encrypted, this, [this, peer] { onEncrypted(peer); });
        connect(socket, &QSslSocket::errorOccurred, this, [this, peer] { onSocketError(peer); });
        // A close that no error announced is taken the same way.
        connect(socket, &QSslSocket::disconnected, this, [this, peer] { onSocketError(peer); });
    }

    // Refusals wait until here because fail stops m_timer, and its queued follow-up asks the
    // active socket for its state; both must exist by then.
    if (!refusal.isEmpty()) {
        fail(refusal);
        return;
    }
    connectTo(m_active);
}

Smtp::~Smtp()
{
    Wipe(m_password);
    Wipe(m_user);
    LiveClients().erase(this);
}

void Smtp::SetOptions(const SmtpOptions& options)
{
    // The timeout and the port lists are looked up at each use, so a change reaches running
    // clients too. The authorities were copied into each client's sockets when it was built, so
    // new ones count for later clients only.
    CurrentOptions() = options;
    TrustedAuthorities().clear();
    if (!options.extraCaCertificates.isEmpty()) {
        // Read once: the system store is a folder of many files.
        static const QList<QSslCertificate> system = QSslConfiguration::systemCaCertificates();
        // A list given to setCaCertificates replaces the default store, so the system's
        // authorities have to be part of it.
        TrustedAuthorities() = system + options.extraCaCertificates;
    }
}

SmtpOptions Smtp::Options()
{
    return CurrentOptions();
}

int Smtp::LiveCount()
{
    return int(LiveClients().size());
}

void Smtp::ReleaseAll()
{
    // Works on a copy, since each destructor erases its client from the set, which would
    // invalidate the iterator of a loop over the set itself.
    const std::set<Smtp*> clients = LiveClients();
    for (Smtp* client : clients)
        delete client;
}

// --- connections ---

QSslSocket* Smtp::socketOf(Peer peer) const
{
    return peer == Peer::Smtp ? m_socket : m_popSocket;
}

// On the listed ports TLS begins with the first byte. On other ports the dialogue begins in clear
// and moves to TLS through STARTTLS or STLS.
bool Smtp::usesImplicitTls(Peer peer) const
{
    return peer == Peer::Smtp ? CurrentOptions().implicitTlsPorts.contains(m_port)
                              : CurrentOptions().implicitTlsPopPorts.contains(m_popPort);
}

QString Smtp::peerName(Peer peer) const
{
    return peer == Peer::Smtp ? QStringLiteral("%1:%2").arg(m_server).arg(m_port)
                              : QStringLiteral("%1:%2").arg(m_popServer).arg(m_popPort);
}

QString Smtp::kindOf(Peer peer)
{
    return peer == Peer::Smtp ? QStringLiteral("SMTP") : QStringLiteral("POP");
}

// Starts the dialogue with either server, and is also the step from POP to SMTP. m_active changes
// first, so that later signals of the other socket are ignored. Both peers share the buffer and
// the partial reply, so leftovers of the first must not reach the second.
void Smtp::connectTo(Peer peer)
{
    m_active = peer;
    m_step = peer == Peer::Smtp ? Step::Connecting : Step::PopConnecting;
    m_buffer.clear();
    m_reply.clear();
    arm();
    QSslSocket* socket = socketOf(peer);
    const QString& host = peer == Peer::Smtp ? m_server : m_popServer;
    const quint16 port = peer == Peer::Smtp ? m_port : m_popPort;
    if (usesImplicitTls(peer))
        socket->connectToHostEncrypted(host, port, host);
    else
        socket->connectToHost(host, port);
}

void Smtp::arm()
{
    // Starting a running timer restarts it, so each step gets the whole time and the dialogue as a
    // whole has no limit. A timeout of 0 or less becomes 1 ms.
    m_timer->start(std::max(1, CurrentOptions().timeoutMs));
}

// Every command passes its follow-up step here, so the step names the reply that is due, not the
// command to send next.
void Smtp::send(Peer peer, const QByteArray& line, Step next)
{
    socketOf(peer)->write(line);
    m_step = next;
    arm();
}

void Smtp::startTls(Peer peer)
{
    QSslSocket* socket = socketOf(peer);
    // The handshake steps await no reply, which ends the loop in receive; nothing is read as a
    // reply until onEncrypted moves on.
    m_step = peer == Peer::Smtp ? Step::TlsHandshake : Step::PopTlsHandshake;
    arm();
    // The certificate is checked against the host name the user gave, as it is with implicit TLS
    // in connectTo.
    socket->setPeerVerifyName(peer == Peer::Smtp ? m_server : m_popServer);
    socket->startClientEncryption();
}

void Smtp::connected()
{
    emit status(QStringLiteral("Connected to %1").arg(m_server));
    // A signal that arrives after a failure, or for a peer no longer active, must not bring the
    // dialogue back to life.
    if (m_active != Peer::Smtp || m_step != Step::Connecting)
        return;
    // With TLS from the first byte the greeting follows the handshake.
    if (!usesImplicitTls(Peer::Smtp))
        m_step = Step::Greeting;
    arm();
}

void Smtp::connected_POP()
{
    if (m_active != Peer::Pop || m_step != Step::PopConnecting)
        return;
    if (!usesImplicitTls(Peer::Pop))
        m_step = Step::PopGreeting;
    arm();
}

void Smtp::onEncrypted(Peer peer)
{
    if (peer != m_active)
        return;
    // With implicit TLS the server still has to greet, so only the step changes. After STARTTLS or
    // STLS no second greeting comes, and the client must speak first or both sides would wait.
    switch (m_step) {
    case Step::Connecting:
        m_step = Step::Greeting;
        arm();
        break;
    case Step::TlsHandshake:
        // What the server offered before TLS no longer counts.
        m_extensions.clear();
        send(Peer::Smtp, "EHLO " + m_hostName.toLatin1() + "\r\n", Step::Ehlo);
        break;
    case Step::PopConnecting:
        m_step = Step::PopGreeting;
        arm();
        break;
    case Step::PopTlsHandshake:
        send(Peer::Pop, "USER " + m_user.toUtf8() + "\r\n", Step::PopUser);
        break;
    default:
        break;
    }
}

// --- the SMTP dialogue ---

Smtp::ReadResult Smtp::takeLine(QByteArray& line)
{
    // The limit counts the line end. 999 octets and "\n" make 1000 and pass; one more is too long.
    // Without a line end, 1000 buffered octets may still grow into a line end, and 1001 are
    // refused, which bounds the buffer a silent line can fill. The buffer is left as it is unless
    // a line is complete.
    const int end = int(m_buffer.indexOf('\n'));
    if (end < 0)
        return m_buffer.size() > kMaxLineOctets ? ReadResult::TooLong : ReadResult::Incomplete;
    if (end + 1 > kMaxLineOctets)
        return ReadResult::TooLong;
    line = m_buffer.left(end);
    m_buffer.remove(0, end + 1);
    if (line.endsWith('\r'))
        line.chop(1);
    return ReadResult::Complete;
}

// Lines gather in m_reply across calls, so a reply may arrive in several reads. "250-host",
// "250-SIZE" and "250 HELP" come out as one reply of three lines. A malformed line ends the
// gathering, and the lines so far are handed over for the error text.
Smtp::ReadResult Smtp::takeReply(QStringList& lines)
{
    QByteArray line;
    for (;;) {
        const ReadResult result = takeLine(line);
        if (result != ReadResult::Complete)
            return result;
        // A POP reply to the commands sent here is one line.
        if (m_active == Peer::Pop) {
            lines = QStringList(DisplayText(line));
            return ReadResult::Complete;
        }
        m_reply << DisplayText(line);
        if (!IsReplyLine(line)) {
            lines = m_reply;
            m_reply.clear();
            return ReadResult::Malformed;
        }
        // Tested before the line is judged as the last one, so the 101st line is refused even if
        // it would end the reply.
        if (m_reply.size() > kMaxReplyLines)
            return ReadResult::TooLong;
        // Only the last line of a reply decides.
        if (line.size() == 3 || line.at(3) == ' ') {
            lines = m_reply;
            m_reply.clear();
            return ReadResult::Complete;
        }
    }
}

bool Smtp::waitsForReply() const
{
    // A new step that expects no reply must be listed here, or receive would parse what arrives
    // during it. QuitSent and Quitting do wait for one.
    switch (m_step) {
    case Step::Connecting:
    case Step::TlsHandshake:
    case Step::PopConnecting:
    case Step::PopTlsHandshake:
    case Step::Failed:
    case Step::Done:
        return false;
    default:
        return true;
    }
}

void Smtp::readyRead()
{
    receive(Peer::Smtp);
}

void Smtp::readyRead_POP()
{
    receive(Peer::Pop);
}

void Smtp::receive(Peer peer)
{
    QSslSocket* socket = socketOf(peer);
    // Late bytes of the other server are read and dropped, so they cannot mix into the shared
    // buffer.
    if (peer != m_active) {
        socket->readAll();
        return;
    }
    m_buffer += socket->readAll();
    // One read may hold several replies. The step is asked again each time, because handling a
    // reply can fail, finish or start TLS.
    while (waitsForReply()) {
        QStringList lines;
        const ReadResult result = takeReply(lines);
        if (result == ReadResult::Incomplete)
            return;
        // After either QUIT any reply will do, even a malformed or overlong one. That is why these
        // two steps come before the checks of the result, which would otherwise report a failure.
        if (m_step == Step::QuitSent) {
            finish();
            return;
        }
        if (m_step == Step::Quitting) {
            endQuitting();
            return;
        }
        if (result == ReadResult::TooLong) {
            fail(tr("The %1 server %2 sent a reply that is too long.").arg(kindOf(peer), peerName(peer)));
            return;
        }
        if (result == ReadResult::Malformed) {
            fail(tr("Malformed reply from %1 server %2:\n\n%3")
                     .arg(kindOf(peer), peerName(peer), lines.join(QLatin1Char('\n'))));
            return;
        }
        if (peer == Peer::Smtp)
            handleSmtpReply(lines);
        else
            handlePopLine(lines.first());
    }
    // Nothing is expected: a failure is being reported, or TLS is being set
    // up.
    m_buffer.clear();
}

void Smtp::handleSmtpReply(const QStringList& lines)
{
    // takeReply completes an SMTP reply only on a line with three digits in front, so the list is
    // not empty and the code has a first character. In the cases below, return means handled, and
    // break leads to failUnexpected at the end.
    const QString code = lines.last().left(3);
    const QChar kind = code.at(0);
    switch (m_step) {
    case Step::Greeting:
        if (kind != QLatin1Char('2'))
            break;
        // Worked out once the socket is connected, as its local address may be needed, and kept
        // for HELO and for the EHLO after STARTTLS.
        m_hostName = HelloName(m_socket);
        send(Peer::Smtp, "EHLO " + m_hostName.toLatin1() + "\r\n", Step::Ehlo);
        return;
    case Step::Ehlo:
        if (kind == QLatin1Char('2')) {
            m_extensions.clear();
            for (int i = 1; i < lines.size(); ++i)
                m_extensions << lines.at(i).mid(4).toUpper();
            afterHello();
            return;
        }
        // A server that knows no EHLO is greeted the old way.
        if (kind == QLatin1Char('5')) {
            send(Peer::Smtp, "HELO " + m_hostName.toLatin1() + "\r\n", Step::Helo);
            return;
        }
        break;
    case Step::Helo:
        if (kind != QLatin1Char('2'))
            break;
        // HELO offers no extensions, so afterHello will find neither STARTTLS nor a list of
        // mechanisms.
        m_extensions.clear();
        afterHello();
        return;
    case Step::StartTls:
        if (kind != QLatin1Char('2'))
            break;
        // Anything sent before the handshake would be taken as said inside
        // TLS: refuse it (RFC 3207 section 5).
        if (!m_buffer.isEmpty()) {
            failUnexpected(Peer::Smtp, lines + QStringList(DisplayText(m_buffer)));
            return;
        }
        startTls(Peer::Smtp);
        return;
    case Step::AuthLogin:
        // The server prompts twice, first for the user name and then for the password. The text of
        // the prompts is not looked at; their order decides.
        if (kind != QLatin1Char('3'))
            break;
        send(Peer::Smtp, m_user.toUtf8().toBase64() + "\r\n", Step::AuthUser);
        return;
    case Step::AuthUser: {
        if (kind != QLatin1Char('3'))
            break;
        QByteArray secret = m_password.toUtf8();
        QByteArray line = secret.toBase64() + "\r\n";
        send(Peer::Smtp, line, Step::AuthPassword);
        Wipe(secret);
        Wipe(line);
        return;
    }
    case Step::AuthPassword:
    case Step::AuthPlain:
        if (kind != QLatin1Char('2'))
            break;
        Wipe(m_password);
        sendMailFrom();
        return;
    case Step::MailFrom:
        if (kind != QLatin1Char('2'))
            break;
        sendNextRecipient();
        return;
    // A 550 drops one recipient and the others still get the mail; any other refusal ends the
    // dialogue. With three recipients of which the second gets 550, m_accepted is 2 and DATA
    // follows. The kept refusals are shown only when no recipient was accepted.
    case Step::RcptTo:
        if (kind == QLatin1Char('2'))
            ++m_accepted;
        else if (code == QLatin1String("550"))
            m_refusals << lines;  // that recipient is dropped
        else
            break;
        // sendNextRecipient has already moved the index past the recipient just answered.
        if (m_recipientIndex < m_recipientCount)
            sendNextRecipient();
        else if (m_accepted == 0)
            failUnexpected(Peer::Smtp, m_refusals);
        else
            send(Peer::Smtp, "DATA\r\n", Step::Data);
        return;
    case Step::Data:
        if (kind != QLatin1Char('3'))
            break;
        // The single dot ends the mail and must stand on a line of its own, so m_message has to
        // end with a line break.
        send(Peer::Smtp, m_message + ".\r\n", Step::Message);
        return;
    case Step::Message:
        if (kind != QLatin1Char('2'))
            break;
        // The server has taken the mail. From QuitSent on, a lost connection or a timeout counts
        // as a normal end and not as a failure.
        send(Peer::Smtp, "QUIT\r\n", Step::QuitSent);
        emit status(QStringLiteral("Message sent"));
        return;
    default:
        return;
    }
    failUnexpected(Peer::Smtp, lines);
}

// Runs after each hello, so twice when STARTTLS is used; isEncrypted keeps the second run from
// asking for TLS again. TLS is taken when offered, even without a login. An empty user name, also
// after a POP login has wiped it, leads straight to MAIL FROM.
void Smtp::afterHello()
{
    const bool encrypted = m_socket->isEncrypted();
    if (!encrypted && m_extensions.contains(QLatin1String("STARTTLS"))) {
        send(Peer::Smtp, "STARTTLS\r\n", Step::StartTls);
        return;
    }
    if (m_user.isEmpty()) {
        sendMailFrom();
        return;
    }
    if (!encrypted) {
        fail(tr("The SMTP server %1 offers no encryption, so the user name and password were not sent.")
                 .arg(peerName(Peer::Smtp)));
        return;
    }
    startAuthentication();
}

void Smtp::startAuthentication()
{
    const QStringList mechanisms = AuthMechanisms(m_extensions);
    // PLAIN is used only where LOGIN is not offered. If neither is listed, LOGIN is tried, and a
    // refusal is then reported as an unexpected reply.
    if (mechanisms.contains(QLatin1String("PLAIN")) && !mechanisms.contains(QLatin1String("LOGIN"))) {
        // The part before the first NUL is empty: user "ann" with password "pw" gives NUL, "ann",
        // NUL, "pw". The NULs are added as characters, since the literal "\0" would count as an
        // empty string.
        QByteArray token = '\0' + m_user.toUtf8() + '\0' + m_password.toUtf8();
        QByteArray line = "AUTH PLAIN " + token.toBase64() + "\r\n";
        send(Peer::Smtp, line, Step::AuthPlain);
        Wipe(token);
        Wipe(line);
        return;
    }
    send(Peer::Smtp, "AUTH LOGIN\r\n", Step::AuthLogin);
}

void Smtp::sendMailFrom()
{
    send(Peer::Smtp, "MAIL FROM:<" + m_sender.toLatin1() + ">\r\n", Step::MailFrom);
}

void Smtp::sendNextRecipient()
{
    // Needs an index below the count. The first call has this because the constructor refuses an
    // empty list, later calls because RcptTo tests it.
    const QString& recipient = m_recipients.at(m_recipientIndex++);
    send(Peer::Smtp, "RCPT TO:<" + recipient.toLatin1() + ">\r\n", Step::RcptTo);
}

// --- the POP login before SMTP ---

void Smtp::handlePopLine(const QString& line)
{
    // "+OK" counts as success; whatever does not begin with "+" counts as a refusal.
    const bool ok = line.startsWith(QLatin1Char('+'));
    switch (m_step) {
    case Step::PopGreeting:
        if (!ok)
            break;
        // Encrypted at the greeting means implicit TLS. Otherwise STLS must succeed before the
        // name or the password is sent.
        if (m_popSocket->isEncrypted())
            send(Peer::Pop, "USER " + m_user.toUtf8() + "\r\n", Step::PopUser);
        else
            send(Peer::Pop, "STLS\r\n", Step::PopStls);
        return;
    case Step::PopStls:
        if (!ok) {
            fail(tr("The POP server %1 offers no encryption, so the password was not sent.").arg(peerName(Peer::Pop)));
            return;
        }
        // As with STARTTLS, bytes behind the reply came in clear and must not be taken for the
        // server's words inside TLS.
        if (!m_buffer.isEmpty()) {
            failUnexpected(Peer::Pop, {line, DisplayText(m_buffer)});
            return;
        }
        startTls(Peer::Pop);
        return;
    case Step::PopUser: {
        if (!ok)
            break;
        QByteArray command = "PASS " + m_password.toUtf8() + "\r\n";
        send(Peer::Pop, command, Step::PopPass);
        Wipe(command);
        return;
    }
    case Step::PopPass:
        if (!ok)
            break;
        Wipe(m_password);
        send(Peer::Pop, "QUIT\r\n", Step::PopQuit);
        return;
    case Step::PopQuit:
        if (!ok)
            break;
        // Logged in: the SMTP dialogue follows without authentication.
        Wipe(m_user);
        Wipe(m_password);
        m_popSocket->disconnectFromHost();
        // The loop in receive that led here is still running for POP. It ends because Connecting
        // awaits no reply, and then clears the buffer.
        connectTo(Peer::Smtp);
        return;
    default:
        return;
    }
    failUnexpected(Peer::Pop, {line});
}

// --- failures and the end ---

bool Smtp::settled()
{
    // Not a mere question: it also completes the two QUIT steps. In QuitSent the mail is out, so
    // the client finishes; in Quitting the pending failure is shown next. Callers must return when
    // it gives true.
    switch (m_step) {
    case Step::Failed:
    case Step::Done:
        return true;
    case Step::QuitSent:
        finish();
        return true;
    case Step::Quitting:
        endQuitting();
        return true;
    default:
        return false;
    }
}

void Smtp::onSocketError(Peer peer)
{
    // The peer is tested first, so that a signal of the inactive socket cannot set off the effects
    // of settled.
    if (peer != m_active || settled())
        return;
    QSslSocket* socket = socketOf(peer);
    const QString kind = kindOf(peer);
    // Certificate errors are listed one per line. A handshake can also fail without any, for
    // example when no common protocol is found, and then the socket's own text is shown.
    if (socket->error() == QAbstractSocket::SslHandshakeFailedError) {
        const QList<QSslError> errors = socket->sslHandshakeErrors();
        if (!errors.isEmpty()) {
            QStringList texts;
            for (const QSslError& error : errors)
                texts << error.errorString();
            fail(tr("The certificate of the %1 server %2 is not trusted:\n\n%3")
                     .arg(kind, peerName(peer), texts.join(QLatin1Char('\n'))));
        } else {
            fail(tr("No encrypted connection to the %1 server %2 could be set up:\n\n%3")
                     .arg(kind, peerName(peer), socket->errorString()));
        }
    } else if (m_step == Step::Connecting || m_step == Step::PopConnecting) {
        fail(tr("Cannot connect to the %1 server %2:\n\n%3").arg(kind, peerName(peer), socket->errorString()));
    } else {
        fail(tr("The connection to the %1 server %2 was lost:\n\n%3")
                 .arg(kind, peerName(peer), socket->errorString()));
    }
}

void Smtp::onTimeout()
{
    // A server that said nothing in time is not waited for once more.
    if (!settled())
        fail(tr("The %1 server %2 did not answer in time.").arg(kindOf(m_active), peerName(m_active)), false);
}

void Smtp::failUnexpected(Peer peer, const QStringList& lines)
{
    const QString intro = peer == Peer::Smtp ? tr("Unexpected reply from SMTP server:\n\n")
                                             : tr("Unexpected reply from POP server:\n\n");
    fail(intro + lines.join(QLatin1Char('\n')));
}

void Smtp::fail(const QString& text, bool awaitQuitReply)
{
    // The first failure wins. Those that follow from it, such as the connection closing after an
    // error, must not replace its text or open a second box.
    if (m_step == Step::Failed || m_step == Step::Quitting || m_step == Step::Done)
        return;
    m_step = Step::Failed;
    m_timer->stop();
    m_buffer.clear();
    m_reply.clear();
    Wipe(m_password);
    m_failure = text;
    // The box waits for the event loop, never inside a socket's notification
    // or the constructor.
    QMetaObject::invokeMethod(this, [this, awaitQuitReply] { quitAfterFailure(awaitQuitReply); },
                              Qt::QueuedConnection);
}

void Smtp::quitAfterFailure(bool awaitReply)
{
    // The server hears QUIT, and the connection ends, before the box waits
    // for the user, who may leave it open for long.
    QSslSocket* socket = socketOf(m_active);
    if (canSpeak(socket)) {
        if (awaitReply) {
            // This starts the timer again, which fail had stopped, so the wait for the goodbye is
            // bounded. A reply, an error or the timeout then leads to endQuitting.
            send(m_active, "QUIT\r\n", Step::Quitting);
            return;
        }
        socket->write("QUIT\r\n");
    }
    showFailure();
}

void Smtp::endQuitting()
{
    // Back to Failed, so that further signals find a settled client and showFailure is not queued
    // twice.
    m_step = Step::Failed;
    m_timer->stop();
    QMetaObject::invokeMethod(this, [this] { showFailure(); }, Qt::QueuedConnection);
}

bool Smtp::canSpeak(const QSslSocket* socket)
{
    // A socket in the middle of a handshake is connected but has a TLS mode without being
    // encrypted yet. No command can be spoken then, so the caller drops the connection instead.
    const bool handshaking = socket->mode() != QSslSocket::UnencryptedMode && !socket->isEncrypted();
    return socket->state() == QAbstractSocket::ConnectedState && !handshaking;
}

void Smtp::showFailure()
{
    QSslSocket* socket = socketOf(m_active);
    if (canSpeak(socket)) {
        // Pushes out a QUIT that may still be buffered. The disconnected signal that follows is
        // ignored because the step is Failed.
        socket->flush();
        socket->disconnectFromHost();
    } else {
        socket->abort();
    }
    // Server text is shown as it came, never as markup.
    ShowMessageBox(QMessageBox::Warning, QApplication::activeWindow(), tr("EMail Notification"),
                   Qt::convertFromPlainText(m_failure, Qt::WhiteSpaceNormal), QMessageBox::Ok, QMessageBox::NoButton);
    finish();
}

void Smtp::finish()
{
    if (m_step == Step::Done)
        return;
    m_step = Step::Done;
    m_timer->stop();
    Wipe(m_password);
    // Deletion waits for the event loop, because finish may be called from within a signal of a
    // socket this object owns.
    deleteLater();
}

// --- the installer ---

SmtpMailClientInstaller::SmtpMailClientInstaller()
{
    CKVRaidAPI::SetMailClientFactory([](const QString& server, quint16 port, const QString& from,
                                        const QString& recipients, const QString& user, const QString& password,
                                        const QString& subject, const QString& body, bool popBeforeSmtp,
                                        const QString& popServer, quint16 popPort) {
        // The client releases itself when its dialogue ends.
        new Smtp(server, port, from, recipients, user, password, subject, body, popBeforeSmtp, popServer, popPort);
    });
}

SmtpMailClientInstaller::~SmtpMailClientInstaller()
{
    // The factory goes first, so that no new client can be made through it once the live ones are
    // deleted.
    CKVRaidAPI::SetMailClientFactory({});
    Smtp::ReleaseAll();
}
