#include "view/section_picture.h"

#include "files/line_reader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cstdio>

namespace kalvero {

namespace {

// The bytes Qt would allocate for the picture as its reader tells it from the header, or 0 when
// the header does not tell.
qint64 PixelBytes(const QImageReader& reader) {
    const QSize size = reader.size();
    if (size.isEmpty())
        return 0;
    QImage::Format format = reader.imageFormat();
    if (format == QImage::Format_Invalid)
        format = QImage::Format_ARGB32;
    const qint64 depth = QImage::toPixelFormat(format).bitsPerPixel();
    const qint64 bytesPerLine = ((size.width() * depth + 31) >> 5) << 2; // as QImage aligns rows
    return bytesPerLine * size.height();
}

} // namespace

FileStatus LoadSectionPicture(const std::string& path, QImage& picture) {
    const QString name = QString::fromLocal8Bit(path.c_str());
    const QString suffix = QFileInfo(name).suffix();
    const QByteArray format = suffix.toLower().toLatin1();
    if (!QImageReader::supportedImageFormats().contains(format))
        return FileError{"open the picture", path,
                         "Unknown picture file extension (." + suffix.toStdString() + ")"};
    FileStatus error;
    std::FILE* handle = OpenRegularFile(path, error);
    if (!handle) {
        error->Action = "open the picture";
        return error;
    }
    QFile file;
    if (!file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        std::fclose(handle);
        return FileError{"open the picture", path, file.errorString().toStdString()};
    }
    QImageReader reader(&file, format);
    picture = reader.read();
    if (!picture.isNull())
        return std::nullopt;
    // Qt refuses a picture beyond its allocation limit with the same words as a damaged one.
    const qint64 limit = qint64(QImageReader::allocationLimit()) << 20;
    const QSize size = reader.size();
    if (limit > 0 && PixelBytes(reader) > limit)
        return FileError{"read the picture", path,
                         std::to_string(size.width()) + " x " + std::to_string(size.height()) +
                             " pixels, larger than the " +
                             std::to_string(QImageReader::allocationLimit()) + " MB picture limit"};
    return FileError{"read the picture", path, reader.errorString().toStdString()};
}

} // namespace kalvero
