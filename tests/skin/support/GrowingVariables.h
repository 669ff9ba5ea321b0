// Skin text that grows tenfold at each step through variables: v0 holds
// `letters` letters, and each next variable ten references to the one
// before, so that v<n> stands for letters * 10^n bytes.
#pragma once

#include <cstddef>
#include <string>

namespace Tests {

inline std::string GrowingVariables(int levels, size_t letters = 10) {
  std::string declarations = "<VARIABLE id='v0' value='" + std::string(letters, 'a') + "'/>";
  for (int i = 1; i <= levels; ++i) {
    std::string value;
    for (int k = 0; k < 10; ++k) value += "$v" + std::to_string(i - 1) + "$";
    declarations += "<VARIABLE id='v" + std::to_string(i) + "' value='" + value + "'/>";
  }
  return declarations;
}

}  // namespace Tests
