// The message loop whose thread starts with it; one is shared by the process.
#pragma once

#include "core/CriticalSection.h"
#include "core/MessageLoop.h"
#include "core/SingletonInstance.h"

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
