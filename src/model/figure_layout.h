#pragma once

#include "model/figure_page.h"

#include <vector>

namespace kalvero {

// Placing the furniture of a figure, in millimetres.

// A label written level, centred over its entry: where its middle lies across the figure and how
// wide its text is.
struct LabelSpan {
    double Centre = 0;
    double Width = 0;
};

// Which labels are turned upright: a label stays level only where, written level, it keeps at
// least `gap` from its level neighbours on both sides (neighbours by Centre; labels in any
// order). Both labels of a pair that would overlap turn, so that the figure reads the same from
// either end.
std::vector<bool> UprightLabels(const std::vector<LabelSpan>& labels, double gap);

struct PointMm {
    double X = 0, Y = 0;
};

// Boxes placed left to right in rows no wider than maxWidth (a box wider than that has a row of its
// own), rows from the top, `gap` between boxes and between rows; each box at the top of its row.
struct Flow {
    std::vector<PointMm> Places; // the top left corner of each box
    SizeMm Size;                 // of all boxes together
};
Flow FlowBoxes(const std::vector<SizeMm>& boxes, double maxWidth, double gap);

} // namespace kalvero
