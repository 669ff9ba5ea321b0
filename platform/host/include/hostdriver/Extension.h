// Driving the host extension stand-in (DigiExt.dll): resource files, blocks and
// event waits, with what the plug-in asked of them.
#pragma once

#include "DigiExt.h"

#include <cstdint>
#include <string>
#include <vector>

namespace HostTestDriver {

// Opening a resource file answers this error instead of opening it (0: open
// normally, the default).
void SetResourceOpenResult(OSErr result);

// Opening the resource file at path (by path, or by a specification naming
// it without ".rsr") reads the file at readPath instead; the file is still
// known by path. An empty readPath ends the redirection.
void RedirectResourceFile(const std::string& path, const std::string& readPath);

// Resource files the plug-in has open, by the path it gave, and one resource's
// data as the plug-in's callback left it; false when not there.
std::vector<std::string> OpenResourceFiles();
struct HeldResource {
  OSType type;
  int16_t id;
  std::string name;
  std::vector<uint8_t> data;
  int32_t conversionAnswer;  // what the byte-order callback answered for it
};
bool ResourcesOf(const std::string& path, std::vector<HeldResource>& resources);

// A resource file's opens not yet closed (the path's one and each by
// reference; 0 when not open), and the current file (0: the host's own).
int OpenCountOf(const std::string& path);
int16_t CurrentResourceFileReference();
// Successful resource file opens so far, by path or by reference, each one
// counted even when the file was open already.
int ResourceFileOpens();
// Resource handles handed out and neither given back nor detached.
int LiveResourceHandleCount();

// Block allocation fails while this is set.
void FailBlockAllocation(bool fail);
// Blocks allocated and not yet freed.
int LiveBlockCount();
// The number of blocks marked for a request (the operation of ordinal 6057).
int PreparedRequestBlockCount();

// How many times the plug-in let the host run (the event wait).
int EventWaitCount();

// While the virtual clock runs, each read of the host's time counter
// (ordinal 6526) first moves it on by this much (0, the default: not at all),
// so that a wait measured in host ticks ends.
void AdvanceClockOnEachTimeCounterRead(uint32_t milliseconds);

// The messages shown in the host's debugger, as texts.
std::vector<std::string> DebuggerMessages();

// The keys the keyboard map shows down (key codes 0-127; none by default).
void SetKeyDown(int keyCode, bool down);

// Pointers the host handed out and the plug-in has not given back, and how
// many pointers the plug-in gave back (any pointer it passed, ours or not).
int LivePointerCount();
int DisposedPointerCount();

// Back to the defaults above (keys up, scratch area zeroed, counts 0, the time
// counter moving no clock on); open resource files stay open, redirections
// stay and handed-out pointers stay valid.
void ResetExtension();

}  // namespace HostTestDriver
