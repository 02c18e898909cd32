#include "files/las_header.h"

#include "model/numbers.h"

#include <cstring>

namespace kalvero::las {

namespace {

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
    for (size_t i = 0; i + part.size() <= text.size(); ++i)
        if (EqualNoCase(text.substr(i, part.size()), part))
            return true;
    return false;
}

// The colon that starts the description, as SplitHeaderLine describes; npos when none.
size_t DescriptionColon(std::string_view text) {
    size_t lastSpacedBefore = std::string_view::npos, firstSpacedAfter = std::string_view::npos;
    size_t last = std::string_view::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ':')
            continue;
        last = i;
        if (i > 0 && IsBlank(text[i - 1]))
            lastSpacedBefore = i;
        if (firstSpacedAfter == std::string_view::npos &&
            (i + 1 == text.size() || IsBlank(text[i + 1])))
            firstSpacedAfter = i;
    }
    if (lastSpacedBefore != std::string_view::npos)
        return lastSpacedBefore;
    return firstSpacedAfter != std::string_view::npos ? firstSpacedAfter : last;
}

bool IsWordWithoutDigits(std::string_view text) {
    if (text.empty())
        return false;
    for (char c : text)
        if (IsBlank(c) || IsDigit(c))
            return false;
    return true;
}

} // namespace

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i]))
            return false;
    return true;
}

bool StartsNoCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && EqualNoCase(text.substr(0, start.size()), start);
}

SectionKind KindOfSection(std::string_view title) {
    title = Trim(title);
    if (StartsNoCase(title, "Log_Definition") || StartsNoCase(title, "Curve"))
        return SectionKind::Curves;
    if (StartsNoCase(title, "Log_Data") || StartsNoCase(title, "ASCII"))
        return SectionKind::Data;
    if (StartsNoCase(title, "Log_Parameter") || StartsNoCase(title, "Parameter"))
        return SectionKind::Parameters;
    const std::string_view name = title.substr(0, title.find_first_of(" \t|["));
    if (ContainsNoCase(name, "_Definition") || ContainsNoCase(name, "_Data") ||
        ContainsNoCase(name, "_Parameter"))
        return SectionKind::UnreadData;
    switch (title.empty() ? ' ' : Upper(title.front())) {
    case 'V':
        return SectionKind::Version;
    case 'W':
        return SectionKind::Well;
    case 'C':
        return SectionKind::Curves;
    case 'P':
        return SectionKind::Parameters;
    case 'O':
        return SectionKind::Other;
    case 'A':
        return SectionKind::Data;
    default:
        return SectionKind::Custom;
    }
}

HeaderLine SplitHeaderLine(std::string_view line, bool curveLine) {
    HeaderLine r;
    const std::string_view text = Trim(line);
    const size_t point = text.find('.');
    // A colon before the first point ends the mnemonic ("HOLE DIA :85.7"), unless it is glued
    // between two characters of one word ("GR:2.GAPI").
    size_t firstColon = text.find(':');
    while (firstColon != std::string_view::npos && point != std::string_view::npos &&
           firstColon < point && firstColon > 0 && !IsBlank(text[firstColon - 1]) &&
           !IsBlank(text[firstColon + 1]))
        firstColon = text.find(':', firstColon + 1);
    if (point == std::string_view::npos ||
        (firstColon != std::string_view::npos && firstColon < point)) {
        r.NoPoint = true;
        if (firstColon == std::string_view::npos) {
            r.NotHeader = text.find_first_of(" \t") != std::string_view::npos;
            if (!r.NotHeader)
                r.Mnemonic = text;
            return r;
        }
        r.Mnemonic = Trim(text.substr(0, firstColon));
        (curveLine ? r.Description : r.Data) = Trim(text.substr(firstColon + 1));
        return r;
    }
    r.Mnemonic = Trim(text.substr(0, point));
    const std::string_view after = text.substr(point + 1);
    const size_t colon = DescriptionColon(after);
    r.NoColon = colon == std::string_view::npos;
    const size_t fieldsEnd = r.NoColon ? after.size() : colon;
    size_t unitEnd = 0;
    while (unitEnd < fieldsEnd && !IsBlank(after[unitEnd]))
        ++unitEnd;
    r.Unit = after.substr(0, unitEnd);
    r.Data = Trim(after.substr(unitEnd, fieldsEnd - unitEnd));
    if (!r.NoColon)
        r.Description = Trim(after.substr(colon + 1));
    if (r.Unit == ".") {
        r.Unit = {};
        r.PointAsUnit = true;
    }
    // A curve line's data is an API code of digits; a word without digits right after its unit,
    // one blank away, is the second word of the unit ("HKLA .1000 lbf  :(RT)").
    if (curveLine && !r.Unit.empty() && unitEnd + 1 < fieldsEnd && after[unitEnd] == ' ' &&
        !IsBlank(after[unitEnd + 1]) && IsWordWithoutDigits(r.Data)) {
        r.Unit = after.substr(0, unitEnd + 1 + r.Data.size());
        r.Data = {};
        r.UnitWithBlank = true;
    }
    return r;
}

std::optional<double> HeaderNumber(std::string_view data) {
    data = Trim(data);
    const std::string_view word = data.substr(0, data.find_first_of(" \t"));
    char mark = 0;
    double value = 0;
    if (ReadValue(word, mark, value) == ValueKind::Text)
        return std::nullopt;
    return value;
}

ValueKind ReadValue(std::string_view token, char& mark, double& value) {
    size_t i = 0;
    if (i < token.size() && (token[i] == '+' || token[i] == '-'))
        ++i;
    size_t digits = 0;
    char seen = 0;
    for (; i < token.size(); ++i) {
        const char c = token[i];
        if (IsDigit(c)) {
            ++digits;
        } else if ((c == '.' || c == ',') && !seen) {
            seen = c;
        } else {
            break;
        }
    }
    if (digits == 0)
        return ValueKind::Text;
    if (i < token.size()) {
        if (token[i] != 'e' && token[i] != 'E')
            return ValueKind::Text;
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-'))
            ++i;
        if (i == token.size())
            return ValueKind::Text;
        for (; i < token.size(); ++i)
            if (!IsDigit(token[i]))
                return ValueKind::Text;
    }
    bool converted;
    if (seen == ',' && token.size() <= 64) {
        // The conversion takes a comma too, but would copy the token to the heap for it.
        char buffer[64];
        std::memcpy(buffer, token.data(), token.size());
        buffer[token.find(',')] = '.';
        converted = ConvertItem(std::string_view(buffer, token.size()), value);
    } else {
        converted = ConvertItem(token, value);
    }
    if (!converted)
        return ValueKind::Text; // beyond the range of a double
    if (!seen)
        return ValueKind::Number;
    if (!mark)
        mark = seen;
    return seen == mark ? ValueKind::Number : ValueKind::OtherMark;
}

} // namespace kalvero::las
