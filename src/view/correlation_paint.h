#pragma once

#include "chart/chart.h"
#include "model/correlation.h"
#include "model/section.h"

#include <QPen>

#include <vector>

class QPainter;

namespace kalvero {

// What the last repaint worked out of the horizons, for painting until the next one: the
// geometry and the horizons' drawing as they were then.
struct CorrelationPicture {
    Correlation Geometry;
    std::vector<Horizon> Horizons;
};

// The pen of a horizon's line: its colour, style and width in pixels.
QPen HorizonPen(const Horizon& h);

// Fills each unit polygon by the layers' fill rule, without outline. In the chart's pixels; the
// caller clips to the plot.
void PaintUnitFills(QPainter& painter, const TChart& chart, const CorrelationPicture& picture);
// Draws each horizon's segments and ticks in its colour, style and width, and its name at the
// right end of its line.
void PaintHorizonLines(QPainter& painter, const TChart& chart, const CorrelationPicture& picture);

} // namespace kalvero
