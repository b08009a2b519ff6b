/*
 * Builds the title and table of the pop-up once, then refills both at each update. The slot first
 * copies the controller record into the window and reads model and attributes from that copy, so
 * the caller's record need not outlive the call.
 */
#include "status/smart_info_window.h"

#include <cstring>

#include <QLabel>
#include <QTableWidget>

#include "status/info_tables.h"
#include "status/raid_disk_page_parts.h"
#include "texts/shared_texts.h"

namespace {

QString TitleText(const QString& text)
{
    // Both values go in through one arg call, so a %1 inside text stays as it is. Markup in text
    // takes effect, so callers must escape strings from elsewhere.
    return QStringLiteral("<font face=Verdana color=%1>%2</font>").arg(QStringLiteral("black"), text);
}

}  // namespace

SmartInfoWindow::SmartInfoWindow(QWidget* parent) : AdvInfoWindow(parent)
{
    std::memset(&m_controllerInfo, 0, sizeof m_controllerInfo);

    m_pTitleLabel = new QLabel(this);
    m_pTitleLabel->setTextFormat(Qt::RichText);
    m_pTitleLabel->setText(TitleText(SharedText(g_szCommonText[TEXT_SMART_INFO])));
    m_pTitleLabel->setGeometry(90, 55, 400, 25);
    m_pTitleLabel->show();

    m_pSmartTable = new QTableWidget(this);
    SetUpSmartTable(m_pSmartTable, {tr("ID"), tr("Attribute Name"), tr("Value"), tr("Threshold"), tr("Worst")}, 68);
    m_pSmartTable->setGeometry((skinWidth() - 432) / 2, 77, 432, 223);
    m_pSmartTable->show();
}

void SmartInfoWindow::slotUpdateSmartInfo(KVC61X_CONTROLLER_INFO* controllerInfo, unsigned char nDiskID)
{
    EmptyTable(m_pSmartTable);
    if (controllerInfo)
        std::memcpy(&m_controllerInfo, controllerInfo, sizeof m_controllerInfo);
    else
        std::memset(&m_controllerInfo, 0, sizeof m_controllerInfo);

    // Guards both array reads below. Port 7Fh (127) fails it: the title then ends in empty
    // brackets and the table stays empty.
    const bool known = nDiskID < kPortCount;
    const QString model = known ? FieldText(m_controllerInfo.portInfo.disk[nDiskID].szModel, 41) : QString();
    // The model comes from the disk: shown as text, never as markup.
    m_pTitleLabel->setText(TitleText(QStringLiteral("%1 [%2]").arg(SharedText(g_szCommonText[TEXT_SMART_INFO]),
                                                                     model.toHtmlEscaped())));
    if (known)
        AppendSmartRows(m_pSmartTable, m_controllerInfo.smart[nDiskID], CellFont());
}
