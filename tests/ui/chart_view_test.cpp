#include "window_fixture.h"

#include "ui/chart_widget.h"
#include "ui/color_button.h"
#include "view/chart_objects.h"

#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>

namespace kalvero {
namespace {

// Counts the events of one type that reach a widget while it lives.
class EventCounter : public QObject {
public:
    EventCounter(QWidget* widget, QEvent::Type type, int& count)
        : Widget(widget), Type(type), Count(count) {
        Widget->installEventFilter(this);
    }
    ~EventCounter() override { Widget->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        Count += event->type() == Type;
        return false;
    }

private:
    QWidget* Widget;
    QEvent::Type Type;
    int& Count;
};

class ChartViewTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Dialogs->OpenAnswers = {FileChoice{DemoProject(), 1}};
        Form->SpeedButton8->trigger();
        ASSERT_EQ(Model().Boreholes.size(), 2u);
    }

    TChart& Chart() { return Form->Doc.Chart1; }
    ChartWidget* View() { return Form->Chart1View; }

    struct Range {
        double Left, Right, Top, Bottom;
        bool operator==(const Range&) const = default;
    };
    Range Axes() {
        return {Chart().BottomAxis.Minimum(), Chart().BottomAxis.Maximum(),
                Chart().LeftAxis.Minimum(), Chart().LeftAxis.Maximum()};
    }
};

TEST_F(ChartViewTest, ReadsOutThePointerPosition) {
    const QPoint corner(Chart().BottomAxis.IStartPos(), Chart().LeftAxis.IStartPos());
    QTest::mouseMove(View(), corner);
    EXPECT_EQ(Form->StatusPanel1->text(), "100.0 0.0");
}

TEST_F(ChartViewTest, DragZoomsDoubleClickFitsAgain) {
    const Range fitted = Axes();
    const QRect plot = Chart().PlotRect();
    const QPoint from = plot.topLeft() + QPoint(plot.width() / 4, plot.height() / 4);
    const QPoint to = plot.center();
    QTest::mousePress(View(), Qt::LeftButton, {}, from);
    QTest::mouseMove(View(), to);
    QTest::mouseRelease(View(), Qt::LeftButton, {}, to);
    const Range zoomed = Axes();
    EXPECT_GT(zoomed.Left, fitted.Left);
    EXPECT_LT(zoomed.Right, fitted.Right);
    EXPECT_GT(zoomed.Top, fitted.Top);
    EXPECT_LT(zoomed.Bottom, fitted.Bottom);

    EXPECT_TRUE(Form->StatusNote->text().contains("Double-click"));

    // With two entries the Repaint button keeps the zoomed view; a double click fits.
    Form->SpeedButton6->trigger();
    EXPECT_EQ(Axes(), zoomed);
    EXPECT_TRUE(Form->StatusNote->text().contains("Double-click"));
    QTest::mouseDClick(View(), Qt::LeftButton, {}, to);
    EXPECT_EQ(Axes(), fitted);
    EXPECT_TRUE(Form->StatusNote->text().isEmpty());
}

