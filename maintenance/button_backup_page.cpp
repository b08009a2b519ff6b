/*
 * Shows and edits the backup program path and arguments stored for one controller. The constructor
 * builds the widgets and loads the stored entry; selecting another controller switches
 * m_nController and reloads through slotRefreshGUIData. Edits live only in the two fields until
 * Apply hands them to g_api, and a reload replaces them with what is stored.
 */
#include "maintenance/button_backup_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "controller/kvraid_api.h"
#include "controller/records.h"
#include "maintenance/page_look.h"
#include "shell/file_dialog.h"
#include "shell/message_box.h"
#include "shell/page_background.h"
#include "shell/selection.h"
#include "texts/shared_texts.h"

// A controller number outside the range falls back to 0, so m_nController starts below
// kMaxControllers.
ButtonBackupPage::ButtonBackupPage(const QPixmap* pageBackground, uint8_t controller, QWidget* parent)
    : QWidget(parent), m_backgroundPixmap(pageBackground),
      m_nController(controller < kMaxControllers ? controller : 0)
{
    ApplyPageBackground(this, m_backgroundPixmap);
    const QSize size = PageSize(m_backgroundPixmap);
    const int W = size.width();
    const int H = size.height();

    m_titleLabel = MakePageTitle(this, SharedText(g_szCommonText[TEXT_BACKUP_SETTINGS]));
    m_controllerLabel = MakeBanner(this, 20, W - 60);
    setBannerText();
    m_programPathLabel = MakeCaption(this, tr("Program Path:"), 25, 90, 140, 30);
    m_programPathEdit = MakeFramedEdit(this, 167, 94, 278, 25);
    m_browseButton = MakeRoundButton(this, tr("&Browse"), W - 140, 94, 100, 25);
    connect(m_browseButton, &QPushButton::clicked, this, &ButtonBackupPage::slotBrowse);
    m_programArgumentsLabel = MakeCaption(this, tr("Program Arguments:"), 25, 130, 140, 30);
    m_programArgumentsEdit = MakeFramedEdit(this, 167, 134, 278, 25);
    m_applyButton = MakePlainButton(this, SharedText(g_szButtonText[0]), tr("Apply the backup program settings..."),
                                    W - 190, H - 22);
    connect(m_applyButton, &QPushButton::clicked, this, &ButtonBackupPage::slotApplyBackupSetting);
    m_cancelButton = MakePlainButton(this, SharedText(g_szButtonText[1]),
                                     tr("Cancel the backup program settings..."), W - 100, H - 22);
    connect(m_cancelButton, &QPushButton::clicked, this, &ButtonBackupPage::slotCancelBackupSetting);

    // Comes last because it fills and enables or disables widgets that must all exist by then.
    loadBackupInfo();
}

void ButtonBackupPage::setBannerText()
{
    // Controllers count from 0 inside and from 1 on screen: index 0 appears as 1.
    if (g_api.HasController())
        m_controllerLabel->setText(QStringLiteral("%1 %2: %3")
                                       .arg(SharedText(g_szCommonText[TEXT_CONTROLLER]),
                                            QString::number(m_nController + 1),
                                            SharedText(g_szCommonText[TEXT_BACKUP_SETTINGS])));
    else
        m_controllerLabel->setText(SharedText(g_szCommonText[TEXT_NO_CONTROLLER]));
    m_controllerLabel->setFont(PageLabelFont());
}

void ButtonBackupPage::loadBackupInfo()
{
    // Cleared before the controller check, so that without a controller the disabled fields do not
    // keep showing an earlier entry.
    m_programPathEdit->clear();
    m_programArgumentsEdit->clear();
    const bool present = g_api.HasController();
    for (QWidget* input : std::initializer_list<QWidget*>{m_programPathEdit, m_programArgumentsEdit, m_browseButton,
                                                          m_applyButton, m_cancelButton})
        input->setEnabled(present);
    if (!present)
        return;
    BACKUP_INFO info;
    info.nController = m_nController;
    // The store empties both strings first: no entry, no file and an
    // unreadable file all show two empty fields.
    g_api.AccessBackupInfo(0, info);
    m_programPathEdit->setText(info.programPath);
    m_programArgumentsEdit->setText(info.programArgs);
}

// Text typed but not applied is lost here, because loadBackupInfo overwrites both fields.
void ButtonBackupPage::slotRefreshGUIData()
{
    setBannerText();
    // Paints the new banner at once instead of waiting for the event loop, which runs again only
    // after the load.
    m_controllerLabel->repaint();
    loadBackupInfo();
}

void ButtonBackupPage::slotBrowse()
{
    const QString path = ShowFileDialog(FileDialogKind::Open, this, tr("Select backup program file"),
                                        g_api.GetAppFolder(), QString());
    // An empty path means no file was chosen; the path already in the field then stays.
    if (!path.isEmpty())
        m_programPathEdit->setText(path);
}

void ButtonBackupPage::slotUpdateSelectedInfo(QByteArray currentItem)
{
    const std::optional<int> selected = ControllerFromSelection(currentItem);
    // Selecting the controller already shown does nothing, so text typed but not yet applied
    // survives. A selection that names no controller is ignored as well.
    if (!selected || *selected == m_nController)
        return;
    m_nController = static_cast<uint8_t>(*selected);
    slotRefreshGUIData();
}

void ButtonBackupPage::slotApplyBackupSetting()
{
    const QString title = SharedText(g_szCommonText[TEXT_BACKUP_SETTINGS]);
    BACKUP_INFO info;
    info.nController = m_nController;
    info.programPath = m_programPathEdit->text();
    // Only the path is required; empty arguments are stored as they are. The check tests for empty
    // text alone, not whether the file exists.
    if (info.programPath.isEmpty()) {
        ShowMessageBox(QMessageBox::Warning, this, title, tr("The backup program path is empty. Please fill the path."));
        return;
    }
    info.programArgs = m_programArgumentsEdit->text();
    // Mode 1 stores the entry, where loadBackupInfo uses mode 0 to read it. After a failure the
    // fields keep their text, so the user can apply again.
    if (g_api.AccessBackupInfo(1, info))
        ShowMessageBox(QMessageBox::Information, this, title, tr("Apply the button backup settings successfully."));
    else
        ShowMessageBox(QMessageBox::Warning, this, title, tr("Fail to apply the button backup settings!"));
}

// Drops unsaved edits by reading the stored entry again; the page itself stays open.
void ButtonBackupPage::slotCancelBackupSetting()
{
    loadBackupInfo();
}
