#pragma once

// Thread-safe capture-object factories: the plug-in's input and output
// strings, curves, surfaces and custom properties, shared between the audio
// thread, the plug-in model's thread and the GUI thread.
//
// Every element of one direction shares one lock (given by its collection):
// reads copy the value under it, writes swap it under it, and the events are
// notified after unlocking, on the calling thread.
//
// Output elements (TMTCaptureObjectFactory) hold a copy of a text, or refer
// to the filter's own output object (not owned) until a value is set through
// them. Input elements (TMTRefCountCaptureObjectFactory) hold the value as a
// reference-counted item, so the audio thread takes a new value by taking a
// reference (no copy, no allocation); items that were replaced wait in a
// retired list until no one else holds them, and are freed by a later
// SetValue on the writer's thread.

#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

#include "core/containers/ValueVector.h"
#include "core/containers/Vector.h"
#include "core/events/MTEventProvider.h"
#include "core/objects/Ownership.h"
#include "core/objects/RefCountItem.h"
#include "core/text/CharString.h"
#include "core/threads/Lock.h"
#include "datamodel/factories/CaptureObjectFactory.h"
#include "dsp/descriptions/CopyDescription.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

namespace Detail {

// Takes a lock that may be null for the duration of a scope.
class CScopedOptionalLock {
 public:
  explicit CScopedOptionalLock(Core::ILock* lock) : m_lock(lock) {
    if (m_lock != nullptr) m_lock->Lock();
  }
  ~CScopedOptionalLock() {
    if (m_lock != nullptr) m_lock->Unlock();
  }
  CScopedOptionalLock(const CScopedOptionalLock&) = delete;
  CScopedOptionalLock& operator=(const CScopedOptionalLock&) = delete;

 private:
  Core::ILock* m_lock;
};

// The value of an output element.
template <class T>
class TOutputSlot;

template <>
class TOutputSlot<const char*> {
 public:
  char* Copy() const { return DataModel::TFactoryCopy<const char*>::Copy(m_text.GetCString()); }
  void Store(const char* text) { m_text.SetText(text); }
  // Texts are always copied.
  void Refer(const char* text) { m_text.SetText(text); }

 private:
  Core::CCharString m_text;
};

template <class X>
class TOutputSlot<const X&> {
 public:
  X* Copy() const { return m_object.Get() != nullptr ? m_object->Clone() : nullptr; }
  void Store(const X& value) {
    const X* copy = value.Clone();
    m_object.Set(copy, true);
  }
  void Refer(const X& value) { m_object.Set(&value, false); }

 private:
  Core::TOwnership<const X> m_object;
};

// The items of an input element.
template <class T>
struct TInputItems;

template <>
struct TInputItems<const char*> {
  using Item = Core::RefCountItem<const char*, Core::CCharString>;
  static Core::IRefCountItem<const char*>* Make(const char* text) { return new Item(text); }
  static bool Same(const Core::IRefCountItem<const char*>& held, const char* text) {
    return std::strcmp(held.GetValue(), text != nullptr ? text : "") == 0;
  }
};

// Functions are not compared: only the very object held is the same value.
// Custom properties compare with their own equality.
template <class X>
bool SameValue(const X& held, const X& value) {
  return &held == &value;
}
inline bool SameValue(const DataModel::Objects::IDynamicPropertyValue& held,
                      const DataModel::Objects::IDynamicPropertyValue& value) {
  return held.Equals(value);
}

template <class X>
struct TInputItems<const X&> {
  using Item = Core::RefCountItem<const X&, Core::OwnedPtr<X>>;
  static Core::IRefCountItem<const X&>* Make(const X& value) { return new Item(Core::OwnedPtr<X>(value.Clone())); }
  static bool Same(const Core::IRefCountItem<const X&>& held, const X& value) {
    return SameValue(held.GetValue(), value);
  }
};

}  // namespace Detail

