/*
 * Edits the stand-by timer and rebuild priority of one RAID and hands changed values to a worker.
 * The page works on its own copy of the controller cache: copyCache fills it, updateRaidInfo shows
 * the selected RAID from it, and slotApplyRaidSetting compares the widgets with it to find what
 * changed. slotUpdateFinish reports the outcome and brings the job's RAID in the copy back in line
 * with g_api. The busy flag in g_api spans a job from Apply until its result box is closed, and
 * m_bJobRunning records that this page set it.
 */
#include "maintenance/raid_misc_setting_page.h"

#include <cstring>

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "controller/kvraid_api.h"
#include "maintenance/page_look.h"
#include "shell/message_box.h"
#include "shell/page_background.h"
#include "shell/selection.h"
#include "texts/shared_texts.h"

namespace {

// The controller keeps the timer in 10-second units; the page shows minutes.
constexpr int kUnitsPerMinute = 6;
// Ends of the slider; a stored priority of 0 lies below them and is shown as 1.
constexpr uint8_t kLowestPriority = 1;
constexpr uint8_t kHighestPriority = 5;

// Anything beyond the slots becomes kNone, so a stored index is either usable for the raid array
// or kNone.
uint8_t RaidSlotOf(uint8_t raid)
{
    return raid < kRaidSlotCount ? raid : kNone;
}

}  // namespace

// The array is allocated without being cleared, so copyCache has to run before updateRaidInfo
// reads it. updateRaidInfo comes last because it sets nearly every widget made here.
RaidMiscSettingPage::RaidMiscSettingPage(const QPixmap* pageBackground, uint8_t controller, uint8_t raid,
                                         QWidget* parent)
    : QWidget(parent), m_backgroundPixmap(pageBackground),
      m_nController(controller < kMaxControllers ? controller : 0), m_nRaid(RaidSlotOf(raid)),
      m_controllers(new KVC61X_CONTROLLER_INFO[kMaxControllers])
{
    ApplyPageBackground(this, m_backgroundPixmap);
    const QSize size = PageSize(m_backgroundPixmap);
    const int W = size.width();
    const int H = size.height();
    const QFont font = PageLabelFont();

    m_titleLabel = MakePageTitle(this, SharedText(g_szCommonText[TEXT_RAID_SETTINGS]));
    m_raidLabel = MakeBanner(this, 25, W - 60);
    copyCache();

    m_timerGroup = new QGroupBox(tr("RAID Stand-by Timer Settings"), this);
    m_timerPrompt = new QLabel(tr("Please enter a value between 0 and 10922 (minutes):"), m_timerGroup);
    m_timerPrompt->setFont(font);
    m_timerSpinBox = new QSpinBox(m_timerGroup);
    m_timerSpinBox->setRange(0, kMaxTimerMinutes);
    m_timerSpinBox->setSuffix(tr(" minute(s)"));
    m_timerSpinBox->setSingleStep(1);
    m_timerSpinBox->setToolTip(
        tr("After idling for the specified minutes, the RAID disks will enter into the stand-by mode."));
    auto* timerLayout = new QVBoxLayout(m_timerGroup);
    timerLayout->addWidget(m_timerPrompt);
    timerLayout->addWidget(m_timerSpinBox);
    timerLayout->addStretch(1);
    m_timerGroup->setGeometry(25, 80, W - 60, 90);
    m_timerGroup->show();

    m_priorityGroup = new QGroupBox(tr("RAID Rebuild Priority Settings"), this);
    m_priorityPrompt = new QLabel(tr("Please select a value from the slider:"), m_priorityGroup);
    m_priorityPrompt->setFont(font);
    m_lowLabel = new QLabel(tr("Low"), m_priorityGroup);
    m_lowLabel->setFont(font);
    m_highLabel = new QLabel(tr("High"), m_priorityGroup);
    m_highLabel->setFont(font);
    m_prioritySlider = new QSlider(Qt::Horizontal, m_priorityGroup);
    m_prioritySlider->setFocusPolicy(Qt::StrongFocus);
    m_prioritySlider->setRange(kLowestPriority, kHighestPriority);
    m_prioritySlider->setTickPosition(QSlider::TicksBothSides);
    m_prioritySlider->setTickInterval(1);
    m_prioritySlider->setSingleStep(1);
    m_prioritySlider->setToolTip(
        tr("The higher the RAID rebuild priority, the more quickly the rebuild process finishes."));
    // Ten columns: Low in column 0, the slider over 1 to 8 and High in 9, with the prompt across
    // all ten above them.
    auto* priorityLayout = new QGridLayout(m_priorityGroup);
    priorityLayout->addWidget(m_priorityPrompt, 0, 0, 1, 10);
    priorityLayout->addWidget(m_lowLabel, 1, 0, Qt::AlignHCenter);
    priorityLayout->addWidget(m_prioritySlider, 1, 1, 1, 8);
    priorityLayout->addWidget(m_highLabel, 1, 9, Qt::AlignCenter);
    m_priorityGroup->setGeometry(25, 180, W - 60, 100);
    m_priorityGroup->show();

    m_applyButton = MakePlainButton(this, SharedText(g_szButtonText[0]), tr("Apply the specified RAID settings..."),
                                    W - 190, H - 22);
    connect(m_applyButton, &QPushButton::clicked, this, &RaidMiscSettingPage::slotApplyRaidSetting);
    m_cancelButton = MakePlainButton(this, SharedText(g_szButtonText[1]),
                                     tr("Cancel the specified RAID settings..."), W - 100, H - 22);
    connect(m_cancelButton, &QPushButton::clicked, this, &RaidMiscSettingPage::slotCancelRaidSetting);

    connect(&m_worker, &UpdateRaidMiscThread::UpdateFinish, this, &RaidMiscSettingPage::slotUpdateFinish);
    updateRaidInfo();
}

