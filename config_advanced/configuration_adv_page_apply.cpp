// The password rules and Apply: the job is checked against the page's rules,
// confirmed, announced to the main window and handed to the worker. Every
// refusal leaves the page as it was.

#include <algorithm>
#include <cstring>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "config_advanced/configuration_adv_page.h"
#include "controller/kvraid_api.h"
#include "shell/config_page_widgets.h"
#include "shell/message_box.h"
#include "texts/shared_texts.h"

namespace {

// Bounds the entries written per job. The count in a controller record can be larger, so
// buildDeletionJob caps by it and the create branch refuses a volume above it.
constexpr int kMemberEntries = 5;
constexpr int kPasswordLength = 8;

// Zeroes a buffer that held a password, in a way the compiler keeps.
void Wipe(void* data, size_t size)
{
    // Writes through a volatile pointer count as visible effects, so they stay even though nothing
    // reads the buffer afterwards.
    volatile unsigned char* p = static_cast<volatile unsigned char*>(data);
    while (size--)
        *p++ = 0;
}

// The typed password as the controller keeps it: its 8-bit characters,
// zero-filled to 8 bytes. The edit holds at most 8.
void PasswordBytes(const QString& text, uint8_t out[kPasswordLength])
{
    // The zero fill lets passwords be compared over all 8 bytes: "abc" becomes 61 62 63 followed
    // by five zero bytes.
    std::memset(out, 0, kPasswordLength);
    QByteArray bytes = text.toLatin1();
    std::memcpy(out, bytes.constData(), size_t(std::min<qsizetype>(bytes.size(), kPasswordLength)));
    // The temporary array is cleared before its destructor frees the memory.
    Wipe(bytes.data(), size_t(bytes.size()));
}

bool SameRaid(const DISK_PAGE_RAID& recorded, const RAID_PORT& raid)
{
    // Name and id must both match. The comparison covers the full fields, so bytes behind a
    // terminator count too.
    return std::memcmp(recorded.szRaidName, raid.szName, sizeof raid.szName) == 0
           && std::memcmp(recorded.szRaidId, raid.szId, sizeof raid.szId) == 0;
}

}  // namespace

// --- the password box ------------------------------------------------------------

void ConfigurationAdvPage::slotPasswordGroupBoxTriggered(bool bChecked)
{
    // For a new RAID the box is a free choice. For a deletion it follows the ticked RAIDs and
    // cannot be switched off while one of them has a password.
    if (createRaidRadio->isChecked()) {
        if (bChecked) {
            if (currentRaidType() == -1)
                return;
            // A password must now be typed.
            passwordEdit->clear();
            setApplyAndCancelEnabled(false);
        } else {
            // Clearing comes before enabling: should the change reach slotPasswordChanged, its
            // empty-text branch disables the buttons, and the enabling below must have the last
            // word.
            passwordEdit->clear();
            if (newVolumeReady())
                setApplyAndCancelEnabled(true);
        }
        return;
    }
    if (bChecked || nDeleteRaidCount <= 0)
        return;
    uint8_t hasPassword = 0;
    // The null argument leaves the password out, since only the flag matters here;
    // slotConfigureRaid asks for the bytes as well.
    if (g_api.CheckRaidPasswords(controllerRecord().portInfo, nDeleteRaids, std::min(nDeleteRaidCount, 5),
                                 &hasPassword, nullptr)
        && hasPassword) {
        // Runs this slot again with true, which does nothing here.
        passwordGroupBox->setChecked(true);
        warn(SharedText(g_szConfigMessage[1]));
    }
}

