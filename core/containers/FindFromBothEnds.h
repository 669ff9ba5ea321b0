// A linear search that looks at both ends of a sequence in turn, for
// sequences whose items tend to be asked for near an end (children that
// arrive at the end and leave in runs, oldest or newest first).
#pragma once

namespace Pollux {
namespace Containers {

// The first item from either end for which matches(item) holds, looking at
// the last, the first, the last but one, the second, and so on; last when
// none does. Bidirectional iterators.
template <class Iterator, class Predicate>
Iterator FindFromBothEnds(Iterator first, Iterator last, Predicate matches) {
  Iterator back = last;
  while (first != back) {
    if (matches(*--back)) return back;
    if (first == back) break;
    if (matches(*first)) return first;
    ++first;
  }
  return last;
}

}  // namespace Containers
}  // namespace Pollux
