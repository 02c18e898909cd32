#include "model/figure_layout.h"

#include <algorithm>
#include <numeric>

namespace kalvero {

std::vector<bool> UprightLabels(const std::vector<LabelSpan>& labels, double gap) {
    std::vector<size_t> order(labels.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return labels[a].Centre < labels[b].Centre; });
    std::vector<bool> upright(labels.size(), false);
    for (size_t k = 1; k < order.size(); ++k) {
        const LabelSpan& left = labels[order[k - 1]];
        const LabelSpan& right = labels[order[k]];
        if (right.Centre - left.Centre < (left.Width + right.Width) / 2 + gap) {
            upright[order[k - 1]] = true;
            upright[order[k]] = true;
        }
    }
    return upright;
}

Flow FlowBoxes(const std::vector<SizeMm>& boxes, double maxWidth, double gap) {
    Flow flow;
    double x = 0, y = 0, rowHeight = 0;
    for (const SizeMm& box : boxes) {
        if (x > 0 && x + box.Width > maxWidth) {
            y += rowHeight + gap;
            x = 0;
            rowHeight = 0;
        }
        flow.Places.push_back({x, y});
        flow.Size.Width = std::max(flow.Size.Width, x + box.Width);
        rowHeight = std::max(rowHeight, box.Height);
        x += box.Width + gap;
    }
    flow.Size.Height = boxes.empty() ? 0 : y + rowHeight;
    return flow;
}

} // namespace kalvero
