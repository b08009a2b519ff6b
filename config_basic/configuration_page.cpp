/*
 * Builds the page and keeps the level radios, password box, RAID table, disk map and buttons in
 * step with the copied controller records. fillRaidTypeRadios decides which choices are open;
 * checking one runs slotSelectRaid, which redraws the views and sets the password box and the
 * buttons. slotRefreshGUIData first takes a new copy of the cache, then rebuilds the radios from
 * it and restores the choice if it is still possible. Calls such as setChecked run the connected
 * slots at once, so radios, password box and buttons have to be changed in the order shown.
 */
#include "config_basic/configuration_page.h"

#include <cstring>

#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "controller/kvraid_api.h"
#include "shell/config_page_widgets.h"
#include "shell/disk_chart.h"
#include "shell/page_background.h"
#include "shell/selection.h"
#include "texts/shared_texts.h"

namespace {

// The shipped page background; used when the picture is missing.
constexpr int kDefaultWidth = 609;
constexpr int kDefaultHeight = 391;

// The radios placed in the group, in this order; RAID 3, CLONE and RAID 10
// are never offered and never shown.
constexpr int kPlacedTypes[] = {LEVEL_RAID0, LEVEL_RAID1, LEVEL_LARGE, LEVEL_RAID5, LEVEL_DELETE_ALL};

// Which offered levels the number of free disks allows.
bool LevelAllowed(int level, int freeDisks)
{
    // The tests run upward, so a later one can assume more free disks. With 2 free disks RAID 0,
    // RAID 1 and LARGE pass; with 3, RAID 3 and RAID 5 join them; from 4 on RAID 10 joins and RAID
    // 1 drops out.
    if (freeDisks <= 1)
        return false;
    if (freeDisks == 2)
        return level != LEVEL_RAID3 && level != LEVEL_RAID5 && level != LEVEL_RAID10;
    if (freeDisks == 3)
        return level != LEVEL_RAID10;
    return level != LEVEL_RAID1;
}

}  // namespace

// A controller number of kMaxControllers or more falls back to 0, because controllerRecord()
// indexes controllerTable with it unchecked.
ConfigurationPage::ConfigurationPage(const QPixmap* pageBackground, uint8_t controller, QWidget* parent)
    : QWidget(parent), pagePicture(pageBackground), nCurrentController(controller < kMaxControllers ? controller : 0)
{
    // A zero nMemberCount tells applyCreateJob that there is no volume to build yet.
    std::memset(&newVolume, 0, sizeof newVolume);
    if (g_api.HasController()) {
        copyControllerCache();
    } else {
        std::memset(controllerTable, 0, sizeof controllerTable);
        nControllerCount = 0;
    }
    ApplyPageBackground(this, pagePicture);
    // A null pointer and an empty pixmap both lead to the default size; an empty pixmap's own size
    // of 0 would put the anchored widgets at negative positions.
    const bool havePicture = pagePicture && !pagePicture->isNull();
    const int w = havePicture ? pagePicture->width() : kDefaultWidth;
    const int h = havePicture ? pagePicture->height() : kDefaultHeight;

    titleLabel = new QLabel(QStringLiteral("<h3><font face=Verdana color=%1>%2</font></h3>")
                                .arg(QStringLiteral("black"), SharedText(g_szCommonText[TEXT_BASIC_CONFIG])),
                            this);
    titleLabel->setGeometry(35, 8, 300, 24);
    titleLabel->show();

    controllerLabel = MakeControllerLabel(this, QRect(10, 43, 160, 25));
    updateControllerLabel();
    controllerLabel->show();

    QGroupBox* configureRaidGroup = new QGroupBox(SharedText(g_szCommonText[TEXT_CONFIGURE_RAID]), this);
    // The group ends at h - 107, which leaves 7 pixels above the password box at h - 100. With the
    // default height of 391 it is 208 high and ends at 284, and the password box starts at 291.
    configureRaidGroup->setGeometry(10, 76, 160, h - 183);
    configureRaidGroup->setAlignment(Qt::AlignHCenter);
    QVBoxLayout* radioLayout = new QVBoxLayout(configureRaidGroup);
    // Narrow margins leave the longest level name its room in every language.
    radioLayout->setContentsMargins(6, 6, 2, 6);
    buildRaidTypeRadios(radioLayout);
    // Nothing is checked yet, so no slot runs before its widgets exist.
    fillRaidTypeRadios(nCurrentController, -1);
    configureRaidGroup->show();

    passwordGroupBox = MakePasswordGroup(this, QRect(10, h - 100, 160, 65), &passwordLineEdit);
    // textEdited answers only the user's editing, so the clear() calls of this class do not run
    // slotPasswordChanged. The toggled signal of the group box, in contrast, also answers
    // setChecked from code whenever the state changes.
    connect(passwordLineEdit, &QLineEdit::textEdited, this, &ConfigurationPage::slotPasswordChanged);
    connect(passwordGroupBox, &QGroupBox::toggled, this, &ConfigurationPage::slotPasswordGroupBoxTriggered);
    passwordGroupBox->show();

    buildDiskMap();

    raidTable = MakeRaidTable(this, QRect(180, 45, w - 211, 73), &nTableWidth);
    // The first drawing waits until both the disk charts and the table exist, since
    // refreshRaidView updates both.
    refreshRaidView(true, nCurrentController, -1, false);
    raidTable->show();

    applyButton = MakePageButton(this, g_szButtonText[0], g_szButtonText[4], QRect(w - 190, h - 22, 80, 22));
    connect(applyButton, &QPushButton::clicked, this, &ConfigurationPage::slotConfigureRaid);
    applyButton->show();
    cancelButton = MakePageButton(this, g_szButtonText[1], g_szButtonText[5], QRect(w - 100, h - 22, 80, 22));
    connect(cancelButton, &QPushButton::clicked, this, &ConfigurationPage::slotCancel);
    cancelButton->show();

    connect(&configureRaidThread, &ConfigureRaidThread::UpdateFinishForBasicConfigure, this,
            &ConfigurationPage::slotUpdateFinish);
}

