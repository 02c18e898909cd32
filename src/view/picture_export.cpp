#include "view/picture_export.h"

#include "files/atomic_write.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cctype>

namespace kalvero {

namespace {

constexpr double ScreenDpi = 96;
constexpr double PointsPerInch = 72;

} // namespace

std::optional<PictureFormat> PictureFormatOf(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::nullopt;
    std::string ext = path.substr(dot);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".png")
        return PictureFormat::Png;
    if (ext == ".svg")
        return PictureFormat::Svg;
    if (ext == ".pdf")
        return PictureFormat::Pdf;
    return std::nullopt;
}

QByteArray PaintPicture(TChart& chart, PictureFormat format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QSize size = chart.Size();
    switch (format) {
    case PictureFormat::Png: {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        chart.Paint(painter);
        painter.end();
        image.save(&buffer, "PNG");
        break;
    }
    case PictureFormat::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle("Kalvero section");
        QPainter painter(&svg);
        chart.Paint(painter);
        break;
    }
    case PictureFormat::Pdf: {
        // One page the size the chart has on a screen of 96 pixels an inch.
        QPdfWriter pdf(&buffer);
        pdf.setTitle("Kalvero section");
        pdf.setResolution(static_cast<int>(ScreenDpi));
        pdf.setPageSize(QPageSize(QSizeF(size.width() * PointsPerInch / ScreenDpi,
                                         size.height() * PointsPerInch / ScreenDpi),
                                  QPageSize::Point));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&pdf);
        chart.Paint(painter);
        break;
    }
    }
    return bytes;
}

FileStatus ExportPicture(TChart& chart, const std::string& path) {
    const std::optional<PictureFormat> format = PictureFormatOf(path);
    if (!format)
        return FileError{"write the picture", path, "Unknown picture file extension"};
    const QByteArray bytes = PaintPicture(chart, *format);
    return WriteFileAtomically(path, bytes.toStdString());
}

} // namespace kalvero
