// Staged pictures, the record's original and display pictures, picture names and the picture copy
// of the import, with pictures made by wxImage in a real program folder: pictures with
// transparency stored as JPEG, and pictures that cannot be read or fitted refused.

#include "support/DiaryFixture.h"
#include "support/FailingDecoder.h"
#include "support/WriteLimit.h"

#include "engine/Inport.h"
#include "engine/LoadSave.h"
#include "engine/PictureDecoder.h"
#include "engine/Memo.h"
#include "engine/RecordIds.h"

#include <wx/dir.h>
#include <wx/filefn.h>

#include <unistd.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

const wxString kTime = wxString::FromUTF8("2019/09/01 (日) 10:00:00");

class PicturesTest : public DiaryTest {
 protected:
  wxString Img(const wxString& name) const { return DiaryPath("data/2019/img/" + name); }
};

TEST_F(PicturesTest, StagingKeepsAnAcceptedPictureAndDropsAnyOther) {
  ASSERT_TRUE(MakePicture(m_program.Abs("in/photo.JPEG"), 30, 20));
  EXPECT_TRUE(Memo().StageImage(m_program.Abs("in/photo.JPEG"), "memo7"));
  EXPECT_TRUE(m_program.Exists("memo7_org.jpg"));
  EXPECT_EQ(m_program.ReadFile("memo7_org.txt"), "memo7_org.jpg");

  ASSERT_TRUE(MakePicture(m_program.Abs("in/picture.tif"), 30, 20));
  EXPECT_TRUE(Memo().StageImage(m_program.Abs("in/picture.tif"), "memo7"));
  EXPECT_FALSE(m_program.Exists("memo7_org.txt"));
  EXPECT_FALSE(m_program.Exists("memo7_org.jpg"));
  wxString staged, preview;
  EXPECT_FALSE(Memo().GetStagedImage(100, staged, preview, "memo7"));
}

TEST_F(PicturesTest, StagedPreviewIsScaledToTheLimit) {
  ASSERT_TRUE(MakePicture(m_program.Abs("in/wide.png"), 1000, 500));
  ASSERT_TRUE(Memo().StageImage(m_program.Abs("in/wide.png"), "memo8"));
  wxString staged, preview;
  ASSERT_TRUE(Memo().GetStagedImage(100, staged, preview, "memo8"));
  EXPECT_EQ(staged, "memo8_org.png");
  EXPECT_EQ(preview, "memo8_dia.jpg");
  EXPECT_EQ(PictureSize(m_program.Abs("memo8_dia.jpg")), wxSize(100, 50));
  Memo().ClearStagedImages("memo8");
  EXPECT_FALSE(m_program.Exists("memo8_org.png"));
  EXPECT_FALSE(m_program.Exists("memo8_dia.jpg"));
}

