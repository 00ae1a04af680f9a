// The pictures, design lists and help pages that the program folder carries: every picture a
// window or page names must load, have the size its place expects, and be told apart from its
// siblings; every built-in design line must be well formed and name pictures that exist.

#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/textfile.h>
#include <wx/tokenzr.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Each path is built by writing this prefix straight before a set or file name, so it ends in a
// slash; for example, set "weather" and n = 1 give share/tavimor/res/weather/weather01.png.
const char* const kRes = "share/tavimor/res/";

// One expected resource: a path and the pixel size required of it. ExpectDistinctPictures compares
// both against the image it loads.
struct Picture {
  wxString path;  // relative to the program folder
  int width;
  int height;
};

// Builds thirty entries, weather01 to weather30, each 32 x 32. The tests call it with "weather"
// and "non_trans", so both set folders must hold the same thirty file names.
std::vector<Picture> WeatherPictures(const wxString& set) {
  std::vector<Picture> out;
  for (int n = 1; n <= 30; ++n)
    out.push_back({wxString::Format("%s%s/weather%02d.png", kRes, set, n), 32, 32});
  return out;
}

std::vector<Picture> MoonPictures() {
  std::vector<Picture> out;
  for (int age = 0; age <= 29; ++age)
    out.push_back({wxString::Format("%smoon/moon%02d.png", kRes, age), 20, 20});
  return out;
}

// Builds 55 entries, v388.gif through v442.gif, each 24 x 24; these numbers are written without
// padding.
std::vector<Picture> EmojiPictures() {
  std::vector<Picture> out;
  for (int n = 388; n <= 442; ++n)
    out.push_back({wxString::Format("%semoji/v/v%d.gif", kRes, n), 24, 24});
  return out;
}

// Every tool and button picture that a window loads from the resource folder.
std::vector<Picture> ToolPictures() {
  const char* const tools22[] = {
      "sys_memo", "sys_memo_simple", "sys_toki", "sys_view_diary", "sys_gridfiler", "sys_griddiary",
      "sys_gridfilelist", "sys_edit", "sys_saijiki", "preferences-system", "help-browser",
      "sys22_exit", "sys_save", "sys_delete", "sys_new", "sys_clean_text", "sys_clean_photo",
      "sys22_clean_keyword", "sys_time", "sys_open_text", "sys_open_photo", "sys_weather",
      "sys_finite", "sys_smile", "face-smile", "sys_preview", "reload", "back_year", "go_year",
      "back_month", "go_month", "back_week", "go_week", "back_day", "go_day", "go-previous",
      "go-next", "go-previous1", "go-next1", "go-first", "go-last", "go-home",
      "sys_view_oneday_two_window", "sys_view2", "sys_simple_find", "system-search",
      "sys22_oneclick-search", "sys_clear", "sys_add", "sys_remove", "sys_gridcompress",
      "change_D&F22", "change_Title", "sys_calendar", "sys_color_open", "sys22_clear"};
  // The list holds three sizes: every name above at 22 x 22, three pictures at 16 x 16 and the
  // program picture at 60 x 60.
  std::vector<Picture> out;
  for (const char* name : tools22) out.push_back({wxString(kRes) + name + ".png", 22, 22});
  for (const char* name : {"mini_clear", "mini_fileopen", "resize"})
    out.push_back({wxString(kRes) + name + ".png", 16, 16});
  out.push_back({wxString(kRes) + "Tavimor_60x60.png", 60, 60});
  return out;
}

// A missing file is never handed to LoadFile; the image then stays empty and reports not IsOk(),
// as it does for a file that fails to decode. Callers therefore test IsOk() and not existence.
wxImage Load(const ProgramFolder& program, const wxString& relative) {
  wxImage image;
  if (program.Exists(relative)) image.LoadFile(program.Abs(relative), wxBITMAP_TYPE_ANY);
  return image;
}

// The pixels of an image as bytes (colour, then alpha when present), to tell pictures apart.
std::string Pixels(const wxImage& image) {
  // Copies width x height x 3 bytes of colour: 3072 bytes for a 32 x 32 picture, then 1024 more
  // when it has alpha. Two pictures with equal colours but different transparency therefore still
  // differ.
  std::string bytes(reinterpret_cast<const char*>(image.GetData()),
                    static_cast<size_t>(image.GetWidth()) * image.GetHeight() * 3);
  if (image.HasAlpha())
    bytes.append(reinterpret_cast<const char*>(image.GetAlpha()),
                 static_cast<size_t>(image.GetWidth()) * image.GetHeight());
  return bytes;
}

