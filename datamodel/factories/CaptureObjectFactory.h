#pragma once

// Capture-object factories: capture objects shared between threads whose
// reading hands out a new copy of the current value, owned by the reader
// (so that the reader never holds a value another thread may replace).

#include <cstring>

#include "core/events/ValueChangedEventProvider.h"
#include "core/objects/Capture.h"
#include "dsp/descriptions/CurveInfo.h"
#include "dsp/descriptions/CustomPropertyInfo.h"
#include "dsp/descriptions/StringInfo.h"
#include "dsp/descriptions/SurfaceInfo.h"
#include "math/functions/FunctionInterfaces.h"

namespace Pollux {
namespace DataModel {

// The owned copy of a value of type T and how it is made and destroyed: a
// new[] text for T = const char* (null stays null), a clone for T = const X&.
template <class T>
struct TFactoryCopy;

template <>
struct TFactoryCopy<const char*> {
  using Owned = char*;
  static Owned Copy(const char* text) {
    if (text == nullptr) return nullptr;
    const std::size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
  }
  static void Destroy(Owned copy) { delete[] copy; }
};

template <class X>
struct TFactoryCopy<const X&> {
  using Owned = X*;
  static Owned Copy(const X& value) { return value.Clone(); }
  static void Destroy(Owned copy) { delete copy; }
};

// A copy of a description's default value, owned by the caller.
inline char* CopyDefaultValue(const Objects::IConstStringInfo& info) {
  return TFactoryCopy<const char*>::Copy(info.GetDefaultValue());
}
template <class IInfo>
auto CopyDefaultValue(const IInfo& info) -> decltype(info.GetDefaultValue().Clone()) {
  return info.GetDefaultValue().Clone();
}

template <class T>
class TIConstValueFactory : public virtual Core::IValueChangedEventProvider {
 public:
  // A new copy of the current value; the caller owns it (TFactoryCopy<T>).
  virtual typename TFactoryCopy<T>::Owned GetValue() const = 0;
};

template <class T>
class TIValueFactory : public virtual TIConstValueFactory<T> {
 public:
  // Stores a copy; the caller keeps its value.
  virtual void SetValue(T value) = 0;
};

template <class T>
class TIConstCaptureValueFactory : public virtual TIConstValueFactory<T>, public virtual Core::IConstCapture {};

template <class T>
class TICaptureValueFactory : public virtual TIValueFactory<T>,
                              public virtual TIConstCaptureValueFactory<T>,
                              public virtual Core::ICapture {};

template <class T, class Info>
class TIConstCaptureObjectFactory : public virtual TIConstCaptureValueFactory<T> {
 public:
  // Both answer the same description.
  virtual const Info& GetInfo() const = 0;
  virtual Info& GetInfo() = 0;
};

template <class T, class Info>
class TICaptureObjectFactory : public virtual TIConstCaptureObjectFactory<T, Info>,
                               public virtual TICaptureValueFactory<T> {};

using IConstStringFactory = TIConstCaptureObjectFactory<const char*, Objects::IConstStringInfo>;
using IStringFactory = TICaptureObjectFactory<const char*, Objects::IConstStringInfo>;
using IConstCurveFactory = TIConstCaptureObjectFactory<const Math::IFunction&, Objects::IConstCurveInfo>;
using ICurveFactory = TICaptureObjectFactory<const Math::IFunction&, Objects::IConstCurveInfo>;
using IConstSurfaceFactory = TIConstCaptureObjectFactory<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
using ISurfaceFactory = TICaptureObjectFactory<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
using IConstPropertyFactory =
    TIConstCaptureObjectFactory<const Objects::IDynamicPropertyValue&, Objects::IConstCustomPropertyInfo>;
using IPropertyFactory =
    TICaptureObjectFactory<const Objects::IDynamicPropertyValue&, Objects::IConstCustomPropertyInfo>;

}  // namespace DataModel
}  // namespace Pollux
