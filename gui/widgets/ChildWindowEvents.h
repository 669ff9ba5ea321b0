// The process's part of the filing by which each native widget keeps its
// child windows (WidgetChildIndex.cpp): what any thread may ask or tell
// about another thread's windows, under one lock.
//
// - The windows that carry a widget. A window is entered before its widget's
//   property lets anyone find the widget, and left once the property is
//   gone, so that a thread that is not the window's asks this set, never the
//   window's property, which the window's thread may free meanwhile.
// - The marks other threads leave on such a window when they changed its
//   children where its filing could not see; a mark goes with its window.
// - The process's window events (window created, window given another
//   parent), heard while any widget is attached, which tell a parent of
//   every window that comes under it, whatever its style.
//
// Made by the first attach; given back at library unload, hooks removed
// first, so that no code of the library runs for a window made afterwards.
// What holds is no more than the widgets attached now.
//
// The hooks are set on the thread of the first attach and removed on the
// thread of the last detach, or of the unload. Windows removes a hook only
// on the thread that set it, and with that thread: this holds while the
// widgets live on one thread, as the GUI's do in the host.
#pragma once

#include <windows.h>

#include <cstdint>

namespace Pollux {
namespace GUI {

// At attach, before the window's property is set; the first one starts
// hearing the window events. Answers the serial of the state entered (never
// 0), which the widget gives back below.
uint64_t EnterWidgetWindow(HWND window);
// At detach, once the property is gone: its marks go with it; the last one
// stops hearing the window events, waiting for a procedure running on
// another thread. Nothing when the state entered has been given back.
void LeaveWidgetWindow(HWND window, uint64_t serial);
// Whether the window events have been heard since the widget entered the
// state of that serial: without them no filing can know that it holds every
// child.
bool AreChildWindowEventsHeard(uint64_t serial);
// Whether a window carries a widget now, from the set: what a thread that
// is not the window's may ask in place of its property.
bool IsWidgetWindow(HWND window);
// The children of parent changed on a thread that is not parent's: marked
// when parent carries a widget, else nothing.
void MarkChildWindowsChanged(HWND parent);
// Whether parent was marked since, taking the mark. seen is the caller's
// count of marks looked at, so that a question asked while nothing was
// marked anywhere takes no lock.
bool TakeChildWindowsChanged(HWND parent, uint64_t& seen);
// At library unload: the window events are no longer heard (every hook is
// removed, whatever widgets are still attached, once no procedure of it
// runs on another thread) and the state is given back; a detach afterwards
// finds nothing to leave. While it runs, no other thread may use the
// toolkit at all: no widget attaches, detaches or is asked anything (a
// filing's question included), no window is invalidated through a widget.
// Nothing here checks or enforces that: the module's detach calls it
// relying on the host, which calls nothing of a module it is unloading and
// leaves no thread of its own inside it.
void ReleaseChildWindowEvents();

}  // namespace GUI
}  // namespace Pollux
