// One reportable controller event: its record, its log line, its mail block
// and its message window.

#include <QDateTime>

#include "app/main_window.h"
#include "controller/events.h"
#include "controller/kvraid_api.h"
#include "platform/clock.h"
#include "shell/message_window.h"

namespace {

// Where the texts of an event come from.
enum class Module { RaidLabel, DiskModule, ControllerNumber, RaidOrUnknown };
// How raidText is filled: from a label, from live monitor values, or with AsModule from the
// issuedModule text already built, so that field must be set first.
enum class RaidText { RaidLabel, Null, ErrorBits, Voltages, Fan, Temperature, AsModule };

// One row holds everything that differs between two reportable events, so a new event normally
// needs a row here and no new branch in reportEvent.
struct ReportRule {
    int code;
    EVENT_CLASS cls;
    // Index into the mail settings' eventChoice. A zero there suppresses the mail alone; the log
    // entry and the message window still follow.
    int mailChoice;
    bool previous;   // things that are gone are named from the previous snapshot
    Module module;
    RaidText raidText;
    bool disk;       // a disk label and the port byte
};

// A code without a row is not reported at all. Rows for unplugged disks and deleted RAIDs read the
// previous snapshot, because the current one may no longer hold their names; a deleted spare is
// still a plugged disk and reads the current one.
const ReportRule kRules[] = {
    {kvc::EV_MEMBER_PLUGGED_NORMAL, EVENT_INFO, 9, false, Module::RaidLabel, RaidText::RaidLabel, true},
    {kvc::EV_REBUILT, EVENT_INFO, 10, false, Module::RaidLabel, RaidText::RaidLabel, false},
    {kvc::EV_MEMBER_PLUGGED_BROKEN, EVENT_INFO, 9, false, Module::RaidLabel, RaidText::RaidLabel, true},
    {kvc::EV_MEMBER_UNPLUGGED_BROKEN, EVENT_ERROR, 7, true, Module::RaidLabel, RaidText::RaidLabel, true},
    {kvc::EV_MEMBER_UNPLUGGED_REBUILD_BROKEN, EVENT_ERROR, 7, true, Module::RaidLabel, RaidText::RaidLabel, true},
    {kvc::EV_MEMBER_PLUGGED_DEGRADED, EVENT_INFO, 9, false, Module::RaidLabel, RaidText::RaidLabel, true},
    {kvc::EV_MEMBER_UNPLUGGED_DEGRADED, EVENT_WARNING, 7, true, Module::RaidLabel, RaidText::RaidLabel, true},
    {kvc::EV_MEMBER_UNPLUGGED_REBUILD_DEGRADED, EVENT_ERROR, 7, true, Module::RaidLabel, RaidText::RaidLabel, true},
    {kvc::EV_MEMBER_PLUGGED_REBUILDING, EVENT_INFO, 9, false, Module::RaidLabel, RaidText::RaidLabel, true},
    {kvc::EV_MEMBER_UNPLUGGED_REBUILDING, EVENT_WARNING, 7, true, Module::RaidLabel, RaidText::RaidLabel, true},
    {kvc::EV_MEMBER_PLUGGED_BACKUP, EVENT_INFO, 9, false, Module::RaidLabel, RaidText::RaidLabel, true},
    {kvc::EV_DISK_PLUGGED, EVENT_INFO, 9, false, Module::DiskModule, RaidText::Null, true},
    {kvc::EV_DISK_UNPLUGGED, EVENT_WARNING, 7, true, Module::DiskModule, RaidText::Null, true},
    {kvc::EV_DISK_ERRORS, EVENT_ERROR, 2, false, Module::DiskModule, RaidText::ErrorBits, true},
    {kvc::EV_RAID_CREATED, EVENT_INFO, 11, false, Module::RaidLabel, RaidText::RaidLabel, false},
    {kvc::EV_RAID_DELETED, EVENT_WARNING, 8, true, Module::RaidOrUnknown, RaidText::AsModule, false},
    {kvc::EV_SPARE_ADDED, EVENT_INFO, 12, false, Module::DiskModule, RaidText::RaidLabel, true},
    {kvc::EV_SPARE_DELETED, EVENT_INFO, 13, false, Module::DiskModule, RaidText::Null, true},
    {kvc::EV_VOLTAGE_ALARM, EVENT_WARNING, 5, false, Module::ControllerNumber, RaidText::Voltages, false},
    {kvc::EV_FAN_ALARM, EVENT_WARNING, 6, false, Module::ControllerNumber, RaidText::Fan, false},
    {kvc::EV_TEMPERATURE_ALARM, EVENT_WARNING, 4, false, Module::ControllerNumber, RaidText::Temperature, false},
};

// Returns nullptr for a code without a row, which reportEvent takes as nothing to report.
const ReportRule* ruleOf(int code)
{
    for (const ReportRule& r : kRules)
        if (r.code == code)
            return &r;
    return nullptr;
}

// The length must be that of the record field: 41 for names and models, 21 for RAID ids and
// serials.
QString text(const char* field, uint8_t length)
{
    QString out;
    g_api.CharsToString(field, out, length);
    return out;
}

QString pair(const QString& a, const QString& b)
{
    return a + QStringLiteral(" (") + b + QLatin1Char(')');
}

// The out-of-range voltages of an alarm: "3.010V [+3.3V] ,13.250V [+12V]".
QString voltageList(const HW_MONITOR_INFO& hw, uint8_t fault)
{
    static const char* const kLines[4] = {"+1.2V", "+3.3V", "+5V", "+12V"};
    const uint32_t mv[4] = {hw.nMv1V2, hw.nMv3V3, hw.nMv5V, hw.nMv12V};
    QString out;
    for (int b = 0; b < 4; ++b) {
        // Line b is listed only if its sensor is present (bit b) and its fault bit, 0x08 shifted
        // left by b, is set. With fault 0x11, bit 0x10 matches b = 1, so a present +3.3V line
        // reading 3010 mV gives "3.010V [+3.3V]".
        if (!(hw.nVoltagePresentBits & (1u << b)) || !(fault & (0x08u << b)))
            continue;
        if (!out.isEmpty())
            out += QStringLiteral(" ,");
        out += QString::asprintf("%.3f", mv[b] / 1000.0) + QStringLiteral("V [") + QLatin1String(kLines[b])
               + QLatin1Char(']');
    }
    return out;
}

const char* heading(uint8_t cls)
{
    switch (cls) {
    case EVENT_WARNING: return "Warning:\n";
    case EVENT_ERROR: return "Error:\n";
    default: return "Information:\n";
    }
}

}  // namespace

