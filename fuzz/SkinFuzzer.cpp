// The skin parser with its preprocessor and the model elements, as a skin is
// loaded: a pre-parse pass, then the parse that builds the model. The input
// holds up to three documents, separated by lines "=====": the skin, given
// to the parser from memory, then "a.xml" and "b.xml", which the target
// writes into a scratch folder of its own so that the skin can include them.
// The scratch folder is the working folder while the skin is read (so give
// libFuzzer absolute paths for what it writes then), and every file call of
// the product is confined to it: whatever path an include builds, it reaches
// nothing else.

#include "core/system/MessageLog.h"
#include "fuzz/SkinFuzzLimits.h"
#include "skin/factory/SkinModelFactory.h"
#include "skin/model/SkinModel.h"
#include "skin/parser/SkinParser.h"
#include "testdriver/Paths.h"
#include "tests/support/ManualTimerProvider.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const char kSeparator[] = "\n=====\n";
const char* const kIncludedFiles[] = {"a.xml", "b.xml"};

// Counts what it is told and keeps nothing, as the messages' texts are not
// checked.
class CCountingLog : public virtual Pollux::Core::IMessageLog {
 public:
  void AddMessage(int, const char* text, unsigned int) override {
    if (text != nullptr) ++m_count;
  }

 private:
  size_t m_count = 0;
};

std::string g_scratch;
std::string g_startFolder;

void RemoveScratch() {
  Win32TestDriver::ConfineFilesTo("");
  if (!g_scratch.empty()) Win32TestDriver::RemoveFolderTree(g_scratch);
}

void WriteScratchFile(const char* name, const std::string& content) {
  const std::string path = g_scratch + "/" + name;
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(content.data(), 1, content.size(), file);
    std::fclose(file);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_scratch = Win32TestDriver::MakeScratchFolder();
  char folder[4096];
  if (getcwd(folder, sizeof(folder)) == nullptr) std::abort();
  g_startFolder = folder;
  Win32TestDriver::ConfineFilesTo(g_scratch);
  std::atexit(RemoveScratch);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 18)) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::string documents[3];
  size_t position = 0;
  for (int i = 0; i < 3; ++i) {
    const size_t end = i < 2 ? input.find(kSeparator, position) : std::string::npos;
    documents[i] = input.substr(position, end == std::string::npos ? std::string::npos : end - position);
    if (end == std::string::npos) {
      position = input.size();
    } else {
      position = end + sizeof(kSeparator) - 1;
    }
  }
  for (int i = 0; i < 2; ++i) {
    if (documents[i + 1].empty())
      std::remove((g_scratch + "/" + kIncludedFiles[i]).c_str());
    else
      WriteScratchFile(kIncludedFiles[i], documents[i + 1]);
  }

  CCountingLog log;
  Pollux::Testing::CManualTimerProvider timers;
  Pollux::AppEngine::CSkinParser parser(&log);
  parser.SetBounds(std::make_shared<Pollux::AppEngine::CSkinBounds>(FuzzSupport::SkinFuzzLimits(), &log));
  Pollux::AppEngine::CSkinModel model(&timers, nullptr, &log);
  Pollux::AppEngine::CSkinModelFactory factory(&log, &parser, &model, nullptr, nullptr);
  if (chdir(g_scratch.c_str()) != 0) std::abort();
  factory.ParseText(documents[0].c_str(), true);
  if (chdir(g_startFolder.c_str()) != 0) std::abort();
  return 0;
}
