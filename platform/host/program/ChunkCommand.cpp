/*
 * Moves the chunks of a plug-in instance between the instance and a file, or compares the two, as
 * one command whose result is an exit status. The arguments are parsed first, then the files are
 * read or checked, and only then is the module opened and an instance made. Saving goes from the
 * instance through chunk records to the file; loading and comparing go the other way and share one
 * loop over the file's records. A load can save the instance again afterwards through the same
 * function that the save action uses. The instance has to be gone before the module is closed and
 * unloaded.
 */
#include "platform/host/program/ChunkCommand.h"

#include "hostdriver/Chunks.h"
#include "platform/host/program/ChunkFile.h"
#include "platform/host/program/HostInstance.h"
#include "platform/host/program/LocalText.h"
#include "platform/host/program/OutputFiles.h"

#include <algorithm>
#include <cstdio>

namespace {

const std::string kUsage = std::string(
                               "usage: tracewell-host chunk save FILE [options]\n"
                               "       tracewell-host chunk load FILE [--save AFTER] [options]\n"
                               "       tracewell-host chunk compare FILE [options]\n"
                               "\n"
                               "Creates one instance of the module's stereo (or mono) type at 44100 Hz, applies the\n"
                               "settings, then:\n"
                               "  save     writes every chunk the instance lists into FILE, each record byte for\n"
                               "           byte as the instance wrote it (selectors 62 to 66)\n"
                               "  load     reads FILE whole, then hands each record to the instance (selector 67)\n"
                               "           and checks that it then compares equal (selector 128); with --save the\n"
                               "           instance's chunks after loading go to AFTER\n"
                               "  compare  asks the instance whether each record of FILE holds its state\n"
                               "\n"
                               "options:\n") +
                           kInstanceOptionsUsage +
                           "\n"
                           "Exit status: 0 done (compare: every chunk equal), 1 the module, the instance or a file\n"
                           "failed, 2 bad usage, 3 compare found a chunk that differs.\n";

// Returns 1 so that a caller can report and leave in one statement; usage errors print their own
// message and return 2 instead.
int Fail(const std::string& reason) {
  std::fprintf(stderr, "tracewell-host chunk: %s\n", reason.c_str());
  return 1;
}

}  // namespace

// Gives its reason in `error` and leaves the printing of it to the caller. The chunk lines are
// printed before the file is written, so a failed write still shows them, but not the closing
// "saved" line.
bool SaveInstanceState(const HostInstance& instance, const std::string& path, std::string& error) {
  ChunkRecords records;
  std::vector<HostTestDriver::ListedChunk> listed;
  const HostTestDriver::ChunkCall call = HostTestDriver::GetAllChunkRecords(instance.Address(), records, &listed);
  if (!call.Succeeded()) {
    error = "saving the chunks: " + call.Reason();
    return false;
  }
  // `records` and `listed` are read as parallel arrays: entry i of one describes entry i of the
  // other.
  for (size_t i = 0; i < records.size(); ++i) {
    std::printf("chunk %s \"%s\": %zu bytes\n", HostTestDriver::FourCharText(listed[i].id).c_str(),
                LocalToUtf8(listed[i].name).c_str(), records[i].size());
  }
  if (!WriteChunkFile(path, records, error)) return false;
  std::printf("saved %zu chunk(s) to %s\n", records.size(), path.c_str());
  return true;
}

