#pragma once
// RaidMiscSettingPage: the RAID settings page of the advanced stack. It
// shows the selected RAID's stand-by timer (in minutes) and rebuild priority
// from its own copy of the controller cache and hands changed values to its
// worker, which writes them to the controller.

#include <cstdint>
#include <memory>

#include <QByteArray>
#include <QWidget>

#include "controller/records.h"
#include "maintenance/update_raid_misc_thread.h"

class QGroupBox;
class QLabel;
class QPixmap;
class QPushButton;
class QSlider;
class QSpinBox;

class RaidMiscSettingPage : public QWidget {
    Q_OBJECT

public:
    // The largest timer in minutes whose 10-second count fits 16 bits.
    static constexpr int kMaxTimerMinutes = 10922;

    // pageBackground belongs to the main window and outlives the page. A
    // controller above 3 counts as 0, a RAID slot above 4 as none.
    RaidMiscSettingPage(const QPixmap* pageBackground, uint8_t controller, uint8_t raid, QWidget* parent = nullptr);
    // A bare page without background or widgets, on controller 0 and RAID
    // slot 0, with its worker; its slots do nothing.
    explicit RaidMiscSettingPage(QWidget* parent);
    // Waits for a settings job that still runs.
    ~RaidMiscSettingPage() override;

    uint8_t controller() const { return m_nController; }
    uint8_t raid() const { return m_nRaid; }

    // --- read access for tests ---
    QLabel* raidLabel() const { return m_raidLabel; }
    QSpinBox* timerSpinBox() const { return m_timerSpinBox; }
    QSlider* prioritySlider() const { return m_prioritySlider; }
    QPushButton* applyButton() const { return m_applyButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    // The page's copy of the selected RAID's record.
    RAID_PORT copiedRaid(uint8_t controller, uint8_t raid) const;
    UpdateRaidMiscThread& worker() { return m_worker; }

public slots:
    void slotRefreshGUIData();
    void slotUpdateSelectedInfo(QByteArray currentItem);
    void slotApplyRaidSetting();
    void slotCancelRaidSetting();
    void slotUpdateFinish(unsigned char nUpdateFlag, unsigned char nResult);

private:
    void copyCache();
    void updateRaidInfo();
    bool raidSelected() const { return m_nRaid < kRaidSlotCount; }

    const QPixmap* m_backgroundPixmap;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_raidLabel = nullptr;
    QGroupBox* m_timerGroup = nullptr;
    QLabel* m_timerPrompt = nullptr;
    QSpinBox* m_timerSpinBox = nullptr;
    QGroupBox* m_priorityGroup = nullptr;
    QLabel* m_priorityPrompt = nullptr;
    QLabel* m_lowLabel = nullptr;
    QSlider* m_prioritySlider = nullptr;
    QLabel* m_highLabel = nullptr;
    QPushButton* m_applyButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    uint8_t m_nController;
    uint8_t m_nRaid;
    // The page's copy of the controller cache (about 16 KB, kept off the stack).
    std::unique_ptr<KVC61X_CONTROLLER_INFO[]> m_controllers;
    UpdateRaidMiscThread m_worker;
    // This page set the settings-busy flag and its result has not come yet.
    bool m_bJobRunning = false;
};
