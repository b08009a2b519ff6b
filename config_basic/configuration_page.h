#pragma once
// ConfigurationPage: the "Basic RAID Configuration" page of the basic stack.
// The user chooses one RAID level to build over every free disk of the shown
// controller, or DELETE ALL RAID, with the optional RAID password; the RAID
// table and the disk map show the controller's RAIDs and disks, the RAID the
// chosen level would build, or the RAIDs marked for deletion. The page works
// only from its own copy of the controller cache, taken when it is built and
// on every refresh.
//
// One file per concern:
//   configuration_page.cpp        construction, the level choice, the
//                                 password rules, selection and refresh
//   configuration_page_table.cpp  the RAID table
//   configuration_page_map.cpp    the disk map
//   configuration_page_apply.cpp  Apply: the checks, the confirmation and
//                                 the job handed to the worker

#include <cstdint>

#include <QByteArray>
#include <QString>
#include <QWidget>

#include "controller/records.h"
#include "shell/config_disk_map.h"
#include "shell/configure_raid_thread.h"

class DiskChart;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPixmap;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QVBoxLayout;

class ConfigurationPage : public QWidget {
    Q_OBJECT

public:
    // The choices, indexed by the RAID level code; the last is DELETE ALL RAID.
    static constexpr int kRaidTypeCount = 8;
    static constexpr int kDeleteAll = LEVEL_DELETE_ALL;

    // pageBackground belongs to the main window and outlives the page; its
    // size places the widgets anchored to the right and bottom. controller 0
    // to 3.
    ConfigurationPage(const QPixmap* pageBackground, uint8_t controller, QWidget* parent = nullptr);

    uint8_t controller() const { return nCurrentController; }
    // The worker that carries the page's jobs; the main window hears its
    // results.
    ConfigureRaidThread& configureWorker() { return configureRaidThread; }

signals:
    // The pointers are valid during the emission only.
    void showProgressMessage(RAID_VOLUME* createVolume, int nDeleteRaid, RAID_DELETEINFO* deleteRaidInfo,
                             unsigned char nConfigureType);

public slots:
    void slotSelectRaid(bool);
    void slotConfigureRaid();
    void slotCancel();
    void slotRefreshGUIData();
    void slotUpdateSelectedInfo(QByteArray currentItem);
    void slotUpdateFinish(bool bSuccess, int nConfigureType);
    void slotPasswordChanged(QString szPassword);
    void slotPasswordGroupBoxTriggered(bool bChecked);

private:
    friend class ConfigurationPageProbe;   // the tests' view of the widgets

    void buildRaidTypeRadios(QVBoxLayout* layout);
    void fillRaidTypeRadios(uint8_t controller, int preferredType);
    void buildDiskMap();
    // The view arguments: the present layout or the preview of raidType, and
    // the present RAIDs marked for deletion.
    void fillRaidTable(bool currentLayout, uint8_t controller, int raidType, bool deleteAll);
    int currentRaidType() const;
    void resetAfterApply();
    void refreshRaidView(bool currentLayout, uint8_t controller, int raidType, bool deleteAll);
    void updateDiskChart(bool currentLayout, uint8_t controller, int raidType, bool deleteAll);

    // The shared steps of the slots.
    const KVC61X_CONTROLLER_INFO& controllerRecord() const { return controllerTable[nCurrentController]; }
    void copyControllerCache();
    void setApplyAndCancelEnabled(bool enabled);
    // No level chosen: present layout, no password, Apply and Cancel off.
    void resetView();
    void uncheckRaidTypeRadios();
    void updateControllerLabel();
    // Whether the present RAIDs may be deleted together; hasPassword tells
    // whether they carry a password.
    bool checkRaidPasswords(bool* hasPassword) const;
    void emptyRaidTable();
    void addPreviewRow();
    // Apply's steps: the message boxes, the two jobs and the hand-over.
    void warn(const QString& text);
    bool confirm(const QString& text);
    // The typed password as the controller keeps it; false when it is not
    // a RAID password.
    bool typedPassword(uint8_t password[8]) const;
    void applyCreateJob(RAID_VOLUME volumes[]);
    void applyDeleteAllJob(RAID_VOLUME volumes[], RAID_DELETEINFO& deleteInfo);
    // Fills the job of the present RAIDs and their disks; the number of RAIDs.
    int collectDeleteAllJob(RAID_VOLUME volumes[], RAID_DELETEINFO& deleteInfo) const;
    void handOver(const RAID_VOLUME volumes[], int count, int type);

    const QPixmap* pagePicture;
    QLabel* titleLabel = nullptr;
    QRadioButton* raidTypeRadios[kRaidTypeCount] = {};
    QTableWidget* raidTable = nullptr;
    QPushButton* applyButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QLabel* controllerLabel = nullptr;
    QGroupBox* passwordGroupBox = nullptr;
    QLineEdit* passwordLineEdit = nullptr;
    int32_t nControllerCount = 0;
    KVC61X_CONTROLLER_INFO controllerTable[kMaxControllers];
    RAID_VOLUME newVolume;
    uint8_t nCurrentController;
    int32_t nTableWidth = 0;
    DiskChart* diskCharts[kDiskMapCharts] = {};
    // Gives up or waits for its job when the page goes.
    ConfigureRaidThread configureRaidThread;
};
