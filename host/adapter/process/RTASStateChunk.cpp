// The instance's own host chunk: the whole plug-in state as the "Preset"
// XML text with its terminator after the chunk header. Chunks of other
// identifiers are the library's.
#include <cstring>
#include <memory>
#include <vector>

#include "core/serialization/XmlDataObject.h"
#include "host/adapter/process/RTASEffectProcess.h"
#include "host/library/errors/DAEError.h"
#include "plugin/state/PluginStateText.h"

namespace PolluxExt {
namespace RTASPlugin {

namespace {

// The header and the text's terminator.
constexpr int32_t kChunkOverhead = kPlugInChunkHeaderSize + 1;
constexpr const char* kUnreadableState =
    "The \"Tessaly Audio Plugin State\" chunk could not be read; the plug-in state was not changed.";

// The chunk's data as text when its size lies in the accepted range: up to
// its first zero byte, or all of it without one.
bool ReadChunkText(const SFicPlugInChunk& chunk, int32_t maximumSize, std::string& text) {
  if (chunk.fSize < kChunkOverhead || chunk.fSize > maximumSize) return false;
  const size_t count = static_cast<size_t>(chunk.fSize - kPlugInChunkHeaderSize);
  const char* data = reinterpret_cast<const char*>(chunk.fData);
  text.assign(data, strnlen(data, count));
  return true;
}

}  // namespace

bool CRTASEffectProcess::SerializeState(std::string& text) const {
  Pollux::Serialization::CXmlDataObject document("Preset", 0);
  if (!internals_.SerializeChunk(document)) return false;
  char* saved = nullptr;
  if (!document.SaveText(saved) || saved == nullptr) return false;
  std::unique_ptr<char[]> owned(saved);
  const size_t length = std::strlen(saved);
  if (length > static_cast<size_t>(kMaximumStateChunkSize - kChunkOverhead)) return false;
  text.assign(saved, length);
  return true;
}

int32_t CRTASEffectProcess::GetChunkSize(uint32_t chunkID, int32_t* size) {
  if (chunkID != chunkID_) return CEffectProcessMIDI::GetChunkSize(chunkID, size);
  if (size == nullptr) return DAEErrorCode::kNullPointer;
  *size = 0;
  // The text the host is told the size of is the text the next get writes.
  chunkTextValid_ = SerializeState(chunkText_);
  if (chunkTextValid_) *size = static_cast<int32_t>(chunkText_.size()) + kChunkOverhead;
  return 0;
}

int32_t CRTASEffectProcess::GetChunk(uint32_t chunkID, SFicPlugInChunk* chunk) {
  if (chunkID != chunkID_) return CEffectProcessMIDI::GetChunk(chunkID, chunk);
  if (chunk == nullptr) return DAEErrorCode::kNullPointer;
  if (!chunkTextValid_) {
    int32_t size = 0;
    GetChunkSize(chunkID, &size);
  }
  if (!chunkTextValid_) return 0;
  chunk->fSize = static_cast<int32_t>(chunkText_.size()) + kChunkOverhead;
  std::memcpy(chunk->fData, chunkText_.c_str(), chunkText_.size() + 1);
  return 0;
}

int32_t CRTASEffectProcess::SetChunk(uint32_t chunkID, SFicPlugInChunk* chunk) {
  if (chunkID != chunkID_) return CEffectProcessMIDI::SetChunk(chunkID, chunk);
  if (chunk == nullptr) return DAEErrorCode::kNullPointer;
  std::string text;
  Pollux::Serialization::CXmlDataObject document("Preset", 0);
  if (!ReadChunkText(*chunk, kMaximumStateChunkSize, text) ||
      !document.LoadBuffer(text.c_str(), static_cast<int>(text.size())) ||
      !Pollux::Audio::Plugin::IsStateDocument(document)) {
    Report(kUnreadableState);
    return kDamagedChunk;
  }
  // What the reader changes before it fails is undone from the state as it was.
  std::string previous;
  const bool saved = SerializeState(previous);
  if (!internals_.DeSerializeChunk(document)) {
    Pollux::Serialization::CXmlDataObject restore("Preset", 0);
    if (saved && restore.LoadBuffer(previous.c_str(), static_cast<int>(previous.size()))) {
      internals_.DeSerializeChunk(restore);
    }
    Report(kUnreadableState);
    return kDamagedChunk;
  }
  return CEffectProcessMIDI::SetChunk(chunkID, chunk);
}

int32_t CRTASEffectProcess::CompareChunk(SFicPlugInChunk* chunk, uint8_t* equal) {
  const int32_t result = CEffectProcessMIDI::CompareChunk(chunk, equal);
  if (result != 0 || chunk == nullptr || equal == nullptr) return result;
  if (*equal == 0 || chunk->fChunkID != chunkID_) return 0;
  *equal = 0;
  const int32_t count = chunk->fSize - kPlugInChunkHeaderSize;
  if (count <= 0 || chunk->fSize > kMaximumStateChunkSize) return 0;
  // Only a terminated text can be the state's text.
  if (chunk->fData[count - 1] != 0) return 0;
  std::string current;
  if (!SerializeState(current)) return 0;
  const char* stored = reinterpret_cast<const char*>(chunk->fData);
  *equal = std::strlen(stored) == current.size() && std::memcmp(stored, current.data(), current.size()) == 0 ? 1 : 0;
  return 0;
}

}  // namespace RTASPlugin
}  // namespace PolluxExt
