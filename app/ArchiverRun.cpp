#include "app/ArchiverRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <vector>

namespace archive {

namespace {

// How long the wait looks away between two looks at the archiver and the watch.
constexpr int kLookEveryMilliseconds = 50;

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
  // Killed with the thread that waits for it (and so with the program): an archiver left running
  // would go on writing into a staging folder that the next start may be clearing. A parent
  // already gone before this line is caught below.
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(127);
  // A process group of its own: a stop ends whatever the archiver started too.
  if (setpgid(0, 0) != 0) _exit(127);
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

RunEnd RunArchiver(const wxArrayString& argv, const wxString& folder, const RunWatch& watch) {
  RunEnd end;
  if (argv.empty()) return end;
  // Everything the child needs is made before the fork.
  std::vector<std::string> arguments;
  for (const wxString& argument : argv) arguments.emplace_back(argument.fn_str());
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(&argument[0]);
  pointers.push_back(nullptr);
  const std::string where(folder.fn_str());

  int out[2];
  int err[2];
  if (pipe2(out, O_CLOEXEC) != 0) return end;
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return end;
  }
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) RunChild(parent, pointers, folder.empty() ? nullptr : where.c_str(), out[1], err[1]);
  close(out[1]);
  close(err[1]);
  if (pid < 0) {
    close(out[0]);
    close(err[0]);
    return end;
  }
  end.started = true;
  // The group is set on both sides, so that a stop that comes at once finds it.
  setpgid(pid, pid);
  int outFd = out[0];
  int errFd = err[0];
  fcntl(outFd, F_SETFL, fcntl(outFd, F_GETFL) | O_NONBLOCK);
  fcntl(errFd, F_SETFL, fcntl(errFd, F_GETFL) | O_NONBLOCK);
  std::string printed;
  std::string errors;
  int status = 0;
  pid_t ended = 0;
  for (;;) {
    // Read whatever the process has written so far, so that it never blocks on a full pipe.
    ReadAvailable(outFd, printed);
    ReadAvailable(errFd, errors);
    ended = waitpid(pid, &status, WNOHANG);
    if (ended != 0 && !(ended < 0 && errno == EINTR)) break;
    if (!end.stopped && watch && !watch(printed)) {
      end.stopped = true;
      kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
    }
    pollfd open[2];
    nfds_t count = 0;
    for (const int fd : {outFd, errFd})
      if (fd >= 0) open[count++] = {fd, POLLIN, 0};
    if (count > 0) poll(open, count, kLookEveryMilliseconds);
    else usleep(kLookEveryMilliseconds * 1000);
  }
  // The process has ended: what is left in the pipes is the rest of its output.
  ReadAvailable(outFd, printed);
  ReadAvailable(errFd, errors);
  if (outFd >= 0) close(outFd);
  if (errFd >= 0) close(errFd);
  end.exitCode = ended < 0                ? -1
                 : WIFEXITED(status)      ? WEXITSTATUS(status)
                 : WIFSIGNALED(status)    ? -WTERMSIG(status)
                                          : -1;
  end.output = Decode(printed + errors);
  return end;
}

std::vector<std::string> FilesLoggedFrom(const std::string& printed, char mark, size_t& from) {
  std::vector<std::string> names;
  size_t start = from;
  while (start < printed.size()) {
    size_t stop = printed.find('\n', start);
    if (stop == std::string::npos) break;  // a line not yet printed whole
    // A progress figure rubbed out before the log line leaves it after the line's last backspace.
    size_t afterRubbedOut = stop;
    while (afterRubbedOut > start && printed[afterRubbedOut - 1] != '\b') --afterRubbedOut;
    if (afterRubbedOut > start) start = afterRubbedOut;
    size_t last = stop;
    if (last > start && printed[last - 1] == '\r') --last;
    if (last >= start + 3 && printed[start] == mark && printed[start + 1] == ' ' && printed[last - 1] != '/')
      names.push_back(printed.substr(start + 2, last - start - 2));
    start = stop + 1;
  }
  from = start;
  return names;
}

size_t FilesLogged(const std::string& printed, char mark) {
  size_t from = 0;
  return FilesLoggedFrom(printed, mark, from).size();
}

bool WorkEndedWell(const std::string& printed) {
  static const std::string kEnded = "Everything is Ok";
  for (size_t at = printed.find(kEnded); at != std::string::npos; at = printed.find(kEnded, at + 1))
    if (at == 0 || printed[at - 1] == '\n') return true;
  return false;
}

int PercentDone(const std::string& printed) {
  // A figure stands at the start of a line or right after a backspace: blanks, one to three
  // digits, "%". A "%" inside a file's name on a log line is preceded by the name instead.
  int highest = -1;
  for (size_t percent = printed.find('%'); percent != std::string::npos; percent = printed.find('%', percent + 1)) {
    size_t first = percent;
    while (first > 0 && percent - first < 3 && std::isdigit(static_cast<unsigned char>(printed[first - 1]))) --first;
    if (first == percent) continue;
    size_t lead = first;
    while (lead > 0 && printed[lead - 1] == ' ') --lead;
    if (lead > 0 && printed[lead - 1] != '\b' && printed[lead - 1] != '\n' && printed[lead - 1] != '\r') continue;
    // The figure's count and what it is at follow: " 81% 4096 Open" tells how far the archive's
    // opening has read its list of entries, not how far the work is.
    size_t after = percent + 1;
    while (after < printed.size() && (printed[after] == ' ' || std::isdigit(static_cast<unsigned char>(printed[after]))))
      ++after;
    if (printed.compare(after, 4, "Open") == 0) continue;
    highest = std::max(highest, std::min(100, std::stoi(printed.substr(first, percent - first))));
  }
  return highest;
}

}  // namespace archive
