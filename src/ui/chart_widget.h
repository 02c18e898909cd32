#pragma once

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace kalvero {

class TChart;

// Shows a chart and lets the user move around in it: a rectangle dragged with the left button
// zooms into it, a drag with the right or middle button pans, a double click asks for the fitted
// view again. Zoom and pan change the axes only; the section is redrawn at the next repaint.
//
// While picking, the left button picks instead of zooming: its press, the drag that follows and
// its release are told as pixels, and so is the pointer's pixel when Delete is pressed; panning
// stays on the other buttons, and a double click does nothing more than its first click.
class ChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit ChartWidget(TChart& chart, QWidget* parent = nullptr);

    TChart& Chart() { return chart_; }
    // Paints over the chart, in its pixels, whenever the chart is painted.
    std::function<void(QPainter&)> PaintOver;
    // While frozen the widget shows the chart as it was and leaves the chart alone: a figure is
    // borrowing it. Thaw shows the chart again.
    void Freeze();
    void Thaw();

    void SetPicking(bool on);
    // Zooms by the factor (below 1 out) about the middle of the plot, as a notch of the wheel
    // does about the pointer.
    void ZoomBy(double factor);
    // The zoom of one notch of the wheel, and of one step of View > Zoom in.
    static constexpr double ZoomStep = 1.25;
    bool Picking() const { return picking_; }

signals:
    // The pointer is over the chart at this pixel.
    void PointerMoved(QPoint pixel);
    void FitRequested();
    // The user zoomed or panned: the view no longer shows the whole section.
    void ViewMoved();
    // The widget was resized and has kept its size for a moment: the column pictures, made for
    // the former pixels, are stretched until the section is drawn again.
    void ResizeSettled();
    void PickPressed(QPoint pixel);
    void PickDragged(QPoint pixel);
    void PickReleased(QPoint pixel);
    void DeletePressed(QPoint pixel);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    enum class Drag { None, Zoom, Pan, Pick };

    // The chart as it was when a zoom drag began: while the box moves, this picture is shown
    // under it instead of every curve being drawn again.
    void TakeSnapshot();
    // Moves the view by the zoom or pan just made to the chart: painted when the window next
    // paints.
    void ViewChanged();

    TChart& chart_;
    Drag drag_ = Drag::None;
    QPoint dragStart_;
    QPoint dragEnd_;
    QPoint lastPan_;
    QPoint lastPointer_{-1, -1};
    bool picking_ = false;
    QPixmap snapshot_;
    QTimer resizeSettle_;
    bool frozen_ = false;
    bool resizedWhileFrozen_ = false;
};

} // namespace kalvero
