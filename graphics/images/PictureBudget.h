// The picture memory one skin may hold: the decoded pictures it takes from
// the picture cache and the pictures its objects keep from draw to draw
// (stretched compositions, buffers, offscreens) share one limit.
//
// A decoded picture is counted once, under its cache key, however many
// elements share it; one that would take the total past the limit is
// refused, and refused again at once whenever it is named later (the
// decoded total never falls while the skin lives). A kept picture is counted
// while it is kept, through a kept-picture account, and given back when it
// shrinks or goes; one that does not fit is not kept (its owner keeps only
// the part a draw shows, for that draw, in a scratch picture of the
// budget's pool: ScratchPictures.h). The first kept picture refused is
// reported once, in the line the owner of the budget set. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

#include "core/geometry/Geometry2D.h"
#include "core/system/MessageLog.h"

namespace Pollux {
namespace Graphics {

class CScratchPictures;

class CPictureBudget {
 public:
  // Twice the largest picture the readers take.
  static constexpr uint64_t kDefaultLimit = uint64_t{512} << 20;

  CPictureBudget();
  explicit CPictureBudget(uint64_t limit);
  CPictureBudget(const CPictureBudget&) = delete;
  CPictureBudget& operator=(const CPictureBudget&) = delete;
  ~CPictureBudget();

  uint64_t GetLimit() const { return m_limit; }
  // The bytes counted now: decoded, kept and scratch pictures.
  uint64_t GetUsed() const { return m_used; }
  bool Fits(uint64_t bytes) const { return bytes <= m_limit && m_used <= m_limit - bytes; }

  // Decoded pictures. Counts the picture under key once; true when it was
  // counted before or fits. A picture that does not fit counts nothing and
  // is refused from now on (false).
  bool Charge(const std::string& key, uint64_t bytes);
  // Refuses the picture under key from now on, without counting it.
  void Refuse(const std::string& key);
  // Counts the refusal when the picture under key was refused before.
  bool IsRefused(const std::string& key);
  // How often a decoded picture was refused.
  int GetRefusals() const { return m_refusals; }

  // Kept pictures. Counts bytes kept; false, counting nothing, when they do
  // not fit (the first such refusal writes the report line).
  bool Keep(uint64_t bytes);
  // Gives back bytes counted by Keep.
  void GiveBack(uint64_t bytes);
  // The bytes of kept pictures counted now, and the most ever counted.
  uint64_t GetKept() const { return m_kept; }
  uint64_t GetPeakKept() const { return m_peakKept; }
  // How often a kept picture was refused.
  int GetKeptRefusals() const { return m_keptRefusals; }
  // Where the first refusal of a kept picture is written, and the line
  // (log not owned; null: nowhere).
  void SetKeptRefusalReport(Core::IMessageLog* log, int type, std::string line);

  // The pool refused pictures are drawn through, made at the first ask.
  CScratchPictures& GetScratchPictures();
  // The bytes of the pool's pictures, counted in GetUsed (never refused:
  // see ScratchPictures.h).
  uint64_t GetScratch() const { return m_scratch; }

 private:
  friend class CScratchPictures;
  // The pool's pictures grew or went.
  void CountScratch(uint64_t added, uint64_t removed);

  uint64_t m_limit = kDefaultLimit;
  uint64_t m_used = 0;
  uint64_t m_kept = 0;
  uint64_t m_scratch = 0;
  uint64_t m_peakKept = 0;
  int m_refusals = 0;
  int m_keptRefusals = 0;
  Core::IMessageLog* m_reportLog = nullptr;
  int m_reportType = Core::IMessageLog::kWarning;
  std::string m_reportLine;
  std::unordered_set<std::string> m_counted;
  std::unordered_set<std::string> m_refused;
  std::unique_ptr<CScratchPictures> m_scratchPictures;
};

// The bytes of a picture of that size and depth (0 for an empty size).
uint64_t PictureBytes(const Core::C2DSize& size, int bitsPerPixel = 32);

// The budget that objects made on this thread while the scope lives count
// their kept pictures against: a skin's builder opens one around the
// objects it makes. Scopes nest; the innermost holds.
class CPictureBudgetScope {
 public:
  // budget may be null: objects made in the scope count against nothing.
  explicit CPictureBudgetScope(std::shared_ptr<CPictureBudget> budget);
  ~CPictureBudgetScope();
  CPictureBudgetScope(const CPictureBudgetScope&) = delete;
  CPictureBudgetScope& operator=(const CPictureBudgetScope&) = delete;

  // The innermost scope's budget on this thread, or null.
  static const std::shared_ptr<CPictureBudget>& Current();

 private:
  std::shared_ptr<CPictureBudget> m_previous;
};

// What one object keeps from draw to draw, counted in the budget current
// where the object was made (none outside every scope: then everything may
// be kept). The account gives its bytes back when it is destroyed.
class CKeptPictureAccount {
 public:
  CKeptPictureAccount() : m_budget(CPictureBudgetScope::Current()) {}
  explicit CKeptPictureAccount(std::shared_ptr<CPictureBudget> budget) : m_budget(std::move(budget)) {}
  ~CKeptPictureAccount() { Release(); }
  CKeptPictureAccount(const CKeptPictureAccount&) = delete;
  CKeptPictureAccount& operator=(const CKeptPictureAccount&) = delete;

  // Whether a picture of that size and depth may be kept: on true it is
  // counted in place of what was counted before; on false what was counted
  // before is given back and nothing is counted (the caller keeps no
  // picture past the draw). Always true without a budget.
  bool Hold(const Core::C2DSize& size, int bitsPerPixel = 32);
  // Whether Hold would hold a picture of that size and depth; counts
  // nothing, refusals included.
  bool Fits(const Core::C2DSize& size, int bitsPerPixel = 32) const;
  // Gives back what is counted.
  void Release();
  uint64_t GetHeld() const { return m_held; }
  const std::shared_ptr<CPictureBudget>& GetBudget() const { return m_budget; }

 private:
  std::shared_ptr<CPictureBudget> m_budget;
  uint64_t m_held = 0;
};

}  // namespace Graphics
}  // namespace Pollux
