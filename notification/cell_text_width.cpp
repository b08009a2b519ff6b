#include "notification/cell_text_width.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr char16_t kFirst = 0x20;
constexpr char16_t kLast = 0x7E;
constexpr int kCount = kLast - kFirst + 1;

int Slot(QChar c)
{
    return c.unicode() >= kFirst && c.unicode() <= kLast ? c.unicode() - kFirst : -1;
}

// The printable characters of Latin-1 beyond ASCII, the most of a log that
// is no log (a binary file read one byte per character).
constexpr char16_t kLatinFirst = 0xA0;
constexpr char16_t kLatinLast = 0xFF;
constexpr int kLatinCount = kLatinLast - kLatinFirst + 1;

int LatinSlot(QChar c)
{
    return c.unicode() >= kLatinFirst && c.unicode() <= kLatinLast ? c.unicode() - kLatinFirst : -1;
}

// What a pair with one of those may add beyond their advances: more than
// any pair of ASCII characters adds, and a pixel more than that.
constexpr qreal kLatinPairMargin = 1.0;

}  // namespace

struct CellTextWidth::Pairs {
    qreal advance[kCount];
    // What the font adds between a pair beyond their advances (0 when it
    // takes away).
    qreal widening[kCount][kCount];
    // The font neither adds nor takes anything between this character and
    // any other, on either side.
    bool plain[kCount];
    qreal latinAdvance[kLatinCount];
    // At least what a pair with a character beyond ASCII adds.
    qreal latinWidening;
};

namespace {

std::shared_ptr<const CellTextWidth::Pairs> MeasurePairs(const QFontMetricsF& metrics)
{
    auto pairs = std::make_shared<CellTextWidth::Pairs>();
    auto p = pairs.get();
    const auto same = [](qreal a, qreal b) { return std::abs(a - b) < 1e-6; };
    for (int a = 0; a < kCount; ++a) {
        const QChar c(char16_t(kFirst + a));
        p->advance[a] = metrics.horizontalAdvance(QString(c));
        p->plain[a] = same(p->advance[a], metrics.horizontalAdvance(c));
    }
    qreal mostWidening = 0;
    for (int a = 0; a < kCount; ++a) {
        for (int b = 0; b < kCount; ++b) {
            const QString pair = QString(QChar(char16_t(kFirst + a))) + QChar(char16_t(kFirst + b));
            const qreal change = metrics.horizontalAdvance(pair) - p->advance[a] - p->advance[b];
            p->widening[a][b] = std::max<qreal>(change, 0);
            mostWidening = std::max(mostWidening, p->widening[a][b]);
            if (!same(change, 0)) {
                p->plain[a] = false;
                p->plain[b] = false;
            }
        }
    }
    for (int a = 0; a < kLatinCount; ++a)
        p->latinAdvance[a] = metrics.horizontalAdvance(QString(QChar(char16_t(kLatinFirst + a))));
    p->latinWidening = mostWidening + kLatinPairMargin;
    return pairs;
}

// Measured once per font in the process (GUI thread only).
std::shared_ptr<const CellTextWidth::Pairs> PairsOf(const QFont& font, const QFontMetricsF& metrics)
{
    static QHash<QString, std::shared_ptr<const CellTextWidth::Pairs>> known;
    auto& pairs = known[font.key()];
    if (!pairs)
        pairs = MeasurePairs(metrics);
    return pairs;
}

}  // namespace

CellTextWidth::CellTextWidth(const QFont& font) : m_font(font), m_metrics(font) {}

qreal CellTextWidth::measure(const QString& line)
{
    auto it = m_known.constFind(line);
    if (it != m_known.constEnd())
        return it.value();
    const qreal width = m_metrics.horizontalAdvance(line);
    m_known.insert(line, width);
    return width;
}

bool CellTextWidth::widenLine(const QString& text, qsizetype from, qsizetype length, qreal* widest)
{
    // Measured at the first text, so that a table that never gets one costs
    // nothing.
    if (!m_pairs)
        m_pairs = PairsOf(m_font, m_metrics);
    const Pairs& p = *m_pairs;
    qreal sum = 0;
    qreal widening = 0;
    bool plain = true;
    bool ascii = true;
    bool bounded = true;  // sum + widening is at least the width
    int previous = -1;
    for (qsizetype i = from; i < from + length; ++i) {
        const int slot = Slot(text[i]);
        if (slot < 0) {
            ascii = false;
            const int latin = LatinSlot(text[i]);
            if (latin < 0) {
                bounded = false;
                break;
            }
            sum += p.latinAdvance[latin];
            if (i > from)
                widening += p.latinWidening;
            previous = -1;
            continue;
        }
        sum += p.advance[slot];
        plain = plain && p.plain[slot];
        if (previous >= 0)
            widening += p.widening[previous][slot];
        else if (i > from)
            widening += p.latinWidening;
        previous = slot;
    }
    qreal width = sum;
    if (!ascii || !plain) {
        if (bounded && sum + widening <= *widest)
            return false;   // it cannot be the widest
        width = measure(from == 0 && length == text.size() ? text : text.mid(from, length));
    }
    if (width <= *widest)
        return false;
    *widest = width;
    return true;
}

bool CellTextWidth::widen(const QString& text, qreal* widest)
{
    bool wider = false;
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        const qsizetype length = (end < 0 ? text.size() : end) - from;
        wider = widenLine(text, from, length, widest) || wider;
        if (end < 0)
            return wider;
        from = end + 1;
    }
}

void CellTextWidth::clear()
{
    m_known.clear();
}
