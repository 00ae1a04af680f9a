// The start-up password file: salted hashes, checks in the old DES form, real outcomes.

#include "support/ProgramFolder.h"

#include "engine/Password.h"

#include <crypt.h>
#include <sys/stat.h>

#include <string>

namespace {

class PasswordTest : public ProgramFolderTest {
 protected:
  const char* kFile = "share/tavimor/design/user.cfg";
};

TEST_F(PasswordTest, SetCheckAndClear) {
  EXPECT_FALSE(Password().IsPasswordSet());
  EXPECT_FALSE(Password().CheckPassword(""));

  ASSERT_TRUE(Password().SetPassword(wxString::FromUTF8("pässwörd-日記-12345")));
  EXPECT_TRUE(Password().IsPasswordSet());
  EXPECT_TRUE(Password().CheckPassword(wxString::FromUTF8("pässwörd-日記-12345")));
  EXPECT_FALSE(Password().CheckPassword(wxString::FromUTF8("pässwörd-日記-1234")));
  // The whole password counts, not only its first eight characters.
  EXPECT_FALSE(Password().CheckPassword(wxString::FromUTF8("pässwörXXXXXXXXX")));

  const std::string stored = m_program.ReadFile(kFile);
  EXPECT_EQ(stored.rfind("$", 0), 0u) << stored;  // a modern salted hash, one line, no line end
  EXPECT_EQ(stored.find('\n'), std::string::npos);
  struct stat info;
  ASSERT_EQ(stat(m_program.Abs(kFile).fn_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  EXPECT_TRUE(Password().ClearPassword());
  EXPECT_FALSE(Password().IsPasswordSet());
  EXPECT_FALSE(Password().ClearPassword());
}

// A password file left readable by others (copied in, restored) is replaced by one that is not.
TEST_F(PasswordTest, SettingOverAWidelyReadableFileLeavesItTheOwnersOnly) {
  ASSERT_TRUE(m_program.WriteFile(kFile, "old"));
  ASSERT_EQ(chmod(m_program.Abs(kFile).fn_str(), 0644), 0);
  ASSERT_TRUE(Password().SetPassword("new"));
  struct stat info;
  ASSERT_EQ(stat(m_program.Abs(kFile).fn_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_TRUE(Password().CheckPassword("new"));
}

TEST_F(PasswordTest, EachSetGetsAFreshSalt) {
  ASSERT_TRUE(Password().SetPassword("same"));
  const std::string first = m_program.ReadFile(kFile);
  ASSERT_TRUE(Password().SetPassword("same"));
  EXPECT_NE(m_program.ReadFile(kFile), first);
  EXPECT_TRUE(Password().CheckPassword("same"));
}

TEST_F(PasswordTest, EmptyAndVeryLongPasswords) {
  ASSERT_TRUE(Password().SetPassword(""));
  EXPECT_TRUE(Password().IsPasswordSet());
  EXPECT_TRUE(Password().CheckPassword(""));
  EXPECT_FALSE(Password().CheckPassword(" "));

  const wxString longPassword(wxUniChar('x'), 2000);
  ASSERT_TRUE(Password().SetPassword(longPassword));
  EXPECT_TRUE(Password().CheckPassword(longPassword));
}

TEST_F(PasswordTest, StoredHashesOfOtherFormsAndDamagedFiles) {
  // A file written with a DES hash still verifies.
  const std::string des = crypt("secret", "ab");
  ASSERT_EQ(des.size(), 13u);
  ASSERT_TRUE(m_program.WriteFile(kFile, des + "\r\nsecond line\n"));
  EXPECT_TRUE(Password().CheckPassword("secret"));
  EXPECT_FALSE(Password().CheckPassword("secreT"));

  // A hash followed by a blank, an invalid setting, an empty file: nothing matches.
  for (const std::string& content : {des + " ", std::string("*0"), std::string("*"), std::string(""),
                                     std::string("!!")}) {
    ASSERT_TRUE(m_program.WriteFile(kFile, content));
    EXPECT_FALSE(Password().CheckPassword("secret")) << content;
    EXPECT_FALSE(Password().CheckPassword("")) << content;
    EXPECT_FALSE(Password().CheckPassword(wxString::FromUTF8(content.c_str()))) << content;
  }
}

}  // namespace
