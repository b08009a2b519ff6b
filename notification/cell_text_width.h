#pragma once
// Finding the widest of many thousand cell texts without shaping each one.
// For the printable ASCII characters of the font, their advances and what
// the font adds or takes between each pair are measured once, and for the
// printable Latin-1 characters beyond ASCII their advances. A line whose
// characters the font never moves against their neighbours is the sum of
// their advances; any other line is measured only when the sum of its
// advances and of every widening between its pairs (for a pair with a
// Latin-1 character, more than any ASCII pair adds) could pass the widest
// so far, and a line measured once is remembered.

#include <memory>

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

class CellTextWidth {
public:
    explicit CellTextWidth(const QFont& font);

    // When the widest line of text (lines end at '\n') is wider than
    // *widest, sets *widest to its width and returns true.
    bool widen(const QString& text, qreal* widest);
    // Forgets the remembered lines.
    void clear();

    // The width of one line, as the text layout gives it.
    qreal measure(const QString& line);

    struct Pairs;

private:
    bool widenLine(const QString& text, qsizetype from, qsizetype length, qreal* widest);

    QFont m_font;
    QFontMetricsF m_metrics;
    std::shared_ptr<const Pairs> m_pairs;
    QHash<QString, qreal> m_known;
};
