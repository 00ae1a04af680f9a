#include "engine/decoder/Confine.h"

#include <seccomp.h>

#include <initializer_list>

namespace pictures {

bool ConfineToDecoding(int in, int out, int held) {
  // Every call not named here ends the whole process, whatever thread makes it.
  scmp_filter_ctx filter = seccomp_init(SCMP_ACT_KILL_PROCESS);
  if (!filter) return false;
  auto allow = [filter](int call) { return seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 0) == 0; };
  auto allowOn = [filter](int call, int fd) {
    return seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 1, SCMP_A0(SCMP_CMP_EQ, static_cast<scmp_datum_t>(fd))) == 0;
  };
  bool added = allowOn(SCMP_SYS(read), in) && allowOn(SCMP_SYS(write), out) && allowOn(SCMP_SYS(write), held);
  // The allocator's memory; the C library's locks (taken at the end) and its look at the machine's
  // memory (libtiff's sorts ask for it); a signal's return; the end.
  for (const int call : {SCMP_SYS(brk), SCMP_SYS(mmap), SCMP_SYS(munmap), SCMP_SYS(mremap), SCMP_SYS(madvise),
                         SCMP_SYS(mprotect), SCMP_SYS(futex), SCMP_SYS(sysinfo), SCMP_SYS(rt_sigreturn),
                         SCMP_SYS(exit), SCMP_SYS(exit_group)})
    added = added && allow(call);
  const bool loaded = added && seccomp_load(filter) == 0;
  seccomp_release(filter);
  return loaded;
}

}  // namespace pictures
