#pragma once
// FirmwarePage: the controller firmware page of the advanced stack. Its
// table, file choice and the two workers come later; the page follows the
// selected controller.

#include <cstdint>

#include <QByteArray>
#include <QWidget>

class QPixmap;

class FirmwarePage : public QWidget {
    Q_OBJECT

public:
    // pageBackground belongs to the main window and outlives the page.
    FirmwarePage(const QPixmap* pageBackground, uint8_t controller, QWidget* parent = nullptr);

    uint8_t controller() const { return m_controller; }

signals:
    // true when an update starts, false once it has ended.
    void FirmwareUpdateSignal(bool);

public slots:
    void slotRefreshGUIData();
    void slotUpdateSelectedInfo(QByteArray currentItem);
    void slotUpdate();
    void slotUpdateFinish(int bResult);

private:
    const QPixmap* m_pageBackground;
    uint8_t m_controller;
};
