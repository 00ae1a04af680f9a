#pragma once
// A drive that keeps no owners or modes, as a USB stick is (exFAT: every entry shows the mount's
// owner and mode 0777, and chmod changes nothing), mounted for one test: an image file made with
// mkfs.exfat, a loop device, the exfat-fuse driver. Where the machine cannot mount one (the tools
// missing, no loop device, a user who may not mount, a sandbox that refuses), Mounted() is false
// and Reason() names the step that failed, for the test to skip with.

#include "support/ProgramFolder.h"
#include "support/RunShell.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/string.h>

#include <optional>
#include <string>

#include <unistd.h>

class OwnerlessDrive {
 public:
  // Mounts a new, empty drive at `folder` (made when missing; what it held is hidden meanwhile).
  explicit OwnerlessDrive(const wxString& folder) : m_folder(folder.utf8_string()) {
    wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
    char image[] = "/tmp/tavimor-drive-XXXXXX";
    const int fd = mkstemp(image);
    if (fd < 0 || ftruncate(fd, 64 << 20) != 0) {
      m_reason = "no image file could be made in /tmp";
      if (fd >= 0) close(fd);
      return;
    }
    close(fd);
    m_image = image;
    if (!Step("mkfs.exfat " + Quoted(m_image) + " 2>&1", "mkfs.exfat (package exfatprogs)")) return;
    const ShellRun loop = RunShell("losetup -f --show " + Quoted(m_image) + " 2>&1");
    if (loop.exitCode != 0 || loop.output.rfind("/dev/", 0) != 0) {
      m_reason = "no loop device for the image (losetup: " + Trimmed(loop.output) + ")";
      return;
    }
    m_device = Trimmed(loop.output);
    // The loop device holds the image from now on: nothing is left in /tmp however the test ends.
    unlink(m_image.c_str());
    m_image.clear();
    if (!Step("mount.exfat-fuse " + Quoted(m_device) + " " + Quoted(m_folder) + " 2>&1",
              "mount.exfat-fuse (package exfat-fuse)"))
      return;
    m_mounted = true;
  }
  ~OwnerlessDrive() {
    // A file the program still holds open keeps the drive busy: it goes once that is closed.
    if (m_mounted && RunShell("umount " + Quoted(m_folder) + " 2>&1").exitCode != 0)
      RunShell("umount -l " + Quoted(m_folder) + " 2>&1");
    if (!m_device.empty()) RunShell("losetup -d " + Quoted(m_device) + " 2>&1");
    if (!m_image.empty()) unlink(m_image.c_str());
  }
  OwnerlessDrive(const OwnerlessDrive&) = delete;
  OwnerlessDrive& operator=(const OwnerlessDrive&) = delete;

  bool Mounted() const { return m_mounted; }
  const std::string& Reason() const { return m_reason; }

 private:
  static std::string Quoted(const std::string& text) { return "'" + text + "'"; }
  static std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
  }
  bool Step(const std::string& command, const std::string& what) {
    const ShellRun run = RunShell(command);
    if (run.exitCode == 0) return true;
    m_reason = what + " failed: " + Trimmed(run.output);
    return false;
  }

  std::string m_folder;
  std::string m_image;
  std::string m_device;
  bool m_mounted = false;
  std::string m_reason;
};

// A test's program folder moved onto an ownerless drive mounted over it: what it held is copied
// onto the drive (the picture decoder, a link elsewhere, as a copy: such a drive holds no links)
// and the folder on the drive becomes the working folder, so that the program folder, and a diary
// made in it, live on the drive. At the end the working folder leaves the drive before it is
// unmounted.
class ProgramOnOwnerlessDrive {
 public:
  explicit ProgramOnOwnerlessDrive(const ProgramFolder& program)
      : m_path(program.Path()), m_aside(program.Path() + ".aside") {
    if (!wxRenameFile(m_path, m_aside)) {
      m_reason = "the program folder could not be moved aside";
      return;
    }
    m_drive.emplace(m_path);
    wxLogNull quiet;  // the drive takes no modes: copying them onto it changes nothing
    if (m_drive->Mounted() && !CopyTree(m_aside, m_path)) m_reason = "the program folder could not be copied";
    if (!m_drive->Mounted()) m_reason = m_drive->Reason();
    if (!m_reason.empty()) {
      m_drive.reset();
      wxFileName::Rmdir(m_path, wxPATH_RMDIR_RECURSIVE);
      wxRenameFile(m_aside, m_path);
    } else {
      wxFileName::Rmdir(m_aside, wxPATH_RMDIR_RECURSIVE);
    }
    wxSetWorkingDirectory(m_path);
  }
  ~ProgramOnOwnerlessDrive() {
    if (!m_drive) return;
    wxSetWorkingDirectory("/");
    m_drive.reset();
  }
  ProgramOnOwnerlessDrive(const ProgramOnOwnerlessDrive&) = delete;
  ProgramOnOwnerlessDrive& operator=(const ProgramOnOwnerlessDrive&) = delete;

  // Empty when the program folder is on the drive; else why not, for the test to skip with.
  const std::string& Reason() const { return m_reason; }

 private:
  wxString m_path;
  wxString m_aside;
  std::optional<OwnerlessDrive> m_drive;
  std::string m_reason;
};

// A test fixture `Base` (one with m_program) whose program folder, and the diary made in it, lives
// on an ownerless drive from its set-up on; the test is skipped where no such drive can be mounted.
template <class Base>
class OnOwnerlessDrive : public Base {
 protected:
  void SetUp() override {
    m_onDrive.emplace(this->m_program);
    if (!m_onDrive->Reason().empty()) GTEST_SKIP() << "no drive without owners here: " << m_onDrive->Reason();
    Base::SetUp();
  }
  void TearDown() override { m_onDrive.reset(); }

  std::optional<ProgramOnOwnerlessDrive> m_onDrive;
};
