#pragma once
// ConfigurationAdvPage: the "Advanced RAID Configuration" page of the
// advanced stack. The user creates one RAID from the disks they tick, with
// the member size they set on the disk map, or deletes the RAIDs they tick,
// optionally protected by the RAID password. The RAID table and the disk map
// show the controller's RAIDs and disks, the RAIDs marked for deletion, the
// disks offered for a new RAID, or the new RAID on the chosen disks. The page
// works only from its own copy of the controller cache, taken when it is
// built and on every refresh; its worker sends the job to the controller.
//
// One file per concern:
//   configuration_adv_page.cpp         construction, the option, type, RAID
//                                      and controller slots
//   configuration_adv_page_lists.cpp   the option groups, the RAID type
//                                      filter, the RAID check list, the
//                                      spare lists, the reset after Apply
//   configuration_adv_page_table.cpp   the RAID table
//   configuration_adv_page_map.cpp     the disk map
//   configuration_adv_page_volume.cpp  the disk selection, the new-volume
//                                      builder and the capacity control
//   configuration_adv_page_apply.cpp   the password rules and Apply

#include <cstdint>

#include <QByteArray>
#include <QString>
#include <QWidget>

#include "controller/records.h"
#include "texts/shared_texts.h"
#include "shell/config_disk_map.h"
#include "shell/configure_raid_thread.h"

class DiskChart;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPixmap;
class QPushButton;
class QRadioButton;
class QSlider;
class QTableWidget;
class QVBoxLayout;

class ConfigurationAdvPage : public QWidget {
    Q_OBJECT

public:
    // backgroundPixmap belongs to the main window and outlives the page; its
    // size places the widgets anchored to the right and bottom. nController
    // 0 to 3.
    ConfigurationAdvPage(const QPixmap* backgroundPixmap, uint8_t nController, QWidget* parent = nullptr);
    // The worker gives up a job still waiting for the device and is waited
    // for when its job already runs.
    ~ConfigurationAdvPage() override;

    uint8_t controller() const { return nController; }
    // The worker that carries the page's jobs; the main window hears its
    // results.
    ConfigureRaidThread& configureWorker() { return configureRaidThread; }

signals:
    // The pointers are valid during the emission only.
    void showProgressMessage(RAID_VOLUME* createVolume, int nDeleteRaid, RAID_DELETEINFO* deleteRaidInfo,
                             unsigned char nConfigureType);

public slots:
    void slotSelectConfigureRaidOption(bool bChecked);
    void slotComboBoxSelectionChanged(int nIndex);
    void slotAddSpareComboBoxSelectionChanged(int nIndex);
    void slotDeleteSpareComboBoxSelectionChanged(int nIndex);
    void slotSelectDisk(bool bChecked);
    void slotDeleteRaidSelectionChanged(bool bChecked);
    void slotConfigureRaid();
    void slotCancel();
    void slotRefreshGUIData();
    void slotUpdateSelectedInfo(QByteArray currentItem);
    void slotUpdateFinish(bool bSuccess, int nConfigureType);
    void slotUpdateRaidInfo();
    void slotUpdateSlider(double dValue);
    void slotUpdateSpinBox(int nValue);
    void slotShowSlider(int nDiskChartID);
    void slotSliderActionTriggered(int action);
    void slotPasswordGroupBoxTriggered(bool bChecked);
    void slotPasswordChanged(QString szPassword);

private:
    friend class ConfigurationAdvPageProbe;   // the tests' view of the widgets

    // --- option groups and lists (configuration_adv_page_lists.cpp) ---
    void buildCreateRaidGroup(QVBoxLayout* layout);
    void buildDeleteRaidList(QVBoxLayout* layout);
    void buildAddSpareGroup(QVBoxLayout* layout);
    void buildDeleteSpareGroup(QVBoxLayout* layout);
    void fillDeleteRaidList(uint8_t controller);
    void fillRaidTypeCombo(uint8_t controller, int preferredLevel);
    void fillAddSpareCombo(uint8_t controller, int preferredSlot);
    void fillDeleteSpareCombo(uint8_t controller, int preferredPort);
    // The level of the chosen RAID type, 0 to 6; -1 without one.
    int currentRaidType() const;
    void hideSpareOptions(uint8_t controller);
    void resetAfterApply();

    // --- the RAID table (configuration_adv_page_table.cpp) ---
    // Selection mode: the present RAIDs, those of raidSlots marked for
    // deletion; otherwise the create preview of raidType with the new
    // volume's row.
    void fillRaidTable(bool selectionMode, uint8_t controller, int raidType, const int* raidSlots, int count);

