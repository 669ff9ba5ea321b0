// The children the toolkit looks at while it works out what an invalidation
// reaches, what covers it and what shows through a transparent widget: a
// parent's children are filed by place, so this grows with the children a
// change meets, not with all the children a parent holds. Counted for the
// whole process, in every thread, since the last reset (tests read it).
#pragma once

#include <cstdint>

namespace Pollux {
namespace GUI {

uint64_t CountChildVisits();
void ResetChildVisits();
void AddChildVisits(uint64_t visits);

}  // namespace GUI
}  // namespace Pollux