TEST_F(PicturesTest, StoredPicturesKeepTheirFormatWhenTheyFitAndBecomeJpegWhenTheyDoNot) {
  struct Case {
    const char* source;
    int width, height, limit;
    const char* org;
    const char* lin;
    wxSize orgSize, linSize;
  };
  const Case cases[] = {
      {"small.png", 400, 300, 520, "20190901_1001_org.png", "20190901_1001_lin.png", {400, 300}, {400, 300}},
      {"wide.png", 1600, 1200, 200, "20190901_1001_org.jpg", "20190901_1001_lin.jpg", {1600, 1200}, {200, 150}},
      {"tall.bmp", 1200, 1600, 200, "20190901_1001_org.jpg", "20190901_1001_lin.jpg", {1200, 1600}, {150, 200}},
      {"exact.bmp", 200, 120, 200, "20190901_1001_org.bmp", "20190901_1001_lin.bmp", {200, 120}, {200, 120}},
      {"photo.jpg", 1600, 1200, 200, "20190901_1001_org.jpg", "20190901_1001_lin.jpg", {1600, 1200}, {200, 150}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const wxString source = m_program.Abs(wxString("in/") + c.source);
    ASSERT_TRUE(MakePicture(source, c.width, c.height));
    ASSERT_TRUE(Memo().StageImage(source, "memo1"));
    wxString org, lin;
    ASSERT_TRUE(Memo().StoreRecordImages("1001", kTime, "", c.limit, org, lin, "memo1"));
    EXPECT_EQ(org, c.org);
    EXPECT_EQ(lin, c.lin);
    EXPECT_EQ(PictureSize(Img(org)), c.orgSize);
    EXPECT_EQ(PictureSize(Img(lin)), c.linSize);
    EXPECT_TRUE(m_program.Exists("memo1_org.txt"));  // the staging stays until the editor clears it
  }
  // A picture that fits is copied byte for byte, not re-encoded; so is a larger JPEG's original.
  EXPECT_EQ(m_program.ReadFile("kestrum/data/2019/img/20190901_1001_lin.bmp"),
            m_program.ReadFile("in/exact.bmp"));
  EXPECT_EQ(m_program.ReadFile("kestrum/data/2019/img/20190901_1001_org.jpg"), m_program.ReadFile("in/photo.jpg"));
}

TEST_F(PicturesTest, WithoutStagingOnlyAPlainExistingNameStands) {
  wxString org = "x", lin = "y";
  EXPECT_FALSE(Memo().StoreRecordImages("1001", kTime, "", 200, org, lin, "memo2"));
  EXPECT_EQ(org, "");
  EXPECT_EQ(lin, "");
  EXPECT_TRUE(Memo().StoreRecordImages("1001", kTime, "20190901_1001_org.jpg", 200, org, lin, "memo2"));
  EXPECT_EQ(org, "20190901_1001_org.jpg");
  EXPECT_EQ(lin, "20190901_1001_org.jpg");
  EXPECT_FALSE(Memo().StoreRecordImages("1001", kTime, "../../kestrum.cfg", 200, org, lin, "memo2"));
  EXPECT_EQ(org, "");
}

TEST_F(PicturesTest, NamesComeBackOnlyForFilesReallyWritten) {
  ASSERT_TRUE(MakePicture(m_program.Abs("in/a.png"), 50, 50));
  ASSERT_TRUE(Memo().StageImage(m_program.Abs("in/a.png"), "memo3"));
  wxString org, lin;
  // The staged copy has gone: nothing can be written.
  wxRemoveFile(m_program.Abs("memo3_org.png"));
  EXPECT_FALSE(Memo().StoreRecordImages("1001", kTime, "", 200, org, lin, "memo3"));
  EXPECT_EQ(org, "");
  EXPECT_EQ(lin, "");
  // A file stands where the year's picture folder belongs: no file can be written either.
  ASSERT_TRUE(Memo().StageImage(m_program.Abs("in/a.png"), "memo3"));
  ASSERT_TRUE(wxFileName::Mkdir(DiaryPath("data/2020"), 0777, wxPATH_MKDIR_FULL));
  ASSERT_TRUE(m_program.WriteFile("kestrum/data/2020/img", "not a folder"));
  EXPECT_FALSE(Memo().StoreRecordImages("1001", "2020/01/01 (Wed) 10:00:00", "", 200, org, lin, "memo3"));
  EXPECT_EQ(org, "");
}

TEST_F(PicturesTest, RecordFieldsThatCouldLeaveThePictureFolderWriteNothing) {
  ASSERT_TRUE(MakePicture(m_program.Abs("in/a.png"), 50, 50));
  ASSERT_TRUE(Memo().StageImage(m_program.Abs("in/a.png"), "memo4"));
  for (const char* id : {"../1", "", "12a", "/tmp/x"}) {
    SCOPED_TRACE(id);
    wxString org, lin;
    EXPECT_FALSE(Memo().StoreRecordImages(id, kTime, "", 200, org, lin, "memo4"));
  }
  wxString org, lin;
  EXPECT_FALSE(Memo().StoreRecordImages("1001", "../../2019/01/01", "", 200, org, lin, "memo4"));
  EXPECT_FALSE(wxDirExists(DiaryPath("data/2019")));
}

TEST_F(PicturesTest, PictureNameBuilders) {
  Memo memo;
  const wxString folder = memo.m_dataDir + "/2019/img/";
  EXPECT_EQ(memo.GetImageDirOfTime(kTime), folder);
  EXPECT_EQ(memo.MakeLinkImagePath("1001", kTime, "photo.PNG"), folder + "20190901_1001_lin.png");
  EXPECT_EQ(memo.MakeOriginalImagePath("1001", kTime, ""), folder + "20190901_1001_org.jpg");
  EXPECT_EQ(memo.MakePlainImagePath("1001", kTime, "/some/where/x.Gif"), folder + "20190901_1001.gif");
  // Unusable ids, times and extensions give no path at all.
  EXPECT_EQ(memo.MakeLinkImagePath("../1001", kTime, "photo.png"), "");
  EXPECT_EQ(memo.MakeLinkImagePath("1001", "../../etc/01", "photo.png"), "");
  EXPECT_EQ(memo.MakeLinkImagePath("1001", kTime, "photo.png/../../x"), "");
  EXPECT_EQ(memo.GetImageDirOfTime("20x9/01/01"), "");
}

// A record's picture names carry the day its time names, read in one place: the names a save
// writes are those the name builders give (the export, the import, the edit frame's renames) and
// those the id rule finds taken, whatever language wrote the weekday and also for a hand-written
// unpadded date; a padded date's names stand as they always did.
TEST_F(PicturesTest, APicturesNamesCarryTheDayItsRecordsTimeNames) {
  const struct {
    const char* time;
    const char* why;
  } cases[] = {
      {"2019/09/01 (Sun) 10:00:00", "a record time of the English catalogue"},
      {"2019/09/01 (日) 10:00:00", "a record time of the Japanese catalogue"},
      {"2019/9/1 (Sun) 10:00:00", "a hand-written unpadded date"},
      {"2019/9/1 (日) 8:5:3", "unpadded throughout, with the Japanese weekday"},
  };
  ASSERT_TRUE(MakePicture(m_program.Abs("in/a.png"), 50, 50));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const wxString time = wxString::FromUTF8(c.time);
    ASSERT_TRUE(Memo().StageImage(m_program.Abs("in/a.png"), "memo9"));
    wxString org, lin;
    ASSERT_TRUE(Memo().StoreRecordImages("1001", time, "", 200, org, lin, "memo9"));
    EXPECT_EQ(org, "20190901_1001_org.png");
    EXPECT_EQ(lin, "20190901_1001_lin.png");
    EXPECT_EQ(Memo().MakeOriginalImagePath("1001", time, "a.png"), Img(org));
    EXPECT_EQ(Memo().MakeLinkImagePath("1001", time, "a.png"), Img(lin));
    EXPECT_EQ(Memo().MakePlainImagePath("1001", time, "a.png"), Img("20190901_1001.png"));
    EXPECT_EQ(record::YearIds("2019").FreeIdOf("1001", time), "1002") << "the names written are taken";
    ASSERT_TRUE(wxRemoveFile(Img(org)) && wxRemoveFile(Img(lin)));
    EXPECT_EQ(record::YearIds("2019").FreeIdOf("1001", time), "1001");
  }
}