void ConfigurationPage::buildRaidTypeRadios(QVBoxLayout* layout)
{
    QWidget* group = layout->parentWidget();
    for (int code = 0; code < kRaidTypeCount; ++code) {
        // Every level code gets a radio, placed in the layout or not, so raidTypeRadios can be
        // indexed by a code without meeting a null entry.
        QRadioButton* radio = new QRadioButton(SharedText(g_szRaidLevel[code]), group);
        radio->setStyleSheet(QString::fromLatin1(kConfigOptionStyle));
        radio->hide();
        connect(radio, &QRadioButton::toggled, this, &ConfigurationPage::slotSelectRaid);
        raidTypeRadios[code] = radio;
    }
    for (int code : kPlacedTypes)
        layout->addWidget(raidTypeRadios[code]);
    layout->addStretch();
}

void ConfigurationPage::uncheckRaidTypeRadios()
{
    // An exclusive radio cannot be unchecked on its own.
    for (QRadioButton* radio : raidTypeRadios) {
        radio->setAutoExclusive(false);
        // This emits toggled(false), which slotSelectRaid ignores, so clearing the choice redraws
        // nothing.
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
}

// Hides and disables everything, shows what the controller supports, then enables what its free
// disks and RAIDs permit. preferredType is checked again only if its radio ends up enabled; -1
// leaves nothing checked.
void ConfigurationPage::fillRaidTypeRadios(uint8_t controller, int preferredType)
{
    // Unchecking comes first because a radio that is already checked emits no toggled signal when
    // it is checked again, and slotSelectRaid would then not redraw the kept choice.
    uncheckRaidTypeRadios();
    for (QRadioButton* radio : raidTypeRadios) {
        radio->setEnabled(false);
        radio->hide();
    }

    uint8_t offered[4] = {};
    int offeredCount = g_api.GetSupportedRaidLevels(controller, offered);
    // The array holds four codes, so a larger count must not drive the loops below past its end.
    if (offeredCount > 4)
        offeredCount = 4;
    for (int i = 0; i < offeredCount; ++i) {
        // The code is used as an index, and the radio of kDeleteAll is handled apart from the
        // levels.
        if (offered[i] < kDeleteAll)
            raidTypeRadios[offered[i]]->show();
    }
    raidTypeRadios[kDeleteAll]->show();
    // The radios stay visible but disabled here, and controllerTable is not indexed with a number
    // outside its range.
    if (!g_api.HasController() || controller >= kMaxControllers)
        return;

    const KVC61X_CONTROLLER_INFO& record = controllerTable[controller];
    const int freeDisks = g_api.ListFreeDisks(record, nullptr);
    const int raids = g_api.GetRaidPorts(record.portInfo, nullptr);
    bool checked = false;
    for (int i = 0; i < offeredCount; ++i) {
        const int level = offered[i];
        if (level >= kDeleteAll || !LevelAllowed(level, freeDisks))
            continue;
        // Enabling has to come before checking: currentRaidType skips disabled radios, so
        // slotSelectRaid would otherwise find no choice and do nothing.
        raidTypeRadios[level]->setEnabled(true);
        if (!checked && level == preferredType) {
            checked = true;
            // Runs slotSelectRaid at once.
            raidTypeRadios[level]->setChecked(true);
        }
    }
    uint8_t hasPassword = 0;
    // Deletion needs at least one RAID and a positive answer on the passwords. Whether there is a
    // password does not matter here; slotSelectRaid asks for that once the radio is checked.
    if (raids > 0 && g_api.CheckRaidPasswords(record.portInfo, nullptr, 0, &hasPassword, nullptr)) {
        raidTypeRadios[kDeleteAll]->setEnabled(true);
        if (preferredType == kDeleteAll && !checked)
            raidTypeRadios[kDeleteAll]->setChecked(true);
    }
}

void ConfigurationPage::buildDiskMap()
{
    static constexpr int kColumnX[kDiskMapColumns] = {180, 285, 395, 505, 549};
    static constexpr int kColumnWidth[kDiskMapColumns] = {100, 110, 110, 44, 30};
    for (int row = 0; row < kPortCount; ++row) {
        for (int column = 0; column < kDiskMapColumns; ++column) {
            DiskChart* chart = new DiskChart(QColor(206, 222, 220), this);
            // Rows are 45 pixels apart and 40 high, which leaves a gap of 5; row 2 starts at y =
            // 130 + 90 = 220.
            chart->setGeometry(kColumnX[column], 130 + 45 * row, kColumnWidth[column], 40);
            chart->hide();
            diskCharts[row * kDiskMapColumns + column] = chart;
        }
    }
}

int ConfigurationPage::currentRaidType() const
{
    for (int code = 0; code < kRaidTypeCount; ++code) {
        const QRadioButton* radio = raidTypeRadios[code];
        // A radio that is checked but disabled does not count as a choice.
        if (radio && radio->isEnabled() && radio->isChecked())
            return code;
    }
    return -1;
}

void ConfigurationPage::resetAfterApply()
{
    // The choice goes first. With a level still chosen, unchecking the password box below would
    // run slotPasswordGroupBoxTriggered and turn Apply on; with DELETE ALL RAID chosen it could
    // check the box again and show a warning.
    uncheckRaidTypeRadios();
    for (QRadioButton* radio : raidTypeRadios)
        radio->setEnabled(false);
    // The radios stay disabled until fillRaidTypeRadios runs again, so the same choice cannot be
    // applied twice in a row.
    passwordLineEdit->clear();
    passwordGroupBox->setChecked(false);
    passwordGroupBox->setEnabled(false);
    setApplyAndCancelEnabled(false);
}

void ConfigurationPage::refreshRaidView(bool currentLayout, uint8_t controller, int raidType, bool deleteAll)
{
    if (g_api.HasController()) {
        fillRaidTable(currentLayout, controller, raidType, deleteAll);
        updateDiskChart(currentLayout, controller, raidType, deleteAll);
        return;
    }
    emptyRaidTable();
    HideDiskMap(diskCharts);
}

void ConfigurationPage::setApplyAndCancelEnabled(bool enabled)
{
    applyButton->setEnabled(enabled);
    cancelButton->setEnabled(enabled);
}

void ConfigurationPage::resetView()
{
    // The radios are not touched here, so callers must have cleared the choice already; otherwise
    // unchecking the password box could bring it back or turn the buttons on.
    refreshRaidView(true, nCurrentController, -1, false);
    passwordLineEdit->clear();
    passwordGroupBox->setChecked(false);
    passwordGroupBox->setEnabled(false);
    setApplyAndCancelEnabled(false);
}

void ConfigurationPage::updateControllerLabel()
{
    // Controllers are numbered from 1 for the user, so index 0 is shown as 1.
    if (g_api.HasController())
        controllerLabel->setText(QStringLiteral("%1 %2").arg(SharedText(g_szCommonText[TEXT_CONTROLLER]),
                                                             QString::number(nCurrentController + 1)));
    else
        controllerLabel->setText(SharedText(g_szCommonText[TEXT_NO_CONTROLLER]));
    controllerLabel->update();
}

bool ConfigurationPage::checkRaidPasswords(bool* hasPassword) const
{
    uint8_t has = 0;
    const bool same = g_api.CheckRaidPasswords(controllerRecord().portInfo, nullptr, 0, &has, nullptr);
    // A failed check reports no password, whatever was written to has. Callers that need only the
    // result may pass null.
    if (hasPassword)
        *hasPassword = same && has != 0;
    return same;
}

void ConfigurationPage::slotSelectRaid(bool checked)
{
    // Moving from one radio to another emits toggled twice, false for the old one and true for the
    // new one; only the second is acted on.
    if (!checked)
        return;
    passwordLineEdit->clear();
    const int type = currentRaidType();
    if (type >= 0 && type < kDeleteAll) {
        passwordGroupBox->setEnabled(true);
        passwordGroupBox->setChecked(false);
        refreshRaidView(false, nCurrentController, type, false);
        // A new RAID needs no password, so Apply is open at once and closes only when the user
        // checks the password box.
        setApplyAndCancelEnabled(true);
    } else if (type == kDeleteAll) {
        bool hasPassword = false;
        if (!checkRaidPasswords(&hasPassword))
            return;
        if (hasPassword) {
            passwordGroupBox->setEnabled(true);
            passwordGroupBox->setChecked(true);
            // Both buttons wait for the password here; slotPasswordChanged turns them on once
            // accepted text is typed.
            setApplyAndCancelEnabled(false);
        } else {
            passwordGroupBox->setChecked(false);
            passwordGroupBox->setEnabled(false);
            setApplyAndCancelEnabled(true);
        }
        refreshRaidView(true, nCurrentController, -1, true);
    }
}

void ConfigurationPage::slotCancel()
{
    fillRaidTypeRadios(nCurrentController, -1);
    resetView();
}

void ConfigurationPage::copyControllerCache()
{
    nControllerCount = g_api.CopyControllerCache(controllerTable);
}

void ConfigurationPage::slotRefreshGUIData()
{
    // The copy is renewed before anything else, because the radios and both views are worked out
    // from it.
    copyControllerCache();
    if (g_api.IsConfiguring()) {
        // The first refresh that finds a controller after a job ends it.
        if (!g_api.HasController() && nControllerCount == 0)
            return;
        g_api.SetConfiguring(false);
    }
    // The choice must be read before fillRaidTypeRadios unchecks it. RAID 1, for example, is no
    // longer allowed once 4 disks are free; it then reads back as -1 and the view is reset.
    const int type = currentRaidType();
    fillRaidTypeRadios(nCurrentController, type);
    // A choice still possible has been checked again and redrawn.
    if (type < 0 || currentRaidType() != type)
        resetView();
    updateControllerLabel();
}

void ConfigurationPage::slotUpdateSelectedInfo(QByteArray currentItem)
{
    const std::optional<int> controller = ControllerFromSelection(currentItem);
    // Selecting the controller already shown, or something that names none, keeps the current
    // choice and typed password.
    if (!controller || *controller == nCurrentController)
        return;
    nCurrentController = static_cast<uint8_t>(*controller);
    fillRaidTypeRadios(nCurrentController, -1);
    refreshRaidView(true, nCurrentController, -1, false);
    updateControllerLabel();
    passwordLineEdit->clear();
    passwordGroupBox->setChecked(false);
    passwordGroupBox->setEnabled(false);
    setApplyAndCancelEnabled(false);
}

void ConfigurationPage::slotUpdateFinish(bool bSuccess, int nConfigureType)
{
    Q_UNUSED(bSuccess);
    Q_UNUSED(nConfigureType);
}

void ConfigurationPage::slotPasswordChanged(QString szPassword)
{
    // An emptied field closes the buttons again, since editing is tied to a password that is
    // required.
    if (szPassword.isEmpty()) {
        setApplyAndCancelEnabled(false);
        return;
    }
    // The whole text is checked on each edit, because pasting can bring in several characters at
    // any position.
    for (const QChar c : szPassword) {
        if (!IsPasswordChar(c)) {
            warn(PasswordAlphabetWarning());
            passwordLineEdit->clear();
            return;
        }
    }
    if (!applyButton->isEnabled())
        setApplyAndCancelEnabled(true);
}

void ConfigurationPage::slotPasswordGroupBoxTriggered(bool bChecked)
{
    const int type = currentRaidType();
    if (type >= 0 && type < kDeleteAll) {
        if (bChecked) {
            // Checking the box makes the password required, so Apply waits for text. Unchecking it
            // drops what was typed and opens Apply again.
            setApplyAndCancelEnabled(false);
        } else {
            passwordLineEdit->clear();
            setApplyAndCancelEnabled(true);
        }
        return;
    }
    if (type == kDeleteAll && !bChecked) {
        bool hasPassword = false;
        if (checkRaidPasswords(&hasPassword) && hasPassword) {
            // For a deletion the password is not optional, so the box is checked again. That runs
            // this slot once more with bChecked true, which matches neither branch, so it does not
            // repeat.
            passwordGroupBox->setChecked(true);
            warn(SharedText(g_szConfigMessage[1]));
        }
    }
}