// With an alpha channel, only alpha 0 counts as transparent. Otherwise the pixel must match the
// mask colour exactly. An image with neither alpha nor a mask is never transparent at any point.
bool IsTransparentAt(const wxImage& image, int x, int y) {
  if (image.HasAlpha()) return image.GetAlpha(x, y) == 0;
  return image.HasMask() && image.GetRed(x, y) == image.GetMaskRed() &&
         image.GetGreen(x, y) == image.GetMaskGreen() && image.GetBlue(x, y) == image.GetMaskBlue();
}

// Loads every picture of a set, checks its size, and checks that no two of them are the same.
void ExpectDistinctPictures(const ProgramFolder& program, const std::vector<Picture>& set) {
  // Holds the pixel strings seen so far. insert answers false on a repeat, so two identical
  // pictures are caught even under different file names.
  std::set<std::string> seen;
  for (const Picture& picture : set) {
    const wxImage image = Load(program, picture.path);
    // A picture that fails to load returns from this helper at once, so the rest of the set goes
    // unchecked, because its size and pixels would mean nothing.
    ASSERT_TRUE(image.IsOk()) << picture.path;
    EXPECT_EQ(picture.width, image.GetWidth()) << picture.path;
    EXPECT_EQ(picture.height, image.GetHeight()) << picture.path;
    EXPECT_TRUE(seen.insert(Pixels(image)).second) << picture.path << " repeats another picture";
  }
}

// Returns an empty list both for a missing file and for one that cannot be opened as UTF-8.
// Callers therefore see such a list as having no lines.
wxArrayString ReadLines(const ProgramFolder& program, const wxString& relative) {
  wxArrayString lines;
  wxTextFile file;
  if (!program.Exists(relative) || !file.Open(program.Abs(relative), wxConvUTF8)) return lines;
  for (size_t i = 0; i < file.GetLineCount(); ++i) lines.Add(file[i]);
  return lines;
}

// The design lines of a list: its lines without comments and empty lines.
wxArrayString DesignLines(const ProgramFolder& program, const wxString& relative) {
  wxArrayString designs;
  // A line is dropped only when it is empty or its first character is "#". A line of spaces or an
  // indented comment is kept as a design line.
  for (const wxString& line : ReadLines(program, relative))
    if (!line.empty() && !line.StartsWith("#")) designs.Add(line);
  return designs;
}

// The fixture supplies m_program, the program folder whose files each test reads.
class ResourcesTest : public ProgramFolderTest {};

}  // namespace

TEST_F(ResourcesTest, WeatherPicturesLoadInBothSetsAndDiffer) {
  ExpectDistinctPictures(m_program, WeatherPictures("weather"));
  ExpectDistinctPictures(m_program, WeatherPictures("non_trans"));
}

TEST_F(ResourcesTest, TransparentWeatherSetIsSeeThroughAndOpaqueSetIsNot) {
  // Pairs each file name from the see-through set with the same name from the opaque set.
  for (int n = 1; n <= 30; ++n) {
    const wxString name = wxString::Format("weather%02d.png", n);
    const wxImage clear = Load(m_program, wxString(kRes) + "weather/" + name);
    const wxImage solid = Load(m_program, wxString(kRes) + "non_trans/" + name);
    ASSERT_TRUE(clear.IsOk() && solid.IsOk()) << name;
    // Every picture leaves its top right or bottom left corner free of drawing.
    EXPECT_TRUE(IsTransparentAt(clear, 31, 0) || IsTransparentAt(clear, 0, 31)) << name;
    // The opaque set may carry neither alpha nor a mask.
    EXPECT_FALSE(solid.HasAlpha() || solid.HasMask()) << name;
    // ANDing the three channels gives 255 only when each of them is 255, so the bottom left pixel
    // (0, 31) must be pure white.
    EXPECT_EQ(255, solid.GetRed(0, 31) & solid.GetGreen(0, 31) & solid.GetBlue(0, 31)) << name;
  }
}

TEST_F(ResourcesTest, MoonPicturesLoadForEveryAgeAndDiffer) {
  ExpectDistinctPictures(m_program, MoonPictures());
}

