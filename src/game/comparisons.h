// The comparison encoding of the rules' and conditions' Comparisons lists: the
// three-way comparison of a current value with a reference value gives -1 (less),
// 0 (equal) or 1 (greater), and a test passes when that result equals the configured
// entry. Any other entry never passes.
#pragma once

namespace ZeltCardKeloGame {

inline int ThreeWay(int Current, int Reference) { return Current < Reference ? -1 : (Current > Reference ? 1 : 0); }

inline bool ComparisonPasses(int Current, int Reference, int Code) { return ThreeWay(Current, Reference) == Code; }

}  // namespace ZeltCardKeloGame
