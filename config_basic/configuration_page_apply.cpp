// Apply of the basic configuration page: the checks in their fixed order,
// the confirmation, and one of the two jobs (one new RAID from the last
// preview, or the deletion of every RAID with the disks that carry it),
// announced to the main window and handed to the page's worker.

#include <cstring>

#include <string.h>   // explicit_bzero

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include "config_basic/configuration_page.h"
#include "controller/kvraid_api.h"
#include "shell/config_page_widgets.h"
#include "shell/message_box.h"
#include "texts/shared_texts.h"

namespace {

// Limits both the RAIDs in one job and the disks entered for one RAID.
constexpr int kJobSlots = ConfigureRaidThread::kMaxVolumes;

// The job's buffers live only during Apply and hold the password: they are
// zeroed on every way out.
struct JobBuffers {
    JobBuffers()
    {
        // collectDeleteAllJob and applyCreateJob fill only the entries they use, so the rest must
        // start as zeros.
        std::memset(volumes, 0, sizeof volumes);
        std::memset(&deleteInfo, 0, sizeof deleteInfo);
    }
    ~JobBuffers()
    {
        // A plain memset on an object about to end may be optimized away; explicit_bzero is not.
        explicit_bzero(volumes, sizeof volumes);
        explicit_bzero(&deleteInfo, sizeof deleteInfo);
    }
    JobBuffers(const JobBuffers&) = delete;
    JobBuffers& operator=(const JobBuffers&) = delete;

    RAID_VOLUME volumes[kJobSlots];
    RAID_DELETEINFO deleteInfo;
};

void WipeText(QString& text)
{
    text.fill(QChar(0));
    text.clear();
}

// Whether disk port p's page records the RAID as the one it is a spare of.
bool IsSpareOf(const DISK_PORT& disk, int page, const RAID_PORT& raid)
{
    // Name and ID must both match. The comparison covers the full fixed-size fields, so bytes
    // after a terminating zero count too.
    return disk.page[page].nRole == PAGE_SPARE
           && std::memcmp(disk.pageRaid[page].szRaidName, raid.szName, sizeof raid.szName) == 0
           && std::memcmp(disk.pageRaid[page].szRaidId, raid.szId, sizeof raid.szId) == 0;
}

}  // namespace

void ConfigurationPage::warn(const QString& text)
{
    ShowMessageBox(QMessageBox::Warning, this, SharedText(g_szCommonText[TEXT_BASIC_CONFIG]), text, QMessageBox::Ok,
                   QMessageBox::NoButton);
}

