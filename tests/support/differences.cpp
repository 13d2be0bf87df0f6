/*
 * Turns two unequal texts into a report, once by lines and once by bytes. The line path splits
 * both texts, aligns them through a table of common subsequence lengths and prints hunks from the
 * resulting edit script. The byte path finds the first offset where they part and prints the bytes
 * around it in hexadecimal. Line feeds stay on the split lines, so a missing one at the end of a
 * text shows up as a changed line.
 */
#include "support/differences.h"

#include "support/run_program.h"
#include "support/test_text.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
std::string shown(const std::string& line)
{
    std::string text = escaped(line);
    // The caller ends each diff line itself, so a break left here would print an empty line after
    // it.
    if (!text.empty() && text.back() == '\n')
        text.pop_back();  // escaped() keeps a line break after each \n
    return text;
}

// One step of the edit script: ' ' kept, '-' only expected, '+' only actual.
struct Edit {
    char kind;
    // On the side a step does not consume, the index names the next line there. That way a hunk
    // header can take both start positions from whichever step comes first.
    std::size_t expected_line;
    std::size_t actual_line;
};

// The longest common subsequence of lines, walked into an edit script.
std::vector<Edit> edit_script(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    // common[i][j] is the length of the longest common subsequence of a from line i and b from
    // line j. The extra row and column stay 0 for an exhausted side, and filling from the back
    // means the cells each entry needs are ready.
    std::vector<std::vector<unsigned>> common(a.size() + 1, std::vector<unsigned>(b.size() + 1, 0));
    for (std::size_t i = a.size(); i-- > 0;)
        for (std::size_t j = b.size(); j-- > 0;)
            common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    std::vector<Edit> edits;
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && a[i] == b[j])
            edits.push_back({' ', i++, j++});
        else if (i < a.size() && (j == b.size() || common[i + 1][j] >= common[i][j + 1]))
            edits.push_back({'-', i++, j});
        else
            edits.push_back({'+', i, j++});
    }
    return edits;
}

std::string hex_window(const std::string& bytes, std::size_t at)
{
    // With at = 20 the window runs from byte 4 up to byte 35. When at equals the size, no byte is
    // bracketed, and an empty text gives "(none)".
    const std::size_t from = at >= 16 ? at - 16 : 0;
    const std::size_t to = std::min(bytes.size(), at + 16);
    std::string text;
    for (std::size_t k = from; k < to; ++k) {
        char hex[8];
        std::snprintf(hex, sizeof hex, k == at ? "[%02X]" : " %02X", static_cast<unsigned char>(bytes[k]));
        text += hex;
    }
    return text.empty() ? " (none)" : text;
}
}  // namespace

std::string unified_line_diff(const std::string& expected, const std::string& actual)
{
    const std::vector<std::string> a = split_lines(expected, true);
    const std::vector<std::string> b = split_lines(actual, true);
    const std::vector<Edit> edits = edit_script(a, b);
    constexpr std::size_t kContext = 3;
    std::string text = "--- expected\n+++ actual\n";
    for (std::size_t at = 0; at < edits.size();) {
        if (edits[at].kind == ' ') {
            ++at;
            continue;
        }
        // A hunk: the changes from here on, with context around them.
        std::size_t start = at >= kContext ? at - kContext : 0;
        std::size_t end = at;
        // The hunk grows until seven kept lines follow one another, so changes with up to six kept
        // lines between them share one hunk.
        for (std::size_t quiet = 0; end < edits.size() && quiet <= 2 * kContext; ++end)
            quiet = edits[end].kind == ' ' ? quiet + 1 : 0;
        end = std::min(edits.size(), end);
        while (end > at && edits[end - 1].kind == ' ' && end - 1 >= at + kContext)
            --end;
        std::size_t expected_count = 0;
        std::size_t actual_count = 0;
        for (std::size_t k = start; k < end; ++k) {
            // A kept line counts on both sides: two kept lines, one '-' and one '+' give 3 and 3.
            expected_count += edits[k].kind != '+';
            actual_count += edits[k].kind != '-';
        }
        char head[80];
        std::snprintf(head, sizeof head, "@@ -%zu,%zu +%zu,%zu @@\n", edits[start].expected_line + 1, expected_count,
                      edits[start].actual_line + 1, actual_count);
        text += head;
        for (std::size_t k = start; k < end; ++k) {
            const Edit& edit = edits[k];
            text += edit.kind;
            text += shown(edit.kind == '+' ? b[edit.actual_line] : a[edit.expected_line]);
            text += '\n';
        }
        at = end;
    }
    return text;
}

std::string first_byte_difference(const std::string& expected, const std::string& actual)
{
    // The form with four iterators stops at the end of the shorter text. For "ab" and "abc" it
    // gives offset 2, reported as expected "the end", got 63.
    const auto mismatch = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    if (mismatch.first == expected.end() && mismatch.second == actual.end())
        return std::string();
    const auto at = static_cast<std::size_t>(mismatch.first - expected.begin());
    char line[160];
    auto byte_at = [at](const std::string& bytes, char* into) {
        if (at < bytes.size())
            std::snprintf(into, 16, "%02X", static_cast<unsigned char>(bytes[at]));
        else
            std::snprintf(into, 16, "the end");
    };
    char want[16];
    char got[16];
    byte_at(expected, want);
    byte_at(actual, got);
    std::snprintf(line, sizeof line, "first difference at byte %zu: expected %s, got %s (sizes %zu and %zu)\n", at,
                  want, got, expected.size(), actual.size());
    return std::string(line) + "  expected:" + hex_window(expected, at) + "\n  actual:  " + hex_window(actual, at) +
           "\n";
}
