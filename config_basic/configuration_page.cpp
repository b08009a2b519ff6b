#include "config_basic/configuration_page.h"

#include "shell/page_background.h"
#include "shell/selection.h"

ConfigurationPage::ConfigurationPage(const QPixmap* pageBackground, uint8_t controller, QWidget* parent)
    : QWidget(parent), m_pageBackground(pageBackground), m_controller(controller < kMaxControllers ? controller : 0)
{
    ApplyPageBackground(this, m_pageBackground);
}

void ConfigurationPage::slotRefreshGUIData()
{
}

void ConfigurationPage::slotUpdateSelectedInfo(QByteArray currentItem)
{
    if (const std::optional<int> controller = ControllerFromSelection(currentItem))
        m_controller = static_cast<uint8_t>(*controller);
}
