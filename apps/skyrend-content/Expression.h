#pragma once
// Numbers in shape and sound sources may be written as small expressions over the variables of a
// sprite family ("3 + i % 6", "r * 0.5"), so that families of similar sprites come from one template.

#include <map>
#include <string>
#include <string_view>

namespace skyrend::content {

using Variables = std::map<std::string, double, std::less<>>;

// + - * / % with the usual precedence, unary minus, parentheses, numbers, variables and the functions
// sin(degrees), cos(degrees), floor(x). Throws ContentError on a syntax error or an unknown variable.
double Evaluate(std::string_view text, const Variables& variables);

}  // namespace skyrend::content
