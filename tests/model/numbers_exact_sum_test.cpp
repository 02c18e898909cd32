#include "model/numbers_exact_sum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace kalvero;

namespace {

const double Largest = std::numeric_limits<double>::max();
const double Smallest = std::numeric_limits<double>::denorm_min();
const double Infinity = std::numeric_limits<double>::infinity();
const double TwoTo53 = 9007199254740992.0;

TEST(ExactSum, RoundsOnceWhenRead) {
    struct Case {
        const char* What;
        std::vector<double> Added, Removed;
        int Scale;
        double Expected;
    };
    const Case cases[] = {
        {"nothing added", {}, {}, 0, 0},
        {"a small term survives cancellation", {1, 1e-300, -1}, {}, 0, 1e-300},
        {"an intermediate sum beyond the range of a double",
         {1e308, 1e308, -1.5e308},
         {},
         0,
         5e307},
        {"0.1 + 0.2 - 0.3 exactly", {0.1, 0.2}, {0.3}, 0, 2.7755575615628914e-17},
        {"a removal restores the sum before", {0.1, 0.2, 0.3}, {0.3}, 0, 0.30000000000000004},
        {"everything removed", {1e300, -1e-300, 7}, {7, 1e300, -1e-300}, 0, 0},
        {"a tie goes to the even neighbour below", {TwoTo53, 1}, {}, 0, TwoTo53},
        {"a tie goes to the even neighbour above", {TwoTo53 + 2, 1}, {}, 0, TwoTo53 + 4},
        {"anything past the half rounds up", {TwoTo53, 1, 0x1p-100}, {}, 0, TwoTo53 + 2},
        {"a negative sum rounds by its magnitude", {-TwoTo53, -1, -0x1p-100}, {}, 0, -TwoTo53 - 2},
        {"a negative tie", {-TwoTo53, -1}, {}, 0, -TwoTo53},
        {"subnormals add exactly", {Smallest, Smallest, Smallest}, {}, 0, 3 * Smallest},
        {"a scaled subnormal rounds once, a tie to even",
         {Smallest, Smallest, Smallest},
         {},
         -1,
         2 * Smallest},
        {"half the smallest subnormal is a tie to zero", {Smallest}, {}, -1, 0},
        {"beyond the range of a double", {Largest, Largest}, {}, 0, Infinity},
        {"read scaled back into range", {Largest, Largest}, {}, -1, Largest},
        {"the largest doubles of both signs",
         {Largest, -Largest, Largest},
         {-Largest},
         -2,
         Largest / 2},
        {"scaled up", {3}, {}, 4, 48},
        {"an infinity", {Infinity, 1}, {}, 0, Infinity},
        {"an infinity taken away again", {Infinity, 1}, {Infinity}, 0, 1},
        {"a negative infinity", {-Infinity, 1e308, 1e308}, {}, 0, -Infinity},
    };
    for (const Case& c : cases) {
        ExactSum sum;
        for (double v : c.Added)
            sum.Add(v);
        for (double v : c.Removed)
            sum.Remove(v);
        EXPECT_EQ(sum.Rounded(c.Scale), c.Expected) << c.What;
    }
    ExactSum opposite;
    opposite.Add(Infinity);
    opposite.Add(-Infinity);
    EXPECT_TRUE(std::isnan(opposite.Rounded()));
    opposite.Remove(-Infinity);
    EXPECT_EQ(opposite.Rounded(), Infinity);
}

// Doubles from every part of the range: random bits, not NaN nor infinite.
double AnyDouble(std::mt19937_64& random) {
    for (;;) {
        const double value = std::bit_cast<double>(random());
        if (std::isfinite(value))
            return value;
    }
}

TEST(ExactSum, WhatIsLeftAfterRemovalsIsSummedExactly) {
    // Whatever was added and taken away before, a sum of two values left reads as their IEEE sum
    // (itself correctly rounded), and one value left reads as that value.
    std::mt19937_64 random(23);
    for (int round = 0; round < 300; ++round) {
        std::vector<double> values(2 + random() % 200);
        for (double& v : values)
            v = round % 3 == 0 ? std::ldexp(AnyDouble(random), -1000) : AnyDouble(random);
        ExactSum sum;
        for (double v : values)
            sum.Add(v);
        std::shuffle(values.begin(), values.end(), random);
        while (values.size() > 2) {
            sum.Remove(values.back());
            values.pop_back();
            if (random() % 8 == 0)
                sum.Rounded(); // reading in between leaves the sum as it is
        }
        const double expected = values[0] + values[1];
        if (std::isfinite(expected))
            EXPECT_EQ(sum.Rounded(), expected) << values[0] << " + " << values[1];
        else
            EXPECT_EQ(sum.Rounded(-1), values[0] / 2 + values[1] / 2);
        sum.Remove(values[1]);
        EXPECT_EQ(sum.Rounded(), values[0]);
        sum.Remove(values[0]);
        EXPECT_EQ(sum.Rounded(), 0.0);
    }
}

TEST(ExactSum, AgreesWithAWideInteger) {
    // Values between 2^-26 and 2^26 are whole multiples of 2^-80, so a 128-bit integer sums a few
    // hundred of them exactly; its conversion to double rounds once, to nearest.
    __extension__ using Wide = __int128;
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> mantissa(1, 2);
    std::uniform_int_distribution<int> exponent(-26, 25);
    std::vector<double> held;
    ExactSum sum;
    Wide reference = 0;
    for (int step = 0; step < 20000; ++step) {
        if (held.empty() || random() % 3 != 0) {
            const double v =
                std::ldexp(random() % 2 ? mantissa(random) : -mantissa(random), exponent(random));
            held.push_back(v);
            sum.Add(v);
            reference += static_cast<Wide>(std::ldexp(v, 80));
        } else {
            const size_t at = random() % held.size();
            sum.Remove(held[at]);
            reference -= static_cast<Wide>(std::ldexp(held[at], 80));
            held.erase(held.begin() + static_cast<long>(at));
        }
        if (step % 7 == 0) {
            ASSERT_EQ(sum.Rounded(), std::ldexp(static_cast<double>(reference), -80))
                << "step " << step;
        }
    }
}

} // namespace
