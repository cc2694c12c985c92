/*
 * Finds the candidate names closest to a misspelt one by edit distance, ignoring letter case.
 * NearestNames walks the candidates until the callback returns null and tightens its limit as
 * better ones turn up, so only ties at the smallest distance remain.
 */
#include "nearest.h"

#include "tokens.h"

#include <cstring>

namespace velmo {
namespace {

constexpr int kMaxDistance = 2;
constexpr size_t kMaxCandidate = 31;  // longer candidates are never offered

// Edit distance between `a` (any length) and `b` (at most kMaxCandidate
// bytes), upper case on both sides; one row of the usual table.
int Distance(const char *a, size_t aLength, const char *b, size_t bLength) {
    int row[kMaxCandidate + 1];
    for (size_t j = 0; j <= bLength; ++j) {
        row[j] = static_cast<int>(j);
    }
    for (size_t i = 1; i <= aLength; ++i) {
        // `diagonal` holds the previous row's value at j - 1, which the row itself has already
        // overwritten.
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (size_t j = 1; j <= bLength; ++j) {
            const int above = row[j];
            const int change = diagonal + (AsciiUpper(a[i - 1]) == AsciiUpper(b[j - 1]) ? 0 : 1);
            const int drop = row[j] + 1;
            const int add = row[j - 1] + 1;
            row[j] = change < drop ? (change < add ? change : add) : (drop < add ? drop : add);
            diagonal = above;
        }
    }
    return row[bLength];
}

}  // namespace

int NearestNames(const char *name, CandidateName candidate, int (&indices)[language::kMaxNearest]) {
    const size_t length = std::strlen(name);
    // One letter allows distance 0, two letters 1, three or more 2. An empty name gives -1, which
    // no distance meets.
    const int limit = length > kMaxDistance ? kMaxDistance : static_cast<int>(length) - 1;
    int best = limit;
    int count = 0;
    for (int i = 0; candidate(i) != nullptr; ++i) {
        const char *text = candidate(i);
        const size_t textLength = std::strlen(text);
        // The distance is at least the difference in length, so hopeless candidates are skipped
        // without filling the table.
        const size_t apart = textLength > length ? textLength - length : length - textLength;
        if (textLength > kMaxCandidate || apart > static_cast<size_t>(best)) {
            continue;
        }
        const int distance = Distance(name, length, text, textLength);
        if (distance > best) {
            continue;
        }
        if (distance < best) {
            best = distance;
            count = 0;
        }
        // Only an identical spelling counts as a repeat; names that differ in letter case are both
        // kept.
        bool spelledBefore = false;
        for (int k = 0; k < count; ++k) {
            spelledBefore = spelledBefore || std::strcmp(candidate(indices[k]), text) == 0;
        }
        if (!spelledBefore && count < language::kMaxNearest) {
            indices[count++] = i;
        }
    }
    return count;
}

}  // namespace velmo
