#pragma once
// The phrases of the event texts and the texts of the disk error bits. The
// tables hold English source texts; the display text translates each entry
// in the context "CKVRaidAPI".

#include <QString>
#include <QStringList>

constexpr int kEventTextCount = 18;
constexpr int kDiskErrorTextCount = 15;   // the heading, then bits 0 to 13

extern const char* const g_szEventText[kEventTextCount];
extern const char* const g_szDiskErrorText[kDiskErrorTextCount];

namespace kvc {

// Fills %1, %2, ... (one or two digits) in one pass: the lowest-numbered
// placeholder gets args[0], the next args[1], and so on. Inserted text is
// never scanned again, so a "%1" inside an argument stays as it is.
// Placeholders beyond the arguments are left in place.
QString FillPlaceholders(const QString& format, const QStringList& args);

}  // namespace kvc
