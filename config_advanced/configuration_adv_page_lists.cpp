// The contents of the option groups: the RAID types the free disks and the
// controller allow, the RAIDs that can be ticked for deletion, the two spare
// lists (built and filled, never shown), and the reset after Apply.

#include <cstring>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "config_advanced/configuration_adv_page.h"
#include "controller/kvraid_api.h"
#include "shell/config_page_widgets.h"
#include "texts/shared_texts.h"

namespace {

// At most four levels are offered.
constexpr int kMaxOfferedLevels = 4;

// Whether the number of free disks allows an offered level.
bool LevelAllowed(int level, int freeDisks)
{
    if (freeDisks == 1 && level == LEVEL_LARGE)
        return true;
    if (freeDisks >= 4)
        return true;
    // Three free disks rule out RAID 10 alone, since RAID 3 and RAID 5 need three members and RAID
    // 10 needs four. LeastMembers in the volume code holds the same minimums, so the two have to
    // change together.
    if (freeDisks == 3)
        return level != LEVEL_RAID10;
    return level != LEVEL_RAID3 && level != LEVEL_RAID5 && level != LEVEL_RAID10;
}

// Returns the label and hands the combo back through the pointer, because the fill methods later
// change both: the combo gets its items, the label switches between prompt and "nothing suitable"
// text. The trailing stretch takes the spare height, which keeps the two widgets at the top of the
// group.
QLabel* AddPromptAndCombo(QVBoxLayout* layout, const QString& prompt, QComboBox** combo)
{
    QLabel* label = new QLabel(prompt);
    label->setWordWrap(true);
    layout->addWidget(label);
    *combo = new QComboBox;
    layout->addWidget(*combo);
    layout->addStretch(1);
    return label;
}

// Fills the combo's count of visible items and its label after a refill.
void FinishCombo(QComboBox* combo, QLabel* label, const QString& emptyText, const QString& promptText)
{
    const int items = combo->count();
    // The popup is sized to the list, and an empty combo asks for one row rather than zero.
    combo->setMaxVisibleItems(items > 0 ? items : 1);
    label->setText(items > 0 ? promptText : emptyText);
    label->update();
}

}  // namespace

void ConfigurationAdvPage::buildCreateRaidGroup(QVBoxLayout* layout)
{
    raidTypeLabel = AddPromptAndCombo(layout, tr("Select a RAID type:"), &raidTypeComboBox);
    // currentIndexChanged is also emitted when code changes the index. Clearing, filling and
    // preselecting in fillRaidTypeCombo therefore reach the slot too, not just a choice made by
    // the user.
    connect(raidTypeComboBox, &QComboBox::currentIndexChanged, this,
            &ConfigurationAdvPage::slotComboBoxSelectionChanged);
}

void ConfigurationAdvPage::buildAddSpareGroup(QVBoxLayout* layout)
{
    addSpareLabel = AddPromptAndCombo(layout, tr("Select a RAID to add spare disk(s):"), &addSpareComboBox);
    connect(addSpareComboBox, &QComboBox::currentIndexChanged, this,
            &ConfigurationAdvPage::slotAddSpareComboBoxSelectionChanged);
}

void ConfigurationAdvPage::buildDeleteSpareGroup(QVBoxLayout* layout)
{
    deleteSpareLabel =
        AddPromptAndCombo(layout, tr("Select a RAID to delete spare disk(s):"), &deleteSpareComboBox);
    connect(deleteSpareComboBox, &QComboBox::currentIndexChanged, this,
            &ConfigurationAdvPage::slotDeleteSpareComboBoxSelectionChanged);
}

void ConfigurationAdvPage::buildDeleteRaidList(QVBoxLayout* layout)
{
    // The boxes are created once, one per RAID slot, and the array index is the slot number.
    // fillDeleteRaidList later shows or hides them, so a box keeps its identity when other RAIDs
    // come or go.
    for (int slot = 0; slot < kRaidSlotCount; ++slot) {
        QCheckBox* box = new QCheckBox;
        box->setStyleSheet(QString::fromLatin1(kConfigOptionStyle));
        layout->addWidget(box);
        connect(box, &QCheckBox::toggled, this, &ConfigurationAdvPage::slotDeleteRaidSelectionChanged);
        deleteRaidCheckBoxes[slot] = box;
    }
    noRaidLabel = new QLabel(tr("No RAID!"));
    layout->addWidget(noRaidLabel);
    layout->addStretch(1);
}

