#include "notification/event_log_line.h"

#include <algorithm>

#include <QByteArray>
#include <QIODevice>

#include "texts/utf8_text.h"

namespace {

const QString kAbsent = QStringLiteral("NULL");

QByteArrayView UntilZero(QByteArrayView field)
{
    const qsizetype zero = field.indexOf('\0');
    return zero < 0 ? field : field.first(zero);
}

// Control characters, which no font draws, as "?": a file that is no log
// would otherwise send the text layout looking through every font for each.
QString Printable(QString text)
{
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0))
            c = QLatin1Char('?');
    }
    return text;
}

int Decimal(QByteArrayView field)
{
    bool ok = false;
    const int value = UntilZero(field).toInt(&ok, 10);
    return ok ? value : 0;
}

}  // namespace

EventLogLine ParseEventLogLine(QByteArrayView line)
{
    const bool utf8 = line.isValidUtf8();
    auto text = [utf8](QByteArrayView field) {
        field = UntilZero(field);
        return Printable(utf8 ? QString::fromUtf8(field) : QString::fromLatin1(field));
    };
    auto textOrAbsent = [&text](QByteArrayView field) {
        QString t = text(field);
        return t.isEmpty() ? kAbsent : t;
    };

    // The first eight separators; whatever follows the eighth, separators
    // included, is the controller index.
    constexpr int kMaxSeparators = 8;
    qsizetype sep[kMaxSeparators];
    int count = 0;
    for (qsizetype i = 0; i < line.size() && count < kMaxSeparators; ++i) {
        if (line[i] == ';')
            sep[count++] = i;
    }
    // Field k (k <= count) runs from separator k to separator k + 1, or to
    // the end of the line.
    auto field = [&](int k) {
        const qsizetype begin = k == 0 ? 0 : sep[k - 1] + 1;
        const qsizetype end = k < count ? sep[k] : line.size();
        return line.sliced(begin, end - begin);
    };
    auto after = [&](int separator) { return line.sliced(sep[separator - 1] + 1); };
    auto present = [&](int k) { return k <= count; };

    EventLogLine out;
    EVENT_LOG_INFO& r = out.record;
    out.issuedModule = text(field(0));
    if (present(1))
        out.dateTime = text(field(1));
    out.eventClass = present(2) ? Decimal(field(2)) : 0;
    r.nCode = present(3) ? Decimal(field(3)) : 0;
    r.raidText = present(4) ? textOrAbsent(field(4)) : kAbsent;
    r.diskText = present(5) ? textOrAbsent(field(5)) : kAbsent;
    r.controllerText = kAbsent;
    if (count >= 7 && !UntilZero(field(6)).isEmpty()) {
        r.nPort = uint8_t(Decimal(field(6)));
        if (count >= 8 && !UntilZero(field(7)).isEmpty()) {
            r.controllerText = text(field(7));
            r.nController = uint8_t(Decimal(after(8)));
        }
    } else if (count >= 6) {
        // Seven fields, or no port: all that follows is read as the port.
        r.nPort = uint8_t(Decimal(after(6)));
    }
    return out;
}

void ForEachEventLogLine(QIODevice& log, const std::function<void(QByteArrayView line)>& onLine)
{
    // Read in large blocks: lines are cut out of the block where they lie,
    // and only a line that runs into the next block, or past the bound, is
    // copied.
    constexpr qint64 kBlock = 1 << 20;
    QByteArray block(kBlock, Qt::Uninitialized);
    QByteArray kept;    // the start of the line being read, at most the bound
    bool cut = false;   // more than blanks passed the bound and were dropped
    auto hand = [&onLine](QByteArrayView line) {
        line = line.trimmed();
        if (!line.isEmpty())
            onLine(line);
    };
    auto keep = [&](QByteArrayView piece) {
        const qsizetype room = std::min(piece.size(), kMaxEventLogLine - kept.size());
        kept.append(piece.first(room));
        // Blanks and the CR of a line end beyond the bound cut nothing off.
        cut = cut || !piece.sliced(room).trimmed().isEmpty();
    };
    auto handKept = [&] {
        if (cut) {
            kept.chop(UnfinishedUtf8Tail(kept));
            kept = kept.trimmed() + kEventLogCutMark;
        }
        hand(kept);
        kept.clear();
        cut = false;
    };
    for (;;) {
        const qint64 read = log.read(block.data(), kBlock);
        if (read <= 0)
            break;
        const QByteArrayView data(block.constData(), read);
        qsizetype from = 0;
        for (qsizetype end = data.indexOf('\n'); end >= 0; end = data.indexOf('\n', from)) {
            const QByteArrayView line = data.sliced(from, end - from);
            if (kept.isEmpty() && !cut && line.size() <= kMaxEventLogLine) {
                hand(line);
            } else {
                keep(line);
                handKept();
            }
            from = end + 1;
        }
        keep(data.sliced(from));
    }
    handKept();
}
