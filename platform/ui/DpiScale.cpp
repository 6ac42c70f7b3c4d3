/*
 * Repeats or drops source pixels to fit a picture to the device grid, and tests whether a window's
 * place overlaps a work area.
 */
#include "platform/ui/DpiScale.h"

namespace {
// For each device pixel of a run of `count` logical pixels from `first`, the logical pixel's index.
std::vector<int> SourceIndices(const TDpiScale& scale, int first, int count) {
    // Both ends are converted, not the length, so the split depends on position: at 144 dpi two
    // pixels from 0 give indices 0, 0, 1, but from 1 they give 0, 1, 1. Below 96 dpi a run can
    // come out empty.
    const int begin = scale.Device(first), end = scale.Device(first + count);
    std::vector<int> indices;
    indices.reserve(static_cast<std::size_t>(end > begin ? end - begin : 0));
    for (int d = begin; d < end; ++d)
        indices.push_back(scale.Logical(d) - first);
    return indices;
}
} // namespace

TPixels ScalePicture(const TPixels& source, const TDpiScale& scale, int left, int top) {
    const std::vector<int> columns = SourceIndices(scale, left, source.Width);
    const std::vector<int> rows = SourceIndices(scale, top, source.Height);
    TPixels scaled;
    scaled.Width = static_cast<int>(columns.size());
    scaled.Height = static_cast<int>(rows.size());
    scaled.Data.reserve(columns.size() * rows.size());
    for (int row : rows) {
        // Widened before multiplying, so a large picture's offset can't overflow int.
        const std::uint32_t* line = source.Data.data() + static_cast<std::size_t>(row) * source.Width;
        for (int column : columns)
            scaled.Data.push_back(line[column]);
    }
    return scaled;
}

bool MeetsAnyArea(const TRect& place, std::span<const TRect> areas) {
    // Without this, an empty place strictly inside an area would pass the overlap test below.
    if (place.Right <= place.Left || place.Bottom <= place.Top) return false;
    return std::any_of(areas.begin(), areas.end(), [&](const TRect& a) {
        // Strict comparisons: a place that only touches an area's edge doesn't meet it.
        return place.Left < a.Right && a.Left < place.Right && place.Top < a.Bottom && a.Top < place.Bottom;
    });
}