void ConfigurationAdvPage::fillDeleteRaidList(uint8_t controller)
{
    // An uncheck here reaches slotDeleteRaidSelectionChanged like the user's.
    for (QCheckBox* box : deleteRaidCheckBoxes) {
        box->setChecked(false);
        box->hide();
    }
    int present = 0;
    // The bound on controller protects the controllerInfo lookup. When it fails, present stays 0,
    // the boxes stay hidden and the "No RAID!" label is shown.
    if (g_api.HasController() && controller < kMaxControllers) {
        const CONTROLLER_PORT_INFO& info = controllerInfo[controller].portInfo;
        RAID_LIST raids;
        present = g_api.GetRaidPorts(info, &raids);
        for (int i = 0; i < present && i < kRaidSlotCount; ++i) {
            // The list is dense but the slots may have gaps, so the box is picked by slot and not
            // by i. With RAIDs in slots 0 and 3, i runs over 0 and 1 while boxes 0 and 3 are
            // shown.
            const uint8_t slot = raids.slot[i];
            if (slot >= kRaidSlotCount)
                continue;
            QString name;
            g_api.CharsToString(raids.raid[i].szName, name, sizeof raids.raid[i].szName);
            QString capacity;
            g_api.FormatCapacity(false, raids.raid[i].nCapacity, capacity);
            QCheckBox* box = deleteRaidCheckBoxes[slot];
            box->setText(QStringLiteral("%1\n(%2)").arg(name, capacity));
            // resetAfterApply leaves these boxes disabled, so a RAID that is still present has to
            // get its box enabled again here.
            if (!box->isEnabled())
                box->setEnabled(true);
            box->show();
        }
    }
    noRaidLabel->setVisible(present == 0);
}

// Rebuilds the list from the levels the controller supports, cut down by the number of free disks.
// preferredLevel is selected again if it survives the filter; otherwise the combo ends with no
// selection and currentRaidType returns -1.
void ConfigurationAdvPage::fillRaidTypeCombo(uint8_t controller, int preferredLevel)
{
    if (raidTypeComboBox->count() > 0)
        raidTypeComboBox->clear();
    if (!g_api.HasController() || controller >= kMaxControllers) {
        raidTypeLabel->setText(tr("No available disks for creating RAID!"));
        raidTypeLabel->update();
        return;
    }
    uint8_t offered[kMaxOfferedLevels] = {};
    int offeredCount = g_api.GetSupportedRaidLevels(controller, offered);
    if (offeredCount > kMaxOfferedLevels)
        offeredCount = kMaxOfferedLevels;
    // With a null list the call is used just for its count of free disks.
    const int freeDisks = g_api.ListFreeDisks(controllerInfo[controller], nullptr);
    bool preselected = false;
    for (int i = 0; i < offeredCount; ++i) {
        const int level = offered[i];
        // The upper bound keeps the value usable as an index for the level text below, and it
        // matches the range that currentRaidType accepts when it reads the item back.
        if (level >= LEVEL_DELETE_ALL || !LevelAllowed(level, freeDisks))
            continue;
        // The level travels as item data because skipped levels shift the rows: if the first of
        // three offered levels is refused, row 0 holds the second one.
        raidTypeComboBox->addItem(SharedText(g_szRaidLevel[level]), level);
        if (!preselected && level == preferredLevel) {
            preselected = true;
            raidTypeComboBox->setCurrentIndex(raidTypeComboBox->count() - 1);
        }
    }
    FinishCombo(raidTypeComboBox, raidTypeLabel, tr("No suitable RAID type could be selected!"),
                tr("Select a RAID type:"));
    // Adding the first item to an empty combo makes Qt select row 0. Without this reset a level
    // nobody chose would look selected.
    if (!preselected)
        raidTypeComboBox->setCurrentIndex(-1);
}

void ConfigurationAdvPage::fillAddSpareCombo(uint8_t controller, int preferredSlot)
{
    if (addSpareComboBox->count() > 0)
        addSpareComboBox->clear();
    if (!g_api.HasController() || controller >= kMaxControllers) {
        addSpareLabel->setText(tr("No RAID!"));
        return;
    }
    const KVC61X_CONTROLLER_INFO& record = controllerInfo[controller];
    // A spare needs a free disk, so without one the list stays empty and the label gives that
    // reason instead of the one about unsuitable RAIDs.
    if (g_api.ListFreeDisks(record, nullptr) == 0) {
        addSpareLabel->setText(tr("No available free disks for adding spare disk!"));
        return;
    }
    RAID_LIST raids;
    const int present = g_api.GetRaidPorts(record.portInfo, &raids);
    bool preselected = false;
    for (int i = 0; i < present && i < kRaidSlotCount; ++i) {
        const uint8_t level = raids.raid[i].nLevel;
        // LARGE and RAID 0 are left out. A RAID 10 that the controller reports as RAID 1, as
        // fillRaidTable describes, passes as RAID 1.
        if (level != LEVEL_RAID1 && level != LEVEL_RAID3 && level != LEVEL_CLONE && level != LEVEL_RAID5)
            continue;
        QString name;
        g_api.CharsToString(raids.raid[i].szName, name, 40);
        addSpareComboBox->addItem(name, int(raids.slot[i]));
        if (!preselected && raids.slot[i] == preferredSlot) {
            preselected = true;
            addSpareComboBox->setCurrentIndex(addSpareComboBox->count() - 1);
        }
    }
    FinishCombo(addSpareComboBox, addSpareLabel, tr("No suitable RAID to add spare!"),
                tr("Select a RAID to add spare disk(s):"));
    if (!preselected)
        addSpareComboBox->setCurrentIndex(-1);
}