TEST_F(PicturesTest, FitImageScalesTheLongerSideToTheSize) {
  struct Case {
    int width, height, size;
    wxSize expected;
  };
  const Case cases[] = {{100, 50, 200, {200, 100}}, {50, 100, 200, {100, 200}}, {80, 80, 30, {30, 30}},
                        {1000, 1, 520, {520, 1}}};
  for (const Case& c : cases) {
    const wxString path = m_program.Abs(wxString::Format("fit_%d_%d.png", c.width, c.height));
    ASSERT_TRUE(MakePicture(path, c.width, c.height));
    wxImage image;
    ASSERT_TRUE(Memo().FitImage(path, c.size, image));
    EXPECT_EQ(image.GetSize(), c.expected) << c.width << "x" << c.height;
  }
  wxImage image;
  EXPECT_FALSE(Memo().FitImage(m_program.Abs("fit_100_50.png"), 0, image));
  EXPECT_FALSE(Memo().FitImage(m_program.Abs("missing.png"), 100, image));
  ASSERT_TRUE(m_program.WriteFile("not_a_picture.png", "plain text"));
  EXPECT_FALSE(Memo().FitImage(m_program.Abs("not_a_picture.png"), 100, image));
  EXPECT_EQ(Memo().GetImageMaxSide(m_program.Abs("not_a_picture.png")), 0);
  EXPECT_EQ(Memo().GetImageMaxSide(m_program.Abs("fit_50_100.png")), 100);
}

