// Choosing the disks and the capacity of a new RAID: the ticked disks become
// the members of the new volume, each placed in the free room of its disk;
// the slider (whole GB) and the spin box (GB) set the member size on the
// segment the user pressed. Only the rows whose picture changes are
// repainted, each on the line its disk chart records.

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

#include "config_advanced/configuration_adv_page.h"
#include "controller/kvraid_api.h"
#include "shell/disk_chart.h"

namespace {

constexpr int kMemberEntries = 5;
// Sizes are kept in units of 1/32 GB, which is where the factor 0.03125 below comes from: 100
// units are 3.125 GB. The 64-bit type keeps differences of 32-bit unsigned sizes from wrapping
// around.
constexpr int64_t kUnitsPerGb = 32;
// The page placeOnDisk reports for a disk whose both pages hold areas.
constexpr uint8_t kBothPages = 0xFF;

// The fewest members a level needs; above any count for a level the page
// cannot build.
int LeastMembers(int level)
{
    switch (level) {
    case LEVEL_LARGE:
        return 1;
    case LEVEL_RAID0:
    case LEVEL_RAID1:
    case LEVEL_CLONE:
        return 2;
    case LEVEL_RAID3:
    case LEVEL_RAID5:
        return 3;
    case LEVEL_RAID10:
        return 4;
    default:
        // Gives 6, which no selection of up to five members reaches, so Apply stays off for such a
        // level.
        return kMemberEntries + 1;
    }
}

bool Contains(const int* ports, int count, int port)
{
    for (int i = 0; i < count; ++i) {
        if (ports[i] == port)
            return true;
    }
    return false;
}

}  // namespace

int ConfigurationAdvPage::memberOfPort(uint8_t port) const
{
    const int count = std::min<int>(newVolume.nMemberCount, kMemberEntries);
    for (int k = 0; k < count; ++k) {
        if (newVolume.memberPort[k] == port)
            return k;
    }
    return -1;
}

// The combo's level must equal the volume's, so a volume started under another level does not pass
// after the selection has changed.
bool ConfigurationAdvPage::newVolumeReady() const
{
    const int level = currentRaidType();
    return level != -1 && level == newVolume.nLevel && newVolume.nMemberCount >= LeastMembers(level)
           && newVolume.nMemberCount <= kMemberEntries && newVolume.nTotalCapacity != 0;
}

// Finds where a member would go and how much room it has. On a disk of 1000 units: empty gives
// page 0, start 0, room 999; a page 0 area of 400 gives page 1, start 400, room 599; a page 1 area
// starting at 600 gives page 0, start 0, room 600. False means no room, and page tells a full disk
// from one whose room is merely zero.
bool ConfigurationAdvPage::placeOnDisk(uint8_t port, uint8_t* page, uint32_t* start, int64_t* room) const
{
    if (port >= kPortCount)
        return false;
    const CONTROLLER_PORT_INFO& info = controllerRecord().portInfo;
    uint8_t pages = 0;
    uint32_t used[2] = {};
    uint32_t starts[2] = {};
    g_api.GetDiskCapacityInfo(info, port, &pages, used, starts);
    const int64_t capacity = info.disk[port].nCapacity;
    // The last unit of a disk is never given to a member that ends the
    // disk's used space; before a page-1 area the member fills the gap.
    switch (pages & 3u) {
    case 0:
        *page = 0;
        *start = 0;
        *room = capacity - 1;
        break;
    case 1:
        *page = 1;
        *start = used[0];
        *room = capacity - int64_t(used[0]) - 1;
        break;
    case 2:
        *page = 0;
        *start = 0;
        *room = starts[1];
        break;
    default:
        *page = kBothPages;
        *room = 0;
        return false;
    }
    return *room > 0;
}

