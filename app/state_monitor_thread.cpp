/*
 * Repeats a polling cycle in its own thread until a stop request ends it. A cycle pauses, takes
 * the device-busy flag, rescans if drives changed or a configuration runs, then polls the
 * controllers in turn. Events gather in one batch and enclosure changes in one byte per
 * controller, and their signals go out once the polling loop is through. The stop token is tested
 * between steps and handed to the pauses and scans, so a cycle can end midway; pollOnce() then
 * returns false and run() leaves its loop. The pause length and the cycle counter carry over to
 * the next cycle.
 */
#include "app/state_monitor_thread.h"

#include <cstring>

#include "controller/events.h"
#include "controller/system_ops.h"

StateMonitorThread::StateMonitorThread(QObject* parent, CKVRaidAPI* api)
    : QThread(parent), m_api(api ? *api : g_api)
{
    // Queued signals can carry the record types only once Qt's meta-type system knows them.
    RegisterRecordTypes();
}

StateMonitorThread::~StateMonitorThread()
{
    // Never destroyed while running: stop and wait.
    requestStop();
    wait();
}

void StateMonitorThread::requestStop()
{
    m_stop.request();
}

bool StateMonitorThread::pause(int64_t ms)
{
    // The second test catches a request that arrives just as the sleep runs out.
    return platform::clock().sleepMs(ms, &m_stop) && !stopped();
}

void StateMonitorThread::run()
{
    while (!stopped() && pollOnce()) {
    }
}

