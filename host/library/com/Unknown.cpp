/*
 * Implements the reference count and identity query behind the library's interfaces, plus a count
 * of live objects that every constructor raises and the destructor lowers.
 */
#include "host/library/com/Unknown.h"

#include <atomic>

namespace {

std::atomic<int32_t> g_liveObjects{0};

// {00000000-0000-0000-C000-000000000046}
constexpr IID kIIDUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

}  // namespace

namespace DOA {

CUnknown::CUnknown() : m_outer(this) { ++g_liveObjects; }

// A null outer falls back to the object itself, so GetOuterUnknown has a target to forward to.
CUnknown::CUnknown(INondelegatingUnknown* outer) : m_outer(outer != nullptr ? outer : this) { ++g_liveObjects; }

CUnknown::~CUnknown() { --g_liveObjects; }

HRESULT CUnknown::NonDelegatingQueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (iid == kIIDUnknown) {
    NonDelegatingAddRef();
    *object = static_cast<INondelegatingUnknown*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG CUnknown::NonDelegatingAddRef() { return static_cast<ULONG>(++m_references); }

// Returns a literal 0 after the delete because m_references no longer exists then.
ULONG CUnknown::NonDelegatingRelease() {
  if (--m_references == 0) {
    delete this;
    return 0;
  }
  return static_cast<ULONG>(m_references);
}

int32_t CUnknown::GetLiveObjectCount() { return g_liveObjects; }

}  // namespace DOA
