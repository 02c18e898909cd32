#pragma once

#include "chart/chart.h"
#include "model/section.h"

#include <QImage>
#include <QSize>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kalvero {

// What repaints of one section keep from one call to the next, so that zooming and panning,
// which repaint the same section over and over, do no work per point: each curve's prepared
// values (held by its series, as values that a map puts in the curve's band), its statistics and
// the settings they came from, and each column's picture with what it shows. Entries are known by
// their chart objects, which stay with them when the list is sorted or an entry leaves and comes
// back.
//
// A curve is prepared again after whoever changes the section has said that its entry may have
// changed, or when its logarithm, normalisation or number of points differ from those it was
// prepared with. A column picture is painted again whenever its size, the rows of its layer
// edges, its fills or its outline differ from those it was painted with, whatever changed them:
// a pan leaves them all as they were. Pictures of columns outside the plot are painted only when
// they are first shown or asked for, so a zoom in paints only the columns it shows.
class DrawCache {
public:
    // The entry (by its series) may have changed since the last call.
    void EntryChanged(const void* series) { Curves.erase(series); }
    // Any entry may have changed.
    void SectionChanged() { Curves.clear(); }
    // Memory the kept records take: the prepared values are the series' own points and the
    // pictures those the image tools show.
    size_t Bytes() const;

    struct Curve {
        std::weak_ptr<void>
            Object; // its series; expired: the entry is gone, whatever lives at its address
        bool Prepared = false;
        bool Logarithmic = false;
        int32_t NormType = 0;
        size_t Count = 0;
        double Mean = 0, Min = 0, Max = 0;
        int LeftOut = 0;
        // What the series was last filled with: this preparation, moved by Shift, with the
        // current entry's name on point MarkAt (-1: none).
        bool Filled = false;
        double Shift = 0;
        long long MarkAt = -1;
        std::string MarkName;
        bool Used = false;
    };
    // The curve's record, empty when the curve is not known or was said to have changed.
    Curve& CurveOf(const ChartObjectRef& series);

    // What a column picture shows; equal keys paint equal pictures.
    struct ColumnKey {
        QSize Size;
        bool Current = false;
        std::vector<int> Rows; // the layer edges, top first, in the picture's rows
        arofintM C, P;
        bool operator==(const ColumnKey&) const = default;
    };
    // A column picture and what it shows. It is painted when first shown: until then Picture is
    // null. Shared by the cache and the image tool's source, so that a picture painted for a
    // paint is kept for the next repaint.
    struct ColumnPicture {
        ColumnKey Key;
        QImage Picture; // shared with the image tool, not a copy
    };
    struct Column {
        std::weak_ptr<void> Object; // its image tool
        std::shared_ptr<ColumnPicture> Shown;
        bool Used = false;
    };
    Column& ColumnOf(const ChartObjectRef& imageTool);

    // Forgets curves (and columns, with them) not asked for since the last call (removed entries,
    // replaced projects).
    void Sweep(bool columns);

private:
    std::unordered_map<const void*, Curve> Curves;
    std::unordered_map<const void*, Column> Columns;
};

struct DrawOutcome {
    std::optional<std::string> Error;
    int LeftOutPoints = 0; // logarithmic curve values of 0 or below
};

// Column pictures together hold at most this many pixels (128 MB), however many columns a
// section has and however far the chart is zoomed; past it every picture gets fewer pixels.
inline constexpr long long PictureBudget = 32LL * 1024 * 1024;

struct DrawOptions {
    // The current entry stands out: its column outlined in red, its name on its curve's first
    // point. A figure for a report leaves the window's selection out.
    bool MarkCurrent = true;
    // Borehole columns get pictures that their image tools stretch over their boxes. Without
    // them, PaintColumns paints the layers straight onto the target, as a figure on paper wants
    // its hatches and tiles to stay patterns.
    bool ColumnPictures = true;
};

// Turns the entries into what the chart shows: strips, curve series and column pictures, each
// entry moved down by its shift when the section is flattened on a horizon. Needs every entry's
// chart objects. viewTop and viewBottom are the vertical range drawn.
// With a cache, what it holds for unchanged entries is taken instead of computed again.
DrawOutcome DrawSection(Section& section, TChart& chart, double viewTop, double viewBottom,
                        DrawCache* cache = nullptr, const DrawOptions& options = {});

// The message for a column picture there is no memory for.
std::string ColumnMemoryMessage(const carotagedata& e);

// Paints the layers of every borehole column placed by the last DrawSection onto the painter,
// in the chart's pixels: the pixels the column pictures would show, each layer a rectangle filled
// by the fill rule and outlined. The caller clips to the plot.
void PaintColumns(const Section& section, const TChart& chart, QPainter& painter, bool markCurrent);

} // namespace kalvero
