/*
 * Formats numbers for message text. One function prints a fixed count of decimals; the other takes
 * the shortest scientific form of a float apart into sign, digits and exponent, then lays the
 * digits out again in plain or exponent form.
 */
#include "netcode/io/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace vireo::NumberText {

std::string Fixed(double value, int decimals) {
    // A double has at most 309 integer digits, so this holds every value with its sign, point and
    // up to 88 decimals.
    char text[400];
    const int n = std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return std::string(text, std::size_t(std::max(n, 0)));
}

std::string General(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    std::string_view sci(text, std::size_t(result.ptr - text));
    // sci is [-]d[.ddd]e[+-]xx: split into sign, digits and decimal exponent.
    const bool negative = !sci.empty() && sci.front() == '-';
    if (negative) sci.remove_prefix(1);
    const std::size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e)) {
        if (c != '.') digits.push_back(c);
    }
    const int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    // The sign is already in place, so negative zero gives "-0".
    if (digits == "0") return out.append("0");
    // 1234.5 arrives as 1.2345e+03: digits "12345", scale 4, so the point goes after the fourth
    // digit.
    const int scale = exponent + 1;  // digits before the decimal point
    const int maxDigits = std::max(int(digits.size()), 9);
    if (scale > maxDigits || scale < -3) {
        out.append(digits, 0, 1);
        if (digits.size() > 1) out.append(".").append(digits, 1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out.append(exp);
    }
    // 0.00012 has digits "12" and scale -3: three zeros follow the point. 0.00001 has scale -4 and
    // has already left as "1E-05".
    if (scale <= 0) return out.append("0.").append(std::size_t(-scale), '0').append(digits);
    if (std::size_t(scale) >= digits.size())
        return out.append(digits).append(std::size_t(scale) - digits.size(), '0');
    return out.append(digits, 0, std::size_t(scale)).append(".").append(digits, std::size_t(scale));
}

}  // namespace vireo::NumberText
