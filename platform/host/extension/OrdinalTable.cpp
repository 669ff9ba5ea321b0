// The ordinals DigiExt.dll exports, each checked against its declaration.
#include "platform/host/LibraryName.h"
#include "platform/host/extension/Extension.h"

namespace {

template <typename Proc>
Win32OrdinalExport Export(WORD ordinal, Proc proc) {
  return {ordinal, reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(proc))};
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const Win32OrdinalExport Win32StandInOrdinalTable[] = {
    Export<DigiExt::OpenResourceFileProc>(DigiExt::kOpenResourceFile, &HostExtension::OpenResourceFile),
    Export<DigiExt::CloseResourceFileProc>(DigiExt::kCloseResourceFile, &HostExtension::CloseResourceFile),
    Export<DigiExt::CurrentResourceFileProc>(DigiExt::kCurrentResourceFile, &HostExtension::CurrentResourceFile),
    Export<DigiExt::OpenResourceFileBySpecProc>(DigiExt::kOpenResourceFileBySpec,
                                                &HostExtension::OpenResourceFileBySpec),
    Export<DigiExt::UseResourceFileProc>(DigiExt::kUseResourceFile, &HostExtension::UseResourceFile),
    Export<DigiExt::CloseResourceFileByReferenceProc>(DigiExt::kCloseResourceFileByReference,
                                                      &HostExtension::CloseResourceFileByReference),
    Export<DigiExt::GetNamedResourceProc>(DigiExt::kGetNamedResource, &HostExtension::GetNamedResource),
    Export<DigiExt::GetIndexedResourceProc>(DigiExt::kGetIndexedResource, &HostExtension::GetIndexedResource),
    Export<DigiExt::CountResourcesProc>(DigiExt::kCountResources, &HostExtension::CountResources),
    Export<DigiExt::GetResourceInfoProc>(DigiExt::kGetResourceInfo, &HostExtension::GetResourceInfo),
    Export<DigiExt::ReleaseResourceProc>(DigiExt::kReleaseResource, &HostExtension::ReleaseResource),
    Export<DigiExt::DetachResourceProc>(DigiExt::kDetachResource, &HostExtension::DetachResource),
    Export<DigiExt::TickCountProc>(DigiExt::kTickCount, &HostExtension::TickCount),
    Export<DigiExt::ReadTimeCounterProc>(DigiExt::kReadTimeCounter, &HostExtension::ReadTimeCounter),
    Export<DigiExt::DebuggerMessageProc>(DigiExt::kDebuggerMessage, &HostExtension::DebuggerMessage),
    Export<DigiExt::MakeFileSpecProc>(DigiExt::kMakeFileSpec, &HostExtension::MakeFileSpec),
    Export<DigiExt::CToCountedStringProc>(DigiExt::kCToCountedString, &HostExtension::CToCountedString),
    Export<DigiExt::CountedToCStringProc>(DigiExt::kCountedToCString, &HostExtension::CountedToCString),
    Export<DigiExt::NewBlockProc>(DigiExt::kNewBlock, &HostExtension::NewBlock),
    Export<DigiExt::LockBlockProc>(DigiExt::kLockBlock, &HostExtension::LockBlock),
    Export<DigiExt::UnlockBlockProc>(DigiExt::kUnlockBlock, &HostExtension::UnlockBlock),
    Export<DigiExt::BlockSizeProc>(DigiExt::kBlockSize, &HostExtension::BlockSize),
    Export<DigiExt::FreeBlockProc>(DigiExt::kFreeBlock, &HostExtension::FreeBlock),
    Export<DigiExt::PrepareRequestBlockProc>(DigiExt::kPrepareRequestBlock, &HostExtension::PrepareRequestBlock),
    Export<DigiExt::WaitForEventProc>(DigiExt::kWaitForEvent, &HostExtension::WaitForEvent),
    Export<DigiExt::ReadKeyboardMapProc>(DigiExt::kReadKeyboardMap, &HostExtension::ReadKeyboardMap),
    Export<DigiExt::ScratchAreaProc>(DigiExt::kScratchArea, &HostExtension::ScratchArea),
    Export<DigiExt::DisposePointerProc>(DigiExt::kDisposePointer, &HostExtension::DisposePointer),
    {0, nullptr},
};

namespace {

struct NameAtLoad {
  NameAtLoad() { HostStandIn::MapOwnName(DigiExt::kLibraryName, &Win32StandInOrdinalTable); }
} nameAtLoad;

}  // namespace
