#include "app/ArchiverRun.h"

#include <wx/stream.h>
#include <wx/utils.h>

#include <vector>

namespace {

// Reads what the stream holds now, without waiting for more.
void ReadAvailable(wxInputStream* stream, std::string& into) {
  if (!stream) return;
  char buffer[4096];
  while (stream->CanRead()) {
    stream->Read(buffer, sizeof buffer);
    const size_t got = stream->LastRead();
    if (got == 0) break;
    into.append(buffer, got);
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

}  // namespace

ArchiverRun::ArchiverRun(Finished finished) : wxProcess(wxPROCESS_REDIRECT), m_finished(std::move(finished)) {
  m_drainTimer.SetOwner(this);
  Bind(wxEVT_TIMER, &ArchiverRun::OnDrainTimer, this);
}

ArchiverRun::~ArchiverRun() = default;

bool ArchiverRun::Start(const wxArrayString& argv, const wxString& folder, Finished finished) {
  if (argv.empty()) return false;
  std::vector<wxWCharBuffer> buffers;
  buffers.reserve(argv.size());
  std::vector<const wchar_t*> pointers;
  for (const wxString& argument : argv) {
    buffers.push_back(argument.wc_str());
    pointers.push_back(buffers.back().data());
  }
  pointers.push_back(nullptr);

  wxExecuteEnv env;
  env.cwd = folder;
  auto* run = new ArchiverRun(std::move(finished));
  const long pid = wxExecute(pointers.data(), wxEXEC_ASYNC, run, folder.empty() ? nullptr : &env);
  if (pid <= 0) {
    delete run;
    return false;
  }
  // Nothing is ever typed to the archiver: an unexpected question then ends it instead of hanging.
  run->CloseOutput();
  run->m_drainTimer.Start(50);
  return true;
}

void ArchiverRun::OnDrainTimer(wxTimerEvent&) { Drain(); }

void ArchiverRun::Drain() {
  ReadAvailable(GetInputStream(), m_out);
  ReadAvailable(GetErrorStream(), m_err);
}

void ArchiverRun::OnTerminate(int, int status) {
  m_drainTimer.Stop();
  // The process has ended, so the pipes hold the rest of its output and then report their end.
  Drain();
  Finished finished = std::move(m_finished);
  const wxString output = Decode(m_out + m_err);
  // The process object is done with; the callback may start the next run.
  delete this;
  if (finished) finished(status, output);
}
