#include "model/numbers_exact_sum.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace kalvero {

namespace {

constexpr int64_t DigitBase = int64_t{1} << 32;

} // namespace

void ExactSum::Accumulate(double value, bool subtract) {
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const bool signBit = (bits >> 63) != 0;
    const int biasedExponent = static_cast<int>((bits >> 52) & 0x7FF);
    uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
    if (biasedExponent == 0x7FF) {
        int64_t& count = mantissa != 0 ? NotANumbers
                         : signBit     ? NegativeInfinities
                                       : PositiveInfinities;
        count += subtract ? -1 : 1;
        return;
    }
    // In units of 2^-1074 a subnormal is its mantissa; a normal number adds the hidden bit and is
    // shifted by its exponent.
    int shift = 0;
    if (biasedExponent != 0) {
        mantissa |= uint64_t{1} << 52;
        shift = biasedExponent - 1;
    }
    if (mantissa == 0)
        return;
    const int digit = shift >> 5;
    const int offset = shift & 31;
    const uint64_t low = mantissa << offset;
    const int64_t parts[3] = {static_cast<int64_t>(low & 0xFFFFFFFF),
                              static_cast<int64_t>(low >> 32),
                              offset ? static_cast<int64_t>(mantissa >> (64 - offset)) : 0};
    if (signBit != subtract) {
        for (int k = 0; k < 3; ++k)
            Digits[digit + k] -= parts[k];
    } else {
        for (int k = 0; k < 3; ++k)
            Digits[digit + k] += parts[k];
    }
    Low = std::min(Low, digit);
    High = std::max(High, digit + 2);
    // Each addition moves a digit by less than 2^32; settled digits lie within +-2^31, so 2^30
    // additions keep every word far from its limit.
    if (++UnsettledAdditions == (uint32_t{1} << 30))
        SettleCarries();
}

void ExactSum::SettleCarries() {
    // Balanced digits (within +-2^31) keep a small negative sum in few digits.
    const auto carryFrom = [this](int i) {
        const int64_t carry = (Digits[i] + DigitBase / 2) >> 32;
        Digits[i] -= carry * DigitBase;
        Digits[i + 1] += carry;
    };
    for (int i = Low; i < High; ++i)
        carryFrom(i);
    while (High < DigitCount - 1 &&
           (Digits[High] >= DigitBase / 2 || Digits[High] < -DigitBase / 2))
        carryFrom(High++);
    UnsettledAdditions = 0;
}

double ExactSum::Rounded(int scale) {
    if (NotANumbers != 0 || (PositiveInfinities != 0 && NegativeInfinities != 0))
        return std::numeric_limits<double>::quiet_NaN();
    if (PositiveInfinities != 0 || NegativeInfinities != 0)
        return PositiveInfinities != 0 ? std::numeric_limits<double>::infinity()
                                       : -std::numeric_limits<double>::infinity();
    if (High < Low)
        return 0.0;
    SettleCarries();
    // Plain 32-bit digits (two's complement) with the sign in what is left over above the highest
    // digit. Room above it for that carry and for the bits read below.
    std::array<uint32_t, DigitCount + 4> magnitude{};
    int64_t carry = 0;
    int end = Low;
    for (; end <= High || (carry != 0 && carry != -1); ++end) {
        const int64_t d = (end <= High ? Digits[end] : 0) + carry;
        carry = d >> 32;
        magnitude[end] = static_cast<uint32_t>(d);
    }
    const bool negative = carry < 0;
    if (negative) {
        // Every digit from `end` on is all ones. Negate: invert, and add the one that the
        // inverted zeros below Low carry into it.
        uint64_t add = 1;
        for (int i = Low; i < end; ++i) {
            const uint64_t sum = static_cast<uint64_t>(~magnitude[i]) + add;
            magnitude[i] = static_cast<uint32_t>(sum);
            add = sum >> 32;
        }
        magnitude[end] = static_cast<uint32_t>(add);
    }
    int top = end;
    while (top >= Low && magnitude[top] == 0)
        --top;
    if (top < Low)
        return 0.0;
    const auto bitsFrom = [&magnitude](int from) {
        const int d = from >> 5, offset = from & 31;
        uint64_t word = magnitude[d] | static_cast<uint64_t>(magnitude[d + 1]) << 32;
        word >>= offset;
        if (offset != 0)
            word |= static_cast<uint64_t>(magnitude[d + 2]) << (64 - offset);
        return word;
    };
    const double sign = negative ? -1.0 : 1.0;
    const int highestBit = 32 * top + std::bit_width(magnitude[top]) - 1;
    // The lowest bit a double keeps: 53 bits below the highest, but none below 2^-1074 of the
    // scaled result.
    const int lowestKept = std::max(highestBit - 52, -scale);
    if (lowestKept <= 0)
        return sign * std::ldexp(static_cast<double>(bitsFrom(0)), scale - 1074);
    if (lowestKept - 1 > highestBit)
        return sign * 0.0; // below half the smallest subnormal
    const int width = highestBit - lowestKept + 1;
    uint64_t kept = bitsFrom(lowestKept) & ((uint64_t{1} << width) - 1);
    const int halfBit = lowestKept - 1;
    const bool half = (bitsFrom(halfBit) & 1) != 0;
    bool below = (magnitude[halfBit >> 5] & ((uint32_t{1} << (halfBit & 31)) - 1)) != 0;
    for (int d = Low; !below && d < (halfBit >> 5); ++d)
        below = magnitude[d] != 0;
    if (half && (below || (kept & 1) != 0))
        ++kept;
    return sign * std::ldexp(static_cast<double>(kept), lowestKept + scale - 1074);
}

} // namespace kalvero