// Makes no widgets and no connections, and starts with zeroed copies. This is why the slots test
// m_raidLabel before they touch a widget; updateRaidInfo has no such test and relies on its
// callers.
RaidMiscSettingPage::RaidMiscSettingPage(QWidget* parent)
    : QWidget(parent), m_backgroundPixmap(nullptr), m_nController(0), m_nRaid(0),
      m_controllers(new KVC61X_CONTROLLER_INFO[kMaxControllers]())
{
}

RaidMiscSettingPage::~RaidMiscSettingPage()
{
    // The two writes end on their own; the page only waits for them.
    m_worker.wait();
    // The job's result no longer reaches slotUpdateFinish, so the flag is released here; otherwise
    // later jobs would be refused as busy.
    if (m_bJobRunning)
        g_api.SetMiscSettingBusy(false);
}

// Returns a copy of the record, zeroed when either index is out of range.
RAID_PORT RaidMiscSettingPage::copiedRaid(uint8_t controller, uint8_t raid) const
{
    if (controller >= kMaxControllers || raid >= kRaidSlotCount)
        return RAID_PORT{};
    return m_controllers[controller].portInfo.raid[raid];
}

// Copies all controllers at once, so a change of selection can be shown without asking g_api
// again. With no controller the copies are zeroed and hold no stale RAIDs.
void RaidMiscSettingPage::copyCache()
{
    if (g_api.HasController())
        g_api.CopyControllerCache(m_controllers.get());
    else
        std::memset(static_cast<void*>(m_controllers.get()), 0, sizeof(KVC61X_CONTROLLER_INFO) * kMaxControllers);
}

// Sets the widgets from the page's copy, which replaces values the user has not applied. With no
// controller or no RAID it shows the lowest values and locks everything.
void RaidMiscSettingPage::updateRaidInfo()
{
    const bool show = g_api.HasController() && raidSelected();
    if (show) {
        const RAID_PORT& rp = m_controllers[m_nController].portInfo.raid[m_nRaid];
        QString name;
        g_api.CharsToString(rp.szName, name, sizeof rp.szName);
        // All four strings go in with one arg call, so a RAID name that contains "%1" is shown as
        // it is and not filled in.
        m_raidLabel->setText(QStringLiteral("%1 %2 : %3 (P%4)")
                                 .arg(SharedText(g_szCommonText[TEXT_CONTROLLER]),
                                      QString::number(m_nController + 1), name, QString::number(rp.nRaidLabel)));
        // Whole minutes only: 180 units show as 30 minutes, and a rest below 6 units is cut off.
        m_timerSpinBox->setValue(rp.nStandbyTimer / kUnitsPerMinute);
        m_prioritySlider->setValue(rp.nRebuildPriority == 0 ? kLowestPriority : rp.nRebuildPriority);
    } else {
        m_raidLabel->setText(g_api.HasController() ? tr("No RAID is selected!")
                                                   : SharedText(g_szCommonText[TEXT_NO_CONTROLLER]));
        m_timerSpinBox->setValue(0);
        m_prioritySlider->setValue(kLowestPriority);
    }
    m_raidLabel->setFont(PageLabelFont());
    m_timerSpinBox->setEnabled(show);
    m_prioritySlider->setEnabled(show);
    m_applyButton->setEnabled(show);
    m_cancelButton->setEnabled(show);
}

void RaidMiscSettingPage::slotRefreshGUIData()
{
    if (!m_raidLabel)
        return;
    copyCache();
    updateRaidInfo();
}

void RaidMiscSettingPage::slotUpdateSelectedInfo(QByteArray currentItem)
{
    const std::optional<int> selected = ControllerFromSelection(currentItem);
    // The RAID slot is the third byte, so a shorter selection is ignored before at(2) could read
    // past its end.
    if (!m_raidLabel || currentItem.size() < 3 || !selected)
        return;
    const uint8_t controller = static_cast<uint8_t>(*selected);
    const uint8_t raid = RaidSlotOf(static_cast<uint8_t>(currentItem.at(2)));
    // The same RAID again keeps the user's unapplied values.
    if (controller == m_nController && raid == m_nRaid)
        return;
    m_nController = controller;
    m_nRaid = raid;
    // Shows the new RAID from the copies of the last refresh; the cache is not copied again here.
    updateRaidInfo();
}