void ConfigurationAdvPage::repaintRow(uint8_t port, int member)
{
    if (port >= kPortCount)
        return;
    // The open segment is about to be redrawn and may change size or vanish, so the slider is
    // closed first.
    if (nSliderChartID != -1 && nSliderChartID / kDiskMapColumns == port)
        closeSlider();
    const int line = diskCharts[port][0]->displayRow();
    if (line < 0 || line >= kPortCount)
        return;
    if (member < 0)
        paintOfferLine(line, port);
    else
        paintMemberLine(line, port, member, false);
}

void ConfigurationAdvPage::closeSlider()
{
    nSliderChartID = -1;
    // Moving the slider to its minimum would run slotUpdateSpinBox and put a number into the box
    // that is cleared just below.
    bIgnoreValueChange = 1;
    capacitySlider->setValue(capacitySlider->minimum());
    bIgnoreValueChange = 0;
    capacitySlider->setEnabled(false);
    capacitySpinBox->clear();
    capacitySpinBox->setEnabled(false);
}

void ConfigurationAdvPage::finishSelection(const int* ports, int count)
{
    // Must come before closeSlider, which sets nSliderChartID to -1 and would leave the old
    // segment with its highlighted brush and pen.
    if (DiskChart* selected = chart(nSliderChartID)) {
        const bool stillChosen = Contains(ports, count, nSliderChartID / kDiskMapColumns);
        selected->setBrush(stillChosen ? NewVolumeBrush(false) : FreeAreaBrush(), false);
        selected->setPenStyle(2, Qt::SolidLine, true);
    }
    closeSlider();
    // The kept selection is replaced only here, at the end, because buildNewVolume finds added and
    // removed disks by comparing the new ticks with it.
    std::memset(nSelectedDisks, 0, sizeof nSelectedDisks);
    for (int i = 0; i < count; ++i)
        nSelectedDisks[i] = ports[i];
    nSelectedDiskCount = count;
}

// Adds one disk as the last member. Except for LARGE all members share one size: with members of
// 500, a disk with room for 800 joins with 500, while one with room for 300 pulls all members down
// to 300. A LARGE member takes the whole room of its own disk.
void ConfigurationAdvPage::addMember(uint8_t port)
{
    const int m = newVolume.nMemberCount;
    uint8_t page = 0;
    uint32_t start = 0;
    int64_t room = 0;
    // A disk without room takes no part.
    if (m >= kMemberEntries || !placeOnDisk(port, &page, &start, &room))
        return;
    const int64_t first = m > 0 ? int64_t(newVolume.memberSize[0]) : room;
    const bool shrink = newVolume.nLevel != LEVEL_LARGE && room < first;
    const int64_t size = newVolume.nLevel == LEVEL_LARGE || shrink ? room : first;
    newVolume.memberPort[m] = port;
    newVolume.memberPage[m] = page;
    newVolume.memberStart[m] = start;
    newVolume.memberSize[m] = uint32_t(std::min<int64_t>(size, UINT32_MAX));
    // The member's size and place must be stored before this call, since paintMemberLine reads
    // them. The index is passed along because nMemberCount does not include the new member yet.
    repaintRow(port, m);
    if (shrink) {
        for (int k = 0; k < m; ++k) {
            newVolume.memberSize[k] = newVolume.memberSize[m];
            repaintRow(newVolume.memberPort[k], k);
        }
    }
    // The count is raised before the capacity is computed and the table filled, as both work from
    // the finished volume.
    newVolume.nMemberCount = uint8_t(m + 1);
    newVolume.nTotalCapacity = g_api.CalcRaidCapacity(newVolume);
    fillRaidTable(false, nController, newVolume.nLevel, nullptr, 0);
}

