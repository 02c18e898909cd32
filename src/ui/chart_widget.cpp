#include "ui/chart_widget.h"

#include "chart/chart.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include <cmath>

namespace kalvero {

namespace {

// A smaller drag is taken for a click that slipped, not for a zoom.
constexpr int SmallestZoomBox = 4;
// A window dragged by its edge resizes many times a second; the section is drawn again once the
// size has stayed this long.
constexpr int ResizeSettleMs = 200;
// One notch of the wheel (120 eighths of a degree) zooms by ZoomStep, or pans by this share of the
// plot.
constexpr double WheelPanShare = 0.1;
constexpr double Notch = 120;

} // namespace

ChartWidget::ChartWidget(TChart& chart, QWidget* parent) : QWidget(parent), chart_(chart) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(100, 100);
    SetPicking(false);
    resizeSettle_.setSingleShot(true);
    resizeSettle_.setInterval(ResizeSettleMs);
    connect(&resizeSettle_, &QTimer::timeout, this, &ChartWidget::ResizeSettled);
}

void ChartWidget::Freeze() {
    if (!frozen_)
        TakeSnapshot();
    frozen_ = true;
}

void ChartWidget::Thaw() {
    frozen_ = false;
    snapshot_ = QPixmap();
    if (resizedWhileFrozen_) {
        resizedWhileFrozen_ = false;
        chart_.SetSize(size());
        chart_.UpdateLayout();
        emit ResizeSettled();
    }
    update();
}

void ChartWidget::SetPicking(bool on) {
    picking_ = on;
    if (on) {
        setToolTip(tr("Click in or beside a column or curve to place a marker there, drag a "
                      "marker to move it,\nDelete removes the marker under the pointer. Drag "
                      "with the right button to pan;\nthe wheel zooms about the pointer, with "
                      "Shift it pans."));
        setCursor(Qt::CrossCursor);
        setFocusPolicy(Qt::ClickFocus);
    } else {
        setToolTip(tr("Drag with the left button to zoom in, with the right button to pan.\n"
                      "The wheel zooms about the pointer, with Shift it pans.\n"
                      "Double-click to see the whole section again."));
        unsetCursor();
        setFocusPolicy(Qt::NoFocus);
    }
}

void ChartWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (frozen_) {
        painter.fillRect(rect(), palette().window());
        painter.drawPixmap(0, 0, snapshot_);
        return;
    }
    if (drag_ != Drag::Zoom) {
        chart_.SetSize(size());
        chart_.Paint(painter);
        if (PaintOver)
            PaintOver(painter);
        return;
    }
    if (snapshot_.deviceIndependentSize().toSize() != size())
        TakeSnapshot();
    painter.drawPixmap(0, 0, snapshot_);
    // A 1-pixel outline whose corners are the pixels where the drag began and is now.
    const QPoint a = dragStart_, b = dragEnd_;
    painter.setPen(QPen(Qt::black, 1));
    painter.drawPolyline(QPolygon({a, QPoint(b.x(), a.y()), b, QPoint(a.x(), b.y()), a}));
}

void ChartWidget::TakeSnapshot() {
    const qreal ratio = devicePixelRatioF();
    snapshot_ = QPixmap(size() * ratio);
    snapshot_.setDevicePixelRatio(ratio);
    QPainter painter(&snapshot_);
    chart_.SetSize(size());
    chart_.Paint(painter);
    if (PaintOver)
        PaintOver(painter);
}

void ChartWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (frozen_) {
        resizedWhileFrozen_ = true; // taken when thawed
        return;
    }
    chart_.SetSize(size());
    chart_.UpdateLayout();
    // The first size is the one the window opens with, which the section is drawn for anyway.
    if (event->oldSize().isValid())
        resizeSettle_.start();
}

void ChartWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    lastPointer_ = at;
    if (event->button() == Qt::LeftButton && picking_) {
        drag_ = Drag::Pick;
        emit PickPressed(at);
    } else if (event->button() == Qt::LeftButton) {
        drag_ = Drag::Zoom;
        dragStart_ = dragEnd_ = at;
        TakeSnapshot();
        update();
    } else if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) {
        drag_ = Drag::Pan;
        lastPan_ = at;
        setCursor(Qt::ClosedHandCursor);
    }
}

void ChartWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    lastPointer_ = at;
    emit PointerMoved(at);
    if (drag_ == Drag::Pick) {
        emit PickDragged(at);
    } else if (drag_ == Drag::Zoom) {
        dragEnd_ = at;
        update();
    } else if (drag_ == Drag::Pan) {
        if (at == lastPan_)
            return;
        chart_.PanByPixels(at.x() - lastPan_.x(), at.y() - lastPan_.y());
        lastPan_ = at;
        update();
        emit ViewMoved();
    }
}

void ChartWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (drag_ == Drag::Zoom && event->button() == Qt::LeftButton) {
        snapshot_ = QPixmap();
        update();
        // The chart takes the corners in any order; normalising would move a box dragged up or
        // to the left by one pixel.
        const QPoint end = event->position().toPoint();
        const QRect box(dragStart_, end);
        if (qAbs(end.x() - dragStart_.x()) >= SmallestZoomBox &&
            qAbs(end.y() - dragStart_.y()) >= SmallestZoomBox) {
            chart_.ZoomToPixelRect(box);
            emit ViewMoved();
        }
    } else if (drag_ == Drag::Pick && event->button() == Qt::LeftButton) {
        drag_ = Drag::None;
        emit PickReleased(event->position().toPoint());
        return;
    } else if (drag_ == Drag::Pan) {
        // The picking cross again, or the plain pointer.
        SetPicking(picking_);
    }
    drag_ = Drag::None;
}

void ChartWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (picking_) {
        // The second press of a double click picks as any press does; fitting the view would
        // move the section away from under the pointer.
        mousePressEvent(event);
        return;
    }
    emit FitRequested();
}

// The wheel zooms about the pointer; with Shift held, or turned sideways (a touchpad's sideways
// swipe), it pans. The view changes at once and is painted when the window next paints, so a
// quick run of turns is painted once and never waits for a paint.
void ChartWidget::wheelEvent(QWheelEvent* event) {
    const QPoint angle = event->angleDelta();
    if (frozen_ || drag_ != Drag::None || angle.isNull()) {
        event->ignore();
        return;
    }
    const QRect plot = chart_.PlotRect();
    if (event->modifiers() & Qt::ShiftModifier || angle.y() == 0) {
        const auto pixels = [](int eighths, int extent) {
            return int(std::lround(eighths / Notch * WheelPanShare * extent));
        };
        chart_.PanByPixels(pixels(angle.x(), plot.width()), pixels(angle.y(), plot.height()));
    } else {
        chart_.ZoomAbout(event->position().toPoint(), std::pow(ZoomStep, angle.y() / Notch));
    }
    event->accept();
    ViewChanged();
}

void ChartWidget::ZoomBy(double factor) {
    if (frozen_ || drag_ != Drag::None)
        return;
    chart_.ZoomAbout(chart_.PlotRect().center(), factor);
    ViewChanged();
}

void ChartWidget::ViewChanged() {
    update();
    emit ViewMoved();
}

void ChartWidget::keyPressEvent(QKeyEvent* event) {
    if (picking_ && event->key() == Qt::Key_Delete && rect().contains(lastPointer_)) {
        emit DeletePressed(lastPointer_);
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace kalvero
