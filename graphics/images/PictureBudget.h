// The decoded picture memory one skin may hold. Each picture the skin takes
// from the picture cache is counted once, under its cache key, however many
// elements share it; a picture that would take the total past the limit is
// refused, and refused again at once whenever it is named later (the total
// never falls while the skin lives). GUI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

namespace Pollux {
namespace Graphics {

class CPictureBudget {
 public:
  // Twice the largest picture the readers take.
  static constexpr uint64_t kDefaultLimit = uint64_t{512} << 20;

  CPictureBudget() = default;
  explicit CPictureBudget(uint64_t limit) : m_limit(limit) {}

  void SetLimit(uint64_t bytes) { m_limit = bytes; }
  uint64_t GetLimit() const { return m_limit; }
  // The bytes of the pictures counted.
  uint64_t GetUsed() const { return m_used; }
  bool Fits(uint64_t bytes) const { return bytes <= m_limit && m_used <= m_limit - bytes; }

  // Counts the picture under key once; true when it was counted before or
  // fits. A picture that does not fit counts nothing and is refused from now
  // on (false).
  bool Charge(const std::string& key, uint64_t bytes);
  // Refuses the picture under key from now on, without counting it.
  void Refuse(const std::string& key);
  // Counts the refusal when the picture under key was refused before.
  bool IsRefused(const std::string& key);
  // How often a picture was refused since the last Clear.
  int GetRefusals() const { return m_refusals; }

  // Nothing counted or refused (a new skin); the limit stays.
  void Clear();

 private:
  uint64_t m_limit = kDefaultLimit;
  uint64_t m_used = 0;
  int m_refusals = 0;
  std::unordered_set<std::string> m_counted;
  std::unordered_set<std::string> m_refused;
};

}  // namespace Graphics
}  // namespace Pollux
