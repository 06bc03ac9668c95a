// Paired lists: two configured lists whose entries belong together by position (Indicators
// and Values, References and Comparisons). A rule's first execution trims the leading list to
// the length of the paired one; every walk over the pairs is still bounded by both lists,
// because a list can change afterwards (edited by a tool, or restored from a graph written
// with other lengths), and an entry past the shorter list has no partner to read.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>

#include "engine/extensions.h"

namespace ZeltCardKeloGame {

// The number of positions the two lists share: 0 when either is absent.
template <class A, class B>
std::size_t PairedCount(const std::optional<A>& Leading, const std::optional<B>& Paired) {
  if (!Leading || !Paired) return 0;
  return std::min(Leading->size(), Paired->size());
}

// Shortens Leading to the length of Paired when both are present; never lengthens it.
template <class A, class B>
void TrimPaired(std::optional<A>& Leading, const std::optional<B>& Paired) {
  if (Leading && Paired) Extensions::AdaptRange(*Leading, *Paired);
}

}  // namespace ZeltCardKeloGame
