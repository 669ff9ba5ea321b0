#include "graphics/images/PictureBudget.h"

namespace Pollux {
namespace Graphics {

bool CPictureBudget::Charge(const std::string& key, uint64_t bytes) {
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

void CPictureBudget::Clear() {
  m_used = 0;
  m_refusals = 0;
  m_counted.clear();
  m_refused.clear();
}

}  // namespace Graphics
}  // namespace Pollux
