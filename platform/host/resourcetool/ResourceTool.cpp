// Writes a plug-in's resource file from its text description.
#include "platform/host/resources/ResourceContainer.h"

#include <fstream>
#include <iostream>
#include <sstream>

// Exits with 2 for wrong usage and 1 for a failed read, parse or write.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: tracewell-resources DESCRIPTION OUTPUT\n";
    return 2;
  }
  std::ifstream input(argv[1], std::ios::binary);
  if (!input) {
    std::cerr << "tracewell-resources: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::stringstream text;
  text << input.rdbuf();
  std::vector<HostResources::Resource> resources;
  std::vector<uint8_t> file;
  std::string error;
  if (!HostResources::ParseDescription(text.str(), resources, error) ||
      !HostResources::WriteContainer(resources, file, error)) {
    std::cerr << "tracewell-resources: " << argv[1] << ": " << error << "\n";
    return 1;
  }
  // Opened only once the container is complete, so a faulty description leaves an existing output
  // file untouched.
  std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
  output.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // A failed open or write leaves the stream in a failed state, and flushing brings out errors on
  // buffered bytes, so one test covers all three.
  if (!output.flush()) {
    std::cerr << "tracewell-resources: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