bool StateMonitorThread::pollOnce()
{
    // 1. Pause.
    bool sleptForConfiguring = false;
    if (m_api.IsConfiguring()) {
        sleptForConfiguring = true;
        if (!pause(1000))
            return false;
    } else if (!pause(m_pauseMs)) {
        return false;
    }

    // 2. The tray icon of a program started hidden, once a taskbar exists.
    if (!m_api.IsStartVisible() && m_trayRequests <= 1 && kvc::IsTaskbarPresent()) {
        emit createSystemTrayIcon();
        // The counter starts at 1, so the icon is requested at most once in the life of this
        // object.
        ++m_trayRequests;
    }

    // 3. Alarms already stored when the program started.
    if (m_cycleCounter == 0) {
        // The counter wraps from 2001 to 1, never back to 0, so stored alarms are reported in the
        // first cycle only.
        HW_MONITOR_INFO stored[kMaxControllers];
        m_api.CopyHwMonitor(stored);
        const int count = m_api.ControllerCount();
        for (int c = 0; c < count && c < kMaxControllers; ++c) {
            const HW_MONITOR_INFO& hw = stored[c];
            if (hw.nPresent != 1 || hw.nAlarmBits == 0)
                continue;
            uint8_t fault = hw.nAlarmBits;
            // With bit 0 set, each voltage whose present and range bits are both set adds its own
            // bit, from bit 3 to bit 6: alarm 0x01, present 0x0F and range 0x02 give 0x11.
            if (fault & 0x01)
                for (int b = 0; b < 4; ++b)
                    if ((hw.nVoltagePresentBits & hw.nVoltageRangeBits) & (1u << b))
                        fault |= static_cast<uint8_t>(0x08u << b);
            emit SystemInfoFault(static_cast<unsigned char>(c), fault);
        }
    }

    // 4. Count the cycle.
    m_cycleCounter = m_cycleCounter > 2000 ? 1 : m_cycleCounter + 1;

    // 5. Take the device.
    if (stopped())
        return false;
    while (!m_api.SetDeviceBusy(true))
        if (!pause(1000))
            return false;
    // Declared only once the flag is held: every return below gives it up, while a stop during the
    // wait above releases nothing.
    struct Release {
        CKVRaidAPI& api;
        ~Release() { api.SetDeviceBusy(false); }
    } release{m_api};

    // 6.
    if (m_api.IsConfiguring() && !sleptForConfiguring && !pause(1000))
        return false;

    // 7. Rescan.
    if (stopped())
        return false;
    if (m_api.DetectDriveChange() || m_api.IsConfiguring()) {
        if (!pause(1000))
            return false;
        m_api.SetForceRescan(1);
        // A stop request ends a probe after the drive under way.
        const auto stop = [this] { return stopped(); };
        int n = m_api.ScanControllers(stop);
        const int retries = m_api.IsConfiguring() ? 6 : 3;
        // Up to 3 more scans, or 6 during a configuration, each after a second's pause, until one
        // finds a controller.
        for (int i = 0; i < retries && n == 0; ++i) {
            if (!pause(1000))
                return false;
            m_api.SetForceRescan(1);
            n = m_api.ScanControllers(stop);
        }
        if (!m_api.IsConfiguring() && m_api.ControllerCount() == 0) {
            HW_MONITOR_INFO zero;
            std::memset(&zero, 0, sizeof zero);
            for (int c = 0; c < kMaxControllers; ++c)
                m_api.StoreHwMonitor(c, zero);
        }
        // A rescan is reported as a batch of one entry with a single EV_RESCAN event; the signal's
        // first argument tells whether the scan found a controller.
        EventInfoList marker(1);
        std::memset(&marker[0], 0, sizeof(KVC61X_EVENTINFO));
        marker[0].count = 1;
        marker[0].events[0].nCode = kvc::EV_RESCAN;
        emit controllerStateChanged(n != 0, marker, 1);
        if (!pause(1000))
            return false;
    }

    // 8. Poll.
    EventInfoList batch;
    // Stays true while the cycle brings nothing but rebuild progress whose ports could be
    // refreshed singly; step 9 then sends the light progress signals instead of a full state
    // change.
    bool onlyRebuild = true;
    // 0 means unchanged readings, 0x80 changed ones, and an alarm adds its fault bits: fault 0x11
    // makes 0x91.
    uint8_t change[kMaxControllers] = {};
    const int count = m_api.ControllerCount();
    for (int c = 0; c < count && c < kMaxControllers; ++c) {
        if (stopped())
            return false;
        uint8_t kind[2] = {0, 0};
        HW_MONITOR_INFO fresh;
        if (m_api.PollControllerEvents(c, kind, fresh)) {
            if (kind[0] == kvc::KIND_HIGH_BIT) {
                onlyRebuild = false;   // the backup button is not reported further
            } else {
                KVC61X_EVENTINFO info;
                std::memset(&info, 0, sizeof info);
                int n = 0;
                m_api.CollectControllerEvents(c, info.portInfo, kind, info.events, n);
                info.count = n;
                if (n > 0) {
                    if (kind[0] == kvc::KIND_PROGRESS || kind[0] == kvc::KIND_DISK_ERRORS) {
                        const uint32_t single =
                            kind[0] == kvc::KIND_PROGRESS ? kvc::EV_REBUILD_PROGRESS : kvc::EV_DISK_ERRORS;
                        // Both kinds refresh just the port each event names. The first event with
                        // another code, or a refresh that fails, ends the loop and has the whole
                        // controller read again.
                        bool whole = false;
                        for (int i = 0; i < n && i < kvc::kMaxBatchEvents && !whole; ++i) {
                            const CONTROLLER_EVENT e = info.events[i];
                            const bool ok = e.nCode == single
                                            && (single == kvc::EV_REBUILD_PROGRESS ? m_api.RefreshRaidPort(c, e.nRaidByte)
                                                                                  : m_api.RefreshDiskPort(c, e.nPort));
                            whole = !ok;
                        }
                        if (whole) {
                            m_api.RefreshController(c);
                            onlyRebuild = false;
                        }
                        if (kind[0] == kvc::KIND_DISK_ERRORS)
                            onlyRebuild = false;
                    } else {
                        m_api.RefreshController(c);
                        onlyRebuild = false;
                    }
                    batch.append(info);
                }
            }
        }
        const HW_MONITOR_INFO stored = m_api.CopyHwMonitor(c);
        if (std::memcmp(&stored, &fresh, sizeof fresh) != 0) {
            uint8_t fault = 0;
            change[c] = 0x80;
            if (m_api.CheckHwMonitorAlarm(fresh, c, &fault))
                change[c] |= fault;
            m_api.StoreHwMonitor(c, fresh);
        }
    }

    // 9. Report events.
    bool reportedState = false;
    if (!batch.isEmpty()) {
        if (!onlyRebuild) {
            emit controllerStateChanged(true, batch, batch.size());
            reportedState = true;
        } else {
            for (const KVC61X_EVENTINFO& info : batch)
                for (int i = 0; i < info.count && i < kvc::kMaxBatchEvents; ++i)
                    emit RebuildProgressChanged(info.events[i].nController, info.events[i].nRaidByte);
        }
    }

    // 10. Report the enclosures.
    for (int c = 0; c < count && c < kMaxControllers; ++c) {
        // A value above 0x80 carries fault bits and is always reported; a plain change is left out
        // when controllerStateChanged already went out in this cycle.
        if (change[c] > 0x80)
            emit SystemInfoFault(static_cast<unsigned char>(c), change[c]);
        else if (change[c] == 0x80 && !reportedState)
            emit SystemInfoChanged();
    }

    // 11. Without a controller, look for one at the end of every cycle.
    if (m_api.ControllerCount() == 0) {
        if (stopped())
            return false;
        // Cycles are 15 seconds apart while no controller answers, and return to 3 seconds as soon
        // as a scan finds one.
        m_pauseMs = 15000;
        m_api.SetForceRescan(1);
        if (m_api.ScanControllers([this] { return stopped(); }) > 0)
            m_pauseMs = 3000;
    } else {
        m_pauseMs = 3000;
    }
    // 12. The device-busy flag is released as the cycle ends.
    return true;
}