int RunChunkCommand(const std::vector<std::string>& arguments, const std::string& defaultModule) {
  if (arguments.empty() || arguments[0] == "--help" || arguments[0] == "-h") {
    // Help that was asked for is output, with status 0; a call without arguments is a usage error,
    // so the same text goes to stderr with status 2.
    std::fputs(kUsage.c_str(), arguments.empty() ? stderr : stdout);
    return arguments.empty() ? 2 : 0;
  }
  const std::string action = arguments[0];
  InstanceOptions options;
  options.module = defaultModule;
  std::string file, after, error;
  bool usable = action == "save" || action == "load" || action == "compare";
  if (!usable) error = "unknown action '" + action + "' (save, load or compare)";
  // The loop ends as soon as `usable` turns false, so `error` keeps the first reason found.
  for (size_t i = 1; usable && i < arguments.size(); ++i) {
    // Below 0 is a bad instance option, with the reason in `error`; above 0 means the argument was
    // consumed; 0 leaves it to the tests below.
    const int taken = TakeInstanceOption(arguments, i, options, error);
    if (taken < 0) {
      usable = false;
    } else if (taken > 0) {
      continue;
    } else if (arguments[i] == "--save" && action == "load") {
      if (i + 1 >= arguments.size()) {
        error = "--save needs a file";
        usable = false;
      } else {
        after = arguments[++i];
      }
    } else if (arguments[i].size() > 1 && arguments[i][0] == '-') {
      // `--save` with save or compare ends up here too, since the branch above takes it only for
      // load. A lone "-" is too short for this test and counts as a FILE name.
      error = "unknown option '" + arguments[i] + "'";
      usable = false;
    } else if (file.empty()) {
      file = arguments[i];
    } else {
      error = "give one FILE";
      usable = false;
    }
  }
  if (usable && file.empty()) {
    error = "give the state FILE";
    usable = false;
  }
  if (!usable) {
    std::fprintf(stderr, "tracewell-host chunk: %s (try --help)\n", error.c_str());
    return 2;
  }
  if (options.module.empty()) {
    std::fprintf(stderr, "tracewell-host chunk: no module given and none built with the program\n");
    return 2;
  }

  // A file to load or compare is read whole, and a file to save checked,
  // before the module is touched.
  ChunkRecords records;
  if (action != "save" && !ReadChunkFile(file, records, error)) return Fail(error);
  // For compare this is the empty `after`, so the output check below is skipped.
  const std::string& output = action == "save" ? file : after;
  if (!output.empty() && !CheckOutputCanBeCreated(output, error)) return Fail(error);

  // Declared outside the block that holds the instance, so the instance is destroyed first, both
  // at the block's end and on an early return.
  PlugInSession plugIn;
  int status = 0;
  {
    HostInstance instance(plugIn);
    if (!OpenInstance(options, 44100, plugIn, instance, error)) return Fail(error);
    if (action == "save") {
      if (!SaveInstanceState(instance, file, error)) return Fail(error);
    } else {
      // Every record must name a chunk the instance lists and be one it can
      // compare (a record of another plug-in is refused), before any is set.
      std::vector<HostTestDriver::ListedChunk> listed;
      HostTestDriver::ChunkCall call = HostTestDriver::ListChunks(instance.Address(), listed);
      if (!call.Succeeded()) return Fail("listing the chunks: " + call.Reason());
      for (const auto& record : records) {
        const uint32_t id = HostTestDriver::ChunkRecordID(record);
        if (std::none_of(listed.begin(), listed.end(), [id](const auto& chunk) { return chunk.id == id; })) {
          return Fail(file + " holds chunk " + HostTestDriver::FourCharText(id) + ", which the instance does not list");
        }
        // Only whether the call succeeds matters in this pass; the answer in `equal` is ignored,
        // since before a load the state may well differ.
        bool equal = false;
        call = HostTestDriver::CompareChunkRecord(instance.Address(), record, equal);
        if (!call.Succeeded()) {
          return Fail("the instance does not take chunk " + HostTestDriver::FourCharText(id) + " of " + file + ": " +
                      call.Reason());
        }
      }
      // What the instance held, put back when a record is refused half way.
      ChunkRecords held;
      if (action == "load") {
        // Has to come before the first record is set; later it would pick up a mix of old and new
        // state.
        call = HostTestDriver::GetAllChunkRecords(instance.Address(), held);
        if (!call.Succeeded()) return Fail(call.Reason());
      }
      for (const auto& record : records) {
        const std::string id = HostTestDriver::FourCharText(HostTestDriver::ChunkRecordID(record));
        bool equal = false;
        if (action == "load") {
          call = HostTestDriver::SetChunkRecord(instance.Address(), record);
          if (!call.Succeeded()) {
            for (const auto& previous : held) HostTestDriver::SetChunkRecord(instance.Address(), previous);
            return Fail("setting chunk " + id + ": " + call.Reason() + "; the instance's state was put back");
          }
        }
        call = HostTestDriver::CompareChunkRecord(instance.Address(), record, equal);
        if (!call.Succeeded()) return Fail("comparing chunk " + id + ": " + call.Reason());
        if (action == "load") {
          std::printf("chunk %s: loaded (%zu bytes)%s\n", id.c_str(), record.size(),
                      equal ? "" : ", but the instance does not compare it equal afterwards");
          // An unequal record does not stop the load: with three records of which the second
          // compares unequal, the third is still set, `--save` still runs, and the status is 1.
          if (!equal) status = 1;
        } else {
          std::printf("chunk %s: %s\n", id.c_str(), equal ? "equal" : "differs");
          // Nothing sets the status back to 0, so equal, differs, equal ends as 3.
          if (!equal) status = 3;
        }
      }
      if (action == "load" && !after.empty() && !SaveInstanceState(instance, after, error)) return Fail(error);
      if (action == "compare") {
        std::printf("%s\n", status == 0 ? "the instance's state equals the file's" : "the instance's state differs");
      }
    }
  }
  // The result is kept until after Unload, so the module is unloaded even when closing failed.
  // That failure then outranks the status: a compare that found a difference returns 1 here, not
  // 3.
  const OSErr closed = plugIn.Close();
  plugIn.Unload();
  if (closed != 0) return Fail("the module's close procedure failed with " + std::to_string(closed));
  return status;
}
