#include "files/las_text.h"

#include <array>

namespace kalvero::las {

namespace {

// Windows-1252 at 0x80-0x9F; the five unassigned bytes keep their Latin-1 (C1) meaning.
constexpr std::array<uint16_t, 32> Windows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Windows-1251 at 0x80-0xBF; 0xC0-0xFF are U+0410-U+044F.
constexpr std::array<uint16_t, 64> Windows1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// CP866 at 0xB0-0xDF (box drawing) and 0xF0-0xFF; 0x80-0xAF are U+0410-U+043F and 0xE0-0xEF
// U+0440-U+044F.
constexpr std::array<uint16_t, 48> Cp866Box = {
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580};
constexpr std::array<uint16_t, 16> Cp866Last = {0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457,
                                                0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A,
                                                0x2116, 0x00A4, 0x25A0, 0x00A0};

uint32_t CodeOf(unsigned char c, LasEncoding encoding) {
    if (c < 0x80)
        return c;
    switch (encoding) {
    case LasEncoding::Windows1251:
        return c >= 0xC0 ? 0x0410 + (c - 0xC0) : Windows1251High[c - 0x80];
    case LasEncoding::Cp866:
        if (c < 0xB0)
            return 0x0410 + (c - 0x80);
        if (c < 0xE0)
            return Cp866Box[c - 0xB0];
        return c < 0xF0 ? 0x0440 + (c - 0xE0) : Cp866Last[c - 0xF0];
    default:
        return c < 0xA0 ? Windows1252High[c - 0x80] : c;
    }
}

} // namespace

void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

size_t Utf8SequenceLength(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    const size_t length = lead >= 0xF5   ? 0
                          : lead >= 0xF0 ? 4
                          : lead >= 0xE0 ? 3
                          : lead >= 0xC2 ? 2
                                         : 0;
    if (length == 0 || i + length > text.size())
        return 0;
    for (size_t k = 1; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
    if ((lead == 0xE0 && byte(i + 1) < 0xA0) || (lead == 0xED && byte(i + 1) >= 0xA0) ||
        (lead == 0xF0 && byte(i + 1) < 0x90) || (lead == 0xF4 && byte(i + 1) >= 0x90))
        return 0; // overlong, a surrogate or beyond U+10FFFF
    return length;
}

bool IsUtf8(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        const size_t length = Utf8SequenceLength(bytes, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

LasEncoding GuessSingleByte(std::string_view bytes) {
    const auto high = [&](size_t i) {
        return i < bytes.size() && static_cast<unsigned char>(bytes[i]) >= 0x80;
    };
    size_t count = 0, inRuns = 0, score1251 = 0, score866 = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (!high(i))
            continue;
        ++count;
        if ((i > 0 && high(i - 1)) || high(i + 1))
            ++inRuns;
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        // 0xE0-0xEF are lower-case letters in both Cyrillic code pages and tell nothing.
        if ((c >= 0xC0 && c < 0xE0) || c >= 0xF0)
            ++score1251;
        else if (c < 0xB0)
            ++score866;
    }
    if (count == 0 || inRuns * 2 < count)
        return LasEncoding::Windows1252;
    return score866 > score1251 ? LasEncoding::Cp866 : LasEncoding::Windows1251;
}

std::string ToUtf8(std::string_view bytes, LasEncoding encoding) {
    std::string out;
    out.reserve(bytes.size());
    const bool singleByte = encoding == LasEncoding::Windows1252 ||
                            encoding == LasEncoding::Windows1251 || encoding == LasEncoding::Cp866;
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else if (singleByte) {
            AppendUtf8(out, CodeOf(c, encoding));
            ++i;
        } else if (const size_t length = Utf8SequenceLength(bytes, i)) {
            out.append(bytes.substr(i, length));
            i += length;
        } else {
            AppendUtf8(out, 0xFFFD);
            ++i;
        }
    }
    return out;
}

} // namespace kalvero::las

namespace kalvero {

const char* LasEncodingName(LasEncoding encoding) {
    switch (encoding) {
    case LasEncoding::Auto:
        return "auto";
    case LasEncoding::Utf8:
        return "UTF-8";
    case LasEncoding::Utf16LE:
        return "UTF-16LE";
    case LasEncoding::Utf16BE:
        return "UTF-16BE";
    case LasEncoding::Windows1252:
        return "Windows-1252";
    case LasEncoding::Windows1251:
        return "Windows-1251";
    case LasEncoding::Cp866:
        return "CP866";
    }
    return "";
}

} // namespace kalvero
