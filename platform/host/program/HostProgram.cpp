// tracewell-host: the host program. It loads a plug-in module as the host
// does and reports what the host sees.
#include "hostdriver/Chunks.h"
#include "hostdriver/Engine.h"
#include "hostdriver/Extension.h"
#include "platform/host/program/ChunkCommand.h"
#include "platform/host/program/CommandGuard.h"
#include "platform/host/program/EditorCommand.h"
#include "platform/host/program/HostInstance.h"
#include "platform/host/program/LocalText.h"
#include "platform/host/program/PlugInSession.h"
#include "platform/host/program/RenderCommand.h"
#include "platform/host/program/ValidateCommand.h"

#include <objbase.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#ifndef TRACEWELL_PLUGIN_MODULE
// Has to be a string literal, not a variable or an expression, since kInfoUsage joins it to the
// literals around it while compiling.
#define TRACEWELL_PLUGIN_MODULE ""
#endif

namespace {

// COM on the main thread, the one that makes every routine call and would
// show the plug-in's windows: a host initialises it there, the plug-in never
// does it itself.
class CComOnThisThread {
 public:
  // CoInitializeEx answers S_FALSE when the thread was already initialised in the same mode.
  // SUCCEEDED takes that as success, rightly, as that call needs its CoUninitialize too. A thread
  // already in the other mode gets a failure, which must not be balanced, hence the flag.
  CComOnThisThread() : m_initialised(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~CComOnThisThread() {
    if (m_initialised) CoUninitialize();
  }
  // A copy would call CoUninitialize a second time for a single initialisation.
  CComOnThisThread(const CComOnThisThread&) = delete;
  CComOnThisThread& operator=(const CComOnThisThread&) = delete;

 private:
  bool m_initialised;
};

// Goes to stdout with exit code 0 when asked for, and to stderr with 2 when no command was given.
constexpr const char* kUsage =
    "usage: tracewell-host <command> [options]\n"
    "\n"
    "commands:\n"
    "  info [MODULE]   load a plug-in module (the project's own by default), open it and\n"
    "                  print what the host sees: resources, routines, the process group,\n"
    "                  its process types and the controls of an instance of each\n"
    "  render ...      render audio through one instance into an audio file and the scope's\n"
    "                  curves\n"
    "  chunk ...       save an instance's state chunks to a file, load them, or compare them\n"
    "  validate ...    validate the module as the strictest plug-in validators do\n"
    "  editor ...      open an instance's editor, render audio through it and write a picture\n"
    "                  of the editor window\n"
    "\n"
    "Each command takes --help.\n";

// The sample rate and the set-up steps named here repeat what Info does, so the two have to change
// together.
constexpr const char* kInfoUsage =
    "usage: tracewell-host info [MODULE]\n"
    "\n"
    "Loads MODULE (default: " TRACEWELL_PLUGIN_MODULE
    ") as the host does: the open procedure it\n"
    "registers, then set-up (host callback, host context, sample rate 44100 Hz, all-value 3)\n"
    "and the process type queries. Prints the answers; exits 0 when the module opened.\n";

// Lists what is open at the moment of the call. Info calls it after the open procedure, so files
// the module opens there are listed too.
void PrintResources() {
  for (const std::string& path : HostTestDriver::OpenResourceFiles()) {
    std::vector<HostTestDriver::HeldResource> resources;
    HostTestDriver::ResourcesOf(path, resources);
    std::printf("resources   %s (%zu)\n", LocalToUtf8(path).c_str(), resources.size());
    for (const auto& resource : resources) {
      std::printf("            %s %d \"%s\", %zu bytes%s\n", HostTestDriver::FourCharText(resource.type).c_str(),
                  resource.id, LocalToUtf8(resource.name).c_str(), resource.data.size(),
                  resource.conversionAnswer ? ", byte order converted" : "");
    }
  }
}

// The controls of a new instance of the type: name variants (joined by '|'),
// steps (-1 continuous) and the current value's text.
void PrintControls(const PlugInSession& plugIn, uint32_t type) {
  // The destructor deletes the instance on both ways out, so PrintTypes never has the instances of
  // two types alive at once. After a failed creation that deletion has nothing to do.
  HostInstance instance(plugIn);
  std::string error;
  if (!instance.CreateOfType(type, error)) {
    std::printf("    instance  not created (%s)\n", error.c_str());
    return;
  }
  const int32_t count = instance.ControlCount();
  std::printf("    controls  %d of instance %d\n", count, instance.Number());
  // Control indexes run from 1 up to and including count.
  for (int32_t index = 1; index <= count; ++index) {
    std::string names = LocalToUtf8(instance.ControlName(index));
    // The line breaks between the variants would split the printed line: "Gain\nGn" comes out as
    // "Gain|Gn".
    std::replace(names.begin(), names.end(), '\n', '|');
    std::printf("    control %d \"%s\", steps %d, value \"%s\"\n", index, names.c_str(), instance.ControlSteps(index),
                LocalToUtf8(instance.ValueText(index, instance.ControlValue(index))).c_str());
  }
}

// Asks for the number of types, then for each type's identifiers, name, option and flags, and ends
// each with the controls of a fresh instance. Answers are printed rather than judged, so one odd
// type does not stop the listing.
void PrintTypes(const PlugInSession& plugIn) {
  // Starts at 0 so that a routine which writes nothing leads to an empty listing.
  int16_t count = 0;
  const int32_t result = plugIn.Call<int16_t*>(22, &count);
  std::printf("types       %d (answer %d)\n", count, result);
  for (int16_t index = 1; index <= count; ++index) {
    // Selector 6 answers the maker, product and type identifiers of a 1-based type index;
    // the type queries that follow take the type identifier.
    uint32_t maker = 0, product = 0, type = 0;
    const int32_t identified = plugIn.Call<int32_t, uint32_t*, uint32_t*, uint32_t*>(6, index, &maker, &product, &type);
    // The call is told 31, one less than the buffer holds. The zeroes make sure that an unanswered
    // query shows no leftover bytes from the stack or from the type before.
    unsigned char name[32] = {};
    plugIn.Call<uint32_t, int32_t, unsigned char*>(5, type, 31, name);
    int32_t option = 0;
    int16_t flags = 0;
    plugIn.Call<uint32_t, int32_t*>(25, type, &option);
    plugIn.Call<uint32_t, int16_t*>(79, type, &flags);
    // The cast keeps negative flags at four digits: -32768 prints as 0x8000, where sign extension
    // to int would give 0xffff8000.
    std::printf("  type %d    maker %s product %s type %s (answer %d), name \"%s\", option %d, flags 0x%04x\n", index,
                HostTestDriver::FourCharText(maker).c_str(), HostTestDriver::FourCharText(product).c_str(),
                HostTestDriver::FourCharText(type).c_str(), identified,
                LocalToUtf8(CountedText(name, sizeof name)).c_str(), option, static_cast<uint16_t>(flags));
    PrintControls(plugIn, type);
  }
}

// Goes through a plug-in's whole life in order: load, open, set up, query, close, unload. Answers
// 2 for bad usage, 1 when loading, opening or closing fails, and 0 otherwise; the set-up and query
// answers are only printed and do not change the exit code.
int Info(const std::vector<std::string>& arguments) {
  // Help counts only as the first argument, and is looked at before the number of arguments, so
  // "--help" followed by more still prints the usage.
  if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::fputs(kInfoUsage, stdout);
    return 0;
  }
  if (arguments.size() > 1) {
    std::fprintf(stderr, "tracewell-host info: too many arguments\n");
    return 2;
  }
  const std::string path = arguments.empty() ? TRACEWELL_PLUGIN_MODULE : arguments[0];
  if (path.empty()) {
    std::fprintf(stderr, "tracewell-host info: no module given and none built with the program\n");
    return 2;
  }

