// How a reported event becomes text: once in the user's language for the
// windows, once in English for the mails.

#include <algorithm>
#include <vector>

#include <QCoreApplication>

#include "controller/event_texts.h"
#include "controller/kvraid_api.h"
#include "texts/shared_texts.h"

// The Phrase values are the indexes into this table, so an entry inserted or moved here needs the
// same change in the enum. QT_TRANSLATE_NOOP only marks a text for the translation tools; the
// lookup happens in EventText with the same context. The English text is itself the lookup key,
// leading blanks included, so a reworded entry no longer finds its old translation.
const char* const g_szEventText[kEventTextCount] = {
    QT_TRANSLATE_NOOP("CKVRaidAPI", "A member disk is plugged in."),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "A member disk is unplugged."),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "The disk is plugged in."),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "The disk is unplugged."),
    QT_TRANSLATE_NOOP("CKVRaidAPI", " is in NORMAL state."),
    QT_TRANSLATE_NOOP("CKVRaidAPI", " is in DEGRADED state."),
    QT_TRANSLATE_NOOP("CKVRaidAPI", " is in BROKEN state."),
    QT_TRANSLATE_NOOP("CKVRaidAPI", " is in REBUILDING state."),
    QT_TRANSLATE_NOOP("CKVRaidAPI", " is in Backup state."),
    QT_TRANSLATE_NOOP("CKVRaidAPI", " has been rebuilt successfully."),
    QT_TRANSLATE_NOOP("CKVRaidAPI", " is created."),
    QT_TRANSLATE_NOOP("CKVRaidAPI", " is deleted."),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "The rebuilding process is suspended."),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "The voltage is abnormal."),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "The fan speed is abnormal."),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "The temperature is abnormal."),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "has added a spare disk."),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "The spare disk is deleted."),
};

// Entry 0 is the heading and entry n + 1 belongs to error bit n, so the order is fixed by the bits
// that code 20 reports.
const char* const g_szDiskErrorText[kDiskErrorTextCount] = {
    QT_TRANSLATE_NOOP("CKVRaidAPI", "This disk has the following error(s):"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Access Disk Signature Error"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Initialize RAID Info Sector Error"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "PIO Read Error"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "PIO Write Error"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Read Disk Log Error"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Read Disk SMART Info Error"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Disk Damage Error"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Bad Sector Error"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Page 0 is NULL Member"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Page 1 is NULL Member"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Page 0 Damage Error"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Page 1 Damage Error"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Access Page 0 RAID Info Sector Error"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Access Page 1 RAID Info Sector Error"),
};

namespace kvc {

// Works like the multi-argument QString::arg: the lowest number present takes the first argument,
// the next higher one the second, whatever the numbers are. "%2 and %5" with {a, b} gives "a and
// b". The format is scanned once, before anything is inserted, so a '%1' inside a disk or
// controller name stays plain text.
QString FillPlaceholders(const QString& format, const QStringList& args)
{
    struct Placeholder {
        qsizetype pos;
        qsizetype length;
        int number;
    };
    // Kept in order of position, which the copying loop below relies on.
    std::vector<Placeholder> found;
    for (qsizetype i = 0; i + 1 < format.size(); ++i) {
        if (format[i] != QLatin1Char('%') || !format[i + 1].isDigit())
            continue;
        int number = format[i + 1].digitValue();
        qsizetype length = 2;
        // At most two digits belong to a number: "%10" is placeholder 10, while "%123" is
        // placeholder 12 followed by a plain '3'.
        if (i + 2 < format.size() && format[i + 2].isDigit()) {
            number = number * 10 + format[i + 2].digitValue();
            length = 3;
        }
        // "%0" and "%00" are no placeholders and stay in the text as they are.
        if (number >= 1)
            found.push_back({i, length, number});
        // Steps onto the last digit; the loop's own increment then moves past it.
        i += length - 1;
    }

    std::vector<int> numbers;
    for (const Placeholder& p : found)
        numbers.push_back(p.number);
    // Sorted and without duplicates, a number's index is its rank, and a placeholder used twice
    // gets the same argument both times.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());

    QString out;
    qsizetype copied = 0;
    for (const Placeholder& p : found) {
        const auto rank = std::lower_bound(numbers.begin(), numbers.end(), p.number) - numbers.begin();
        // No argument is left for this placeholder. As 'copied' does not move, its characters go
        // out unchanged with the next piece of text.
        if (rank >= args.size())
            continue;
        out += QStringView(format).mid(copied, p.pos - copied);
        out += args[rank];
        copied = p.pos + p.length;
    }
    // The rest behind the last replaced placeholder, or the whole format when none was replaced.
    out += QStringView(format).mid(copied);
    return out;
}

}  // namespace kvc

