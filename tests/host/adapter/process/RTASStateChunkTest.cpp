/*
 * Saves, restores and compares the state of one stereo instance through the chunk calls a host
 * makes. Save asks for the size, makes a HostChunk of that size and has the instance fill it; the
 * tests then change the delay or alter a copy of the bytes and hand it to SetChunk or
 * CompareChunk. A HostChunk owns its memory and ends in a guard byte, so a write just past the
 * announced size is noticed. A restored parameter has its value at once, but the host's control
 * catches up at idle, which is why DelayText idles first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/library/effect/EffectProcess.h"
#include "host/library/effect/EffectProcessMIDI.h"
#include "tests/host/adapter/process/ProductInstance.h"

namespace {

using namespace ProductTesting;

// Controls count from 1 and parameter adapters from 0, so control 5 goes with adapter 4.
constexpr int32_t kDelayControl = 5;

// A chunk record as the host keeps it: header and data in one block, with a
// guard byte after the size the host asked for.
class HostChunk {
 public:
  explicit HostChunk(int32_t size) : bytes_(static_cast<size_t>(size) + 1, 0xA5) {}
  // Takes what Bytes returns, which has no guard, and adds a new one. The result is a separate
  // copy that a test can alter while the saved chunk stays as it was.
  explicit HostChunk(const std::vector<uint8_t>& bytes) : bytes_(bytes) { bytes_.push_back(0xA5); }
  SFicPlugInChunk* Get() { return reinterpret_cast<SFicPlugInChunk*>(bytes_.data()); }
  // Reads up to the first zero byte, so the data must be terminated; the terminator is not part of
  // the result.
  std::string Text() const { return reinterpret_cast<const char*>(bytes_.data() + kPlugInChunkHeaderSize); }
  bool GuardIntact() const { return bytes_.back() == 0xA5; }
  std::vector<uint8_t> Bytes() const { return std::vector<uint8_t>(bytes_.begin(), bytes_.end() - 1); }

 private:
  std::vector<uint8_t> bytes_;
};

class StateChunk : public ProductInstance {
 protected:
  void SetUp() override {
    ProductInstance::SetUp();
    process_ = &Create(kStereo);
    id_ = process_->GetStateChunkID();
  }

  // The state chunk as the host saves it: a size request, then the chunk.
  HostChunk Save() {
    int32_t size = 0;
    EXPECT_EQ(0, process_->GetChunkSize(id_, &size));
    HostChunk chunk(size);
    EXPECT_EQ(0, process_->GetChunk(id_, chunk.Get()));
    // CompareChunk is given no id of its own and goes by this field, so the chunk has to carry it.
    chunk.Get()->fChunkID = id_;
    EXPECT_EQ(chunk.Get()->fSize, size);
    EXPECT_TRUE(chunk.GuardIntact());
    return chunk;
  }

  void SetDelay(double milliseconds) {
    process_->SetControlValue(kDelayControl,
                              process_->GetInputParams().GetAdapter(kDelayControl - 1).ValueToHostValue(milliseconds));
  }
  // The Delay control's text as the host shows it.
  std::string DelayText() {
    Idle(*process_);
    int32_t value = 0;
    process_->GetControlHostValue(kDelayControl, &value);
    uint8_t text[64] = {};
    process_->GetControlValueText(kDelayControl, value, text, 32);
    // The first byte holds the length: 12.50 comes back as a 5 followed by five characters.
    return std::string(reinterpret_cast<char*>(text + 1), text[0]);
  }
  bool Equal(SFicPlugInChunk* chunk) {
    // Starts as neither 0 nor 1, so an answer that was never written does not count as equal.
    uint8_t equal = 7;
    EXPECT_EQ(0, process_->CompareChunk(chunk, &equal));
    return equal == 1;
  }

  CRTASEffectProcess* process_ = nullptr;
  uint32_t id_ = 0;
};

TEST_F(StateChunk, TheInstanceListsTheLibrarysChunksAndItsOwn) {
  int32_t count = 0;
  ASSERT_EQ(0, process_->GetNumChunks(&count));
  ASSERT_EQ(count, 3);
  const std::vector<std::pair<uint32_t, std::string>> expected = {{kControlsChunkID, "Complete Controls State"},
                                                                  {kMIDIConnectionChunkID, "MIDI Connection Data"},
                                                                  {id_, "Tessaly Audio Plugin State"}};
  for (int32_t index = 1; index <= count; ++index) {
    uint32_t id = 0;
    ASSERT_EQ(0, process_->GetChunkID(index, &id));
    EXPECT_EQ(id, expected[index - 1].first) << index;
    uint8_t name[33] = {};
    ASSERT_EQ(0, process_->GetChunkName(id, name));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), expected[index - 1].second);
    int32_t size = 0;
    EXPECT_EQ(0, process_->GetChunkSize(id, &size));
    EXPECT_GT(size, kPlugInChunkHeaderSize) << "the library answers for its own chunks";
  }
}

TEST_F(StateChunk, TheChunkIsThePresetTextWithItsTerminator) {
  HostChunk chunk = Save();
  const std::string text = chunk.Text();
  // fSize counts the header and the terminating zero as well as the text; the 57 is those two
  // together.
  EXPECT_EQ(chunk.Get()->fSize, static_cast<int32_t>(text.size()) + 57);
  EXPECT_EQ(text.rfind("<?xml", 0), 0u) << text;
  EXPECT_NE(text.find("<Preset"), std::string::npos) << text;
  EXPECT_EQ(text.back(), '>');
}

TEST_F(StateChunk, SavedStateComesBackByteForByte) {
  SetDelay(12.5);
  EXPECT_EQ(DelayText(), "12.50");
  HostChunk saved = Save();
  SetDelay(200.0);
  EXPECT_EQ(DelayText(), "200.00");
  EXPECT_FALSE(Equal(saved.Get()));

  HostChunk restored(saved.Bytes());
  ASSERT_EQ(0, process_->SetChunk(id_, restored.Get()));
  EXPECT_NEAR(process_->GetInputParams().GetAdapter(kDelayControl - 1).GetValue(), 12.5, 1e-6);
  EXPECT_EQ(DelayText(), "12.50") << "the host's control follows at idle";
  EXPECT_TRUE(Equal(saved.Get()));
  EXPECT_EQ(Save().Bytes(), saved.Bytes());
}

TEST_F(StateChunk, OnlyTheSameTerminatedTextComparesEqual) {
  HostChunk saved = Save();
  EXPECT_TRUE(Equal(saved.Get()));

  HostChunk unterminated(saved.Bytes());
  unterminated.Get()->fSize -= 1;  // the terminator falls outside
  EXPECT_FALSE(Equal(unterminated.Get()));

  HostChunk empty(saved.Bytes());
  empty.Get()->fSize = kPlugInChunkHeaderSize;
  EXPECT_FALSE(Equal(empty.Get()));

  HostChunk oneByte(saved.Bytes());
  // One zero byte is a terminated but empty text, unlike the bare header above.
  oneByte.Get()->fSize = kPlugInChunkHeaderSize + 1;
  oneByte.Get()->fData[0] = 0;
  EXPECT_FALSE(Equal(oneByte.Get())) << "the state's text is not empty";

  // Chunks of the library are compared by the library.
  HostChunk other(saved.Bytes());
  other.Get()->fChunkID = kMIDIConnectionChunkID;
  EXPECT_TRUE(Equal(other.Get()));
}

// text with its first `what` replaced by `with`.
std::string WithText(std::string text, const std::string& what, const std::string& with) {
  const size_t at = text.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

TEST_F(StateChunk, AChunkThatCannotBeReadChangesNothing) {
  SetDelay(12.5);
  HostChunk saved = Save();
  const std::string good = saved.Text();
  std::vector<uint8_t> header = saved.Bytes();
  // Keeps the header with its chunk id; each case puts its own text behind it.
  header.resize(kPlugInChunkHeaderSize);

  struct Case {
    const char* what;
    std::string text;
    // Added to the true byte count to make fSize disagree with the buffer. With no text and -1,
    // the terminator falls outside and just the header is left. With the maximum added, the size
    // is over the limit while the buffer stays small, so the refusal must come before that many
    // bytes are read.
    int32_t sizeChange;
  };
  const std::vector<Case> cases = {
      {"not XML", "this is no XML", 0},
      {"cut", good.substr(0, good.size() / 2), 0},
      {"no data", "", -1},
      {"beyond any state", good, CRTASEffectProcess::kMaximumStateChunkSize},
      // A document of another root would be read as an empty state.
      {"not a state document", "<?xml version=\"1.0\" encoding=\"utf-8\" ?><html><body/></html>", 0},
      // A reference to no character could never be saved again.
      {"a surrogate", WithText(good, "progName=\"", "progName=\"&#xD800;"), 0},
      {"past U+10FFFF", WithText(good, "progName=\"", "progName=\"&#x110000;"), 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = header;
    bytes.insert(bytes.end(), c.text.begin(), c.text.end());
    bytes.push_back(0);
    HostChunk damaged(bytes);
    damaged.Get()->fSize = static_cast<int32_t>(bytes.size()) + c.sizeChange;
    EXPECT_EQ(process_->SetChunk(id_, damaged.Get()), -7401) << c.what;
    // The cases share one instance and one saved state, so a refused chunk that changed anything
    // would show here.
    EXPECT_TRUE(Equal(saved.Get())) << c.what;
    EXPECT_EQ(DelayText(), "12.50") << c.what;
  }
  EXPECT_TRUE(process_->GetMessageLog().Contains("\"Tessaly Audio Plugin State\" chunk could not be read"));

  // A damaged controls chunk is reported through the same log.
  HostChunk controls(std::vector<uint8_t>(kPlugInChunkHeaderSize + 8, 0x41));
  // The 0x41 fill also covers the header, so size and id are set properly and only the remaining
  // contents are wrong.
  controls.Get()->fSize = kPlugInChunkHeaderSize + 8;
  controls.Get()->fChunkID = kControlsChunkID;
  EXPECT_EQ(process_->SetChunk(kControlsChunkID, controls.Get()), -7401);
  EXPECT_TRUE(process_->GetMessageLog().Contains("\"Complete Controls State\" chunk is damaged"));
}

TEST_F(StateChunk, TheChunkNeverOutgrowsTheSizeAnnounced) {
  int32_t size = 0;
  ASSERT_EQ(0, process_->GetChunkSize(id_, &size));
  // The state grows between the host's two requests.
  SetDelay(123.456);
  HostChunk chunk(size);
  // The buffer was made for the earlier size, so the state with 123.456 in it must not be written
  // past that; the guard byte tells.
  ASSERT_EQ(0, process_->GetChunk(id_, chunk.Get()));
  EXPECT_EQ(chunk.Get()->fSize, size);
  EXPECT_TRUE(chunk.GuardIntact());
  // The next size request tells the new size.
  int32_t grown = 0;
  ASSERT_EQ(0, process_->GetChunkSize(id_, &grown));
  EXPECT_GT(grown, size);
}

}  // namespace

namespace {

// The state with its editor's part: a chunk of an instance without one (an
// empty "GUI" element) still loads, and one saved now comes back byte for byte.
TEST_F(StateChunk, TheEditorsPartTravelsInTheChunkAndAChunkWithoutItStillLoads) {
  SetDelay(12.5);
  HostChunk saved = Save();
  const std::string text = saved.Text();
  const size_t gui = text.find("<GUI");
  ASSERT_NE(gui, std::string::npos) << text;
  // Compares the 7 characters of the empty element: with nothing in it, the round trip below would
  // prove nothing about the editor's part.
  ASSERT_NE(text.compare(gui, 7, "<GUI />"), 0) << "the editor writes its part: " << text;

  HostChunk restored(saved.Bytes());
  ASSERT_EQ(0, process_->SetChunk(id_, restored.Get()));
  EXPECT_EQ(Save().Bytes(), saved.Bytes());

  const size_t end = text.find("</GUI>", gui);
  ASSERT_NE(end, std::string::npos) << text;
  // The 6 is the length of the closing tag, which goes too. With the element at 100 and its
  // closing tag at 300, characters 100 to 305 give way to the empty element.
  const std::string before = text.substr(0, gui) + "<GUI />" + text.substr(end + 6);
  std::vector<uint8_t> bytes = saved.Bytes();
  bytes.resize(kPlugInChunkHeaderSize);
  bytes.insert(bytes.end(), before.begin(), before.end());
  bytes.push_back(0);
  HostChunk old(bytes);
  // The copied header still holds the size of the longer text, so it is set anew.
  old.Get()->fSize = static_cast<int32_t>(bytes.size());
  // Moved away from 12.5 first, so that the 12.50 read afterwards has to come from the chunk.
  SetDelay(200.0);
  ASSERT_EQ(0, process_->SetChunk(id_, old.Get()));
  EXPECT_EQ(DelayText(), "12.50");
}

}  // namespace