  PlugInSession plugIn;
  std::string error;
  if (!plugIn.Load(path, error)) {
    std::fprintf(stderr, "tracewell-host info: %s\n", error.c_str());
    return 1;
  }
  // Asks the system where the loaded module lies, which may be spelled differently from the path
  // given. The ANSI call answers in the local code page, hence the conversion; the buffer stays
  // empty if the call fails.
  char file[1024] = "";
  GetModuleFileNameA(plugIn.Module(), file, sizeof file);
  std::printf("module      %s\n", LocalToUtf8(file).c_str());
  std::printf("entry       %s\n", plugIn.HasRegistration() ? "open and close procedures registered with the host"
                                                           : "no registration: the module opened while loading");
  const OSErr opened = plugIn.Open();
  std::printf("open        %d\n", opened);
  if (opened != 0) {
    std::fprintf(stderr, "tracewell-host info: the module's open procedure failed with %d\n", opened);
    return 1;
  }
  PrintResources();

  int served = 0;
  // Each selector is only looked up, not called. The comparison counts as 1 or 0, so the sum is
  // the number of selectors from 0 to 255 that have a routine.
  for (uint32_t selector = 0; selector < 256; ++selector) served += plugIn.Routine(selector) != nullptr;
  std::printf("routines    %d selectors served\n", served);

