// The module that holds the framework: what its window classes are named
// after and what its in-context window event hooks live in.
#pragma once

#include <windows.h>

namespace Pollux {
namespace GUI {

HINSTANCE FrameworkModule();

}  // namespace GUI
}  // namespace Pollux