// Copies the remaining members close together, so ports 0, 2, 3 without 2 become 0, 3. Their sizes
// stay as they are and do not grow back after an earlier shrink. nTotalCapacity is left at 0, and
// the caller has to compute it again.
void ConfigurationAdvPage::removeMember(uint8_t port)
{
    RAID_VOLUME fresh;
    std::memset(&fresh, 0, sizeof fresh);
    fresh.nLevel = newVolume.nLevel;
    const int count = std::min<int>(newVolume.nMemberCount, kMemberEntries);
    int j = 0;
    for (int k = 0; k < count; ++k) {
        if (newVolume.memberPort[k] == port)
            continue;
        fresh.memberPort[j] = newVolume.memberPort[k];
        fresh.memberSize[j] = newVolume.memberSize[k];
        fresh.memberPage[j] = newVolume.memberPage[k];
        fresh.memberStart[j] = newVolume.memberStart[k];
        ++j;
    }
    fresh.nMemberCount = uint8_t(j);
    newVolume = fresh;
    // Runs after the volume is replaced; member -1 draws the disk as a plain offer again.
    repaintRow(port, -1);
}

// Compares the ticked disks with the kept selection and applies the difference to newVolume: fewer
// disks remove members, more disks add one. It is called for each toggle of a box, so one new port
// at a time is expected.
void ConfigurationAdvPage::buildNewVolume(const int* ports, int count, uint8_t mode)
{
    count = std::clamp(count, 0, kPortCount);
    if (mode != 0) {
        // The spare options are never offered: their selection is only kept.
        finishSelection(ports, count);
        return;
    }
    const int old = std::clamp<int>(nSelectedDiskCount, 0, kPortCount);
    const int n = count;
    const bool large = newVolume.nLevel == LEVEL_LARGE;
    auto firstNewPort = [&]() -> int {
        for (int i = 0; i < n; ++i) {
            if (ports[i] >= 0 && ports[i] < kPortCount && !Contains(nSelectedDisks, old, ports[i]))
                return ports[i];
        }
        return -1;
    };

    if (n < old) {
        // Too few disks remain for a volume: one for a level other than LARGE, or none for LARGE.
        // The volume is dropped, the rows go back to offers and the table returns to the present
        // RAIDs.
        if ((n == 1 && !large) || (n == 0 && large)) {
            clearNewVolume();
            for (int i = 0; i < old; ++i)
                repaintRow(uint8_t(nSelectedDisks[i]), -1);
            fillRaidTable(true, nController, -1, nullptr, 0);
        } else if (n >= 1) {
            int previous[kPortCount];
            std::copy(nSelectedDisks, nSelectedDisks + old, previous);
            for (int i = 0; i < old; ++i) {
                if (!Contains(ports, n, previous[i]))
                    removeMember(uint8_t(previous[i]));
            }
            newVolume.nTotalCapacity = g_api.CalcRaidCapacity(newVolume);
            fillRaidTable(false, nController, newVolume.nLevel, nullptr, 0);
        }
    } else if (n == 1 && large) {
        const int port = firstNewPort();
        // No newly ticked disk was found, so the volume and the kept selection already match and
        // nothing is touched.
        if (port < 0)
            return;
        clearNewVolume();
        addMember(uint8_t(port));
    } else if (n >= 2) {
        const int port = firstNewPort();
        if (port < 0)
            return;
        // The first disk of a level other than LARGE becomes member 0 when
        // the second one is ticked.
        if (old == 1 && newVolume.nMemberCount == 0)
            addMember(uint8_t(nSelectedDisks[0]));
        addMember(uint8_t(port));
    }
    finishSelection(ports, n);
}

// Collects the ticked disks in port order, lets buildNewVolume update the volume, and then decides
// on Apply. The ticks are read afresh from all boxes, so the signal's own argument is not needed.
void ConfigurationAdvPage::slotSelectDisk(bool bChecked)
{
    Q_UNUSED(bChecked);
    int ports[kPortCount];
    int n = 0;
    for (int port = 0; port < kPortCount; ++port) {
        if (diskCheckBoxes[port]->isEnabled() && diskCheckBoxes[port]->isChecked())
            ports[n++] = port;
    }
    if (addSpareRadio->isChecked() || deleteSpareRadio->isChecked()) {
        buildNewVolume(ports, n, addSpareRadio->isChecked() ? 1 : 2);
        setApplyAndCancelEnabled(n >= 1);
        return;
    }
    buildNewVolume(ports, n, 0);
    const int level = newVolume.nLevel;
    bool enable = true;
    if (n == 1 && level == LEVEL_LARGE)
        enable = true;
    else if (n < LeastMembers(level))
        enable = false;
    else if (passwordGroupBox->isEnabled() && passwordGroupBox->isChecked() && passwordEdit->text().isEmpty())
        enable = false;
    setApplyAndCancelEnabled(enable);
}

