/*
 * Builds the page on which a user creates or deletes a RAID or adds or deletes a spare, and keeps
 * its lists, disk map and RAID table in step with the choice. Four radio buttons pick the option;
 * the slot of each option clears the pending job, reads the new choice and redraws the map and the
 * table. The page works on its own copy of the controller records, taken at construction and again
 * at each refresh. The pending job lives in newVolume, the selected disks and the RAIDs ticked for
 * deletion, and a worker thread carries it out. Setting a combo or a check box can run these slots
 * again, so the order of resets matters.
 */
#include "config_advanced/configuration_adv_page.h"

#include <cstring>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QVBoxLayout>

#include "controller/kvraid_api.h"
#include "shell/config_page_widgets.h"
#include "shell/message_box.h"
#include "shell/page_background.h"
#include "shell/selection.h"
#include "texts/shared_texts.h"

namespace {

// The shipped page background; used when the picture is missing.
constexpr int kDefaultWidth = 609;
constexpr int kDefaultHeight = 391;

// The button is made without a parent. It gets one when the layout is set on the option group, and
// sharing that parent is what makes the four buttons exclude one another.
QRadioButton* MakeOptionRadio(const QString& text)
{
    QRadioButton* radio = new QRadioButton(text);
    radio->setStyleSheet(QString::fromLatin1(kConfigOptionStyle));
    return radio;
}

}  // namespace

