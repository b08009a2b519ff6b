#pragma once
// FirmwarePage: the controller firmware page of the advanced stack. It shows
// the selected controller's product name, firmware version, manufacturer
// and flash count, lets the user choose an image file and runs the update:
// a light check of the file, then the flash worker and the progress poller,
// and one message box with the result.

#include <cstdint>

#include <QByteArray>
#include <QWidget>

#include "controller/records.h"
#include "maintenance/firmware_threads.h"

class QLabel;
class QLineEdit;
class QPixmap;
class QProgressBar;
class QPushButton;
class QTableWidget;

class FirmwarePage : public QWidget {
    Q_OBJECT

public:
    // pageBackground belongs to the main window and outlives the page.
    FirmwarePage(const QPixmap* pageBackground, uint8_t controller, QWidget* parent = nullptr);
    // Waits for a running update: a flash is never cut short.
    ~FirmwarePage() override;

    uint8_t controller() const { return m_nController; }

    // --- read access for tests ---
    QLabel* controllerLabel() const { return m_controllerLabel; }
    QTableWidget* infoTable() const { return m_infoTable; }
    QLineEdit* firmwareFileEdit() const { return m_firmwareFileEdit; }
    QPushButton* browseButton() const { return m_browseButton; }
    QPushButton* updateButton() const { return m_updateButton; }
    QProgressBar* progressBar() const { return m_progressBar; }
    bool isUpdateRunning() const { return m_bRunning; }

    // The result box of a result code: its text and whether it is the
    // information box (success) rather than a warning.
    static QString resultText(int bResult, bool* success = nullptr);

signals:
    // true when an update starts, false once it has ended.
    void FirmwareUpdateSignal(bool);

public slots:
    void slotRefreshGUIData();
    void slotBrowse();
    void slotUpdateSelectedInfo(QByteArray currentItem);
    void slotUpdate();
    void slotUpdateProgress(int percentage);
    void slotUpdateFinish(int bResult);

private:
    void copyFirmwareInfo();
    void updateFirmwareInfo();
    void setBannerText(bool controllerPresent);
    void setUpdateControlsEnabled(bool enabled);
    bool updatePossible() const;
    // Reads the first 512 bytes of the image; false after a box said why.
    bool checkImageHeader(const QString& path);

    const QPixmap* m_backgroundPixmap;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_controllerLabel = nullptr;
    QLabel* m_selectFirmwareLabel = nullptr;
    QTableWidget* m_infoTable = nullptr;
    QPushButton* m_browseButton = nullptr;
    QPushButton* m_updateButton = nullptr;
    QLineEdit* m_firmwareFileEdit = nullptr;
    QProgressBar* m_progressBar = nullptr;
    // The poller goes before the flash worker.
    FirmwareThread m_firmwareThread;
    FirmwareUpdateProgressThread m_progressThread;
    uint8_t m_nController;
    CONTROLLER_SYSTEM_INFO m_firmwareInfo{};
    // This page set the firmware-updating flag and has not cleared it yet.
    bool m_bRunning = false;
};
