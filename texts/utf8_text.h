#pragma once
// Cutting UTF-8 bytes into pieces without cutting a character apart.

#include <QByteArrayView>

// How many bytes at the end of bytes begin a character that they do not
// complete (0 to 3): what a piece holds back for the next, or drops when it
// is cut. A byte that begins no sequence stands alone.
inline qsizetype UnfinishedUtf8Tail(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    for (qsizetype back = 1; back <= 3 && back <= n; ++back) {
        const auto c = static_cast<unsigned char>(bytes[n - back]);
        if ((c & 0xC0) == 0x80)
            continue;
        const qsizetype length = c >= 0xF5 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}
