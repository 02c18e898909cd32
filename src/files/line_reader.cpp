#include "files/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalvero {

namespace {
constexpr size_t BlockSize = 1 << 18;
}

std::FILE* OpenRegularFile(const std::string& path, FileStatus& error) {
    if (path.find('\0') != std::string::npos) {
        error = SystemError("open", path, ENOENT);
        return nullptr;
    }
    // Only a regular file is read. A folder opens like a file but every read of it fails; a pipe
    // would block the open, and a device such as /dev/zero never ends. O_NONBLOCK keeps the open
    // itself from waiting on a pipe; the type is then checked on what was opened.
    errno = 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = LastSystemError("open", path);
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? SystemError("open", path, EISDIR)
                                      : FileError{"open", path, "Not a regular file"};
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        error = LastSystemError("open", path);
        ::close(fd);
    }
    return file;
}

LineReader::LineReader(const std::string& path) : Path(path) {
    File = OpenRegularFile(path, Error);
    if (File)
        // Left unfilled: a project opens thousands of data files, most far smaller than a block.
        Buffer = std::make_unique_for_overwrite<char[]>(BlockSize);
}

LineReader::~LineReader() {
    if (File)
        std::fclose(File);
}

bool LineReader::Fill() {
    if (AtEof || Error)
        return false;
    errno = 0;
    const size_t got = std::fread(Buffer.get(), 1, BlockSize, File);
    if (got < BlockSize) {
        if (std::ferror(File)) {
            Error = LastSystemError("read", Path);
            return false;
        }
        AtEof = true;
    }
    Begin = 0;
    End = got;
    BytesRead += got;
    NextLineFeed = End + 1; // unknown
    if (AtStart) {
        const size_t probe = std::min(got, TextProbeLength);
        NoText = std::memchr(Buffer.get(), '\0', probe) != nullptr;
        NoLineEnd = probe == TextProbeLength && !std::memchr(Buffer.get(), '\n', probe) &&
                    !std::memchr(Buffer.get(), '\r', probe);
        // A UTF-8 byte order mark at the start of the file is no part of its first line.
        if (got >= 3 && std::memcmp(Buffer.get(), "\xEF\xBB\xBF", 3) == 0)
            Begin = 3;
    }
    AtStart = false;
    return got > 0;
}

bool LineReader::HoldsNoText() {
    if (AtStart && File && !Error)
        Fill();
    return NoText && !Error;
}

bool LineReader::EndsNoLineEarly() {
    if (AtStart && File && !Error)
        Fill();
    return NoLineEnd && !Error;
}

void LineReader::Append(const char* bytes, size_t count) {
    const size_t room = MaxLineLength - Long.size();
    if (count > room && !Cut) {
        Cut = true;
        FirstDropped = bytes[room];
    }
    Long.append(bytes, std::min(count, room));
}

std::string_view LineReader::WholeItems(std::string_view kept) const {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    if (!Cut || kept.empty() || isBlank(FirstDropped) || isBlank(kept.back()))
        return kept;
    const size_t blank = kept.find_last_of(" \t");
    return kept.substr(0, blank == std::string_view::npos ? 0 : blank + 1);
}

bool LineReader::Next(std::string_view& line) {
    if (!File || Error)
        return false;
    Long.clear();
    Cut = false;
    bool crossed = false;
    for (;;) {
        if (Begin == End && !Fill()) {
            if (Error || !crossed)
                return false;
            // The last line, without an end; a CR held back ended it, its LF cut off.
            HeldReturn = false;
            line = WholeItems(Long);
            return true;
        }
        if (SkipLineFeed) {
            SkipLineFeed = false;
            const bool lineFeed = Buffer[Begin] == '\n';
            if (Ends == LineEnds::Undecided)
                Ends = lineFeed ? LineEnds::LineFeed : LineEnds::AnyEnd;
            if (lineFeed && ++Begin == End)
                continue;
        }
        const char* start = Buffer.get() + Begin;
        const char* stop = Buffer.get() + End;
        // The next LF is looked for once and remembered, so that a file of CR-only line ends
        // does not make every line scan the rest of the block again.
        if (NextLineFeed < Begin || NextLineFeed > End) {
            const void* lf = std::memchr(start, '\n', End - Begin);
            NextLineFeed =
                lf ? static_cast<size_t>(static_cast<const char*>(lf) - Buffer.get()) : End;
        }
        const char* p = Buffer.get() + NextLineFeed;
        // Until the first line has ended, and in a file whose first line ended with a lone CR,
        // a CR ends a line as well.
        if (Ends != LineEnds::LineFeed)
            if (const void* cr = std::memchr(start, '\r', p - start))
                p = static_cast<const char*>(cr);
        const bool ends = p != stop;
        size_t length = static_cast<size_t>(p - start);
        if (Ends == LineEnds::LineFeed) {
            if (HeldReturn) {
                HeldReturn = false;
                if (!ends || length > 0)
                    Append("\r", 1); // not followed by LF: an ordinary character
            }
            if (length > 0 && start[length - 1] == '\r') {
                --length; // dropped before a LF; at a block's end the next byte tells
                HeldReturn = !ends;
            }
        }
        if (!ends) {
            Append(start, length);
            Begin = End;
            crossed = true;
            continue;
        }
        Begin = static_cast<size_t>(p - Buffer.get()) + 1;
        if (*p == '\r') {
            if (Begin < End) {
                const bool lineFeed = Buffer[Begin] == '\n';
                if (Ends == LineEnds::Undecided)
                    Ends = lineFeed ? LineEnds::LineFeed : LineEnds::AnyEnd;
                if (lineFeed)
                    ++Begin;
            } else {
                SkipLineFeed = true;
            }
        } else if (Ends == LineEnds::Undecided) {
            Ends = LineEnds::LineFeed;
        }
        if (!crossed) {
            if (length > MaxLineLength) {
                Cut = true;
                FirstDropped = start[MaxLineLength];
                length = MaxLineLength;
            }
            line = WholeItems(std::string_view(start, length));
            return true;
        }
        Append(start, length);
        line = WholeItems(Long);
        return true;
    }
}

FileStatus ReadLines(const std::string& path, size_t count, std::vector<std::string>& lines) {
    lines.clear();
    LineReader reader(path);
    std::string_view line;
    while (lines.size() < count && reader.Next(line))
        lines.emplace_back(line);
    return reader.Status();
}

} // namespace kalvero
