#include "window_fixture.h"

#include "ui/chart_widget.h"
#include "ui/horizons_dialog.h"
#include "ui/markers_tab.h"

#include "../files/temp_folder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QUndoStack>

#include <cmath>

namespace kalvero {
namespace {

// Three boreholes 100 m apart, each 40 m deep; the middle one starts 5 m lower. Horizons "Top A"
// and "Top B" exist; the first entry holds Top A at 10 m.
class MarkersWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        for (double position : {0.0, 100.0, 200.0})
            AddBorehole({10, 10, 10, 10}, position);
        Prepare([](Section& s) {
            s.Boreholes[1].PositionFromSurface = 5;
            s.Horizons = {Horizon{.Name = "Top A"}, Horizon{.Name = "Top B"}};
            s.Boreholes[0].Markers = {{"Top A", 10}};
            s.CurrentBorehole = 0;
        });
        Form->SpeedButton6->trigger();
    }

    ChartWidget* View() { return Form->Chart1View; }
    QUndoStack& Stack() { return Form->Doc.UndoStack(); }
    MarkersTab& Tab() { return *Form->MarkersTab1; }

    // The pixel in the middle of the entry's strip at a depth below its top, as drawn.
    QPoint PixelOf(size_t entry, double depth) {
        const carotagedata& e = Model().Boreholes[entry];
        const TChart& chart = Form->Doc.Chart1;
        return {chart.BottomAxis.CalcPosValue((e.ColumnLeft + e.ColumnRight) / 2),
                chart.LeftAxis.CalcPosValue(depth + e.PositionFromSurface + e.Shift)};
    }
    // The depth one pixel row spans: what a click can hit.
    double RowDepth() {
        const TChartAxis& axis = Form->Doc.Chart1.LeftAxis;
        return std::abs(axis.Maximum() - axis.Minimum()) / (axis.IEndPos() - axis.IStartPos());
    }
    void Click(QPoint at) {
        QTest::mousePress(View(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(View(), Qt::LeftButton, {}, at);
    }
    void Drag(QPoint from, QPoint to) {
        QTest::mousePress(View(), Qt::LeftButton, {}, from);
        QTest::mouseMove(View(), (from + to) / 2);
        QTest::mouseMove(View(), to);
        QTest::mouseRelease(View(), Qt::LeftButton, {}, to);
    }
    void StartPicking(const QString& horizon) {
        Form->PickMarkers1->setChecked(true);
        Form->HorizonBox1->setEditText(horizon);
    }
    std::vector<Marker> MarkersOf(size_t entry) { return Model().Boreholes[entry].Markers; }
    std::vector<std::string> HorizonNames() {
        std::vector<std::string> names;
        for (const Horizon& horizon : Model().Horizons)
            names.push_back(horizon.Name);
        return names;
    }
    // The marker's depth, NaN when the entry has none of the horizon.
    double DepthOf(size_t entry, const std::string& name) {
        for (const Marker& marker : MarkersOf(entry))
            if (marker.Name == name)
                return marker.Depth;
        return std::nan("");
    }
};

TEST_F(MarkersWindowTest, ClicksPlaceMarkersOfTheChosenHorizonWhereThePointerIs) {
    StartPicking("Top B");
    // Inside a strip, beside one within a few pixels, and on an entry with a position from
    // surface: the depth is below the entry's top.
    Click(PixelOf(0, 25));
    Click(PixelOf(1, 12));
    const carotagedata& third = Model().Boreholes[2];
    Click({Form->Doc.Chart1.BottomAxis.CalcPosValue(third.ColumnRight) + 3, PixelOf(2, 30).y()});
    EXPECT_NEAR(DepthOf(0, "Top B"), 25, RowDepth());
    EXPECT_NEAR(DepthOf(1, "Top B"), 12, RowDepth());
    EXPECT_NEAR(DepthOf(2, "Top B"), 30, RowDepth());
    EXPECT_EQ(MarkersOf(0).size(), 2u); // Top A stays
    EXPECT_EQ(Stack().count(), 3);

    // Between the strips nothing is placed, and the status bar says where to click.
    const int between = (PixelOf(0, 0).x() + PixelOf(1, 0).x()) / 2;
    Click({between, PixelOf(0, 20).y()});
    EXPECT_EQ(Stack().count(), 3);
    EXPECT_TRUE(Form->statusBar()->currentMessage().contains("Click in a column"));

    // A name typed into the combo is a new horizon, placed after the others.
    Form->HorizonBox1->setEditText("Water level");
    Click(PixelOf(1, 3));
    EXPECT_EQ(HorizonNames(), (std::vector<std::string>{"Top A", "Top B", "Water level"}));
    EXPECT_EQ(Form->HorizonBox1->count(), 3);
    EXPECT_EQ(Form->HorizonBox1->currentText(), "Water level");

    // Every click is one step.
    Form->Undo1->trigger();
    EXPECT_TRUE(std::isnan(DepthOf(1, "Water level")));
    Form->Undo1->trigger();
    EXPECT_TRUE(std::isnan(DepthOf(2, "Top B")));
}

TEST_F(MarkersWindowTest, AClickOnAMarkerOfTheHorizonMovesItInItsEntry) {
    StartPicking("Top A");
    Click(PixelOf(0, 33)); // the entry holds Top A at 10: it moves
    EXPECT_NEAR(DepthOf(0, "Top A"), 33, RowDepth());
    EXPECT_EQ(MarkersOf(0).size(), 1u);
    // An empty combo picks a new horizon under a name of its own.
    Form->HorizonBox1->setEditText("");
    Click(PixelOf(2, 5));
    ASSERT_EQ(MarkersOf(2).size(), 1u);
    EXPECT_EQ(MarkersOf(2)[0].Name, "Horizon 3");
    EXPECT_EQ(Form->HorizonBox1->currentText(), "Horizon 3");
}

TEST_F(MarkersWindowTest, DraggingATickMovesItAsOneStep) {
    StartPicking("Top B");
    const int before = Stack().count();
    Drag(PixelOf(0, 10), PixelOf(0, 28));
    EXPECT_NEAR(DepthOf(0, "Top A"), 28, RowDepth());
    EXPECT_EQ(MarkersOf(0).size(), 1u); // the tick was taken, not a Top B placed
    EXPECT_EQ(Stack().count(), before + 1);
    Form->Undo1->trigger();
    EXPECT_EQ(DepthOf(0, "Top A"), 10);

    // A second drag is a step of its own.
    Drag(PixelOf(0, 10), PixelOf(0, 15));
    Drag(PixelOf(0, 15), PixelOf(0, 20));
    Form->Undo1->trigger();
    EXPECT_NEAR(DepthOf(0, "Top A"), 15, RowDepth());
}

TEST_F(MarkersWindowTest, DeleteRemovesTheMarkerUnderThePointer) {
    StartPicking("Top B");
    View()->setFocus();
    QTest::mouseMove(View(), PixelOf(0, 30)); // no tick here
    QTest::keyClick(View(), Qt::Key_Delete);
    EXPECT_EQ(MarkersOf(0).size(), 1u);
    QTest::mouseMove(View(), PixelOf(0, 10) + QPoint(0, 2)); // near enough
    QTest::keyClick(View(), Qt::Key_Delete);
    EXPECT_TRUE(MarkersOf(0).empty());
    Form->Undo1->trigger();
    EXPECT_EQ(MarkersOf(0), (std::vector<Marker>{{"Top A", 10}}));
}

TEST_F(MarkersWindowTest, ThePointerReadOutNamesTheMarkerOrTheDepthToBePicked) {
    QTest::mouseMove(View(), PixelOf(0, 10));
    EXPECT_TRUE(Form->StatusPanel1->text().endsWith("Top A at 10.0"))
        << Form->StatusPanel1->text().toStdString();
    QTest::mouseMove(View(), PixelOf(1, 20)); // no marker, not picking: the position only
    EXPECT_FALSE(Form->StatusPanel1->text().contains(" at "));
    StartPicking("Top B");
    QTest::mouseMove(View(), PixelOf(1, 21));
    EXPECT_TRUE(Form->StatusPanel1->text().contains("Top B at 2"))
        << Form->StatusPanel1->text().toStdString();
}

TEST_F(MarkersWindowTest, WithPickingOffTheLeftButtonZoomsAndPlacesNothing) {
    const double top = Form->Doc.Chart1.LeftAxis.Minimum();
    Drag(PixelOf(0, 5), PixelOf(1, 30));
    EXPECT_GT(Form->Doc.Chart1.LeftAxis.Minimum(), top);
    EXPECT_EQ(Stack().count(), 0);
    // And on: a drag from empty space neither zooms nor places; turned off, zoom is back.
    Form->Refreshimage1->trigger();
    StartPicking("Top B");
    const int between = (PixelOf(0, 0).x() + PixelOf(1, 0).x()) / 2;
    Drag({between, PixelOf(0, 5).y()}, PixelOf(1, 30));
    EXPECT_EQ(Form->Doc.Chart1.LeftAxis.Minimum(), top);
    EXPECT_EQ(Stack().count(), 0);
    Form->PickMarkers1->setChecked(false);
    Drag(PixelOf(0, 5), PixelOf(1, 30));
    EXPECT_GT(Form->Doc.Chart1.LeftAxis.Minimum(), top);
}

TEST_F(MarkersWindowTest, TheMarkersTabEditsTheCurrentEntrysMarkers) {
    ASSERT_EQ(Form->LeftTabs->indexOf(&Tab()), 1);
    ASSERT_EQ(Tab().RowCount(), 1);
    EXPECT_EQ(Tab().CellText(0, 0), "Top A");
    EXPECT_EQ(Tab().CellText(0, 1), "10.0");

    // Depths are typed as bottom depths are: a comma or a point; other text is refused.
    const auto typeDepth = [&](const QString& text) {
        Tab().SetCurrentCell(0, MarkerTableModel::DepthColumn);
        Tab().Table->edit(Tab().Table->currentIndex());
        auto* editor =
            qobject_cast<QLineEdit*>(Tab().Table->indexWidget(Tab().Table->currentIndex()));
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    typeDepth("12,5");
    EXPECT_EQ(DepthOf(0, "Top A"), 12.5);
    EXPECT_EQ(Tab().CellText(0, 1), "12.5");
    typeDepth("deep");
    EXPECT_EQ(DepthOf(0, "Top A"), 12.5);
    EXPECT_EQ(Tab().CellText(0, 1), "12.5");

    // The horizon is chosen in a combo of the section's horizons, or typed anew.
    const auto chooseName = [&](const QString& text) {
        Tab().SetCurrentCell(0, MarkerTableModel::NameColumn);
        Tab().Table->edit(Tab().Table->currentIndex());
        auto* combo =
            qobject_cast<QComboBox*>(Tab().Table->indexWidget(Tab().Table->currentIndex()));
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->count(), static_cast<int>(Model().Horizons.size()));
        combo->setEditText(text);
        Tab().CommitEditor();
        QCoreApplication::processEvents();
    };
    chooseName("Top B");
    EXPECT_EQ(MarkersOf(0), (std::vector<Marker>{{"Top B", 12.5}}));
    chooseName("Coal seam");
    EXPECT_EQ(MarkersOf(0), (std::vector<Marker>{{"Coal seam", 12.5}}));
    EXPECT_EQ(HorizonNames(), (std::vector<std::string>{"Top A", "Top B", "Coal seam"}));

    // Add takes the horizon the entry lacks, Delete the current row's marker.
    Form->HorizonBox1->setEditText("Top A");
    Tab().AddButton->click();
    Tab().CommitEditor(); // the depth's editor opens on the new row
    ASSERT_EQ(Tab().RowCount(), 2);
    EXPECT_EQ(Tab().CellText(1, 0), "Top A");
    Tab().AddButton->click();
    Tab().CommitEditor();
    EXPECT_EQ(Tab().CellText(2, 0), "Top B"); // Top A is held: the first one lacking
    Tab().SetCurrentCell(0, 0);
    Tab().DeleteButton->click();
    EXPECT_EQ(Tab().RowCount(), 2);
    EXPECT_TRUE(std::isnan(DepthOf(0, "Coal seam")));

    // Each edit is a step; undoing them all gives the marker back as it was.
    while (Stack().canUndo())
        Form->Undo1->trigger();
    EXPECT_EQ(MarkersOf(0), (std::vector<Marker>{{"Top A", 10}}));
    EXPECT_EQ(Tab().CellText(0, 1), "10.0");

    // The tab follows the current entry.
    Form->SpeedButton5->trigger();
    EXPECT_EQ(Tab().RowCount(), 0);
    EXPECT_FALSE(Tab().DeleteButton->isEnabled());
}

TEST_F(MarkersWindowTest, TheHorizonsDialogChangesEachHorizonAsOneStep) {
    Prepare([](Section& s) { s.Boreholes[2].Markers = {{"Top B", 20}, {"Top A", 8}}; });
    Dialogs->ModalScripts.push_back([&](QDialog& dialog) {
        auto& d = static_cast<HorizonsDialog&>(dialog);
        ASSERT_EQ(d.List->count(), 2);
        EXPECT_EQ(d.List->item(0)->text(), "Top A");
        d.Select(1);
        Dialogs->ColorAnswers = {QColor(0, 0, 255)};
        d.LineColorButton->click();
        d.StyleBox->setCurrentIndex(2);
        emit d.StyleBox->activated(2);
        d.WidthBox->setValue(4);
        Dialogs->FillAnswers = {Fill{12, 0x00FFFF}};
        d.FillBox->click();
        d.SpanBox->click();
        EXPECT_EQ(Model().Horizons[1], (Horizon{"Top B", 0xFF0000, 2, 4, 12, 0x00FFFF, false}));
        // The fill goes with its box; Cancel in the brush editor keeps the unit unfilled.
        d.FillBox->click();
        EXPECT_EQ(Model().Horizons[1].FillPattern, -1);
        Dialogs->FillAnswers = {std::nullopt};
        d.FillBox->click();
        EXPECT_FALSE(d.FillBox->isChecked());
        EXPECT_EQ(Model().Horizons[1].FillPattern, -1);

        // Up puts it first and keeps it selected; Down at the bottom is refused.
        d.UpButton->click();
        EXPECT_EQ(HorizonNames(), (std::vector<std::string>{"Top B", "Top A"}));
        EXPECT_EQ(d.Selected(), 0);
        EXPECT_FALSE(d.UpButton->isEnabled());
        d.Select(1);
        EXPECT_FALSE(d.DownButton->isEnabled());

        // Rename takes every marker along; a taken name is refused with a message.
        Dialogs->TextAnswers = {QString("Top C"), QString("Top B")};
        d.RenameButton->click();
        EXPECT_EQ(MarkersOf(0), (std::vector<Marker>{{"Top C", 10}}));
        EXPECT_EQ(MarkersOf(2)[1], (Marker{"Top C", 8}));
        d.RenameButton->click();
        EXPECT_EQ(Dialogs->Errors.size(), 1);
        EXPECT_EQ(d.List->item(1)->text(), "Top C");

        // Delete asks first, naming the markers it takes along.
        Dialogs->ConfirmAnswers = {false, true};
        d.DeleteButton->click();
        EXPECT_EQ(Model().Horizons.size(), 2u);
        d.DeleteButton->click();
        EXPECT_EQ(Dialogs->Questions.back(), "Delete the horizon \"Top C\" and its 2 markers?");
        EXPECT_EQ(HorizonNames(), (std::vector<std::string>{"Top B"}));
        EXPECT_TRUE(MarkersOf(0).empty());
        EXPECT_EQ(d.List->count(), 1);

        // Add asks for a name and appends a horizon.
        Dialogs->TextAnswers = {QString("Base")};
        d.AddButton->click();
        EXPECT_EQ(HorizonNames(), (std::vector<std::string>{"Top B", "Base"}));
        EXPECT_EQ(d.Selected(), 1);
    });
    const int before = Stack().count();
    Form->Horizons1->trigger();
    EXPECT_TRUE(Dialogs->ModalScripts.empty());
    // Colour, style, width, fill, span, fill off, up, rename, delete, add.
    EXPECT_EQ(Stack().count(), before + 10);
    while (Stack().index() > before)
        Form->Undo1->trigger();
    EXPECT_EQ(HorizonNames(), (std::vector<std::string>{"Top A", "Top B"}));
    EXPECT_EQ(Model().Horizons[1], Horizon{.Name = "Top B"});
    EXPECT_EQ(MarkersOf(2), (std::vector<Marker>{{"Top B", 20}, {"Top A", 8}}));
}

TEST_F(MarkersWindowTest, FlattenOnListsTheHorizonsAndHangsTheViewOnOne) {
    Prepare([](Section& s) {
        s.Boreholes[1].Markers = {{"Top A", 20}};
        s.Boreholes[2].Markers = {{"Top A", 4}};
    });
    // A section picture under the section, which a flattened view leaves out.
    TempFolder folder;
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    ASSERT_TRUE(picture.save(QString::fromStdString(folder / "picture.png")));
    Form->OpenSection(QString::fromStdString(
        folder.Write("profile.sec", folder / "picture.png" + "\r\n-50 0 250 60\r\n")));
    ASSERT_TRUE(Dialogs->Errors.isEmpty());

    QStringList items;
    QAction* topA = nullptr;
    for (QAction* action : Form->FlattenMenu1->actions()) {
        if (action->isSeparator())
            continue;
        items << action->text();
        if (action->text() == "Top A")
            topA = action;
    }
    EXPECT_EQ(items, (QStringList{"None", "Top A", "Top B"}));
    EXPECT_TRUE(Form->FlattenMenu1->actions().front()->isChecked());
    ASSERT_NE(topA, nullptr);
    topA->trigger();
    EXPECT_EQ(Model().FlattenOn, "Top A");
    EXPECT_EQ(Form->StatusNote->text(), "Flattened on Top A: the section picture is hidden");
    for (QAction* action : Form->FlattenMenu1->actions())
        EXPECT_EQ(action->isChecked(), action->text() == "Top A");

    // Flattened, each entry is drawn shifted: a click picks the depth in the entry, its shift
    // taken off, and a tick is found where it is drawn.
    ASSERT_EQ(Model().Boreholes[1].Shift, 10 - 25);
    StartPicking("Top B");
    Click(PixelOf(1, 30));
    EXPECT_NEAR(DepthOf(1, "Top B"), 30, RowDepth());
    Drag(PixelOf(2, 4), PixelOf(2, 9));
    EXPECT_NEAR(DepthOf(2, "Top A"), 9, RowDepth());
    Form->Undo1->trigger();
    Form->Undo1->trigger();

    // Undo takes the flattening back, and None ends it.
    Form->Undo1->trigger();
    EXPECT_EQ(Model().FlattenOn, "");
    EXPECT_TRUE(Form->FlattenMenu1->actions().front()->isChecked());
    EXPECT_EQ(Form->StatusNote->text(), "");
    Form->Redo1->trigger();
    Form->FlattenMenu1->actions().front()->trigger();
    EXPECT_EQ(Model().FlattenOn, "");
}

} // namespace
} // namespace kalvero
