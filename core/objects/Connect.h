// Objects that can be connected to a source of type T.
#pragma once

namespace Pollux {
namespace Core {

template <class T>
class TIConnect {
 public:
  virtual void Connect(T* source) = 0;
  virtual ~TIConnect() = default;
};

}  // namespace Core
}  // namespace Pollux
