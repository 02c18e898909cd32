// A figure's pages on paged devices and in files.
#include "view/figure.h"

#include "files/atomic_write.h"
#include "view/picture_export.h"
#include "view/svg_tiles.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <charconv>
#include <cmath>

namespace kalvero {

namespace {

constexpr double PointsPerMm = 72 / 25.4;

}

QPageLayout FigurePageLayout(const Figure& figure) {
    const SizeMm page = figure.PageSize();
    return QPageLayout(QPageSize(QSizeF(page.Width, page.Height), QPageSize::Millimeter, QString(),
                                 QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

namespace {

// Qt's PDF writer gives a page a whole number of points (595 by 842 for A4, which is 209.9 by
// 297.0 mm). Every page's box is written anew at its exact size, in a number as long as Qt's, so
// that the offsets in the file's cross-reference table stay right. The content keeps its place
// from the page's top, less than half a point away.
QByteArray WithExactPageBoxes(QByteArray pdf, SizeMm page) {
    static const QRegularExpression box(
        QStringLiteral("/MediaBox \\[0 0 ([0-9]+\\.[0-9]+) ([0-9]+\\.[0-9]+)\\]"));
    const QString text = QString::fromLatin1(pdf);
    for (auto match = box.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        for (const auto& [group, mm] : {std::pair{1, page.Width}, std::pair{2, page.Height}}) {
            const qsizetype length = m.capturedLength(group);
            char digits[64];
            const auto end = std::to_chars(digits, digits + sizeof digits, mm * PointsPerMm,
                                           std::chars_format::fixed, 6)
                                 .ptr;
            QByteArray exact(digits, end - digits);
            if (exact.size() > length)
                exact.truncate(length); // fewer decimals: still within a millionth of a point
            if (exact.endsWith('.'))
                exact.chop(1);
            // Spaces between the numbers are as good as none.
            pdf.replace(m.capturedStart(group), length, exact.leftJustified(length, ' '));
        }
    }
    return pdf;
}

// Qt writes an SVG's size from whole pixels. The page's size is written exact, in millimetres,
// and the view box as the same size in pixels at the figure's resolution, fractions and all, so
// that a unit of the drawing stays exactly one pixel and a tile's pixels land on whole pixels.
QByteArray WithExactSize(const QByteArray& svg, SizeMm page, double dpi) {
    static const QRegularExpression size(
        QStringLiteral("<svg width=\"[^\"]*\" height=\"[^\"]*\"\\s*viewBox=\"[^\"]*\""));
    QString text = QString::fromUtf8(svg);
    const QRegularExpressionMatch m = size.match(text);
    if (!m.hasMatch())
        return svg;
    const auto number = [](double value) {
        return QString::fromStdString(ShortNumberText(value, 9));
    };
    text.replace(m.capturedStart(), m.capturedLength(),
                 QStringLiteral("<svg width=\"%1mm\" height=\"%2mm\"\n viewBox=\"0 0 %3 %4\"")
                     .arg(number(page.Width), number(page.Height), number(page.Width * dpi / 25.4),
                          number(page.Height * dpi / 25.4)));
    return text.toUtf8();
}

QString DocumentTitle(const FigureSettings& settings) {
    return settings.Title.isEmpty() ? settings.ProjectName : settings.Title;
}

QByteArray PdfBytes(Figure& figure, const FigureSettings& settings, const PageProgress& progress) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(int(std::lround(figure.Dpi())));
        pdf.setTitle(DocumentTitle(settings));
        pdf.setCreator(QStringLiteral("Kalvero"));
        PaintPages(pdf, figure, progress);
    }
    return WithExactPageBoxes(bytes, figure.PageSize());
}

QByteArray SvgBytes(Figure& figure, const FigureSettings& settings, int page) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TiledSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(figure.PagePixels());
    svg.setViewBox(QRect(QPoint(0, 0), figure.PagePixels()));
    svg.setResolution(int(std::lround(figure.Dpi())));
    svg.setTitle(DocumentTitle(settings));
    svg.setDescription(
        QStringLiteral("Kalvero figure, page %1 of %2").arg(page + 1).arg(figure.PageCount()));
    QPainter painter(&svg);
    figure.PaintPage(painter, page);
    painter.end();
    return WithExactSize(TiledSvgGenerator::WithTilePatterns(bytes), figure.PageSize(),
                         figure.Dpi());
}

} // namespace

bool PaintPages(QPagedPaintDevice& device, Figure& figure, const PageProgress& progress) {
    if (figure.PageCount() == 0)
        return true; // not even a blank page for a figure that cannot be made
    device.setPageLayout(FigurePageLayout(figure));
    QPainter painter(&device);
    if (!painter.isActive())
        return false;
    const double scale = device.logicalDpiX() / figure.Dpi();
    for (int page = 0; page < figure.PageCount(); ++page) {
        if (progress && !progress(page, figure.PageCount()))
            return painter.end();
        if (page > 0)
            device.newPage();
        painter.save();
        painter.scale(scale, scale);
        figure.PaintPage(painter, page);
        painter.restore();
    }
    if (progress)
        progress(figure.PageCount(), figure.PageCount());
    return painter.end();
}

QImage PageImage(Figure& figure, int page) {
    QImage image(figure.PagePixels(), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    const int dotsPerMetre = int(std::lround(figure.Dpi() / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    figure.PaintPage(painter, page);
    return image;
}

std::vector<std::string> PagePictureNames(const std::string& path, int pages) {
    if (pages == 1)
        return {path};
    const size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        dot = path.size();
    std::vector<std::string> names;
    for (int page = 1; page <= pages; ++page)
        names.push_back(path.substr(0, dot) + "-" + std::to_string(page) + path.substr(dot));
    return names;
}

FigureExport ExportFigure(SectionDocument& doc, const FigureSettings& settings,
                          const std::string& path, int dpi, const PageProgress& progress) {
    bool stopped = false;
    const PageProgress told = [&](int done, int pages) {
        stopped = stopped || (progress && !progress(done, pages));
        return !stopped;
    };
    FigureExport result;
    const std::optional<PictureFormat> format = PictureFormatOf(path);
    if (!format) {
        result.Error = FileError{"write the figure", path, "Unknown picture file extension"};
        return result;
    }
    Figure figure(doc, settings, dpi);
    if (figure.Problem()) {
        result.Problem = figure.Problem();
        return result;
    }
    result.HorizontalScale = figure.HorizontalScale();
    result.VerticalScale = figure.VerticalScale();
    if (*format == PictureFormat::Pdf) {
        const QByteArray bytes = PdfBytes(figure, settings, told);
        if ((result.Stopped = stopped))
            return result;
        if ((result.Error = WriteFileAtomically(path, bytes.toStdString())))
            return result;
        result.Files.push_back(path);
        return result;
    }
    // One page at a time, so that only one page's picture is ever held.
    const std::vector<std::string> names = PagePictureNames(path, figure.PageCount());
    for (int page = 0; page < figure.PageCount(); ++page) {
        if ((result.Stopped = !told(page, figure.PageCount())))
            return result;
        QByteArray bytes;
        if (*format == PictureFormat::Svg) {
            bytes = SvgBytes(figure, settings, page);
        } else {
            const QImage image = PageImage(figure, page);
            if (image.isNull()) {
                result.Problem = "there is not enough memory for a page of " +
                                 std::to_string(figure.PagePixels().width()) + " x " +
                                 std::to_string(figure.PagePixels().height()) +
                                 " pixels: choose a lower resolution";
                return result;
            }
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        }
        if ((result.Error = WriteFileAtomically(names[size_t(page)], bytes.toStdString())))
            return result;
        result.Files.push_back(names[size_t(page)]);
    }
    told(figure.PageCount(), figure.PageCount());
    return result;
}

} // namespace kalvero