void ConfigurationAdvPage::slotPasswordChanged(QString szPassword)
{
    // An empty field disables Apply in both modes, which is why switching the box off for a new
    // RAID has to enable the buttons itself.
    if (szPassword.isEmpty()) {
        setApplyAndCancelEnabled(false);
        return;
    }
    // One refused character discards the whole text, not just that character, and the buttons are
    // not enabled on this pass.
    for (const QChar c : szPassword) {
        if (!IsPasswordChar(c)) {
            warn(PasswordAlphabetWarning());
            passwordEdit->clear();
            return;
        }
    }
    // A typed password alone is not enough for a new RAID; the volume must be ready too. For a
    // deletion any accepted text enables Apply, and whether it matches is decided in
    // slotConfigureRaid.
    if (createRaidRadio->isChecked()) {
        if (newVolumeReady())
            setApplyAndCancelEnabled(true);
    } else if (!applyButton->isEnabled()) {
        setApplyAndCancelEnabled(true);
    }
}

// --- Apply ---------------------------------------------------------------------------

bool ConfigurationAdvPage::buildDeletionJob(RAID_VOLUME jobs[kRaidSlotCount], RAID_DELETEINFO& info) const
{
    // Each ticked RAID fills jobs[i] and the entries of info at the same index. Only used entries
    // are written, so the caller must pass both zeroed.
    const CONTROLLER_PORT_INFO& record = controllerRecord().portInfo;
    const int raids = std::clamp<int>(nDeleteRaidCount, 0, kRaidSlotCount);
    for (int i = 0; i < raids; ++i) {
        // A bad slot number ends the build with earlier entries already filled, so on false the
        // caller must drop both structures.
        const int slot = nDeleteRaids[i];
        if (slot < 0 || slot >= kRaidSlotCount)
            return false;
        const RAID_PORT& raid = record.raid[slot];
        RAID_VOLUME& job = jobs[i];
        RAID_DELETE_DISKS& disks = info.raid[i];
        int k = 0;
        // One index k serves the job and the disk description, keeping them parallel. With three
        // members and one spare, the members take 0 to 2, the spare takes 3, and k ends at 4.
        auto enter = [&](uint8_t port, uint8_t page, uint32_t size, uint32_t start) {
            // A RAID holds at most five disks; a damaged record naming more
            // enters no more.
            if (k >= kMemberEntries)
                return;
            job.memberPort[k] = port;
            job.memberPage[k] = page;
            job.memberSize[k] = size;
            job.memberStart[k] = start;
            const DISK_PORT& disk = record.disk[port];
            std::memcpy(disks.szModel[k], disk.szModel, sizeof disks.szModel[k]);
            std::memcpy(disks.szSerial[k], disk.szSerial, sizeof disks.szSerial[k]);
            disks.port[k] = port;
            disks.page[k] = page;
            ++k;
        };
        const int entries = std::min<int>(raid.nMemberCount, kMemberEntries);
        for (int j = 0; j < entries; ++j) {
            const RAID_MEMBER member = raid.member[j];
            // The port is range-checked before it indexes the disk array. A skipped entry leaves
            // no gap, because k advances only when something is entered.
            if (member.nByte0 != 1 || member.nPort >= kPortCount || member.nPage > 1
                || record.disk[member.nPort].nState != DISK_RAID_PAGES)
                continue;
            enter(member.nPort, member.nPage, member.nSize, member.nStart);
        }
        // Spares are found by scanning the disks for a spare page that records this RAID's name
        // and id. They are entered after the members, with size and start 0. A disk gives at most
        // one spare entry, page 0 being tried first.
        for (uint8_t port = 0; port < kPortCount; ++port) {
            const DISK_PORT& disk = record.disk[port];
            if (disk.nState != DISK_RAID_PAGES)
                continue;
            if (disk.page[0].nRole == PAGE_SPARE && SameRaid(disk.pageRaid[0], raid))
                enter(port, 0, 0, 0);
            else if (disk.page[1].nRole == PAGE_SPARE && SameRaid(disk.pageRaid[1], raid))
                enter(port, 1, 0, 0);
        }
        // A recorded level of LEVEL_DELETE_ALL or above is sent as 0.
        job.nLevel = raid.nLevel < LEVEL_DELETE_ALL ? raid.nLevel : 0;
        // Counts what was really entered, spares included, while info.memberCount keeps the
        // recorded number. Three recorded members plus one spare give 4 here and 3 there.
        job.nMemberCount = uint8_t(k);
        job.nTotalCapacity = raid.nCapacity;
        info.diskCount[i] = uint8_t(k);
        std::memcpy(info.szRaidName[i], raid.szName, sizeof info.szRaidName[i]);
        std::memcpy(info.szRaidId[i], raid.szId, sizeof info.szRaidId[i]);
        info.memberCount[i] = raid.nMemberCount;
    }
    return true;
}

