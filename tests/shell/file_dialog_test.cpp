// The file-dialog seam: the asker a test installs sees the whole request and
// its answer is what the caller gets.

#include <gtest/gtest.h>

#include <QWidget>

#include "shell/file_dialog.h"

TEST(FileDialog, TheInstalledAskerAnswersWithTheWholeRequest)
{
    QWidget parent;
    std::vector<FileDialogRequest> seen;
    // The asker holds a reference to the local list, so it has to be taken out again before the
    // test returns.
    SetFileDialogAsker([&](const FileDialogRequest& r) {
        // The request is stored as a copy, to be examined after the calls are over.
        seen.push_back(r);
        return r.kind == FileDialogKind::Save ? QStringLiteral("/tmp/out.log") : QString();
    });

    EXPECT_EQ(ShowFileDialog(FileDialogKind::Save, &parent, "Save it", "/data", "Log file (*.log *.txt)"),
              QStringLiteral("/tmp/out.log"));
    // The empty answer stands for a dialog without a chosen file, and the parent may be null.
    EXPECT_TRUE(ShowFileDialog(FileDialogKind::Open, nullptr, "Open it", "/data", QString()).isEmpty());
    SetFileDialogAsker(nullptr);

    // Stops the test before the indexing below could run past the list.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kind, FileDialogKind::Save);
    EXPECT_EQ(seen[0].parent, &parent);
    EXPECT_EQ(seen[0].caption, QStringLiteral("Save it"));
    EXPECT_EQ(seen[0].folder, QStringLiteral("/data"));
    EXPECT_EQ(seen[0].filter, QStringLiteral("Log file (*.log *.txt)"));
    EXPECT_EQ(seen[1].kind, FileDialogKind::Open);
    EXPECT_EQ(seen[1].parent, nullptr);
}