// The raid argument is a slot for RAID and disk events, but the fault byte for a voltage alarm.
// The snapshots must be up to date before the call, since the labels are read from them.
void KVRaidMgrDlg::reportEvent(int code, unsigned char controller, unsigned char raid, unsigned char port)
{
    const ReportRule* rule = ruleOf(code);
    if (!rule || controller >= kMaxControllers)
        return;
    // The raid text is tested too, because an added spare is issued by a disk yet names its RAID.
    // A deleted RAID is left out on purpose: its slot may be 0xFF, and it is then reported as
    // "Unknown RAID".
    const bool needsRaid = rule->module == Module::RaidLabel || rule->raidText == RaidText::RaidLabel;
    // A slot or port outside the records names nothing: such an event is not reported.
    if ((needsRaid && raid >= kRaidSlotCount) || (rule->disk && port >= kPortCount))
        return;

    const KVC61X_CONTROLLER_INFO& source = (rule->previous ? m_previousControllerInfo : m_controllerInfo)[controller];
    const CONTROLLER_PORT_INFO& info = source.portInfo;
    const QString null = QStringLiteral("NULL");

    EVENT_LOG_INFO record;
    record.dateTime = QDateTime::fromMSecsSinceEpoch(platform::clock().wallMs());
    record.nClass = rule->cls;
    record.nCode = code;
    record.nController = controller;
    record.nPort = rule->disk ? port : 0;
    record.controllerText = QString::number(uint32_t(info.nSerial));

    QString raidLabel, diskModel, diskSerial;
    // Labels are built only for indexes inside the records. Rules that need no slot or port get
    // past the check above with other values, such as a voltage fault byte.
    if (raid < kRaidSlotCount)
        raidLabel = pair(text(info.raid[raid].szName, 41), text(info.raid[raid].szId, 21));
    if (port < kPortCount) {
        diskModel = text(info.disk[port].szModel, 41);
        diskSerial = text(info.disk[port].szSerial, 21);
    }

    switch (rule->module) {
    case Module::RaidLabel: record.issuedModule = raidLabel; break;
    case Module::DiskModule:
        record.issuedModule = QStringLiteral("DISK (") + diskModel + QStringLiteral(", ") + diskSerial + QLatin1Char(')');
        break;
    case Module::ControllerNumber: record.issuedModule = QString::number(controller + 1); break;
    case Module::RaidOrUnknown:
        // A deleted RAID whose slot was not found arrives as 0xFF and still gets a report.
        record.issuedModule = raid < kRaidSlotCount ? raidLabel : QStringLiteral("Unknown RAID");
        break;
    }

    // Sensor values come from the API at this moment, not from the snapshots, so the text shows
    // the reading at report time.
    const HW_MONITOR_INFO hw = g_api.CopyHwMonitor(controller);
    switch (rule->raidText) {
    case RaidText::RaidLabel: record.raidText = raidLabel; break;
    case RaidText::Null: record.raidText = null; break;
    // The port is in range here, because the only rule with ErrorBits also has disk set and was
    // checked above.
    case RaidText::ErrorBits: record.raidText = QString::number(uint16_t(info.disk[port].nErrorBits)); break;
    // For this alarm raid carries the whole system fault byte, whose bits from 0x08 upwards select
    // the lines.
    case RaidText::Voltages: record.raidText = voltageList(hw, raid); break;
    case RaidText::Fan: record.raidText = QString::number(uint32_t(hw.nFanRpm)) + QStringLiteral(" RPM"); break;
    case RaidText::Temperature: record.raidText = QString::number(hw.nTemperature) + QStringLiteral(" Celsius"); break;
    case RaidText::AsModule: record.raidText = record.issuedModule; break;
    }
    record.diskText = rule->disk ? pair(diskModel, diskSerial) : null;

    QString displayText, sourceText;
    g_api.BuildEventText(record, displayText, sourceText);
    // A disk error for which no text was built is dropped here, before the log, the mail and the
    // window. Other codes go on even with empty text.
    if (code == kvc::EV_DISK_ERRORS && (displayText.isEmpty() || sourceText.isEmpty()))
        return;

    QString mailBody;
    // The body stays empty when the user has switched this kind of mail off, and the empty body is
    // what skips the sending below.
    if (g_api.MailSettings().eventChoice[rule->mailChoice] != 0)
        mailBody = QLatin1String(heading(rule->cls)) + sourceText + QStringLiteral("\n\n");

    // The window deletes itself when closed, so no pointer to it is kept and several reports can
    // be open together.
    auto* window = new MessageWindow(displayText, rule->cls, this, false);
    window->setAttribute(Qt::WA_DeleteOnClose);

    g_api.AppendEventLog(record);
    if (!mailBody.isEmpty())
        g_api.SendMailNotification(mailBody);
    // The main window is brought up first if it was hidden, since the message is placed over it.
    if (!isVisible())
        setVisible(true);
    window->move(popupPosition());
    window->show();
}