    // --- the disk map (configuration_adv_page_map.cpp) ---
    void buildDiskMap();
    // Selection mode: the present layout with the RAIDs of list marked for
    // deletion. Otherwise, by spareMode (0 create, 1 add spare, 2 delete
    // spare): with count 0 the disks offered, else the preview of the new
    // volume on the chosen disks.
    void fillDiskMap(bool selectionMode, uint8_t controller, int raidType, const int* list, int count,
                     uint8_t spareMode, uint8_t spareArgument, uint8_t sparePage);
    // The table and the map in view mode, the RAIDs of raidList marked.
    void refreshTableAndMap(uint8_t controller, const int* raidList, int raidCount);
    DiskChart* chart(int id) const;
    DiskChart* const* allCharts() const { return &diskCharts[0][0]; }
    void resetDiskMap();
    // A disk offered for a new RAID, or a plain row of the builder.
    void paintOfferLine(int line, uint8_t port);
    // The line of a disk that holds member `member` of the new volume.
    void paintMemberLine(int line, uint8_t port, int member, bool fromResources);
    void placeCapacityControls(int line);

    // --- disk selection and capacity (configuration_adv_page_volume.cpp) ---
    void buildNewVolume(const int* ports, int count, uint8_t mode);
    // Where a member on the disk goes and how much room it finds there; false
    // when the disk offers none.
    bool placeOnDisk(uint8_t port, uint8_t* page, uint32_t* start, int64_t* room) const;
    void addMember(uint8_t port);
    void removeMember(uint8_t port);
    // Repaints the disk's row on the line its disk chart records: as a plain
    // row, or with member `member` of the new volume.
    void repaintRow(uint8_t port, int member);
    // The end step of the builder: the selected segment gets its look back
    // and the capacity control closes; the port list is stored.
    void finishSelection(const int* ports, int count);
    void closeSlider();
    void clearNewVolume();
    int memberOfPort(uint8_t port) const;
    bool newVolumeReady() const;

    // --- Apply (configuration_adv_page_apply.cpp) ---
    bool buildDeletionJob(RAID_VOLUME jobs[kRaidSlotCount], RAID_DELETEINFO& info) const;
    // Gives the job to the worker (after an earlier one has ended) and
    // starts it; the job buffers are zeroed and the page reset.
    void handOver(RAID_VOLUME jobs[kRaidSlotCount], int count, uint8_t configureType);

    // --- shared steps (configuration_adv_page.cpp) ---
    const KVC61X_CONTROLLER_INFO& controllerRecord() const { return controllerInfo[nController]; }
    void copyControllerCache();
    // A hidden option group whose layout build fills.
    QGroupBox* makeOptionGroup(const QString& title, int height, void (ConfigurationAdvPage::*build)(QVBoxLayout*));
    void setApplyAndCancelEnabled(bool enabled);
    void passwordReset();
    void updateControllerLabel();
    void warn(const QString& text);
    // The common start of the two spare choices: a new job; false when the
    // choice goes no further (no item, or no controller).
    bool startSpareChoice(QComboBox* combo, int nIndex);

    const QPixmap* backgroundPixmap;
    QLabel* titleLabel = nullptr;
    QLabel* controllerLabel = nullptr;
    QRadioButton* createRaidRadio = nullptr;
    QRadioButton* deleteRaidRadio = nullptr;
    QRadioButton* addSpareRadio = nullptr;
    QRadioButton* deleteSpareRadio = nullptr;
    QComboBox* raidTypeComboBox = nullptr;
    QComboBox* addSpareComboBox = nullptr;
    QComboBox* deleteSpareComboBox = nullptr;
    QCheckBox* deleteRaidCheckBoxes[kRaidSlotCount] = {};
    QLabel* raidTypeLabel = nullptr;
    QLabel* noRaidLabel = nullptr;
    QLabel* addSpareLabel = nullptr;
    QLabel* deleteSpareLabel = nullptr;
    QCheckBox* diskCheckBoxes[kPortCount] = {};
    QGroupBox* createRaidGroupBox = nullptr;
    QGroupBox* deleteRaidGroupBox = nullptr;
    QGroupBox* addSpareGroupBox = nullptr;
    QGroupBox* deleteSpareGroupBox = nullptr;
    QTableWidget* raidTableWidget = nullptr;
    DiskChart* diskCharts[kPortCount][kDiskMapColumns] = {};
    QPushButton* applyButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QSlider* capacitySlider = nullptr;
    QDoubleSpinBox* capacitySpinBox = nullptr;
    QGroupBox* passwordGroupBox = nullptr;
    QLineEdit* passwordEdit = nullptr;
    RAID_VOLUME newVolume;
    uint8_t nController;
    int32_t nControllerCount = 0;
    KVC61X_CONTROLLER_INFO controllerInfo[kMaxControllers];
    int32_t nSelectedDiskCount = 0;
    int32_t nDeleteRaidCount = 0;
    int32_t nSelectedDisks[kPortCount] = {};
    int32_t nDeleteRaids[kRaidSlotCount] = {};
    int32_t nSliderChartID = -1;
    int32_t nCapacityRemainder = 0;
    ConfigureRaidThread configureRaidThread;
    uint8_t bUpdatingDeleteList = 0;
    uint8_t bIgnoreValueChange = 0;
    uint8_t bSliderActionPending = 0;
    int32_t nTableWidth = 0;
};
