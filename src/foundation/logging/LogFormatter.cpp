/*
 * Expands placeholders in log formats and describes exceptions as text. FormatComposite walks the
 * format once: ParseFormatItem reads an item, FormatNumber tries its numeric format on the
 * argument, and AppendAligned pads the result into the output. The parsing helpers report failure
 * with nullopt instead of throwing, and the caller then falls back to the text as written.
 * SubstitutePlaceholders shares only the digit parser and handles bare indexes. No state is kept
 * between calls.
 */
#include "foundation/logging/LogFormatter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <typeinfo>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

namespace zarvo {

namespace {

// Caps keep a hostile or mistyped format from asking for huge allocations.
constexpr std::size_t MaxIndexDigits = 6;
constexpr std::size_t MaxAlignmentDigits = 4;
constexpr std::size_t MaxPrecisionDigits = 2;

struct Digits {
    std::size_t value;
    std::size_t end;
};

// Reads a run of one to maxDigits digits starting at pos. A longer run is rejected rather than cut
// short: with a limit of 2, "123" yields nullopt, not 12. The limit also keeps value from
// overflowing.
std::optional<Digits> ParseDigits(std::string_view text, std::size_t pos, std::size_t maxDigits) {
    std::size_t value = 0;
    std::size_t end = pos;
    while (end < text.size() && end - pos < maxDigits &&
           std::isdigit(static_cast<unsigned char>(text[end]))) {
        value = value * 10 + static_cast<std::size_t>(text[end] - '0');
        ++end;
    }
    if (end == pos || (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))) {
        return std::nullopt;
    }
    return Digits{value, end};
}

std::size_t SkipBlanks(std::string_view text, std::size_t pos) {
    while (pos < text.size() && text[pos] == ' ') {
        ++pos;
    }
    return pos;
}

// A parsed item. A negative alignment means left-aligned, `end` is the position just past the
// closing brace, and formatString is a view into the format, so it must not outlive that text.
struct FormatItem {
    std::size_t index = 0;
    long alignment = 0;
    std::string_view formatString;
    std::size_t end = 0;
};

// `open` is the position of the item's "{".
std::optional<FormatItem> ParseFormatItem(std::string_view format, std::size_t open, std::size_t argCount) {
    const auto index = ParseDigits(format, open + 1, MaxIndexDigits);
    // Rejecting the index here is what lets the caller use it on the argument list without another
    // check.
    if (!index || index->value >= argCount) {
        return std::nullopt;
    }
    FormatItem item;
    item.index = index->value;
    std::size_t pos = SkipBlanks(format, index->end);
    if (pos < format.size() && format[pos] == ',') {
        pos = SkipBlanks(format, pos + 1);
        // The sign is read separately because ParseDigits accepts digits only. "{0,-8}" gives
        // alignment -8, and a comma without a width rejects the item.
        const bool left = pos < format.size() && format[pos] == '-';
        const auto width = ParseDigits(format, left ? pos + 1 : pos, MaxAlignmentDigits);
        if (!width) {
            return std::nullopt;
        }
        item.alignment = left ? -static_cast<long>(width->value) : static_cast<long>(width->value);
        pos = SkipBlanks(format, width->end);
    }
    if (pos < format.size() && format[pos] == ':') {
        const std::size_t start = pos + 1;
        // The format string runs up to the next brace, which has to be a closing one. "{0:}" is
        // accepted with an empty format string, and the argument then prints unchanged.
        pos = format.find_first_of("{}", start);
        if (pos == std::string_view::npos || format[pos] == '{') {
            return std::nullopt;
        }
        item.formatString = format.substr(start, pos - start);
    }
    if (pos >= format.size() || format[pos] != '}') {
        return std::nullopt;
    }
    item.end = pos + 1;
    return item;
}

void InsertGroupSeparators(std::string& number) {
    const std::size_t digitsStart = (!number.empty() && number[0] == '-') ? 1 : 0;
    std::size_t digitsEnd = number.find('.');
    if (digitsEnd == std::string::npos) {
        digitsEnd = number.size();
    }
    // Works from the right so that an insertion does not shift the positions still to be visited.
    // "-1234567.5" becomes "-1234,567.5" and then "-1,234,567.5"; starting after the sign keeps a
    // comma from following the minus.
    for (std::size_t pos = digitsEnd; pos > digitsStart + 3; pos -= 3) {
        number.insert(pos - 3, 1, ',');
    }
}

std::string PadLeft(std::string digits, std::size_t width, char fill) {
    if (digits.size() < width) {
        digits.insert(0, width - digits.size(), fill);
    }
    return digits;
}

// `plain` is "[-]digits[.digits]"; rounds half away from zero, as the argument reads.
std::string FixedText(std::string_view plain, std::size_t precision) {
    const bool negative = !plain.empty() && plain[0] == '-';
    if (negative) {
        plain.remove_prefix(1);
    }
    const std::size_t point = plain.find('.');
    std::string integral(plain.substr(0, point));
    std::string fraction(point == std::string_view::npos ? std::string_view{} : plain.substr(point + 1));

    // Rounding works on the decimal digits, so binary floating-point error plays no part. "2.675"
    // at precision 2 drops a 5, sets carry and turns "67" into "68". The test must precede the
    // resize, which discards the deciding digit; the resize also pads short fractions with zeros.
    bool carry = fraction.size() > precision && fraction[precision] >= '5';
    fraction.resize(precision, '0');
    for (std::size_t i = fraction.size(); carry && i > 0; --i) {
        carry = fraction[i - 1] == '9';
        fraction[i - 1] = carry ? '0' : static_cast<char>(fraction[i - 1] + 1);
    }
    for (std::size_t i = integral.size(); carry && i > 0; --i) {
        carry = integral[i - 1] == '9';
        integral[i - 1] = carry ? '0' : static_cast<char>(integral[i - 1] + 1);
    }
    // The carry ran through every digit. "9.996" at precision 2 becomes "0" and "00" with carry
    // still set, and the added 1 makes it "10.00".
    if (carry) {
        integral.insert(0, 1, '1');
    }

    // Drops the minus when nothing but zeros remains, so "-0.001" at precision 2 prints "0.00".
    const bool zero = integral.find_first_not_of('0') == std::string::npos &&
                      fraction.find_first_not_of('0') == std::string::npos;
    std::string text = (negative && !zero) ? "-" : "";
    text += integral;
    if (precision > 0) {
        text += '.';
        text += fraction;
    }
    return text;
}

// The argument text under a standard numeric format, or nullopt when either does not apply.
std::optional<std::string> FormatNumber(std::string_view text, std::string_view formatString) {
    if (formatString.empty() || formatString.size() > 1 + MaxPrecisionDigits) {
        return std::nullopt;
    }
    std::optional<std::size_t> precision;
    if (formatString.size() > 1) {
        const auto digits = ParseDigits(formatString, 1, MaxPrecisionDigits);
        // Everything after the letter must be digits, so "F2x" is refused and the argument prints
        // unchanged.
        if (!digits || digits->end != formatString.size()) {
            return std::nullopt;
        }
        precision = digits->value;
    }

    // The number in plain decimal notation, the form the fixed-point formats round.
    const char* first = text.data();
    const char* last = text.data() + text.size();
    std::optional<long long> integer;
    std::string plain;
    long long integerValue = 0;
    double real = 0.0;
    // The whole text has to be consumed, so "12 ms" does not count as a number. Trying an integer
    // first keeps all digits of a 64-bit value exact; integers beyond that range fall through to
    // double and lose access to D and X.
    if (auto r = std::from_chars(first, last, integerValue); r.ec == std::errc{} && r.ptr == last) {
        integer = integerValue;
        plain = std::to_string(integerValue);
    } else if (auto f = std::from_chars(first, last, real);
               f.ec == std::errc{} && f.ptr == last && std::isfinite(real)) {
        // Fixed notation avoids an exponent, which FixedText could not round. The largest finite
        // double has 309 digits before the point, so 512 characters are enough.
        std::array<char, 512> buffer{};
        const auto shortest =
            std::to_chars(buffer.data(), buffer.data() + buffer.size(), real, std::chars_format::fixed);
        plain.assign(buffer.data(), shortest.ptr);
    } else {
        return std::nullopt;
    }

    const char kind = formatString[0];
    switch (kind) {
        case 'D':
        case 'd': {
            if (!integer) {
                return std::nullopt;
            }
            const bool negative = *integer < 0;
            // Negating in unsigned arithmetic also works for the smallest long long, whose
            // magnitude does not fit the signed type.
            const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(*integer)
                                                          : static_cast<unsigned long long>(*integer);
            std::string digits = PadLeft(std::to_string(magnitude), precision.value_or(0), '0');
            // The sign goes on after padding, so precision counts digits only: -7 under D3 gives
            // "-007".
            return negative ? "-" + digits : digits;
        }
        case 'X':
        case 'x': {
            // Hexadecimal is limited to non-negative integers; a negative argument keeps its
            // decimal text. 255 under X4 gives "00FF", under x4 "00ff".
            if (!integer || *integer < 0) {
                return std::nullopt;
            }
            std::array<char, 32> buffer{};
            const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), *integer, 16);
            std::string digits(buffer.data(), r.ptr);
            if (kind == 'X') {
                std::transform(digits.begin(), digits.end(), digits.begin(), [](char c) {
                    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                });
            }
            return PadLeft(std::move(digits), precision.value_or(0), '0');
        }
        case 'F':
        case 'f':
            return FixedText(plain, precision.value_or(2));
        case 'N':
        case 'n': {
            // Rounding comes before grouping because a carry can add a digit: 999.999 becomes
            // "1000.00" and then "1,000.00".
            std::string number = FixedText(plain, precision.value_or(2));
            InsertGroupSeparators(number);
            return number;
        }
        default:
            return std::nullopt;
    }
}