// What input and output elements share: the description, the shared lock,
// the capture gesture, the events and the changed flag.
template <class T, class IInfo, class CInfo>
class TMTCaptureObjectFactoryBase : public virtual DataModel::TICaptureObjectFactory<T, IInfo>,
                                    public virtual Core::ILock {
 public:
  TMTCaptureObjectFactoryBase() = default;
  TMTCaptureObjectFactoryBase(const TMTCaptureObjectFactoryBase&) = delete;
  TMTCaptureObjectFactoryBase& operator=(const TMTCaptureObjectFactoryBase&) = delete;

  const IInfo& GetInfo() const override { return m_info; }
  IInfo& GetInfo() override { return m_info; }
  // Takes a complete copy of a description.
  void SetInfo(const IInfo& info) { Audio::DSP::CopyDescription(m_info, info); }

  Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }
  Core::IEventProvider& GetCapturedEvent() const override { return m_capturedEvent; }
  Core::IEventProvider& GetReleasedEvent() const override { return m_releasedEvent; }
  bool IsCaptured() const override { return m_captured.load(); }

  void Capture() override {
    if (m_captured.exchange(true)) return;
    m_capturedEvent.Notify();
  }
  void Release() override {
    if (!m_captured.exchange(false)) return;
    m_releasedEvent.Notify();
  }

  // The shared lock of the element's direction; nothing when none is set.
  void Lock() override {
    if (m_lock != nullptr) m_lock->Lock();
  }
  void Unlock() override {
    if (m_lock != nullptr) m_lock->Unlock();
  }
  void SetLock(Core::ILock* lock) { m_lock = lock; }
  Core::ILock* GetLock() const { return m_lock; }

  // Set when a new value was stored; the plug-in internals read and clear it
  // under the lock.
  bool IsChanged() const { return m_changed.load(); }
  void SetChanged(bool changed) { m_changed.store(changed); }

  // Notifies the value-changed event (the internals do, after publishing).
  void NotifyValueChanged() { m_valueChanged.Notify(); }

 protected:
  Core::ILock* m_lock = nullptr;
  CInfo m_info;

 private:
  mutable System::CMTEventProvider m_capturedEvent;
  mutable System::CMTEventProvider m_releasedEvent;
  mutable System::CMTEventProvider m_valueChanged;
  std::atomic<bool> m_captured{false};
  std::atomic<bool> m_changed{true};
};

// One output object.
template <class T, class IInfo, class CInfo>
class TMTCaptureObjectFactory : public TMTCaptureObjectFactoryBase<T, IInfo, CInfo> {
 public:
  using Owned = typename DataModel::TFactoryCopy<T>::Owned;

  Owned GetValue() const override {
    Owned copy;
    {
      Detail::CScopedOptionalLock lock(this->m_lock);
      copy = m_value.Copy();
    }
    return copy != nullptr ? copy : DataModel::CopyDefaultValue(this->m_info);
  }

  // Stores a copy under the lock, flags the change, then notifies.
  void SetValue(T value) override {
    {
      Detail::CScopedOptionalLock lock(this->m_lock);
      m_value.Store(value);
      this->SetChanged(true);
    }
    this->NotifyValueChanged();
  }

  // Makes the element refer to the filter's output object (a text is
  // copied); an object the element owned is destroyed. The caller holds the
  // lock; nothing is flagged or notified.
  void ReferTo(T value) { m_value.Refer(value); }

 private:
  Detail::TOutputSlot<T> m_value;
};

// One input object.
template <class T, class IInfo, class CInfo>
class TMTRefCountCaptureObjectFactory : public TMTCaptureObjectFactoryBase<T, IInfo, CInfo> {
  using Items = Detail::TInputItems<T>;

 public:
  using Owned = typename DataModel::TFactoryCopy<T>::Owned;
  using Item = Core::IRefCountItem<T>;

  TMTRefCountCaptureObjectFactory() = default;
  ~TMTRefCountCaptureObjectFactory() override {
    if (m_current != nullptr) m_current->Release();
    for (Item* item : m_retired) item->Release();
  }

  Owned GetValue() const override {
    Owned copy = nullptr;
    bool held = false;
    {
      Detail::CScopedOptionalLock lock(this->m_lock);
      if (m_current != nullptr) {
        held = true;
        copy = DataModel::TFactoryCopy<T>::Copy(m_current->GetValue());
      }
    }
    return held ? copy : DataModel::CopyDefaultValue(this->m_info);
  }

  // A value equal to the current one (texts by content, custom properties
  // by their own equality, functions only when it is the held object)
  // changes and notifies nothing. Retired items nobody else holds are freed.
  void SetValue(T value) override {
    bool isNew;
    Item* item = nullptr;
    {
      Detail::CScopedOptionalLock lock(this->m_lock);
      isNew = m_current == nullptr || !Items::Same(*m_current, value);
    }
    // The new item is made outside the lock: value may be large.
    if (isNew) item = Items::Make(value);
    {
      Detail::CScopedOptionalLock lock(this->m_lock);
      if (isNew) {
        if (m_current != nullptr) m_retired.push_back(m_current);
        m_current = item;
        this->SetChanged(true);
      }
      for (auto it = m_retired.begin(); it != m_retired.end();) {
        if ((*it)->GetRefCount() == 1) {
          (*it)->Release();
          it = m_retired.erase(it);
        } else {
          ++it;
        }
      }
    }
    if (isNew) this->NotifyValueChanged();
  }

  // The current item, or null; the caller holds the lock and takes its own
  // reference if it keeps the item.
  Item* GetCurrentItem() const { return m_current; }
  int GetRetiredCount() const { return static_cast<int>(m_retired.size()); }

 private:
  Item* m_current = nullptr;
  std::vector<Item*> m_retired;
};

