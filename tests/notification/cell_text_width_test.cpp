// The widest of many texts, found without shaping each one, is the widest
// that measuring every line gives.

#include <algorithm>

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>

#include <gtest/gtest.h>

#include "notification/cell_text_width.h"

namespace {

// Checks that a meter fed one text at a time ends at the same greatest width as measuring line by
// line. WidestMeasured is the reference: it splits a text at its line feeds, takes the advance of
// each piece and starts from -1, so an empty text gives 0 and an empty list would stay at -1. The
// test compares the two for three fonts, first with one meter taking the whole list in two orders,
// then with a new meter for each text.
qreal WidestMeasured(const QFont& font, const QStringList& texts)
{
    QFontMetricsF metrics(font);
    qreal widest = -1;
    for (const QString& text : texts) {
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    return widest;
}

TEST(CellTextWidth, FindsTheWidestOfEveryLine)
{
    const QStringList texts = {
        QStringLiteral("2010/03/07 14:05:09"),
        QStringLiteral("2011/11/11 11:11:11"),
        QStringLiteral("AVAVAVAVAVAVAVAVAV"),
        QStringLiteral("WWWWWWWWWWWW"),
        QStringLiteral("To Ty Yo LT AV Wa"),
        QStringLiteral("[Controller 1: 77, Disk 3: DiskModel (SN1)]\nA member disk is unplugged.\nData (R01)  is in "
                       "DEGRADED state."),
        QStringLiteral("卷 (R02)"),
        QStringLiteral("磁盘控制器磁盘控制器磁盘"),
        QStringLiteral("Daten (Ä1) äöü ÄÖÜ"),
        QStringLiteral("fi fl ffi ffl office waffle"),
        QStringLiteral(""),
        QStringLiteral("\n\n"),
        QStringLiteral("99999"),
        QStringLiteral("11111"),
        // Latin-1 beyond ASCII, as a file that is no log reads.
        QStringLiteral("«Æ«Æ«Æ«Æ«Æ«Æ«Æ«Æ«Æ«Æ«Æ«Æ"),
        QStringLiteral("¡¢£¤¥¦§¨©ª«¬\u00AD®¯°±²³´µ¶·¸¹º»¼½¾¿ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏ"
                       "ÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ"),
        QStringLiteral("WÆW ÆWÆ mæm"),
    };
    for (const QFont& font : {QFont(QStringLiteral("Verdana"), 8), QFont(QStringLiteral("Verdana"), 9, QFont::Bold),
                              QFont(QStringLiteral("Serif"), 11)}) {
        const qreal expected = WidestMeasured(font, texts);
        // In order, in reverse and each text alone after the others: the
        // widest is found whatever comes before it.
        for (int pass = 0; pass < 2; ++pass) {
            QStringList order = texts;
            if (pass == 1)
                std::reverse(order.begin(), order.end());
            CellTextWidth meter(font);
            qreal widest = -1;
            for (const QString& text : order)
                meter.widen(text, &widest);
            EXPECT_DOUBLE_EQ(widest, expected) << font.key().toStdString() << " pass " << pass;
        }
        for (const QString& text : texts) {
            CellTextWidth meter(font);
            qreal widest = -1;
            // With widest at -1 a text of any width, even the 0 of two bare line feeds, must be
            // reported as growth. The empty string may answer either way; the next check still
            // wants its width to end at 0.
            EXPECT_TRUE(meter.widen(text, &widest) || text.isEmpty());
            EXPECT_DOUBLE_EQ(widest, WidestMeasured(font, {text})) << text.toStdString();
            // The same text a second time cannot exceed the width it has just set, so widen must
            // report no growth.
            EXPECT_FALSE(meter.widen(text, &widest));
        }
    }
}

}  // namespace