ConfigurationAdvPage::ConfigurationAdvPage(const QPixmap* backgroundPixmap, uint8_t nController, QWidget* parent)
    : QWidget(parent),
      backgroundPixmap(backgroundPixmap),
      nController(nController < kMaxControllers ? nController : 0)
{
    std::memset(&newVolume, 0, sizeof newVolume);
    if (g_api.HasController()) {
        copyControllerCache();
    } else {
        // Without a controller the records are zeroed, so that nothing reads leftover memory from
        // them.
        std::memset(controllerInfo, 0, sizeof controllerInfo);
        nControllerCount = 0;
    }
    ApplyPageBackground(this, backgroundPixmap);
    // A null pointer and an empty picture are treated alike. The picture's size matters because
    // the lower and right-hand widgets are placed from h and w.
    const bool havePicture = backgroundPixmap && !backgroundPixmap->isNull();
    const int w = havePicture ? backgroundPixmap->width() : kDefaultWidth;
    const int h = havePicture ? backgroundPixmap->height() : kDefaultHeight;

    titleLabel = new QLabel(QStringLiteral("<h3><font face=Verdana color=%1>%2</font></h3>")
                                .arg(QStringLiteral("black"), SharedText(g_szCommonText[TEXT_ADVANCED_CONFIG])),
                            this);
    titleLabel->setGeometry(35, 8, 300, 24);

    controllerLabel = MakeControllerLabel(this, QRect(10, 35, 160, 25));
    updateControllerLabel();

    QGroupBox* optionGroup = new QGroupBox(SharedText(g_szCommonText[TEXT_CONFIGURE_RAID]), this);
    optionGroup->setGeometry(10, 61, 160, 104);
    optionGroup->setAlignment(Qt::AlignHCenter);
    createRaidRadio = MakeOptionRadio(tr("Create RAID"));
    deleteRaidRadio = MakeOptionRadio(tr("Delete RAID"));
    addSpareRadio = MakeOptionRadio(tr("Add Spare"));
    deleteSpareRadio = MakeOptionRadio(tr("Delete Spare"));
    QVBoxLayout* optionLayout = new QVBoxLayout;
    for (QRadioButton* radio : {createRaidRadio, deleteRaidRadio, addSpareRadio, deleteSpareRadio}) {
        optionLayout->addWidget(radio);
        // The slot uses widgets that are created further down. Connecting here is fine only
        // because no button is checked before the end of the constructor.
        connect(radio, &QRadioButton::toggled, this, &ConfigurationAdvPage::slotSelectConfigureRaidOption);
    }
    optionGroup->setLayout(optionLayout);

    // With the default height of 391 the option groups are 129 high and end at y 296, just above
    // the password group, which starts at 391 - 94 = 297.
    const int groupHeight = h - 262;
    createRaidGroupBox = makeOptionGroup(tr("Create RAID"), groupHeight, &ConfigurationAdvPage::buildCreateRaidGroup);
    deleteRaidGroupBox = makeOptionGroup(tr("Delete RAID"), groupHeight, &ConfigurationAdvPage::buildDeleteRaidList);
    // The parameter hides the member of the same name and may be out of range; this-> picks the
    // member, which was set to 0 in that case.
    fillDeleteRaidList(this->nController);
    addSpareGroupBox = makeOptionGroup(tr("Add Spare"), groupHeight, &ConfigurationAdvPage::buildAddSpareGroup);
    deleteSpareGroupBox =
        makeOptionGroup(tr("Delete Spare"), groupHeight, &ConfigurationAdvPage::buildDeleteSpareGroup);

    passwordGroupBox = MakePasswordGroup(this, QRect(10, h - 94, 160, 64), &passwordEdit);
    connect(passwordEdit, &QLineEdit::textEdited, this, &ConfigurationAdvPage::slotPasswordChanged);
    connect(passwordGroupBox, &QGroupBox::toggled, this, &ConfigurationAdvPage::slotPasswordGroupBoxTriggered);

    buildDiskMap();

    raidTableWidget = MakeRaidTable(this, QRect(180, 38, w - 211, 73), &nTableWidth);

    capacitySlider = new QSlider(Qt::Horizontal, this);
    capacitySlider->setGeometry(295, 280, 284, 20);
    capacitySlider->setFocusPolicy(Qt::WheelFocus);
    capacitySlider->setTickPosition(QSlider::TicksBothSides);
    capacitySlider->setTickInterval(5);
    capacitySlider->setSingleStep(1);
    capacitySlider->setMinimum(1);
    capacitySlider->hide();
    connect(capacitySlider, &QSlider::valueChanged, this, &ConfigurationAdvPage::slotUpdateSpinBox);
    // Kept apart from valueChanged: a drag changes the value many times but releases the slider
    // once, so slotUpdateRaidInfo runs at the end of the drag and not at every step.
    connect(capacitySlider, &QSlider::sliderReleased, this, &ConfigurationAdvPage::slotUpdateRaidInfo);
    connect(capacitySlider, &QSlider::actionTriggered, this, &ConfigurationAdvPage::slotSliderActionTriggered);

    capacitySpinBox = new QDoubleSpinBox(this);
    capacitySpinBox->setGeometry(210, 280, 80, 20);
    capacitySpinBox->setSuffix(QStringLiteral(" GB"));
    capacitySpinBox->setSingleStep(1.0);
    capacitySpinBox->hide();
    connect(capacitySpinBox, &QDoubleSpinBox::valueChanged, this, &ConfigurationAdvPage::slotUpdateSlider);

    applyButton = MakePageButton(this, g_szButtonText[0], g_szButtonText[4], QRect(w - 190, h - 22, 80, 22));
    connect(applyButton, &QPushButton::clicked, this, &ConfigurationAdvPage::slotConfigureRaid);
    cancelButton = MakePageButton(this, g_szButtonText[1], g_szButtonText[5], QRect(w - 100, h - 22, 80, 22));
    connect(cancelButton, &QPushButton::clicked, this, &ConfigurationAdvPage::slotCancel);

    // The type combo is filled before the Create RAID button is checked, because checking it reads
    // the combo's current index.
    fillRaidTypeCombo(this->nController, -1);
    hideSpareOptions(this->nController);
    // Runs slotSelectConfigureRaidOption at once: the Create RAID group and
    // the present layout.
    createRaidRadio->setChecked(true);

    connect(&configureRaidThread, &ConfigureRaidThread::UpdateFinishForAdvancedConfigure, this,
            &ConfigurationAdvPage::slotUpdateFinish);
    // A job the controller did not take brings no event and so no refresh:
    // the page offers its lists again at once.
    connect(&configureRaidThread, &ConfigureRaidThread::UpdateFinishForAdvancedConfigure, this,
            [this](bool bSuccess, int) {
                if (!bSuccess)
                    slotCancel();
            });
}

ConfigurationAdvPage::~ConfigurationAdvPage()
{
    // The worker is a member of this page, so it has to be finished before the members are
    // destroyed.
    configureRaidThread.giveUpAndWait();
}

