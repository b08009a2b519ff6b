// The bottom strip of the main window: an idle animation, or, while the
// selected RAID is rebuilt, two speed animations around a status text. The
// animations rest while nobody can see them: the window hidden (in the tray)
// or minimised.

#include <QEvent>
#include <QFont>
#include <QLabel>

#include "app/main_window.h"
#include "app/strip_animation.h"
#include "controller/kvraid_api.h"
#include "shell/process_objects.h"
#include "texts/shared_texts.h"

void KVRaidMgrDlg::buildRebuildStrip()
{
    const int W = m_images[IMG_BACKGROUND].width();
    const int H = m_images[IMG_BACKGROUND].height();

    m_pRebuildStatusLabel = new QLabel(this);
    m_pRebuildStatusLabel->setGeometry(W / 2 - 70, H - 67, 155, 50);
    m_pRebuildStatusLabel->setWordWrap(true);
    QFont font(QStringLiteral("Verdana"), 8);
    font.setBold(true);
    m_pRebuildStatusLabel->setFont(font);
    m_pRebuildStatusLabel->setAlignment(Qt::AlignCenter);
    m_pRebuildStatusLabel->setTextFormat(Qt::RichText);

    const QPixmap& background = m_images[IMG_BACKGROUND];
    auto animation = [&](const QRect& place) {
        StripAnimation* a = new StripAnimation(background, this);
        a->setGeometry(place);
        a->hide();
        return a;
    };
    m_pCenterAnimation = animation(QRect(W / 2 - 75, H - 63, 164, 48));
    m_pLeftAnimation = animation(QRect(105, H - 71, 208, 43));
    m_pRightAnimation = animation(QRect(W - 303, H - 71, 208, 43));
}

void KVRaidMgrDlg::showSearchAnimation(bool centre, bool on)
{
    auto start = [this](StripAnimation* a, const char* file) {
        a->stop();
        a->setFileName(g_imagesDir + QLatin1String(file));
        a->start();
        a->setPaused(!animationsSeen());
        a->show();
    };
    auto end = [](StripAnimation* a) {
        a->stop();
        a->hide();
    };
    if (centre) {
        if (on)
            start(m_pCenterAnimation, "center.gif");
        else
            end(m_pCenterAnimation);
    } else if (on) {
        start(m_pLeftAnimation, "speed_left.gif");
        start(m_pRightAnimation, "speed_right.gif");
    } else {
        end(m_pLeftAnimation);
        end(m_pRightAnimation);
    }
}

bool KVRaidMgrDlg::animationsSeen() const
{
    return isVisible() && !isMinimized();
}

void KVRaidMgrDlg::restAnimations(bool rest)
{
    for (StripAnimation* a : {m_pCenterAnimation, m_pLeftAnimation, m_pRightAnimation})
        if (a)
            a->setPaused(rest);
}

void KVRaidMgrDlg::raiseStripAnimations()
{
    // Nothing overlaps them; on top, a frame's repaint has no sibling above
    // it to look through.
    for (StripAnimation* a : {m_pCenterAnimation, m_pLeftAnimation, m_pRightAnimation})
        a->raise();
}

void KVRaidMgrDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    restAnimations(isMinimized());
}

void KVRaidMgrDlg::hideEvent(QHideEvent* event)
{
    // Also the window system's own hiding, such as minimising.
    QWidget::hideEvent(event);
    restAnimations(true);
}

void KVRaidMgrDlg::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        restAnimations(!animationsSeen());
}

void KVRaidMgrDlg::updateRebuildStatus(bool on)
{
    const uint8_t c = g_api.CurrentController();
    const uint8_t r = g_api.CurrentRaid();
    // The selection names the record; one that names none shows nothing.
    if (!on || c >= kMaxControllers || r >= kRaidSlotCount) {
        m_pRebuildStatusLabel->clear();
        m_pRebuildStatusLabel->hide();
        return;
    }
    const RAID_PORT raid = m_controllerInfo[c].portInfo.raid[r];
    const int percent = g_api.GetRebuildProgress(c, r);

    const uint8_t status = raid.nStatus;
    const uint8_t level = raid.nLevel;
    const uint8_t members = raid.nMemberCount;
    QString statusName;
    if (status < kRaidStatusCount)
        statusName = SharedText(g_szRaidStatus[status]);
    QString levelName;
    if (level == LEVEL_RAID1 && members > 3)
        levelName = SharedText(g_szRaidLevel[LEVEL_RAID10]);
    else if (level < kRaidLevelCount)
        levelName = SharedText(g_szRaidLevel[level]);

    // Whole phrases, so that a language can order the words its own way.
    QString text = QStringLiteral("<font color=blue>");
    text += tr("%1 %2", "rebuild strip: RAID state, then RAID level").arg(statusName, levelName);
    text += QStringLiteral("<br>");
    text += tr("Controller%1, P%2", "rebuild strip: controller number, then RAID number")
                .arg(QString::number(c + 1), QString::number(raid.nRaidLabel));
    text += QStringLiteral("<br>");
    // The rebuild mark names the member being rebuilt; a mark that names no
    // member entry leaves the disk out.
    const uint8_t mark = raid.nRebuildState;
    if (mark < members && mark < 5) {
        const uint8_t port = raid.member[mark].nPort;
        text += tr("Disk%1 (%2%)", "rebuild strip: disk number, then percentage")
                    .arg(QString::number(port + 1), QString::number(percent));
    } else {
        text += QStringLiteral("(%1%)").arg(percent);
    }
    text += QStringLiteral("</font>");
    m_pRebuildStatusLabel->setText(text);
    m_pRebuildStatusLabel->show();
}

void KVRaidMgrDlg::setRebuildDisplay(bool on)
{
    if (on) {
        if (!m_bRebuildDisplay) {
            showSearchAnimation(true, false);
            showSearchAnimation(false, true);
            m_bRebuildDisplay = true;
        }
        updateRebuildStatus(true);
    } else if (m_bRebuildDisplay) {
        updateRebuildStatus(false);
        showSearchAnimation(false, false);
        showSearchAnimation(true, true);
        m_bRebuildDisplay = false;
    }
}
