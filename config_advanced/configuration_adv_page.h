#pragma once
// ConfigurationAdvPage: the advanced RAID configuration page of the advanced
// stack. Its lists, rules and worker come later; the page follows the
// selected controller.

#include <cstdint>

#include <QByteArray>
#include <QWidget>

#include "controller/records.h"

class QPixmap;

class ConfigurationAdvPage : public QWidget {
    Q_OBJECT

public:
    // pageBackground belongs to the main window and outlives the page.
    ConfigurationAdvPage(const QPixmap* pageBackground, uint8_t controller, QWidget* parent = nullptr);

    uint8_t controller() const { return m_controller; }

signals:
    // The pointers are valid during the emission only.
    void showProgressMessage(RAID_VOLUME* createVolume, int nDeleteRaid, RAID_DELETEINFO* deleteRaidInfo,
                             unsigned char nConfigureType);

public slots:
    void slotRefreshGUIData();
    void slotUpdateSelectedInfo(QByteArray currentItem);

private:
    const QPixmap* m_pageBackground;
    uint8_t m_controller;
};
