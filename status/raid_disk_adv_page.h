#pragma once
// RaidDiskAdvPage: the tree of controllers, RAIDs and disks beside a table
// of the SMART attributes of the selected member disk or dedicated spare,
// in a splitter the user can move. The page keeps its own copy of the
// controller cache, rebuilds its tree when told to, follows a selection
// made elsewhere and announces one the user makes. No window of the
// manager places it; a window that does connects its signal and slots.

#include <cstdint>

#include <QByteArray>
#include <QMutex>
#include <QWidget>

#include "controller/records.h"

class QLabel;
class QPixmap;
class QSplitter;
class QTableWidget;
class QTreeWidget;

class RaidDiskAdvPage : public QWidget {
    Q_OBJECT

public:
    // A bare page without widgets or data; its slots do nothing.
    explicit RaidDiskAdvPage(QWidget* parent);
    // background belongs to the window that places the page and outlives
    // it; its size places the widgets. controller 0 to 3; raid a slot 0 to
    // 4, or 7Fh for none (a raid of 5 or more makes the initial record a
    // controller record that keeps it in byte 2).
    RaidDiskAdvPage(const QPixmap* background, uint8_t controller, uint8_t raid, QWidget* parent = nullptr);

    QByteArray currentItem() const { return m_currentItem; }

    // Page operations on a six-byte selection record.
    void updateTreeWidget(QByteArray record);
    void selectTreeItem(QByteArray record);
    void updateSmartTable(QByteArray record);

    QLabel* titleLabel() const { return m_pTitleLabel; }
    QTreeWidget* treeWidget() const { return m_pTreeWidget; }
    QTableWidget* smartTable() const { return m_pSmartTable; }
    QSplitter* splitter() const { return m_pSplitter; }
    bool suppressesNextSelection() const { return m_bSuppressSignal; }
    int controllerCount() const { return m_nControllerCount; }

signals:
    void SelectedTreeItemChanged(QByteArray listSelectedItemData);

public slots:
    void slotUpdateData();
    void slotRefreshGUIData();
    void slotUpdateSelectedInfo(QByteArray currentItem);

private:
    // Row 0 with the message in column 1 and empty cells around it.
    void showMessageRow(const QString& message);

    const QPixmap* m_pageBackground = nullptr;
    QLabel* m_pTitleLabel = nullptr;
    QTreeWidget* m_pTreeWidget = nullptr;
    QTableWidget* m_pSmartTable = nullptr;
    QSplitter* m_pSplitter = nullptr;
    QByteArray m_currentItem;
    bool m_bSuppressSignal = false;
    QMutex m_selectionMutex;
    int32_t m_nControllerCount = 0;
    KVC61X_CONTROLLER_INFO m_controllerInfo[kMaxControllers];
};
