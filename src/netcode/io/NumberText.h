#pragma once
// Number texts of the codec's fixed error messages: fixed-point with a given count of decimals, and the
// general form of a single-precision value (shortest round-trip digits; exponent form below 1E-04 or when the
// value needs more integer digits than max(digits, 9), written "1E+09").

#include <string>

namespace vireo::NumberText {

std::string Fixed(double value, int decimals);
std::string General(float value);

}  // namespace vireo::NumberText
