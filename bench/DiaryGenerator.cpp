/*
 * Builds a repeatable test diary under a program folder, plus a manifest of counts that benchmarks
 * and tests can check against. Generate takes one seed and feeds three separate random streams.
 * The first draws the per-day schedule of records, the second picks which records carry the
 * planted words, and the third makes each record's text, weather, theme, keywords, pictures and
 * link. It writes one file per month, the pictures, the settings with the month registry and the
 * side lists, and the manifest last. While writing it counts what the manifest reports, including
 * how many records the stored search condition must match. WriteManifest and ReadManifest store
 * and read those counts as key=value lines.
 */
#include "bench/DiaryGenerator.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace diarygen {

// Generate writes this file into the program folder, and its presence is what lets a later
// Generate wipe and replace the diary folder.
const char* const kManifestName = "bench_manifest.txt";

namespace {

// ---------------------------------------------------------------------------------------------
// Repeatable randomness: xoshiro256** seeded through splitmix64. The standard distributions are
// left alone because their algorithms differ between library versions.

class Random {
 public:
  // Fills the four state words from successive splitmix64 outputs, so the same seed always gives
  // the same sequence.
  explicit Random(std::uint64_t seed) {
    for (auto& s : m_state) {
      seed += 0x9E3779B97F4A7C15ull;
      std::uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      s = z ^ (z >> 31);
    }
  }
  // The output is taken from state word 1 before the words are mixed. Every later draw therefore
  // depends on how many draws came before, so adding or reordering a draw shifts everything that
  // follows.
  std::uint64_t Next() {
    const std::uint64_t result = Rotl(m_state[1] * 5, 7) * 9;
    const std::uint64_t t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = Rotl(m_state[3], 45);
    return result;
  }
  // 0 .. n-1 (the modulo bias is far below anything a benchmark could notice).
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  // Inclusive at both ends: Between(200, 1460) is 200 plus Below(1261), giving 200..1460. hi must
  // not be below lo, since Below needs a positive n.
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
  // Keeps the top 53 bits and scales them by 2^-53 into [0, 1), so Chance(0) is never true and
  // Chance(1) always is.
  bool Chance(double p) { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0) < p; }
  // Uniform choice of one element; N must be at least 1.
  template <typename T, std::size_t N>
  const T& Pick(const std::array<T, N>& items) { return items[Below(static_cast<int>(N))]; }

 private:
  // k must be 1..63, since a shift by 64 is undefined; the callers here pass 7 and 45.
  static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  // The four 64-bit words of the generator, set in the constructor and changed only by Next.
  std::uint64_t m_state[4];
};

// ---------------------------------------------------------------------------------------------
// Calendar arithmetic without the C library's time zone.

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1..12. February gives 29 in leap years: IsLeap(2000) is true, IsLeap(1900) is false.
int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// 0 = Sunday.
int Weekday(int y, int m, int d) {
  // The result is 0 for Sunday through 6 for Saturday and indexes kWeekdays directly.
  static const int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February are counted against the year before, so a leap day is only added once it
  // has passed.
  if (m < 3) y -= 1;
  // Trace for 2000/1/1: y becomes 1999, and 1999 + 499 - 19 + 4 + 0 + 1 = 2484; 2484 % 7 = 6, a
  // Saturday.
  return (y + y / 4 - y / 100 + y / 400 + kOffsets[m - 1] + d) % 7;
}

