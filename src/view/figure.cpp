#include "view/figure.h"

#include "model/markers.h"
#include "model/view_extents.h"
#include "view/chart_objects.h"
#include "view/figure_plan.h"
#include "view/fills.h"
#include "view/section_document.h"

#include <QDate>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace kalvero {

// What the figure changes on the document's chart, to give it back.
struct ChartState {
    struct Axis {
        double Minimum, Maximum, StartPosition, EndPosition;
        bool Inverted;
        int LabelsSeparation;
    };
    QSize Size;
    QFont Font;
    QColor Color;
    QMargins Margins;
    Axis Bottom, Left;
};

namespace {

// Millimetres.
constexpr double Gap = 3;           // between the plot's bands and the furniture, and between boxes
constexpr double LabelGap = 1;      // the least room between two level labels
constexpr double TitleBandGap = 6;  // between the drawing's region and the title block
constexpr double RightRoom = 3;     // right of the plot, for the last distance label
constexpr double AcrossBarMax = 60; // the longest scale bars
constexpr double DownBarMax = 30;
constexpr double CurveLabelMax = 60; // a group's label is cut beyond this
constexpr double AxisLabelsApartAcross = 12;
constexpr double AxisLabelsApartDown = 8;
// Past these a figure is refused rather than printed: 200 inches is the largest page PDF readers
// are sure to show.
constexpr int MaxPages = 250;
constexpr double MaxPageMm = 5080;
// Less than a thousandth of a millimetre changes nothing on paper.
constexpr double Settled = 1e-3;

// The figure draws the section for paper: no current entry singled out, and the columns painted
// as shapes at painting time rather than as pictures.
const DrawOptions FigureDrawing{false, false};

ChartState::Axis SaveAxis(const TChartAxis& axis) {
    return {axis.Minimum(),   axis.Maximum(), axis.StartPosition,
            axis.EndPosition, axis.Inverted,  axis.LabelsSeparation};
}

void RestoreAxis(TChartAxis& axis, const ChartState::Axis& state) {
    axis.SetMinMax(state.Minimum, state.Maximum);
    axis.StartPosition = state.StartPosition;
    axis.EndPosition = state.EndPosition;
    axis.Inverted = state.Inverted;
    axis.LabelsSeparation = state.LabelsSeparation;
}

QString FromLocal(const std::string& text) {
    return QString::fromLocal8Bit(text.data(), qsizetype(text.size()));
}

QString ScalesText(const FigurePlan& plan) {
    return QStringLiteral("Horizontal %1   Vertical %2   Vertical exaggeration %3")
        .arg(QString::fromStdString(ScaleText(plan.HScale)),
             QString::fromStdString(ScaleText(plan.VScale)),
             QString::fromStdString(
                 ShortNumberText(VerticalExaggeration(plan.HScale, plan.VScale), 3)));
}

void PrepareChart(TChart& chart, const FigurePlan& plan) {
    chart.Font = plan.Fonts.AxisNumbers;
    chart.Color = QColor(); // the page is the background; the chart paints none over it
    chart.BottomAxis.StartPosition = chart.LeftAxis.StartPosition = 0;
    chart.BottomAxis.EndPosition = chart.LeftAxis.EndPosition = 100;
    chart.BottomAxis.Inverted = false;
    chart.LeftAxis.Inverted = true;
    chart.BottomAxis.LabelsSeparation = int(std::lround(plan.Px(AxisLabelsApartAcross)));
    chart.LeftAxis.LabelsSeparation = int(std::lround(plan.Px(AxisLabelsApartDown)));
}

// The view across: every entry's strip, as the renderer will place it in the view down, and the
// section picture, with room beside them.
ValueSpan ViewAcross(const Section& section, const SectionExtents& extents, ValueSpan down) {
    double low = extents.MinX, high = extents.MaxX;
    for (const carotagedata& e : section.Boreholes) {
        const double half = StripHalfWidth(down.Low, down.High, e.Percent);
        const StripExtent strip =
            StripWithEdges(e, e.HorizontalPosition - half, e.HorizontalPosition + half);
        if (std::isfinite(strip.Left) && std::isfinite(strip.Right)) {
            low = std::min(low, strip.Left);
            high = std::max(high, strip.Right);
        }
    }
    return RoundedSpan(low, high, 0.03);
}

void CollectContents(const Section& section, const FigureSettings& settings, FigurePlan& plan) {
    for (const carotagedata& e : section.Boreholes) {
        if (!settings.Show.EntryLabels)
            break;
        const double centre = DrawnStrip(e).Middle();
        if (e.Name.empty() || !std::isfinite(centre))
            continue;
        const QString text = FromLocal(e.Name);
        plan.Labels.push_back({text, centre, TextWidth(plan, plan.Fonts.Label, text), false});
    }
    for (const Fill& fill : settings.Show.FillLegend ? FillsInUse(section) : std::vector<Fill>())
        plan.Fills.push_back({fill, LegendName(fill, settings.LegendNames)});
    const QFontMetricsF legend(plan.Fonts.Legend);
    for (const CurveGroup& group :
         settings.Show.CurveLegend ? CurveGroups(section) : std::vector<CurveGroup>()) {
        QStringList names;
        for (const std::string& name : group.Names)
            if (!name.empty())
                names << FromLocal(name);
        const QString label = names.isEmpty() ? QStringLiteral("Group %1").arg(group.DataIndex)
                                              : names.join(QStringLiteral(", "));
        plan.Curves.push_back({ColorFromValue(group.Color),
                               legend.elidedText(label, Qt::ElideRight, plan.Px(CurveLabelMax)),
                               QString::fromStdString(CurveRangeText(group)), group.Logarithmic});
    }
    // The horizons drawn: those some entry holds a marker of, in the section's order.
    for (const Horizon& h : settings.Show.HorizonLegend ? section.Horizons : std::vector<Horizon>())
        if (std::any_of(section.Boreholes.begin(), section.Boreholes.end(),
                        [&](const carotagedata& e) { return FindMarker(e, h.Name).has_value(); }))
            plan.Horizons.push_back({h, legend.elidedText(QString::fromStdString(h.Name),
                                                          Qt::ElideRight, plan.Px(CurveLabelMax))});
}

// The width of the depth labels the chart writes on a plot of the given height.
double DepthLabelsWidth(TChart& chart, const FigurePlan& plan, double plotHeight) {
    chart.LeftAxis.SetPixelRange(0, int(std::lround(plan.Px(plotHeight))));
    const QFontMetricsF metrics(chart.Font);
    double widest = 0;
    for (const TChartAxis::TLabel& label : chart.LeftAxis.Labels())
        widest = std::max(widest, metrics.horizontalAdvance(label.Text));
    return plan.Mm(widest);
}

// Labels at the horizontal scale: centres across the drawing, which turn upright, how far the
// last one reaches right of the plot.
double PlaceLabels(FigurePlan& plan, double plotWidth) {
    std::vector<LabelSpan> spans;
    double reach = 0;
    for (EntryLabel& label : plan.Labels) {
        const double across = PaperLength(label.Centre - plan.X.Low, plan.HScale, plan.Unit);
        spans.push_back({across, label.Width});
        reach = std::max(reach, across + label.Width / 2 - plotWidth);
    }
    const std::vector<bool> upright = UprightLabels(spans, LabelGap);
    for (size_t k = 0; k < plan.Labels.size(); ++k)
        plan.Labels[k].Upright = upright[k];
    return reach;
}

// Why a drawing of the given size cannot be printed on the paper asked for (the region of each
// page given), if it cannot.
std::optional<std::string> SizeProblem(const FigureSettings& settings, SizeMm region,
                                       const FigurePlan& plan, SizeMm drawing) {
    const std::string at = "the figure at " + ScaleText(plan.HScale) + " across and " +
                           ScaleText(plan.VScale) + " down";
    if (settings.Page) {
        const Tiling grid = TileGrid(drawing, region, TileOverlapMm);
        const long long pages = (long long)grid.Rows * grid.Columns;
        if (pages == 0)
            return "the page leaves no room for the figure";
        if (pages > MaxPages)
            return at + " needs " + std::to_string(pages) + " pages of " +
                   std::string(PaperSizeName(*settings.Page)) + ", more than " +
                   std::to_string(MaxPages) + ": choose smaller scales or a larger page";
        return std::nullopt;
    }
    if (!(drawing.Width + 2 * PageMarginMm <= MaxPageMm &&
          drawing.Height + 2 * PageMarginMm <= MaxPageMm))
        return at + " would need a page of " +
               ShortNumberText(drawing.Width + 2 * PageMarginMm, 4) + " x " +
               ShortNumberText(drawing.Height + 2 * PageMarginMm, 4) +
               " mm: choose smaller scales, or a page size to tile it over";
    return std::nullopt;
}

// The height the title block takes below the drawing's region, none without a title block.
double TitleBand(SizeMm title) {
    return title.Height > 0 ? title.Height + TitleBandGap : 0.0;
}

struct Furniture {
    std::vector<SizeMm> Sizes;
    Flow Placed;
};

Furniture LayOutFurniture(const FigurePlan& plan, double width) {
    Furniture f;
    for (const SizeMm size :
         {FillLegendSize(plan), CurveLegendSize(plan), HorizonLegendSize(plan), ScaleBoxSize(plan)})
        if (size.Width > 0)
            f.Sizes.push_back(size);
    f.Placed = FlowBoxes(f.Sizes, width, Gap);
    return f;
}

// Chooses the scales (given, or fitted to the page) and lays the drawing out at them. The bands
// around the plot and the furniture depend on the scales (labels turn upright, the depth labels'
// widths follow their step, the scale bars their scales) and the fitted scales on them, so both
// are worked out in turns until they settle; the room they are given only ever grows, so the
// turns end and the last scales fit with room to spare.
std::optional<std::string> ChooseScales(TChart& chart, const FigureSettings& settings,
                                        SizeMm region, FigurePlan& plan) {
    const double across = plan.X.High - plan.X.Low, down = plan.Depth.High - plan.Depth.Low;
    if (!std::isfinite(across) || !std::isfinite(down))
        return "the section's positions or depths spread further than a figure can show";
    plan.LeftBand = LeftBandWidth(plan, 0);
    plan.BottomBand = BottomBandHeight(plan);
    plan.LabelZone = LabelZoneHeight(plan);
    plan.Down = ChooseScaleBar(settings.VerticalScale.value_or(1), plan.Unit, DownBarMax);
    plan.Down.PaperMm = DownBarMax;
    double right = RightRoom, furnitureHeight = 0;
    for (int turn = 0; turn < 16; ++turn) {
        const auto h = settings.HorizontalScale
                           ? settings.HorizontalScale
                           : FitScale(across, region.Width - plan.LeftBand - right, plan.Unit);
        if (!h)
            return "there is no room across the page for the section";
        plan.HScale = *h;
        plan.Across = ChooseScaleBar(plan.HScale, plan.Unit, AcrossBarMax);
        const double plotWidth = PaperLength(across, plan.HScale, plan.Unit);
        const double reach = std::max(RightRoom, PlaceLabels(plan, plotWidth));
        const double zone = std::max(plan.LabelZone, LabelZoneHeight(plan));
        const double band = plan.LeftBand + plotWidth + reach;
        const bool fitted = settings.Page || !settings.HorizontalScale;
        const double furniture =
            std::max(furnitureHeight,
                     LayOutFurniture(plan, fitted ? region.Width : band).Placed.Size.Height);
        const auto v =
            settings.VerticalScale
                ? settings.VerticalScale
                : FitScale(down, region.Height - zone - plan.BottomBand - Gap - furniture,
                           plan.Unit);
        if (!v)
            return "there is no room down the page for the section: the legends and the title "
                   "block fill it";
        plan.VScale = *v;
        plan.Down = ChooseScaleBar(plan.VScale, plan.Unit, DownBarMax);
        const double plotHeight = PaperLength(down, plan.VScale, plan.Unit);
        // Refused before the chart's labels are counted, which a plot kilometres long has by the
        // hundred thousand.
        if (auto problem = SizeProblem(settings, region, plan, {band, zone + plotHeight}))
            return problem;
        const double leftBand =
            std::max(plan.LeftBand, LeftBandWidth(plan, DepthLabelsWidth(chart, plan, plotHeight)));
        plan.Plot = QRectF(leftBand, zone, plotWidth, plotHeight);
        const bool settled = leftBand - plan.LeftBand < Settled &&
                             zone - plan.LabelZone < Settled && reach - right < Settled &&
                             furniture - furnitureHeight < Settled;
        plan.LeftBand = leftBand;
        plan.LabelZone = zone;
        right = std::max(right, reach);
        furnitureHeight = furniture;
        if (settled)
            break;
    }
    return std::nullopt;
}

// Sets the chart to the drawing: its size, and margins that put the plot where the plan has it, in
// whole pixels. The chart lays the plot out from its margins and label widths, so the margins are
// corrected until the plot lands.
void PlaceChart(TChart& chart, const FigurePlan& plan) {
    chart.SetSize(QSize(int(std::ceil(plan.Px(plan.Drawing.Width))) + 1,
                        int(std::ceil(plan.Px(plan.Drawing.Height))) + 1));
    chart.BottomAxis.SetMinMax(plan.X.Low, plan.X.High);
    chart.LeftAxis.SetMinMax(plan.Depth.Low, plan.Depth.High);
    const int left = int(std::lround(plan.Px(plan.Plot.left())));
    const int top = int(std::lround(plan.Px(plan.Plot.top())));
    const QRect target(QPoint(left, top),
                       QPoint(left + int(std::lround(plan.Px(plan.Plot.width()))),
                              top + int(std::lround(plan.Px(plan.Plot.height())))));
    chart.Margins = QMargins(0, 0, 0, 0);
    for (int turn = 0; turn < 8; ++turn) {
        chart.UpdateLayout();
        const QRect plot = chart.PlotRect();
        if (plot == target)
            break;
        chart.Margins += QMargins(target.left() - plot.left(), target.top() - plot.top(),
                                  plot.right() - target.right(), plot.bottom() - target.bottom());
    }
}

// The pages: the paper given (tiled when the drawing is larger than its region), or a page the
// size of the drawing and its title block.
std::optional<std::string> PlacePages(const FigureSettings& settings, FigurePlan& plan) {
    const double margin = PageMarginMm;
    if (settings.Page) {
        plan.Page = PaperDimensions(*settings.Page, settings.Landscape);
        const SizeMm title = TitleBlockSize(plan, plan.Page.Width - 2 * margin);
        const SizeMm region{plan.Page.Width - 2 * margin,
                            plan.Page.Height - 2 * margin - TitleBand(title)};
        plan.Region = QRectF(margin, margin, region.Width, region.Height);
        if (auto problem = SizeProblem(settings, region, plan, plan.Drawing))
            return problem;
        plan.Tiles = TileGrid(plan.Drawing, region, TileOverlapMm);
        ListTiles(plan.Tiles, region, TileOverlapMm);
        plan.TitleBlock =
            QRectF(plan.Page.Width - margin - title.Width, plan.Page.Height - margin - title.Height,
                   title.Width, title.Height);
        return std::nullopt;
    }
    const SizeMm title = TitleBlockSize(plan, plan.Drawing.Width);
    const SizeMm whole{std::max(plan.Drawing.Width, title.Width),
                       plan.Drawing.Height + TitleBand(title)};
    if (auto problem = SizeProblem(settings, {}, plan, whole))
        return problem;
    // Whole pixels, so that a picture of the page and the page agree to the last pixel.
    const auto wholePixels = [&](double mm) { return plan.Mm(std::ceil(plan.Px(mm) - 1e-6)); };
    plan.Page = {wholePixels(whole.Width + 2 * margin), wholePixels(whole.Height + 2 * margin)};
    plan.Region = QRectF(margin, margin, plan.Drawing.Width, plan.Drawing.Height);
    plan.Tiles = {1, 1, {PageTile{}}};
    plan.TitleBlock = QRectF(plan.Page.Width - margin - title.Width,
                             plan.Page.Height - margin - title.Height, title.Width, title.Height);
    return std::nullopt;
}

std::optional<std::string> LayOut(SectionDocument& doc, const FigureSettings& settings,
                                  FigurePlan& plan) {
    TChart& chart = doc.Chart1;
    if (doc.Model().Empty())
        return "the section has no entries to draw";
    if (!(plan.Dpi >= MinFigureDpi && plan.Dpi <= MaxFigureDpi))
        return "the resolution must lie between " + std::to_string(MinFigureDpi) + " and " +
               std::to_string(MaxFigureDpi) + " dots per inch";
    for (const std::optional<double>& scale : {settings.HorizontalScale, settings.VerticalScale})
        if (scale && !(*scale > 0 && std::isfinite(*scale)))
            return "a scale must be a positive number";
    plan.Unit = settings.Unit;
    plan.Show = settings.Show;
    plan.Fonts = MakeFigureFonts(plan.Dpi);
    PrepareChart(chart, plan);
    // Strips are as wide as a share of the depth range drawn, so the view down comes first.
    const SectionExtents extents = doc.Extents();
    plan.Depth = RoundedSpan(extents.MinDepth, extents.MaxDepth, 0);
    plan.X = ViewAcross(doc.Model(), extents, plan.Depth);
    chart.BottomAxis.SetMinMax(plan.X.Low, plan.X.High);
    chart.LeftAxis.SetMinMax(plan.Depth.Low, plan.Depth.High);
    doc.RepaintInView(FigureDrawing);
    CollectContents(doc.Model(), settings, plan);

    const bool landscape = settings.Page ? settings.Landscape : true;
    const SizeMm paper = PaperDimensions(settings.Page.value_or(PaperSize::A4), landscape);
    const double margin = PageMarginMm;
    plan.TitleText = {settings.Title.isEmpty() ? settings.ProjectName : settings.Title,
                      QStringLiteral("Project: %1").arg(settings.ProjectName),
                      QStringLiteral("Author: %1").arg(settings.Author),
                      QStringLiteral("Date: %1")
                          .arg(settings.Date.isEmpty() ? QDate::currentDate().toString(Qt::ISODate)
                                                       : settings.Date),
                      QString()};
    const SizeMm title = TitleBlockSize(plan, paper.Width - 2 * margin);
    const SizeMm region{paper.Width - 2 * margin, paper.Height - 2 * margin - TitleBand(title)};
    if (auto problem = ChooseScales(chart, settings, region, plan))
        return problem;
    plan.TitleText.Scales = ScalesText(plan);

    const double band =
        plan.Plot.right() + std::max(RightRoom, PlaceLabels(plan, plan.Plot.width()));
    for (EntryLabel& label : plan.Labels)
        label.Centre =
            plan.Plot.left() + PaperLength(label.Centre - plan.X.Low, plan.HScale, plan.Unit);
    const bool fitted = settings.Page || !settings.HorizontalScale;
    const Furniture furniture = LayOutFurniture(plan, fitted ? std::max(band, region.Width) : band);
    const double top = plan.Plot.bottom() + plan.BottomBand + Gap;
    std::vector<QRectF*> boxes;
    for (QRectF* box : {&plan.FillBox, &plan.CurveBox, &plan.HorizonBox, &plan.ScaleBox})
        *box = QRectF();
    if (!plan.Fills.empty())
        boxes.push_back(&plan.FillBox);
    if (!plan.Curves.empty())
        boxes.push_back(&plan.CurveBox);
    if (!plan.Horizons.empty())
        boxes.push_back(&plan.HorizonBox);
    if (plan.Show.ScaleBars)
        boxes.push_back(&plan.ScaleBox);
    for (size_t k = 0; k < boxes.size(); ++k) {
        const PointMm at = furniture.Placed.Places[k];
        *boxes[k] = QRectF(at.X, top + at.Y, furniture.Sizes[k].Width, furniture.Sizes[k].Height);
    }
    plan.Drawing = {std::max(band, furniture.Placed.Size.Width),
                    top + furniture.Placed.Size.Height};
    if (auto problem = PlacePages(settings, plan))
        return problem;
    PlaceChart(chart, plan);
    return std::nullopt;
}

} // namespace

