/*
 * Shows one controller's enclosure readings as a heading and a table, both rebuilt by
 * updateSystemInfoTable. The constructor, the refresh slot and the selection of another controller
 * all lead there; m_nControllerID, which the selection slot sets first, decides whose readings are
 * fetched.
 */
#include "status/sys_info_page.h"

#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QTableWidget>

#include "controller/kvraid_api.h"
#include "shell/page_background.h"
#include "status/info_tables.h"
#include "status/page_common.h"
#include "texts/shared_texts.h"

SysInfoPage::SysInfoPage(QWidget* parent) : QWidget(parent)
{
}

SysInfoPage::SysInfoPage(const QPixmap* background, uint8_t controller, QWidget* parent)
    : QWidget(parent), m_pageBackground(background), m_nControllerID(controller)
{
    ApplyPageBackground(this, m_pageBackground);
    const int w = PageLayoutSize(m_pageBackground).width();

    m_pTitleLabel = NewTitleLabel(this, g_szCommonText[TEXT_SYSTEM_INFO], QRect(35, 8, 300, 24));
    m_pControllerLabel = NewReadingsHeading(this, QRect(20, 45, w - 60, 25));

    m_pSystemTable = new QTableWidget(this);
    SetUpReadingsTable(m_pSystemTable, 200);
    // Fills the heading as well as the table, so both must exist by now.
    updateSystemInfoTable();
    m_pSystemTable->setGeometry(20, 71, w - 60, 182);
    m_pSystemTable->show();
}

void SysInfoPage::updateSystemInfoTable()
{
    // The bare page has no table, and its heading pointer is null too.
    if (!m_pSystemTable)
        return;
    // Emptied before the checks, so that the early return below leaves no rows of an earlier
    // controller under its message.
    EmptyTable(m_pSystemTable);
    QFont font(QStringLiteral("Verdana"), 9);
    font.setBold(true);
    m_pControllerLabel->setFont(font);

    // A fresh copy of the readings at each rebuild, taken under the cache
    // lock the monitoring thread writes under.
    const bool known = g_api.HasController() && m_nControllerID < kMaxControllers;
    const HW_MONITOR_INFO hw = known ? g_api.CopyHwMonitor(m_nControllerID) : HW_MONITOR_INFO{};
    if (!known || hw.nPresent != 1) {
        m_pControllerLabel->setText(tr("No System Information"));
        return;
    }
    m_pControllerLabel->setText(QStringLiteral("%1 %2: %3")
                                    .arg(SharedText(g_szCommonText[TEXT_CONTROLLER]),
                                         QString::number(m_nControllerID + 1),
                                         SharedText(g_szCommonText[TEXT_SYSTEM_INFO])));
    const ReadingWords words{tr("Temperature"), tr("Fan Speed"), tr("Voltage"), tr("Normal"), tr("Abnormal")};
    AppendReadingRows(m_pSystemTable, hw, font, words, ReadingNames::Plain);
}

void SysInfoPage::slotRefreshGUIData()
{
    updateSystemInfoTable();
}

void SysInfoPage::slotUpdateSelectedInfo(QByteArray currentItem)
{
    if (!m_pSystemTable || currentItem.size() < 2)
        return;
    // Stored without a range check here, since the rebuild makes one: 7Fh (127) becomes the page's
    // controller and gives "No System Information".
    const uint8_t controller = uint8_t(currentItem.at(1));
    // The same controller again changes nothing here; new readings for it come through
    // slotRefreshGUIData.
    if (controller == m_nControllerID)
        return;
    m_nControllerID = controller;
    updateSystemInfoTable();
}
