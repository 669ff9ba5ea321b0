// The stems of an effect process: groups of its output ports, each with a
// stem format, a first port, a name and an enabled word, and a flag byte per
// channel. The list maps a port to its stem and channel.
#pragma once

#include <cstdint>
#include <vector>

#include "host/library/containers/OneBasedPtrVector.h"
#include "HostTypes.h"

// One stem.
class CAOSInfo {
 public:
  // An unset stem: enabled -1, first port -1, format -100, no channels.
  CAOSInfo();
  // The name is cut to 255 characters; a format without a channel count
  // throws -7401.
  CAOSInfo(int32_t stemFormat, int32_t firstPort, const char* name, int32_t enabled);
  CAOSInfo(const CAOSInfo&) = delete;
  CAOSInfo& operator=(const CAOSInfo&) = delete;
  virtual ~CAOSInfo() = default;

  const SFicPlugInStemInfo& GetRecord() const { return record_; }
  int16_t GetChannelCount() const { return channelCount_; }
  // 1 for a negative channel or one past the stem's channels.
  uint8_t GetChannelFlag(int32_t channel) const;
  // Ignored for a channel outside the stem.
  void SetChannelFlag(int32_t channel, uint8_t flag);

 private:
  SFicPlugInStemInfo record_;
  int16_t channelCount_ = 0;
  std::vector<uint8_t> flags_;
};

class CStemList {
 public:
  CStemList() = default;
  CStemList(const CStemList&) = delete;
  CStemList& operator=(const CStemList&) = delete;
  ~CStemList();

  // Takes ownership; a null stem throws -7053. Answers the new channel total.
  int32_t AddStem(CAOSInfo* stem);
  int32_t GetNumStems() const { return static_cast<int32_t>(stems_.Size()); }
  int32_t GetTotalChannels() const { return totalChannels_; }
  // 0-based; outside the list throws -7103.
  CAOSInfo* GetStem(int32_t position) const;
  // The host's record of the stem at a 0-based position: the enabled word as
  // 0 or 1 and, when enabled, the other fields. Other positions write nothing.
  void GetStemInfo(int32_t position, SFicPlugInStemInfo* info) const;
  // The first stem, in list order, and channel covering the port; both -1 when
  // none does.
  bool FindPort(int32_t port, int32_t* stemPosition, int32_t* channel) const;
  bool IsPortInStem(int32_t port) const;
  // 1 for a port in no stem.
  uint8_t GetPortFlag(int32_t port) const;
  int32_t SetPortFlag(int32_t port, uint8_t flag);

 private:
  OneBasedPtrVector<CAOSInfo> stems_;
  int32_t totalChannels_ = 0;
};
