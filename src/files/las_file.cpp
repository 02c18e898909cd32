#include "files/las_file.h"

#include "files/las_header.h"

#include <cmath>

namespace kalvero {

const LasItem* LasFile::WellItem(std::string_view mnemonic) const {
    for (const LasItem& item : WellItems)
        if (las::EqualNoCase(item.Mnemonic, mnemonic))
            return &item;
    return nullptr;
}

std::optional<size_t> LasFile::CurveIndex(std::string_view mnemonic) const {
    for (size_t i = 0; i < Curves.size(); ++i)
        if (las::EqualNoCase(Curves[i].Mnemonic, mnemonic))
            return i;
    return std::nullopt;
}

std::optional<LasLengthUnit> LengthUnitOf(std::string_view unit) {
    unit = las::Trim(unit);
    const auto any = [&](std::initializer_list<std::string_view> names) {
        for (std::string_view name : names)
            if (las::EqualNoCase(unit, name))
                return true;
        return false;
    };
    // "м" and "М" (Cyrillic) as Russian files write metres.
    if (any({"M", "METER", "METERS", "METRE", "METRES", "\xD0\xBC", "\xD0\x9C"}))
        return LasLengthUnit::Metre;
    if (any({"F", "FT", "FEET", "FOOT"}))
        return LasLengthUnit::Foot;
    if (any({"FT.US", "USFT", "FTUS", "US FT"}))
        return LasLengthUnit::UsSurveyFoot;
    if (any({".1IN", "0.1IN", "0.1 IN"}))
        return LasLengthUnit::TenthInch;
    return std::nullopt;
}

double ToMetres(double value, LasLengthUnit unit) {
    // value × numerator / denominator, the product kept exact (its rounding error recovered with
    // a fused multiply-add) and the quotient's remainder added back, so that the result is the
    // double nearest the exact length: 100 ft gives the double nearest 30.48.
    double numerator = 1, denominator = 1;
    switch (unit) {
    case LasLengthUnit::Metre:
        return value;
    case LasLengthUnit::Foot:
        numerator = 3048, denominator = 10000;
        break;
    case LasLengthUnit::UsSurveyFoot:
        numerator = 1200, denominator = 3937;
        break;
    case LasLengthUnit::TenthInch:
        numerator = 254, denominator = 100000;
        break;
    }
    const double product = value * numerator;
    if (!std::isfinite(product))
        return product;
    const double error = std::fma(value, numerator, -product);
    const double quotient = product / denominator;
    const double remainder = std::fma(-quotient, denominator, product);
    return quotient + (remainder + error) / denominator;
}

arofcomplexM CurvePoints(const LasFile& file, size_t curve, bool toMetres) {
    arofcomplexM points;
    if (!file.Kept(0) || !file.Kept(curve))
        return points;
    const std::vector<double>& depths = file.Values[0];
    const std::vector<double>& values = file.Values[curve];
    const std::optional<LasLengthUnit> unit =
        toMetres ? LengthUnitOf(file.DepthUnit) : std::optional<LasLengthUnit>();
    points.reserve(depths.size());
    for (size_t row = 0; row < depths.size() && row < values.size(); ++row) {
        if (depths[row] == MissingValue)
            continue;
        points.emplace_back(unit ? ToMetres(depths[row], *unit) : depths[row], values[row]);
    }
    return points;
}

} // namespace kalvero