TEST_F(ResourcesTest, NewMoonIsDarkAndFullMoonIsLit) {
  const wxImage newMoon = Load(m_program, wxString(kRes) + "moon/moon00.png");
  const wxImage fullMoon = Load(m_program, wxString(kRes) + "moon/moon15.png");
  ASSERT_TRUE(newMoon.IsOk() && fullMoon.IsOk());
  // Sums the channels of the centre pixel (10, 10) of a 20 x 20 picture, giving 0 to 765. The new
  // moon must stay under 300 and the full moon must exceed 600.
  const auto brightness = [](const wxImage& image) {
    return image.GetRed(10, 10) + image.GetGreen(10, 10) + image.GetBlue(10, 10);
  };
  EXPECT_LT(brightness(newMoon), 300);
  EXPECT_GT(brightness(fullMoon), 600);
  // The corner (0, 0) of the new moon must be see-through, so its dark disc does not fill the
  // whole square.
  EXPECT_TRUE(IsTransparentAt(newMoon, 0, 0));
}

TEST_F(ResourcesTest, EmojiPicturesLoadForEveryCodeAndDiffer) {
  ExpectDistinctPictures(m_program, EmojiPictures());
}

TEST_F(ResourcesTest, ToolAndButtonPicturesLoadAndDiffer) {
  // "face-smile" and "sys_smile" stand for the same command (the emoji picker) in two windows.
  std::vector<Picture> tools = ToolPictures();
  // face-smile is left out of the distinctness check, since its pixels may repeat those of
  // sys_smile. It is only required to load, below.
  std::vector<Picture> distinct;
  for (const Picture& picture : tools)
    if (!picture.path.EndsWith("face-smile.png")) distinct.push_back(picture);
  ExpectDistinctPictures(m_program, distinct);
  const wxImage smile = Load(m_program, wxString(kRes) + "face-smile.png");
  EXPECT_TRUE(smile.IsOk());
}

TEST_F(ResourcesTest, ProgramIconLoadsAsIcon) {
  const wxImage icon = Load(m_program, wxString(kRes) + "Tavimor.ico");
  ASSERT_TRUE(icon.IsOk());
  // The icon must be square and at least 32 wide. The .ico file must also hold at least three
  // images.
  EXPECT_GE(icon.GetWidth(), 32);
  EXPECT_EQ(icon.GetWidth(), icon.GetHeight());
  EXPECT_GE(wxImage::GetImageCount(m_program.Abs(wxString(kRes) + "Tavimor.ico"), wxBITMAP_TYPE_ICO),
            3);
}

TEST_F(ResourcesTest, DefaultDecorationLineLiesInTheDesignFolder) {
  const wxImage line = Load(m_program, "share/tavimor/design/default_line.png");
  ASSERT_TRUE(line.IsOk());
  // Must be 550 wide, the same width required of the decoration strips further down, and 1 to 50
  // high.
  EXPECT_EQ(550, line.GetWidth());
  EXPECT_GT(line.GetHeight(), 0);
  EXPECT_LE(line.GetHeight(), 50);
}

