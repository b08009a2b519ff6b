/*
 * Packs a dialog request and passes it to the installed asker, or to Qt's own file dialogs when
 * none is installed. Both public functions share that one asker without a lock, so they belong on
 * the same thread.
 */
#include "shell/file_dialog.h"

#include <utility>

#include <QFileDialog>

namespace {

FileDialogAsker& asker()
{
    // Built on first use, so it exists whenever an asker is installed.
    static FileDialogAsker instance;
    return instance;
}

QString AskUser(const FileDialogRequest& r)
{
    if (r.kind == FileDialogKind::Save)
        return QFileDialog::getSaveFileName(r.parent, r.caption, r.folder, r.filter);
    return QFileDialog::getOpenFileName(r.parent, r.caption, r.folder, r.filter);
}

}  // namespace

QString ShowFileDialog(FileDialogKind kind, QWidget* parent, const QString& caption, const QString& folder,
                       const QString& filter)
{
    FileDialogRequest r;
    r.kind = kind;
    r.parent = parent;
    r.caption = caption;
    r.folder = folder;
    r.filter = filter;
    // A copy, so that an asker may replace itself while it runs.
    FileDialogAsker current = asker();
    return current ? current(r) : AskUser(r);
}

void SetFileDialogAsker(FileDialogAsker a)
{
    asker() = std::move(a);
}