// Makes one of the four groups that share the same place on the page. They all start hidden, and
// slotSelectConfigureRaidOption shows one and hides the other three. The build method fills the
// layout before the group takes it over, and with it the ownership of the widgets inside.
QGroupBox* ConfigurationAdvPage::makeOptionGroup(const QString& title, int height,
                                                 void (ConfigurationAdvPage::*build)(QVBoxLayout*))
{
    QGroupBox* group = new QGroupBox(title, this);
    group->setGeometry(10, 167, 160, height);
    group->setAlignment(Qt::AlignCenter);
    group->hide();
    QVBoxLayout* layout = new QVBoxLayout;
    (this->*build)(layout);
    group->setLayout(layout);
    return group;
}

// Replaces the page's copy of the records. Slot numbers and ports held in the lists refer to this
// copy, so the lists have to be refilled after it changes.
void ConfigurationAdvPage::copyControllerCache()
{
    nControllerCount = g_api.CopyControllerCache(controllerInfo);
}

void ConfigurationAdvPage::setApplyAndCancelEnabled(bool enabled)
{
    applyButton->setEnabled(enabled);
    cancelButton->setEnabled(enabled);
}

void ConfigurationAdvPage::passwordReset()
{
    // clear() does not emit textEdited, so slotPasswordChanged stays out of this. Unchecking a
    // checked group box does emit toggled and runs slotPasswordGroupBoxTriggered, by which time
    // the text is already gone.
    passwordEdit->clear();
    passwordGroupBox->setChecked(false);
    passwordGroupBox->setEnabled(false);
}

void ConfigurationAdvPage::updateControllerLabel()
{
    if (g_api.HasController())
        controllerLabel->setText(QStringLiteral("%1 %2").arg(SharedText(g_szCommonText[TEXT_CONTROLLER]),
                                                             QString::number(nController + 1)));
    else
        controllerLabel->setText(SharedText(g_szCommonText[TEXT_NO_CONTROLLER]));
    controllerLabel->update();
}

void ConfigurationAdvPage::warn(const QString& text)
{
    ShowMessageBox(QMessageBox::Warning, this, SharedText(g_szCommonText[TEXT_ADVANCED_CONFIG]), text,
                   QMessageBox::Ok, QMessageBox::NoButton);
}

void ConfigurationAdvPage::refreshTableAndMap(uint8_t controller, const int* raidList, int raidCount)
{
    // The map first: its reset may run the builder, which fills the table
    // for its own preview; the table then shows this view.
    fillDiskMap(true, controller, -1, raidList, raidCount, 0, 0, 0);
    fillRaidTable(true, controller, -1, raidList, raidCount);
}

// --- the option, type, RAID and controller slots -------------------------------

void ConfigurationAdvPage::slotSelectConfigureRaidOption(bool bChecked)
{
    // Changing the option toggles two buttons, the old one off and the new one on. Acting on the
    // second alone keeps the page from being rebuilt twice.
    if (!bChecked)
        return;
    if (createRaidRadio->isChecked()) {
        nDeleteRaidCount = 0;
        deleteRaidGroupBox->hide();
        addSpareGroupBox->hide();
        deleteSpareGroupBox->hide();
        createRaidGroupBox->show();
        // Called directly because the combo's index has not changed, so no signal would come. It
        // starts the creation afresh with the type still shown, or draws the present layout when
        // the index is -1.
        slotComboBoxSelectionChanged(raidTypeComboBox->currentIndex());
    } else if (deleteRaidRadio->isChecked()) {
        nSelectedDiskCount = 0;
        nSliderChartID = -1;
        createRaidGroupBox->hide();
        addSpareGroupBox->hide();
        deleteSpareGroupBox->hide();
        deleteRaidGroupBox->show();
        // The argument is not used; the slot reads the check boxes itself, so boxes still ticked
        // from an earlier visit count again.
        slotDeleteRaidSelectionChanged(false);
    } else if (addSpareRadio->isChecked()) {
        nDeleteRaidCount = 0;
        deleteRaidGroupBox->hide();
        createRaidGroupBox->hide();
        deleteSpareGroupBox->hide();
        fillAddSpareCombo(nController, -1);
        addSpareGroupBox->show();
        // Called with -1 to reach the cleared state whether or not refilling the combo signalled a
        // change of index.
        slotAddSpareComboBoxSelectionChanged(-1);
    } else if (deleteSpareRadio->isChecked()) {
        nDeleteRaidCount = 0;
        deleteRaidGroupBox->hide();
        createRaidGroupBox->hide();
        addSpareGroupBox->hide();
        fillDeleteSpareCombo(nController, -1);
        deleteSpareGroupBox->show();
        slotDeleteSpareComboBoxSelectionChanged(-1);
    }
}

