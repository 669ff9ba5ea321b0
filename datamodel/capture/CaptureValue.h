#pragma once

// Capture values: observable typed values (value-changed event) that a user's
// edit gesture can bracket (captured and released events). A capture object
// also carries its description (Info: the parameter, curve, surface, string
// or custom-property description of the value).

#include "core/objects/Capture.h"
#include "core/objects/Disconnect.h"
#include "core/objects/Value.h"

namespace Pollux {
namespace DataModel {

template <class T>
class TIConstCaptureValue : public virtual Core::TIConstValue<T>, public virtual Core::IConstCapture {};

template <class T>
class TICaptureValue : public virtual Core::TIValue<T>,
                       public virtual TIConstCaptureValue<T>,
                       public virtual Core::ICapture {};

template <class T, class Info>
class TIConstCaptureObject : public virtual TIConstCaptureValue<T> {
 public:
  // Both answer the same description, alive as long as the object.
  virtual const Info& GetInfo() const = 0;
  virtual Info& GetInfo() = 0;
};

// g++ with AddressSanitizer warns, where MakeCaptureValueWrapper news a
// wrapper, that the constructors of this class reach the TICaptureValue
// virtual base "partly outside array bounds" of the new object: with the
// sanitizer's instrumentation its bounds analysis places that virtual base
// as in a complete object of this class alone, not at the offset the
// wrapper's vtable gives. The access is in bounds (AddressSanitizer, which
// checks it at run time, reports nothing), so only that build is told here
// to keep quiet about it.
#if defined(__GNUC__) && !defined(__clang__) && defined(__SANITIZE_ADDRESS__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif
template <class T, class Info>
class TICaptureObject : public virtual TIConstCaptureObject<T, Info>, public virtual TICaptureValue<T> {};
#if defined(__GNUC__) && !defined(__clang__) && defined(__SANITIZE_ADDRESS__)
#pragma GCC diagnostic pop
#endif

// A capture object that publishes a value held elsewhere; Disconnect cuts it
// from that source for good.
template <class T, class Info>
class TIConstCaptureObjectWrapper : public virtual Core::IDisconnect, public virtual TIConstCaptureObject<T, Info> {};

template <class T, class Info>
class TICaptureObjectWrapper : public virtual TIConstCaptureObjectWrapper<T, Info>,
                               public virtual TICaptureObject<T, Info> {};

}  // namespace DataModel
}  // namespace Pollux
