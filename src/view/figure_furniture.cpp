// The furniture of a figure: entry labels, axis titles, legends, scale bars, the title block and
// crop marks. Each box is measured and painted here by the same numbers.
#include "view/figure_plan.h"

#include "view/correlation_paint.h"
#include "view/fills.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kalvero {

namespace {

// Millimetres.
constexpr double TextGap = 1.2;      // between a text and what it names
constexpr double RowGap = 1.2;       // between rows of a legend
constexpr double ColumnGap = 4;      // between columns of a legend
constexpr double SwatchWidth = 10;   // a fill's sample, and a curve's
// Height of a fill's or a curve's sample. A legend row is this tall unless the legend font's line
// is taller.
constexpr double SwatchHeight = 4.5; //
constexpr double BarThickness = 1.6; // of a scale bar
constexpr double LineWidth = 0.25;   // of the furniture's lines
constexpr double TitlePad = 2;       // inside the title block's cells
constexpr double MarkLength = 4;     // of a crop mark
constexpr double MarkOffset = 1;     // between a crop mark and the corner it marks
// Rows of a legend column: more fills spread over more columns.
constexpr int MaxLegendRows = 10;
// The chart's own room between the plot and a tick label, in its pixels.
constexpr double ChartTickRoom = 7;

// Pitch of one legend row: the taller of the sample and the legend text line, plus the gap. If the
// text line is 3.2 mm, the row is 4.5 + 1.2 = 5.7 mm. The legend sizes take the last row's gap off
// again.
double RowHeight(const FigurePlan& plan) {
    return std::max(SwatchHeight, TextHeight(plan, plan.Fonts.Legend)) + RowGap;
}

// Band above a legend's rows that holds its title, gap included. Painting and sizing both use it,
// so the rows start where the size expects.
double TitleRow(const FigurePlan& plan) {
    return TextHeight(plan, plan.Fonts.LegendTitle) + TextGap;
}

// Rounds up: 23 fills give (23 + 9) / 10 = 3 columns, and no fills give 0.
int FillColumns(const FigurePlan& plan) {
    return int((plan.Fills.size() + MaxLegendRows - 1) / MaxLegendRows);
}

// Spreads the fills evenly rather than filling columns to ten: 23 fills in 3 columns give (23 + 2)
// / 3 = 8 rows, so the columns hold 8, 8 and 7. The zero test keeps an empty legend from dividing
// by zero.
int FillRowsPerColumn(const FigurePlan& plan) {
    const int columns = FillColumns(plan);
    return columns == 0 ? 0 : int((plan.Fills.size() + columns - 1) / columns);
}

// Widest sample, gap and name in each column. PaintFillLegend walks the same columns, so measured
// and painted widths agree.
std::vector<double> FillColumnWidths(const FigurePlan& plan) {
    std::vector<double> widths(FillColumns(plan), 0.0);
    const int rows = FillRowsPerColumn(plan);
    for (size_t k = 0; k < plan.Fills.size(); ++k) {
        // Fill k belongs to column k / rows. With 8 rows, fill 17 falls in column 2. With no fills
        // the loop never runs, so rows of 0 is never a divisor.
        double& width = widths[k / rows];
        width = std::max(width, SwatchWidth + TextGap +
                                    TextWidth(plan, plan.Fonts.Legend, plan.Fills[k].Name));
    }
    return widths;
}

// Widths of the curve legend's text columns. Log stays 0 unless some curve is logarithmic, and
// CurveLegendSize leaves that column out when it is 0.
struct CurveColumns {
    double Label = 0, Range = 0, Log = 0;
};

CurveColumns CurveColumnWidths(const FigurePlan& plan) {
    CurveColumns widths;
    for (const CurveRow& row : plan.Curves) {
        widths.Label = std::max(widths.Label, TextWidth(plan, plan.Fonts.Legend, row.Label));
        widths.Range = std::max(widths.Range, TextWidth(plan, plan.Fonts.Legend, row.Range));
        // The "log" word is the same for every row, so it is assigned rather than compared.
        if (row.Logarithmic)
            widths.Log = TextWidth(plan, plan.Fonts.Legend, QStringLiteral("log"));
    }
    return widths;
}

// Converted as Latin-1 with the symbol's own size, so no terminating character is needed.
QString UnitText(const FigurePlan& plan) {
    return QString::fromLatin1(LengthUnitSymbol(plan.Unit).data(),
                               qsizetype(LengthUnitSymbol(plan.Unit).size()));
}

// Label at a scale bar's far end: the bar's length through ShortNumberText with 6, a space, then
// the unit symbol.
QString BarEndText(const FigurePlan& plan, const ScaleBar& bar) {
    return QString::fromStdString(ShortNumberText(bar.Length, 6)) + ' ' + UnitText(plan);
}

// The same three lines are measured by ScaleTextsWidth and painted by PaintScaleBox, so any change
// here moves both together.
QStringList ScaleLines(const FigurePlan& plan) {
    return {QStringLiteral("Horizontal %1").arg(QString::fromStdString(ScaleText(plan.HScale))),
            QStringLiteral("Vertical %1").arg(QString::fromStdString(ScaleText(plan.VScale))),
            QStringLiteral("Vertical exaggeration %1")
                .arg(QString::fromStdString(
                    ShortNumberText(VerticalExaggeration(plan.HScale, plan.VScale), 3)))};
}

// The width of the scale box's left part: its texts and the horizontal bar with its end label.
// The horizontal bar starts this far into the box, so that the "0" centred under its start stays
// inside.
double AcrossBarIndent(const FigurePlan& plan) {
    // Half the width of a "0", which is how far a label centred on the bar's start reaches past
    // it.
    return TextWidth(plan, plan.Fonts.Legend, QStringLiteral("0")) / 2;
}

double ScaleTextsWidth(const FigurePlan& plan) {
    // The bar's end plus half its centred end label. With an indent of 0.9 mm, a 50 mm bar and a
    // 12 mm label, that is 0.9 + 50 + 6 = 56.9 mm. The widest scale line wins if it is longer.
    double width = AcrossBarIndent(plan) + plan.Across.PaperMm +
                   TextWidth(plan, plan.Fonts.Legend, BarEndText(plan, plan.Across)) / 2;
    for (const QString& line : ScaleLines(plan))
        width = std::max(width, TextWidth(plan, plan.Fonts.Legend, line));
    return width;
}

// At least a pixel wide, so that a line shows at any resolution.
QPen LinePen(const FigurePlan& plan, double widthMm = LineWidth) {
    QPen pen(Qt::black, std::max(1.0, plan.Px(widthMm)));
    // Flat caps end a line at its given points instead of half a pen width beyond them, so bars
    // and boxes keep their measured lengths.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

QRectF ToPixels(const FigurePlan& plan, const QRectF& mm) {
    // Each of the four values goes through plan.Px separately, so a box is converted the same way
    // as the points drawn beside it.
    return QRectF(plan.Px(mm.x()), plan.Px(mm.y()), plan.Px(mm.width()), plan.Px(mm.height()));
}

// Draws the text in the box given in millimetres, aligned in it; a text wider than the box (an
// axis title under a narrow plot) runs over its ends rather than being cut.
void Text(QPainter& painter, const FigurePlan& plan, const QRectF& box, int flags,
          const QString& text) {
    painter.drawText(ToPixels(plan, box), flags | Qt::TextDontClip, text);
}

// A bar of alternately filled parts, across or down, outlined.
void PaintBar(QPainter& painter, const FigurePlan& plan, QRectF bar, int divisions, bool across) {
    // Only the even parts are filled. With 5 divisions, parts 0, 2 and 4 are black, and the
    // outline drawn last bounds the empty ones.
    const QRectF pixels = ToPixels(plan, bar);
    painter.setPen(Qt::NoPen);
    for (int k = 0; k < divisions; k += 2) {
        QRectF part = pixels;
        if (across) {
            part.setLeft(pixels.left() + pixels.width() * k / divisions);
            part.setWidth(pixels.width() / divisions);
        } else {
            part.setTop(pixels.top() + pixels.height() * k / divisions);
            part.setHeight(pixels.height() / divisions);
        }
        painter.fillRect(part, Qt::black);
    }
    // Half the furniture's line width, so the outline stays lighter than the filled parts.
    painter.setPen(LinePen(plan, LineWidth / 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(pixels);
}

// A legend's title at the top of its box.
void PaintLegendTitle(QPainter& painter, const FigurePlan& plan, const QRectF& box,
                      const QString& title) {
    // Pen and font stay set after this. Each legend sets them again before its own text.
    painter.setPen(Qt::black);
    painter.setFont(plan.Fonts.LegendTitle);
    Text(painter, plan, QRectF(box.left(), box.top(), box.width(), TitleRow(plan)),
         Qt::AlignLeft | Qt::AlignTop, title);
}

// A fill's sample with its outline.
void PaintSwatch(QPainter& painter, const FigurePlan& plan, const QRect& swatch, int32_t pattern,
                 int32_t color) {
    // Lossless, so that a PDF keeps a tile's pixels as they are.
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    PaintFill(painter, swatch, pattern, color);
    painter.setPen(LinePen(plan, LineWidth / 2));
    painter.setBrush(Qt::NoBrush);
    // Drawn after the fill so that the outline lies over the pattern's edge.
    painter.drawRect(swatch);
}

} // namespace

QFont FigureFont(double points, bool bold, double dpi) {
    QFont font(QStringLiteral("DejaVu Sans"));
    // Points become pixels at the figure's resolution: 8 pt at 300 dpi is 8 × 300 / 72 = 33.3, so
    // 33 px. Very low resolutions still get at least 1 px.
    font.setPixelSize(std::max(1, int(std::lround(points * dpi / 72))));
    font.setBold(bold);
    // Any letter spacing turns ligatures off, so that the text of a PDF or SVG reads back, and
    // is found, as it was written ("fi" rather than one sign for both); 1/64 pixel is the least
    // Qt tells from none.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.0 / 64);
    return font;
}

FigureFonts MakeFigureFonts(double dpi) {
    // Seven fonts, paired with FigureFonts' members by position alone. Reordering either side
    // gives a member the wrong size or weight.
    return {FigureFont(7, false, dpi),  FigureFont(8, false, dpi), FigureFont(8, false, dpi),
            FigureFont(8, true, dpi),   FigureFont(7, false, dpi), FigureFont(11, true, dpi),
            FigureFont(7.5, false, dpi)};
}

double TextWidth(const FigurePlan& plan, const QFont& font, const QString& text) {
    // The fonts are sized in pixels, so this advance comes in the same pixels as the drawing, and
    // plan.Mm brings it back to the millimetres used for layout.
    return plan.Mm(QFontMetricsF(font).horizontalAdvance(text));
}

double TextHeight(const FigurePlan& plan, const QFont& font) {
    // The font's full line height, ascent plus descent, not just the height of the capitals.
    return plan.Mm(QFontMetricsF(font).height());
}

QPoint FigurePlan::DrawingOffsetPixels(int page) const {
    const PageTile& tile = Tiles.Pages[size_t(page)];
    // Each position is rounded on its own before subtracting. The offset is therefore the gap
    // between the two rounded pixel positions, a whole number that agrees with where each lands.
    return QPoint(int(std::lround(Px(Region.x()))) - int(std::lround(Px(tile.X))),
                  int(std::lround(Px(Region.y()))) - int(std::lround(Px(tile.Y))));
}

SizeMm FillLegendSize(const FigurePlan& plan) {
    if (plan.Fills.empty())
        return {};
    const std::vector<double> widths = FillColumnWidths(plan);
    // A gap is added after every column and the last one taken off. Columns of 30, 28 and 25 mm
    // give 83 + 2 × 4 = 91 mm, unless the title is wider.
    double width = 0;
    for (const double column : widths)
        width += column + ColumnGap;
    width = std::max(width - ColumnGap, TextWidth(plan, plan.Fonts.LegendTitle, "Lithology"));
    // Only the tallest column counts toward the height, and the final row's gap is removed.
    return {width, TitleRow(plan) + FillRowsPerColumn(plan) * RowHeight(plan) - RowGap};
}

SizeMm HorizonLegendSize(const FigurePlan& plan) {
    if (plan.Horizons.empty())
        return {};
    // One column: the box is as wide as its title or its widest sample plus name.
    double width = TextWidth(plan, plan.Fonts.LegendTitle, "Horizons");
    for (const HorizonRow& row : plan.Horizons)
        width =
            std::max(width, SwatchWidth + TextGap + TextWidth(plan, plan.Fonts.Legend, row.Name));
    return {width, TitleRow(plan) + double(plan.Horizons.size()) * RowHeight(plan) - RowGap};
}

SizeMm CurveLegendSize(const FigurePlan& plan) {
    if (plan.Curves.empty())
        return {};
    const CurveColumns c = CurveColumnWidths(plan);
    // Sample, label column, gap, range column. The log column and its gap are added only when some
    // curve has it.
    double width = SwatchWidth + TextGap + c.Label + ColumnGap + c.Range;
    if (c.Log > 0)
        width += ColumnGap + c.Log;
    width = std::max(width, TextWidth(plan, plan.Fonts.LegendTitle, "Curves"));
    return {width, TitleRow(plan) + double(plan.Curves.size()) * RowHeight(plan) - RowGap};
}

SizeMm ScaleBoxSize(const FigurePlan& plan) {
    if (!plan.Show.ScaleBars)
        return {};
    const double text = TextHeight(plan, plan.Fonts.Legend);
    // Left stack: the title, three scale lines, a gap, the horizontal bar, a gap, and its labels'
    // line.
    const double left = TitleRow(plan) + 3 * text + TextGap + BarThickness + TextGap + text;
    // Right stack: the title, the down bar, and the lower half of the end label centred on the
    // bar's end. The box is as tall as the taller stack.
    const double right = TitleRow(plan) + plan.Down.PaperMm + text / 2;
    const double downLabels =
        std::max(TextWidth(plan, plan.Fonts.Legend, "0"),
                 TextWidth(plan, plan.Fonts.Legend, BarEndText(plan, plan.Down)));
    // Across: the left part, a gap, the down bar, a gap, then the wider of its two labels.
    return {ScaleTextsWidth(plan) + ColumnGap + BarThickness + TextGap + downLabels,
            std::max(left, right)};
}

SizeMm TitleBlockSize(const FigurePlan& plan, double maxWidth) {
    if (!plan.Show.TitleBlock)
        return {};
    const TitleBlockText& t = plan.TitleText;
    const QFont& font = plan.Fonts.TitleBlock;
    // A three-digit page and count are measured, so the block keeps its width for any count up to
    // 999.
    const double pageText = TextWidth(plan, font, QStringLiteral("Page 999 of 999"));
    const double left = std::max(TextWidth(plan, font, t.Project), TextWidth(plan, font, t.Author));
    const double right = std::max(TextWidth(plan, font, t.Date), pageText);
    double width = std::max({TextWidth(plan, plan.Fonts.Title, t.Title), left + ColumnGap + right,
                             TextWidth(plan, font, t.Scales)});
    // At least 100 mm, and at most maxWidth unless that is under 100, when it is 100 exactly. The
    // title is elided at paint time if the block ends up narrower than it.
    width = std::clamp(width + 2 * TitlePad, 100.0, std::max(100.0, maxWidth));
    const double row = TextHeight(plan, font) + TitlePad;
    // A title row, then three rows for project and date, author and page, and scales.
    return {width, TextHeight(plan, plan.Fonts.Title) + TitlePad + 3 * row};
}

void PaintEntryLabels(QPainter& painter, const FigurePlan& plan) {
    painter.setPen(Qt::black);
    painter.setFont(plan.Fonts.Label);
    const double height = TextHeight(plan, plan.Fonts.Label);
    // The labels' baseline sits one text gap above the plot.
    const double base = plan.Plot.top() - TextGap;
    for (const EntryLabel& label : plan.Labels) {
        if (!label.Upright) {
            // A level label is bottom-aligned in a box running from the coordinate origin down to
            // the baseline, widened by 1 mm on each side.
            Text(painter, plan,
                 QRectF(label.Centre - label.Width / 2 - 1, 0, label.Width + 2, base),
                 Qt::AlignHCenter | Qt::AlignBottom, label.Text);
            continue;
        }
        // Reading upwards from the plot, centred on the entry.
        painter.save();
        // After turning −90°, the box's x runs upward from the baseline. The box starts at the
        // baseline and is centred across the entry's line, so the text reads upward.
        painter.translate(plan.Px(label.Centre), plan.Px(base));
        painter.rotate(-90);
        Text(painter, plan, QRectF(0, -height / 2, label.Width + 1, height),
             Qt::AlignLeft | Qt::AlignVCenter, label.Text);
        painter.restore();
    }
}

void PaintAxisTitles(QPainter& painter, const FigurePlan& plan) {
    if (!plan.Show.AxisTitles)
        return;
    painter.setPen(Qt::black);
    painter.setFont(plan.Fonts.AxisTitle);
    const QString unit = UnitText(plan);
    const double height = TextHeight(plan, plan.Fonts.AxisTitle);
    // The distance title sits below the tick room and a line of axis numbers, the same stack that
    // BottomBandHeight reserves.
    const double top = plan.Plot.bottom() + plan.Mm(ChartTickRoom) +
                       TextHeight(plan, plan.Fonts.AxisNumbers) + TextGap;
    Text(painter, plan, QRectF(plan.Plot.left(), top, plan.Plot.width(), height),
         Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Distance (%1)").arg(unit));
    painter.save();
    // The origin is moved to the left edge at the plot's middle height. The box is then centred on
    // that origin and top-aligned, so after turning the title reads upward along the left edge,
    // centred on the plot.
    painter.translate(0, plan.Px(plan.Plot.center().y()));
    painter.rotate(-90);
    Text(painter, plan, QRectF(-plan.Plot.height() / 2, 0, plan.Plot.height(), height),
         Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Depth (%1)").arg(unit));
    painter.restore();
}

double AxisTitleBand(const FigurePlan& plan) {
    // Zero when titles are hidden, so the left and bottom bands shrink by exactly the title's
    // room.
    return plan.Show.AxisTitles ? TextHeight(plan, plan.Fonts.AxisTitle) + TextGap : 0.0;
}

double LeftBandWidth(const FigurePlan& plan, double depthLabelsWidth) {
    // From the edge inward: the title band, the widest depth label, then the chart's tick room.
    return AxisTitleBand(plan) + depthLabelsWidth + plan.Mm(ChartTickRoom);
}

double BottomBandHeight(const FigurePlan& plan) {
    // Same stack as PaintAxisTitles uses to place the distance title.
    return plan.Mm(ChartTickRoom) + TextHeight(plan, plan.Fonts.AxisNumbers) + AxisTitleBand(plan);
}

double LabelZoneHeight(const FigurePlan& plan) {
    // Without labels the zone still holds the upper half of the topmost depth label.
    double zone = plan.Show.EntryLabels ? TextHeight(plan, plan.Fonts.Label)
                                        : TextHeight(plan, plan.Fonts.AxisNumbers) / 2;
    for (const EntryLabel& label : plan.Labels)
        zone = std::max(zone, label.Upright ? label.Width : 0.0);
    return zone + TextGap;
}

void PaintFillLegend(QPainter& painter, const FigurePlan& plan) {
    if (plan.Fills.empty())
        return;
    const QRectF& box = plan.FillBox;
    PaintLegendTitle(painter, plan, box, QStringLiteral("Lithology"));
    const std::vector<double> widths = FillColumnWidths(plan);
    const int rows = FillRowsPerColumn(plan);
    const double textHeight = TextHeight(plan, plan.Fonts.Legend);
    double x = box.left();
    for (size_t k = 0; k < plan.Fills.size(); ++k) {
        const size_t column = k / size_t(rows);
        // A new column starts whenever k is a multiple of rows. x advances by the finished
        // column's width plus the gap, as FillLegendSize adds them. With 8 rows, k = 8 starts
        // column 1 at the top.
        if (k > 0 && k % size_t(rows) == 0)
            x += widths[column - 1] + ColumnGap;
        const double y = box.top() + TitleRow(plan) + double(k % size_t(rows)) * RowHeight(plan);
        // Rounded to whole pixels so that a tiled pattern fills the sample cell by cell.
        const QRect swatch = ToPixels(plan, QRectF(x, y, SwatchWidth, SwatchHeight)).toRect();
        PaintSwatch(painter, plan, swatch, plan.Fills[k].Value.PatternCode,
                    plan.Fills[k].Value.Color);
        painter.setPen(Qt::black);
        painter.setFont(plan.Fonts.Legend);
        // The name is centred on the sample's height in a cell as wide as the rest of its column.
        Text(painter, plan,
             QRectF(x + SwatchWidth + TextGap, y + (SwatchHeight - textHeight) / 2,
                    widths[column] - SwatchWidth - TextGap, textHeight),
             Qt::AlignLeft | Qt::AlignVCenter, plan.Fills[k].Name);
    }
}

void PaintCurveLegend(QPainter& painter, const FigurePlan& plan) {
    if (plan.Curves.empty())
        return;
    const QRectF& box = plan.CurveBox;
    PaintLegendTitle(painter, plan, box, QStringLiteral("Curves"));
    const CurveColumns c = CurveColumnWidths(plan);
    const double textHeight = TextHeight(plan, plan.Fonts.Legend);
    painter.setFont(plan.Fonts.Legend);
    for (size_t k = 0; k < plan.Curves.size(); ++k) {
        const CurveRow& row = plan.Curves[k];
        const double y = box.top() + TitleRow(plan) + double(k) * RowHeight(plan);
        const double middle = y + SwatchHeight / 2;
        // The curve's sample is a line in its own colour through the row's middle.
        painter.setPen(QPen(row.Color, plan.Px(0.35)));
        painter.drawLine(QPointF(plan.Px(box.left()), plan.Px(middle)),
                         QPointF(plan.Px(box.left() + SwatchWidth), plan.Px(middle)));
        painter.setPen(Qt::black);
        double x = box.left() + SwatchWidth + TextGap;
        // Columns sit at fixed offsets taken from the widest entry of each, so ranges line up
        // across rows.
        const QRectF cell(x, middle - textHeight / 2, c.Label, textHeight);
        Text(painter, plan, cell, Qt::AlignLeft | Qt::AlignVCenter, row.Label);
        x += c.Label + ColumnGap;
        Text(painter, plan, QRectF(x, cell.top(), c.Range, textHeight),
             Qt::AlignLeft | Qt::AlignVCenter, row.Range);
        x += c.Range + ColumnGap;
        // The column exists only if some row is logarithmic, matching CurveLegendSize.
        if (row.Logarithmic)
            Text(painter, plan, QRectF(x, cell.top(), c.Log, textHeight),
                 Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("log"));
    }
}

void PaintHorizonLegend(QPainter& painter, const FigurePlan& plan) {
    if (plan.Horizons.empty())
        return;
    const QRectF& box = plan.HorizonBox;
    PaintLegendTitle(painter, plan, box, QStringLiteral("Horizons"));
    const double textHeight = TextHeight(plan, plan.Fonts.Legend);
    for (size_t k = 0; k < plan.Horizons.size(); ++k) {
        const Horizon& h = plan.Horizons[k].Value;
        const double y = box.top() + TitleRow(plan) + double(k) * RowHeight(plan);
        // As the section shows it: the line, with the unit it tops filled below it.
        const QRect swatch =
            ToPixels(plan, QRectF(box.left(), y, SwatchWidth, SwatchHeight)).toRect();
        // With a fill, the unit the horizon tops is sampled under the line, and the line runs
        // along the sample's top. Without one, the line runs through the middle.
        if (h.FillPattern >= 0)
            PaintSwatch(painter, plan, swatch, h.FillPattern, h.FillColor);
        const double lineY = h.FillPattern >= 0 ? swatch.top() : swatch.center().y();
        painter.setPen(HorizonPen(h));
        // QRect's right() is one pixel short of its far edge, so 1 is added to run the line the
        // full sample width.
        painter.drawLine(QPointF(swatch.left(), lineY), QPointF(swatch.right() + 1, lineY));
        painter.setPen(Qt::black);
        painter.setFont(plan.Fonts.Legend);
        Text(painter, plan,
             QRectF(box.left() + SwatchWidth + TextGap, y + (SwatchHeight - textHeight) / 2,
                    box.width() - SwatchWidth - TextGap, textHeight),
             Qt::AlignLeft | Qt::AlignVCenter, plan.Horizons[k].Name);
    }
}

void PaintScaleBox(QPainter& painter, const FigurePlan& plan) {
    if (!plan.Show.ScaleBars)
        return;
    const QRectF& box = plan.ScaleBox;
    const double text = TextHeight(plan, plan.Fonts.Legend);
    painter.setPen(Qt::black);
    painter.setFont(plan.Fonts.LegendTitle);
    Text(painter, plan, QRectF(box.left(), box.top(), box.width(), TitleRow(plan)),
         Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Scale"));
    painter.setFont(plan.Fonts.Legend);
    // The down bar's top is level with the first scale line, the same as the right stack in
    // ScaleBoxSize.
    double y = box.top() + TitleRow(plan);
    for (const QString& line : ScaleLines(plan)) {
        Text(painter, plan, QRectF(box.left(), y, box.width(), text), Qt::AlignLeft | Qt::AlignTop,
             line);
        y += text;
    }
    y += TextGap;
    const double barLeft = box.left() + AcrossBarIndent(plan);
    PaintBar(painter, plan, QRectF(barLeft, y, plan.Across.PaperMm, BarThickness),
             plan.Across.Divisions, true);
    painter.setPen(Qt::black);
    y += BarThickness + TextGap;
    const double wide = ScaleTextsWidth(plan);
    // Each label is centred on a bar end in a box as wide as the whole text part, so a long end
    // label never gets a narrow box.
    Text(painter, plan, QRectF(barLeft - wide / 2, y, wide, text), Qt::AlignHCenter | Qt::AlignTop,
         QStringLiteral("0"));
    Text(painter, plan, QRectF(barLeft + plan.Across.PaperMm - wide / 2, y, wide, text),
         Qt::AlignHCenter | Qt::AlignTop, BarEndText(plan, plan.Across));

    // The down bar starts after the measured text part and a gap, as ScaleBoxSize counts it.
    const double downLeft = box.left() + wide + ColumnGap;
    const double top = box.top() + TitleRow(plan);
    PaintBar(painter, plan, QRectF(downLeft, top, BarThickness, plan.Down.PaperMm),
             plan.Down.Divisions, false);
    painter.setPen(Qt::black);
    const double labelLeft = downLeft + BarThickness + TextGap;
    // The end labels are centred on the bar's ends, which is why half a text line was allowed
    // below it.
    Text(painter, plan, QRectF(labelLeft, top - text / 2, box.right() - labelLeft, text),
         Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("0"));
    Text(painter, plan,
         QRectF(labelLeft, top + plan.Down.PaperMm - text / 2, box.right() - labelLeft, text),
         Qt::AlignLeft | Qt::AlignVCenter, BarEndText(plan, plan.Down));
}

void PaintTitleBlock(QPainter& painter, const FigurePlan& plan, int page) {
    if (!plan.Show.TitleBlock)
        return;
    const QRectF& box = plan.TitleBlock;
    const TitleBlockText& t = plan.TitleText;
    const double titleRow = TextHeight(plan, plan.Fonts.Title) + TitlePad;
    const double row = TextHeight(plan, plan.Fonts.TitleBlock) + TitlePad;
    painter.setPen(LinePen(plan));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(ToPixels(plan, box));
    // Three dividers separate the title row from the three rows under it.
    for (const double y :
         {box.top() + titleRow, box.top() + titleRow + row, box.top() + titleRow + 2 * row})
        painter.drawLine(QPointF(plan.Px(box.left()), plan.Px(y)),
                         QPointF(plan.Px(box.right()), plan.Px(y)));
    painter.setPen(Qt::black);
    const QRectF inner = box.adjusted(TitlePad, 0, -TitlePad, 0);
    const auto cell = [&](double top, double height) {
        return QRectF(inner.left(), top, inner.width(), height);
    };
    painter.setFont(plan.Fonts.Title);
    const QFontMetricsF titleMetrics(plan.Fonts.Title);
    Text(painter, plan, cell(box.top(), titleRow), Qt::AlignLeft | Qt::AlignVCenter,
         titleMetrics.elidedText(t.Title, Qt::ElideRight, plan.Px(inner.width())));
    painter.setFont(plan.Fonts.TitleBlock);
    const double second = box.top() + titleRow;
    // Project and date share one cell, aligned to opposite ends; author and page share the next
    // the same way.
    Text(painter, plan, cell(second, row), Qt::AlignLeft | Qt::AlignVCenter, t.Project);
    Text(painter, plan, cell(second, row), Qt::AlignRight | Qt::AlignVCenter, t.Date);
    Text(painter, plan, cell(second + row, row), Qt::AlignLeft | Qt::AlignVCenter, t.Author);
    Text(painter, plan, cell(second + row, row), Qt::AlignRight | Qt::AlignVCenter,
         QStringLiteral("Page %1 of %2").arg(page + 1).arg(plan.Tiles.Pages.size()));
    Text(painter, plan, cell(second + 2 * row, row), Qt::AlignLeft | Qt::AlignVCenter, t.Scales);
}

void PaintCropMarks(QPainter& painter, const FigurePlan& plan, int page) {
    // The page's own part of the figure: where it is cut so that its left and upper neighbours,
    // laid under it, show through the overlap. Its edges are marked in the margins, clear of the
    // drawing.
    const PageTile& tile = plan.Tiles.Pages[size_t(page)];
    const double overlap = TileOverlapMm;
    const QRectF& region = plan.Region;
    // The last tile in a row or column may hold less drawing than the region has room for. For a
    // 500 mm drawing, a tile at X 380 and a region from 20 to 220 mm: right = min(220, 20 + 120) =
    // 140.
    const double right = std::min(region.right(), region.left() + plan.Drawing.Width - tile.X);
    const double bottom = std::min(region.bottom(), region.top() + plan.Drawing.Height - tile.Y);
    // Every tile but the first column's starts its own part one overlap in, and the same holds for
    // rows.
    const double left = region.left() + (tile.Column > 0 ? overlap : 0);
    const double top = region.top() + (tile.Row > 0 ? overlap : 0);
    painter.setPen(LinePen(plan, LineWidth / 2));
    const auto line = [&](double x1, double y1, double x2, double y2) {
        painter.drawLine(QPointF(plan.Px(x1), plan.Px(y1)), QPointF(plan.Px(x2), plan.Px(y2)));
    };
    // Marks start 1 mm outside the region and run 4 mm outward: vertical ones above and below at
    // the part's two x edges, horizontal ones left and right at its two y edges.
    for (const double x : {left, right}) {
        line(x, region.top() - MarkOffset, x, region.top() - MarkOffset - MarkLength);
        line(x, region.bottom() + MarkOffset, x, region.bottom() + MarkOffset + MarkLength);
    }
    for (const double y : {top, bottom}) {
        line(region.left() - MarkOffset, y, region.left() - MarkOffset - MarkLength, y);
        line(region.right() + MarkOffset, y, region.right() + MarkOffset + MarkLength, y);
    }
}

} // namespace kalvero
