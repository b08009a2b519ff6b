/*
 * Shows one controller's readings from the window's own copy of all the monitor records. The slot
 * empties the table, replaces the copy, then either adds rows or leaves just a message, so no rows
 * of the previous update remain on view.
 */
#include "status/system_info_window.h"

#include <cstring>

#include <QFont>
#include <QLabel>
#include <QTableWidget>

#include "status/info_tables.h"
#include "status/page_common.h"
#include "texts/shared_texts.h"

SystemInfoWindow::SystemInfoWindow(QWidget* parent) : AdvInfoWindow(parent)
{
    std::memset(m_systemInfo, 0, sizeof m_systemInfo);
    const int left = (skinWidth() - 400) / 2;

    m_pTitleLabel = NewTitleLabel(this, g_szCommonText[TEXT_SYSTEM_INFO], QRect(90, 55, 200, 25));
    m_pControllerLabel = NewReadingsHeading(this, QRect(left, 90, 400, 25));

    m_pSystemTable = new QTableWidget(this);
    SetUpReadingsTable(m_pSystemTable, 225);
    m_pSystemTable->setGeometry(left, 116, 400, 168);
    m_pSystemTable->show();
}

void SystemInfoWindow::slotUpdateSystemInfo(HW_MONITOR_INFO* systemInfo, unsigned char nControllerID)
{
    EmptyTable(m_pSystemTable);
    // The size is that of the whole array, so systemInfo must point to kMaxControllers records
    // even though one is shown.
    if (systemInfo)
        std::memcpy(m_systemInfo, systemInfo, sizeof m_systemInfo);
    else
        std::memset(m_systemInfo, 0, sizeof m_systemInfo);
    m_nControllerID = nControllerID;

    QFont font(QStringLiteral("Verdana"), 8);
    font.setBold(true);
    m_pControllerLabel->setFont(font);
    // The range test stands first because the second test indexes the array: an index of 4 or more
    // stops before it.
    if (nControllerID >= kMaxControllers || m_systemInfo[nControllerID].nPresent != 1) {
        m_pControllerLabel->setText(tr("No System Information"));
        return;
    }
    m_pControllerLabel->setText(
        QStringLiteral("%1 %2").arg(SharedText(g_szCommonText[TEXT_CONTROLLER]), QString::number(nControllerID + 1)));
    const ReadingWords words{tr("Temperature"), tr("Fan Speed"), tr("Voltage"), tr("Normal"), tr("Abnormal")};
    AppendReadingRows(m_pSystemTable, m_systemInfo[nControllerID], font, words, ReadingNames::Padded);
}