void ConfigurationAdvPage::clearNewVolume()
{
    // The level outlives the clearing because the type combo still shows it; everything else in
    // the record, the password bytes included, goes to zero.
    const uint8_t level = newVolume.nLevel;
    std::memset(&newVolume, 0, sizeof newVolume);
    newVolume.nLevel = level;
}

void ConfigurationAdvPage::slotComboBoxSelectionChanged(int nIndex)
{
    // The old job is cleared before the index is looked at, so an early return below leaves no
    // disks, volume or enabled buttons from the previous type.
    nSelectedDiskCount = 0;
    std::memset(nSelectedDisks, 0, sizeof nSelectedDisks);
    nSliderChartID = -1;
    std::memset(&newVolume, 0, sizeof newVolume);
    passwordEdit->clear();
    setApplyAndCancelEnabled(false);

    if (g_api.HasController() && nIndex >= 0) {
        bool ok = false;
        const int level = raidTypeComboBox->itemData(nIndex).toInt(&ok);
        // Only levels from 0 up to, but not including, LEVEL_DELETE_ALL describe a volume that can
        // be created. The check also keeps the cast to uint8_t from being given a negative number.
        if (!ok || level < 0 || level >= LEVEL_DELETE_ALL)
            return;
        newVolume.nLevel = uint8_t(level);
        fillDiskMap(false, nController, level, nullptr, 0, 0, 0, 0);
        fillRaidTable(true, nController, -1, nullptr, 0);
        passwordGroupBox->setEnabled(true);
        passwordGroupBox->setChecked(false);
    } else if (nIndex > -1) {
        // Runs this slot again with -1.
        raidTypeComboBox->setCurrentIndex(-1);
    } else {
        refreshTableAndMap(nController, nullptr, 0);
        passwordGroupBox->setChecked(false);
        passwordGroupBox->setEnabled(false);
    }
}

