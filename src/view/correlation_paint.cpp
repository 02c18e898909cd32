#include "view/correlation_paint.h"

#include "view/fills.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <optional>

namespace kalvero {

namespace {

// Pixels beyond the plot that shapes are cut to: a zoomed view puts far ends at coordinates
// that the painter's fixed-point rasteriser cannot hold.
constexpr double CutMargin = 64;

struct Box {
    double Left, Top, Right, Bottom;
};

Box CutBox(const TChart& chart) {
    const QRect plot = chart.PlotRect();
    return {plot.left() - CutMargin, plot.top() - CutMargin, plot.right() + CutMargin,
            plot.bottom() + CutMargin};
}

QPointF Pixel(const TChart& chart, const ChartPoint& p) {
    return {chart.BottomAxis.Mapping().Position(p.X), chart.LeftAxis.Mapping().Position(p.Y)};
}

// The part of the segment inside the box (Liang and Barsky), or none.
std::optional<QLineF> CutLine(QPointF a, QPointF b, const Box& box) {
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) ||
        !std::isfinite(b.y()))
        return std::nullopt;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    double t0 = 0, t1 = 1;
    const auto edge = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        const double t = q / p;
        if (p < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        return t0 <= t1;
    };
    if (!edge(-dx, a.x() - box.Left) || !edge(dx, box.Right - a.x()) ||
        !edge(-dy, a.y() - box.Top) || !edge(dy, box.Bottom - a.y()))
        return std::nullopt;
    return QLineF(a.x() + t0 * dx, a.y() + t0 * dy, a.x() + t1 * dx, a.y() + t1 * dy);
}

// The polygon cut to one side of the box (one step of Sutherland and Hodgman).
template <typename Inside, typename Cross>
QPolygonF CutSide(const QPolygonF& in, Inside inside, Cross cross) {
    QPolygonF out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QPointF& p = in[i];
        const QPointF& q = in[(i + 1) % in.size()];
        if (inside(p))
            out << p;
        if (inside(p) != inside(q))
            out << cross(p, q);
    }
    return out;
}

QPolygonF CutPolygon(QPolygonF polygon, const Box& box) {
    for (const QPointF& p : polygon)
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return {};
    const auto atX = [](double x) {
        return [x](QPointF p, QPointF q) {
            return QPointF(x, p.y() + (q.y() - p.y()) * (x - p.x()) / (q.x() - p.x()));
        };
    };
    const auto atY = [](double y) {
        return [y](QPointF p, QPointF q) {
            return QPointF(p.x() + (q.x() - p.x()) * (y - p.y()) / (q.y() - p.y()), y);
        };
    };
    polygon = CutSide(
        polygon, [&](QPointF p) { return p.x() >= box.Left; }, atX(box.Left));
    polygon = CutSide(
        polygon, [&](QPointF p) { return p.x() <= box.Right; }, atX(box.Right));
    polygon = CutSide(
        polygon, [&](QPointF p) { return p.y() >= box.Top; }, atY(box.Top));
    polygon = CutSide(
        polygon, [&](QPointF p) { return p.y() <= box.Bottom; }, atY(box.Bottom));
    return polygon;
}

} // namespace

QPen HorizonPen(const Horizon& h) {
    QPen pen(ColorFromValue(h.LineColor));
    pen.setWidth(std::clamp(h.Width, 1, 64));
    pen.setStyle(h.Style == 1 ? Qt::DashLine : h.Style == 2 ? Qt::DotLine : Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void PaintUnitFills(QPainter& painter, const TChart& chart, const CorrelationPicture& picture) {
    const Box box = CutBox(chart);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const UnitFill& fill : picture.Geometry.Fills) {
        if (fill.Horizon >= picture.Horizons.size())
            continue;
        const Horizon& h = picture.Horizons[fill.Horizon];
        for (const ChartPolygon& polygon : fill.Polygons) {
            QPolygonF pixels;
            for (const ChartPoint& p : polygon)
                pixels << Pixel(chart, p);
            pixels = CutPolygon(std::move(pixels), box);
            if (pixels.size() < 3)
                continue;
            ApplyFill(painter, h.FillPattern, h.FillColor);
            painter.setPen(Qt::NoPen);
            painter.drawPolygon(pixels, Qt::WindingFill);
        }
    }
    painter.restore();
}

void PaintHorizonLines(QPainter& painter, const TChart& chart, const CorrelationPicture& picture) {
    const Box box = CutBox(chart);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setFont(chart.Font);
    const QFontMetrics metrics(chart.Font);
    for (const HorizonLine& line : picture.Geometry.Lines) {
        if (line.Horizon >= picture.Horizons.size())
            continue;
        const Horizon& h = picture.Horizons[line.Horizon];
        painter.setPen(HorizonPen(h));
        for (const auto* segments : {&line.Segments, &line.Ticks})
            for (const ChartSegment& s : *segments)
                if (const auto cut = CutLine(Pixel(chart, s.From), Pixel(chart, s.To), box))
                    painter.drawLine(*cut);
        if (!line.Label)
            continue;
        const QPointF at = Pixel(chart, *line.Label);
        if (!(at.x() >= box.Left && at.x() <= box.Right && at.y() >= box.Top &&
              at.y() <= box.Bottom))
            continue;
        // Right of the line's end, or where that would leave the plot (the last entry of a fitted
        // view stands at its right edge), above the line's end, ending there.
        const QString name = QString::fromStdString(h.Name);
        const int width = metrics.horizontalAdvance(name);
        QPointF origin(at.x() + 3, at.y() + (metrics.ascent() - metrics.descent()) / 2.0);
        if (origin.x() + width > chart.PlotRect().right())
            origin = QPointF(at.x() - 3 - width, at.y() - metrics.descent() - 2);
        // On a light ground, so that the name reads over the fills and columns it stands on.
        const QRectF ground(origin.x() - 1, origin.y() - metrics.ascent(), width + 2,
                            metrics.height());
        painter.fillRect(ground, QColor(255, 255, 255, 200));
        painter.setPen(ColorFromValue(h.LineColor));
        painter.drawText(origin, name);
    }
    painter.restore();
}

} // namespace kalvero
