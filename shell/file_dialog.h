#pragma once
// Every file dialog of the manager goes through ShowFileDialog, so that a
// test can answer it instead of a user, as ShowMessageBox does for boxes.

#include <functional>

#include <QString>

class QWidget;

enum class FileDialogKind { Open, Save };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QWidget* parent = nullptr;
    QString caption;
    QString folder;
    QString filter;
};

// Returns the chosen path, or an empty string when the dialog was cancelled.
using FileDialogAsker = std::function<QString(const FileDialogRequest&)>;

// Shows the platform's modal open or save dialog. The save dialog asks
// before it names an existing file.
QString ShowFileDialog(FileDialogKind kind, QWidget* parent, const QString& caption, const QString& folder,
                       const QString& filter);

// Installs the asker that answers every file dialog; an empty one restores
// the real dialogs. GUI thread only.
void SetFileDialogAsker(FileDialogAsker asker);
