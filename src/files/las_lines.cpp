#include "files/las_lines.h"

#include "files/las_text.h"
#include "files/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace kalvero::las {

namespace {
constexpr size_t BlockSize = 1 << 20;
}

LasLines::LasLines(const std::string& path, LasEncoding encoding) : Path(path) {
    File = OpenRegularFile(path, Error);
    if (!File)
        return;
    struct stat info {};
    if (::fstat(::fileno(File), &info) == 0)
        FileSize = static_cast<uint64_t>(info.st_size);
    // A small file gets a buffer of its own size: reading one costs no megabyte.
    Buffer.resize(static_cast<size_t>(std::min<uint64_t>(BlockSize, FileSize + 64)));
    unsigned char head[512];
    errno = 0;
    const size_t got = std::fread(head, 1, sizeof head, File);
    if (got < sizeof head && std::ferror(File)) {
        Error = LastSystemError("read", path);
        return;
    }
    RawRead = got;
    AtEof = got < sizeof head;
    StartsWithLasf = got >= 4 && std::memcmp(head, "LASF", 4) == 0;
    size_t skip = 0;
    if (got >= 2 && head[0] == 0xFF && head[1] == 0xFE && encoding != LasEncoding::Utf16BE) {
        Mode = LasEncoding::Utf16LE, skip = 2;
    } else if (got >= 2 && head[0] == 0xFE && head[1] == 0xFF && encoding != LasEncoding::Utf16LE) {
        Mode = LasEncoding::Utf16BE, skip = 2;
    } else if (got >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) {
        Mode = LasEncoding::Utf8, skip = 3;
    } else if (encoding == LasEncoding::Utf16LE || encoding == LasEncoding::Utf16BE) {
        Mode = encoding;
    } else if (encoding == LasEncoding::Auto) {
        // UTF-16 without a byte order mark: a LAS header is mostly ASCII, so every second byte
        // is NUL and the others never are.
        size_t units = got / 2, zeroFirst = 0, zeroSecond = 0;
        for (size_t i = 0; i < units; ++i) {
            zeroFirst += head[2 * i] == 0;
            zeroSecond += head[2 * i + 1] == 0;
        }
        if (units >= 8 && zeroFirst == 0 && zeroSecond * 2 >= units)
            Mode = LasEncoding::Utf16LE;
        else if (units >= 8 && zeroSecond == 0 && zeroFirst * 2 >= units)
            Mode = LasEncoding::Utf16BE;
    }
    if (Mode == LasEncoding::Utf16LE || Mode == LasEncoding::Utf16BE) {
        Decode(head + skip, got - skip);
    } else {
        MakeRoom(got - skip);
        std::memcpy(Buffer.data(), head + skip, got - skip);
        End = got - skip;
    }
    while (End < TextProbeLength && !AtEof && !Error)
        ReadMore();
    HoldsNul = std::memchr(Buffer.data(), '\0', std::min(End, TextProbeLength)) != nullptr;
}

LasLines::~LasLines() {
    if (File)
        std::fclose(File);
}

uint64_t LasLines::RemainingBytes() const {
    const uint64_t raw = FileSize > RawRead ? FileSize - RawRead : 0;
    const bool utf16 = Mode == LasEncoding::Utf16LE || Mode == LasEncoding::Utf16BE;
    return (utf16 ? raw / 2 : raw) + (End - Begin);
}

void LasLines::MakeRoom(size_t room) {
    if (Begin > 0) {
        std::memmove(Buffer.data(), Buffer.data() + Begin, End - Begin);
        End -= Begin;
        NextLineFeed -= std::min(NextLineFeed, Begin);
        LineFeedSearched -= std::min(LineFeedSearched, Begin);
        Begin = 0;
    }
    if (Buffer.size() - End < room)
        Buffer.resize(std::max(Buffer.size() * 2, End + room));
}

void LasLines::Decode(const unsigned char* raw, size_t count) {
    MakeRoom(count / 2 * 3 + 8);
    const bool little = Mode == LasEncoding::Utf16LE;
    std::string decoded;
    decoded.reserve(count / 2 * 3 + 8);
    size_t i = 0;
    const auto unit = [&](unsigned char first, unsigned char second) -> uint32_t {
        return little ? first | second << 8 : first << 8 | second;
    };
    while (i < count) {
        uint32_t code;
        if (CarryByte >= 0) {
            code = unit(static_cast<unsigned char>(CarryByte), raw[i]);
            CarryByte = -1;
            i += 1;
        } else if (i + 1 < count) {
            code = unit(raw[i], raw[i + 1]);
            i += 2;
        } else {
            CarryByte = raw[i];
            break;
        }
        if (code >= 0xD800 && code < 0xDC00) {
            if (HighSurrogate)
                AppendUtf8(decoded, 0xFFFD);
            HighSurrogate = code;
            continue;
        }
        if (code >= 0xDC00 && code < 0xE000) {
            AppendUtf8(decoded, HighSurrogate
                                    ? 0x10000 + ((HighSurrogate - 0xD800) << 10) + (code - 0xDC00)
                                    : 0xFFFD);
            HighSurrogate = 0;
            continue;
        }
        if (HighSurrogate) {
            AppendUtf8(decoded, 0xFFFD);
            HighSurrogate = 0;
        }
        AppendUtf8(decoded, code);
    }
    std::memcpy(Buffer.data() + End, decoded.data(), decoded.size());
    End += decoded.size();
}

