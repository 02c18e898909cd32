#pragma once

#include "files/las_file.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace kalvero::las {

// The lines of a LAS file, read in blocks straight into one buffer. A LF, a CR LF or a lone CR
// ends a line (LAS files come from every kind of system, and no LAS line holds a CR). A UTF-8
// byte order mark is skipped; a UTF-16 file (by its byte order mark, by the NUL in every second
// byte of its start, or as the caller says) is decoded into UTF-8 block by block, so the lines
// are UTF-8 or single-byte text either way.
// Memory stays bounded: a line longer than MaxLineLength gives its first MaxLineLength bytes
// and the rest is passed over.
class LasLines {
public:
    static constexpr size_t MaxLineLength = 16 << 20;
    static constexpr size_t TextProbeLength = 64 << 10;

    // Opens the file (a regular file only) and reads its first block; check Status() first.
    LasLines(const std::string& path, LasEncoding encoding);
    ~LasLines();
    LasLines(const LasLines&) = delete;
    LasLines& operator=(const LasLines&) = delete;

    const FileStatus& Status() const { return Error; }
    bool PointCloud() const { return StartsWithLasf; } // a binary LAS point cloud ("LASF")
    bool NoText() const { return HoldsNul; }           // a NUL in the first TextProbeLength bytes
    // Utf16LE or Utf16BE when decoded from UTF-16, Utf8 after a UTF-8 byte order mark, else Auto.
    LasEncoding Transport() const { return Mode; }

    // The next line without its end, valid until the next call. False at the end of the file or
    // after a read error (see Status()).
    bool Next(std::string_view& line);
    size_t LineNumber() const { return Number; }
    bool LineCut() const { return Cut; } // the line just given was cut at MaxLineLength
    // Roughly how many bytes of text follow the line just given.
    uint64_t RemainingBytes() const;

private:
    bool ReadMore();
    void MakeRoom(size_t room);
    void Decode(const unsigned char* raw, size_t count);
    void Take(size_t length, size_t endLength, std::string_view& line);

    std::FILE* File = nullptr;
    FileStatus Error;
    std::string Path;
    LasEncoding Mode = LasEncoding::Auto;
    bool StartsWithLasf = false, HoldsNul = false, AtEof = false;
    bool PendingReturn = false; // a CR ended the last line at the buffer's end: skip a LF after it
    bool Skipping = false;      // passing over the rest of a cut line
    bool Cut = false;
    size_t Number = 0;
    uint64_t FileSize = 0, RawRead = 0;
    std::vector<char> Buffer;
    size_t Begin = 0, End = 0;
    size_t NextLineFeed = 0, LineFeedSearched = 0; // LF search memo: [Begin, LineFeedSearched)
    std::vector<unsigned char> Raw;                // UTF-16 bytes before decoding
    int CarryByte = -1;                            // the first byte of a split UTF-16 unit
    uint32_t HighSurrogate = 0;
};

} // namespace kalvero::las
