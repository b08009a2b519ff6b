/*
 * Builds ready-styled widgets for a configuration page and works out the RAID table's column
 * widths. Each Make function creates its widget as a child of the page passed in, so Qt deletes it
 * together with the page. The password group and the buttons start disabled, and nobody can use
 * them until the page enables them. Column widths are set in two stages: MakeRaidTable applies
 * fixed first widths and hands back their sum, and FitRaidTableColumns later measures the contents
 * and lets SpreadRaidColumnWidths fill up to a target.
 */
#include "shell/config_page_widgets.h"

#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>

#include "texts/shared_texts.h"

const char* const kConfigOptionStyle = "QRadioButton:hover {color: white; background-color: blue;}";

namespace {

// Pixels per column. They add up to 396, the total that MakeRaidTable hands back through
// tableWidth.
constexpr int kColumnWidths[kRaidListHeaderCount] = {32, 116, 83, 83, 82};

const char* const kControllerLabelStyle =
    "border: 2px solid white;border-radius: 4px;padding: 2px;color: white;background-color: "
    "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #616161, stop: 0.5 #505050, stop: 0.6 #434343, "
    "stop:1 #656565);";
const char* const kLineEditStyle =
    "QLineEdit:enabled {border: 2px solid black; border-radius: 2px;}"
    "QLineEdit:focus {border: 2px solid blue; border-radius: 2px;}"
    "QLineEdit:disabled {border: 2px solid gray; border-radius: 2px; background-color: #CEDEDC;}";
const char* const kHeaderStyle =
    " QHeaderView::section { background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #616161, "
    "stop: 0.5 #505050, stop: 0.6 #434343, stop:1 #656565); color: white; padding-left: 4px; "
    "border: 1px solid #6c6c6c;}";

QFont BoldVerdana()
{
    QFont f(QStringLiteral("Verdana"), 9);
    f.setBold(true);
    return f;
}

}  // namespace

QLabel* MakeControllerLabel(QWidget* page, const QRect& place)
{
    QLabel* label = new QLabel(page);
    label->setGeometry(place);
    label->setStyleSheet(QString::fromLatin1(kControllerLabelStyle));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(BoldVerdana());
    return label;
}

QGroupBox* MakePasswordGroup(QWidget* page, const QRect& place, QLineEdit** edit)
{
    QGroupBox* group = new QGroupBox(SharedText(g_szCommonText[TEXT_SUPPORT_PASSWORD]), page);
    group->setGeometry(place);
    group->setCheckable(true);
    // Making a group checkable also checks it, so this has to come afterwards. An unchecked group
    // keeps its children disabled, so the edit takes typing only while the group is both enabled
    // and checked.
    group->setChecked(false);
    group->setEnabled(false);
    group->setAlignment(Qt::AlignHCenter);
    QVBoxLayout* layout = new QVBoxLayout(group);
    QLineEdit* line = new QLineEdit(group);
    line->setStyleSheet(QString::fromLatin1(kLineEditStyle));
    line->setEchoMode(QLineEdit::Password);
    line->setMaxLength(8);
    layout->addWidget(line);
    layout->addStretch(1);
    *edit = line;
    return group;
}

QTableWidget* MakeRaidTable(QWidget* page, const QRect& place, int32_t* tableWidth)
{
    QTableWidget* table = new QTableWidget(page);
    table->setGeometry(place);
    // The columns must exist before the labels are set, since Qt drops labels beyond the column
    // count.
    table->setColumnCount(kRaidListHeaderCount);
    QStringList headers;
    for (int i = 0; i < kRaidListHeaderCount; ++i)
        headers << SharedText(g_szRaidListHeader[i]);
    table->setHorizontalHeaderLabels(headers);
    *tableWidth = 0;
    for (int i = 0; i < kRaidListHeaderCount; ++i) {
        table->setColumnWidth(i, kColumnWidths[i]);
        *tableWidth += kColumnWidths[i];
    }
    table->verticalHeader()->hide();
    // Rows as low as the text allows, so that two rows fit under the header.
    table->verticalHeader()->setMinimumSectionSize(18);
    table->verticalHeader()->setDefaultSectionSize(20);
    table->horizontalHeader()->setStyleSheet(QString::fromLatin1(kHeaderStyle));
    table->setStyleSheet(QStringLiteral("background-color: #CEDEDC"));
    return table;
}

void SpreadRaidColumnWidths(int widths[kRaidListHeaderCount], int target)
{
    int sum = 0;
    for (int column = 0; column < kRaidListHeaderCount; ++column)
        sum += widths[column];
    if (sum >= target)
        return;
    const int d = target - sum;
    const int half = d / 2;
    if (half < 1) {
        // Only a shortfall of exactly 1 gets here, because the early return leaves d at least 1.
        widths[1] += d;
    } else {
        // With widths 32, 116, 83, 83, 82 (sum 396) and a target of 401, d is 5 and half is 2:
        // column 1 becomes 118 and column 4 becomes 85. Giving column 4 d - half keeps the odd
        // pixel, so the new sum is exactly the target.
        widths[1] += half;
        widths[4] += d - half;
    }
}

void FitRaidTableColumns(QTableWidget* table, int target)
{
    // Measures the headers and items present now, so fill the table first and call this again
    // after its rows change.
    table->resizeColumnsToContents();
    int widths[kRaidListHeaderCount];
    for (int column = 0; column < kRaidListHeaderCount; ++column)
        widths[column] = table->columnWidth(column);
    SpreadRaidColumnWidths(widths, target);
    for (int column = 0; column < kRaidListHeaderCount; ++column)
        table->setColumnWidth(column, widths[column]);
}

QPushButton* MakePageButton(QWidget* page, const char* text, const char* toolTip, const QRect& place)
{
    QPushButton* button = new QPushButton(SharedText(text), page);
    button->setGeometry(place);
    button->setFont(BoldVerdana());
    button->setEnabled(false);
    button->setToolTip(SharedText(toolTip));
    return button;
}

QString PasswordAlphabetWarning()
{
    // One arg call fills both places in a single pass. Chained calls would search the inserted
    // message for place markers as well.
    return QStringLiteral("%1\n{%2}").arg(SharedText(g_szConfigMessage[2]), QString::fromLatin1(g_szPasswordChars));
}
