/*
 * Keeps one running byte total under a limit and decides which pictures may still join it. Decoded
 * pictures enter once per key and are not subtracted again, kept pictures enter and leave through
 * an account, and scratch pictures take up room without being tested. Nested scopes swap a
 * thread-local current budget, which a default-made account picks up and holds on to.
 */
#include "graphics/images/PictureBudget.h"

#include "graphics/images/ScratchPictures.h"

namespace Pollux {
namespace Graphics {

CPictureBudget::CPictureBudget() = default;

CPictureBudget::CPictureBudget(uint64_t limit) : m_limit(limit) {}

CPictureBudget::~CPictureBudget() = default;

bool CPictureBudget::Charge(const std::string& key, uint64_t bytes) {
  // Counted keys are accepted before refusals are looked at, so a later Refuse does not make
  // Charge fail for them.
  if (m_counted.count(key) != 0) return true;
  if (IsRefused(key)) return false;
  if (!Fits(bytes)) {
    Refuse(key);
    return false;
  }
  m_counted.insert(key);
  m_used += bytes;
  return true;
}

void CPictureBudget::Refuse(const std::string& key) {
  m_refused.insert(key);
  ++m_refusals;
}

bool CPictureBudget::IsRefused(const std::string& key) {
  if (m_refused.count(key) == 0) return false;
  ++m_refusals;
  return true;
}

bool CPictureBudget::Keep(uint64_t bytes) {
  if (!Fits(bytes)) {
    // The counter rises with or without a log, so a report set after the first refusal is never
    // written.
    if (m_keptRefusals++ == 0 && m_reportLog != nullptr && !m_reportLine.empty())
      m_reportLog->AddMessage(m_reportType, m_reportLine.c_str(), 0);
    return false;
  }
  m_used += bytes;
  m_kept += bytes;
  if (m_kept > m_peakKept) m_peakKept = m_kept;
  return true;
}

void CPictureBudget::GiveBack(uint64_t bytes) {
  if (bytes > m_kept) bytes = m_kept;
  m_kept -= bytes;
  m_used -= bytes;
}

void CPictureBudget::SetKeptRefusalReport(Core::IMessageLog* log, int type, std::string line) {
  m_reportLog = log;
  m_reportType = type;
  m_reportLine = std::move(line);
}

CScratchPictures& CPictureBudget::GetScratchPictures() {
  if (!m_scratchPictures) m_scratchPictures.reset(new CScratchPictures(*this));
  return *m_scratchPictures;
}

void CPictureBudget::CountScratch(uint64_t added, uint64_t removed) {
  if (removed > m_scratch) removed = m_scratch;
  m_scratch = m_scratch - removed + added;
  // Nothing tests the limit here, so m_used can pass m_limit; Fits then fails for every size until
  // enough is removed.
  m_used = m_used - removed + added;
}

uint64_t PictureBytes(const Core::C2DSize& size, int bitsPerPixel) {
  if (size.width <= 0 || size.height <= 0) return 0;
  // Rows are padded to 32 bits, as a DIB section's are.
  const uint64_t rowBytes = (uint64_t(size.width) * uint64_t(bitsPerPixel > 0 ? bitsPerPixel : 32) + 31) / 32 * 4;
  // A 1-bit row 33 pixels wide takes (33 + 31) / 32 * 4 = 8 bytes.
  return rowBytes * uint64_t(size.height);
}

namespace {

std::shared_ptr<CPictureBudget>& CurrentBudget() {
  thread_local std::shared_ptr<CPictureBudget> current;
  return current;
}

}  // namespace

CPictureBudgetScope::CPictureBudgetScope(std::shared_ptr<CPictureBudget> budget)
    : m_previous(std::move(CurrentBudget())) {
  CurrentBudget() = std::move(budget);
}

// Scopes must end in the reverse order of their making, or the wrong budget becomes current.
CPictureBudgetScope::~CPictureBudgetScope() { CurrentBudget() = std::move(m_previous); }

const std::shared_ptr<CPictureBudget>& CPictureBudgetScope::Current() { return CurrentBudget(); }

bool CKeptPictureAccount::Hold(const Core::C2DSize& size, int bitsPerPixel) {
  if (!m_budget) return true;
  const uint64_t bytes = PictureBytes(size, bitsPerPixel);
  if (bytes == m_held) return true;
  // The old bytes go back first, so only the new size has to fit: with 60 of 100 held and nothing
  // else used, 80 is accepted.
  Release();
  if (!m_budget->Keep(bytes)) return false;
  m_held = bytes;
  return true;
}

bool CKeptPictureAccount::Fits(const Core::C2DSize& size, int bitsPerPixel) const {
  if (!m_budget) return true;
  const uint64_t bytes = PictureBytes(size, bitsPerPixel);
  if (bytes == m_held) return true;
  // As Hold counts it: without what is held now.
  const uint64_t limit = m_budget->GetLimit(), used = m_budget->GetUsed() - m_held;
  return bytes <= limit && used <= limit - bytes;
}

void CKeptPictureAccount::Release() {
  if (m_budget && m_held != 0) m_budget->GiveBack(m_held);
  m_held = 0;
}

}  // namespace Graphics
}  // namespace Pollux