QString LegendName(const Fill& fill, const FillNames* userNames) {
    if (userNames) {
        const auto own = userNames->find(fill);
        if (own != userNames->end())
            return QString::fromStdString(own->second);
    }
    return PatternName(fill.PatternCode);
}

Figure::Figure(SectionDocument& doc, const FigureSettings& settings, double dpi)
    : Doc_(doc), Plan_(std::make_unique<FigurePlan>()) {
    const TChart& chart = doc.Chart1;
    Saved_ = std::make_unique<ChartState>(ChartState{chart.Size(), chart.Font, chart.Color,
                                                     chart.Margins, SaveAxis(chart.BottomAxis),
                                                     SaveAxis(chart.LeftAxis)});
    // Entries join the chart when first drawn: a section never drawn has no view to give back.
    DrawnBefore_ = std::any_of(
        doc.Model().Boreholes.begin(), doc.Model().Boreholes.end(),
        [&](const carotagedata& e) { return SeriesOf(e) && SeriesOf(e)->ParentChart() == &chart; });
    Plan_->Dpi = dpi;
    Problem_ = LayOut(doc, settings, *Plan_);
    if (Problem_)
        Plan_->Tiles = {};
}

Figure::~Figure() {
    TChart& chart = Doc_.Chart1;
    chart.SetSize(Saved_->Size);
    chart.Font = Saved_->Font;
    chart.Color = Saved_->Color;
    chart.Margins = Saved_->Margins;
    RestoreAxis(chart.BottomAxis, Saved_->Bottom);
    RestoreAxis(chart.LeftAxis, Saved_->Left);
    if (DrawnBefore_)
        Doc_.RepaintInView();
}

} // namespace kalvero
