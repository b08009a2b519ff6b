#include "maintenance/raid_misc_setting_page.h"

#include "controller/records.h"
#include "shell/page_background.h"
#include "shell/selection.h"

RaidMiscSettingPage::RaidMiscSettingPage(const QPixmap* pageBackground, uint8_t controller, uint8_t raid,
                                         QWidget* parent)
    : QWidget(parent), m_pageBackground(pageBackground),
      m_controller(controller < kMaxControllers ? controller : 0), m_raid(raid)
{
    ApplyPageBackground(this, m_pageBackground);
}

void RaidMiscSettingPage::slotRefreshGUIData()
{
}

void RaidMiscSettingPage::slotUpdateSelectedInfo(QByteArray currentItem)
{
    const std::optional<int> selected = ControllerFromSelection(currentItem);
    if (currentItem.size() < 3 || !selected)
        return;
    const uint8_t controller = static_cast<uint8_t>(*selected);
    const uint8_t raid = static_cast<uint8_t>(currentItem.at(2));
    if (controller != m_controller || raid != m_raid) {
        m_controller = controller;
        m_raid = raid;
    }
}

void RaidMiscSettingPage::slotApplyRaidSetting()
{
}

void RaidMiscSettingPage::slotUpdateFinish(unsigned char, unsigned char)
{
}
