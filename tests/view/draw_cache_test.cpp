// What repaints keep from one call to the next (curves' prepared values, column pictures) must
// never show: after every kind of change, and in every view, the chart and every column picture
// are those a document that has drawn nothing before paints.
#include "../files/temp_folder.h"
#include "files/project_file.h"
#include "section_fixture.h"
#include "view/chart_objects.h"
#include "view/section_document.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace kalvero;
using namespace kalvero::undotest;

namespace {

// The profile with two long curves, one with gaps and bad logarithms, so that curves are painted
// by rows, and with enough points together that they are prepared on every core.
Section LongCurves(int32_t current) {
    arofcomplexM wavy, gappy;
    constexpr int Points = 60000;
    for (int i = 0; i < Points; ++i) {
        const double depth = i * 0.00025, t = i / 20.0;
        wavy.push_back({depth, 50 + 20 * std::sin(t / 30) + (i % 7)});
        const bool gap = int(t) % 400 < 25;
        gappy.push_back({depth, gap ? MissingValue : i % 1931 == 0 ? -1 : 2 + std::cos(t / 50)});
    }
    Section section = Profile(current);
    SectionBuilder more;
    more.Curve("WV", 16, 0.5, wavy, {false, 1, Blue, 1});
    more.Curve("GP", 40, 0, gappy, {true, 2, Red, 3});
    for (const carotagedata& e : more.Build().Boreholes)
        section.Boreholes.push_back(e);
    return section;
}

struct Drawn {
    QImage Chart;
    std::vector<QImage> Pictures; // each entry's column picture, null for a curve
};

Drawn Draw(SectionDocument& doc) {
    Drawn drawn{QImage(doc.Chart1.Size(), QImage::Format_RGB32), {}};
    drawn.Chart.fill(Qt::black);
    QPainter painter(&drawn.Chart);
    doc.Chart1.Paint(painter);
    for (const carotagedata& e : doc.Model().Boreholes) {
        const TChartImageTool* tool = ImageToolOf(e);
        drawn.Pictures.push_back(tool ? tool->Shown() : QImage());
    }
    return drawn;
}

// The view a document shows: its axes, or none for a fitted view.
struct View {
    double Left = 0, Right = 0, Top = 0, Bottom = 0;
    bool Fitted = true;
};

Drawn DrawIn(SectionDocument& doc, const View& view) {
    if (view.Fitted) {
        doc.Repaint(false);
    } else {
        doc.Chart1.BottomAxis.SetMinMax(view.Left, view.Right);
        doc.Chart1.LeftAxis.SetMinMax(view.Top, view.Bottom);
        doc.Repaint(true);
    }
    return Draw(doc);
}

// The document's section drawn by one that has drawn nothing yet.
Drawn FromScratch(const SectionDocument& doc, const View& view) {
    SectionDocument fresh;
    fresh.Chart1.SetSize(doc.Chart1.Size());
    Section section = doc.Model();
    for (carotagedata& e : section.Boreholes) {
        e.Series.reset();
        e.ImageTool.reset();
    }
    fresh.ResetSection(std::move(section));
    return DrawIn(fresh, view);
}

int DifferentPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return -1;
    int different = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            different += a.pixel(x, y) != b.pixel(x, y);
    return different;
}

void ExpectAsFromScratch(SectionDocument& doc, const View& view) {
    const Drawn kept = DrawIn(doc, view);
    const Drawn fresh = FromScratch(doc, view);
    EXPECT_EQ(DifferentPixels(kept.Chart, fresh.Chart), 0);
    ASSERT_EQ(kept.Pictures.size(), fresh.Pictures.size());
    for (size_t i = 0; i < kept.Pictures.size(); ++i)
        EXPECT_TRUE(kept.Pictures[i] == fresh.Pictures[i]) << "picture of entry " << i;
}

