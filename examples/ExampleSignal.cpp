// Writes the example signal: two seconds of stereo at 44100 Hz, a 440 Hz sine
// on the left and 660 Hz on the right.
#include "platform/host/program/AudioFiles.h"

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tracewell-example-signal OUTPUT.wav\n");
    return 2;
  }
  const int64_t frames = 2 * 44100;
  std::vector<float> left(frames), right(frames);
  float* channels[] = {left.data(), right.data()};
  TestSignal signal;
  signal.Start("sine", 44100, 2);
  signal.Generate(channels, frames);
  AudioFileWriter writer;
  std::string error;
  if (!writer.Open(argv[1], 44100, 2, frames, error) || !writer.Write(channels, frames) || !writer.Commit(error)) {
    if (error.empty()) writer.Commit(error);
    std::fprintf(stderr, "tracewell-example-signal: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
