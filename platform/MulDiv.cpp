/*
 * Computes a * b / c in 64 bits on the magnitudes and adds half the divisor before dividing, so
 * halves round away from zero; the sign is restored afterwards.
 */
#include "platform/MulDiv.h"

#include <cstdint>
#include <limits>

int MulDiv(int a, int b, int c)
{
    if (c == 0) return -1;
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    // |product| < 2^62 and |c| <= 2^31, so the rounding add cannot overflow.
    const std::uint64_t num =
        product < 0 ? static_cast<std::uint64_t>(-product) : static_cast<std::uint64_t>(product);
    const std::uint64_t den =
        c < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(c)) : static_cast<std::uint64_t>(c);
    // Worked case MulDiv(5, 3, -2): num 15, den 2, q = (15 + 1) / 2 = 8, negative, giving -8.
    const std::uint64_t q = (num + den / 2) / den;
    if (!negative && q > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return -1;
    // A negative result may reach 2^31, the magnitude of INT_MIN.
    if (negative && q > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) + 1) return -1;
    return negative ? static_cast<int>(-static_cast<std::int64_t>(q)) : static_cast<int>(q);
}
