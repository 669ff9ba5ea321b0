// How deep the items of one kind are being built inside each other on the
// current thread: each scope counts one level while it lives. Kind keeps
// the counts of different kinds apart.
#pragma once

namespace Pollux {
namespace AppEngine {

template <class Kind>
class TNestingScope {
 public:
  TNestingScope() { ++Depth(); }
  ~TNestingScope() { --Depth(); }
  TNestingScope(const TNestingScope&) = delete;
  TNestingScope& operator=(const TNestingScope&) = delete;

  // The levels open on this thread.
  static int Current() { return Depth(); }

 private:
  static int& Depth() {
    thread_local int depth = 0;
    return depth;
  }
};

}  // namespace AppEngine
}  // namespace Pollux