TEST_F(PicturesTest, ImportRemakesATooLargeDisplayPictureFromTheOriginal) {
  ASSERT_TRUE(MakePicture(m_program.Abs("export_file/a_lin.PNG"), 800, 400));
  ASSERT_TRUE(MakePicture(m_program.Abs("export_file/a_org.PNG"), 1600, 800));
  wxString newDisp = "old", newOrg = "old";
  ASSERT_TRUE(Inport().ImportRecordImages("1001", kTime, "a_lin.PNG", "a_org.PNG", 200,
                                          m_program.Abs("export_file/"), newDisp, newOrg));
  EXPECT_EQ(newOrg, "20190901_1001_org.png");
  EXPECT_EQ(newDisp, "20190901_1001_lin.jpg");
  EXPECT_EQ(PictureSize(Img(newOrg)), wxSize(1600, 800));
  EXPECT_EQ(PictureSize(Img(newDisp)), wxSize(200, 100));

  // Both fit (or no limit): both copied as they are, the caller's names left alone.
  newDisp = newOrg = "kept";
  ASSERT_TRUE(Inport().ImportRecordImages("1002", kTime, "a_lin.PNG", "a_org.PNG", -1,
                                          m_program.Abs("export_file/"), newDisp, newOrg));
  EXPECT_EQ(newDisp, "kept");
  EXPECT_EQ(PictureSize(Img("20190901_1002_lin.png")), wxSize(800, 400));
  EXPECT_EQ(PictureSize(Img("20190901_1002_org.png")), wxSize(1600, 800));
}

TEST_F(PicturesTest, ImportWithOnlyTheDisplayPictureUsesItForBoth) {
  ASSERT_TRUE(MakePicture(m_program.Abs("src/d.png"), 300, 150));
  wxString newDisp, newOrg;
  ASSERT_TRUE(Inport().ImportRecordImages("1003", kTime, "d.png", "gone.png", 100, m_program.Abs("src/"),
                                          newDisp, newOrg));
  EXPECT_EQ(newOrg, "20190901_1003_org.png");
  EXPECT_EQ(PictureSize(Img(newOrg)), wxSize(300, 150));
  EXPECT_EQ(newDisp, "20190901_1003_lin.jpg");
  EXPECT_EQ(PictureSize(Img(newDisp)), wxSize(100, 50));
  // No limit: the display picture is an unscaled copy.
  ASSERT_TRUE(Inport().ImportRecordImages("1004", kTime, "d.png", "", -1, m_program.Abs("src/"), newDisp,
                                          newOrg));
  EXPECT_EQ(newDisp, "20190901_1004_lin.png");
  EXPECT_EQ(PictureSize(Img(newDisp)), wxSize(300, 150));
}

// A picture file over the bound is refused by its length before anything is copied: the memo's
// staging and the import (with and without the picture-size limit) leave no copy, whole or part.
TEST_F(PicturesTest, APictureFileOverTheBoundIsNeverCopied) {
  const wxString huge = m_program.Abs("in/huge.jpg");
  ASSERT_TRUE(MakePicture(huge, 40, 30));
  // Sparse: the length says more than the bound, the disk holds next to nothing.
  ASSERT_EQ(truncate(huge.fn_str(), static_cast<off_t>(pictures::kMostPictureFileBytes + 1)), 0);
  ASSERT_TRUE(MakePicture(m_program.Abs("in/small.png"), 40, 30));
  ASSERT_TRUE(LoadSave::IsOverPictureFileBound(huge));
  ASSERT_FALSE(LoadSave::IsOverPictureFileBound(m_program.Abs("in/small.png")));

  const wxString base = m_program.Abs("staged");
  EXPECT_TRUE(Memo().StageImage(huge, base));
  EXPECT_FALSE(wxFileExists(base + "_org.txt"));
  EXPECT_FALSE(wxFileExists(base + "_org.jpg"));

  struct Case {
    const char* reason;
    const char* disp;
    const char* org;
    int limit;
  };
  const Case cases[] = {
      {"no limit: the original would be copied whole", "huge.jpg", "huge.jpg", -1},
      {"no limit, only a display picture: it stands in for the original", "huge.jpg", "", -1},
      {"a display picture that fits, the original over the bound", "small.png", "huge.jpg", 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    wxString newDisp, newOrg;
    bool leftOut = false;
    EXPECT_FALSE(Inport().ImportRecordImages("1001", kTime, c.disp, c.org, c.limit, m_program.Abs("in/"), newDisp,
                                             newOrg, &leftOut));
    EXPECT_TRUE(leftOut);
    wxArrayString stored;
    if (wxDirExists(DiaryPath("data/2019/img"))) wxDir::GetAllFiles(DiaryPath("data/2019/img"), &stored);
    EXPECT_TRUE(stored.empty()) << stored.size();
  }
}

TEST_F(PicturesTest, ImportRefusesNamesFromTheFileThatLeaveTheirFolders) {
  ASSERT_TRUE(MakePicture(m_program.Abs("src/d.png"), 30, 30));
  struct Case {
    const char* id;
    const char* time;
    const char* disp;
    const char* org;
  };
  const Case cases[] = {{"1001", "2019/09/01 10:00:00", "../src/d.png", ""},
                        {"1001", "2019/09/01 10:00:00", "d.png", "../../../outside.png"},
                        {"../../1", "2019/09/01 10:00:00", "d.png", ""},
                        {"1001", "../../2019/01/01", "d.png", ""},
                        {"", "", "d.png", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.disp);
    wxString newDisp, newOrg;
    EXPECT_FALSE(Inport().ImportRecordImages(c.id, c.time, c.disp, c.org, 100, m_program.Abs("src/"), newDisp,
                                             newOrg));
  }
  EXPECT_FALSE(wxDirExists(DiaryPath("data/2019")));
}

}  // namespace