// Views that reuse what the last one kept: the fitted view (the view the last call ended with,
// so that an edit is drawn first where everything it left alone is kept), then zoomed in on part
// of it, then that view panned by a few pixels (the column pictures only move), then zoomed out
// past the section, and fitted again.
void ExpectEveryViewAsFromScratch(SectionDocument& doc) {
    {
        SCOPED_TRACE("fitted");
        ExpectAsFromScratch(doc, {});
    }
    const double left = doc.Chart1.BottomAxis.Minimum(), right = doc.Chart1.BottomAxis.Maximum();
    const double top = doc.Chart1.LeftAxis.Minimum(), bottom = doc.Chart1.LeftAxis.Maximum();
    const double width = right - left, height = bottom - top;
    View zoomed{left + 0.2 * width, left + 0.55 * width, top + 0.3 * height, top + 0.6 * height,
                false};
    {
        SCOPED_TRACE("zoomed");
        ExpectAsFromScratch(doc, zoomed);
    }
    doc.Chart1.UpdateLayout();
    doc.Chart1.PanByPixels(7, -5);
    const View panned{doc.Chart1.BottomAxis.Minimum(), doc.Chart1.BottomAxis.Maximum(),
                      doc.Chart1.LeftAxis.Minimum(), doc.Chart1.LeftAxis.Maximum(), false};
    {
        SCOPED_TRACE("panned");
        ExpectAsFromScratch(doc, panned);
    }
    {
        SCOPED_TRACE("zoomed out");
        ExpectAsFromScratch(doc, {left - width, right + width, top - height, bottom, false});
    }
    {
        SCOPED_TRACE("fitted again");
        ExpectAsFromScratch(doc, {});
    }
}

TEST(DrawCache, EveryEditDrawsAsFromScratch) {
    TempFolder folder;
    SectionDocument doc;
    doc.Chart1.SetSize(QSize(420, 300));
    doc.ResetSection(LongCurves(0));
    const auto select = [&](int32_t entry) {
        while (doc.Model().CurrentBorehole < entry)
            doc.NextEntry();
        while (doc.Model().CurrentBorehole > entry)
            doc.PreviousEntry();
    };
    // The deepest layer of the current borehole, the thickest of the profile's.
    const auto last = [&] { return static_cast<int>(doc.Model().Current().Z.size()) - 1; };
    const struct {
        const char* Name;
        std::function<void()> Edit;
    } edits[] = {
        {"nothing changed", [] {}},
        {"layer thickness typed", [&] { doc.EditCell(1, 2, "7.5"); }},
        {"layer bottom typed", [&] { doc.EditCell(2, 1, "1.25"); }},
        {"layer inserted", [&] { EXPECT_TRUE(doc.InsertLayer(1)); }},
        {"layer pattern and colour",
         [&] {
             EXPECT_TRUE(doc.SetLayerFill(last(), {9, Yellow}));
         }},
        {"layer colour alone",
         [&] {
             EXPECT_TRUE(doc.SetLayerFill(last(), {9, Blue}));
         }},
        {"another current entry", [&] { select(1); }},
        {"percent of every entry", [&] { doc.SetPercentOfAll(7); }},
        {"curve made current", [&] { select(5); }},
        {"curve settings",
         [&] {
             doc.ApplyCarotageSettings({true, 2, Green, 2});
         }},
        {"curve points replaced",
         [&] {
             arofcomplexM points = doc.Model().Current().Points;
             for (size_t k = 0; k < points.size(); k += 3)
                 points[k].second *= 1.5;
             doc.ReplaceCurrentPoints(std::move(points), "Points");
         }},
        {"position typed",
         [&] {
             doc.TypePosition(&carotagedata::HorizontalPosition, "27");
             doc.EndTyping();
         }},
        {"sorted", [&] { doc.SortByPosition(); }},
        {"undo of the sort and the typing",
         [&] {
             doc.UndoStack().undo();
             doc.UndoStack().undo();
         }},
        {"undo of the points and settings",
         [&] {
             doc.UndoStack().undo();
             doc.UndoStack().undo();
         }},
        {"redo", [&] { doc.UndoStack().redo(); }},
        {"entry removed", [&] { EXPECT_TRUE(doc.RemoveCurrentEntry()); }},
        {"removal undone", [&] { doc.UndoStack().undo(); }},
        {"flattened on a horizon",
         [&] {
             Horizon top;
             top.Name = "Top";
             EXPECT_TRUE(doc.AddHorizon(top));
             for (size_t i = 0; i < doc.Model().Boreholes.size(); ++i)
                 EXPECT_TRUE(doc.AddMarker(i, "Top", 1 + 0.5 * double(i)));
             EXPECT_TRUE(doc.SetFlatten("Top"));
         }},
        {"flattening undone", [&] { doc.UndoStack().undo(); }},
        {"another project opened",
         [&] {
             Section other = LongCurves(2);
             other.Boreholes.erase(other.Boreholes.begin());
             other.Boreholes[0].P = {12, 3};
             ASSERT_FALSE(WriteProject(other, folder / "other.crt"));
             ASSERT_FALSE(doc.ReadProjectFile(folder / "other.crt"));
         }},
        {"undone to nothing after opening", [&] { EXPECT_FALSE(doc.UndoStack().canUndo()); }},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.Name);
        edit.Edit();
        ExpectEveryViewAsFromScratch(doc);
    }
}

