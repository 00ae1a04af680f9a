// The seal on what a save leaves for the next start: a keyed hash that only this installation's
// user can make, with a key file that is used only when it is the one this user made for it.

#include "engine/StagingSeal.h"
#include "engine/Config.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace {

class StagingSealTest : public ProgramFolderTest {};

TEST_F(StagingSealTest, TheKeyedHashIsHmacSha256) {
  // The second case of RFC 4231: a wrong hash kind or a key taken wrongly gives another value.
  EXPECT_EQ(seal::KeyedHash("Jefe", "what do ya want for nothing?"),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

// A seal and a mark written by an earlier version with the same key still hold: the hash, and how
// the key, the place and the text go into it, never change.
TEST_F(StagingSealTest, SealsAndMarksWrittenBeforeStillHold) {
  ASSERT_TRUE(WriteBytes(seal::KeyPath(), std::string(32, 'k')));
  ASSERT_EQ(chmod(seal::KeyPath().fn_str(), 0600), 0);
  const std::string written =
      "N data/2024/202401.txt\n"
      "seal a0d7bc3f1beb5b5e494269c3ddf8d848511b31f8749662139f356cca171a82b3\n";
  std::string text;
  EXPECT_TRUE(seal::Unseal(written, "edit_save_20240101_000000/commit.plan", text));
  EXPECT_EQ(text, "N data/2024/202401.txt\n");
  std::string resealed = text;
  ASSERT_TRUE(seal::Seal(resealed, "edit_save_20240101_000000/commit.plan"));
  EXPECT_EQ(resealed, written);
  std::string mark;
  ASSERT_TRUE(seal::MarkOf("Ab12", false, mark));
  EXPECT_EQ(mark, "d7605bb9baf332ddeb7dcb7e");
}

TEST_F(StagingSealTest, ASealHoldsOnlyForItsTextAndPlaceAndIsMadeWithAKeyOfThisUserOnly) {
  std::string text;
  EXPECT_FALSE(seal::Unseal("F a\nseal 00\n", "f/commit.plan", text));
  EXPECT_FALSE(wxFileExists(seal::KeyPath())) << "a check never makes the key";

  std::string sealed = "F data/2024/a.txt\n";
  ASSERT_TRUE(seal::Seal(sealed, "edit_save_1/commit.plan"));
  EXPECT_EQ(sealed.size(), std::string("F data/2024/a.txt\n").size() + seal::kSealLineLength);
  struct stat key {};
  ASSERT_EQ(lstat(seal::KeyPath().fn_str(), &key), 0);
  EXPECT_TRUE(S_ISREG(key.st_mode));
  EXPECT_EQ(key.st_mode & 07777, 0600u);
  EXPECT_EQ(key.st_uid, geteuid());

  ASSERT_TRUE(seal::Unseal(sealed, "edit_save_1/commit.plan", text));
  EXPECT_EQ(text, "F data/2024/a.txt\n");
  struct Case {
    const char* why;
    std::string bytes;
    const char* context;
  };
  std::string changed = sealed;
  changed[2] = 'x';
  const Case refused[] = {
      {"another folder's plan", sealed, "edit_save_2/commit.plan"},
      {"another role in the same folder", sealed, "edit_save_1/commit.links"},
      {"a changed text", changed, "edit_save_1/commit.plan"},
      {"a line added after the seal", sealed + "F ../x\n", "edit_save_1/commit.plan"},
      {"the text without its seal", "F data/2024/a.txt\n", "edit_save_1/commit.plan"},
  };
  for (const Case& c : refused) EXPECT_FALSE(seal::Unseal(c.bytes, c.context, text)) << c.why;

  // Another key (as another user's or another installation's) makes other seals.
  ASSERT_TRUE(wxRemoveFile(seal::KeyPath()));
  EXPECT_FALSE(seal::Unseal(sealed, "edit_save_1/commit.plan", text));
  std::string mark1;
  std::string mark2;
  ASSERT_TRUE(seal::MarkOf("Ab12", true, mark1));
  EXPECT_FALSE(seal::Unseal(sealed, "edit_save_1/commit.plan", text));
  ASSERT_TRUE(seal::MarkOf("Ab13", false, mark2));
  EXPECT_NE(mark1, mark2);
  EXPECT_EQ(mark1.size(), seal::kMarkLength);
}

// While a KeyHeld stands the key file is read once: a command's later seals and checks take the
// key it read first, whatever the file holds meanwhile; the next command reads the file afresh.
TEST_F(StagingSealTest, WhileTheKeyIsHeldItsFileIsReadOnceAndTheNextCommandReadsItAfresh) {
  std::string sealed = "F a\n";
  std::string text;
  {
    const seal::KeyHeld held;
    ASSERT_TRUE(seal::Seal(sealed, "c"));
    ASSERT_TRUE(wxRemoveFile(seal::KeyPath()));
    EXPECT_TRUE(seal::Unseal(sealed, "c", text)) << "the key read by the first seal";
    {
      const seal::KeyHeld nested;
    }
    EXPECT_TRUE(seal::Unseal(sealed, "c", text)) << "a nested hold that ends keeps the outer one's key";
    std::string mark;
    EXPECT_TRUE(seal::MarkOf("Ab12", false, mark));
    EXPECT_FALSE(wxFileExists(seal::KeyPath())) << "a held key is never written again";
  }
  EXPECT_FALSE(seal::Unseal(sealed, "c", text)) << "the hold ended: the missing file is missed";
  {
    const seal::KeyHeld held;
    std::string other = "F a\n";
    ASSERT_TRUE(seal::Seal(other, "c")) << "a new key made";
    EXPECT_NE(other, sealed);
    EXPECT_FALSE(seal::Unseal(sealed, "c", text)) << "the new key, not the one held before";
  }
}

// A key file someone else could have put there, or could read, is never used, and never replaced:
// every seal is refused until the user removes it.
TEST_F(StagingSealTest, AKeyFileThatIsNotThisUsersOwnIsNeverUsed) {
  std::string sealed = "F a\n";
  ASSERT_TRUE(seal::Seal(sealed, "c"));
  const std::string key = ReadBytes(seal::KeyPath());
  ASSERT_EQ(key.size(), 32u);
  const wxString path = seal::KeyPath();
  struct Case {
    const char* why;
    std::function<bool()> plant;
  };
  const Case cases[] = {
      {"readable by others", [&] { return chmod(path.fn_str(), 0644) == 0; }},
      {"a link to a key", [&] {
         return wxRenameFile(path, m_program.Abs("elsewhere.key")) &&
                symlink(m_program.Abs("elsewhere.key").fn_str(), path.fn_str()) == 0;
       }},
      {"a second name of another file", [&] {
         return wxRenameFile(path, m_program.Abs("elsewhere.key")) &&
                link(m_program.Abs("elsewhere.key").fn_str(), path.fn_str()) == 0;
       }},
      {"shorter than a key", [&] { return WriteBytes(path, key.substr(0, 16)) && chmod(path.fn_str(), 0600) == 0; }},
      {"a folder", [&] { return wxRemoveFile(path) && wxMkdir(path); }},
      {"a file of another user", [&] { return geteuid() == 0 && chown(path.fn_str(), 65534, 65534) == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    if (wxDirExists(path)) wxRmdir(path);
    wxRemoveFile(path);
    wxRemoveFile(m_program.Abs("elsewhere.key"));
    ASSERT_TRUE(WriteBytes(path, key));
    ASSERT_EQ(chmod(path.fn_str(), 0600), 0);
    if (!c.plant()) {
      EXPECT_EQ(std::string(c.why), "a file of another user") << "only this row needs root";
      continue;
    }
    std::string text;
    EXPECT_FALSE(seal::Unseal(sealed, "c", text));
    std::string again = "F a\n";
    EXPECT_FALSE(seal::Seal(again, "c"));
    EXPECT_EQ(again, "F a\n");
    // Told as a file to remove, and still there for the user to see.
    EXPECT_EQ(seal::TroubleWithKey(), seal::KeyTrouble::kNotOwnFile);
    struct stat planted {};
    EXPECT_EQ(lstat(path.fn_str(), &planted), 0);
  }
}

// No key file at all is no trouble while one can be made (it is made then); a program folder the
// user cannot write is told as such.
TEST_F(StagingSealTest, AMissingKeyIsMadeOrToldAsAFolderThatCannotBeWritten) {
  ASSERT_FALSE(wxFileExists(seal::KeyPath()));
  EXPECT_EQ(seal::TroubleWithKey(), seal::KeyTrouble::kNone);
  EXPECT_EQ(ReadBytes(seal::KeyPath()).size(), 32u);

  ASSERT_TRUE(wxRemoveFile(seal::KeyPath()));
  const wxString folder = Config::Current()->m_programDir;
  ASSERT_EQ(chmod(folder.fn_str(), 0555), 0);
  seal::KeyTrouble trouble = seal::KeyTrouble::kNone;
  bool keyMade = true;
  if (geteuid() != 0) {
    trouble = seal::TroubleWithKey();
    keyMade = wxFileExists(seal::KeyPath());
  } else {
    // Root writes a folder whatever its mode: another user, for whom the folder is read-only, asks.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(100);
      const seal::KeyTrouble asked = seal::TroubleWithKey();
      _exit(static_cast<int>(asked) * 10 + (wxFileExists(seal::KeyPath()) ? 1 : 0));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 100) << "could not become another user";
    trouble = static_cast<seal::KeyTrouble>(WEXITSTATUS(status) / 10);
    keyMade = WEXITSTATUS(status) % 10 != 0;
  }
  chmod(folder.fn_str(), 0755);
  EXPECT_EQ(trouble, seal::KeyTrouble::kCannotMake);
  EXPECT_FALSE(keyMade);
}

// A sealed file is read only when it is a plain file with one name within its bound; nothing is
// read past the bound, and a pipe in its place does not hold the reader.
TEST_F(StagingSealTest, ASealedFileIsReadOnlyWhenItIsAPlainFileWithOneNameWithinItsBound) {
  std::string sealed = std::string(100, 'x') + "\n";
  ASSERT_TRUE(seal::Seal(sealed, "c"));
  ASSERT_TRUE(m_program.WriteFile("f", sealed));
  std::string text;
  EXPECT_TRUE(seal::ReadSealed(m_program.Abs("f"), "c", 101, text));
  EXPECT_EQ(text, std::string(100, 'x') + "\n");
  EXPECT_FALSE(seal::ReadSealed(m_program.Abs("f"), "c", 100, text)) << "one byte over the bound";
  ASSERT_EQ(link(m_program.Abs("f").fn_str(), m_program.Abs("g").fn_str()), 0);
  EXPECT_FALSE(seal::ReadSealed(m_program.Abs("f"), "c", 101, text)) << "a second name";
  ASSERT_TRUE(wxRemoveFile(m_program.Abs("g")));
  ASSERT_EQ(symlink(m_program.Abs("f").fn_str(), m_program.Abs("l").fn_str()), 0);
  EXPECT_FALSE(seal::ReadSealed(m_program.Abs("l"), "c", 101, text)) << "a link";
  ASSERT_EQ(mkfifo(m_program.Abs("p").fn_str(), 0600), 0);
  EXPECT_FALSE(seal::ReadSealed(m_program.Abs("p"), "c", 101, text)) << "a pipe";
}

}  // namespace
