#pragma once

#include <array>
#include <cstdint>

namespace kalvero {

// The exact sum of doubles. Values are added and taken away again without any rounding, whatever
// their order and magnitude (from the smallest subnormal to the largest double), so that only the
// reading of the sum rounds, once, to the nearest double. The robust mean uses it to take the mean
// of the values a pass still counts without summing them again each pass.
//
// The sum is kept as a fixed-point integer in units of the smallest subnormal, 2^-1074, wide enough
// for the largest double and four billion additions. Its digits are 32 bits held in 64-bit signed
// words, so that an addition touches three words and never carries; carries are settled when the
// sum is read, and otherwise before a word could overflow.
class ExactSum {
public:
    void Add(double value) { Accumulate(value, false); }
    void Remove(double value) { Accumulate(value, true); }

    // The sum times 2^scale, rounded to the nearest double, a tie to the even neighbour; an
    // infinity when it lies beyond the range of a double. Infinite values added make the sum
    // infinite, and opposite infinities or a NaN make it NaN, as in plain arithmetic; taking them
    // away again undoes that. Reading settles the carries, which leaves the sum as it is.
    double Rounded(int scale = 0);

private:
    // Digit i weighs 2^(32 i - 1074). The largest double ends in digit 65, and 2^32 of them carry
    // into digit 66.
    static constexpr int DigitCount = 68;

    void Accumulate(double value, bool subtract);
    void SettleCarries();

    std::array<int64_t, DigitCount> Digits{};
    int Low = DigitCount; // the digits outside [Low, High] are 0
    int High = -1;
    uint32_t UnsettledAdditions = 0;
    int64_t PositiveInfinities = 0, NegativeInfinities = 0, NotANumbers = 0;
};

} // namespace kalvero
