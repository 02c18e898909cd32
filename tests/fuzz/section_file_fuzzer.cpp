// The section file, and the picture it names loaded as the window loads it.
//
// Input: files separated by lines holding exactly "~~~" (see SplitAtMarkerLines). The first is the
// section file; the second, when there is one, the bytes of both pic.png and pic.bmp beside it.
// Beside it are also a pipe, pipe.png, and zero.bmp, which leads to /dev/zero: neither may be
// waited on or read without end.
#include "files/line_reader.h"
#include "files/section_file.h"
#include "fuzz_support.h"
#include "view/section_picture.h"

#include <filesystem>

#include <sys/stat.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kalvero;
    const std::string folder = FreshFuzzFolder("section");
    const std::vector<std::string_view> files = SplitAtMarkerLines(AsText(data, size));
    const std::string_view section = files[0];
    const std::string_view picture = files.size() > 1 ? files[1] : std::string_view();
    WriteFuzzFile(folder + "pic.png", picture);
    WriteFuzzFile(folder + "pic.bmp", picture);
    FuzzCheck(::mkfifo((folder + "pipe.png").c_str(), 0600) == 0, "cannot make a pipe");
    std::error_code ec;
    std::filesystem::create_symlink("/dev/zero", folder + "zero.bmp", ec);
    FuzzCheck(!ec, "cannot make a link");
    WriteFuzzFile(folder + "s.sec", section);
    SectionFileContent content;
    content.PicturePath = "old";
    FuzzCheck(!ReadSectionFile(folder + "s.sec", content), "a section file that exists reads");

    const std::vector<std::string_view> lines = ExpectedLines(section);
    const std::string first = lines.empty() ? std::string() : std::string(lines[0]);
    const bool found = IsExistingFile(first) || IsExistingFile(folder + FileNamePart(first));
    FuzzCheck(content.PicturePath.empty() != found, "the picture is found as written or beside");
    FuzzCheck(content.PicturePath.empty() || IsExistingFile(content.PicturePath),
              "the picture path names a file");
    arofdoubleM corners;
    if (found && lines.size() > 1)
        SplitToDoubles(lines[1], 0, corners);
    FuzzCheck(content.Corners.has_value() == (corners.size() == 4),
              "corners exactly when the second line holds four numbers");
    if (content.Corners)
        FuzzCheck(content.Corners->X1 == corners[0] && content.Corners->Y1 == corners[1] &&
                      content.Corners->X2 == corners[2] && content.Corners->Y2 == corners[3],
                  "the corners as written");

    if (content.PicturePath.empty())
        return 0;
    QImage image;
    const FileStatus loaded = LoadSectionPicture(content.PicturePath, image);
    FuzzCheck(loaded.has_value() == image.isNull(), "a picture loads, or an error says why");
    if (loaded)
        FuzzCheck(loaded->Path == content.PicturePath && !loaded->Reason.empty(),
                  "the error names the picture and the reason");
    if (!std::filesystem::is_regular_file(content.PicturePath, ec))
        FuzzCheck(loaded.has_value(), "only a regular file is read as a picture");
    return 0;
}