// The input elements of one kind, built from their descriptions: each holds
// a copy of its description and starts at its default value.
template <class T, class IInfo, class CInfo>
class TMTRefCountCaptureObjectFactories
    : public virtual Containers::IVector<DataModel::TICaptureObjectFactory<T, IInfo>> {
 public:
  using Element = TMTRefCountCaptureObjectFactory<T, IInfo, CInfo>;
  using Interface = DataModel::TICaptureObjectFactory<T, IInfo>;

  TMTRefCountCaptureObjectFactories(const Containers::IConstVector<IInfo>& infos, Core::ILock* lock) {
    const int count = infos.GetCount();
    for (int i = 0; i < count; ++i) {
      std::unique_ptr<Element> element(new Element);
      if (const IInfo* info = infos.GetAt(i)) element->SetInfo(*info);
      element->SetValue(element->GetInfo().GetDefaultValue());
      element->SetLock(lock);
      m_elements.push_back(std::move(element));
    }
  }

  int GetCount() const override { return static_cast<int>(m_elements.size()); }
  const Interface* GetAt(int index) const override { return InRange(index) ? m_elements[index].get() : nullptr; }
  Interface* GetAt(int index) override { return InRange(index) ? m_elements[index].get() : nullptr; }
  Element& GetElement(int index) { return *m_elements[index]; }

 private:
  bool InRange(int index) const { return index >= 0 && index < GetCount(); }

  std::vector<std::unique_ptr<Element>> m_elements;
};

// The output elements of one kind: each refers to the filter's output value
// of the same index and starts flagged as changed.
template <class T, class IInfo, class CInfo>
class TConstMTCaptureObjectFactories
    : public virtual Containers::IVector<DataModel::TIConstCaptureObjectFactory<T, IInfo>> {
 public:
  using Element = TMTCaptureObjectFactory<T, IInfo, CInfo>;
  using Interface = DataModel::TIConstCaptureObjectFactory<T, IInfo>;

  // values may hold fewer entries than infos: the elements without one keep
  // reading their description's default.
  TConstMTCaptureObjectFactories(const Containers::IConstVector<IInfo>& infos,
                                 const Containers::IConstValueVector<T>& values, Core::ILock* lock) {
    const int count = infos.GetCount();
    for (int i = 0; i < count; ++i) {
      std::unique_ptr<Element> element(new Element);
      if (const IInfo* info = infos.GetAt(i)) element->SetInfo(*info);
      if (i < values.GetCount()) element->ReferTo(values.GetValue(i));
      element->SetChanged(true);
      element->SetLock(lock);
      m_elements.push_back(std::move(element));
    }
  }

  int GetCount() const override { return static_cast<int>(m_elements.size()); }
  const Interface* GetAt(int index) const override {
    return index >= 0 && index < GetCount() ? m_elements[index].get() : nullptr;
  }
  // The elements are read-only views; the writable access serves lists
  // that hand them out.
  Interface* GetAt(int index) override { return index >= 0 && index < GetCount() ? m_elements[index].get() : nullptr; }
  Element& GetElement(int index) { return *m_elements[index]; }

 private:
  std::vector<std::unique_ptr<Element>> m_elements;
};

using CMTStringFactory =
    TMTCaptureObjectFactory<const char*, DataModel::Objects::IConstStringInfo, DataModel::Objects::CStringInfo>;
using CMTCurveFactory = TMTCaptureObjectFactory<const Math::IFunction&, DataModel::Objects::IConstCurveInfo,
                                                DataModel::Objects::CCurveInfo>;
using CMTSurfaceFactory = TMTCaptureObjectFactory<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo,
                                                  DataModel::Objects::CSurfaceInfo>;
using CMTPropertyFactory =
    TMTCaptureObjectFactory<const DataModel::Objects::IDynamicPropertyValue&,
                            DataModel::Objects::IConstCustomPropertyInfo, DataModel::Objects::CCustomPropertyInfo>;
using CMTRefCountStringFactory =
    TMTRefCountCaptureObjectFactory<const char*, DataModel::Objects::IConstStringInfo, DataModel::Objects::CStringInfo>;
using CMTRefCountCurveFactory =
    TMTRefCountCaptureObjectFactory<const Math::IFunction&, DataModel::Objects::IConstCurveInfo,
                                    DataModel::Objects::CCurveInfo>;
using CMTRefCountSurfaceFactory =
    TMTRefCountCaptureObjectFactory<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo,
                                    DataModel::Objects::CSurfaceInfo>;
using CMTRefCountPropertyFactory = TMTRefCountCaptureObjectFactory<const DataModel::Objects::IDynamicPropertyValue&,
                                                                   DataModel::Objects::IConstCustomPropertyInfo,
                                                                   DataModel::Objects::CCustomPropertyInfo>;

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
