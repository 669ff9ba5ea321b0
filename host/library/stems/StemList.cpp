/*
 * Keeps stems in the order they were added and answers port questions by searching them. A stem
 * covers consecutive ports from its first port, one per channel of its format, with a flag byte
 * for each. FindPort turns a port into a position and a channel, and the other port methods build
 * on it. The list owns its stems and deletes them in its destructor.
 */
#include "host/library/stems/StemList.h"

#include <cstring>

#include "host/library/errors/DAEError.h"
#include "host/tdm/DSIUtilities.h"

namespace {

constexpr int32_t kStemPositionOutOfRange = -7103;
constexpr size_t kLongestStemName = sizeof(SFicPlugInStemInfo::fName) - 1;

// A null source gives an empty text, and the result is terminated even when the name is cut.
void CopyStemName(char* to, const char* from) {
  size_t length = 0;
  if (from != nullptr) {
    while (length < kLongestStemName && from[length] != '\0') ++length;
    std::memcpy(to, from, length);
  }
  to[length] = '\0';
}

}  // namespace

CAOSInfo::CAOSInfo() {
  std::memset(&record_, 0, sizeof(record_));
  record_.fEnabled = -1;
  record_.fFirstPort = -1;
  record_.fStemFormat = -100;
}

CAOSInfo::CAOSInfo(int32_t stemFormat, int32_t firstPort, const char* name, int32_t enabled) {
  std::memset(&record_, 0, sizeof(record_));
  record_.fEnabled = enabled;
  record_.fFirstPort = firstPort;
  record_.fStemFormat = stemFormat;
  CopyStemName(record_.fName, name);
  // Checked before the cast, which would turn an outside value into another format: 65537 would
  // become 1.
  if (stemFormat < INT16_MIN || stemFormat > INT16_MAX) throw CDAEError(DAEErrorCode::kUnexpected);
  channelCount_ = GetFormatChannelCount(static_cast<int16_t>(stemFormat));
  flags_.assign(static_cast<size_t>(channelCount_), 0);
}

uint8_t CAOSInfo::GetChannelFlag(int32_t channel) const {
  if (channel < 0 || channel >= channelCount_) return 1;
  return flags_[static_cast<size_t>(channel)];
}

void CAOSInfo::SetChannelFlag(int32_t channel, uint8_t flag) {
  if (channel < 0 || channel >= channelCount_) return;
  flags_[static_cast<size_t>(channel)] = flag;
}

CStemList::~CStemList() { stems_.DeleteAll(); }

int32_t CStemList::AddStem(CAOSInfo* stem) {
  // Add rejects null by throwing, so it has to come before the stem is read.
  stems_.Add(stem);
  totalChannels_ += stem->GetChannelCount();
  return totalChannels_;
}

CAOSInfo* CStemList::GetStem(int32_t position) const {
  if (position < 0 || position >= GetNumStems()) throw CDAEError(kStemPositionOutOfRange);
  return stems_.ElementAt(static_cast<size_t>(position));
}

void CStemList::GetStemInfo(int32_t position, SFicPlugInStemInfo* info) const {
  if (info == nullptr || position < 0 || position >= GetNumStems()) return;
  const SFicPlugInStemInfo& record = GetStem(position)->GetRecord();
  // Any non-zero word counts as enabled, including the -1 of an unset stem.
  info->fEnabled = record.fEnabled == 0 ? 0 : 1;
  if (info->fEnabled == 0) return;
  info->fFirstPort = record.fFirstPort;
  info->fStemFormat = record.fStemFormat;
  CopyStemName(info->fName, record.fName);
}

bool CStemList::FindPort(int32_t port, int32_t* stemPosition, int32_t* channel) const {
  *stemPosition = -1;
  *channel = -1;
  for (int32_t position = 0; position < GetNumStems(); ++position) {
    const CAOSInfo* stem = stems_.ElementAt(static_cast<size_t>(position));
    for (int32_t c = 0; c < stem->GetChannelCount(); ++c) {
      // A stem with first port 4 and two channels covers ports 4 and 5, so port 5 gives channel 1.
      // The 64-bit sum cannot overflow for a first port near the 32-bit limit.
      if (static_cast<int64_t>(stem->GetRecord().fFirstPort) + c == port) {
        *stemPosition = position;
        *channel = c;
        return true;
      }
    }
  }
  return false;
}

bool CStemList::IsPortInStem(int32_t port) const {
  int32_t position, channel;
  return FindPort(port, &position, &channel);
}

uint8_t CStemList::GetPortFlag(int32_t port) const {
  int32_t position, channel;
  if (!FindPort(port, &position, &channel)) return 1;
  return GetStem(position)->GetChannelFlag(channel);
}

int32_t CStemList::SetPortFlag(int32_t port, uint8_t flag) {
  int32_t position, channel;
  // A port in no stem changes nothing, and the answer is still 0.
  if (FindPort(port, &position, &channel)) GetStem(position)->SetChannelFlag(channel, flag);
  return 0;
}