TEST_F(ResourcesTest, BuiltinDesignListsHoldWellFormedLines) {
  // Names of fields 1 to 11 in order, used only in failure messages: keysInOrder[i - 1] names
  // field i.
  const wxString keysInOrder[] = {"VIEW_THEMA", "VIEW_SEPARATOR", "VIEW_DECORATION", "VIEW_BACK",
                                  "VIEW_COLOR_FONT", "VIEW_COLOR_BACK", "VIEW_COLOR_DECO_BACK",
                                  "VIEW_IMAGE_SEPARATOR", "VIEW_IMAGE_BACK", "VIEW_IMAGE_TOP",
                                  "VIEW_IMAGE_BUTTOM"};
  for (const char* list : {"share/tavimor/design/design.cfg", "share/tavimor/design/design_en.cfg"}) {
    const wxArrayString designs = DesignLines(m_program, list);
    ASSERT_GE(designs.size(), 1u) << list;
    std::set<wxString> names;
    for (const wxString& design : designs) {
      // A '\0' escape character means no escaping, so every comma splits a field.
      const wxArrayString fields = wxSplit(design, ',', '\0');
      // Exactly 13 fields with the last one empty means each line must end in a comma. Field 0
      // must be "3" and field 1 a name unique within its list.
      ASSERT_EQ(13u, fields.size()) << list << ": " << design;
      EXPECT_EQ("3", fields[0]) << design;
      EXPECT_TRUE(fields[12].empty()) << design;
      EXPECT_FALSE(fields[1].empty()) << design;
      EXPECT_TRUE(names.insert(fields[1]).second) << "repeated design name: " << fields[1];
      EXPECT_TRUE(fields[2] == "HR" || fields[2] == "IMG" || fields[2] == "NULL") << design;
      EXPECT_TRUE(fields[3] == "YES" || fields[3] == "NO") << design;
      EXPECT_TRUE(fields[4] == "COLOR" || fields[4] == "IMAGE") << design;
      // Fields 5 to 7 must each be "#" plus six upper-case hex digits; "#ff0000" fails the check.
      for (int colour = 5; colour <= 7; ++colour) {
        const wxString value = fields[colour];
        EXPECT_TRUE(value.length() == 7 && value[0] == '#' &&
                    value.Mid(1).find_first_not_of("0123456789ABCDEF") == wxString::npos)
            << keysInOrder[colour - 1] << " of " << design;
      }
      // A picture is named in "$(sys)" form and exists in the design folder; the page draws the
      // separator picture when the separator is "IMG" and the background picture for "IMAGE".
      for (int picture = 8; picture <= 11; ++picture) {
        const wxString value = fields[picture];
        if (value.empty()) continue;
        // Mid(7) strips the seven characters of "$(sys)/", so "$(sys)/wave_top.png" is looked for
        // at share/tavimor/design/wave_top.png.
        ASSERT_TRUE(value.StartsWith("$(sys)/")) << keysInOrder[picture - 1] << " of " << design;
        const wxString file = "share/tavimor/design/" + value.Mid(7);
        EXPECT_TRUE(Load(m_program, file).IsOk()) << file;
      }
      // Each choice that draws a picture needs its field filled: "IMG" needs field 8, "IMAGE"
      // needs field 9, and "YES" needs both 10 and 11.
      if (fields[2] == "IMG") {
        EXPECT_FALSE(fields[8].empty()) << design;
      }
      if (fields[4] == "IMAGE") {
        EXPECT_FALSE(fields[9].empty()) << design;
      }
      if (fields[3] == "YES") {
        EXPECT_FALSE(fields[10].empty() || fields[11].empty()) << design;
      }
    }
  }
}

TEST_F(ResourcesTest, DecorationPicturesFitThePageStrip) {
  for (const char* name : {"sakura_top", "sakura_bottom", "wave_top", "wave_bottom", "leaf_top",
                           "leaf_bottom", "star_top", "star_bottom"}) {
    const wxImage strip = Load(m_program, wxString("share/tavimor/design/") + name + ".png");
    ASSERT_TRUE(strip.IsOk()) << name;
    EXPECT_EQ(550, strip.GetWidth()) << name;
    EXPECT_LE(strip.GetHeight(), 50) << name;
  }
}

TEST_F(ResourcesTest, BothDesignListsOfferTheSameDesigns) {
  // Lines are compared by position, so both lists must keep their designs in the same order.
  const wxArrayString ja = DesignLines(m_program, "share/tavimor/design/design.cfg");
  const wxArrayString en = DesignLines(m_program, "share/tavimor/design/design_en.cfg");
  ASSERT_EQ(ja.size(), en.size());
  for (size_t i = 0; i < ja.size(); ++i) {
    // Only the name differs between the languages.
    EXPECT_EQ(ja[i].AfterFirst(',').AfterFirst(','), en[i].AfterFirst(',').AfterFirst(',')) << i;
  }
}

TEST_F(ResourcesTest, HelpPagesExistInBothLanguages) {
  for (const char* page : {"share/tavimor/help/en/index.htm", "share/tavimor/help/ja/index.htm"}) {
    // An empty result fails the page whether it is missing or merely empty. The charset and
    // closing tag are then found by plain substring search.
    const std::string html = m_program.ReadFile(page);
    ASSERT_FALSE(html.empty()) << page;
    EXPECT_NE(std::string::npos, html.find("charset=UTF-8")) << page;
    EXPECT_NE(std::string::npos, html.find("</html>")) << page;
    // FromUTF8 returns an empty string for bytes that are not valid UTF-8. Since html is known not
    // to be empty, a non-empty result shows the whole page decodes.
    EXPECT_TRUE(wxString::FromUTF8(html.data(), html.size()).length() > 0) << page << " is not UTF-8";
  }
}
