#include "chart/line_painter.h"

#include "chart/painting.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace kalvero {

namespace {

bool ThirtyTwoBits(QImage::Format format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

TLinePainter::TLinePainter(QPainter& p) : p_(p) {
    QPaintEngine* engine = p.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image)
        return;
    auto* image = static_cast<QImage*>(engine->paintDevice());
    const QTransform transform = p.deviceTransform();
    if (!ThirtyTwoBits(image->format()) || image->isNull() ||
        transform.type() > QTransform::TxTranslate ||
        transform.dx() != std::round(transform.dx()) ||
        transform.dy() != std::round(transform.dy()) || p.opacity() != 1 ||
        p.compositionMode() != QPainter::CompositionMode_SourceOver ||
        p.testRenderHint(QPainter::Antialiasing))
        return;
    offset_ = QPoint(int(transform.dx()), int(transform.dy()));
    QRect clip = image->rect().translated(-offset_);
    if (p.hasClipping()) {
        const QRegion region = p.clipRegion();
        if (region.rectCount() != 1)
            return;
        clip &= region.boundingRect();
    }
    const QRegion system = engine->systemClip();
    if (!system.isEmpty()) {
        if (system.rectCount() != 1)
            return;
        clip &= system.boundingRect().translated(-offset_);
    }
    if (clip.isEmpty())
        return;
    clip_ = clip;
    stride_ = image->bytesPerLine();
    // The buffer the engine paints into: constBits() leaves the image shared as it is.
    bits_ = const_cast<unsigned char*>(image->constBits());
}

void TLinePainter::Draw(const std::vector<QLine>& lines, const QColor& color) {
    if (lines.empty())
        return;
    if (!bits_ || color.alpha() != 255) {
        p_.setPen(LinePen(color));
        p_.drawLines(lines.data(), int(lines.size()));
        return;
    }
    const QRgb value = color.rgba();
    const auto plot = [&](int x, int y) {
        reinterpret_cast<QRgb*>(bits_ +
                                std::ptrdiff_t(y + offset_.y()) * stride_)[x + offset_.x()] = value;
    };
    rest_.clear();
    for (const QLine& line : lines) {
        if (!clip_.contains(line.p1()) || !clip_.contains(line.p2())) {
            rest_.push_back(line);
        } else if (line.y1() == line.y2()) { // a row's span, the most common
            QRgb* row =
                reinterpret_cast<QRgb*>(bits_ + std::ptrdiff_t(line.y1() + offset_.y()) * stride_);
            const int left = std::min(line.x1(), line.x2());
            const int right = std::max(line.x1(), line.x2());
            std::fill(row + left + offset_.x(), row + right + 1 + offset_.x(), value);
        } else {
            ForEachLinePixel(line.p1(), line.p2(), plot);
        }
    }
    if (!rest_.empty()) {
        p_.setPen(LinePen(color));
        p_.drawLines(rest_.data(), int(rest_.size()));
    }
}

} // namespace kalvero
