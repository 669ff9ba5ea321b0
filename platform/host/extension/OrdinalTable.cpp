// The ordinals DigiExt.dll exports, each checked against its declaration.
#include "platform/host/LibraryName.h"
#include "platform/host/extension/DrawingExtension.h"
#include "platform/host/extension/Extension.h"

namespace {

// Builds the table through which the library's functions are found by number instead of by name,
// and registers the library's name when it is loaded. Each row passes through one helper that
// first makes the compiler match the function to its declared pointer type and then erases that
// type, so rows of different signatures fit in one array. The table is defined ahead of the
// registering object, and within one source file that is also the order in which they are
// initialized.
template <typename Proc>
Win32OrdinalExport Export(WORD ordinal, Proc proc) {
  // By this point the function has already been converted to Proc, so a wrong parameter or return
  // type has failed to compile; the casts themselves would accept anything. Going through a plain
  // void function pointer is the usual way to change between unrelated function types without a
  // compiler warning. The address is unchanged, but a caller must cast it back to the matching
  // Proc type before calling, since a call through another type is undefined.
  return {ordinal, reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(proc))};
}

}  // namespace

// C linkage keeps the symbol's name unmangled, and default visibility exports it even when the
// build hides symbols, so it can be looked up by name from outside. A row is identified by its
// ordinal, not its place, so rows can be grouped by subject. The compiler does not notice two rows
// with the same ordinal. The last row, ordinal 0 with a null function, marks the end for a reader
// that has no count; new rows go before it.
extern "C" __attribute__((visibility("default"))) const Win32OrdinalExport Win32StandInOrdinalTable[] = {
    Export<DigiExt::OpenResourceFileProc>(DigiExt::kOpenResourceFile, &HostExtension::OpenResourceFile),
    Export<DigiExt::CloseResourceFileProc>(DigiExt::kCloseResourceFile, &HostExtension::CloseResourceFile),
    Export<DigiExt::CurrentResourceFileProc>(DigiExt::kCurrentResourceFile, &HostExtension::CurrentResourceFile),
    Export<DigiExt::OpenResourceFileBySpecProc>(DigiExt::kOpenResourceFileBySpec,
                                                &HostExtension::OpenResourceFileBySpec),
    Export<DigiExt::UseResourceFileProc>(DigiExt::kUseResourceFile, &HostExtension::UseResourceFile),
    Export<DigiExt::CloseResourceFileByReferenceProc>(DigiExt::kCloseResourceFileByReference,
                                                      &HostExtension::CloseResourceFileByReference),
    Export<DigiExt::GetResourceProc>(DigiExt::kGetResource, &HostExtension::GetResource),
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
    // Graphics and the mouse.
    Export<DigiExt::GetPortProc>(DigiExt::kGetPort, &HostExtension::GetPort),
    Export<DigiExt::SetPortProc>(DigiExt::kSetPort, &HostExtension::SetPort),
    Export<DigiExt::SetOriginProc>(DigiExt::kSetOrigin, &HostExtension::SetOrigin),
    Export<DigiExt::GetPortOriginProc>(DigiExt::kGetPortOrigin, &HostExtension::GetPortOrigin),
    Export<DigiExt::GetWindowFromPortProc>(DigiExt::kGetWindowFromPort, &HostExtension::GetWindowFromPort),
    Export<DigiExt::InvalWindowRectProc>(DigiExt::kInvalWindowRect, &HostExtension::InvalWindowRect),
    Export<DigiExt::GlobalToLocalProc>(DigiExt::kGlobalToLocal, &HostExtension::GlobalToLocal),
    Export<DigiExt::LocalToGlobalProc>(DigiExt::kLocalToGlobal, &HostExtension::LocalToGlobal),
    Export<DigiExt::SetRectProc>(DigiExt::kSetRect, &HostExtension::SetRect),
    Export<DigiExt::SectRectProc>(DigiExt::kSectRect, &HostExtension::SectRect),
    Export<DigiExt::UnionRectProc>(DigiExt::kUnionRect, &HostExtension::UnionRect),
    Export<DigiExt::InsetRectProc>(DigiExt::kInsetRect, &HostExtension::InsetRect),
    Export<DigiExt::PtInRectProc>(DigiExt::kPtInRect, &HostExtension::PtInRect),
    Export<DigiExt::NewRgnProc>(DigiExt::kNewRgn, &HostExtension::NewRgn),
    Export<DigiExt::DisposeRgnProc>(DigiExt::kDisposeRgn, &HostExtension::DisposeRgn),
    Export<DigiExt::RectRgnProc>(DigiExt::kRectRgn, &HostExtension::RectRgn),
    Export<DigiExt::DiffRgnProc>(DigiExt::kDiffRgn, &HostExtension::DiffRgn),
    Export<DigiExt::GetClipProc>(DigiExt::kGetClip, &HostExtension::GetClip),
    Export<DigiExt::SetClipProc>(DigiExt::kSetClip, &HostExtension::SetClip),
    Export<DigiExt::ClipRectProc>(DigiExt::kClipRect, &HostExtension::ClipRect),
    Export<DigiExt::RGBForeColorProc>(DigiExt::kRGBForeColor, &HostExtension::RGBForeColor),
    Export<DigiExt::GetForeColorProc>(DigiExt::kGetForeColor, &HostExtension::GetForeColor),
    Export<DigiExt::RGBBackColorProc>(DigiExt::kRGBBackColor, &HostExtension::RGBBackColor),
    Export<DigiExt::GetBackColorProc>(DigiExt::kGetBackColor, &HostExtension::GetBackColor),
    Export<DigiExt::PenModeProc>(DigiExt::kPenMode, &HostExtension::PenMode),
    Export<DigiExt::TextModeProc>(DigiExt::kTextMode, &HostExtension::TextMode),
    Export<DigiExt::MoveToProc>(DigiExt::kMoveTo, &HostExtension::MoveTo),
    Export<DigiExt::MoveProc>(DigiExt::kMove, &HostExtension::Move),
    Export<DigiExt::LineToProc>(DigiExt::kLineTo, &HostExtension::LineTo),
    Export<DigiExt::LineProc>(DigiExt::kLine, &HostExtension::Line),
    Export<DigiExt::PaintRectProc>(DigiExt::kPaintRect, &HostExtension::PaintRect),
    Export<DigiExt::EraseRectProc>(DigiExt::kEraseRect, &HostExtension::EraseRect),
    Export<DigiExt::GetPlainPatternProc>(DigiExt::kGetPlainPattern, &HostExtension::GetPlainPattern),
    Export<DigiExt::BackPatProc>(DigiExt::kBackPat, &HostExtension::BackPat),
    Export<DigiExt::NewPixPatProc>(DigiExt::kNewPixPat, &HostExtension::NewPixPat),
    Export<DigiExt::GetPixPatProc>(DigiExt::kGetPixPat, &HostExtension::GetPixPat),
    Export<DigiExt::DisposePixPatProc>(DigiExt::kDisposePixPat, &HostExtension::DisposePixPat),
    Export<DigiExt::GetPortBackPixPatProc>(DigiExt::kGetPortBackPixPat, &HostExtension::GetPortBackPixPat),
    Export<DigiExt::SetPortBackPixPatProc>(DigiExt::kSetPortBackPixPat, &HostExtension::SetPortBackPixPat),
    Export<DigiExt::GetMouseProc>(DigiExt::kGetMouse, &HostExtension::GetMouse),
    Export<DigiExt::StillDownProc>(DigiExt::kStillDown, &HostExtension::StillDown),
    {0, nullptr},
};

namespace {

// The single object of this type exists for its constructor's side effect: being a namespace-scope
// object, it is built while the library is loading, without anyone calling in. It has no
// destructor, so nothing is undone here at unload. Keep it below the table, because objects in one
// source file are initialized from top to bottom and the table must come first.
struct NameAtLoad {
  // The second argument is a pointer to the whole array, which has the same address as its first
  // row. It therefore points into this library's own image, pairing the name with the binary that
  // holds the table. The name comes from the shared DigiExt declarations, so it is not spelled a
  // second time here.
  NameAtLoad() { HostStandIn::MapOwnName(DigiExt::kLibraryName, &Win32StandInOrdinalTable); }
} nameAtLoad;

}  // namespace
