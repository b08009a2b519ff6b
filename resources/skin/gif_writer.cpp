/*
 * Turns a list of images into one GIF held in memory and writes it to disk in a single step. A
 * palette is first chosen over all frames: the exact colours when they fit, otherwise averages
 * from a median cut. Each frame is then converted to that palette, its indexes are translated to
 * positions in the global table, and the result is LZW-packed into the output. The order of the
 * appended bytes is the file format itself, so the header, palette, loop block, frames and trailer
 * have to keep their sequence.
 */
#include "gif_writer.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <QFile>
#include <QHash>

namespace {

// Median cut over the distinct colours, weighted by how often they occur.
struct ColourCount {
    QRgb rgb;
    int count;
};

int Channel(QRgb c, int ch)
{
    return ch == 0 ? qRed(c) : ch == 1 ? qGreen(c) : qBlue(c);
}

QList<QRgb> BuildPalette(const QList<QImage>& frames)
{
    // Forcing the alpha byte to 0xff makes equal colours one key, and lets the palette entries be
    // compared later with colours built by qRgb.
    QHash<QRgb, int> counts;
    for (const QImage& f : frames) {
        const QImage img = f.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x)
                ++counts[line[x] | 0xff000000u];
        }
    }
    std::vector<ColourCount> colours;
    colours.reserve(counts.size());
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        colours.push_back({it.key(), it.value()});
    // QHash has no fixed iteration order, so sorting here makes the same frames give the same
    // palette on every run.
    std::sort(colours.begin(), colours.end(), [](const ColourCount& a, const ColourCount& b) { return a.rgb < b.rgb; });

    QList<QRgb> palette;
    if (colours.size() <= 256) {
        for (const ColourCount& c : colours)
            palette.append(c.rgb);
        return palette;
    }

    // A half-open range of the colours vector. The boxes never overlap and together cover the
    // whole vector, so sorting one box leaves the others untouched.
    struct Box {
        size_t begin, end;
    };
    std::vector<Box> boxes{{0, colours.size()}};
    auto range = [&](const Box& b, int& channel) {
        // Starting below zero lets red win at first even with a range of 0, so channel is set for
        // any box; on a tie the earlier channel stays.
        int best = -1;
        for (int ch = 0; ch < 3; ++ch) {
            int lo = 255, hi = 0;
            for (size_t i = b.begin; i < b.end; ++i) {
                lo = std::min(lo, Channel(colours[i].rgb, ch));
                hi = std::max(hi, Channel(colours[i].rgb, ch));
            }
            if (hi - lo > best) {
                best = hi - lo;
                channel = ch;
            }
        }
        return best;
    };
    while (boxes.size() < 256) {
        // Split the box with the widest colour range that holds two colours.
        int pick = -1, pickRange = 0, pickChannel = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].end - boxes[i].begin < 2)
                continue;
            int ch = 0;
            const int r = range(boxes[i], ch);
            // The colours are distinct, so a box holding two of them differs in at least one
            // channel and has a range above 0.
            if (r > pickRange) {
                pick = static_cast<int>(i);
                pickRange = r;
                pickChannel = ch;
            }
        }
        if (pick < 0)
            break;
        Box b = boxes[pick];
        std::sort(colours.begin() + b.begin, colours.begin() + b.end,
                  [&](const ColourCount& x, const ColourCount& y) {
                      return Channel(x.rgb, pickChannel) < Channel(y.rgb, pickChannel);
                  });
        long total = 0;
        for (size_t i = b.begin; i < b.end; ++i)
            total += colours[i].count;
        long acc = 0;
        // The cut falls where the running count reaches half the total. Stopping before the last
        // colour keeps both halves non-empty: counts 6, 1, 1 cut after the first, while 1, 1, 6
        // cut after the second.
        size_t mid = b.begin + 1;
        for (size_t i = b.begin; i < b.end - 1; ++i) {
            acc += colours[i].count;
            mid = i + 1;
            if (acc * 2 >= total)
                break;
        }
        boxes[pick] = {b.begin, mid};
        boxes.push_back({mid, b.end});
    }
    for (const Box& b : boxes) {
        // Each box becomes its mean colour, weighted by count and rounded: a channel of 10 seen
        // three times and 20 seen once gives 12.5, stored as 13. No box is empty, so n is never 0.
        double r = 0, g = 0, bl = 0, n = 0;
        for (size_t i = b.begin; i < b.end; ++i) {
            r += qRed(colours[i].rgb) * double(colours[i].count);
            g += qGreen(colours[i].rgb) * double(colours[i].count);
            bl += qBlue(colours[i].rgb) * double(colours[i].count);
            n += colours[i].count;
        }
        palette.append(qRgb(int(r / n + 0.5), int(g / n + 0.5), int(bl / n + 0.5)));
    }
    return palette;
}

// Packs codes of varying width, lowest bit first, and keeps the bytes back until finish() cuts
// them into the length-prefixed blocks GIF requires. The output array is held by reference and
// must outlive the writer.
class BitWriter {
public:
    explicit BitWriter(QByteArray& out) : m_out(out) {}
    void put(int code, int bits)
    {
        // Fewer than 8 bits are left over between calls, so a 12-bit code needs at most 19 of the
        // 32 bits. Putting 256 in 9 bits first emits a 0 byte and leaves a single 1 bit waiting.
        m_acc |= static_cast<uint32_t>(code) << m_count;
        m_count += bits;
        while (m_count >= 8) {
            m_bytes.push_back(static_cast<char>(m_acc & 0xff));
            m_acc >>= 8;
            m_count -= 8;
        }
    }
    void finish()
    {
        if (m_count > 0)
            m_bytes.push_back(static_cast<char>(m_acc & 0xff));
        // A block's length has to fit one byte, hence 255 at most; the zero length after the loop
        // ends the image data.
        for (int i = 0; i < m_bytes.size(); i += 255) {
            const int n = std::min<int>(255, m_bytes.size() - i);
            m_out.append(static_cast<char>(n));
            m_out.append(m_bytes.constData() + i, n);
        }
        m_out.append('\0');
    }

private:
    QByteArray& m_out;
    QByteArray m_bytes;
    uint32_t m_acc = 0;
    int m_count = 0;
};