void ConfigurationAdvPage::fillDeleteSpareCombo(uint8_t controller, int preferredPort)
{
    if (deleteSpareComboBox->count() > 0)
        deleteSpareComboBox->clear();
    if (!g_api.HasController() || controller >= kMaxControllers) {
        deleteSpareLabel->setText(tr("No RAID!"));
        return;
    }
    RAID_LIST groups;
    const int count = g_api.GroupRaidMembers(controllerInfo[controller].portInfo, &groups);
    bool preselected = false;
    for (int i = 0; i < count && i < kRaidSlotCount; ++i) {
        QString name;
        g_api.CharsToString(groups.raid[i].szName, name, 40);
        // The entry is identified by its first member's port and page, packed as two bytes: port
        // 2, page 1 becomes the bytes 2 and 1. Preselection compares the port alone.
        const RAID_MEMBER first = groups.raid[i].member[0];
        QByteArray data;
        data.append(char(first.nPort));
        data.append(char(first.nPage));
        deleteSpareComboBox->addItem(name, data);
        if (!preselected && first.nPort == preferredPort) {
            preselected = true;
            deleteSpareComboBox->setCurrentIndex(deleteSpareComboBox->count() - 1);
        }
    }
    FinishCombo(deleteSpareComboBox, deleteSpareLabel, tr("No RAID has spare disk!"),
                tr("Select a RAID to delete spare disk(s):"));
    if (!preselected)
        deleteSpareComboBox->setCurrentIndex(-1);
}

// Turns the selected row back into a level. It gives -1 when nothing is selected, when the data is
// no number, or when the value is outside 0 to LEVEL_DELETE_ALL - 1, so a caller needs to test for
// -1 only.
int ConfigurationAdvPage::currentRaidType() const
{
    if (raidTypeComboBox->currentIndex() < 0)
        return -1;
    bool ok = false;
    const int level = raidTypeComboBox->currentData().toInt(&ok);
    return ok && level >= 0 && level < LEVEL_DELETE_ALL ? level : -1;
}

void ConfigurationAdvPage::hideSpareOptions(uint8_t controller)
{
    Q_UNUSED(controller);
    for (QRadioButton* radio : {addSpareRadio, deleteSpareRadio}) {
        if (radio->isChecked()) {
            // Qt refuses to uncheck the checked button of an auto-exclusive group, so exclusivity
            // is lifted for the moment of the uncheck and then restored.
            radio->setAutoExclusive(false);
            radio->setChecked(false);
            radio->setAutoExclusive(true);
        }
        radio->hide();
    }
}

void ConfigurationAdvPage::resetAfterApply()
{
    // The job has gone to the worker; the password box it unchecks below
    // defends no ticked RAID any more.
    nDeleteRaidCount = 0;
    raidTypeComboBox->setCurrentIndex(-1);
    // Each uncheck emits toggled and runs slotDeleteRaidSelectionChanged at once. The flag is
    // raised around the whole loop so that the slot can tell this reset from a click.
    bUpdatingDeleteList = 1;
    for (QCheckBox* box : deleteRaidCheckBoxes) {
        // isHidden looks at the box's own state, whereas isVisible would also be false whenever a
        // parent is not on screen.
        if (!box->isHidden() && box->isChecked())
            box->setChecked(false);
        box->setEnabled(false);
    }
    bUpdatingDeleteList = 0;
    // Disk boxes are disabled but keep their ticks. slotSelectDisk counts a box only if it is
    // enabled and ticked, so these no longer count, and resetDiskMap removes the ticks at the next
    // full repaint.
    for (QCheckBox* box : diskCheckBoxes)
        box->setEnabled(false);
    passwordEdit->clear();
    passwordGroupBox->setChecked(false);
    passwordGroupBox->setEnabled(false);
    // Comes last, since unchecking boxes above can run slots that set the button state themselves.
    setApplyAndCancelEnabled(false);
}
