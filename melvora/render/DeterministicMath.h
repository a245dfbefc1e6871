#pragma once

#include <cmath>
#include <cstdint>

// Arithmetic the transition masks are built from. The renderer must give the
// same pixels on every machine, and the C library's sin/atan2 may differ in
// the last bit between systems; these use only + - * / and sqrt, which IEEE
// arithmetic rounds the same way everywhere.
namespace detmath {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// sin and cos by their series after reducing the angle to [-pi, pi].
inline void sinCos(double angle, double *s, double *c)
{
    double x = angle - kTwoPi * std::floor((angle + kPi) / kTwoPi);
    const double x2 = x * x;
    double termS = x, sumS = x;
    double termC = 1.0, sumC = 1.0;
    for (int n = 1; n <= 11; ++n) {
        termS *= -x2 / double((2 * n) * (2 * n + 1));
        termC *= -x2 / double((2 * n - 1) * (2 * n));
        sumS += termS;
        sumC += termC;
    }
    *s = sumS;
    *c = sumC;
}

// atan of 0 … 1, halving the argument once so the series converges fast.
inline double atanUnit(double r)
{
    const double z = r / (1.0 + std::sqrt(1.0 + r * r));
    const double z2 = z * z;
    double term = z, sum = z;
    // |z| <= tan(pi/8): eight terms leave an error below 1e-7, far under
    // what the 16-bit masks can tell apart.
    for (int n = 1; n <= 8; ++n) {
        term *= -z2;
        sum += term / double(2 * n + 1);
    }
    return 2.0 * sum;
}

// Angle of (x, y) in (-pi, pi], as atan2.
inline double atan2(double y, double x)
{
    const double ax = std::fabs(x), ay = std::fabs(y);
    if (ax == 0.0 && ay == 0.0)
        return 0.0;
    double a = ay <= ax ? atanUnit(ay / ax) : kPi / 2 - atanUnit(ax / ay);
    if (x < 0)
        a = kPi - a;
    return y < 0 ? -a : a;
}

// A small, fully specified random source (splitmix64): the same seed gives
// the same numbers on every system, unlike the standard distributions.
class Random
{
public:
    explicit Random(std::uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 <= value < 1
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    int below(int n) { return int(next() % std::uint64_t(n)); }

private:
    std::uint64_t m_state;
};

} // namespace detmath