bool ConfigurationPage::confirm(const QString& text)
{
    // Any answer other than Yes counts as a refusal.
    return ShowMessageBox(QMessageBox::Information, this, SharedText(g_szCommonText[TEXT_BASIC_CONFIG]), text,
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

bool ConfigurationPage::typedPassword(uint8_t password[8]) const
{
    // Shorter passwords are padded with zeros, which the 8-byte comparison in applyDeleteAllJob
    // relies on: three characters give three codes and five zero bytes. An empty text passes as
    // eight zeros, so callers test for emptiness first.
    std::memset(password, 0, 8);
    QString text = passwordLineEdit->text();
    // A longer text fails before the loop starts, which keeps i within the 8 bytes of password.
    bool valid = text.size() <= 8;
    for (int i = 0; valid && i < text.size(); ++i) {
        valid = IsPasswordChar(text[i]);
        if (valid)
            password[i] = static_cast<uint8_t>(text[i].unicode());
    }
    WipeText(text);
    // Characters accepted before the bad one are already in the buffer and are wiped.
    if (!valid)
        explicit_bzero(password, 8);
    return valid;
}

void ConfigurationPage::slotConfigureRaid()
{
    if (g_api.IsConfiguring()) {
        warn(SharedText(g_szConfigMessage[0]));
        return;
    }
    // Created only after the busy check and kept until the slot returns, so the buffers are still
    // filled while the signal is emitted and handOver runs.
    JobBuffers job;
    QRadioButton* deleteAll = raidTypeRadios[kDeleteAll];
    if (deleteAll->isEnabled() && deleteAll->isChecked())
        applyDeleteAllJob(job.volumes, job.deleteInfo);
    else
        applyCreateJob(job.volumes);
}

void ConfigurationPage::applyCreateJob(RAID_VOLUME volumes[])
{
    bool passwordGiven = false;
    if (passwordGroupBox->isEnabled() && passwordGroupBox->isChecked()) {
        // The missing password is reported before the confirmation, so the user is not asked about
        // a job that cannot go ahead.
        if (passwordLineEdit->text().isEmpty()) {
            warn(tr("Please enter the password for this newly created RAID before doing the RAID configuration."));
            return;
        }
        passwordGiven = true;
    }
    if (!confirm(tr("Specifying a basic RAID configuration will result in all previous volumes being deleted and "
                    "the data will be lost.\nDo you want to continue it?")))
        return;
    if (newVolume.nMemberCount == 0)
        return;
    // The level is changed in the copy, so newVolume keeps its own. A RAID 10 of four disks goes
    // out as LEVEL_RAID1 with nMemberCount 4.
    volumes[0] = newVolume;
    // The controller tells RAID 10 from RAID 1 by the member count.
    if (volumes[0].nLevel == LEVEL_RAID10)
        volumes[0].nLevel = LEVEL_RAID1;
    if (passwordGiven) {
        // typedPassword refuses long texts too, but then the user would be told about wrong
        // characters instead of the length.
        if (passwordLineEdit->text().size() > 8) {
            warn(SharedText(g_szConfigMessage[5]));
            return;
        }
        uint8_t password[8];
        if (!typedPassword(password)) {
            // Only typing is checked as it happens; nothing else reaches the
            // controller.
            warn(PasswordAlphabetWarning());
            return;
        }
        std::memcpy(volumes[0].password, password, sizeof password);
        // Only the local copy is wiped here; the one in volumes[0] is wiped when JobBuffers ends.
        explicit_bzero(password, sizeof password);
    }
    // Emitted before handOver starts the worker, so directly connected receivers learn of the job
    // before it can report a result. The -1 and the null pointer mean that nothing is listed for
    // deletion.
    emit showProgressMessage(&volumes[0], -1, nullptr, CONFIGURE_BASIC_CREATE);
    handOver(volumes, 1, CONFIGURE_BASIC_CREATE);
}

void ConfigurationPage::applyDeleteAllJob(RAID_VOLUME volumes[], RAID_DELETEINFO& deleteInfo)
{
    const CONTROLLER_PORT_INFO& info = controllerRecord().portInfo;
    uint8_t hasPassword = 0;
    uint8_t raidPassword[8] = {};
    // A negative answer ends Apply without a message and before anything is handed over.
    if (!g_api.CheckRaidPasswords(info, nullptr, 0, &hasPassword, raidPassword))
        return;
    if (hasPassword) {
        if (passwordLineEdit->text().isEmpty()) {
            warn(SharedText(g_szConfigMessage[3]));
            explicit_bzero(raidPassword, sizeof raidPassword);
            return;
        }
        uint8_t typed[8];
        // Either the RAIDs' password or the controller's override password is accepted. All 8
        // bytes are compared, padding included, so the beginning of a longer password does not
        // match.
        const bool accepted = typedPassword(typed)
                              && (std::memcmp(typed, raidPassword, 8) == 0
                                  || std::memcmp(typed, info.overridePassword, 8) == 0);
        // Both buffers are wiped before a message box opens, so the passwords do not stay in them
        // while it waits for the user.
        explicit_bzero(typed, sizeof typed);
        explicit_bzero(raidPassword, sizeof raidPassword);
        if (!accepted) {
            warn(SharedText(g_szConfigMessage[4]));
            return;
        }
    }
    if (!confirm(tr("Selecting <DELETE ALL RAID(s)> will result in all previous volumes being deleted and the data "
                    "will be lost.\nDo you want to continue it?")))
        return;
    const int count = collectDeleteAllJob(volumes, deleteInfo);
    // RAIDs may be present and still give no entry, when none of their disks can be used.
    if (count == 0) {
        warn(tr("Detect no RAID!"));
        return;
    }
    emit showProgressMessage(nullptr, count, &deleteInfo, CONFIGURE_BASIC_DELETE);
    handOver(volumes, count, CONFIGURE_BASIC_DELETE);
}

int ConfigurationPage::collectDeleteAllJob(RAID_VOLUME volumes[], RAID_DELETEINFO& deleteInfo) const
{
    const CONTROLLER_PORT_INFO& info = controllerRecord().portInfo;
    // n counts entries, not slots, so the job has no gaps: RAIDs in slots 0 and 2 become entries 0
    // and 1.
    int n = 0;
    for (int slot = 0; slot < kRaidSlotCount && n < kJobSlots; ++slot) {
        const RAID_PORT& raid = info.raid[slot];
        if (raid.nPresence != RAID_PRESENT)
            continue;
        RAID_VOLUME& volume = volumes[n];
        RAID_DELETE_DISKS& disks = deleteInfo.raid[n];
        int k = 0;
        // A disk beyond the fifth does not fit the volume or the record; only
        // a damaged record names one.
        auto enter = [&](int port, uint8_t page, uint32_t size, uint32_t start) {
            if (k >= kJobSlots)
                return;
            const DISK_PORT& disk = info.disk[port];
            volume.memberPort[k] = static_cast<uint8_t>(port);
            volume.memberPage[k] = page;
            volume.memberSize[k] = size;
            volume.memberStart[k] = start;
            std::memcpy(disks.szModel[k], disk.szModel, sizeof disk.szModel);
            std::memcpy(disks.szSerial[k], disk.szSerial, sizeof disk.szSerial);
            disks.port[k] = static_cast<uint8_t>(port);
            disks.page[k] = page;
            ++k;
        };
        // The count comes from the record, so it is limited before it is used to walk raid.member.
        const int members = raid.nMemberCount < kJobSlots ? raid.nMemberCount : kJobSlots;
        for (int m = 0; m < members; ++m) {
            const RAID_MEMBER member = raid.member[m];
            // The port is tested before it indexes info.disk, and the order of the conditions
            // ensures this. Members on a disk without RAID pages are skipped.
            if (member.nByte0 != 1 || member.nPort >= kPortCount || member.nPage > 1
                || info.disk[member.nPort].nState != DISK_RAID_PAGES)
                continue;
            enter(member.nPort, member.nPage, member.nSize, member.nStart);
        }
        // Spares are found through the disks' own pages, so every port is searched. They are
        // entered after the members, with size and start 0.
        for (int port = 0; port < kPortCount; ++port) {
            const DISK_PORT& disk = info.disk[port];
            if (disk.nState != DISK_RAID_PAGES)
                continue;
            // Page 0 is tried first and page 1 only if it does not match, so this search enters a
            // disk at most once for a RAID.
            if (IsSpareOf(disk, 0, raid))
                enter(port, 0, 0, 0);
            else if (IsSpareOf(disk, 1, raid))
                enter(port, 1, 0, 0);
        }
        // Nothing was written to entry n in this case, and n stays put, so the next RAID can use
        // it.
        if (k == 0)
            continue;
        volume.nLevel = raid.nLevel;
        // This count includes the spares, while memberCount below keeps the RAID's own figure. A
        // RAID 5 of three usable members and one spare gives nMemberCount and diskCount 4, but
        // memberCount 3.
        volume.nMemberCount = static_cast<uint8_t>(k);
        volume.nTotalCapacity = raid.nCapacity;
        std::memcpy(deleteInfo.szRaidName[n], raid.szName, sizeof raid.szName);
        std::memcpy(deleteInfo.szRaidId[n], raid.szId, sizeof raid.szId);
        deleteInfo.memberCount[n] = raid.nMemberCount;
        deleteInfo.diskCount[n] = static_cast<uint8_t>(k);
        ++n;
    }
    return n;
}

void ConfigurationPage::handOver(const RAID_VOLUME volumes[], int count, int type)
{
    // An earlier job still waiting for the device is given up; one past
    // that point ends first.
    configureRaidThread.giveUpAndWait();
    // The data may be replaced only once the worker has stopped, and QThread::start does nothing
    // on a thread that is still running, so the wait has to come first.
    configureRaidThread.setConfigureData(nCurrentController, volumes, count, nullptr, 0, type);
    configureRaidThread.start(QThread::InheritPriority);
    // Clears the choice and the password field and turns the buttons off, now that the job is with
    // the worker.
    resetAfterApply();
}