TEST_F(PicturesTest, AYearFolderWithoutItsPictureFolderGetsOneWhenAPictureIsStored) {
  ASSERT_TRUE(MakePicture(m_program.Abs("in/a.png"), 50, 50));
  ASSERT_TRUE(Memo().StageImage(m_program.Abs("in/a.png"), "memo5"));
  ASSERT_TRUE(wxFileName::Mkdir(DiaryPath("data/2020"), 0777, wxPATH_MKDIR_FULL));
  wxString org, lin;
  EXPECT_TRUE(Memo().StoreRecordImages("1001", "2020/01/01 (Wed) 10:00:00", "", 200, org, lin, "memo5"));
  EXPECT_EQ(org, "20200101_1001_org.png");
  EXPECT_TRUE(wxFileName::FileExists(DiaryPath("data/2020/img/20200101_1001_org.png")));
}

// On a full disk a picture store writes both files or neither: a record never names a picture
// that is not there, and files of the same names (a stored record's own) keep their content.
TEST_F(PicturesTest, AStoreThatCannotWriteBothFilesWritesNeither) {
  const rlim_t limit = 8000;
  struct Case {
    const char* source;
    int width, height, limit;
    const char* org;
    const char* lin;
    const char* why;
  };
  const Case cases[] = {
      {"fits.bmp", 300, 200, 520, "20190901_1001_org.bmp", "20190901_1001_lin.bmp", "both copies too large"},
      {"large.bmp", 1600, 1200, 200, "20190901_1001_org.jpg", "20190901_1001_lin.jpg",
       "the original is too large, the display copy alone would fit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const wxString source = m_program.Abs(wxString("in/") + c.source);
    ASSERT_TRUE(MakePicture(source, c.width, c.height));
    ASSERT_TRUE(Memo().StageImage(source, "memo6"));
    // Without a limit the same store gives files on both sides of the limit.
    wxString org, lin;
    ASSERT_TRUE(Memo().StoreRecordImages("1002", kTime, "", c.limit, org, lin, "memo6"));
    ASSERT_GT(m_program.ReadFile("kestrum/data/2019/img/" + org).size(), limit);
    if (wxString(c.lin).EndsWith(".jpg")) {
      ASSERT_LT(m_program.ReadFile("kestrum/data/2019/img/" + lin).size(), limit);
    }
    // The record 1001 has pictures of the names the store would write.
    ASSERT_TRUE(m_program.WriteFile(wxString("kestrum/data/2019/img/") + c.org, "old original"));
    ASSERT_TRUE(m_program.WriteFile(wxString("kestrum/data/2019/img/") + c.lin, "old display"));
    org = lin = "x";
    bool notFitted = true;
    {
      const WriteLimit full(limit);
      EXPECT_FALSE(Memo().StoreRecordImages("1001", kTime, "", c.limit, org, lin, "memo6", nullptr, &notFitted));
    }
    EXPECT_FALSE(notFitted) << "the disk failed, not the picture";
    EXPECT_EQ(org, "");
    EXPECT_EQ(lin, "");
    EXPECT_EQ(m_program.ReadFile(wxString("kestrum/data/2019/img/") + c.org), "old original");
    EXPECT_EQ(m_program.ReadFile(wxString("kestrum/data/2019/img/") + c.lin), "old display");
    wxArrayString files;
    wxDir::GetAllFiles(DiaryPath("data/2019/img"), &files, "*1001*", wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(files.size(), 2u) << "a temporary or a third file was left";
    wxRemoveFile(Img(c.org));
    wxRemoveFile(Img(c.lin));
  }
}

namespace {

enum class PngForm { Rgba8, Rgba16, Palette };

// A PNG whose left third is see-through (black beneath), whose middle third is red at half
// opacity and whose right third is opaque blue.
bool MakeSeeThroughPng(const wxString& path, int width, int height, PngForm form) {
  wxImage image(width, height);
  image.SetAlpha();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int third = 3 * x / width;
      image.SetRGB(x, y, third == 1 ? 255 : 0, 0, third == 2 ? 255 : 0);
      image.SetAlpha(x, y, third == 0 ? 0 : third == 1 ? 128 : 255);
    }
  }
  if (form == PngForm::Rgba16) image.SetOption(wxIMAGE_OPTION_PNG_BITDEPTH, 16);
  if (form == PngForm::Palette) image.SetOption(wxIMAGE_OPTION_PNG_FORMAT, wxPNG_TYPE_PALETTE);
  wxFileName::Mkdir(wxFileName(path).GetPath(), 0777, wxPATH_MKDIR_FULL);
  return image.SaveFile(path, wxBITMAP_TYPE_PNG);
}

// The colours at the middle of the three thirds of a stored picture, as "r,g,b" each.
std::vector<std::array<int, 3>> Thirds(const wxString& path) {
  wxImage image;
  if (!image.LoadFile(path)) return {};
  std::vector<std::array<int, 3>> thirds;
  for (int third = 0; third < 3; ++third) {
    const int x = image.GetWidth() * (2 * third + 1) / 6;
    const int y = image.GetHeight() / 2;
    thirds.push_back({image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)});
  }
  return thirds;
}

