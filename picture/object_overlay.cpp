// The segments by their top row, each drawn on the rows it crosses.
#include "picture/object_overlay.h"

#include "picture/palette.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {
// Lays line segments and number labels over picture rows as they stream past to a sink.
// with_object_overlay sorts both by top row and returns a sink that copies each incoming row, lets
// Sweep draw on the copy and passes it on. Sweep keeps the segments and labels that reach the
// current row and only moves forward, so rows must come from the top, one call each. Drawing is
// clipped to the row's width, so objects may lie partly outside the picture.
void plot(std::uint8_t* row, unsigned width, long from, long to, const std::array<std::uint8_t, 4>& colour)
{
    from = std::max(from, 0L);
    to = std::min(to, static_cast<long>(width) - 1);
    for (long x = from; x <= to; ++x)
        std::copy(colour.begin(), colour.end(), row + static_cast<std::size_t>(x) * 4);
}

// The pixels of row `y` that the segment crosses: those between where it
// enters and leaves the row.
void draw_segment_row(const OverlaySegment& segment, long y, unsigned width, std::uint8_t* row)
{
    const double top = std::min(segment.y0, segment.y1);
    const double bottom = std::max(segment.y0, segment.y1);
    const double dy = segment.y1 - segment.y0;
    // A level segment would divide by nearly zero below, so its whole span is plotted at once.
    if (std::fabs(dy) < 1e-9) {
        plot(row, width, static_cast<long>(std::floor(std::min(segment.x0, segment.x1))),
             static_cast<long>(std::floor(std::max(segment.x0, segment.x1))), segment.colour);
        return;
    }
    // The segment is cut to the band from y to y + 1 and its x taken at both cuts. From (0, 0) to
    // (8, 4), row 1 gives x 2 and 4, so pixels 2 to 4; row 2 starts at 4 again, which leaves no
    // gap.
    const double enter = std::max(top, static_cast<double>(y));
    const double leave = std::min(bottom, static_cast<double>(y) + 1);
    const double xa = segment.x0 + (enter - segment.y0) * (segment.x1 - segment.x0) / dy;
    const double xb = segment.x0 + (leave - segment.y0) * (segment.x1 - segment.x0) / dy;
    plot(row, width, static_cast<long>(std::floor(std::min(xa, xb))), static_cast<long>(std::floor(std::max(xa, xb))),
         segment.colour);
}

// Floor, not a cast, so that -0.5 belongs to row -1 and not to row 0.
long top_row(const OverlaySegment& segment) { return static_cast<long>(std::floor(std::min(segment.y0, segment.y1))); }
long bottom_row(const OverlaySegment& segment)
{
    return static_cast<long>(std::floor(std::max(segment.y0, segment.y1)));
}

// Holds the drawing by reference: it must outlive the sweep and each sink made from it, and stay
// unchanged, as the sorted indexes point into it.
struct Sweep {
    const ObjectDrawing& drawing;
    std::vector<std::size_t> by_top;  // segment indexes by their top row
    std::vector<std::size_t> labels_by_top;
    std::size_t next = 0;
    std::size_t next_label = 0;
    std::vector<std::size_t> active;
    std::vector<std::size_t> active_labels;

    void draw_row(long y, unsigned width, std::uint8_t* row)
    {
        const auto& segments = drawing.segments;
        // Less or equal, so that segments starting above the picture are taken in at row 0; those
        // that also end above it are dropped just below.
        while (next < by_top.size() && top_row(segments[by_top[next]]) <= y)
            active.push_back(by_top[next++]);
        active.erase(
            std::remove_if(active.begin(), active.end(), [&](std::size_t i) { return bottom_row(segments[i]) < y; }),
            active.end());
        for (std::size_t i : active)
            draw_segment_row(segments[i], y, width, row);
        // Labels come after the segments, so outlines do not cross the numbers.
        const auto& labels = drawing.labels;
        while (next_label < labels_by_top.size() && labels[labels_by_top[next_label]].top <= y)
            active_labels.push_back(labels_by_top[next_label++]);
        // A label fills kLabelHeight rows from its top: with 7 rows and a top of 10, the last is
        // 16 and it goes at 17.
        active_labels.erase(std::remove_if(active_labels.begin(), active_labels.end(),
                                           [&](std::size_t i) { return labels[i].top + long{kLabelHeight} <= y; }),
                            active_labels.end());
        for (std::size_t i : active_labels)
            draw_label_row(labels[i].value, labels[i].digits, labels[i].colour,
                           static_cast<unsigned>(y - labels[i].top), labels[i].left, width, row);
    }
};
}  // namespace

PixelRowSink with_object_overlay(unsigned width, const ObjectDrawing& drawing, const PixelRowSink& sink)
{
    Sweep sweep{drawing,
                std::vector<std::size_t>(drawing.segments.size()),
                std::vector<std::size_t>(drawing.labels.size()),
                0,
                0,
                {},
                {}};
    std::iota(sweep.by_top.begin(), sweep.by_top.end(), std::size_t{0});
    // Stable, so segments with the same top row keep the drawing's order and the later one is
    // painted on top.
    std::stable_sort(sweep.by_top.begin(), sweep.by_top.end(), [&](std::size_t a, std::size_t b) {
        return top_row(drawing.segments[a]) < top_row(drawing.segments[b]);
    });
    std::iota(sweep.labels_by_top.begin(), sweep.labels_by_top.end(), std::size_t{0});
    std::stable_sort(sweep.labels_by_top.begin(), sweep.labels_by_top.end(),
                     [&](std::size_t a, std::size_t b) { return drawing.labels[a].top < drawing.labels[b].top; });
    // The row counter lives in the closure and starts at 0, so a sink serves one picture only.
    return [sweep, sink, width, y = 0L,
            row = std::vector<std::uint8_t>(std::size_t{width} * 4)](const std::uint8_t* rgba) mutable {
        std::copy(rgba, rgba + row.size(), row.begin());
        sweep.draw_row(y++, width, row.data());
        return sink(row.data());
    };
}
