#pragma once

// Capture value wrappers: one value of an ordinary object (its owner),
// published as a parameter capture object with a description of its own.
// The value is never stored: every read calls the owner's getter and every
// write its setter, converted from and to double (WrapperConversions.h);
// the description's range is not applied, limiting is the owner's business.
//
// The wrapper re-raises the source events it is given (value changed,
// captured, released; each may be null) as its own. Without a source
// value-changed event it announces its own writes instead. Disconnect cuts
// it from the owner and the events for good: reads then give the
// description's default. A null owner makes a wrapper disconnected from the
// start. The wrapper never owns its owner, which must outlive it unless it
// is disconnected first. Single-threaded, except that source notifications
// run the wrapper's listeners on whatever thread raises them.
//
// Bound operations are member functions of the owner or of any of its bases
// (const or not); the capture and release operations may be null.

#include <cstddef>
#include <memory>
#include <type_traits>

#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "datamodel/capture/CaptureKinds.h"
#include "datamodel/wrappers/MemberBinding.h"
#include "datamodel/wrappers/WrapperConversions.h"

namespace Pollux {
namespace DataModel {

// The events, the description, the capture flag and the connection that
// every wrapper shares; T and IInfo/CInfo as the published capture object.
template <class T, class IInfo, class CInfo>
class TCaptureValueWrapperCore : public virtual TIConstCaptureObjectWrapper<T, IInfo> {
 public:
  TCaptureValueWrapperCore(const TCaptureValueWrapperCore&) = delete;
  TCaptureValueWrapperCore& operator=(const TCaptureValueWrapperCore&) = delete;

  const IInfo& GetInfo() const override { return m_info; }
  IInfo& GetInfo() override { return m_info; }
  // The wrapper's own description, for its creator to fill.
  CInfo& GetWrapperInfo() { return m_info; }

  Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }
  Core::IEventProvider& GetCapturedEvent() const override { return m_capturedEvent; }
  Core::IEventProvider& GetReleasedEvent() const override { return m_releasedEvent; }
  bool IsCaptured() const override { return m_captured; }

  // Forgets the owner and the source events; nothing is notified.
  void Disconnect() override {
    DisconnectSources();
    m_bound = false;
    m_captured = false;
  }
  bool IsConnected() const { return m_bound; }

 protected:
  TCaptureValueWrapperCore(bool bound, Core::IEventProvider* sourceValueChanged, Core::IEventProvider* sourceCaptured,
                           Core::IEventProvider* sourceReleased)
      : m_bound(bound),
        m_onSourceValueChanged(this, &TCaptureValueWrapperCore::OnSourceValueChanged),
        m_onSourceCaptured(this, &TCaptureValueWrapperCore::OnSourceCaptured),
        m_onSourceReleased(this, &TCaptureValueWrapperCore::OnSourceReleased) {
    if (!bound) return;
    m_sourceCaptured = sourceCaptured;
    m_sourceReleased = sourceReleased;
    m_sourceValueChanged = sourceValueChanged;
    if (m_sourceCaptured != nullptr) m_sourceCaptured->AppendListener(m_onSourceCaptured);
    if (m_sourceReleased != nullptr) m_sourceReleased->AppendListener(m_onSourceReleased);
    if (m_sourceValueChanged != nullptr) m_sourceValueChanged->AppendListener(m_onSourceValueChanged);
  }
  ~TCaptureValueWrapperCore() override { DisconnectSources(); }

  bool HasSourceValueChanged() const { return m_sourceValueChanged != nullptr; }
  bool HasSourceCaptured() const { return m_sourceCaptured != nullptr; }
  bool HasSourceReleased() const { return m_sourceReleased != nullptr; }
  void NotifyValueChanged() { m_valueChanged.Notify(); }
  // The wrapper's own gesture: each transition notifies once.
  void CaptureLocally() {
    if (m_captured) return;
    m_captured = true;
    m_capturedEvent.Notify();
  }
  void ReleaseLocally() {
    if (!m_captured) return;
    m_captured = false;
    m_releasedEvent.Notify();
  }

  CInfo m_info;

 private:
  void DisconnectSources() {
    if (m_sourceCaptured != nullptr) m_sourceCaptured->RemoveListener(m_onSourceCaptured);
    if (m_sourceReleased != nullptr) m_sourceReleased->RemoveListener(m_onSourceReleased);
    if (m_sourceValueChanged != nullptr) m_sourceValueChanged->RemoveListener(m_onSourceValueChanged);
    m_sourceCaptured = m_sourceReleased = m_sourceValueChanged = nullptr;
  }
  // Every source notification is re-raised once, without testing the state.
  void OnSourceValueChanged() { m_valueChanged.Notify(); }
  void OnSourceCaptured() {
    m_captured = true;
    m_capturedEvent.Notify();
  }
  void OnSourceReleased() {
    m_captured = false;
    m_releasedEvent.Notify();
  }

