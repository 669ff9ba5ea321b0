// The library's COM-style identity: interfaces with interface queries and
// reference counts, and the object base that counts its references and
// answers the IUnknown identifier. Interfaces of an object forward their
// three operations to the object's outer unknown.
#pragma once

#include <unknwn.h>

#include <cstdint>

namespace DOA {

// The host sees every library interface as its IUnknown.
struct IUnknown : ::IUnknown {
  virtual ~IUnknown() = default;
};

struct INondelegatingUnknown {
  virtual HRESULT NonDelegatingQueryInterface(REFIID iid, void** object) = 0;
  virtual ULONG NonDelegatingAddRef() = 0;
  virtual ULONG NonDelegatingRelease() = 0;
  virtual ~INondelegatingUnknown() = default;
};

class CUnknown : public INondelegatingUnknown {
 public:
  // The object is its own outer unknown, or the one given.
  CUnknown();
  explicit CUnknown(INondelegatingUnknown* outer);
  CUnknown(const CUnknown&) = delete;
  CUnknown& operator=(const CUnknown&) = delete;
  ~CUnknown() override;

  // IUnknown's identifier: the object itself with one more reference;
  // anything else: null and E_NOINTERFACE.
  HRESULT NonDelegatingQueryInterface(REFIID iid, void** object) override;
  ULONG NonDelegatingAddRef() override;
  // Deletes the object when the count reaches 0.
  ULONG NonDelegatingRelease() override;

  INondelegatingUnknown* GetOuterUnknown() const { return m_outer; }
  int32_t GetReferenceCount() const { return m_references; }

  // How many objects of the library live.
  static int32_t GetLiveObjectCount();

 private:
  int32_t m_references = 1;
  INondelegatingUnknown* m_outer;
};

// Runs an interface operation, turning every exception into a code: a
// library error (CDAEError, or a bare error value of the object model) its
// own code, anything else -7401.
template <typename Operation>
int32_t CatchAll(Operation operation);

}  // namespace DOA

#include "host/library/errors/DAEError.h"

template <typename Operation>
int32_t DOA::CatchAll(Operation operation) {
  try {
    return operation();
  } catch (const CDAEError& error) {
    return error.GetCode();
  } catch (int16_t code) {
    return code;
  } catch (int32_t code) {
    return code;
  } catch (...) {
    return DAEErrorCode::kUnexpected;
  }
}

// Declares an interface's three IUnknown operations as forwarding to the
// outer unknown (inside a class that derives from DOA::CUnknown).
#define DOA_FORWARD_UNKNOWN                                                                      \
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {                 \
    return GetOuterUnknown()->NonDelegatingQueryInterface(iid, object);                          \
  }                                                                                              \
  ULONG STDMETHODCALLTYPE AddRef() override { return GetOuterUnknown()->NonDelegatingAddRef(); } \
  ULONG STDMETHODCALLTYPE Release() override { return GetOuterUnknown()->NonDelegatingRelease(); }
