// Horizons on the chart: the repaint of a flattened section (shifted entries, extents, the
// section picture left out) and golden renders of a small correlated section.
#include "model/correlation.h"
#include "section_fixture.h"
#include "view/chart_objects.h"
#include "view/section_document.h"

#include <gtest/gtest.h>

#include <QPainter>

using namespace kalvero;
using namespace kalvero::undotest;

namespace {

Horizon Line(std::string name, int32_t colour, int32_t style, int32_t width, int32_t fill,
             int32_t fillColour) {
    Horizon h;
    h.Name = std::move(name);
    h.LineColor = colour;
    h.Style = style;
    h.Width = width;
    h.FillPattern = fill;
    h.FillColor = fillColour;
    return h;
}

// Three boreholes and a curve; Top and Mid have fills, Mid is missing in B2, so that Top's unit
// reaches down to Base on either side of B2; Base has no fill.
Section Correlated() {
    Section s = SectionBuilder()
                    .Borehole("B1", 0, 0, {{4, 0xC0C0C0, 0}, {6, 0x80FFFF, 4}, {5, 0xFFC080, 0}})
                    .Curve("GR", 25, 0, {{0, 10}, {4, 30}, {8, 20}, {12, 40}}, {false, 1, Blue, 1})
                    .Borehole("B2", 50, 2, {{3, 0xC0C0C0, 0}, {8, 0x80FFFF, 4}, {4, 0xFFC080, 0}})
                    .Borehole("B3", 100, 1, {{5, 0xC0C0C0, 0}, {7, 0x80FFFF, 4}, {4, 0xFFC080, 0}})
                    .Build();
    s.Horizons = {Line("Top", Red, 0, 2, 9, 0x00A5FF), Line("Mid", Blue, 1, 1, 0, 0x90EE90),
                  Line("Base", 0, 2, 1, -1, White)};
    s.Boreholes[0].Markers = {{"Top", 4}, {"Mid", 7}, {"Base", 12}};
    s.Boreholes[1].Markers = {{"Top", 5}, {"Mid", 8}, {"Base", 12}};
    s.Boreholes[2].Markers = {{"Top", 3}, {"Base", 11}};
    s.Boreholes[3].Markers = {{"Top", 6}, {"Mid", 9}, {"Base", 13}};
    return s;
}

TEST(CorrelationRepaint, FlatteningShiftsEveryEntryAndHidesThePicture) {
    SectionDocument doc;
    doc.Chart1.SetSize(QSize(400, 300));
    doc.ResetSection(Correlated());
    // A section picture reaching from above every entry to below them.
    doc.BackgroundSeries = std::make_unique<TPointSeries>();
    doc.BackgroundSeries->AddXY(-10, -20);
    doc.BackgroundSeries->AddXY(110, 40);
    doc.BackgroundTool = std::make_unique<TChartImageTool>();
    doc.BackgroundTool->Series = doc.BackgroundSeries.get();
    doc.BackgroundTool->Picture = QImage(4, 4, QImage::Format_RGB32);
    doc.BackgroundTool->Background = true;
    doc.BackgroundTool->SetParentChart(&doc.Chart1);

    RepaintOutcome outcome = doc.Repaint(false);
    EXPECT_FALSE(outcome.PictureHidden);
    EXPECT_TRUE(doc.BackgroundTool->Active);
    EXPECT_EQ(doc.Chart1.LeftAxis.Minimum(), -20);
    EXPECT_EQ(doc.Chart1.LeftAxis.Maximum(), 40);
    const auto top = [&](size_t entry) {
        return SeriesOf(doc.Model().Boreholes[entry])->MinYValue();
    };
    EXPECT_EQ(top(2), 2);

    // Top at 4, 5, 2 + 3 and 1 + 6: B1 is the reference.
    ASSERT_TRUE(doc.SetFlatten("Top"));
    outcome = doc.Repaint(false);
    EXPECT_TRUE(outcome.PictureHidden);
    EXPECT_FALSE(doc.BackgroundTool->Active);
    std::vector<double> shifts;
    for (const carotagedata& e : doc.Model().Boreholes)
        shifts.push_back(e.Shift);
    EXPECT_EQ(shifts, (std::vector<double>{0, -1, -1, -3}));
    // Columns and curves move by their shifts; the extents follow, without the picture.
    EXPECT_EQ(top(0), 0);
    EXPECT_EQ(top(2), 1);
    EXPECT_EQ(top(3), -2);
    const TLineSeries* curve = SeriesOf(doc.Model().Boreholes[1]);
    EXPECT_EQ(curve->YValue(0), -1);
    EXPECT_EQ(curve->YValue(3), 11);
    EXPECT_EQ(doc.Chart1.LeftAxis.Minimum(), -2);
    EXPECT_EQ(doc.Chart1.LeftAxis.Maximum(), 16); // B2's bottom: 2 - 1 + 15
    // The horizon it hangs on runs level; the others move with their entries.
    const Correlation& geometry = doc.CorrelationGeometry();
    ASSERT_EQ(geometry.Lines.size(), 3u);
    for (const ChartSegment& s : geometry.Lines[0].Segments) {
        EXPECT_EQ(s.From.Y, 4);
        EXPECT_EQ(s.To.Y, 4);
    }
    EXPECT_EQ(geometry.Lines[2].Ticks.back().From.Y, 1 + 13 - 3);

    doc.UndoStack().undo();
    outcome = doc.Repaint(false);
    EXPECT_FALSE(outcome.PictureHidden);
    EXPECT_TRUE(doc.BackgroundTool->Active);
    EXPECT_EQ(top(3), 1);
    EXPECT_EQ(doc.Chart1.LeftAxis.Minimum(), -20);
}

// Deleting the horizons after a repaint leaves nothing for the chart to paint wrongly: it paints
// what that repaint placed until the next one.
TEST(CorrelationRepaint, PaintingAfterTheHorizonsChangedIsSafe) {
    SectionDocument doc;
    doc.Chart1.SetSize(QSize(200, 150));
    doc.ResetSection(Correlated());
    doc.Repaint(false);
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(doc.DeleteHorizon(0));
    QImage image(200, 150, QImage::Format_RGB32);
    QPainter painter(&image);
    doc.Chart1.Paint(painter);
    painter.end();
    doc.Repaint(false);
    EXPECT_TRUE(doc.CorrelationGeometry().Lines.empty());
}

QImage Render(SectionDocument& doc) {
    QImage image(doc.Chart1.Size(), QImage::Format_RGB32);
    QPainter painter(&image);
    doc.Chart1.Paint(painter);
    painter.end();
    return image;
}

void ExpectGolden(const QImage& image, const char* name) {
    const QString golden = QString(KALVERO_TEST_DATA) + "/golden/" + name;
    if (qEnvironmentVariableIsSet("KALVERO_UPDATE_GOLDEN"))
        image.save(golden);
    const QImage expected(golden);
    ASSERT_FALSE(expected.isNull()) << "missing " << golden.toStdString();
    EXPECT_EQ(image, expected.convertToFormat(QImage::Format_RGB32)) << name;
}

// Unit fills under the columns and the curve, lines, ticks and names over them; then flattened
// on Top.
TEST(CorrelationRepaint, GoldenRenders) {
    SectionDocument doc;
    doc.Chart1.SetSize(QSize(320, 200));
    doc.ResetSection(Correlated());
    ASSERT_FALSE(doc.Repaint(false).Error);
    ExpectGolden(Render(doc), "correlation_320x200.png");
    ASSERT_TRUE(doc.SetFlatten("Top"));
    ASSERT_FALSE(doc.Repaint(false).Error);
    ExpectGolden(Render(doc), "correlation_flat_320x200.png");
}

} // namespace