// A figure draws without column pictures (it paints the layers itself) and the window's next
// repaint shows the pictures it kept, as from scratch.
TEST(DrawCache, PicturesComeBackAfterAFigure) {
    SectionDocument doc;
    doc.Chart1.SetSize(QSize(420, 300));
    doc.ResetSection(LongCurves(0));
    doc.Repaint(false);
    DrawOptions figure;
    figure.ColumnPictures = false;
    figure.MarkCurrent = false;
    doc.RepaintInView(figure);
    EXPECT_TRUE(ImageToolOf(doc.Model().Boreholes[0])->Shown().isNull());
    ExpectAsFromScratch(doc, {});
}

// Zoomed in on one column, a repaint paints only the pictures of columns in the plot; the others
// are painted when a paint first shows them (a pan in the window only paints) or when they are
// exported, and are then the same as pictures painted at once.
TEST(DrawCache, ColumnsOutsideThePlotArePaintedWhenFirstShown) {
    const auto zoomedOnFirstColumn = [](SectionDocument& doc) {
        doc.Chart1.SetSize(QSize(420, 300));
        doc.ResetSection(Profile(0));
        doc.Repaint(false);
        doc.Chart1.BottomAxis.SetMinMax(5, 15);
        doc.Repaint(true);
    };
    SectionDocument lazy, eager;
    zoomedOnFirstColumn(lazy);
    zoomedOnFirstColumn(eager);
    const TChartImageTool* inPlot = ImageToolOf(lazy.Model().Boreholes[0]);
    const TChartImageTool* outside = ImageToolOf(lazy.Model().Boreholes[1]);
    ASSERT_EQ(lazy.Model().Boreholes[1].Name, "B2");
    EXPECT_FALSE(inPlot->Picture.isNull());
    EXPECT_TRUE(outside->Picture.isNull());
    EXPECT_TRUE(outside->HasPicture());
    // The eager document's pictures, every one painted before anything is shown.
    for (const carotagedata& e : eager.Model().Boreholes) {
        if (const TChartImageTool* tool = ImageToolOf(e)) {
            ASSERT_FALSE(tool->Shown().isNull());
        }
    }

    TempFolder lazyOut, eagerOut;
    ASSERT_FALSE(lazy.ExportBitmaps(lazyOut.Path.string()));
    ASSERT_FALSE(eager.ExportBitmaps(eagerOut.Path.string()));
    for (const std::string& name : eager.BitmapNames()) {
        if (!name.empty()) {
            EXPECT_EQ(ReadBytes(lazyOut / name), ReadBytes(eagerOut / name)) << name;
        }
    }

    // A pan as the window does it, by painting alone, brings the second column into view.
    SectionDocument shown;
    zoomedOnFirstColumn(shown);
    for (SectionDocument* doc : {&shown, &eager})
        doc->Chart1.BottomAxis.SetMinMax(25, 35);
    const Drawn panned = Draw(shown);
    EXPECT_EQ(DifferentPixels(panned.Chart, Draw(eager).Chart), 0);
    EXPECT_FALSE(ImageToolOf(shown.Model().Boreholes[1])->Shown().isNull());
    // The picture painted for that paint is kept for the next repaint in the same view.
    shown.Chart1.BottomAxis.SetMinMax(5, 15);
    const QImage kept = ImageToolOf(shown.Model().Boreholes[1])->Shown();
    shown.Repaint(true);
    EXPECT_EQ(ImageToolOf(shown.Model().Boreholes[1])->Shown().cacheKey(), kept.cacheKey());
}

} // namespace
