#include "model/figure_page.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace kalvero {

namespace {

struct Paper {
    PaperSize Size;
    std::string_view Name;
    double Width, Height; // portrait, in millimetres
};

// ISO 216 sizes, and the US sizes at their exact inch values.
constexpr std::array<Paper, 7> Papers = {{
    {PaperSize::A4, "A4", 210, 297},
    {PaperSize::A3, "A3", 297, 420},
    {PaperSize::A2, "A2", 420, 594},
    {PaperSize::A1, "A1", 594, 841},
    {PaperSize::A0, "A0", 841, 1189},
    {PaperSize::Letter, "Letter", 215.9, 279.4},
    {PaperSize::Tabloid, "Tabloid", 279.4, 431.8},
}};

bool SameLetters(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// The round numbers of one decade, ascending; the round numbers are these times a power of ten.
constexpr std::array<double, 10> ScaleSteps = {1, 1.25, 1.5, 2, 2.5, 3, 4, 5, 6, 7.5};
constexpr std::array<double, 3> LengthSteps = {1, 2, 5};

// The smallest round number at or above value (value > 0).
template <size_t N> double RoundUp(double value, const std::array<double, N>& steps) {
    double decade = std::pow(10.0, std::floor(std::log10(value)));
    // log10 may land a hair off for exact powers of ten; the loops below put it right.
    for (int turn = 0; turn < 3; ++turn, decade *= 10) {
        for (const double step : steps) {
            if (step * decade >= value * (1 - 1e-12))
                return step * decade;
        }
    }
    return value;
}

// The largest round number at or below value (value > 0).
template <size_t N> double RoundDown(double value, const std::array<double, N>& steps) {
    double decade = std::pow(10.0, std::floor(std::log10(value)) + 1);
    for (int turn = 0; turn < 3; ++turn, decade /= 10) {
        for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
            if (*step * decade <= value * (1 + 1e-12))
                return *step * decade;
        }
    }
    return value;
}

int CountAlong(double figure, double area, double overlap) {
    // A figure that fits within a rounding error of the page needs no second page.
    if (figure <= area + 1e-9)
        return 1;
    const double step = area - overlap;
    if (!(step > 0) || !std::isfinite(figure))
        return 0;
    const double count = 1 + std::ceil((figure - area) / step - 1e-9);
    return int(std::min(count, double(MaxTilesAlong)));
}

} // namespace

std::optional<PaperSize> PaperSizeFromName(std::string_view name) {
    for (const Paper& paper : Papers) {
        if (SameLetters(name, paper.Name))
            return paper.Size;
    }
    return std::nullopt;
}

std::string_view PaperSizeName(PaperSize size) {
    for (const Paper& paper : Papers) {
        if (paper.Size == size)
            return paper.Name;
    }
    return {};
}

SizeMm PaperDimensions(PaperSize size, bool landscape) {
    for (const Paper& paper : Papers) {
        if (paper.Size == size)
            return landscape ? SizeMm{paper.Height, paper.Width}
                             : SizeMm{paper.Width, paper.Height};
    }
    return {};
}

std::optional<LengthUnit> LengthUnitFromSymbol(std::string_view symbol) {
    if (symbol == "m")
        return LengthUnit::Metre;
    if (symbol == "ft")
        return LengthUnit::Foot;
    return std::nullopt;
}

std::string_view LengthUnitSymbol(LengthUnit unit) {
    return unit == LengthUnit::Foot ? "ft" : "m";
}

double MillimetresPerUnit(LengthUnit unit) {
    return unit == LengthUnit::Foot ? 304.8 : 1000.0;
}

double PaperLength(double length, double scale, LengthUnit unit) {
    return length * MillimetresPerUnit(unit) / scale;
}

double SectionLength(double paperMm, double scale, LengthUnit unit) {
    return paperMm * scale / MillimetresPerUnit(unit);
}

std::optional<double> FitScale(double length, double availableMm, LengthUnit unit) {
    if (!(length > 0) || !std::isfinite(length) || !(availableMm > 0) ||
        !std::isfinite(availableMm))
        return std::nullopt;
    const double exact = length * MillimetresPerUnit(unit) / availableMm;
    if (!(exact > 0) || !std::isfinite(exact))
        return std::nullopt;
    return RoundUp(exact, ScaleSteps);
}

namespace {

// Trailing zeros of the decimals, and a point left without any, dropped.
std::string WithoutTrailingZeros(std::string text) {
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

// Numbers this large or small are written with an exponent, so that a label stays short.
bool NeedsExponent(double value) {
    return std::fabs(value) >= 1e15 || (value != 0 && std::fabs(value) < 1e-6);
}

std::string ExponentText(double value, int significant) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::scientific, significant - 1);
    const std::string text(buffer.data(), result.ptr);
    const size_t e = text.find('e');
    return WithoutTrailingZeros(text.substr(0, e)) + text.substr(e);
}

} // namespace

std::string ShortNumberText(double value, int significant) {
    if (!std::isfinite(value))
        return "?";
    if (NeedsExponent(value))
        return ExponentText(value, significant);
    if (value == 0)
        return "0";
    const int magnitude = int(std::floor(std::log10(std::fabs(value))));
    const int decimals = std::clamp(significant - 1 - magnitude, 0, 12);
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    return WithoutTrailingZeros(std::string(buffer.data(), result.ptr));
}

std::string ScaleText(double scale) {
    if (!std::isfinite(scale) || NeedsExponent(scale))
        return "1:" + ShortNumberText(scale, 6);
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), scale,
                                      std::chars_format::fixed, 2);
    return "1:" + WithoutTrailingZeros(std::string(buffer.data(), result.ptr));
}

Tiling TileGrid(SizeMm figure, SizeMm area, double overlap) {
    Tiling tiling;
    tiling.Columns = CountAlong(figure.Width, area.Width, overlap);
    tiling.Rows = CountAlong(figure.Height, area.Height, overlap);
    return tiling;
}

void ListTiles(Tiling& tiling, SizeMm area, double overlap) {
    tiling.Pages.clear();
    for (int row = 0; row < tiling.Rows; ++row) {
        for (int column = 0; column < tiling.Columns; ++column) {
            tiling.Pages.push_back(
                {row, column, column * (area.Width - overlap), row * (area.Height - overlap)});
        }
    }
}

ScaleBar ChooseScaleBar(double scale, LengthUnit unit, double maxMm) {
    const double longest = SectionLength(maxMm, scale, unit);
    if (!(longest > 0) || !std::isfinite(longest))
        return {};
    const double length = RoundDown(longest, LengthSteps);
    const double mantissa = length / std::pow(10.0, std::floor(std::log10(length) + 1e-9));
    const int divisions = std::lround(mantissa) == 2 ? 4 : 5;
    return {length, PaperLength(length, scale, unit), divisions};
}

ValueSpan RoundedSpan(double low, double high, double pad) {
    if (high < low)
        std::swap(low, high);
    if (!(high > low)) {
        low -= 1;
        high += 1;
    }
    const double width = high - low;
    low -= width * pad;
    high += width * pad;
    const double step = RoundDown((high - low) / 20, LengthSteps);
    // Values that are already multiples of the step stay, whatever the rounding of the division.
    const auto down = [step](double v) {
        const double n = std::round(v / step);
        return std::fabs(v - n * step) <= 1e-9 * step ? n * step : std::floor(v / step) * step;
    };
    const auto up = [step](double v) {
        const double n = std::round(v / step);
        return std::fabs(v - n * step) <= 1e-9 * step ? n * step : std::ceil(v / step) * step;
    };
    return {down(low), up(high)};
}

} // namespace kalvero
