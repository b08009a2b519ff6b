#include "maintenance/firmware_page.h"

#include "controller/records.h"
#include "shell/page_background.h"
#include "shell/selection.h"

FirmwarePage::FirmwarePage(const QPixmap* pageBackground, uint8_t controller, QWidget* parent)
    : QWidget(parent), m_pageBackground(pageBackground), m_controller(controller < kMaxControllers ? controller : 0)
{
    ApplyPageBackground(this, m_pageBackground);
}

void FirmwarePage::slotRefreshGUIData()
{
}

void FirmwarePage::slotUpdateSelectedInfo(QByteArray currentItem)
{
    if (const std::optional<int> controller = ControllerFromSelection(currentItem))
        m_controller = static_cast<uint8_t>(*controller);
}

void FirmwarePage::slotUpdate()
{
}

void FirmwarePage::slotUpdateFinish(int)
{
}
