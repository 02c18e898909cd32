#pragma once

#include "files/file_error.h"

#include <QImage>

#include <string>

namespace kalvero {

// Loads the picture a section file names with Qt's readers, which pick the format by the
// extension. Only a regular file is read: a pipe or a device is refused at once rather than
// waited on or read without end. A picture whose pixels would need more memory than Qt's
// allocation limit (QImageReader::allocationLimit, 128 MB unless changed) is refused with that
// limit named.
FileStatus LoadSectionPicture(const std::string& path, QImage& picture);

} // namespace kalvero
