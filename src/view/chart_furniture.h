#pragma once

#include "chart/chart.h"
#include "model/figure_page.h"
#include "model/section.h"

#include <QMargins>

class QPainter;

namespace kalvero {

// The window chart's labels of entries over their strips and its axis titles, measured and
// painted by the figure's own furniture code at the screen's resolution.

// The chart's margins with room for them, for the view the chart's axes show now: the plain
// margins grown by the axis titles left and below and by the labels above (taller where labels
// turn upright). The strips are placed as the next drawing of that view places them.
QMargins ChartFurnitureMargins(const Section& section, TChart& chart, QMargins plain);

// Paints them over the chart as last laid out and drawn: each label over its entry's strip as
// drawn, upright where it would meet its neighbour; labels of entries outside the plot are left
// out.
void PaintChartFurniture(QPainter& painter, const Section& section, const TChart& chart);

// The section's unit of positions and depths: metres unless it says feet.
LengthUnit SectionUnit(const Section& section);

} // namespace kalvero
