// The bottom strip of the main window: an idle animation, or, while the
// selected RAID is rebuilt, two speed animations around a status text.

#include <QFont>
#include <QLabel>
#include <QMovie>

#include "app/main_window.h"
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

    auto movie = [this] {
        QMovie* m = new QMovie(this);
        m->setCacheMode(QMovie::CacheAll);
        return m;
    };
    m_pCenterMovie = movie();
    m_pLeftMovie = movie();
    m_pRightMovie = movie();
    m_pCenterLabel = new QLabel(this);
    m_pCenterLabel->setGeometry(W / 2 - 75, H - 63, 164, 48);
    m_pLeftLabel = new QLabel(this);
    m_pLeftLabel->setGeometry(105, H - 71, 208, 43);
    m_pRightLabel = new QLabel(this);
    m_pRightLabel->setGeometry(W - 303, H - 71, 208, 43);
}

void KVRaidMgrDlg::showSearchAnimation(bool centre, bool on)
{
    auto start = [](QLabel* label, QMovie* movie, const char* file) {
        label->setMovie(movie);
        movie->stop();
        movie->setFileName(g_imagesDir + QLatin1String(file));
        movie->start();
        label->show();
    };
    if (centre) {
        if (on) {
            start(m_pCenterLabel, m_pCenterMovie, "center.gif");
        } else {
            m_pCenterMovie->stop();
            m_pCenterLabel->hide();
        }
    } else if (on) {
        start(m_pLeftLabel, m_pLeftMovie, "speed_left.gif");
        start(m_pRightLabel, m_pRightMovie, "speed_right.gif");
    } else {
        m_pLeftMovie->stop();
        m_pRightMovie->stop();
        m_pLeftLabel->hide();
        m_pRightLabel->hide();
    }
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

    QString text = QStringLiteral("<font color=blue>%1 ").arg(statusName);
    text += QStringLiteral("%1").arg(levelName);
    text += QStringLiteral("<br>");
    text += QStringLiteral("%1%2, P%3")
                .arg(SharedText(g_szCommonText[TEXT_CONTROLLER]), QString::number(c + 1),
                     QString::number(raid.nRaidLabel));
    text += QStringLiteral("<br>");
    // The rebuild mark names the member being rebuilt; a mark that names no
    // member entry leaves the disk out.
    const uint8_t mark = raid.nRebuildState;
    if (mark < members && mark < 5) {
        const uint8_t port = raid.member[mark].nPort;
        text += QStringLiteral("%1%2 (%3%)")
                    .arg(SharedText(g_szCommonText[TEXT_DISK]), QString::number(port + 1), QString::number(percent));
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
