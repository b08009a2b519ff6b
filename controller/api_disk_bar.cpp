// The widths of the segments of one disk bar in a disk map: used areas and
// free space in proportion to their sizes, each drawn segment at least a
// minimum wide, free slivers of one unit left out.

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "controller/kvraid_api.h"

namespace {

// Segments are numbered 1 to 4 in disk order: first area, free space after
// it, second area, free space at the end.
struct Arrangement {
    int count = 0;
    int segment[4] = {};
    bool has(int s) const
    {
        for (int i = 0; i < count; ++i) {
            if (segment[i] == s)
                return true;
        }
        return false;
    }
};

Arrangement Arrange(const int64_t S[5])
{
    Arrangement a;
    auto set = [&a](std::initializer_list<int> list) {
        for (int s : list)
            a.segment[a.count++] = s;
    };
    if (S[1] > 0 && S[3] <= 0) {
        if (S[4] > 0)
            return a;
        if (S[2] <= 1)
            set({1});
        else
            set({1, 2});
    } else if (S[1] > 0) {
        if (S[2] == 1)
            return a;
        if (S[2] == 0)
            S[4] <= 1 ? set({1, 3}) : set({1, 3, 4});
        else
            S[4] <= 1 ? set({1, 2, 3}) : set({1, 2, 3, 4});
    } else {
        if (S[3] <= 0)
            return a;
        if (S[2] == 0) {
            if (S[4] <= 1)
                set({3});
        } else {
            S[4] <= 1 ? set({2, 3}) : set({2, 3, 4});
        }
    }
    return a;
}

// trunc(size / total * scale), the quotient first, in double precision; an
// empty total contributes nothing rather than dividing by zero.
int64_t Share(int64_t size, int64_t total, int64_t scale)
{
    if (total <= 0)
        return 0;
    return int64_t(std::trunc(double(size) / double(total) * double(scale)));
}

void Widths(const Arrangement& a, const int64_t S[5], int64_t T, int64_t W, int64_t M, int64_t w[5])
{
    for (int s = 0; s < 5; ++s)
        w[s] = 0;
    if (a.count == 1) {
        w[a.segment[0]] = W;
        return;
    }
    if (a.count == 2) {
        const int first = a.segment[0];
        const int second = a.segment[1];
        w[first] = Share(S[first], T, W);
        w[second] = W - w[first];
        if (w[first] <= M || w[second] <= M) {
            const bool firstNarrower = w[first] <= w[second];
            w[firstNarrower ? first : second] = M;
            w[firstNarrower ? second : first] = W - M;
        }
        return;
    }

    // Three or four segments; the second area always takes the remainder.
    int64_t sum = 0;
    for (int i = 0; i < a.count; ++i) {
        const int s = a.segment[i];
        if (s != 3) {
            w[s] = Share(S[s], T, W);
            sum += w[s];
        }
    }
    w[3] = W - sum;
    int narrowest = a.segment[0];
    bool allWide = true;
    for (int i = 0; i < a.count; ++i) {
        const int s = a.segment[i];
        if (w[s] <= M)
            allWide = false;
        if (w[s] < w[narrowest])
            narrowest = s;
    }
    if (allWide)
        return;
    const int remainder = narrowest != 3 ? 3 : (a.has(4) ? 4 : 2);
    const int64_t spread = W - int64_t(a.count) * M;
    w[narrowest] = M;
    sum = M;
    for (int i = 0; i < a.count; ++i) {
        const int s = a.segment[i];
        if (s == narrowest || s == remainder)
            continue;
        w[s] = M + Share(S[s], T - S[narrowest], spread);
        sum += w[s];
    }
    w[remainder] = W - sum;
}

}  // namespace

bool CKVRaidAPI::EvaluateDiskCounts(int32_t layout[9], bool reserveHeld, int width, int minimum) const
{
    int64_t T = layout[0];
    if (T < 1) {
        layout[0] = 0;
        return false;
    }
    int64_t S[5] = {0, layout[1], layout[2], layout[3], layout[4]};
    for (int s = 1; s <= 4; ++s) {
        if (S[s] < 0)
            S[s] = 0;
        layout[s] = int32_t(S[s]);
    }

    const Arrangement a = Arrange(S);
    if (a.count == 0) {
        for (int i = 5; i <= 8; ++i)
            layout[i] = 0;
        return false;
    }
    for (int s = 1; s <= 4; ++s) {
        if (!a.has(s))
            S[s] = 0;
    }

    // The unit a disk keeps in reserve at its end is neither drawn nor shown.
    if (!reserveHeld) {
        T -= 1;
        if (a.count == 2 && a.segment[0] == 1 && a.segment[1] == 2)
            S[2] -= 1;
        else if (a.has(4))
            S[4] -= 1;
    }
    layout[0] = int32_t(T);
    for (int s = 1; s <= 4; ++s)
        layout[s] = int32_t(S[s]);
    if (T < 1) {
        // Nothing left to draw.
        for (int i = 5; i <= 8; ++i)
            layout[i] = 0;
        return false;
    }

    int64_t w[5];
    Widths(a, S, T, width, minimum, w);
    bool negative = false;
    for (int s = 1; s <= 4; ++s)
        negative = negative || w[s] < 0;
    if (negative) {
        // Segments larger than the disk: share the width by their own sum.
        int64_t sum = 0;
        for (int s = 1; s <= 4; ++s)
            sum += S[s];
        Widths(a, S, sum > T ? sum : T, width, minimum, w);
    }
    for (int s = 1; s <= 4; ++s)
        layout[4 + s] = int32_t(w[s] < 0 ? 0 : w[s]);
    return true;
}

bool CKVRaidAPI::EvaluateDiskCounts(DISK_LAYOUT& layout, bool reserveHeld, int width, int minimum) const
{
    int32_t values[9];
    static_assert(sizeof values == sizeof(DISK_LAYOUT));
    std::memcpy(values, &layout, sizeof values);
    const bool result = EvaluateDiskCounts(values, reserveHeld, width, minimum);
    std::memcpy(&layout, values, sizeof values);
    return result;
}
