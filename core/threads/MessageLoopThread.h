// The message loop whose thread starts with it; one is shared by the process.
#pragma once

#include "core/threads/CriticalSection.h"
#include "core/threads/MessageLoop.h"
#include "core/objects/SingletonInstance.h"

namespace Pollux {
namespace System {

class CMessageLoopThread : public CMessageLoop {
 public:
  CMessageLoopThread() { Start(); }
};

}  // namespace System

namespace Core {

// The handle through which every plug-in model reaches the shared loop thread.
typedef TSingletonInstance<System::CMessageLoopThread, System::CCriticalSection> CSharedMessageLoopThread;

}  // namespace Core
}  // namespace Pollux
