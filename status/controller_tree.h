#pragma once
// The tree of controllers, RAIDs and disks that both RAID pages show: one
// item per controller; under it the present RAIDs with their member disks
// and dedicated spares, then the controller's other disks in port order.
// Every item carries its six-byte selection record as its Qt::UserRole data
// in column 0.

#include <QByteArray>

#include "controller/records.h"

class QTreeWidget;
class QTreeWidgetItem;

// Header hidden, the page colour with a blue selection, animated
// expanding.
void SetUpControllerTree(QTreeWidget* tree);

// How a RAID item shows its status: the information page also marks an
// encrypted RAID and one whose key failed; the advanced page goes by the
// status alone.
enum class RaidLook { WithEncryption, StatusOnly };

// Adds the items of controller c from its records as a top-level item.
// While selected is false, the first item whose record equals sought is made
// the tree's current item (before its children are added) and selected
// becomes true. Indexes taken from the records are checked: an entry naming
// a port or slot outside them is not listed.
void AddControllerItems(QTreeWidget* tree, int c, const CONTROLLER_PORT_INFO& info, const QByteArray& sought,
                        bool& selected, RaidLook look);

// The item that carries record, searched as a selection made elsewhere is:
// the first controller item of the record's controller, then its children
// whose RAID slot matches (for a member or a dedicated spare, their
// children). Other controller items are not searched. nullptr when no item
// matches or the record is not a valid selection record.
QTreeWidgetItem* FindSelectionItem(const QTreeWidget* tree, const QByteArray& record);
