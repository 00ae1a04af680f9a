// The tests' decoder: the shipped decoder's body, confined as it is, that also takes the request of
// tests/decoder/ForbiddenCalls.h, so that a test can show that each forbidden call ends it.

#include "engine/decoder/Serve.h"
#include "decoder/ForbiddenCalls.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

// Tries the call that `bytes` names. A call that goes through leaves the decoder to go on and
// answer that the bytes are no picture, which the tests tell from an end.
void TryForbiddenCall(const std::string& bytes) {
  const std::string prefix = forbidden::kForbiddenCallRequest;
  if (bytes.compare(0, prefix.size(), prefix) != 0) return;
  const std::string call = bytes.substr(prefix.size());
  if (call == forbidden::kOpenFile) {
    const int fd = open("/etc/passwd", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) close(fd);
  } else if (call == forbidden::kCreateFile) {
    char path[] = "/tmp/tavimor-forbidden-XXXXXX";
    const int fd = mkstemp(path);
    if (fd >= 0) {
      close(fd);
      unlink(path);
    }
  } else if (call == forbidden::kStartProgram) {
    char* const argv[] = {const_cast<char*>("/bin/true"), nullptr};
    execv("/bin/true", argv);
  } else if (call == forbidden::kNewProcess) {
    if (fork() == 0) _exit(0);
  } else if (call == forbidden::kSocket) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd >= 0) close(fd);
  } else if (call == forbidden::kOtherDescriptor) {
    const ssize_t written = write(2, "x", 1);
    (void)written;
  } else if (call == forbidden::kSignalProgram) {
    kill(getppid(), 0);
  }
}

}  // namespace

int main() { return pictures::ServeDecoding(0, 1, TryForbiddenCall); }
