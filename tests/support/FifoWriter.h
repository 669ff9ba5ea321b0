// A writer at the other end of a FIFO a test made, so that code that should
// never open the FIFO cannot hang the test if it does: the writer waits in
// its open for a reader, closes at once (the reader then reads an empty
// file) and remembers that someone opened the FIFO. Finish() releases a
// writer that no reader came for and tells whether one did.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace Tests {

class FifoWriter {
 public:
  explicit FifoWriter(std::string path) : m_path(std::move(path)), m_thread([this] { Write(); }) {}
  ~FifoWriter() { Finish(); }
  FifoWriter(const FifoWriter&) = delete;
  FifoWriter& operator=(const FifoWriter&) = delete;

  // Whether anything opened the FIFO for reading before this call.
  bool Finish() {
    if (m_thread.joinable()) {
      m_finishing = true;
      // A reader of our own (which never blocks) releases a writer still
      // waiting in its open.
      const int unblock = open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      m_thread.join();
      if (unblock >= 0) close(unblock);
    }
    return m_opened;
  }

 private:
  void Write() {
    const int file = open(m_path.c_str(), O_WRONLY | O_CLOEXEC);
    if (file >= 0) {
      if (!m_finishing) m_opened = true;
      close(file);
    }
  }

  std::string m_path;
  std::atomic<bool> m_finishing{false};
  std::atomic<bool> m_opened{false};
  std::thread m_thread;
};

}  // namespace Tests
