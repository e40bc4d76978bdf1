#pragma once
// Plain settable value holders: Tuple<T, F> and Tuple<T, F, J>, the latter extending the former.

#include <utility>

namespace zarvo {

template <class T, class F, class... J>
class Tuple;

template <class T, class F>
class Tuple<T, F> {
public:
    Tuple() = default;
    Tuple(T first, F second) : First(std::move(first)), Second(std::move(second)) {}

    T First{};
    F Second{};
};

template <class T, class F, class J>
class Tuple<T, F, J> : public Tuple<T, F> {
public:
    Tuple() = default;
    Tuple(T first, F second, J third)
        : Tuple<T, F>(std::move(first), std::move(second)), Third(std::move(third)) {}

    J Third{};
};

}  // namespace zarvo
