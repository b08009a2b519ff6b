#include "notification/email_page.h"

#include "shell/page_background.h"

EmailPage::EmailPage(const QPixmap* pageBackground, QWidget* parent)
    : QWidget(parent), m_pageBackground(pageBackground)
{
    ApplyPageBackground(this, m_pageBackground);
}

void EmailPage::slotApplyMailSetting()
{
}

void EmailPage::slotCancelMailSetting()
{
}

void EmailPage::slotSendMailTest()
{
}
