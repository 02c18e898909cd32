#pragma once

#include "files/las_file.h"

#include <cstdint>
#include <string>
#include <string_view>

// Text encodings of LAS files: telling them apart and turning their texts into UTF-8.
namespace kalvero::las {

void AppendUtf8(std::string& out, uint32_t code);

// Length of the valid UTF-8 sequence at text[i], 0 when there is none.
size_t Utf8SequenceLength(std::string_view text, size_t i);
bool IsUtf8(std::string_view bytes);

// The single-byte code page the bytes are most likely in, from the bytes above 127: Cyrillic
// text is whole words of them, while in Latin text they stand alone between ASCII letters; of
// the two Cyrillic code pages, Windows-1251 puts most letters at 0xC0-0xFF and CP866 at
// 0x80-0xAF and 0xE0-0xEF.
LasEncoding GuessSingleByte(std::string_view bytes);

// The bytes as UTF-8 text. From UTF-8 (or Auto) every byte that starts no valid sequence becomes
// U+FFFD; a single-byte code page is translated character by character. UTF-16 is decoded while
// the file is read, so its texts arrive here as UTF-8 already and are kept.
std::string ToUtf8(std::string_view bytes, LasEncoding encoding);

} // namespace kalvero::las