  bool m_bound;
  Core::IEventProvider* m_sourceCaptured = nullptr;
  Core::IEventProvider* m_sourceReleased = nullptr;
  Core::IEventProvider* m_sourceValueChanged = nullptr;
  mutable Core::CEventProvider m_valueChanged;
  mutable Core::CEventProvider m_capturedEvent;
  mutable Core::CEventProvider m_releasedEvent;
  Core::TCommand<TCaptureValueWrapperCore> m_onSourceValueChanged;
  Core::TCommand<TCaptureValueWrapperCore> m_onSourceCaptured;
  Core::TCommand<TCaptureValueWrapperCore> m_onSourceReleased;
  bool m_captured = false;
};

using CParamWrapperCore = TCaptureValueWrapperCore<double, Objects::IConstParamInfo, Objects::CParamInfo>;

// A read-only value of type V (bool, int, an enumeration, float, double).
template <class Owner, class V>
class TConstCaptureValueWrapper : public CParamWrapperCore {
 public:
  template <class Getter>
  TConstCaptureValueWrapper(Owner* owner, Getter getter, Core::IEventProvider* sourceValueChanged,
                            Core::IEventProvider* sourceCaptured, Core::IEventProvider* sourceReleased)
      : CParamWrapperCore(owner != nullptr, sourceValueChanged, sourceCaptured, sourceReleased),
        m_getter(Detail::TBind<V>::Make(owner, getter)) {}

  double GetValue() const override {
    if (!IsConnected() || !m_getter.IsBound()) return m_info.GetDefault();
    return WrappedToDouble<V>(m_getter.Call());
  }

 private:
  Core::Detail::TBoundMember<V> m_getter;
};

// A read-write value: V read, W (bool, int, float or double) written.
template <class Owner, class V, class W = V>
class TCaptureValueWrapper : public TConstCaptureValueWrapper<Owner, V>,
                             public virtual TICaptureObjectWrapper<double, Objects::IConstParamInfo> {
 public:
  template <class Getter, class Setter, class CaptureOp, class ReleaseOp>
  TCaptureValueWrapper(Owner* owner, Getter getter, Setter setter, CaptureOp capture, ReleaseOp release,
                       Core::IEventProvider* sourceValueChanged, Core::IEventProvider* sourceCaptured,
                       Core::IEventProvider* sourceReleased)
      : TConstCaptureValueWrapper<Owner, V>(owner, getter, sourceValueChanged, sourceCaptured, sourceReleased),
        m_setter(Detail::TBind<void, W>::Make(owner, setter)),
        m_capture(Detail::TBind<void>::Make(owner, capture)),
        m_release(Detail::TBind<void>::Make(owner, release)) {}

  void SetValue(double value) override {
    if (this->IsConnected() && m_setter.IsBound()) m_setter.Call(DoubleToWrapped<W>(value));
    if (!this->HasSourceValueChanged()) this->NotifyValueChanged();
  }
  void Capture() override {
    if (m_capture.IsBound() && this->IsConnected()) m_capture.Call();
    if (this->HasSourceCaptured() && m_capture.IsBound()) return;
    this->CaptureLocally();
  }
  void Release() override {
    if (m_release.IsBound() && this->IsConnected()) m_release.Call();
    if (this->HasSourceReleased() && m_release.IsBound()) return;
    this->ReleaseLocally();
  }

 private:
  Core::Detail::TBoundMember<void, W> m_setter;
  Core::Detail::TBoundMember<void> m_capture;
  Core::Detail::TBoundMember<void> m_release;
};

// One int member of a small structure S that the owner returns by value
// (a position, a size, an offset).
template <class Owner, class S>
class TConstCaptureValueSubStructWrapper : public CParamWrapperCore {
 public:
  template <class Getter>
  TConstCaptureValueSubStructWrapper(Owner* owner, Getter getter, int (S::*memberGetter)() const,
                                     Core::IEventProvider* sourceValueChanged, Core::IEventProvider* sourceCaptured,
                                     Core::IEventProvider* sourceReleased)
      : CParamWrapperCore(owner != nullptr, sourceValueChanged, sourceCaptured, sourceReleased),
        m_getter(Detail::TBind<S>::Make(owner, getter)),
        m_memberGetter(memberGetter) {}

  double GetValue() const override {
    if (!IsConnected() || !m_getter.IsBound() || m_memberGetter == nullptr) return m_info.GetDefault();
    const S copy = m_getter.Call();
    return static_cast<double>((copy.*m_memberGetter)());
  }

 protected:
  Core::Detail::TBoundMember<S> m_getter;