void ConfigurationAdvPage::handOver(RAID_VOLUME jobs[kRaidSlotCount], int count, uint8_t configureType)
{
    // An earlier job still waiting for the device is given up; one past
    // that point ends first.
    configureRaidThread.giveUpAndWait();
    // The job data must be set before the start and only once the previous run has ended, hence
    // the wait above.
    configureRaidThread.setConfigureData(nController, jobs, count, nullptr, 0, configureType);
    configureRaidThread.start(QThread::InheritPriority);
    // As a parameter jobs is only a pointer, so the size is spelled out. All slots are cleared,
    // whatever count says, as a create job may carry a password.
    Wipe(jobs, sizeof(RAID_VOLUME) * kRaidSlotCount);
    resetAfterApply();
}

void ConfigurationAdvPage::slotConfigureRaid()
{
    const QString title = SharedText(g_szCommonText[TEXT_ADVANCED_CONFIG]);
    if (g_api.IsConfiguring()) {
        warn(SharedText(g_szConfigMessage[0]));
        return;
    }
    RAID_VOLUME jobs[kRaidSlotCount];
    // buildDeletionJob and the single-job branches fill only part of the array, so the rest has to
    // be zero.
    std::memset(jobs, 0, sizeof jobs);
    // No is the preselected button, and every answer other than Yes counts as a refusal.
    auto confirmed = [&](const QString& text) {
        return ShowMessageBox(QMessageBox::Information, this, title, text, QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No)
               == QMessageBox::Yes;
    };

    if (deleteRaidRadio->isChecked()) {
        if (nDeleteRaidCount <= 0) {
            warn(tr("No RAID is selected for removal."));
            return;
        }
        // The cap keeps the count within jobs, and the same number goes to the password check, the
        // announcement and the worker.
        const int raids = std::min(nDeleteRaidCount, kRaidSlotCount);
        const CONTROLLER_PORT_INFO& record = controllerRecord().portInfo;
        uint8_t hasPassword = 0;
        uint8_t password[kPasswordLength] = {};
        // RAIDs of different passwords were refused when they were ticked.
        if (!g_api.CheckRaidPasswords(record, nDeleteRaids, raids, &hasPassword, password))
            return;
        // When no ticked RAID has a password, whatever stands in the field is ignored.
        if (hasPassword) {
            const QString typed = passwordEdit->text();
            if (typed.isEmpty()) {
                Wipe(password, sizeof password);
                warn(SharedText(g_szConfigMessage[3]));
                return;
            }
            uint8_t buffer[kPasswordLength];
            PasswordBytes(typed, buffer);
            const bool matches = std::memcmp(buffer, password, sizeof buffer) == 0
                                 || std::memcmp(buffer, record.overridePassword, sizeof buffer) == 0;
            // Cleared before the result is looked at, so both outcomes leave no typed bytes in the
            // buffer.
            Wipe(buffer, sizeof buffer);
            if (!matches) {
                Wipe(password, sizeof password);
                warn(SharedText(g_szConfigMessage[4]));
                return;
            }
        }
        // Cleared before the question, which may stay open for as long as the user likes.
        Wipe(password, sizeof password);
        if (!confirmed(tr("Deleting RAID will result in the specified volumes being deleted and the data will be "
                          "lost.\nDo you want to continue it?")))
            return;
        RAID_DELETEINFO info;
        std::memset(&info, 0, sizeof info);
        if (!buildDeletionJob(jobs, info))
            return;
        // The announcement comes before handOver, which zeroes jobs and resets the page. info
        // lives only in this block, so receivers may use the pointer only during the emission.
        emit showProgressMessage(nullptr, raids, &info, 4);
        handOver(jobs, raids, 4);
        return;
    }

    if (createRaidRadio->isChecked()) {
        const int members = newVolume.nMemberCount;
        if (members == 0 || members > kMemberEntries || newVolume.nLevel >= LEVEL_DELETE_ALL)
            return;
        // The level sent for RAID 10 is also RAID 1, told apart by having four or more members, so
        // a RAID 1 of four disks would be taken for a RAID 10.
        if (newVolume.nLevel == LEVEL_RAID1 && members > 2) {
            ShowMessageBox(QMessageBox::Information, this, title,
                           tr("Too many disks are selected for building RAID 1. Please exactly select 2 disks for "
                              "building RAID 1."),
                           QMessageBox::Ok, QMessageBox::NoButton);
            return;
        }
        // Together with the limit of five members, only four disks pass: two or three are too few
        // and five is odd.
        if (newVolume.nLevel == LEVEL_RAID10 && (members < 4 || members % 2 != 0)) {
            ShowMessageBox(QMessageBox::Information, this, title,
                           tr("Please choose at least 4 disks for RAID 10 and the number of the disks should be a "
                              "multiple of two."),
                           QMessageBox::Ok, QMessageBox::NoButton);
            return;
        }
        // A box that is ticked but disabled counts as no password.
        const bool passwordGiven = passwordGroupBox->isEnabled() && passwordGroupBox->isChecked();
        if (passwordGiven && passwordEdit->text().isEmpty()) {
            warn(tr("Please enter the password for this newly created RAID before doing the RAID configuration."));
            return;
        }
        if (!confirmed(tr("Specifying a RAID configuration will result in the volumes on the specified disks being "
                          "deleted and the data will be lost.\nDo you want to continue it?")))
            return;
        // The level and password are changed in a copy, so newVolume stays as the page shows it if
        // a later check refuses.
        jobs[0] = newVolume;
        // The controller takes a RAID 10 as a RAID 1 of four or more members.
        if (jobs[0].nLevel == LEVEL_RAID10)
            jobs[0].nLevel = LEVEL_RAID1;
        std::memset(jobs[0].password, 0, sizeof jobs[0].password);
        if (passwordGiven) {
            const QString typed = passwordEdit->text();
            // PasswordBytes would silently cut a longer text to 8 bytes, so it is refused first.
            if (typed.size() > kPasswordLength) {
                warn(SharedText(g_szConfigMessage[5]));
                return;
            }
            uint8_t buffer[kPasswordLength];
            PasswordBytes(typed, buffer);
            std::memcpy(jobs[0].password, buffer, sizeof buffer);
            Wipe(buffer, sizeof buffer);
        }
        // A count of -1 and a null info mark a job that deletes no RAID. The type, 3 here and 4
        // for a deletion, must match the one given to handOver.
        emit showProgressMessage(&jobs[0], -1, nullptr, 3);
        handOver(jobs, 1, 3);
        return;
    }

    // The spare options are never offered; their jobs are kept as they are.
    const bool addSpare = addSpareRadio->isChecked();
    if (!addSpare && !deleteSpareRadio->isChecked())
        return;
    // An empty volume means no spare has been chosen, so there is nothing to confirm.
    if (newVolume.nMemberCount == 0)
        return;
    const QString question =
        addSpare ? tr("This configuration will add the selected spare disk(s) to the specified RAID. The spare "
                      "disk(s) just act as the backup disk and will be used to rebuild the data when a member disk "
                      "of the RAID is damaged or unplugged.\nDo you want to do the configuration?")
                 : tr("This configuration will delete the specified spare disk(s) from the RAID. It will result in "
                      "the volumes on the specified disks being deleted and the data will be lost.\nDo you want to "
                      "continue it?");
    if (!confirmed(question))
        return;
    jobs[0] = newVolume;
    const uint8_t type = addSpare ? 5 : 6;
    emit showProgressMessage(&jobs[0], -1, nullptr, type);
    handOver(jobs, 1, type);
}