// The wheel: a notch up zooms in by 1.25 about the pointer, whose values stay under it; down
// zooms out again; with Shift it pans by a tenth of the plot per notch. A quick run of turns is
// painted once, when the window gets to paint.
TEST_F(ChartViewTest, WheelZoomsAboutThePointerAndPansWithShift) {
    View()->resize(700, 500);
    QCoreApplication::processEvents();
    const QRect plot = Chart().PlotRect();
    const QPoint at = plot.topLeft() + QPoint(plot.width() / 3, plot.height() / 4);
    const auto turn = [&](QPoint angle, Qt::KeyboardModifiers modifiers = {}) {
        QWheelEvent event(at, View()->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(View(), &event);
        EXPECT_TRUE(event.isAccepted());
    };
    const auto under = [&] {
        return std::pair{Chart().BottomAxis.CalcPosPoint(at.x()),
                         Chart().LeftAxis.CalcPosPoint(at.y())};
    };
    const Range fitted = Axes();
    const auto [x, depth] = under();
    turn({0, 120});
    const Range in = Axes();
    EXPECT_NEAR(in.Right - in.Left, (fitted.Right - fitted.Left) / 1.25, 1e-9);
    EXPECT_NEAR(in.Bottom - in.Top, (fitted.Bottom - fitted.Top) / 1.25, 1e-9);
    const auto [x2, depth2] = under();
    EXPECT_NEAR(x2, x, (in.Right - in.Left) / plot.width());
    EXPECT_NEAR(depth2, depth, (in.Bottom - in.Top) / plot.height());
    EXPECT_TRUE(Form->StatusNote->text().contains("Double-click"));
    turn({0, -120});
    const Range out = Axes();
    for (const auto& [a, b] : {std::pair{out.Left, fitted.Left},
                               {out.Right, fitted.Right},
                               {out.Top, fitted.Top},
                               {out.Bottom, fitted.Bottom}})
        EXPECT_NEAR(a, b, 1e-9);

    // Shift and a notch down: the deeper part comes up by a tenth of the plot's height.
    const double perPixel =
        (out.Bottom - out.Top) / (Chart().LeftAxis.IEndPos() - Chart().LeftAxis.IStartPos());
    turn({0, -120}, Qt::ShiftModifier);
    const Range panned = Axes();
    EXPECT_EQ(panned.Left, out.Left);
    EXPECT_NEAR(panned.Top - out.Top, std::lround(0.1 * plot.height()) * perPixel, 1e-9);
    EXPECT_NEAR(panned.Bottom - panned.Top, out.Bottom - out.Top, 1e-9);
    turn({120, 0}); // sideways: across
    EXPECT_LT(Axes().Left, panned.Left);
    EXPECT_EQ(Axes().Top, panned.Top);

    int paints = 0;
    EventCounter counter(View(), QEvent::Paint, paints);
    QCoreApplication::processEvents();
    paints = 0;
    for (int k = 0; k < 10; ++k)
        turn({0, 120});
    QCoreApplication::processEvents();
    EXPECT_EQ(paints, 1);
    EXPECT_NEAR(Axes().Right - Axes().Left, (fitted.Right - fitted.Left) / std::pow(1.25, 10),
                1e-6);
}

// View > Zoom in and Zoom out step by the wheel's notch about the middle of the plot, with the
// standard shortcuts; Whole section (Ctrl+0) fits again.
TEST_F(ChartViewTest, ViewMenuZoomsAboutTheMiddleAndShowsTheWholeSection) {
    EXPECT_EQ(Form->ZoomIn1->shortcut(), QKeySequence(QKeySequence::ZoomIn));
    EXPECT_EQ(Form->ZoomOut1->shortcut(), QKeySequence(QKeySequence::ZoomOut));
    EXPECT_EQ(Form->WholeSection1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
    for (QAction* action : {Form->ZoomIn1, Form->ZoomOut1, Form->WholeSection1})
        EXPECT_TRUE(Form->ViewMenu->actions().contains(action));
    const Range fitted = Axes();
    const QPoint middle = Chart().PlotRect().center();
    const double x = Chart().BottomAxis.CalcPosPoint(middle.x());
    Form->ZoomIn1->trigger();
    Form->ZoomIn1->trigger();
    const Range in = Axes();
    EXPECT_NEAR(in.Right - in.Left, (fitted.Right - fitted.Left) / 1.5625, 1e-9);
    EXPECT_NEAR(Chart().BottomAxis.CalcPosPoint(middle.x()), x, (in.Right - in.Left) / 100);
    EXPECT_TRUE(Form->StatusNote->text().contains("Double-click"));
    Form->ZoomOut1->trigger();
    EXPECT_NEAR(Axes().Bottom - Axes().Top, (fitted.Bottom - fitted.Top) / 1.25, 1e-9);
    Form->WholeSection1->trigger();
    EXPECT_EQ(Axes(), fitted);
    EXPECT_TRUE(Form->StatusNote->text().isEmpty());
}

TEST_F(ChartViewTest, ZoomBoxIsTheSameWhicheverWayItIsDragged) {
    const QRect plot = Chart().PlotRect();
    const QPoint a = plot.topLeft() + QPoint(plot.width() / 4, plot.height() / 4);
    const QPoint b = plot.center();
    std::vector<Range> zoomed;
    for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
        Form->Refreshimage1->trigger();
        QTest::mousePress(View(), Qt::LeftButton, {}, from);
        QTest::mouseMove(View(), to);
        QTest::mouseRelease(View(), Qt::LeftButton, {}, to);
        zoomed.push_back(Axes());
    }
    EXPECT_EQ(zoomed[0], zoomed[1]);
}

TEST_F(ChartViewTest, ZoomBoxIsABlackOutlineOverTheChart) {
    const QRect plot = Chart().PlotRect();
    const QPoint from = plot.topLeft() + QPoint(plot.width() / 4, plot.height() / 4);
    const QPoint to = plot.center();
    const QImage before = View()->grab().toImage();
    QTest::mousePress(View(), Qt::LeftButton, {}, from);
    QTest::mouseMove(View(), to);
    const QImage during = View()->grab().toImage();
    ASSERT_EQ(during.size(), before.size());
    const QRect box(from, to);
    const auto onOutline = [&](int x, int y) {
        return ((x == box.left() || x == box.right()) && y >= box.top() && y <= box.bottom()) ||
               ((y == box.top() || y == box.bottom()) && x >= box.left() && x <= box.right());
    };
    int blackOutline = 0, changedElsewhere = 0;
    for (int y = 0; y < during.height(); ++y) {
        for (int x = 0; x < during.width(); ++x) {
            if (onOutline(x, y))
                blackOutline += during.pixel(x, y) == qRgb(0, 0, 0);
            else
                changedElsewhere += during.pixel(x, y) != before.pixel(x, y);
        }
    }
    EXPECT_EQ(blackOutline, 2 * (box.width() + box.height()) - 4) << "every outline pixel black";
    EXPECT_EQ(changedElsewhere, 0) << "the chart shows through the box untinted";

    // Let go near the start: no zoom, and the box leaves no trace.
    QTest::mouseMove(View(), from + QPoint(1, 1));
    QTest::mouseRelease(View(), Qt::LeftButton, {}, from + QPoint(1, 1));
    EXPECT_EQ(View()->grab().toImage(), before);
}

TEST_F(ChartViewTest, SlippedClickDoesNotZoom) {
    const Range fitted = Axes();
    const QPoint at = Chart().PlotRect().center();
    QTest::mousePress(View(), Qt::LeftButton, {}, at);
    QTest::mouseMove(View(), at + QPoint(2, 1));
    QTest::mouseRelease(View(), Qt::LeftButton, {}, at + QPoint(2, 1));
    EXPECT_EQ(Axes(), fitted);
}

TEST_F(ChartViewTest, RightDragPansWithTheMouse) {
    const Range fitted = Axes();
    const QPoint from = Chart().PlotRect().center();
    const QPoint to = from + QPoint(40, 30);
    QTest::mousePress(View(), Qt::RightButton, {}, from);
    QTest::mouseMove(View(), to);
    QTest::mouseRelease(View(), Qt::RightButton, {}, to);
    // Content follows the mouse to the right and down: the view shows smaller values.
    EXPECT_LT(Axes().Left, fitted.Left);
    EXPECT_LT(Axes().Top, fitted.Top);
    EXPECT_NEAR(Axes().Right - Axes().Left, fitted.Right - fitted.Left, 1e-9);
    EXPECT_TRUE(Form->StatusNote->text().contains("Double-click"));
    Form->Refreshimage1->trigger();
    EXPECT_EQ(Axes(), fitted);
    EXPECT_TRUE(Form->StatusNote->text().isEmpty());
}

TEST_F(ChartViewTest, AfterAResizeColumnsAreDrawnAnewForTheKeptView) {
    const QRect plot = Chart().PlotRect();
    const QPoint from = plot.topLeft() + QPoint(plot.width() / 8, plot.height() / 8);
    QTest::mousePress(View(), Qt::LeftButton, {}, from);
    QTest::mouseMove(View(), plot.center());
    QTest::mouseRelease(View(), Qt::LeftButton, {}, plot.center());
    Form->SpeedButton6->trigger(); // pictures for the zoomed view
    const Range zoomed = Axes();
    const TChartImageTool* tool = ImageToolOf(Model().Boreholes[0]);
    ASSERT_NE(tool, nullptr);
    const auto boxSize = [&] {
        const QRect box = tool->CalcRect();
        return QSize(box.right() - box.left(), box.bottom() - box.top());
    };
    ASSERT_EQ(tool->Shown().size(), boxSize());

    const QSize viewSize = View()->size();
    Form->resize(Form->size() + QSize(240, 160));
    ASSERT_TRUE(QTest::qWaitFor([&] { return View()->size() != viewSize; }));
    ASSERT_NE(tool->Shown().size(), boxSize()) << "the column's box changed with the chart";
    EXPECT_TRUE(QTest::qWaitFor([&] { return tool->Shown().size() == boxSize(); }));
    EXPECT_EQ(Axes(), zoomed);
    EXPECT_TRUE(Form->StatusNote->text().contains("Double-click"));
}

TEST_F(ChartViewTest, BackgroundColourFromTheDialog) {
    Dialogs->ColorAnswers = {QColor(Qt::yellow), std::nullopt};
    Form->abcToolbarButton1->click();
    EXPECT_EQ(Chart().Color, QColor(Qt::yellow));
    EXPECT_EQ(Form->abcToolbarButton1->Color(), QColor(Qt::yellow));
    Form->abcToolbarButton1->click();
    EXPECT_EQ(Chart().Color, QColor(Qt::yellow));
    EXPECT_EQ(Form->abcToolbarButton1->Color(), QColor(Qt::yellow));
}

TEST_F(ChartViewTest, LeftOutLogarithmicValuesAreNoted) {
    EXPECT_TRUE(Form->StatusNote->text().isEmpty());
    Prepare([](Section& s) {
        s.CurrentBorehole = 1;
        s.Current().Logarithmic = true;
        s.Current().Points = {{0, 0}, {1, -2}, {2, 10}};
    });
    Form->Refreshimage1->trigger();
    EXPECT_TRUE(Form->StatusNote->text().contains('2')) << Form->StatusNote->text().toStdString();
    Prepare([](Section& s) { s.Current().Logarithmic = false; });
    Form->Refreshimage1->trigger();
    EXPECT_TRUE(Form->StatusNote->text().isEmpty());
}

TEST_F(ChartViewTest, OptionsButtonShowsTheOptionsMenu) {
    EXPECT_TRUE(Form->SpeedButton10->isEnabled());
    QTest::mouseClick(Form->SpeedButton10, Qt::LeftButton);
    ASSERT_EQ(Dialogs->Popups.size(), 1u);
    EXPECT_EQ(Dialogs->Popups[0], Form->PopupMenu1);
    QStringList items;
    for (const QAction* action : Form->PopupMenu1->actions())
        items << action->text();
    EXPECT_EQ(items, (QStringList{"Load default palette ", "Save default palette", "Set percent"}));
}

} // namespace
} // namespace kalvero