// Always passes three ints, and snprintf ignores those the format does not use. Output longer than
// 63 bytes is cut. Format("%04d%02d", 1995, 3) gives "199503".
std::string Format(const char* fmt, int a, int b = 0, int c = 0) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, fmt, a, b, c);
  return buffer;
}

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx): "今日は" is 9 bytes but 3 code
// points, so text length targets are measured in characters.
std::size_t CodePoints(const std::string& text) {
  std::size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// ---------------------------------------------------------------------------------------------
// Vocabulary. Nothing here may contain the planted words, the weather words the condition looks
// for ("Rain", "Cloud", ...), a weekday mark, an hour mark (" 12:") or U+0007, so that the exact
// hit counts of the manifest hold.

const std::array<const char*, 56> kJapaneseWords = {
    "今日は", "朝から", "駅前の", "本屋で", "新しい", "小説を", "買った", "夕方に", "公園を",
    "散歩して", "桜が", "きれいだった", "友だちと", "昼ごはんを", "食べた", "仕事が", "忙しくて",
    "少し", "疲れた", "夜は", "映画を", "見た", "母から", "電話が", "あった", "週末は",
    "山へ", "行く", "予定だ", "猫が", "窓辺で", "眠っている", "コーヒーを", "いれて", "日記を",
    "書く", "季節の", "変わり目で", "風が", "冷たい", "久しぶりに", "料理を", "作った", "味噌汁と",
    "焼き魚", "図書館で", "調べものを", "した", "静かな", "一日だった", "明日も", "早起きしよう",
    "海辺の", "町は", "にぎやかで", "楽しかった"};

// Joined with single blanks in MakeDiaryText, whereas the Japanese words are run together.
const std::array<const char*, 56> kEnglishWords = {
    "today", "morning", "walked", "along", "the", "river", "and", "watched", "birds", "coffee",
    "with", "an", "old", "friend", "reading", "a", "long", "novel", "quiet", "evening", "train",
    "was", "late", "again", "cooked", "dinner", "for", "family", "garden", "tomatoes", "finally",
    "ripe", "wrote", "letters", "meeting", "ran", "over", "time", "bought", "new", "shoes",
    "market", "busy", "street", "music", "played", "softly", "tired", "but", "happy", "cold",
    "wind", "from", "north", "library", "visit"};

// Each record's theme is drawn from here, or left empty one time in ten.
const std::array<const char*, 20> kThemes = {
    "散歩の記録", "仕事のこと", "家族との時間", "読書ノート", "週末の予定", "旅の思い出", "料理日記",
    "映画の感想", "季節の便り", "小さな発見", "友人と再会", "雨の日の過ごし方", "健康メモ",
    "買い物メモ", "庭の手入れ", "音楽の時間", "a walk in the park", "notes from work",
    "weekend plans", "a good book"};

// The keyword list; no keyword is part of another, so a keyword named in a condition chooses itself
// alone.
const std::array<const char*, 12> kKeywords = {"旅行", "仕事", "家族", "読書", "料理", "映画",
                                               "散歩", "音楽", "health", "garden", "買い物",
                                               "友人"};

// Only codes holding "Rain" or "Cloud" count as wet in the hit count. "Bigrain" has a lower-case r
// and "Bigsnow" has neither, so both count as dry, as does an empty weather.
const std::array<const char*, 30> kWeatherCodes = {
    "Sun", "Sun_part_Cloud", "Sun_part_Rain", "Sun_part_Snow", "Sun_then_Cloud", "Sun_then_Rain",
    "Sun_then_Snow", "Cloud", "Cloud_part_Sun", "Cloud_part_Rain", "Cloud_part_Snow",
    "Cloud_then_Sun", "Cloud_then_Rain", "Cloud_then_Snow", "Rain", "Rain_part_Sun",
    "Rain_part_Cloud", "Rain_part_Snow", "Rain_then_Sun", "Rain_then_Cloud", "Rain_then_Snow",
    "Snow", "Snow_part_Sun", "Snow_part_Cloud", "Snow_part_Rain", "Snow_then_Sun",
    "Snow_then_Cloud", "Snow_then_Rain", "Bigsnow", "Bigrain"};

// Indexed by Weekday's result, so entry 0 is Sunday. The condition's weekend part names entries 6
// and 0.
const std::array<const char*, 7> kWeekdays = {"日", "月", "火", "水", "木", "金", "土"};

// Planted in exactly ten records, or in every record if there are fewer than ten.
const char* const kWordExact10 = "xqten10";
// Planted in about one record in a hundred; the condition requires its absence.
const char* const kWordRare1 = "xqrare1";
// Planted in about three records in ten; the condition requires it.
const char* const kWordCommon30 = "xqcommon30";
// Never planted, so its hit count is always 0.
const char* const kWordNone = "xqabsent0";

// ---------------------------------------------------------------------------------------------
// The settings file: every key with its default, in file order; a null key is a comment line.

struct SettingRow {
  const char* key;
  // @ID@ and @LASTID@ are replaced by Generate with the diary id and the last record id; any other
  // value is written unchanged.
  const char* value;
};

// Written in this order as key=value lines, before the GEN_DATA_FILE lines that Generate appends.
const SettingRow kSettingRows[] = {
    {nullptr, "# 一般 GEN_"},
    {"GEN_DIARY_ID", "@ID@"},
    {"GEN_DIARY_NAME", "Tavimor"},
    {"GEN_VERSION", "4.001.000"},
    {"GEN_PREFECTURAL", "Tokyo"},
    {"GEN_LANGUAGE", "ja_JP"},
    {"GEN_DATA_LAST_ID", "@LASTID@"},
    {"GEN_BACKUP_DIR", ""},
    {"GEN_BACKUP_DIR_2", ""},
    {"GEN_SECOND_BACKUP", "OFF"},
    {"GEN_INFO_NUMBER", "0"},
    {"GEN_GET_INFO", "NO"},
    {"GEN_RUN_COUNT", "0"},
    {"GEN_RESET_COUNT", "10"},
    {"GEN_BIRTHDAY", ""},
    {"GEN_ZIPTYPE", "zip"},
    {"GEN_START_MEMO", "OFF"},
    {"GEN_START_TOKI", "OFF"},
    {"GEN_START_DIARY", "OFF"},
    {"GEN_START_RENYO", "OFF"},
    {"GEN_START_VGT_FILE", "OFF"},
    {"GEN_START_VGT_DIARY", "OFF"},
    {"GEN_START_VGT_FILELIST", "OFF"},
    {"GEN_START_VGT_DIARYLIST", "OFF"},
    {"GEN_START_SAIJIKI", "OFF"},
    {"GEN_WAREKI", "2019:令和,1989:平成,1926:昭和,1912:大正,1868:明治,1865:慶應,1864:元治,1861:文久,1860:万延,"},
    {nullptr, "# "},
    {nullptr, "# 記録 MEMO_"},
    {"MEMO_FONT", "12"},
    {"MEMO_PORTRAIT", "OFF"},
    {"MEMO_PORTRAIT_DIR", ""},
    {"MEMO_TEXT_ENCORD", "CP932"},
    {"MEMO_START_KEYWORD", ""},
    {"MEMO_START_TEXT", ""},
    {"MEMO_IMAGE_SIZE_MAX", "520"},
    {"MEMO_IMAGE_SIZE_FIX", "200"},
    {"MEMO_IMAGE_SIZE_MIN", "40"},
    {"MEMO_IMAGELINK_STYLE", "True"},
    {"MEMO_FRAME_SIZE_WIDTH", "740"},
    {"MEMO_FRAME_SIZE_HEIGHT", "400"},
    {"MEMO_START_TITLE", ""},
    {"MEMO_START_IMAGE_SIZE", "200"},
    {"MEMO_START_IMAGE_POSITION", "L"},
    {nullptr, "# "},
    {nullptr, "# 閲覧 VIEW_"},
    {"VIEW_STEP", "10"},
    {"VIEW_FONT", "12"},
    {"VIEW_MOON_AGE", "IMAGE"},
    {"VIEW_CUSTOM_BGCOLOR", ""},
    {"VIEW_SEPARATOR", "HR"},
    {"VIEW_DECORATION", "YES"},
    {"VIEW_BACK", "COLOR"},
    {"VIEW_COLOR_BACK", "white"},
    {"VIEW_COLOR_FONT", "black"},
    {"VIEW_COLOR_DECO_BACK", "white"},
    {"VIEW_IMAGE_DIR", ""},
    {"VIEW_IMAGE_SEPARATOR", ""},
    {"VIEW_IMAGE_BACK", ""},
    {"VIEW_IMAGE_TOP", ""},
    {"VIEW_IMAGE_BUTTOM", ""},
    {"VIEW_IMAGE_SIZE_X", "200"},
    {"VIEW_IMAGE_SIZE_Y", "150"},
    {"VIEW_WEATHER_TRANSPARENT", "YES"},
    {"ViewToki_FrameSizeWidth", "706"},
    {"ViewToki_FrameSizeHeight", "706"},
    {"ViewToki_Design", ""},
    {"ViewDiary_FrameSizeWidth", "706"},
    {"ViewDiary_FrameSizeHeight", "706"},
    {"ViewDiary_Design", ""},
    {nullptr, "# "},
    {nullptr, "# 閲覧 GridText"},
    {"GridTextFiler_FrameSizeWidth", "630"},
    {"GridTextFiler_FrameSizeHeight", "700"},
    {"GridTextFiler_CellBackgroundColour", "#B8B9F7"},
    {"GridTextFiler_CellSizeWidth", "180"},
    {"GridTextFiler_CellSizeHeight", "65"},
    {"GridTextFiler_WordSize", "17"},
    {"GridTextFiler_LineSize", "4"},
    {"GridTextFiler_MouseButtonLeftClick", "Memo"},
    {"GridTextFiler_MouseButtonRightClick", "MultiViewer"},
    {"GridTextFiler_ContentsOftheCell", "Thema&Diary"},
    {"GridTextDiary_FrameSizeWidth", "630"},
    {"GridTextDiary_FrameSizeHeight", "700"},
    {"GridTextDiary_CellBackgroundColour", "#B8F7B8"},
    {"GridTextDiary_CellSizeWidth", "180"},
    {"GridTextDiary_CellSizeHeight", "65"},
    {"GridTextDiary_WordSize", "17"},
    {"GridTextDiary_LineSizeOne", "4"},
    {"GridTextDiary_LineSizeTwo", "2"},
    {"GridTextDiary_LineSizeThree", "1"},
    {"GridTextDiary_LineSizeFour", "1"},
    {"GridTextDiary_MouseButtonLeftClick", "Memo"},
    {"GridTextDiary_MouseButtonRightClick", "MultiViewer"},
    {"GridTextDiary_FullYearorCompression", "Full"},
    {"GridTextFileList_FrameSizeWidth", "630"},
    {"GridTextFileList_FrameSizeHeight", "700"},
    {"GridTextFileList_CellBackgroundColour", "#B8F7B8"},
    {"GridTextFileList_MouseButtonLeftClick", "Memo"},
    {"GridTextFileList_MouseButtonRightClick", "MultiViewer"},
    {"GridTextFileList_ContentsOftheCell", "Thema&Diary"},
    {"GridTextFileList_ColSize_Number", "100"},
    {"GridTextFileList_ColSize_Date", "170"},
    {"GridTextFileList_ColSize_Contents", "250"},
    {"GridTextFileList_NumberToTransfer", "3"},
    {"GridTextDiaryList_FrameSizeWidth", "630"},
    {"GridTextDiaryList_FrameSizeHeight", "700"},
    {"GridTextDiaryList_CellBackgroundColour", "#B8F7B8"},
    {"GridTextDiaryList_MouseButtonLeftClick", "Memo"},
    {"GridTextDiaryList_MouseButtonRightClick", "MultiViewer"},
    {"GridTextDiaryList_ContentsOftheCell", "Thema&Diary"},
    {"GridTextDiaryList_ColSize_Number", "100"},
    {"GridTextDiaryList_ColSize_Date", "170"},
    {"GridTextDiaryList_ColSize_Contents", "250"},
    {"GridTextDiaryList_NumberToTransfer", "3"},
    {nullptr, "# "},
    {nullptr, "# 歳時記 Saijiki_"},
    {"Saijiki_FrameSizeWidth", "910"},
    {"Saijiki_FrameSizeHeight", "605"},
    {"Saijiki_CellSizeWidth", "120"},
    {"Saijiki_CellSizeHeight", "40"},
    {"Saijiki_LabelSizeWidth", "50"},
    {"Saijiki_LabelSizeHeight", "50"},
    {"Saijiki_APeriodOfYears", "7"},
    {nullptr, "# "},
    {nullptr, "# マルチビューアー MultiViewer_"},
    {"MultiViewer_FrameSizeWidth", "600"},
    {"MultiViewer_FrameSizeHeight", "600"},
    {"MultiViewer_Design", ""},
    {nullptr, "# "},
    {nullptr, "# テキストビューアー TextViewer_"},
    {"TextViewer_FrameSizeWidth", "600"},
    {"TextViewer_FrameSizeHeight", "600"},
    {nullptr, "# "},
    {nullptr, "# 編集 EDIT_"},
    {"EDIT_FONT", "12"},
};

// ---------------------------------------------------------------------------------------------
// A small PNG (stored deflate blocks, no compression library needed).

std::uint32_t Crc32(const std::string& bytes, std::uint32_t crc = 0) {
  // The byte table is built once, on the first call, and reused afterwards.
  static std::uint32_t table[256];
  static bool ready = false;
  if (!ready) {
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    ready = true;
  }
  // Inverting before and after lets a caller continue a CRC by passing the previous result as crc;
  // the default 0 starts a fresh one.
  crc = ~crc;
  for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

// Writes four bytes, most significant first, as PNG lengths, sizes and CRCs need: 0x0102 becomes
// 00 00 01 02.
void PutBig32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// The CRC covers the four type bytes and the data but not the length; type must have at least four
// characters.
void PutChunk(std::string& out, const char* type, const std::string& data) {
  PutBig32(out, static_cast<std::uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  out += body;
  PutBig32(out, Crc32(body));
}

// Each row is a filter byte followed by width RGB triples. Red runs across the width and green
// down the height, both shifted by tint; blue is flat. For width 64, x = 63 gives red 63 * 255 /
// 64 = 251 plus tint, wrapped to a byte.
std::string MakePng(int width, int height, int tint) {
  std::string raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // filter: none
    for (int x = 0; x < width; ++x) {
      raw.push_back(static_cast<char>((x * 255 / width + tint) & 0xFF));
      raw.push_back(static_cast<char>((y * 255 / height + tint * 3) & 0xFF));
      raw.push_back(static_cast<char>((tint * 7) & 0xFF));
    }
  }
  std::string zlib = "\x78\x01";
  // Splits the rows into stored blocks of at most 65535 bytes, the most a 16-bit length holds. The
  // pos == 0 test still writes one final empty block when raw is empty. A 64 by 48 picture is 48 *
  // (1 + 192) = 9264 bytes, so one block.
  for (std::size_t pos = 0; pos < raw.size() || pos == 0;) {
    const std::size_t len = std::min<std::size_t>(65535, raw.size() - pos);
    const bool last = pos + len >= raw.size();
    // Block header: the final flag, then the length and its one's complement, each low byte first.
    zlib.push_back(last ? 1 : 0);
    zlib.push_back(static_cast<char>(len & 0xFF));
    zlib.push_back(static_cast<char>(len >> 8));
    zlib.push_back(static_cast<char>(~len & 0xFF));
    zlib.push_back(static_cast<char>((~len >> 8) & 0xFF));
    zlib.append(raw, pos, len);
    pos += len;
    if (last) break;
  }
  // Adler-32 of the uncompressed rows, appended big-endian after the blocks.
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  PutBig32(zlib, (b << 16) | a);

  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  PutBig32(header, static_cast<std::uint32_t>(width));
  PutBig32(header, static_cast<std::uint32_t>(height));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter set, no interlace
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", zlib);
  // The end chunk has an empty body, so it is only a zero length, the type and the CRC.
  PutChunk(png, "IEND", "");
  return png;
}

// ---------------------------------------------------------------------------------------------

bool WriteBytes(const fs::path& path, const std::string& bytes) {
  // Binary mode and truncation make the file hold exactly these bytes, control characters
  // included, replacing any older content.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // True only if the open and the write both succeeded.
  return static_cast<bool>(out);
}

// One diary entry before its text exists: the date, weekday (0 = Sunday), seconds after midnight
// (0..86399), id, and which planted words it must carry.
struct Record {
  int year, month, day, weekday, second, id;
  bool exact10 = false, rare1 = false, common30 = false;
};

// The diary text: sentences of Japanese and English words, emoji tags, line breaks (stored as
// U+0008), and the planted words at sentence boundaries.
std::string MakeDiaryText(Random& random, const Record& record) {
  // The text grows by whole sentences until it reaches 200..1460 code points, so it usually ends
  // somewhat past the target.
  const std::size_t target = static_cast<std::size_t>(random.Between(200, 1460));
  // Two texts in three are Japanese.
  const bool japanese = random.Chance(0.65);
  std::string text;
  std::vector<std::size_t> boundaries{0};
  while (CodePoints(text) < target) {
    const int words = random.Between(3, 8);
    for (int w = 0; w < words; ++w) {
      // In a Japanese text a word is Japanese when the 0.85 draw is true; in an English text, when
      // it is false. Either way, 85 % of words match the text's language.
      const bool useJapanese = random.Chance(0.85) == japanese;
      if (useJapanese) {
        text += random.Pick(kJapaneseWords);
      } else {
        // English words get a blank on each side; Japanese words are joined to their neighbours.
        if (!text.empty() && text.back() != ' ') text += ' ';
        text += random.Pick(kEnglishWords);
        text += ' ';
      }
    }
    // Drops the trailing blank so the sentence mark follows the word directly.
    if (!text.empty() && text.back() == ' ') text.pop_back();
    text += japanese ? "。" : ". ";
    // One sentence in ten ends with a tag numbered 388..442.
    if (random.Chance(0.1)) text += "_[v" + std::to_string(random.Between(388, 442)) + "]_";
    // About 15 % of sentences end with a line break.
    if (random.Chance(0.15)) text += '\b';
    // Holds byte offsets at the start of the text and after each sentence, so a planted word never
    // splits a multi-byte character or a tag.
    boundaries.push_back(text.size());
  }
  std::vector<std::pair<std::size_t, const char*>> plants;
  // Each boundary is picked on its own, so two planted words may share one.
  if (record.exact10) plants.emplace_back(boundaries[random.Below(static_cast<int>(boundaries.size()))], kWordExact10);
  if (record.rare1) plants.emplace_back(boundaries[random.Below(static_cast<int>(boundaries.size()))], kWordRare1);
  if (record.common30) plants.emplace_back(boundaries[random.Below(static_cast<int>(boundaries.size()))], kWordCommon30);
  // Inserting from the largest offset down leaves the smaller offsets pointing where they did;
  // inserting in ascending order would shift them.
  std::sort(plants.begin(), plants.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  // The blanks around each planted word keep it apart from its neighbours.
  for (const auto& [at, word] : plants) text.insert(at, std::string(" ") + word + " ");
  return text;
}

// Packs a date into a number that sorts like the date: 1995/3/1 becomes 19950301.
int DateNumber(int y, int m, int d) { return y * 10000 + m * 100 + d; }

}  // namespace

// Linear search by role. Returns null when no word has that role, and the first match when several
// do.
const PlantedWord* Manifest::Word(const std::string& role) const {
  for (const auto& w : words)
    if (w.role == role) return &w;
  return nullptr;
}

// Ends every part with U+0008, empty parts included, so nine parts always give nine separators;
// {"a", ""} gives "a\b\b".
std::string Manifest::ConditionText() const {
  std::string text;
  for (const auto& part : conditionParts) text += part + '\b';
  return text;
}

// Returns false with error set on bad options or any failed write. On success, manifest describes
// exactly what was written.
bool Generate(const Options& options, Manifest& manifest, std::string& error) {
  if (options.years < 1 || options.years > 200 || options.programFolder.empty()) {
    error = "years must be 1 to 200 and a program folder must be given";
    return false;
  }
  // Made absolute so that current.cfg records a full path to the settings file.
  const fs::path program = fs::absolute(options.programFolder);
  const fs::path diary = program / "kestrum";
  const fs::path manifestPath = program / kManifestName;
  std::error_code ec;
  // Never wipe a diary that this generator did not write.
  if (fs::exists(diary, ec) && !fs::exists(manifestPath, ec)) {
    error = diary.string() + " exists and was not made by the generator; refusing to replace it";
    return false;
  }
  // Errors from these steps stay in ec; only the existence of the data folder is checked
  // afterwards.
  fs::remove_all(diary, ec);
  fs::create_directories(diary / "data", ec);
  fs::create_directories(diary / "img", ec);
  if (!fs::is_directory(diary / "data")) {
    error = "cannot create " + (diary / "data").string();
    return false;
  }

  // Starts from a default Manifest so that nothing the caller passed in survives.
  manifest = Manifest();
  manifest.years = options.years;
  manifest.seed = options.seed;
  manifest.lastYear = options.lastYear;
  // A lastYear of 2024 with 30 years gives 1995 to 2024.
  manifest.firstYear = options.lastYear - options.years + 1;

  // 1. The schedule: 0 to 3 records a day (1.5 on average), at distinct times in time order.
  Random schedule(options.seed * 0x100000001B3ull + 1);
  // Kept in date order, and in time order within a day, so ids rise with time and the last record
  // is the newest.
  std::vector<Record> records;
  // Ids start at 1001 and rise by one per record.
  int nextId = 1001;
  for (int y = manifest.firstYear; y <= manifest.lastYear; ++y) {
    for (int m = 1; m <= 12; ++m) {
      for (int d = 1; d <= DaysInMonth(y, m); ++d) {
        const int roll = schedule.Below(100);
        // roll 0..14 gives no record, 15..49 one, 50..84 two and 85..99 three. That is 15, 35, 35
        // and 15 in a hundred, or 1.5 a day on average.
        const int count = roll < 15 ? 0 : roll < 50 ? 1 : roll < 85 ? 2 : 3;
        std::vector<int> seconds;
        // A second already taken is drawn again, so a day's records never share a time.
        while (static_cast<int>(seconds.size()) < count) {
          const int s = schedule.Below(86400);
          if (std::find(seconds.begin(), seconds.end(), s) == seconds.end()) seconds.push_back(s);
        }
        std::sort(seconds.begin(), seconds.end());
        for (int s : seconds) records.push_back({y, m, d, Weekday(y, m, d), s, nextId++});
      }
    }
  }
  manifest.records = static_cast<int>(records.size());
  // lastId is 1000 when there are no records.
  manifest.lastId = nextId - 1;

  // 2. Planted words: one in exactly ten records, one in about 1 %, one in about 30 %, one in none.
  Random plant(options.seed * 0x9E3779B97F4A7C15ull + 2);
  {
    // Partial shuffle: step i swaps a random index from i onward into slot i, so the first chosen
    // slots name distinct records.
    std::vector<int> order(records.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    const int chosen = std::min<int>(10, static_cast<int>(order.size()));
    for (int i = 0; i < chosen; ++i) {
      // i + Below(size - i) always stays within i..size-1.
      std::swap(order[i], order[i + plant.Below(static_cast<int>(order.size()) - i)]);
      records[order[i]].exact10 = true;
    }
  }
  for (auto& r : records) {
    // Both flags are drawn for every record, independently of each other and of exact10, so one
    // record may carry all three words.
    r.rare1 = plant.Chance(0.01);
    r.common30 = plant.Chance(0.30);
  }

  // The whole condition: rainy or cloudy weekend days inside a date range, without the first
  // keyword, holding the common word and not the rare one.
  const std::string excludedKeyword = kKeywords[0];
  // Nine parts, as ReadManifest requires. The dates are written without zero padding, such as
  // 1995/3/1.
  manifest.conditionParts = {
      std::string("Rain Cloud ") + " (土)  (日)  ",
      Format("%d/%d/%d", manifest.firstYear, 3, 1),
      Format("%d/%d/%d", manifest.lastYear, 10, 31),
      "",
      "",
      excludedKeyword + " ",
      kWordCommon30,
      "",
      kWordRare1,
  };
  // The same bounds as DateNumber values; both ends are inclusive in the hit count below.
  const int fromDate = DateNumber(manifest.firstYear, 3, 1);
  const int toDate = DateNumber(manifest.lastYear, 10, 31);

  // 3. The records, month by month.
  Random text(options.seed * 0xD6E8FEB86659FD93ull + 3);
  // Names of the month files written so far, used for the settings registry.
  std::vector<std::string> monthNames;
  std::string monthLines;
  std::string monthName;
  int exact10 = 0, rare1 = 0, common30 = 0;
  // Writes the current month's lines to data/YYYY/YYYYMM.txt, creates that year's img folder, then
  // clears the lines; before the first month it does nothing. Records come in date order, so each
  // month file is written exactly once.
  const auto flushMonth = [&]() -> bool {
    if (monthName.empty()) return true;
    const fs::path yearDir = diary / "data" / monthName.substr(0, 4);
    fs::create_directories(yearDir / "img", ec);
    if (!WriteBytes(yearDir / monthName, monthLines)) {
      error = "cannot write " + (yearDir / monthName).string();
      return false;
    }
    monthNames.push_back(monthName);
    monthLines.clear();
    return true;
  };

  for (const auto& r : records) {
    const std::string name = Format("%04d%02d", r.year, r.month) + ".txt";
    // A new month, such as "199503.txt", first flushes the previous one.
    if (name != monthName) {
      if (!flushMonth()) return false;
      monthName = name;
    }
    const std::string date = Format("%04d/%02d/%02d", r.year, r.month, r.day);
    const std::string time = date + " (" + kWeekdays[r.weekday] + ") " +
                             Format("%02d:%02d:%02d", r.second / 3600, r.second / 60 % 60, r.second % 60);
    // Draws follow a fixed order (weather, theme, text, keywords, picture, link); changing that
    // order changes every later record.
    const std::string weather = text.Chance(0.05) ? "" : text.Pick(kWeatherCodes);
    const std::string theme = text.Chance(0.1) ? "" : text.Pick(kThemes);
    const std::string diaryText = MakeDiaryText(text, r);

    std::string keys;
    // One record in five gets keywords. Up to three draws are made and duplicates collapse, so
    // 1..3 distinct keywords are written in list order, each ended by U+000B.
    if (text.Chance(0.2)) {
      std::array<bool, kKeywords.size()> taken{};
      const int n = text.Between(1, 3);
      for (int k = 0; k < n; ++k) taken[text.Below(static_cast<int>(kKeywords.size()))] = true;
      for (std::size_t k = 0; k < kKeywords.size(); ++k)
        if (taken[k]) keys += std::string(kKeywords[k]) + '\v';
      ++manifest.keywordRecords;
    }

    // Without a picture the position stays "L" and both file names stay empty.
    std::string position = "L", image, imageOrg;
    if (text.Chance(0.03)) {
      static const std::array<const char*, 3> kPositions = {"L", "C", "R"};
      position = text.Pick(kPositions);
      // For example "19950304_1005".
      const std::string stem = Format("%04d%02d%02d", r.year, r.month, r.day) + "_" + std::to_string(r.id);
      image = stem + "_lin.png";
      imageOrg = stem + "_org.png";
      const fs::path imgDir = diary / "data" / Format("%04d", r.year) / "img";
      fs::create_directories(imgDir, ec);
      // Tinting both sizes with id % 97 gives a record's two pictures the same colours.
      if (!WriteBytes(imgDir / image, MakePng(64, 48, r.id % 97)) ||
          !WriteBytes(imgDir / imageOrg, MakePng(128, 96, r.id % 97))) {
        error = "cannot write pictures in " + imgDir.string();
        return false;
      }
      ++manifest.pictures;
    }

    std::string hyperlink;
    // One record in twenty gets a link field: parts separated by U+0008, with the field ending in
    // U+0008 U+000B.
    if (text.Chance(0.05))
      hyperlink = std::string("0\b") + "リンク" + std::to_string(r.id) + "\bhttps://example.com/diary/" +
                  std::to_string(r.id) + "\b\v";

    const char bel = '\a';
    // One line per record: "5" and ten fields, each ended by U+0007, then a newline. A U+0007 or
    // newline inside any field would break the line.
    monthLines += std::string("5") + bel + std::to_string(r.id) + bel + time + bel + weather + bel +
                  theme + bel + diaryText + bel + keys + bel + position + bel + image + bel + imageOrg +
                  bel + hyperlink + bel + '\n';

    // Each flag adds 0 or 1, giving the exact planted counts.
    exact10 += r.exact10;
    rare1 += r.rare1;
    common30 += r.common30;

    const int dateNumber = DateNumber(r.year, r.month, r.day);
    // Plain substring tests: they match "Rain_then_Sun" and "Sun_part_Cloud" but not "Bigrain".
    const bool wet = weather.find("Rain") != std::string::npos || weather.find("Cloud") != std::string::npos;
    const bool weekend = r.weekday == 0 || r.weekday == 6;
    // Including the trailing U+000B makes the match cover a whole keyword only.
    const bool excluded = keys.find(excludedKeyword + '\v') != std::string::npos;
    // Checks the same rules the condition parts state, so conditionHits is what that search must
    // return.
    if (wet && weekend && dateNumber >= fromDate && dateNumber <= toDate && !excluded && r.common30 &&
        !r.rare1)
      ++manifest.conditionHits;
  }
  // Writes the last month, which no change of name has flushed.
  if (!flushMonth()) return false;
  manifest.monthFiles = static_cast<int>(monthNames.size());

  // records.back() is the newest record. A day holds at most three records, so newestDateRecords
  // is 1..3.
  if (!records.empty()) {
    const Record& newest = records.back();
    manifest.newestDate = Format("%04d/%02d/%02d", newest.year, newest.month, newest.day);
    for (const auto& r : records)
      if (r.year == newest.year && r.month == newest.month && r.day == newest.day) ++manifest.newestDateRecords;
  }
  // Hit counts come from the flags actually set, so they stay exact even when a chance draw
  // planted nothing.
  manifest.words = {{"exact10", kWordExact10, exact10},
                    {"rare1", kWordRare1, rare1},
                    {"common30", kWordCommon30, common30},
                    {"none", kWordNone, 0}};

  // 4. The settings with the month registry, sorted as the settings writer keeps it.
  std::sort(monthNames.begin(), monthNames.end());
  std::string settings;
  for (const auto& row : kSettingRows) {
    if (!row.key) {
      settings += std::string(row.value) + '\n';
      continue;
    }
    std::string value = row.value;
    // A firstYear of 1995 gives "19950101_000000".
    if (value == "@ID@") value = Format("%04d0101_000000", manifest.firstYear);
    if (value == "@LASTID@") value = std::to_string(manifest.lastId);
    settings += std::string(row.key) + '=' + value + '\n';
  }
  // A comment header, then one GEN_DATA_FILE line per month file in sorted order.
  settings += "# \n# データファイル GEN_\n";
  for (const auto& name : monthNames) settings += "GEN_DATA_FILE=" + name + '\n';

  std::string keywordList;
  for (const char* k : kKeywords) keywordList += std::string(k) + '\n';
  // One saved search named bench: the name and the condition text, each ended by U+0007.
  const std::string searchList = "bench\a" + manifest.ConditionText() + "\a\n";
  const std::string phrases = "あいさつ\aおはようございます。\bよい一日を。\a\ngreeting\ahello\a\n";
  const fs::path settingsPath = diary / "kestrum.cfg";

  // The manifest is written last, so it exists only after every diary file before it was written.
  if (!WriteBytes(settingsPath, settings) || !WriteBytes(diary / "keyword_list.cfg", keywordList) ||
      !WriteBytes(diary / "search_list.cfg", searchList) || !WriteBytes(diary / "finite_list.cfg", phrases) ||
      !WriteBytes(program / "current.cfg", settingsPath.string()) ||
      !WriteManifest(manifestPath.string(), manifest)) {
    error = "cannot write the diary files in " + diary.string();
    return false;
  }
  return true;
}

// Values are written as they stand, one key=value per line, so no value may contain a newline.
bool WriteManifest(const std::string& path, const Manifest& m) {
  std::ostringstream out;
  out << "years=" << m.years << '\n'
      << "seed=" << m.seed << '\n'
      << "first_year=" << m.firstYear << '\n'
      << "last_year=" << m.lastYear << '\n'
      << "records=" << m.records << '\n'
      << "last_id=" << m.lastId << '\n'
      << "month_files=" << m.monthFiles << '\n'
      << "pictures=" << m.pictures << '\n'
      << "keyword_records=" << m.keywordRecords << '\n'
      << "newest_date=" << m.newestDate << '\n'
      << "newest_date_records=" << m.newestDateRecords << '\n';
  // Written as "word.<role>=<word> <hits>"; the count follows the last blank.
  for (const auto& w : m.words) out << "word." << w.role << '=' << w.word << ' ' << w.hits << '\n';
  for (std::size_t i = 0; i < m.conditionParts.size(); ++i)
    out << "condition." << i << '=' << m.conditionParts[i] << '\n';
  out << "condition_hits=" << m.conditionHits << '\n';
  return WriteBytes(path, out.str());
}

bool ReadManifest(const std::string& path, Manifest& m) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  m = Manifest();
  std::map<std::string, std::string> values;
  std::string line;
  while (std::getline(in, line)) {
    const auto eq = line.find('=');
    // Lines without '=' are skipped. Splitting at the first '=' lets a value itself contain '='.
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key.rfind("word.", 0) == 0) {
      // Splits at the last blank, so a word may contain blanks but must be followed by one and
      // then its count.
      const auto blank = value.rfind(' ');
      if (blank == std::string::npos) return false;
      m.words.push_back({key.substr(5), value.substr(0, blank), std::atoi(value.c_str() + blank + 1)});
    } else if (key.rfind("condition.", 0) == 0) {
      // atoi reads the digits after "condition."; a key with no digits reads as index 0.
      const std::size_t index = static_cast<std::size_t>(std::atoi(key.c_str() + 10));
      // An index of 9 or more fails the read. Parts may arrive in any order because the vector
      // grows to fit.
      if (index >= 9) return false;
      if (m.conditionParts.size() <= index) m.conditionParts.resize(index + 1);
      m.conditionParts[index] = value;
    } else {
      // A repeated key keeps its last value.
      values[key] = value;
    }
  }
  // A missing key reads as an empty string, so its number is 0.
  const auto number = [&](const char* key) { return std::atoi(values[key].c_str()); };
  m.years = number("years");
  m.seed = std::strtoull(values["seed"].c_str(), nullptr, 10);
  m.firstYear = number("first_year");
  m.lastYear = number("last_year");
  m.records = number("records");
  m.lastId = number("last_id");
  m.monthFiles = number("month_files");
  m.pictures = number("pictures");
  m.keywordRecords = number("keyword_records");
  m.newestDate = values["newest_date"];
  m.newestDateRecords = number("newest_date_records");
  m.conditionHits = number("condition_hits");
  // Accepted only with a positive year count, exactly nine condition parts and exactly four words;
  // a repeated word line makes five and fails.
  return m.years > 0 && m.conditionParts.size() == 9 && m.words.size() == 4;
}

}  // namespace diarygen
