// Writes the example signal: two seconds of stereo at 44100 Hz, a 440 Hz sine
// on the left and 660 Hz on the right.
#include "platform/host/program/AudioFiles.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tracewell-example-signal OUTPUT.wav\n");
    return 2;
  }
  AudioSignal signal;
  MakeTestSignal("sine", 44100, 2, 2 * 44100, signal);
  std::string error;
  if (!WriteAudioFile(argv[1], signal, error)) {
    std::fprintf(stderr, "tracewell-example-signal: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
