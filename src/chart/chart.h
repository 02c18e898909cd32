#pragma once

#include "chart/axis.h"
#include "chart/image_tool.h"
#include "chart/series.h"

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <functional>
#include <vector>

class QPainter;

namespace kalvero {

// A flat chart with a bottom and a left axis, image tools and series, painted on any QPainter.
// It holds no widget: a window sets its size and calls Paint from its paint event, an export
// paints it into an image or a vector file. Neither series nor tools are owned.
//
// A section may hold a hundred thousand entries, each with its series and tool on the chart, and
// frees them one by one: joining and leaving take constant time, so that freeing them all stays
// linear.
class TChart {
public:
    TChart();
    TChart(const TChart&) = delete;
    TChart& operator=(const TChart&) = delete;
    // Leaves its series and tools without a chart.
    ~TChart();

    // The background of the whole chart; an invalid colour leaves the background unpainted.
    QColor Color = Qt::white;
    // The font of labels and marks.
    QFont Font = DefaultChartFont();
    // From 5 to 95 percent of the plot's width.
    TChartAxis BottomAxis{true, &Font};
    // Inverted: its Minimum is at the top.
    TChartAxis LeftAxis{false, &Font};
    // Left, top, right, bottom, in pixels.
    QMargins Margins{10, 4, 3, 4};
    // Drawings of the chart's owner in the chart's pixels, clipped to the plot: the underlay over
    // the background tools and under the others, the overlay over everything. Empty: none.
    std::function<void(QPainter&)> Underlay;
    std::function<void(QPainter&)> Overlay;

    void SetSize(QSize size) { size_ = size; }
    QSize Size() const { return size_; }

    // Places the plot rectangle inside the margins, leaving room for the axis labels, and gives
    // each axis its pixel range. Needed after a change of size, axis range or font; cheap.
    void UpdateLayout();
    // The rectangle inside the axis lines, the lines included; series and tools are clipped to
    // it.
    QRect PlotRect() const { return plotRect_; }

    // Lays out, then paints the chart at (0, 0, Size()): the background, the axes (lines, ticks,
    // labels), the active background tools, the underlay, the other active image tools in the
    // order they joined, then the lines, pointers and marks of every active series in the order
    // they joined, and last the overlay. Lines are aliased and 1 pixel wide.
    void Paint(QPainter& p);

    // In the order they joined.
    std::vector<TChartSeries*> Series() const;
    std::vector<TChartImageTool*> Tools() const;

    // Sets both axes to the values under the rectangle's edges, as a dragged zoom box does. The
    // corners may come in any order: QRect(pressPoint, releasePoint) needs no normalising.
    void ZoomToPixelRect(QRect r);
    // Moves both axes' ranges by the values under dx and dy pixels, so that the content follows
    // a dragging mouse.
    void PanByPixels(int dx, int dy);
    // Narrows both axes' ranges by `factor` (below 1 widens them) about the values under the
    // pixel, which stay under it. A range that would become too narrow or too wide for the axis
    // to place is left as it is.
    void ZoomAbout(QPoint pixel, double factor);

private:
    friend class TChartSeries;
    friend class TChartImageTool;

    void AddSeries(TChartSeries* series);
    void RemoveSeries(TChartSeries* series);
    void AddTool(TChartImageTool* tool);
    void RemoveTool(TChartImageTool* tool);
    QColor NextAutomaticColor();
    void PaintAxes(QPainter& p) const;

    QSize size_;
    QRect plotRect_;
    // In the order they joined. One that leaves empties its slot (each member knows its own);
    // the list closes up once half of it is empty.
    std::vector<TChartSeries*> series_;
    std::vector<TChartImageTool*> tools_;
    size_t emptySeriesSlots_ = 0;
    size_t emptyToolSlots_ = 0;
    int automaticColors_ = 0;
};

} // namespace kalvero