// White where the picture is see-through, half red on white, blue: within what JPEG changes.
void ExpectLaidOnWhite(const wxString& path) {
  SCOPED_TRACE(path);
  const std::vector<std::array<int, 3>> expected = {{255, 255, 255}, {255, 127, 127}, {0, 0, 255}};
  const std::vector<std::array<int, 3>> thirds = Thirds(path);
  ASSERT_EQ(thirds.size(), 3u);
  for (size_t third = 0; third < 3; ++third)
    for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(thirds[third][c], expected[third][c], 16) << "third " << third;
}

}  // namespace

// JPEG holds no transparency: a picture with it that is stored as JPEG (original and display copy)
// is laid on white, not on the black that lies beneath its see-through pixels. One that fits is
// copied as it is and keeps its transparency.
TEST_F(PicturesTest, SeeThroughPicturesAreStoredOnWhiteWhenTheyBecomeJpeg) {
  const struct {
    PngForm form;
    int colourType;  // of the PNG header: 6 RGBA, 3 palette
    int bitDepth;
    const char* why;
  } cases[] = {
      {PngForm::Rgba8, 6, 8, "8-bit RGBA"},
      {PngForm::Rgba16, 6, 16, "16-bit RGBA"},
      {PngForm::Palette, 3, 8, "a palette with tRNS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const wxString source = m_program.Abs("in/see.png");
    ASSERT_TRUE(MakeSeeThroughPng(source, 600, 300, c.form));
    const std::string bytes = m_program.ReadFile("in/see.png");
    ASSERT_GT(bytes.size(), 26u);
    ASSERT_EQ(static_cast<unsigned char>(bytes[24]), c.bitDepth);
    ASSERT_EQ(static_cast<unsigned char>(bytes[25]), c.colourType);
    if (c.form == PngForm::Palette) {
      ASSERT_NE(bytes.find("tRNS"), std::string::npos);
    }

    ASSERT_TRUE(Memo().StageImage(source, "memo9"));
    wxString org, lin;
    ASSERT_TRUE(Memo().StoreRecordImages("1001", kTime, "", 200, org, lin, "memo9"));
    EXPECT_EQ(org, "20190901_1001_org.jpg");
    EXPECT_EQ(lin, "20190901_1001_lin.jpg");
    ExpectLaidOnWhite(Img(org));
    ExpectLaidOnWhite(Img(lin));

    // The import's display copy is made the same way; its original is copied as it is.
    wxString newDisp, newOrg;
    ASSERT_TRUE(Inport().ImportRecordImages("1002", kTime, "", "see.png", 200, m_program.Abs("in/"), newDisp, newOrg));
    EXPECT_EQ(newDisp, "20190901_1002_lin.jpg");
    ExpectLaidOnWhite(Img(newDisp));
    EXPECT_EQ(m_program.ReadFile("kestrum/data/2019/img/" + newOrg), bytes);
  }
  ASSERT_TRUE(MakeSeeThroughPng(m_program.Abs("in/small.png"), 300, 150, PngForm::Rgba8));
  ASSERT_TRUE(Memo().StageImage(m_program.Abs("in/small.png"), "memo9"));
  wxString org, lin;
  ASSERT_TRUE(Memo().StoreRecordImages("1003", kTime, "", 520, org, lin, "memo9"));
  EXPECT_EQ(lin, "20190901_1003_lin.png");
  EXPECT_EQ(m_program.ReadFile("kestrum/data/2019/img/" + lin), m_program.ReadFile("in/small.png"));
  EXPECT_EQ(m_program.ReadFile("kestrum/data/2019/img/" + org), m_program.ReadFile("in/small.png"));
}

// A picture that cannot be read, or not fitted to the display size, is refused at the memo's store
// and at the import: nothing is written under the record's names (never the picture whole as its
// display copy), and the caller learns that the picture was at fault.
TEST_F(PicturesTest, APictureThatCannotBeReadOrFittedIsRefusedAndNothingIsWritten) {
  ASSERT_TRUE(MakePicture(m_program.Abs("in/sound.png"), 800, 600));
  ASSERT_TRUE(MakePicture(m_program.Abs("in/small.png"), 120, 90));
  std::string damaged = m_program.ReadFile("in/sound.png");
  const size_t data = damaged.find("IDAT");
  ASSERT_NE(data, std::string::npos);
  damaged.replace(data + 12, 40, std::string(40, '\x55'));
  ASSERT_TRUE(m_program.WriteFile("in/damaged.png", damaged));
  ASSERT_TRUE(wxCopyFile(wxString(TAVIMOR_TEST_FIXTURES) + "/gif/cut.gif", m_program.Abs("in/cut.gif")));
  const struct {
    const char* name;
    bool decoderFails;
    const char* why;
  } cases[] = {
      {"damaged.png", false, "a PNG whose data is damaged"},
      {"cut.gif", false, "a GIF the header check refuses unread"},
      {"sound.png", true, "a sound picture while the decoder fails: it cannot be fitted"},
      {"small.png", true, "a small picture while the decoder fails: its size cannot be known"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const wxString source = m_program.Abs(wxString("in/") + c.name);
    ASSERT_TRUE(Memo().StageImage(source, "memo10"));
    std::optional<FailingDecoder> failing;
    if (c.decoderFails) failing.emplace();
    wxString org = "x", lin = "y";
    bool notFitted = false;
    EXPECT_FALSE(Memo().StoreRecordImages("1001", kTime, "", 200, org, lin, "memo10", nullptr, &notFitted));
    EXPECT_TRUE(notFitted);
    EXPECT_EQ(org + lin, "");
    wxString newDisp, newOrg;
    bool leftOut = false;
    EXPECT_FALSE(Inport().ImportRecordImages("1002", kTime, c.name, c.name, 200, m_program.Abs("in/"), newDisp,
                                             newOrg, &leftOut));
    EXPECT_TRUE(leftOut);
    wxArrayString files;
    wxDir::GetAllFiles(DiaryPath("data/2019/img"), &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(files.size(), 0u) << "a picture was written: " << (files.empty() ? "" : files[0].utf8_str().data());
  }
  // With the decoder back the sound picture is stored.
  ASSERT_TRUE(Memo().StageImage(m_program.Abs("in/sound.png"), "memo10"));
  wxString org, lin;
  bool notFitted = true;
  EXPECT_TRUE(Memo().StoreRecordImages("1001", kTime, "", 200, org, lin, "memo10", nullptr, &notFitted));
  EXPECT_FALSE(notFitted);
  EXPECT_EQ(PictureSize(Img(lin)), wxSize(200, 150));
}
