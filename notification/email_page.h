#pragma once
// EmailPage: the mail notification settings of the advanced stack. The
// settings, profiles and test mail come later.

#include <QWidget>

class QPixmap;

class EmailPage : public QWidget {
    Q_OBJECT

public:
    // pageBackground belongs to the main window and outlives the page.
    explicit EmailPage(const QPixmap* pageBackground, QWidget* parent = nullptr);

public slots:
    void slotApplyMailSetting();
    void slotCancelMailSetting();
    void slotSendMailTest();

private:
    const QPixmap* m_pageBackground;
};