// --- the capacity control ------------------------------------------------------

void ConfigurationAdvPage::slotShowSlider(int nDiskChartID)
{
    const int count = std::min<int>(newVolume.nMemberCount, kMemberEntries);
    if (count == 0 || nDiskChartID < 0 || nDiskChartID >= kDiskMapCharts)
        return;
    const int pressedPort = nDiskChartID / kDiskMapColumns;
    const bool large = newVolume.nLevel == LEVEL_LARGE;
    int selected = -1;
    int64_t room = -1;
    for (int k = 0; k < count; ++k) {
        uint8_t page = 0;
        uint32_t start = 0;
        int64_t memberRoom = 0;
        if (!placeOnDisk(newVolume.memberPort[k], &page, &start, &memberRoom) && page == kBothPages)
            return;
        if (selected < 0 && newVolume.memberPort[k] == pressedPort)
            selected = k;
        if (large) {
            if (selected == k) {
                room = memberRoom;
                break;
            }
        } else if (room < 0 || memberRoom < room) {
            room = memberRoom;
        }
    }
    if (selected < 0)
        return;
    const int64_t size = newVolume.memberSize[selected];
    if (!large && size > room)
        return;
    if (nDiskChartID == nSliderChartID)
        return;
    // Less than one whole GB of room gives the slider no step.
    if (room < kUnitsPerGb)
        return;

    const int line = g_api.ListFreeDisks(controllerRecord(), nullptr);
    // The slider counts whole GB, so the part of the room below one GB is kept aside and added to
    // each size. A room of 1007 units gives remainder 15, a slider maximum of 31 and a spin box
    // range from 1.46875 to 31.46875, and the top step still reaches the full room.
    nCapacityRemainder = int32_t(room % kUnitsPerGb);
    const double spinMinimum = double(kUnitsPerGb + nCapacityRemainder) * 0.03125;
    const double spinMaximum = double(room) * 0.03125;
    const int sliderMaximum = int(std::min<int64_t>(room / kUnitsPerGb, INT32_MAX));
    // A new bound that cuts off the present value makes Qt change that value and emit
    // valueChanged. The flag is raised for this case so that the change does not resize the
    // members.
    auto bound = [this](bool clamps, auto set) {
        if (clamps)
            bIgnoreValueChange = 1;
        set();
        bIgnoreValueChange = 0;
    };
    bound(capacitySpinBox->value() < spinMinimum, [&] { capacitySpinBox->setMinimum(spinMinimum); });
    bound(capacitySpinBox->value() > spinMaximum, [&] { capacitySpinBox->setMaximum(spinMaximum); });
    bound(capacitySlider->value() > sliderMaximum, [&] { capacitySlider->setMaximum(sliderMaximum); });

    capacitySpinBox->setEnabled(true);
    bIgnoreValueChange = 1;
    // Shows the present size without applying it: slotUpdateSlider sees the flag and returns. The
    // flag is lowered afterwards too, because an unchanged value emits nothing that would clear
    // it.
    capacitySpinBox->setValue(double(size) * 0.03125);
    bIgnoreValueChange = 0;
    capacitySpinBox->setGeometry(208, 118 + 43 * line, 80, 20);
    capacitySpinBox->show();

    capacitySlider->setEnabled(true);
    bIgnoreValueChange = 1;
    capacitySlider->setValue(int(size / kUnitsPerGb));
    bIgnoreValueChange = 0;
    capacitySlider->setGeometry(295, 118 + 43 * line, 284, 20);
    capacitySlider->show();

    // Gives the formerly edited segment its normal look back, which has to happen while
    // nSliderChartID still names it.
    if (DiskChart* previous = chart(nSliderChartID)) {
        previous->setBrush(NewVolumeBrush(false), false);
        previous->setPenStyle(2, Qt::SolidLine, true);
    }
    nSliderChartID = nDiskChartID;
    DiskChart* current = chart(nDiskChartID);
    current->setBrush(NewVolumeBrush(true), false);
    current->setPenStyle(3, Qt::DashDotLine, true);
}

