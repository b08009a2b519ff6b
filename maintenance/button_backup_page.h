#pragma once
// ButtonBackupPage: the one-button backup settings of a controller, the
// program the enclosure's backup button starts and its arguments, kept per
// controller serial in the application folder. No window offers the page;
// a window that does gives it the sub-page background and the selection.

#include <cstdint>

#include <QByteArray>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPixmap;
class QPushButton;

class ButtonBackupPage : public QWidget {
    Q_OBJECT

public:
    // pageBackground belongs to the caller and outlives the page. A
    // controller above 3 counts as 0.
    ButtonBackupPage(const QPixmap* pageBackground, uint8_t controller, QWidget* parent = nullptr);

    uint8_t controller() const { return m_nController; }

    // --- read access for tests ---
    QLabel* controllerLabel() const { return m_controllerLabel; }
    QLineEdit* programPathEdit() const { return m_programPathEdit; }
    QLineEdit* programArgumentsEdit() const { return m_programArgumentsEdit; }
    QPushButton* browseButton() const { return m_browseButton; }
    QPushButton* applyButton() const { return m_applyButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

public slots:
    void slotRefreshGUIData();
    void slotBrowse();
    void slotUpdateSelectedInfo(QByteArray currentItem);
    void slotApplyBackupSetting();
    void slotCancelBackupSetting();

private:
    void setBannerText();
    void loadBackupInfo();

    const QPixmap* m_backgroundPixmap;
    uint8_t m_nController;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_controllerLabel = nullptr;
    QLabel* m_programPathLabel = nullptr;
    QLabel* m_programArgumentsLabel = nullptr;
    QLineEdit* m_programPathEdit = nullptr;
    QLineEdit* m_programArgumentsEdit = nullptr;
    QPushButton* m_browseButton = nullptr;
    QPushButton* m_applyButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