// Positive alignment puts the blanks before the text and negative puts them after it. "ab" at 5
// gets three leading blanks; text already as wide as the field is never cut.
void AppendAligned(std::string& out, std::string_view text, long alignment) {
    const std::size_t width = static_cast<std::size_t>(std::labs(alignment));
    const std::size_t fill = text.size() < width ? width - text.size() : 0;
    if (alignment > 0) {
        out.append(fill, ' ');
    }
    out += text;
    if (alignment < 0) {
        out.append(fill, ' ');
    }
}

}  // namespace

// Doubled braces have no special meaning here. With argument "5", "{{0}}" gives "{5}", while
// FormatComposite gives "{0}".
std::string SubstitutePlaceholders(std::string_view format, const LogArgs& args) {
    std::string out;
    out.reserve(format.size());
    std::size_t pos = 0;
    while (pos < format.size()) {
        if (format[pos] == '{') {
            const auto index = ParseDigits(format, pos + 1, MaxIndexDigits);
            // Only the canonical spelling counts: {01} is not {1}.
            const bool canonical = index && (index->end == pos + 2 || format[pos + 1] != '0');
            if (canonical && index->value < args.size() && index->end < format.size() &&
                format[index->end] == '}') {
                out += args[index->value];
                pos = index->end + 1;
                continue;
            }
        }
        out += format[pos];
        ++pos;
    }
    return out;
}

