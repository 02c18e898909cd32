#pragma once

#include "chart/chart.h"
#include "files/file_error.h"

#include <QByteArray>

#include <optional>
#include <string>

namespace kalvero {

enum class PictureFormat { Png, Svg, Pdf };

// The format a file name asks for by its extension (".png", ".svg", ".pdf", in any case).
std::optional<PictureFormat> PictureFormatOf(const std::string& path);

// The chart as it would show on screen, at its own size, as the bytes of a picture file.
QByteArray PaintPicture(TChart& chart, PictureFormat format);

// Writes the chart into a picture file of the format its name asks for, replacing the file only
// once the picture is complete.
FileStatus ExportPicture(TChart& chart, const std::string& path);

} // namespace kalvero
