#include "config_advanced/configuration_adv_page.h"

#include "shell/page_background.h"

ConfigurationAdvPage::ConfigurationAdvPage(const QPixmap* pageBackground, uint8_t controller, QWidget* parent)
    : QWidget(parent), m_pageBackground(pageBackground), m_controller(controller < kMaxControllers ? controller : 0)
{
    ApplyPageBackground(this, m_pageBackground);
}

void ConfigurationAdvPage::slotRefreshGUIData()
{
}

void ConfigurationAdvPage::slotUpdateSelectedInfo(QByteArray currentItem)
{
    if (currentItem.size() < 2)
        return;
    const uint8_t controller = static_cast<uint8_t>(currentItem.at(1));
    if (controller < kMaxControllers)
        m_controller = controller;
}
