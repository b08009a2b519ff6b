#pragma once
// The widgets the two configuration pages build alike: the controller label,
// the password group with its edit, the RAID table with its five columns and
// the Apply and Cancel buttons, with their fonts and styles. The pages place
// them and connect them.

#include <cstdint>

#include "texts/shared_texts.h"

class QGroupBox;
class QString;
class QLabel;
class QLineEdit;
class QPushButton;
class QRect;
class QTableWidget;
class QWidget;

// The hover look of the pages' radio buttons and check boxes.
extern const char* const kConfigOptionStyle;

// The controller's name in white on the dark gradient, centred, bold.
QLabel* MakeControllerLabel(QWidget* page, const QRect& place);
// The checkable "Support Password" group, unchecked and disabled, holding
// the password edit (hidden characters, at most 8), which *edit receives.
QGroupBox* MakePasswordGroup(QWidget* page, const QRect& place, QLineEdit** edit);
// The RAID table: five headed columns of their first widths, whose sum
// *tableWidth receives; no row numbers.
QTableWidget* MakeRaidTable(QWidget* page, const QRect& place, int32_t* tableWidth);
// Widens a table whose column widths fall short of target: half the
// shortfall goes to column 1 and the rest to column 4 (all to column 1 when
// the half is below 1); widths at or beyond target stay.
void SpreadRaidColumnWidths(int widths[kRaidListHeaderCount], int target);
// Sizes the RAID table's columns to their contents, then spreads them to
// target as above.
void FitRaidTableColumns(QTableWidget* table, int target);
// Apply or Cancel: a shared button text and tooltip, bold, disabled.
QPushButton* MakePageButton(QWidget* page, const char* text, const char* toolTip, const QRect& place);
// The warning about a password character outside the RAID password
// alphabet, with the alphabet in its order.
QString PasswordAlphabetWarning();