namespace {

// Indexes into g_szEventText; the numbers must stay in step with that table.
enum Phrase {
    MEMBER_PLUGGED = 0,
    MEMBER_UNPLUGGED = 1,
    DISK_PLUGGED = 2,
    DISK_UNPLUGGED = 3,
    STATE_NORMAL = 4,
    STATE_DEGRADED = 5,
    STATE_BROKEN = 6,
    STATE_REBUILDING = 7,
    STATE_BACKUP = 8,
    REBUILT = 9,
    CREATED = 10,
    DELETED = 11,
    SUSPENDED = 12,
    VOLTAGE = 13,
    FAN = 14,
    TEMPERATURE = 15,
    SPARE_ADDED = 16,
    SPARE_DELETED = 17,
};

// Codes 1 and 2 are whole sentences of their own.
const char* const kControllerPlugged = QT_TRANSLATE_NOOP("CKVRaidAPI", "Plug in a new RAID controller.");
const char* const kControllerUnplugged = QT_TRANSLATE_NOOP("CKVRaidAPI", "Unplug the existing RAID controller.");

// In all these formats %1 to %3 are the controller head; where a disk is named, %4 to %6 are the
// disk head. The argument lists in EventText are built in that order, so a format and its list
// must change together.
const char kControllerFormat[] = "[%1 %2: %3]\n%4 (%5)";
const char kRaidFormat[] = "[%1 %2: %3]\n%4 %5";
const char kDiskFormat[] = "[%1 %2: %3, %4 %5: %6]\n%7";
const char kSpareFormat[] = "[%1 %2: %3, %4 %5: %6]\n%7 %8";
const char kMemberFormat[] = "[%1 %2: %3, %4 %5: %6]\n%7\n%8 %9";
const char kSuspendedFormat[] = "[%1 %2: %3, %4 %5: %6]\n%7\n%8 %9\n%10";

// The error bits that code 20 carries as decimal text; 0 when the text is
// not an unsigned decimal number of 16 bits.
uint16_t ErrorBits(const QString& text)
{
    // Five digits are enough for 65535, and the limit keeps the sum below from overflowing 32
    // bits.
    if (text.isEmpty() || text.size() > 5)
        return 0;
    uint32_t value = 0;
    for (QChar c : text) {
        // Signs, blanks and digits of other scripts are refused too, which toUInt would not do in
        // every case.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        value = value * 10 + uint32_t(c.unicode() - '0');
    }
    // Five digits can still be too large: "70000" gives 0 rather than a cut-off value.
    return value <= 0xFFFF ? uint16_t(value) : 0;
}

// One of the two texts of an event; translate selects the user's language.
QString EventText(const EVENT_LOG_INFO& e, bool translate)
{
    // Both texts run through the same code; only this lookup differs, so they cannot drift apart
    // in layout.
    auto word = [translate](const char* source) {
        return translate ? QCoreApplication::translate("CKVRaidAPI", source) : QString::fromLatin1(source);
    };
    auto phrase = [&word](Phrase p) { return word(g_szEventText[p]); };

    // Controller and port numbers count from 0 inside the program and from 1 in the text.
    const QStringList controllerHead = {word(g_szCommonText[TEXT_CONTROLLER]), QString::number(e.nController + 1),
                                        e.controllerText};
    const QStringList diskHead = controllerHead + QStringList{word(g_szCommonText[TEXT_DISK]),
                                                              QString::number(e.nPort + 1), e.diskText};
    auto fill = [](const char* format, const QStringList& args) {
        return kvc::FillPlaceholders(QString::fromLatin1(format), args);
    };
    // Six head arguments and three more fill %1 to %9.
    auto member = [&](Phrase disk, Phrase state) {
        return fill(kMemberFormat, diskHead + QStringList{phrase(disk), e.raidText, phrase(state)});
    };
    // The disk phrase is fixed here: a suspended rebuild is reported with an unplugged member. The
    // tenth argument needs the two-digit placeholder %10.
    auto suspended = [&](Phrase state) {
        return fill(kSuspendedFormat,
                    diskHead + QStringList{phrase(MEMBER_UNPLUGGED), e.raidText, phrase(state), phrase(SUSPENDED)});
    };
    auto raid = [&](Phrase p) { return fill(kRaidFormat, controllerHead + QStringList{e.raidText, phrase(p)}); };
    auto disk = [&](const QString& line) { return fill(kDiskFormat, diskHead + QStringList{line}); };
    // For these codes raidText is not a RAID name in the sentence but goes into the parentheses
    // behind the phrase.
    auto enclosure = [&](Phrase p) {
        return fill(kControllerFormat, controllerHead + QStringList{phrase(p), e.raidText});
    };

    // A code without a case, such as 13 or 21, gives an empty text in both languages.
    switch (e.nCode) {
    case 1:
        return word(kControllerPlugged);
    case 2:
        return word(kControllerUnplugged);
    case 3:
        return member(MEMBER_PLUGGED, STATE_NORMAL);
    case 4:
        return raid(REBUILT);
    case 5:
        return member(MEMBER_PLUGGED, STATE_BROKEN);
    case 6:
        return member(MEMBER_UNPLUGGED, STATE_BROKEN);
    case 7:
        return suspended(STATE_BROKEN);
    case 8:
        return member(MEMBER_PLUGGED, STATE_DEGRADED);
    case 9:
        return member(MEMBER_UNPLUGGED, STATE_DEGRADED);
    case 10:
        return suspended(STATE_DEGRADED);
    case 11:
        return member(MEMBER_PLUGGED, STATE_REBUILDING);
    case 12:
        return member(MEMBER_UNPLUGGED, STATE_REBUILDING);
    case 14:
        return member(MEMBER_PLUGGED, STATE_BACKUP);
    case 18:
        return disk(phrase(DISK_PLUGGED));
    case 19:
        return disk(phrase(DISK_UNPLUGGED));
    // Here raidText holds the error bits as a decimal number. "5" sets bits 0 and 2, so the
    // heading is followed by "Access Disk Signature Error" and "PIO Read Error", each on its own
    // line.
    case 20: {
        const uint16_t bits = ErrorBits(e.raidText);
        if (bits == 0)
            return QString();
        QString text = disk(word(g_szDiskErrorText[0]));
        for (int bit = 0; bit <= 13; ++bit) {
            if (bits & (1u << bit))
                text += QLatin1Char('\n') + word(g_szDiskErrorText[bit + 1]);
        }
        return text;
    }
    case 22:
        return raid(CREATED);
    case 23:
        return raid(DELETED);
    case 24:
        return fill(kSpareFormat, diskHead + QStringList{e.raidText, phrase(SPARE_ADDED)});
    case 25:
        return disk(phrase(SPARE_DELETED));
    case 28:
        return enclosure(VOLTAGE);
    case 29:
        return enclosure(FAN);
    case 30:
        return enclosure(TEMPERATURE);
    default:
        return QString();
    }
}

}  // namespace

// Both results come from the same event and are empty together when the code has no text, so a
// caller can test either one.
void CKVRaidAPI::BuildEventText(const EVENT_LOG_INFO& event, QString& displayText, QString& sourceText) const
{
    displayText.clear();
    sourceText.clear();
    displayText = EventText(event, true);
    sourceText = EventText(event, false);
}