// Expects one byte per pixel. The prefix is the code of the longest known run so far: pixels 5, 5,
// 5 emit 5, store the pair as 258, then match it and emit 258 after the loops.
void EncodeLzw(const QImage& indexed, QByteArray& out)
{
    const int minCodeSize = 8;
    const int clearCode = 1 << minCodeSize;
    out.append(static_cast<char>(minCodeSize));
    BitWriter bits(out);
    int codeSize = minCodeSize + 1;
    // Codes 0 to 255 are the pixel values, 256 clears and 257 ends the data, so the first stored
    // run gets 258.
    int maxCode = clearCode + 1;
    std::unordered_map<uint32_t, int> dict;
    bits.put(clearCode, codeSize);
    int prefix = -1;
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar* line = indexed.constScanLine(y);
        for (int x = 0; x < indexed.width(); ++x) {
            const int c = line[x];
            if (prefix < 0) {
                prefix = c;
                continue;
            }
            // Prefixes stay below 4096 and pixels below 256, so a pair fits in 20 bits and no two
            // pairs share a key.
            const uint32_t key = (static_cast<uint32_t>(prefix) << 8) | static_cast<uint32_t>(c);
            auto it = dict.find(key);
            if (it != dict.end()) {
                prefix = it->second;
                continue;
            }
            bits.put(prefix, codeSize);
            dict[key] = ++maxCode;
            // The width grows as soon as code 512, 1024 or 2048 is stored, so the next code is
            // already written one bit wider.
            if (maxCode >= (1 << codeSize))
                ++codeSize;
            // GIF codes have at most 12 bits. The clear code goes out at the old width before the
            // table and width start again; the pending pixel c survives as the new prefix.
            if (maxCode == 4095) {
                bits.put(clearCode, codeSize);
                dict.clear();
                codeSize = minCodeSize + 1;
                maxCode = clearCode + 1;
            }
            prefix = c;
        }
    }
    if (prefix >= 0)
        bits.put(prefix, codeSize);
    bits.put(clearCode + 1, codeSize);
    bits.finish();
}

void PutWord(QByteArray& out, int v)
{
    // GIF stores 16-bit numbers low byte first: 300 becomes 0x2c, 0x01.
    out.append(static_cast<char>(v & 0xff));
    out.append(static_cast<char>((v >> 8) & 0xff));
}

}  // namespace

bool WriteAnimatedGif(const QString& path, const QList<QImage>& frames, int delayMs)
{
    if (frames.isEmpty())
        return false;
    const QSize size = frames.first().size();
    // The header announces 256 entries, so a shorter palette is padded with black to keep the
    // following blocks in place.
    QList<QRgb> palette = BuildPalette(frames);
    while (palette.size() < 256)
        palette.append(qRgb(0, 0, 0));

    QByteArray out("GIF89a");
    PutWord(out, size.width());
    PutWord(out, size.height());
    out.append(static_cast<char>(0xf7));  // global table of 256 colours
    out.append('\0');
    out.append('\0');
    for (QRgb c : palette) {
        out.append(static_cast<char>(qRed(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qBlue(c)));
    }
    // Loop for ever.
    out.append("\x21\xff\x0bNETSCAPE2.0\x03\x01", 16);
    PutWord(out, 0);
    out.append('\0');

    for (const QImage& frame : frames) {
        const QImage indexed = frame.convertToFormat(QImage::Format_RGB32)
                                   .convertToFormat(QImage::Format_Indexed8, palette,
                                                    Qt::ThresholdDither | Qt::AvoidDither);
        // Indexes into the global palette, whatever table the conversion kept.
        const QList<QRgb> table = indexed.colorTable();
        // A colour not found in the palette falls back to index 0. The first match is taken, so
        // the black padding does not matter when black is a real entry.
        std::vector<uchar> remap(static_cast<size_t>(table.size()), 0);
        for (int i = 0; i < table.size(); ++i)
            remap[static_cast<size_t>(i)] = static_cast<uchar>(std::max<qsizetype>(0, palette.indexOf(table[i])));
        QImage mapped = indexed;
        for (int y = 0; y < mapped.height(); ++y) {
            uchar* line = mapped.scanLine(y);
            for (int x = 0; x < mapped.width(); ++x)
                line[x] = remap[line[x]];
        }
        out.append("\x21\xf9\x04", 3);
        out.append(static_cast<char>(1 << 2));  // keep the frame, no transparency
        // GIF delays count hundredths of a second, so milliseconds are rounded to the nearest: 44
        // gives 4 and 45 gives 5.
        PutWord(out, (delayMs + 5) / 10);
        out.append('\0');
        out.append('\0');
        out.append('\x2c');
        PutWord(out, 0);
        PutWord(out, 0);
        // Every frame is declared with the first frame's size while its own rows are encoded,
        // which is why all frames must share one size.
        PutWord(out, size.width());
        PutWord(out, size.height());
        out.append('\0');
        EncodeLzw(mapped, out);
    }
    out.append('\x3b');

    // The file is opened only after everything is encoded, so an empty frame list leaves an
    // existing file alone.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return file.write(out) == out.size();
}
