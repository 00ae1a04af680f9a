// This user's seal key: which file passes as the user's own, by what the file system keeps, and a
// program folder on a drive that keeps no owners or modes (a USB stick) that makes and uses its key.

#include "engine/SealKey.h"
#include "engine/StagingSeal.h"
#include "support/OwnerlessDrive.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

namespace {

TEST(SealKey, WhatPassesAsThisUsersKeyDependsOnWhatTheFileSystemKeeps) {
  const uid_t self = 1000;
  struct Case {
    bool keepsOwners;
    mode_t mode;  // kind and rights
    uid_t owner;
    nlink_t names;
    off_t size;
    seal::KeyFile judged;
    const char* why;
  };
  const Case cases[] = {
      {true, S_IFREG | 0600, self, 1, 32, seal::KeyFile::kOwn, "the file this user made"},
      {true, S_IFREG | 0644, self, 1, 32, seal::KeyFile::kRefused, "others may read it"},
      {true, S_IFREG | 0700, self, 1, 32, seal::KeyFile::kRefused, "a mode the key is never made with"},
      {true, S_IFREG | 0600, 0, 1, 32, seal::KeyFile::kRefused, "another user's file: they could have put it there"},
      {true, S_IFREG | 0600, self, 2, 32, seal::KeyFile::kRefused, "a second name: its bytes may be anyone's"},
      {true, S_IFREG | 0600, self, 1, 16, seal::KeyFile::kBeingMade, "shorter: another process writes it now"},
      {true, S_IFREG | 0600, self, 1, 33, seal::KeyFile::kRefused, "longer than a key"},
      {true, S_IFDIR | 0700, self, 1, 32, seal::KeyFile::kRefused, "a folder"},
      {false, S_IFREG | 0777, self, 1, 32, seal::KeyFile::kOwn, "an exFAT stick shows 0777 on every file"},
      {false, S_IFREG | 0755, 0, 1, 32, seal::KeyFile::kOwn, "the owner such a drive shows is the mount's, not a user's"},
      {false, S_IFREG | 0777, self, 2, 32, seal::KeyFile::kRefused, "an NTFS drive keeps hard links: one name still"},
      {false, S_IFREG | 0777, self, 1, 16, seal::KeyFile::kBeingMade, "shorter: being written there too"},
      {false, S_IFREG | 0777, self, 1, 64, seal::KeyFile::kRefused, "no key's length"},
      {false, S_IFDIR | 0777, self, 1, 32, seal::KeyFile::kRefused, "a folder is no key anywhere"},
  };
  for (const Case& c : cases) {
    struct stat info {};
    info.st_mode = c.mode;
    info.st_uid = c.owner;
    info.st_nlink = c.names;
    info.st_size = c.size;
    EXPECT_EQ(seal::JudgeKeyFile(info, c.keepsOwners, self), c.judged) << c.why;
  }
}

// The program folder on an exFAT drive mounted for the test.
class SealKeyOnOwnerlessDriveTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    m_onDrive.emplace(m_program);
    if (!m_onDrive->Reason().empty()) GTEST_SKIP() << "no drive without owners here: " << m_onDrive->Reason();
  }
  void TearDown() override { m_onDrive.reset(); }

  std::optional<ProgramOnOwnerlessDrive> m_onDrive;
};

// There the key is made with the mode the drive shows for every file (not 0600), and it is used:
// what it sealed is taken for this user's at the next command, and asking again makes no other.
TEST_F(SealKeyOnOwnerlessDriveTest, TheKeyIsMadeThereAndTakenAsThisUsersOwn) {
  std::string key;
  ASSERT_EQ(seal::ReadOrMakeKey(key), seal::KeyTrouble::kNone);
  EXPECT_EQ(key.size(), seal::kKeyLength);
  struct stat made {};
  ASSERT_EQ(lstat(seal::KeyPath().fn_str(), &made), 0);
  EXPECT_NE(made.st_mode & 07777, 0600u) << "the drive keeps modes after all: nothing here tells the rule apart";

  std::string sealed = "F data/2024/202401.txt\n";
  ASSERT_TRUE(seal::Seal(sealed, "edit_save_1/commit.plan"));
  std::string text;
  EXPECT_TRUE(seal::Unseal(sealed, "edit_save_1/commit.plan", text));
  EXPECT_EQ(text, "F data/2024/202401.txt\n");
  EXPECT_EQ(seal::TroubleWithKey(), seal::KeyTrouble::kNone);
  std::string again;
  ASSERT_TRUE(seal::ReadKey(again));
  EXPECT_EQ(again, key) << "the key that stands is used, not made again";
}

// What is no key stays refused there: only the owner and the mode are not asked for.
TEST_F(SealKeyOnOwnerlessDriveTest, WhatIsNoKeyIsRefusedThereToo) {
  const wxString path = seal::KeyPath();
  ASSERT_TRUE(wxMkdir(path));
  EXPECT_EQ(seal::TroubleWithKey(), seal::KeyTrouble::kNotOwnFile) << "a folder";
  ASSERT_TRUE(wxRmdir(path));
  ASSERT_TRUE(WriteBytes(path, std::string(40, 'k')));
  EXPECT_EQ(seal::TroubleWithKey(), seal::KeyTrouble::kNotOwnFile) << "no key's length";
  std::string key;
  EXPECT_FALSE(seal::ReadKey(key));
  EXPECT_EQ(ReadBytes(path), std::string(40, 'k')) << "never replaced";
}

}  // namespace
