// What the window's figure dialog chooses and keeps with the section, the furniture it may leave
// out, and the chart's view option of labels and axis titles.
#include "../files/temp_folder.h"
#include "section_fixture.h"
#include "view/chart_furniture.h"
#include "view/figure.h"
#include "view/figure_options.h"
#include "view/section_document.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace kalvero;
using kalvero::undotest::Green;
using kalvero::undotest::Red;
using kalvero::undotest::SectionBuilder;

namespace {

std::string PdfText(const TempFolder& folder, const std::string& pdf) {
    const std::string out = folder / "text.txt";
    EXPECT_EQ(std::system(("pdftotext '" + pdf + "' '" + out + "' >/dev/null 2>&1").c_str()), 0)
        << "pdftotext (poppler-utils, which scripts/setup.sh installs)";
    return ReadBytes(out);
}

bool SameChoices(const FigureChoices& a, const FigureChoices& b) {
    const FigureSettings &x = a.Settings, &y = b.Settings;
    return x.HorizontalScale == y.HorizontalScale && x.VerticalScale == y.VerticalScale &&
           x.Page == y.Page && x.Landscape == y.Landscape && x.Title == y.Title &&
           x.Author == y.Author && x.Show == y.Show && a.Dpi == b.Dpi;
}

FigureChoices Choices(std::optional<double> h, std::optional<double> v,
                      std::optional<PaperSize> page, bool landscape, QString title, QString author,
                      int dpi, FigureFurniture show) {
    FigureChoices c;
    c.Settings.HorizontalScale = h;
    c.Settings.VerticalScale = v;
    c.Settings.Page = page;
    c.Settings.Landscape = landscape;
    c.Settings.Title = std::move(title);
    c.Settings.Author = std::move(author);
    c.Settings.Show = show;
    c.Dpi = dpi;
    return c;
}

TEST(FigureOptions, ReadBackAsWritten) {
    FigureFurniture none;
    none.EntryLabels = none.AxisTitles = none.FillLegend = none.CurveLegend = none.HorizonLegend =
        none.ScaleBars = none.TitleBlock = false;
    FigureFurniture some;
    some.FillLegend = some.TitleBlock = false;
    const FigureChoices cases[] = {
        FigureChoices{},
        Choices(5000, 1000, PaperSize::A3, true, "Profile 1", "J. Doe", 150, {}),
        // Scales that only the shortest exact form keeps; text in other scripts, with blanks.
        Choices(1.0 / 3, 2500.125, PaperSize::Tabloid, false, QStringLiteral(" Разрез  Ⅱ — ü "),
                QStringLiteral("\u00e9"), 2400, none),
        Choices(std::nullopt, 1e9, std::nullopt, false, {}, {}, 30, some),
    };
    for (const FigureChoices& c : cases) {
        const FigureOptionList options = FigureOptionsOf(c);
        EXPECT_TRUE(SameChoices(FigureChoicesFrom(options), c)) << c.Settings.Title.toStdString();
        for (const auto& [key, value] : options) // the side file's fields stay whole
            EXPECT_EQ(value.find_first_of("\t\r\n"), std::string::npos) << key;
    }
    // Written as documented.
    const FigureOptionList written = FigureOptionsOf(cases[1]);
    const FigureOptionList expected = {{"hscale", "5000"},
                                       {"vscale", "1000"},
                                       {"page", "A3"},
                                       {"orientation", "landscape"},
                                       {"title", "Profile 1"},
                                       {"author", "J. Doe"},
                                       {"dpi", "150"},
                                       {"entry-labels", "shown"},
                                       {"axis-titles", "shown"},
                                       {"fill-legend", "shown"},
                                       {"curve-legend", "shown"},
                                       {"horizon-legend", "shown"},
                                       {"scale-bars", "shown"},
                                       {"title-block", "shown"}};
    EXPECT_EQ(written, expected);
}

// A value that cannot be read, or a key of a later program, leaves the default; the rest is taken.
TEST(FigureOptions, UnreadableValuesKeepTheDefaults) {
    const FigureOptionList options = {{"hscale", "-5"},
                                      {"vscale", "1:500"},
                                      {"page", "B5"},
                                      {"orientation", "up"},
                                      {"dpi", "20"},
                                      {"dpi", "300x"},
                                      {"scale-bars", "no"},
                                      {"north-arrow", "shown"},
                                      {"title-block", "hidden"},
                                      {"author", "Kept"},
                                      {"hscale", "nan"},
                                      {"vscale", "inf"}};
    const FigureChoices read = FigureChoicesFrom(options);
    FigureChoices expected;
    expected.Settings.Author = "Kept";
    expected.Settings.Show.TitleBlock = false;
    EXPECT_TRUE(SameChoices(read, expected));
}

class FigureChoicesTest : public testing::Test {
protected:
    void SetUp() override {
        Doc.ResetSection(SectionBuilder()
                             .Borehole("North well", 0, 0, {{10, Red, 0}, {10, Green, 9}})
                             .Borehole("South well", 400, 0, {{20, Red, 0}})
                             .Build());
        Doc.Chart1.SetSize(QSize(963, 447));
        Doc.Repaint(false);
    }
    SectionDocument Doc;
    TempFolder Folder;
};

TEST_F(FigureChoicesTest, FigureOptionsAreOneUndoStepWhenTheyChange) {
    FigureChoices choices;
    choices.Settings.Title = "First";
    const FigureOptionList first = FigureOptionsOf(choices);
    Doc.SetFigureOptions(first);
    EXPECT_EQ(Doc.Model().FigureOptions, first);
    EXPECT_EQ(Doc.UndoStack().count(), 1);
    EXPECT_TRUE(Doc.IsModified());
    Doc.SetFigureOptions(first); // the same again: no step
    EXPECT_EQ(Doc.UndoStack().count(), 1);
    choices.Settings.Title = "Second";
    Doc.SetFigureOptions(FigureOptionsOf(choices));
    EXPECT_EQ(Doc.UndoStack().count(), 2);
    Doc.UndoStack().undo();
    EXPECT_EQ(Doc.Model().FigureOptions, first);
    Doc.UndoStack().undo();
    EXPECT_TRUE(Doc.Model().FigureOptions.empty());
    EXPECT_FALSE(Doc.IsModified());
    Doc.UndoStack().redo();
    EXPECT_EQ(Doc.Model().FigureOptions, first);
}

// The dialog's choices: the defaults with nothing kept, or what the kept options already choose,
// are no change; a change keeps the options of keys this program does not know.
TEST_F(FigureChoicesTest, ChoicesThatChangeNothingAreNoStep) {
    Doc.SetFigureChoices(FigureChoices{});
    EXPECT_EQ(Doc.UndoStack().count(), 0);
    EXPECT_FALSE(Doc.IsModified());
    Doc.ResetSection([&] {
        Section s = Doc.Model();
        s.FigureOptions = {{"title", "Kept"}, {"north-arrow", "shown"}};
        return s;
    }());
    FigureChoices kept;
    kept.Settings.Title = "Kept";
    Doc.SetFigureChoices(kept);
    EXPECT_EQ(Doc.UndoStack().count(), 0);
    kept.Settings.Page = PaperSize::A3;
    Doc.SetFigureChoices(kept);
    ASSERT_EQ(Doc.UndoStack().count(), 1);
    FigureOptionList expected = FigureOptionsOf(kept);
    expected.emplace_back("north-arrow", "shown");
    EXPECT_EQ(Doc.Model().FigureOptions, expected);
}

// Names are trimmed; a blank name or the pattern's own drops the user's name; each change is one
// step, and the figure's legend shows the names.
TEST_F(FigureChoicesTest, LegendNamesAreKeptUndoneAndShown) {
    const Fill clay{0, Red}, sand{9, Green};
    Doc.SetLegendName(clay, "  Red clay ");
    Doc.SetLegendName(sand, "Green sand");
    EXPECT_EQ(Doc.UndoStack().count(), 2);
    EXPECT_EQ(Doc.Model().LegendNames, (FillNames{{clay, "Red clay"}, {sand, "Green sand"}}));

    const std::string pdf = Folder / "names.pdf";
    ASSERT_TRUE(ExportFigure(Doc, FigureSettingsFor(Doc, {}), pdf, 100).Files.size() == 1);
    const std::string text = PdfText(Folder, pdf);
    EXPECT_NE(text.find("Red clay"), std::string::npos) << text;
    EXPECT_NE(text.find("Green sand"), std::string::npos);

    for (const char* cleared : {"   ", "Solid"}) {
        Doc.SetLegendName(clay, cleared);
        EXPECT_EQ(Doc.Model().LegendNames, (FillNames{{sand, "Green sand"}})) << cleared;
        Doc.UndoStack().undo();
    }
    const int steps = Doc.UndoStack().count();
    Doc.SetLegendName(sand, "Green sand"); // unchanged: no step
    EXPECT_EQ(Doc.UndoStack().count(), steps);
    Doc.UndoStack().undo();
    Doc.UndoStack().undo();
    EXPECT_TRUE(Doc.Model().LegendNames.empty());
}

// Every part of the furniture can be left out, and what is left out takes no room.
TEST_F(FigureChoicesTest, FurnitureLeftOutIsNeitherDrawnNorMeasured) {
    FigureSettings all = FigureSettingsFor(Doc, {});
    all.Title = "Whole figure";
    all.HorizontalScale = 2000;
    all.VerticalScale = 200;
    FigureSettings bare = all;
    bare.Show = {false, false, false, false, false, false, false};
    const std::string full = Folder / "full.pdf", empty = Folder / "bare.pdf";
    ASSERT_EQ(ExportFigure(Doc, all, full, 100).Files.size(), 1u);
    ASSERT_EQ(ExportFigure(Doc, bare, empty, 100).Files.size(), 1u);
    const std::string shown = PdfText(Folder, full), hidden = PdfText(Folder, empty);
    for (const char* part : {"North well", "Distance (m)", "Depth (m)", "Lithology", "Scale",
                             "Whole figure", "Page 1 of 1"}) {
        EXPECT_NE(shown.find(part), std::string::npos) << part;
        EXPECT_EQ(hidden.find(part), std::string::npos) << part;
    }
    // The axes' numbers stay.
    EXPECT_NE(hidden.find("400"), std::string::npos) << hidden;
    Figure whole(Doc, all, 100);
    const SizeMm wholePage = whole.PageSize();
    Figure plain(Doc, bare, 100);
    EXPECT_LT(plain.PageSize().Height, wholePage.Height - 20); // no title block, legends, bars
    // At the same scales the section itself keeps its size on paper.
    const double across = whole.PagePoint(0, 400, 0).X - whole.PagePoint(0, 0, 0).X;
    EXPECT_NEAR(plain.PagePoint(0, 400, 0).X - plain.PagePoint(0, 0, 0).X, across, 0.2);
    EXPECT_NEAR(across, 200, 0.2);
}

// The chart's view option: off at start (margins as before, nothing painted over the chart); on,
// room around the plot and the labels written over their entries by the figure's code.
TEST_F(FigureChoicesTest, ChartFurnitureMakesRoomAndPaintsLabels) {
    const auto paint = [&] {
        QImage image(Doc.Chart1.Size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        Doc.Chart1.Paint(painter);
        Doc.PaintOverChart(painter);
        return image;
    };
    const QMargins plain = Doc.Chart1.Margins;
    const QRect plainPlot = Doc.Chart1.PlotRect();
    std::vector<unsigned> changes;
    QObject::connect(&Doc, &SectionDocument::Changed, [&](unsigned r) { changes.push_back(r); });
    Doc.SetShowChartFurniture(true);
    EXPECT_EQ(changes, std::vector<unsigned>{RefreshView});
    EXPECT_EQ(Doc.UndoStack().count(), 0); // a view option, not an edit
    Doc.Repaint(true);
    const QMargins room = Doc.Chart1.Margins;
    EXPECT_GT(room.left(), plain.left() + 8);
    EXPECT_GT(room.bottom(), plain.bottom() + 8);
    EXPECT_GT(room.top(), plain.top() + 8);
    const QRect plot = Doc.Chart1.PlotRect();
    EXPECT_GT(plot.top(), plainPlot.top());
    const QImage shown = paint();
    // Ink above the plot over the first entry (its label), and none there without the option.
    const int x = Doc.Chart1.BottomAxis.CalcPosValue(0);
    const auto inkAbove = [&](const QImage& image) {
        int dark = 0;
        for (int y = 0; y < plot.top() - 1; ++y)
            for (int dx = -20; dx <= 20; ++dx)
                dark += qGray(image.pixel(x + dx, y)) < 128;
        return dark;
    };
    EXPECT_GT(inkAbove(shown), 10);
    Doc.SetShowChartFurniture(false);
    Doc.Repaint(true);
    EXPECT_EQ(Doc.Chart1.Margins, plain);
    EXPECT_EQ(Doc.Chart1.PlotRect(), plainPlot);
    const QImage before = paint();
    QImage chartOnly(before.size(), QImage::Format_RGB32);
    chartOnly.fill(Qt::white);
    {
        QPainter painter(&chartOnly);
        Doc.Chart1.Paint(painter);
    }
    EXPECT_EQ(before, chartOnly);
}

// A figure borrows the chart with its room for the view option and gives it back as it was.
TEST_F(FigureChoicesTest, FigureGivesTheChartBackWithItsRoom) {
    Doc.SetShowChartFurniture(true);
    Doc.Repaint(true);
    const QMargins room = Doc.Chart1.Margins;
    const QRect plot = Doc.Chart1.PlotRect();
    {
        Figure figure(Doc, FigureSettingsFor(Doc, {}), 100);
        EXPECT_NE(Doc.Chart1.Margins, room);
    }
    EXPECT_EQ(Doc.Chart1.Margins, room);
    Doc.Chart1.UpdateLayout();
    EXPECT_EQ(Doc.Chart1.PlotRect(), plot);
}

} // namespace
