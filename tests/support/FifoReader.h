// A reader at the other end of a FIFO a test made: it opens the FIFO (which
// waits for a writer, as any reader's open does) and reads until the writer
// closes it. Finish() also ends a reader whose writer never came, so a test
// whose writer failed early does not wait for ever.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

namespace Tests {

class FifoReader {
 public:
  explicit FifoReader(std::string path) : m_path(std::move(path)), m_thread([this] { Read(); }) {}
  ~FifoReader() { Finish(); }
  FifoReader(const FifoReader&) = delete;
  FifoReader& operator=(const FifoReader&) = delete;

  // Once the writer is done (or failed): waits for the reader and answers
  // everything it read.
  const std::string& Finish() {
    if (m_thread.joinable()) {
      // A writer of our own (which never blocks while the reader waits)
      // releases a reader still waiting in its open; it then reads nothing.
      const int unblock = open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (unblock >= 0) close(unblock);
      m_thread.join();
    }
    return m_bytes;
  }

 private:
  void Read() {
    const int file = open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return;
    char block[65536];
    for (;;) {
      const ssize_t count = read(file, block, sizeof block);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) break;
      m_bytes.append(block, static_cast<size_t>(count));
    }
    close(file);
  }

  std::string m_path;
  std::string m_bytes;
  std::thread m_thread;
};

}  // namespace Tests
