#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>

namespace engine {

// The parameters of a lambda, function object or function pointer with one call signature, for
// registrations written as lambdas.
template <class F>
struct CallableTraits : CallableTraits<decltype(&F::operator())> {};
template <class L, class R, class... A>
struct CallableTraits<R (L::*)(A...) const> {
  using Parameters = std::tuple<A...>;
  static constexpr std::size_t kArity = sizeof...(A);
};
template <class L, class R, class... A>
struct CallableTraits<R (L::*)(A...)> : CallableTraits<R (L::*)(A...) const> {};
template <class R, class... A>
struct CallableTraits<R (*)(A...)> {
  using Parameters = std::tuple<A...>;
  static constexpr std::size_t kArity = sizeof...(A);
};

template <class F, std::size_t I>
using CallableParameter = std::tuple_element_t<I, typename CallableTraits<std::decay_t<F>>::Parameters>;

}  // namespace engine
