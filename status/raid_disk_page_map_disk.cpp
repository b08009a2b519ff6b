// The disk view of the disk map: a circle of the selected disk's capacity
// cut into what its two pages hold and the free rest, with a legend row for
// each section. A disk of a RAID shown as single disks, a stand-alone disk
// and a global spare are drawn whole as free space.

#include <cstdint>

#include <QLabel>
#include <QRadialGradient>

#include "shell/disk_chart.h"
#include "shell/raid_colours.h"
#include "status/raid_disk_page.h"
#include "status/raid_disk_page_map.h"
#include "status/raid_disk_page_parts.h"
#include "texts/shared_texts.h"

namespace {

const QRect kCircle(QPoint(5, 5), QPoint(184, 184));
const QRect kLegendSquare(QPoint(0, 0), QPoint(14, 14));

// Lit from 20 pixels above the circle's centre.
QBrush PieBrush(int colour)
{
    QRadialGradient gradient(QPointF(95, 75), 90, QPointF(95, 75));
    gradient.setColorAt(0.0, QColor(QStringLiteral("cornsilk")));
    gradient.setColorAt(1.0, RaidColour(colour));
    return QBrush(gradient);
}

QString UnreleasedLegend(uint32_t size, bool bad)
{
    return QStringLiteral("%1(%2)%3 - %4")
        .arg(SharedText(g_szCommonText[TEXT_DISK]), SharedText(g_szCommonText[TEXT_UNRELEASED]),
             bad ? QStringLiteral("(B)") : QString(), CapacityText(size));
}

struct Section {
    uint32_t size = 0;
    QBrush brush;
    QString legend;
};

// Legend row i beside the pie: the section's colour and its text.
void ShowLegendRow(DiskChart* box, QLabel* label, int i, const QBrush& brush, const QString& text)
{
    box->setShape(DiskChart::Rectangle, kLegendSquare, false);
    box->setBrush(brush, false);
    box->setGeometry(390, 160 + 20 * i, 15, 15);
    box->setVisible(true);
    label->setFont(diskmap::MapFont(8));
    label->setText(text);
    label->setGeometry(408, 158 + 20 * i, 170, 20);
    label->setVisible(true);
}

}  // namespace

void RaidDiskPage::drawDiskPie(const CONTROLLER_PORT_INFO& info, uint8_t port, uint8_t type)
{
    const DISK_PORT& disk = info.disk[port];
    const bool bad = disk.nErrorBits != 0;

    if (type == ITEM_SINGLES_RAID_DISK || type == ITEM_FREE_DISK) {
        m_pPieChart->setShape(DiskChart::Ellipse, kCircle, false);
        m_pPieChart->setBrush(diskmap::UnreleasedBrush(), false);
        m_pPieChart->setGeometry(190, 155, 190, 190);
        m_pPieChart->setVisible(true);
        ShowLegendRow(m_pLegendBoxes[0], m_pLegendLabels[0], 0, diskmap::UnreleasedBrush(),
                      UnreleasedLegend(disk.nCapacity, bad));
        return;
    }

    uint32_t bits = 0;
    uint8_t spareRaid[2];
    const uint32_t total = g_api.GetDiskCapacityInfoEx(info, port, &bits, spareRaid);
    // A disk whose pages hold nothing that counts, or that shows no
    // capacity, has no circle to cut.
    if (!(bits & 3u) || total == 0)
        return;

    Section sections[3];
    int count = 0;
    uint64_t used = 0;
    for (int q = 0; q < 2; ++q) {
        if (!(bits & (1u << q)))
            continue;
        const diskmap::PageArea area = diskmap::DescribePage(info, port, q, spareRaid[q]);
        if (!area.used)
            continue;
        QString name = SharedText(g_szCommonText[TEXT_SPARE]);
        if (!area.spare) {
            const RAID_PORT& raid = info.raid[area.raid];
            name = RaidLevelText(raid.nLevel, raid.nMemberCount);
        }
        Section& s = sections[count++];
        s.size = area.size;
        s.brush = PieBrush(area.colour);
        s.legend = QStringLiteral("%1%2 - %3").arg(name, bad ? QStringLiteral("(B)") : QString(),
                                                   CapacityText(area.size));
        used += area.size;
    }
    if (count == 0)
        return;
    // Areas larger than the disk leave no free rest and share the circle by
    // their own sum.
    const uint64_t whole = used > total ? used : total;
    if (used < total) {
        Section& s = sections[count++];
        s.size = uint32_t(total - used);
        s.brush = diskmap::UnreleasedBrush();
        // A view of three sections keeps the mark off its free rest.
        s.legend = UnreleasedLegend(s.size, bad && count == 2);
    }

    if (count == 1) {
        m_pPieChart->setShape(DiskChart::Ellipse, kCircle, false);
        m_pPieChart->setBrush(sections[0].brush, false);
    } else {
        int starts[3] = {};
        int spans[3] = {};
        QBrush brushes[3];
        int start = 0;
        for (int i = 0; i < count; ++i) {
            starts[i] = start;
            spans[i] = i + 1 < count ? int(uint64_t(sections[i].size) * 360u / whole) : 360 - start;
            brushes[i] = sections[i].brush;
            start += spans[i];
        }
        m_pPieChart->setShape(DiskChart::Pie, kCircle, false);
        m_pPieChart->setPieSlices(starts, spans, brushes, count, false);
    }
    m_pPieChart->setGeometry(190, 155, 190, 190);
    m_pPieChart->setVisible(true);
    for (int i = 0; i < count; ++i)
        ShowLegendRow(m_pLegendBoxes[i], m_pLegendLabels[i], i, sections[i].brush, sections[i].legend);
}