void ConfigurationAdvPage::slotDeleteRaidSelectionChanged(bool bChecked)
{
    Q_UNUSED(bChecked);
    // The job is counted anew from the check boxes on each run, never adjusted by one, so it
    // cannot drift from what is ticked.
    nDeleteRaidCount = 0;
    auto reset = [this] {
        refreshTableAndMap(nController, nullptr, 0);
        passwordReset();
        setApplyAndCancelEnabled(false);
    };
    if (!g_api.HasController()) {
        reset();
        return;
    }
    // While this flag is set, a toggled box only empties the job: there is no password check, no
    // warning and no redraw.
    if (bUpdatingDeleteList)
        return;
    for (int slot = 0; slot < kRaidSlotCount; ++slot) {
        const QCheckBox* box = deleteRaidCheckBoxes[slot];
        // isHidden() tells whether the box itself was hidden, whereas isVisible() would also be
        // false while the group or the page is off screen. With boxes 0 and 2 ticked, nDeleteRaids
        // starts with 0, 2 and the count is 2.
        if (!box->isHidden() && box->isChecked())
            nDeleteRaids[nDeleteRaidCount++] = slot;
    }
    if (nDeleteRaidCount == 0) {
        reset();
        return;
    }

    uint8_t hasPassword = 0;
    uint8_t password[8] = {};
    // RAIDs can be deleted together only under one password. A false result means that theirs
    // differ; otherwise hasPassword tells whether there is one, and password receives it.
    if (!g_api.CheckRaidPasswords(controllerRecord().portInfo, nDeleteRaids, nDeleteRaidCount, &hasPassword,
                                  password)) {
        warn(tr("You could NOT delete these RAIDs together since they have different passwords.\n"
                "Please delete them one by one."));
        // Each uncheck runs this slot again; the last one ends in the reset.
        for (QCheckBox* box : deleteRaidCheckBoxes) {
            if (!box->isHidden() && box->isChecked())
                box->setChecked(false);
        }
        return;
    }
    if (!hasPassword) {
        passwordReset();
        setApplyAndCancelEnabled(true);
    } else {
        passwordGroupBox->setEnabled(true);
        passwordGroupBox->setChecked(true);
        // Text typed for an earlier selection is tested against the new one, so ticking a further
        // RAID with the same password does not ask for it again.
        const QString typed = passwordEdit->text();
        if (typed.isEmpty()) {
            setApplyAndCancelEnabled(false);
        } else {
            uint8_t buffer[8] = {};
            const QByteArray bytes = typed.toLatin1();
            // The text is cut to 8 bytes or padded with zeros: "abc" becomes three letters and
            // five zero bytes. As all 8 bytes are compared, a mere beginning of the password does
            // not match.
            std::memcpy(buffer, bytes.constData(), size_t(bytes.size() < 8 ? bytes.size() : 8));
            const CONTROLLER_PORT_INFO& info = controllerRecord().portInfo;
            // Either the password of the ticked RAIDs or the controller's override password
            // enables the buttons.
            if (std::memcmp(buffer, password, sizeof buffer) == 0
                || std::memcmp(buffer, info.overridePassword, sizeof buffer) == 0) {
                setApplyAndCancelEnabled(true);
            } else {
                passwordEdit->clear();
                setApplyAndCancelEnabled(false);
            }
            std::memset(buffer, 0, sizeof buffer);
        }
    }
    std::memset(password, 0, sizeof password);
    // Passes the ticked slots on, so that the map and the table are drawn for this selection and
    // not for the plain layout.
    refreshTableAndMap(nController, nDeleteRaids, nDeleteRaidCount);
}

void ConfigurationAdvPage::slotCancel()
{
    // The job is dropped first: the refills below uncheck the password box,
    // which must not defend the dropped RAIDs' password.
    nDeleteRaidCount = 0;
    // The spare combos are refilled only for the option in use; slotSelectConfigureRaidOption
    // fills them anyway when their option is chosen.
    if (addSpareRadio->isChecked())
        fillAddSpareCombo(nController, -1);
    else if (deleteSpareRadio->isChecked())
        fillDeleteSpareCombo(nController, -1);
    fillRaidTypeCombo(nController, -1);
    fillDeleteRaidList(nController);
    refreshTableAndMap(nController, nullptr, 0);
    passwordReset();
    setApplyAndCancelEnabled(false);
}

void ConfigurationAdvPage::slotRefreshGUIData()
{
    // The copy comes first, since the tests and refills below are to see the new state of the
    // controller.
    copyControllerCache();
    if (g_api.IsConfiguring()) {
        // The first refresh that finds a controller after a job ends it.
        if (!g_api.HasController() && nControllerCount == 0)
            return;
        g_api.SetConfiguring(false);
    }
    hideSpareOptions(nController);
    fillDeleteRaidList(nController);

    bool viewRepaint = true;
    if (createRaidRadio->isChecked()) {
        // The level is read before the refill, which rebuilds the combo and so loses the current
        // choice.
        const int level = currentRaidType();
        if (level == -1) {
            fillRaidTypeCombo(nController, -1);
        } else {
            // A level still offered restarts the job with it.
            fillRaidTypeCombo(nController, level);
            // If the level is still offered, the restarted job has drawn its own view, and the
            // plain one must not cover it. If level 5 was chosen and is gone, the combo no longer
            // reports 5 and the plain view is drawn.
            viewRepaint = currentRaidType() != level;
        }
    } else {
        fillRaidTypeCombo(nController, -1);
        // Of the three remaining options only Delete RAID gets the plain view here; with a spare
        // option chosen, the redraw and the password reset are skipped.
        viewRepaint = !addSpareRadio->isChecked() && !deleteSpareRadio->isChecked();
    }
    if (viewRepaint) {
        refreshTableAndMap(nController, nullptr, 0);
        passwordReset();
    }
    // Apply and Cancel go off in every case, so a job begun before the refresh needs a new input
    // before it can be applied.
    setApplyAndCancelEnabled(false);
    updateControllerLabel();
}

