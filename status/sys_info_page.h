#pragma once
// SysInfoPage: the enclosure readings of one controller (temperature, fan
// speed, each voltage it measures, with the controller's own verdicts) under
// a heading that names the controller. It reads the readings afresh at each
// rebuild, for the controller it was built for or that the last selection
// record named. No window of the manager places it.

#include <cstdint>

#include <QByteArray>
#include <QWidget>

class QLabel;
class QPixmap;
class QTableWidget;

class SysInfoPage : public QWidget {
    Q_OBJECT

public:
    // A bare page without widgets; its slots do nothing.
    explicit SysInfoPage(QWidget* parent);
    // background belongs to the window that places the page and outlives
    // it; its width places the widgets. controller 0 to 3.
    SysInfoPage(const QPixmap* background, uint8_t controller, QWidget* parent = nullptr);

    // Rebuilds heading and table from the readings the API holds now. A
    // controller outside 0 to 3 shows "No System Information".
    void updateSystemInfoTable();

    QLabel* titleLabel() const { return m_pTitleLabel; }
    QLabel* headingLabel() const { return m_pControllerLabel; }
    QTableWidget* readingsTable() const { return m_pSystemTable; }
    uint8_t controllerIndex() const { return m_nControllerID; }

public slots:
    void slotRefreshGUIData();
    // Switches to the controller of byte 1 and rebuilds when it differs from
    // the page's; the other bytes are not read.
    void slotUpdateSelectedInfo(QByteArray currentItem);

private:
    const QPixmap* m_pageBackground = nullptr;
    QLabel* m_pTitleLabel = nullptr;
    QLabel* m_pControllerLabel = nullptr;
    QTableWidget* m_pSystemTable = nullptr;
    uint8_t m_nControllerID = 0;
};