std::string FormatComposite(std::string_view format, const LogArgs& args) {
    std::string out;
    out.reserve(format.size());
    std::size_t pos = 0;
    while (pos < format.size()) {
        const char c = format[pos];
        const bool doubled = pos + 1 < format.size() && format[pos + 1] == c;
        // Has to be tested before parsing an item, so that "{{0}" prints "{0}" instead of an
        // argument.
        if ((c == '{' || c == '}') && doubled) {
            out += c;
            pos += 2;
            continue;
        }
        if (c == '{') {
            if (const auto item = ParseFormatItem(format, pos, args.size())) {
                const std::string& argument = args[item->index];
                const auto formatted = FormatNumber(argument, item->formatString);
                AppendAligned(out, formatted ? std::string_view(*formatted) : std::string_view(argument),
                              item->alignment);
                pos = item->end;
                continue;
            }
        }
        // After a failed item only its opening brace is copied and scanning resumes at the next
        // character, so a valid item inside it still expands. With the single argument "5",
        // "{9:{0}}" prints "{9:5}".
        out += c;
        ++pos;
    }
    return out;
}

std::string ExceptionFullText(const std::exception& exception) {
    // std::exception is polymorphic, so typeid reports the thrown object's actual class even
    // through this base reference.
    const char* rawName = typeid(exception).name();
    std::string typeName = rawName;
#if defined(__GNUG__)
    int status = 0;
    // The demangler returns memory from malloc, which is why the deleter is std::free. If it
    // fails, the raw name stays in use.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(rawName, nullptr, nullptr, &status), &std::free);
    if (status == 0 && demangled) {
        typeName = demangled.get();
    }
#endif
    return typeName + ": " + exception.what();
}

}  // namespace zarvo