 private:
  int (S::*m_memberGetter)() const;
};

// Writes only the published member: the setter gets the structure the
// getter returned with that member replaced. SetArg is the setter's
// parameter type (S or const S&).
template <class Owner, class S, class SetArg = const S&>
class TCaptureValueSubStructWrapper : public TConstCaptureValueSubStructWrapper<Owner, S>,
                                      public virtual TICaptureObjectWrapper<double, Objects::IConstParamInfo> {
 public:
  template <class Getter, class Setter, class CaptureOp, class ReleaseOp>
  TCaptureValueSubStructWrapper(Owner* owner, Getter getter, Setter setter, int (S::*memberGetter)() const,
                                void (S::*memberSetter)(int), CaptureOp capture, ReleaseOp release,
                                Core::IEventProvider* sourceValueChanged, Core::IEventProvider* sourceCaptured,
                                Core::IEventProvider* sourceReleased)
      : TConstCaptureValueSubStructWrapper<Owner, S>(owner, getter, memberGetter, sourceValueChanged, sourceCaptured,
                                                     sourceReleased),
        m_memberSetter(memberSetter),
        m_setter(Detail::TBind<void, SetArg>::Make(owner, setter)),
        m_capture(Detail::TBind<void>::Make(owner, capture)),
        m_release(Detail::TBind<void>::Make(owner, release)) {}

  void SetValue(double value) override {
    if (this->IsConnected() && m_memberSetter != nullptr && m_setter.IsBound() && this->m_getter.IsBound()) {
      S copy = this->m_getter.Call();
      (copy.*m_memberSetter)(SaturatingTruncate(value));
      m_setter.Call(copy);
    }
    if (!this->HasSourceValueChanged()) this->NotifyValueChanged();
  }
  void Capture() override {
    if (m_capture.IsBound() && this->IsConnected()) m_capture.Call();
    if (this->HasSourceCaptured() && m_capture.IsBound()) return;
    this->CaptureLocally();
  }
  void Release() override {
    if (m_release.IsBound() && this->IsConnected()) m_release.Call();
    if (this->HasSourceReleased() && m_release.IsBound()) return;
    this->ReleaseLocally();
  }

 private:
  void (S::*m_memberSetter)(int);
  Core::Detail::TBoundMember<void, SetArg> m_setter;
  Core::Detail::TBoundMember<void> m_capture;
  Core::Detail::TBoundMember<void> m_release;
};

// A read-only text, with a string description: without an owner, the
// description's default text.
template <class Owner>
class TConstCaptureStringWrapper
    : public TCaptureValueWrapperCore<const char*, Objects::IConstStringInfo, Objects::CStringInfo> {
  using Base = TCaptureValueWrapperCore<const char*, Objects::IConstStringInfo, Objects::CStringInfo>;

 public:
  template <class Getter>
  TConstCaptureStringWrapper(Owner* owner, Getter getter, Core::IEventProvider* sourceValueChanged,
                             Core::IEventProvider* sourceCaptured, Core::IEventProvider* sourceReleased)
      : Base(owner != nullptr, sourceValueChanged, sourceCaptured, sourceReleased),
        m_getter(Detail::TBind<const char*>::Make(owner, getter)) {}

  const char* GetValue() const override {
    if (!IsConnected() || !m_getter.IsBound()) return m_info.GetDefaultValue();
    return m_getter.Call();
  }

 private:
  Core::Detail::TBoundMember<const char*> m_getter;
};

namespace Detail {

template <class... A>
struct TFirstArgument {
  using Type = void;
};
template <class A, class... B>
struct TFirstArgument<A, B...> {
  using Type = std::decay_t<A>;
};

template <class M>
struct TMemberTypes;
template <class R, class U, class... A>
struct TMemberTypes<R (U::*)(A...)> {
  using Result = R;
  using Argument = typename TFirstArgument<A...>::Type;
};
template <class R, class U, class... A>
struct TMemberTypes<R (U::*)(A...) const> {
  using Result = R;
  using Argument = typename TFirstArgument<A...>::Type;
};

}  // namespace Detail

// Creation functions: each makes the wrapper, copies the whole description
// into it, and hands it to the caller, who owns it; when either step fails
// the wrapper is freed and the failure passes on. The value type follows
// from the getter, the written type from the setter's parameter. The
// writable ones take an adapter, a class template deriving from the
// wrapper it is given that adds a rule to SetValue (TAsIs adds none).

template <class Wrapper>
using TAsIs = Wrapper;

namespace Detail {

template <class Wrapper, class Info>
Wrapper* WithDescription(Wrapper* made, const Info& info) {
  std::unique_ptr<Wrapper> wrapper(made);
  wrapper->GetWrapperInfo().CopyFrom(info);
  return wrapper.release();
}

}  // namespace Detail

template <class Owner, class Getter>
TIConstCaptureObjectWrapper<double, Objects::IConstParamInfo>* MakeConstCaptureValueWrapper(
    Owner* owner, const Objects::IConstParamInfo& info, Getter getter, Core::IEventProvider* sourceValueChanged,
    Core::IEventProvider* sourceCaptured = nullptr, Core::IEventProvider* sourceReleased = nullptr) {
  using V = typename Detail::TMemberTypes<Getter>::Result;
  return Detail::WithDescription(
      new TConstCaptureValueWrapper<Owner, V>(owner, getter, sourceValueChanged, sourceCaptured, sourceReleased),
      info);
}

// One int member of the structure the getter returns (a point, size or
// vector), read through memberGetter.
template <class Owner, class Getter>
TIConstCaptureObjectWrapper<double, Objects::IConstParamInfo>* MakeConstCaptureValueSubStructWrapper(
    Owner* owner, const Objects::IConstParamInfo& info, Getter getter,
    int (std::decay_t<typename Detail::TMemberTypes<Getter>::Result>::*memberGetter)() const,
    Core::IEventProvider* sourceValueChanged, Core::IEventProvider* sourceCaptured = nullptr,
    Core::IEventProvider* sourceReleased = nullptr) {
  using S = std::decay_t<typename Detail::TMemberTypes<Getter>::Result>;
  return Detail::WithDescription(new TConstCaptureValueSubStructWrapper<Owner, S>(
                                     owner, getter, memberGetter, sourceValueChanged, sourceCaptured, sourceReleased),
                                 info);
}

template <template <class> class Adapt = TAsIs, class Owner, class Getter, class Setter,
          class CaptureOp = std::nullptr_t, class ReleaseOp = std::nullptr_t>
TICaptureObjectWrapper<double, Objects::IConstParamInfo>* MakeCaptureValueWrapper(
    Owner* owner, const Objects::IConstParamInfo& info, Getter getter, Setter setter, CaptureOp capture = nullptr,
    ReleaseOp release = nullptr, Core::IEventProvider* sourceValueChanged = nullptr,
    Core::IEventProvider* sourceCaptured = nullptr, Core::IEventProvider* sourceReleased = nullptr) {
  using V = typename Detail::TMemberTypes<Getter>::Result;
  using W = typename Detail::TMemberTypes<Setter>::Argument;
  return Detail::WithDescription(new Adapt<TCaptureValueWrapper<Owner, V, W>>(owner, getter, setter, capture, release,
                                                                             sourceValueChanged, sourceCaptured,
                                                                             sourceReleased),
                                 info);
}

// One int member of the structure the getter returns, written through
// memberSetter into a copy of that structure that the setter then takes.
template <template <class> class Adapt = TAsIs, class Owner, class Getter, class Setter,
          class CaptureOp = std::nullptr_t, class ReleaseOp = std::nullptr_t>
TICaptureObjectWrapper<double, Objects::IConstParamInfo>* MakeCaptureValueSubStructWrapper(
    Owner* owner, const Objects::IConstParamInfo& info, Getter getter, Setter setter,
    int (std::decay_t<typename Detail::TMemberTypes<Getter>::Result>::*memberGetter)() const,
    void (std::decay_t<typename Detail::TMemberTypes<Getter>::Result>::*memberSetter)(int),
    CaptureOp capture = nullptr, ReleaseOp release = nullptr, Core::IEventProvider* sourceValueChanged = nullptr,
    Core::IEventProvider* sourceCaptured = nullptr, Core::IEventProvider* sourceReleased = nullptr) {
  using S = std::decay_t<typename Detail::TMemberTypes<Getter>::Result>;
  using SetArg = typename Detail::TMemberTypes<Setter>::Argument;
  using Wrapper = TCaptureValueSubStructWrapper<Owner, S, const SetArg&>;
  return Detail::WithDescription(new Adapt<Wrapper>(owner, getter, setter, memberGetter, memberSetter, capture,
                                                    release, sourceValueChanged, sourceCaptured, sourceReleased),
                                 info);
}

template <class Owner, class Getter>
TIConstCaptureObjectWrapper<const char*, Objects::IConstStringInfo>* MakeConstCaptureStringWrapper(
    Owner* owner, const Objects::IConstStringInfo& info, Getter getter, Core::IEventProvider* sourceValueChanged,
    Core::IEventProvider* sourceCaptured = nullptr, Core::IEventProvider* sourceReleased = nullptr) {
  return Detail::WithDescription(
      new TConstCaptureStringWrapper<Owner>(owner, getter, sourceValueChanged, sourceCaptured, sourceReleased), info);
}

}  // namespace DataModel
}  // namespace Pollux
