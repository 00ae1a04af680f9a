#include "app/ArchiverRun.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

// Reads what the descriptor holds now, without waiting for more; closes it at its end.
void ReadAvailable(int& fd, std::string& into) {
  if (fd < 0) return;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      into.append(buffer, static_cast<size_t>(got));
      continue;
    }
    if (got < 0 && (errno == EINTR)) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    close(fd);
    fd = -1;
    return;
  }
}

// The archiver prints UTF-8; bytes that are not UTF-8 are kept one character per byte so that
// nothing of a name is lost before it is checked.
wxString Decode(const std::string& bytes) {
  if (bytes.empty()) return wxString();
  wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
  if (text.empty()) text = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
  return text;
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void RunChild(pid_t parent, const std::vector<char*>& argv, const char* folder, int out, int err) {
  // Killed with the program: an archiver left running would go on writing into a staging folder
  // that the next start may be clearing. A parent already gone before this line is caught below.
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(127);
  // Nothing is ever typed to the archiver: an unexpected question then ends it instead of hanging.
  const int nothing = open("/dev/null", O_RDONLY);
  if (nothing < 0 || dup2(nothing, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
  // No descriptor of the program (its diary lock among them) goes on living in the archiver.
  if (close_range(3, ~0U, 0) != 0) _exit(127);
  if (folder && chdir(folder) != 0) _exit(127);
  // The archiver starts as a fresh process would: no signal blocked or ignored by the program.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  signal(SIGPIPE, SIG_DFL);
  execv(argv[0], argv.data());
  _exit(127);
}

}  // namespace

ArchiverRun::ArchiverRun(Finished finished) : m_finished(std::move(finished)) {
  m_pollTimer.SetOwner(this);
  Bind(wxEVT_TIMER, &ArchiverRun::OnPollTimer, this);
}

ArchiverRun::~ArchiverRun() {
  if (m_outFd >= 0) close(m_outFd);
  if (m_errFd >= 0) close(m_errFd);
}

bool ArchiverRun::Start(const wxArrayString& argv, const wxString& folder, Finished finished) {
  if (argv.empty()) return false;
  // Everything the child needs is made before the fork.
  std::vector<std::string> arguments;
  for (const wxString& argument : argv) arguments.emplace_back(argument.fn_str());
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(&argument[0]);
  pointers.push_back(nullptr);
  const std::string where(folder.fn_str());

  int out[2];
  int err[2];
  if (pipe2(out, O_CLOEXEC) != 0) return false;
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return false;
  }
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) RunChild(parent, pointers, folder.empty() ? nullptr : where.c_str(), out[1], err[1]);
  close(out[1]);
  close(err[1]);
  if (pid < 0) {
    close(out[0]);
    close(err[0]);
    return false;
  }
  auto* run = new ArchiverRun(std::move(finished));
  run->m_pid = pid;
  run->m_outFd = out[0];
  run->m_errFd = err[0];
  fcntl(out[0], F_SETFL, fcntl(out[0], F_GETFL) | O_NONBLOCK);
  fcntl(err[0], F_SETFL, fcntl(err[0], F_GETFL) | O_NONBLOCK);
  run->m_pollTimer.Start(50);
  return true;
}

void ArchiverRun::Drain() {
  ReadAvailable(m_outFd, m_out);
  ReadAvailable(m_errFd, m_err);
}

void ArchiverRun::OnPollTimer(wxTimerEvent&) {
  Drain();
  int status = 0;
  const pid_t ended = waitpid(m_pid, &status, WNOHANG);
  if (ended == 0 || (ended < 0 && errno == EINTR)) return;
  m_pollTimer.Stop();
  // The process has ended: what is left in the pipes is the rest of its output.
  Drain();
  const int code = ended < 0 ? -1 : WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? -WTERMSIG(status) : -1;
  Finished finished = std::move(m_finished);
  const wxString output = Decode(m_out + m_err);
  // The run is done with; the callback may start the next one.
  delete this;
  if (finished) finished(code, output);
}