// Goes back to the values in the page's copy; nothing is sent to the controller.
void RaidMiscSettingPage::slotCancelRaidSetting()
{
    if (m_raidLabel)
        updateRaidInfo();
}

// Works out which of the two values differ from the copy and starts a job for just those. A slider
// moved on its own sets only kPriorityBit, so the timer is not part of that job.
void RaidMiscSettingPage::slotApplyRaidSetting()
{
    if (!m_raidLabel)
        return;
    const QString title = SharedText(g_szCommonText[TEXT_RAID_SETTINGS]);
    if (g_api.IsMiscSettingBusy()) {
        ShowMessageBox(QMessageBox::Warning, this, title,
                       tr("The previous Raid settings process has not finished yet.\nPlease do it again when the "
                          "previous Raid settings process has finished."));
        return;
    }
    if (!g_api.HasController() || !raidSelected())
        return;

    // 30 minutes become 180 units. The 10922 minutes named in the prompt are 65532 units and the
    // last whole minute to fit 16 bits; 10923 would need 65538 and wrap.
    const auto timer = static_cast<uint16_t>(m_timerSpinBox->value() * kUnitsPerMinute);
    const auto priority = static_cast<uint8_t>(m_prioritySlider->value());
    // A reference, so the new values go into the page's copy before the job has run.
    // slotUpdateFinish puts the old ones back if the job fails.
    RAID_PORT& rp = m_controllers[m_nController].portInfo.raid[m_nRaid];
    unsigned char flags = 0;
    if (timer != rp.nStandbyTimer) {
        flags |= UpdateRaidMiscThread::kTimerBit;
        rp.nStandbyTimer = timer;
    }
    if (priority != rp.nRebuildPriority) {
        flags |= UpdateRaidMiscThread::kPriorityBit;
        rp.nRebuildPriority = priority;
    }
    if (flags == 0) {
        ShowMessageBox(QMessageBox::Warning, this, title, tr("No update! Nothing is done!"));
        return;
    }

    g_api.SetMiscSettingBusy(true);
    m_bJobRunning = true;
    // The previous job has reported; its thread may still be returning.
    m_worker.wait();
    // Set only after the wait, when no earlier run can still be reading the job's data.
    m_worker.setRaidMiscData(flags, m_nController, m_nRaid, timer, priority);
    m_worker.start();
}

// Both arguments use the bits of UpdateRaidMiscThread: nUpdateFlag says what was asked for,
// nResult what succeeded. A job that asked for nothing just releases the busy flag, without a box.
void RaidMiscSettingPage::slotUpdateFinish(unsigned char nUpdateFlag, unsigned char nResult)
{
    if (!m_raidLabel)
        return;
    if (nUpdateFlag == 0) {
        g_api.SetMiscSettingBusy(false);
        m_bJobRunning = false;
        return;
    }
    QStringList lines;
    if (nUpdateFlag & UpdateRaidMiscThread::kTimerBit)
        lines << ((nResult & UpdateRaidMiscThread::kTimerBit)
                      ? tr("Apply the RAID standby timer settings successfully.")
                      : tr("Fail to apply the RAID standby timer settings!"));
    if (nUpdateFlag & UpdateRaidMiscThread::kPriorityBit)
        lines << ((nResult & UpdateRaidMiscThread::kPriorityBit)
                      ? tr("Apply the RAID rebuild priority settings successfully.")
                      : tr("Fail to apply the RAID rebuild priority settings!"));
    // Information only if all that was asked for succeeded. With both bits asked and only the
    // timer done, the box is critical and lists one success and one failure.
    ShowMessageBox(nResult == nUpdateFlag ? QMessageBox::Information : QMessageBox::Critical, this,
                   SharedText(g_szCommonText[TEXT_RAID_SETTINGS]), lines.join(QLatin1Char('\n')));

    // The job's RAID takes the values the controller holds now: the new ones
    // after a success, the old ones after a failure. The spin box and slider
    // keep the user's values, so that Apply retries them.
    const uint8_t controller = m_worker.jobController();
    // Taken from the worker, not from the page's selection, which may have moved to another RAID
    // while the job ran.
    const uint8_t raid = m_worker.jobRaid();
    if (controller < kMaxControllers && raid < kRaidSlotCount) {
        const RAID_PORT cached = g_api.CopyController(controller).portInfo.raid[raid];
        RAID_PORT& rp = m_controllers[controller].portInfo.raid[raid];
        // Only the two fields of the job are renewed. After a failure this makes the copy differ
        // from the widgets again; otherwise the next Apply would find no change and do nothing.
        rp.nStandbyTimer = cached.nStandbyTimer;
        rp.nRebuildPriority = cached.nRebuildPriority;
    }
    // Released last, so an Apply that comes before the copy is up to date is still turned away as
    // busy.
    g_api.SetMiscSettingBusy(false);
    m_bJobRunning = false;
}
