#pragma once
// UpdateRaidMiscThread: writes a RAID's new stand-by timer and rebuild
// priority to its controller while it holds the device, records what the
// controller accepted in the API's cache, and reports both with one signal.

#include <cstdint>

#include <QThread>

class UpdateRaidMiscThread : public QThread {
    Q_OBJECT

public:
    // Bits of the job's change flags and of the result.
    enum : unsigned char { kTimerBit = 0x01, kPriorityBit = 0x02 };

    explicit UpdateRaidMiscThread(QObject* parent = nullptr);

    void setRaidMiscData(unsigned char flags, unsigned char controller, unsigned char raid, unsigned short timer,
                         unsigned char priority);
    unsigned char jobController() const { return m_controller; }
    unsigned char jobRaid() const { return m_raid; }

signals:
    // The job's change flags, and the settings the controller accepted.
    void UpdateFinish(unsigned char nUpdateFlag, unsigned char nResult);

protected:
    void run() override;

private:
    unsigned char m_flags = 0;
    unsigned char m_controller = 0;
    unsigned char m_raid = 0;
    unsigned short m_timer = 0;
    unsigned char m_priority = 0;
};
