// Commands: an object bound to one of its member functions, the universal
// callback type. Commands own nothing they point to and copy by value.
//
// The member function may be declared by any accessible base of the object's
// class, virtual bases included:
//   TCommand<CView> refresh(this, &CView::Refresh);
//   provider.AddListener(refresh);
#pragma once

#include <cstring>
#include <exception>
#include <type_traits>
#include <utility>

namespace Pollux {
namespace Core {

class ICommand {
 public:
  virtual void Execute() = 0;
  virtual ~ICommand() = default;
};

template <class A>
class TIArgCommand {
 public:
  virtual void Execute(A argument) = 0;
  virtual ~TIArgCommand() = default;
};

template <class R>
class TIReturnCommand {
 public:
  virtual R Execute() = 0;
  virtual ~TIReturnCommand() = default;
};

template <class R, class A>
class TIArgReturnCommand {
 public:
  virtual R Execute(A argument) = 0;
  virtual ~TIArgReturnCommand() = default;
};

namespace Detail {

// An object pointer already converted to the class that declares the member
// function, and the member function pointer, kept as bytes so that one type
// serves every declaring class. Trivially copyable.
template <class R, class... A>
class TBoundMember {
 public:
  TBoundMember() = default;

  template <class U>
  TBoundMember(U* object, R (U::*member)(A...)) {
    Bind<U>(object, member);
  }
  template <class U>
  TBoundMember(const U* object, R (U::*member)(A...) const) {
    Bind<const U>(object, member);
  }

  bool IsBound() const { return m_invoke != nullptr && m_object != nullptr; }

  R Call(A... arguments) const { return m_invoke(m_object, m_member, std::forward<A>(arguments)...); }

 private:
  struct Probe {
    virtual ~Probe() = default;
    void Member() {}
  };
  using Invoker = R (*)(void*, const unsigned char*, A...);

  template <class U, class M>
  void Bind(U* object, M member) {
    static_assert(sizeof(M) <= sizeof(m_member), "member function pointer too large");
    static_assert(std::is_trivially_copyable<M>::value, "member function pointers are trivially copyable");
    m_object = const_cast<void*>(static_cast<const void*>(object));
    std::memcpy(m_member, &member, sizeof(M));
    m_invoke = &Invoke<U, M>;
  }

  template <class U, class M>
  static R Invoke(void* object, const unsigned char* bytes, A... arguments) {
    M member;
    std::memcpy(&member, bytes, sizeof(M));
    return (static_cast<U*>(object)->*member)(std::forward<A>(arguments)...);
  }

  void* m_object = nullptr;
  Invoker m_invoke = nullptr;
  alignas(void (Probe::*)()) unsigned char m_member[2 * sizeof(void(Probe::*)())] = {};
};

// What an unbound command returns.
template <class R>
R UnboundResult() {
  if constexpr (std::is_void<R>::value) {
    return;
  } else if constexpr (std::is_default_constructible<R>::value) {
    return R();
  } else {
    std::terminate();
  }
}

}  // namespace Detail

// Calls a member function without argument or result. A default-constructed
// command does nothing.
template <class T>
class TCommand : public virtual ICommand {
 public:
  TCommand() = default;
  template <class U>
  TCommand(T* object, void (U::*member)()) : m_object(object), m_call(static_cast<U*>(object), member) {}
  template <class U>
  TCommand(T* object, void (U::*member)() const) : m_object(object), m_call(static_cast<const U*>(object), member) {}

  void Execute() override {
    if (m_call.IsBound()) m_call.Call();
  }
  T* GetObject() const { return m_object; }

 private:
  T* m_object = nullptr;
  Detail::TBoundMember<void> m_call;
};

// Calls a member function taking an A.
template <class T, class A>
class TArgCommand : public virtual TIArgCommand<A> {
 public:
  using ArgumentType = A;

  TArgCommand() = default;
  template <class U>
  TArgCommand(T* object, void (U::*member)(A)) : m_object(object), m_call(static_cast<U*>(object), member) {}

  void Execute(A argument) override {
    if (m_call.IsBound()) m_call.Call(std::forward<A>(argument));
  }
  T* GetObject() const { return m_object; }

 private:
  T* m_object = nullptr;
  Detail::TBoundMember<void, A> m_call;
};

// Calls a const member function taking an A on a const object.
template <class T, class A>
class TConstArgCommand : public virtual TIArgCommand<A> {
 public:
  using ArgumentType = A;

  TConstArgCommand() = default;
  template <class U>
  TConstArgCommand(const T* object, void (U::*member)(A) const)
      : m_object(object), m_call(static_cast<const U*>(object), member) {}

  void Execute(A argument) override {
    if (m_call.IsBound()) m_call.Call(std::forward<A>(argument));
  }
  const T* GetObject() const { return m_object; }

 private:
  const T* m_object = nullptr;
  Detail::TBoundMember<void, A> m_call;
};

// A plain command that runs an argument command with a stored argument.
// Arguments passed by const reference are stored by value.
template <class C>
class TArgCommandWrapper : public virtual ICommand {
 public:
  using ArgumentType = typename C::ArgumentType;
  using StoredType = std::conditional_t<std::is_lvalue_reference<ArgumentType>::value &&
                                            std::is_const<std::remove_reference_t<ArgumentType>>::value &&
                                            std::is_copy_constructible<std::decay_t<ArgumentType>>::value &&
                                            !std::is_abstract<std::decay_t<ArgumentType>>::value,
                                        std::decay_t<ArgumentType>, ArgumentType>;

  TArgCommandWrapper(const C& command, StoredType argument)
      : m_command(command), m_argument(std::forward<StoredType>(argument)) {}

  void Execute() override { m_command.Execute(m_argument); }

 private:
  C m_command;
  StoredType m_argument;
};

// Calls a member function without argument and returns its result.
template <class T, class R>
class TReturnCommand : public virtual TIReturnCommand<R> {
 public:
  TReturnCommand() = default;
  template <class U>
  TReturnCommand(T* object, R (U::*member)()) : m_object(object), m_call(static_cast<U*>(object), member) {}
  template <class U>
  TReturnCommand(T* object, R (U::*member)() const) : m_object(object), m_call(static_cast<const U*>(object), member) {}

  R Execute() override { return m_call.IsBound() ? m_call.Call() : Detail::UnboundResult<R>(); }
  T* GetObject() const { return m_object; }

 private:
  T* m_object = nullptr;
  Detail::TBoundMember<R> m_call;
};

// Calls a member function taking an A and returns its result.
template <class T, class R, class A>
class TArgReturnCommand : public virtual TIArgReturnCommand<R, A> {
 public:
  using ArgumentType = A;

  TArgReturnCommand() = default;
  template <class U>
  TArgReturnCommand(T* object, R (U::*member)(A)) : m_object(object), m_call(static_cast<U*>(object), member) {}
  template <class U>
  TArgReturnCommand(T* object, R (U::*member)(A) const)
      : m_object(object), m_call(static_cast<const U*>(object), member) {}

  R Execute(A argument) override {
    return m_call.IsBound() ? m_call.Call(std::forward<A>(argument)) : Detail::UnboundResult<R>();
  }
  T* GetObject() const { return m_object; }

 private:
  T* m_object = nullptr;
  Detail::TBoundMember<R, A> m_call;
};

}  // namespace Core
}  // namespace Pollux