bool LasLines::ReadMore() {
    if (AtEof || Error)
        return false;
    const bool utf16 = Mode == LasEncoding::Utf16LE || Mode == LasEncoding::Utf16BE;
    // A block, or what is left of the file and a little more (the file may still grow).
    const uint64_t left = FileSize > RawRead ? FileSize - RawRead : 0;
    const size_t block = static_cast<size_t>(std::min<uint64_t>(BlockSize, left + 4096));
    MakeRoom(utf16 ? block / 2 * 3 + 8 : block);
    size_t got;
    errno = 0;
    if (utf16) {
        Raw.resize(block);
        got = std::fread(Raw.data(), 1, Raw.size(), File);
        Decode(Raw.data(), got);
    } else {
        const size_t room = std::min(Buffer.size() - End, block);
        got = std::fread(Buffer.data() + End, 1, room, File);
        End += got;
    }
    RawRead += got;
    if (got == 0 || std::feof(File) || std::ferror(File)) {
        if (std::ferror(File)) {
            Error = LastSystemError("read", Path);
            return false;
        }
        AtEof = true;
        if (utf16 && (CarryByte >= 0 || HighSurrogate)) {
            std::string last;
            AppendUtf8(last, 0xFFFD); // a file cut inside a character
            MakeRoom(last.size());
            std::memcpy(Buffer.data() + End, last.data(), last.size());
            End += last.size();
            CarryByte = -1, HighSurrogate = 0;
        }
    }
    return got > 0;
}

void LasLines::Take(size_t length, size_t endLength, std::string_view& line) {
    line = std::string_view(Buffer.data() + Begin, length);
    Begin += length + endLength;
    ++Number;
}

bool LasLines::Next(std::string_view& line) {
    if (!File || Error)
        return false;
    Cut = false;
    for (;;) {
        if (PendingReturn && Begin < End) {
            PendingReturn = false;
            if (Buffer[Begin] == '\n')
                ++Begin;
        }
        if (NextLineFeed < Begin || LineFeedSearched < Begin)
            NextLineFeed = LineFeedSearched = Begin;
        // The next LF is looked for once and remembered, so that a file whose lines end with a
        // lone CR does not make every line scan the rest of the buffer again.
        if (NextLineFeed == LineFeedSearched && LineFeedSearched < End) {
            const void* lf =
                std::memchr(Buffer.data() + LineFeedSearched, '\n', End - LineFeedSearched);
            NextLineFeed =
                lf ? static_cast<size_t>(static_cast<const char*>(lf) - Buffer.data()) : End;
            LineFeedSearched = lf ? NextLineFeed + 1 : End;
        }
        const char* start = Buffer.data() + Begin;
        size_t stop = NextLineFeed < LineFeedSearched ? NextLineFeed : End;
        if (const void* cr = std::memchr(start, '\r', stop - Begin))
            stop = static_cast<size_t>(static_cast<const char*>(cr) - Buffer.data());
        if (stop < End) {
            const bool crLf = Buffer[stop] == '\r' && stop + 1 < End && Buffer[stop + 1] == '\n';
            if (Buffer[stop] == '\r' && stop + 1 == End)
                PendingReturn = true;
            if (Skipping) {
                Skipping = false;
                Begin = stop + (crLf ? 2 : 1);
                continue;
            }
            Take(stop - Begin, crLf ? 2 : 1, line);
            if (line.size() > MaxLineLength) {
                line = line.substr(0, MaxLineLength);
                Cut = true;
            }
            return true;
        }
        if (Skipping) {
            Begin = End;
        } else if (End - Begin > MaxLineLength) {
            Take(MaxLineLength, 0, line);
            Cut = Skipping = true;
            return true;
        }
        if (!ReadMore()) {
            if (Error || Begin == End)
                return false;
            Take(End - Begin, 0, line); // the last line, without an end
            return true;
        }
    }
}

} // namespace kalvero::las