// Qt emits actionTriggered when the slider position has moved but value has not yet followed, so a
// difference between them shows that valueChanged is about to come. The flag set here is used up
// in slotUpdateSlider.
void ConfigurationAdvPage::slotSliderActionTriggered(int action)
{
    // Page steps and jumps apply at once; a step that does not move the
    // slider leaves nothing pending.
    if (action >= QAbstractSlider::SliderPageStepAdd && action <= QAbstractSlider::SliderToMaximum
        && capacitySlider->sliderPosition() != capacitySlider->value())
        bSliderActionPending = 1;
}

// Carries a slider move over to the spin box: value 10 with remainder 15 shows 10.46875. Setting
// the box runs slotUpdateSlider with the ignore flag up, and there a pending page step or jump is
// applied to the volume.
void ConfigurationAdvPage::slotUpdateSpinBox(int nValue)
{
    if (bIgnoreValueChange) {
        bIgnoreValueChange = 0;
        return;
    }
    bIgnoreValueChange = 1;
    capacitySpinBox->setValue(double(float(nValue) + float(nCapacityRemainder) * 0.03125f));
    bIgnoreValueChange = 0;
    // Cleared only after setValue, because slotUpdateSlider reads it during that call. Clearing it
    // here also covers a spin box value that did not change and so sent no signal.
    bSliderActionPending = 0;
}

// A value entered in the spin box moves the slider to its whole GB, 10.9 to 10, and is applied at
// once. With the ignore flag up the change came from code, and the volume is updated only if a
// slider action is pending.
void ConfigurationAdvPage::slotUpdateSlider(double dValue)
{
    if (bIgnoreValueChange) {
        if (bSliderActionPending) {
            bSliderActionPending = 0;
            slotUpdateRaidInfo();
        }
        bIgnoreValueChange = 0;
        return;
    }
    bIgnoreValueChange = 1;
    capacitySlider->setValue(int(std::trunc(dValue)));
    bIgnoreValueChange = 0;
    slotUpdateRaidInfo();
}

void ConfigurationAdvPage::slotUpdateRaidInfo()
{
    // Without a segment being edited there is no member to size.
    DiskChart* edited = chart(nSliderChartID);
    if (!edited)
        return;
    const int64_t wholeGb = int64_t(std::trunc(capacitySpinBox->value()));
    // The fraction in the box is replaced by the kept remainder: 10.9 GB with remainder 15 becomes
    // 10 * 32 + 15 = 335 units. The clamp keeps the result within the 32-bit size field.
    const int64_t size = std::clamp<int64_t>(wholeGb * kUnitsPerGb + nCapacityRemainder, 0, UINT32_MAX);
    const int editedPort = nSliderChartID / kDiskMapColumns;
    const int count = std::min<int>(newVolume.nMemberCount, kMemberEntries);
    for (int k = 0; k < count; ++k) {
        // A LARGE volume resizes just the edited disk, while other levels set all members to the
        // same size.
        if (newVolume.nLevel != LEVEL_LARGE || newVolume.memberPort[k] == editedPort)
            newVolume.memberSize[k] = uint32_t(size);
    }
    newVolume.nTotalCapacity = g_api.CalcRaidCapacity(newVolume);
    // The selection is not empty while a segment is being edited, so this takes the preview path,
    // which keeps the ticks and redraws the members on their lines with the edited one still
    // highlighted.
    fillDiskMap(false, nController, newVolume.nLevel, nSelectedDisks, nSelectedDiskCount, 0, 0, 0);
    fillRaidTable(false, nController, newVolume.nLevel, nullptr, 0);
}