  // Comes before the group and type queries, which run whatever the set-up answered.
  const PlugInSession::SetUpAnswers setUp = plugIn.SetUp(44100);
  std::printf("set-up      callback %d, host context %d, sample rate 44100 Hz %d, all-value 3 %d\n", setUp.callback,
              setUp.context, setUp.sampleRate, setUp.allValue);

  unsigned char groupName[32] = {};
  const int32_t nameAnswer = plugIn.Call<int32_t, unsigned char*>(12, 31, groupName);
  const int32_t version = plugIn.Call<>(75);
  std::printf("group       name \"%s\" (answer %d), version %d\n",
              LocalToUtf8(CountedText(groupName, sizeof groupName)).c_str(), nameAnswer, version);
  // The instances made in here are gone again when it returns, so none is left when the module is
  // closed.
  PrintTypes(plugIn);

  // The close procedure belongs to the module, so it has to run before Unload.
  const OSErr closed = plugIn.Close();
  std::printf("close       %d\n", closed);
  plugIn.Unload();
  return closed == 0 ? 0 : 1;
}

}  // namespace

// Takes the first argument as the command and passes the rest on. The exit code is the command's
// own, or 2 when the command is missing or unknown.
int main(int argc, char** argv) {
  // A write past the file-size limit then fails with EFBIG, which the
  // program reports, instead of ending the process half way.
  std::signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string command = arguments[0];
  // Leaves the command its own arguments from index 0: for "info --help", Info finds "--help" at
  // arguments[0].
  arguments.erase(arguments.begin());
  // Needs a name: an unnamed temporary would be destroyed at the end of this line and take COM
  // with it. As a local of main it outlasts whatever a command creates.
  const CComOnThisThread com;
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (command == "info") return RunCommandGuarded("info", [&] { return Info(arguments); });
  if (command == "render") {
    return RunCommandGuarded("render", [&] { return RunRenderCommand(arguments, TRACEWELL_PLUGIN_MODULE); });
  }
  if (command == "chunk") {
    return RunCommandGuarded("chunk", [&] { return RunChunkCommand(arguments, TRACEWELL_PLUGIN_MODULE); });
  }
  if (command == "validate") {
    return RunCommandGuarded("validate", [&] { return RunValidateCommand(arguments, TRACEWELL_PLUGIN_MODULE); });
  }
  if (command == "editor") {
    return RunCommandGuarded("editor", [&] { return RunEditorCommand(arguments, TRACEWELL_PLUGIN_MODULE); });
  }
  std::fprintf(stderr, "tracewell-host: unknown command '%s' (try --help)\n", command.c_str());
  return 2;
}
