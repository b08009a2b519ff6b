#pragma once
// RaidMiscSettingPage: the RAID settings page (stand-by timer, rebuild
// priority) of the advanced stack. Its fields and worker come later; the page
// follows the selected controller and RAID.

#include <cstdint>

#include <QByteArray>
#include <QWidget>

class QPixmap;

class RaidMiscSettingPage : public QWidget {
    Q_OBJECT

public:
    // pageBackground belongs to the main window and outlives the page.
    RaidMiscSettingPage(const QPixmap* pageBackground, uint8_t controller, uint8_t raid, QWidget* parent = nullptr);

    uint8_t controller() const { return m_controller; }
    uint8_t raid() const { return m_raid; }

public slots:
    void slotRefreshGUIData();
    void slotUpdateSelectedInfo(QByteArray currentItem);
    void slotApplyRaidSetting();
    void slotUpdateFinish(unsigned char nJobFlags, unsigned char nSucceeded);

private:
    const QPixmap* m_pageBackground;
    uint8_t m_controller;
    uint8_t m_raid;
};