void ConfigurationAdvPage::slotUpdateSelectedInfo(QByteArray currentItem)
{
    const std::optional<int> controller = ControllerFromSelection(currentItem);
    // A selection that names no controller, or the one already shown, changes nothing, so a job in
    // progress survives it.
    if (!controller || *controller == nController)
        return;
    // The member changes before the refills, because slots that they set off read nController
    // themselves. The deletion count is dropped early for the reason given in slotCancel.
    nController = uint8_t(*controller);
    nDeleteRaidCount = 0;
    hideSpareOptions(nController);
    fillRaidTypeCombo(nController, -1);
    fillDeleteRaidList(nController);
    refreshTableAndMap(nController, nullptr, 0);
    updateControllerLabel();
    passwordReset();
    setApplyAndCancelEnabled(false);
}

void ConfigurationAdvPage::slotUpdateFinish(bool bSuccess, int nConfigureType)
{
    // The controller's events judge a job; a failed write reaches the main
    // window through the worker itself.
    Q_UNUSED(bSuccess);
    Q_UNUSED(nConfigureType);
}

// Common start of both spare slots: clears the old job and returns true only if there is an item
// to act on and a controller. On false the caller just returns, as the plain view has been drawn
// here or by the nested run of the slot.
bool ConfigurationAdvPage::startSpareChoice(QComboBox* combo, int nIndex)
{
    nSelectedDiskCount = 0;
    std::memset(nSelectedDisks, 0, sizeof nSelectedDisks);
    nSliderChartID = -1;
    std::memset(&newVolume, 0, sizeof newVolume);
    passwordReset();
    setApplyAndCancelEnabled(false);
    if (nIndex < 0) {
        refreshTableAndMap(nController, nullptr, 0);
        return false;
    }
    if (!g_api.HasController()) {
        // Runs the slot again with -1.
        combo->setCurrentIndex(-1);
        return false;
    }
    return true;
}

void ConfigurationAdvPage::slotAddSpareComboBoxSelectionChanged(int nIndex)
{
    if (!startSpareChoice(addSpareComboBox, nIndex))
        return;
    bool ok = false;
    const int slot = addSpareComboBox->itemData(nIndex).toInt(&ok);
    // The item's slot number is checked against the present records, as the RAID must still exist
    // there. A stale item leaves the job empty and the buttons off.
    if (!ok || slot < 0 || slot >= kRaidSlotCount || controllerRecord().portInfo.raid[slot].nPresence != RAID_PRESENT)
        return;
    // The password bytes of newVolume serve as the job's parameters here: for the RAID in slot 2,
    // password[0] becomes 2. startSpareChoice has zeroed the record, so no typed password is mixed
    // in.
    newVolume.password[0] = uint8_t(slot);
    // The last three arguments tell the map which spare job this is: 1 with the RAID slot for
    // adding, 2 with port and page in the delete slot, and zeros where no spare is involved.
    fillDiskMap(false, nController, 255, nullptr, 0, 1, uint8_t(slot), 0);
    fillRaidTable(true, nController, -1, nullptr, 0);
}

void ConfigurationAdvPage::slotDeleteSpareComboBoxSelectionChanged(int nIndex)
{
    if (!startSpareChoice(deleteSpareComboBox, nIndex))
        return;
    // Each item carries two raw bytes, the port and then the page: the bytes 3 and 1 mean page 1
    // of the disk on port 3. Shorter data is refused before either byte is read.
    const QByteArray data = deleteSpareComboBox->itemData(nIndex).toByteArray();
    if (data.size() < 2)
        return;
    const uint8_t port = uint8_t(data[0]);
    const uint8_t page = uint8_t(data[1]);
    // The port is checked first because it indexes the disk array in the same condition. The disk
    // must also still be in the state DISK_RAID_PAGES.
    if (port >= kPortCount || page > 1 || controllerRecord().portInfo.disk[port].nState != DISK_RAID_PAGES)
        return;
    newVolume.password[0] = port;
    newVolume.password[1] = page;
    fillDiskMap(false, nController, 255, nullptr, 0, 2, port, page);
    fillRaidTable(true, nController, -1, nullptr, 0);
}
