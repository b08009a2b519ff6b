#pragma once
// Every standard message box of the manager goes through ShowMessageBox, so
// that a test can answer it instead of a user: it installs an asker that
// records the request and returns the button it wants pressed.

#include <functional>

#include <QMessageBox>
#include <QString>

class QWidget;

struct MessageBoxRequest {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* parent = nullptr;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

using MessageBoxAsker = std::function<QMessageBox::StandardButton(const MessageBoxRequest&)>;

// Shows a modal message box and returns the button the user chose.
QMessageBox::StandardButton ShowMessageBox(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                                           const QString& text,
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                           QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// Installs the asker that answers every message box; an empty one restores
// the real boxes. GUI thread only.
void SetMessageBoxAsker(MessageBoxAsker asker);
