/*
 * Evaluates arithmetic text by recursive descent, computing the value while it reads instead of
 * building a tree. Evaluate hands the text to a Parser, whose Sum calls Product, Product calls
 * Unary and Unary calls Primary, so an operator binds tighter the deeper its method sits;
 * parentheses and function arguments go back up to Sum. The methods share one read position, which
 * only moves forward.
 */
#include "Expression.h"

#include <cctype>
#include <cmath>
#include <numbers>

#include "ContentError.h"

namespace skyrend::content {
namespace {

class Parser {
public:
    // Keeps a view and a reference, not copies, so the text and the variables must outlive the
    // parser; Evaluate uses it as a temporary within one expression.
    Parser(std::string_view text, const Variables& variables) : _text(text), _variables(variables) {}

    double Parse() {
        const double value = Sum();
        SkipSpace();
        if (_at != _text.size()) {
            Fail("unexpected text");
        }
        return value;
    }

private:
    [[noreturn]] void Fail(const char* what) const {
        throw ContentError("expression \"" + std::string(_text) + "\": " + what);
    }

    void SkipSpace() {
        while (_at < _text.size() && std::isspace(static_cast<unsigned char>(_text[_at])) != 0) {
            ++_at;
        }
    }

    // Skips spaces even when the character does not match, so a failed Take may still move the
    // position, but only past white space.
    bool Take(char c) {
        SkipSpace();
        if (_at < _text.size() && _text[_at] == c) {
            ++_at;
            return true;
        }
        return false;
    }

    // The loop folds from the left: "10 - 4 - 3" becomes 6, then 3. Recursing on the right side
    // would give 9.
    double Sum() {
        double value = Product();
        for (;;) {
            if (Take('+')) {
                value += Product();
            } else if (Take('-')) {
                value -= Product();
            } else {
                return value;
            }
        }
    }

    double Product() {
        double value = Unary();
        for (;;) {
            if (Take('*')) {
                value *= Unary();
            } else if (Take('/')) {
                const double divisor = Unary();
                if (divisor == 0.0) {
                    Fail("division by zero");
                }
                value /= divisor;
            } else if (Take('%')) {
                const double divisor = Unary();
                if (divisor == 0.0) {
                    Fail("division by zero");
                }
                // fmod keeps the sign of the left operand: "-1 % 6" gives -1, not 5.
                value = std::fmod(value, divisor);
            } else {
                return value;
            }
        }
    }

    double Unary() {
        if (Take('-')) {
            return -Unary();
        }
        return Primary();
    }

    double Primary() {
        SkipSpace();
        if (Take('(')) {
            const double value = Sum();
            if (!Take(')')) {
                Fail("missing )");
            }
            return value;
        }
        if (_at >= _text.size()) {
            Fail("missing operand");
        }
        const char c = _text[_at];
        if (std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '.') {
            const std::size_t start = _at;
            // Takes digits and dots only, with no sign and no exponent: "1e3" reads as 1, and
            // Parse then refuses the rest as unexpected text.
            while (_at < _text.size() &&
                   (std::isdigit(static_cast<unsigned char>(_text[_at])) != 0 || _text[_at] == '.')) {
                ++_at;
            }
            return std::stod(std::string(_text.substr(start, _at - start)));
        }
        if (std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_') {
            const std::size_t start = _at;
            while (_at < _text.size() &&
                   (std::isalnum(static_cast<unsigned char>(_text[_at])) != 0 || _text[_at] == '_')) {
                ++_at;
            }
            const std::string_view name = _text.substr(start, _at - start);
            // A name is a function only when a parenthesis follows, so a variable may be called
            // "sin" too. The argument is read before the name is checked, so an error inside it is
            // reported first.
            if (Take('(')) {
                const double argument = Sum();
                if (!Take(')')) {
                    Fail("missing )");
                }
                // Angles are in degrees: sin(90) passes pi / 2 on and gives 1.
                constexpr double Radians = std::numbers::pi / 180.0;
                if (name == "sin") {
                    return std::sin(argument * Radians);
                }
                if (name == "cos") {
                    return std::cos(argument * Radians);
                }
                if (name == "floor") {
                    return std::floor(argument);
                }
                Fail("unknown function");
            }
            const auto found = _variables.find(name);
            if (found == _variables.end()) {
                throw ContentError("expression \"" + std::string(_text) + "\": unknown variable " +
                                   std::string(name));
            }
            return found->second;
        }
        Fail("unexpected character");
    }

    std::string_view _text;
    const Variables& _variables;
    std::size_t _at = 0;
};

}  // namespace

double Evaluate(std::string_view text, const Variables& variables) {
    return Parser(text, variables).Parse();
}

}  // namespace skyrend::content
