// The information-page check: the run counter and the fetch of the page over HTTP, against the
// loopback server only.

#include "support/DiaryFixture.h"

#include "engine/Memo.h"
#include "engine/HttpGet.h"
#include "support/LoopbackHttpServer.h"

#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include <chrono>

namespace {

// This is the failure message as it reads when no translation catalogue is loaded;
// FailureMessageFollowsTheCatalogue checks the translated form.
const char* kFailed = "I was not able to get news and a version from the network.";

class InfoPageTest : public DiaryTest {
 protected:
  // The proxy variable is cleared before the fixture's own setup, so no fetch in this suite can
  // leave the loopback interface.
  void SetUp() override {
    // wxURL sends every request through the proxy that HTTP_PROXY names; these tests talk to the
    // loopback server only.
    wxUnsetEnv("HTTP_PROXY");
    DiaryTest::SetUp();
  }
  // The search address is empty unless a test sets it, which leaves only the ja and en page
  // addresses in use.
  void PointAt(const std::string& ja, const std::string& en, const std::string& search = "") {
    ASSERT_TRUE(m_program.WriteFile("share/tavimor/info_address.cfg",
                                    "# test addresses\nja=" + ja + "\nen=" + en + "\nsearch=" + search + "\n"));
  }

  struct Outcome {
    bool ok;
    long version, number;
    wxString message;
  };
  // The fetch as the program makes it, with its deadline unless a shorter one is given.
  Outcome Fetch(int deadlineSeconds = Memo::kNewsDeadlineSeconds) {
    // The numbers start at zero, so a fetch that never sets them reads as version 0 and number 0.
    Outcome outcome{false, 0, 0, ""};
    outcome.ok = Memo().FetchNews(outcome.version, outcome.number, outcome.message, deadlineSeconds);
    return outcome;
  }
};

TEST_F(InfoPageTest, RunCounterMakesTheCheckDueEveryResetCount) {
  struct Case {
    const char* run;
    const char* reset;
    bool due;
    const char* stored;
  };
  const Case cases[] = {{"3", "5", false, "4"}, {"5", "5", true, "1"},   {"", "5", false, "1"},
                        {"x", "5", false, "1"}, {"7", "0", true, "1"},   {"1", "-2", true, "1"},
                        {"4", "5", false, "5"}, {" 2abc", "10", false, "3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run);
    // Each pass rewrites both settings, so no case carries a run count over from the case before
    // it.
    StoreSettings({(std::string("GEN_RUN_COUNT=") + c.run).c_str(), (std::string("GEN_RESET_COUNT=") + c.reset).c_str()});
    // Case by case, the counter is due once the stored count reaches the reset count, or at once
    // when the reset count is 0 or below, and it then stores 1. Otherwise it stores the count plus
    // one: "3" becomes "4" and "4" becomes "5". An empty or non-numeric count reads as 0, and "
    // 2abc" reads as 2.
    EXPECT_EQ(Memo().AdvanceRunCount(), c.due);
    EXPECT_EQ(Config().GetSetting("GEN_RUN_COUNT"), c.stored);
  }
}

TEST_F(InfoPageTest, PageWithBothValueLinesIsSavedAndRead) {
  const std::string page =
      "<html>\n<p>Kestrum2Version=4.002.000</p>\r\n"
      "InfomationNumber=12(new)\n"
      "Kestrum2Version= 4.003.001=ignored\n</html>\n";
  LoopbackHttpServer server([&](const std::string&) { return LoopbackHttpServer::Ok(page); });
  PointAt(server.Url("/ja.htm"), server.Url("/en.htm"));
  const Outcome outcome = Fetch();
  EXPECT_TRUE(outcome.ok);
  // The version is its digits with the dots taken out: "4.003.001" gives 4003001, and in the next
  // test "4.1.2" gives 412. Text after a second '=' and text after the number's digits, as in
  // "(new)", are not read.
  EXPECT_EQ(outcome.version, 4003001);  // the later line wins
  EXPECT_EQ(outcome.number, 12);
  EXPECT_EQ(outcome.message, "");
  EXPECT_EQ(m_program.ReadFile("info.htm"), page);  // byte for byte
  ASSERT_EQ(server.Requests().size(), 1u);
  // rfind with a start position of 0 only matches at the front, so this checks that the request
  // line begins with the method and path.
  EXPECT_EQ(server.Requests()[0].rfind("GET /ja.htm", 0), 0u);  // a new diary speaks ja_JP
}

TEST_F(InfoPageTest, OtherLanguagesFetchTheOtherPage) {
  LoopbackHttpServer server([](const std::string&) { return LoopbackHttpServer::Ok("nothing here"); });
  PointAt(server.Url("/ja.htm"), server.Url("/en.htm"));
  // Each language other than ja_JP, even "ja" or an empty one, fetches the en address.
  for (const char* language : {"en_GB", "ja", ""}) {
    StoreSettings({(std::string("GEN_LANGUAGE=") + language).c_str()});
    long version = 7, number = 8;
    wxString message = "before";
    EXPECT_TRUE(Memo().FetchNews(version, number, message));
    EXPECT_EQ(version, 7);  // no value lines: the caller's values stay
    EXPECT_EQ(number, 8);
    EXPECT_EQ(message, "");
  }
  for (const std::string& request : server.Requests()) EXPECT_EQ(request.rfind("GET /en.htm", 0), 0u);
}

TEST_F(InfoPageTest, PageWithoutAnnouncedLengthIsReadToTheEnd) {
  std::string page = "InfomationNumber=3\n";
  page += std::string(100000, 'x');
  page += "\nKestrum2Version=4.1.2\n";
  // The false argument sends the body without a Content-Length, so the fetch has to read until the
  // server closes the connection.
  LoopbackHttpServer server([&](const std::string&) { return LoopbackHttpServer::Ok(page, false); });
  PointAt(server.Url("/p"), server.Url("/p"));
  const Outcome outcome = Fetch();
  EXPECT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.version, 412);
  EXPECT_EQ(outcome.number, 3);
  EXPECT_EQ(m_program.ReadFile("info.htm"), page);
}

TEST_F(InfoPageTest, OversizedPagesAreAFailedRead) {
  ASSERT_TRUE(m_program.WriteFile("info.htm", "earlier page"));
  // The body is one byte longer than 1024 * 1024. It is a failure whether or not the length is
  // announced, and the earlier info.htm stays as it was.
  const std::string big(1024 * 1024 + 1, 'x');
  for (bool withLength : {true, false}) {
    SCOPED_TRACE(withLength);
    LoopbackHttpServer server([&](const std::string&) { return LoopbackHttpServer::Ok(big, withLength); });
    PointAt(server.Url("/p"), server.Url("/p"));
    const Outcome outcome = Fetch();
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, "");  // a failed read says nothing
    EXPECT_EQ(m_program.ReadFile("info.htm"), "earlier page");
  }
}

TEST_F(InfoPageTest, UnreachablePagesFailWithTheMessage) {
  ASSERT_TRUE(m_program.WriteFile("info.htm", "earlier page"));
  // Cases: a loopback port that refuses connections, an empty address, an ftp address and a file
  // address. Each must fail with the message and must not touch info.htm.
  const std::string refused = "http://127.0.0.1:" + std::to_string(RefusedLoopbackPort()) + "/p";
  for (const std::string& address : {refused, std::string(""), std::string("ftp://127.0.0.1/p"),
                                     std::string("file:///etc/passwd")}) {
    SCOPED_TRACE(address);
    PointAt(address, address);
    const Outcome outcome = Fetch();
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, kFailed);
  }
  EXPECT_EQ(m_program.ReadFile("info.htm"), "earlier page");
}

TEST_F(InfoPageTest, ErrorStatusIsNoPage) {
  ASSERT_TRUE(m_program.WriteFile("info.htm", "earlier page"));
  LoopbackHttpServer server([](const std::string&) {
    // The body carries a version line, but with a 404 status it is not read, so the version stays
    // 0.
    return std::string("HTTP/1.0 404 Not Found\r\nContent-Length: 26\r\n\r\nKestrum2Version=9.9.9 gone");
  });
  PointAt(server.Url("/p"), server.Url("/p"));
  const Outcome outcome = Fetch();
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.version, 0);
  EXPECT_EQ(m_program.ReadFile("info.htm"), "earlier page");
}

TEST_F(InfoPageTest, FailureMessageFollowsTheCatalogue) {
  auto* translations = new wxTranslations;
  wxTranslations::Set(translations);
  wxFileTranslationsLoader::AddCatalogLookupPathPrefix(m_program.Abs("share/tavimor/locale"));
  translations->SetLanguage("ja");
  ASSERT_TRUE(translations->AddCatalog("engine"));
  const Outcome outcome = Fetch();
  // The catalogue is unset before the checks run, so the tests that follow see the untranslated
  // message.
  wxTranslations::Set(nullptr);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.message, wxString::FromUTF8("ネットワークからお知らせとバージョン情報を取得できませんでした。"));
}

// Without PointAt the fixture's shipped address file is used. The fetch must fail in well under
// the 10-second deadline, not wait it out.
TEST_F(InfoPageTest, ShippedSettingFailsAtOnceWithoutNetwork) {
  const auto start = std::chrono::steady_clock::now();
  const Outcome outcome = Fetch();
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.message, kFailed);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(InfoPageTest, ServerThatNeverAnswersTimesOut) {
  // The program waits 10 seconds for the page; this test waits out a deadline of 1.
  EXPECT_EQ(Memo::kNewsDeadlineSeconds, 10);
  LoopbackHttpServer server = LoopbackHttpServer::Silent();
  PointAt(server.Url("/p"), server.Url("/p"));
  const auto start = std::chrono::steady_clock::now();
  const Outcome outcome = Fetch(1);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.message, kFailed);
  // The lower bound allows 100 ms of clock slack below the one-second deadline, and the upper
  // bound shows that the fetch did not wait for the full 10 seconds.
  EXPECT_GE(waited, std::chrono::milliseconds(900));
  EXPECT_LT(waited, std::chrono::seconds(5));
}

TEST_F(InfoPageTest, OneDeadlineHoldsForTheWholeFetch) {
  struct Case {
    const char* name;
    LoopbackHttpServer::Streamer streamer;
  } cases[] = {
      // Every byte arrives well within any per-read time-out, but the body never ends.
      {"trickled body",
       [](const std::string&, const LoopbackHttpServer::Send& send, const LoopbackHttpServer::Pause& pause) {
         // HTTP/1.0 with no Content-Length means the body only ends when the connection closes.
         // One '1' goes out every 200 ms until a pause or send reports false.
         if (!send("HTTP/1.0 200 OK\r\n\r\nInfomationNumber=")) return;
         while (pause(200) && send("1")) {
         }
       }},
      {"trickled head",
       [](const std::string&, const LoopbackHttpServer::Send& send, const LoopbackHttpServer::Pause& pause) {
         // The header block is never closed by a blank line, so the response never reaches its
         // body.
         if (!send("HTTP/1.0 200 OK\r\nX-Slow: ")) return;
         while (pause(200) && send("a")) {
         }
       }},
      // Fewer bytes than announced, and the connection kept open.
      {"short body",
       [](const std::string&, const LoopbackHttpServer::Send& send, const LoopbackHttpServer::Pause& pause) {
         // The 19 bytes sent fall short of the 100 announced, and the loop keeps the socket open
         // without sending more.
         if (!send("HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nInfomationNumber=5\n")) return;
         while (pause(200)) {
         }
       }},
  };
  // Each way of holding the caller ends at one deadline for the whole GET (a short one here).
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackHttpServer server = LoopbackHttpServer::Streaming(c.streamer);
    std::string body;
    const auto start = std::chrono::steady_clock::now();
    // The deadline here is 1 second. 1 << 20 is 1048576, and the oversized-page test sends one
    // byte more than that.
    EXPECT_NE(http::Get(server.Url("/p"), 1, 1 << 20, body), http::GetResult::kOk);
    const auto waited = std::chrono::steady_clock::now() - start;
    // Each byte arrives within 200 ms, so a time-out on each read alone would never fire. Only one
    // clock for the whole GET can end each case between 0.9 and 3 seconds.
    EXPECT_GE(waited, std::chrono::milliseconds(900));
    EXPECT_LT(waited, std::chrono::seconds(3));
  }

  // The information page's fetch holds its deadline (a short one here) and then fails as an
  // unreachable page does, leaving the page fetched before.
  ASSERT_TRUE(m_program.WriteFile("info.htm", "earlier page"));
  // The trickled body is reused, because it is the case a per-read limit would let run forever.
  LoopbackHttpServer server = LoopbackHttpServer::Streaming(cases[0].streamer);
  PointAt(server.Url("/p"), server.Url("/p"));
  const auto start = std::chrono::steady_clock::now();
  const Outcome outcome = Fetch(1);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.message, kFailed) << "it fails as an unreachable page does";
  EXPECT_GE(waited, std::chrono::milliseconds(900));
  EXPECT_LT(waited, std::chrono::seconds(3));
  EXPECT_EQ(m_program.ReadFile("info.htm"), "earlier page");
}

TEST_F(InfoPageTest, WeatherPageQueryIsPercentEncoded) {
  LoopbackHttpServer server([](const std::string&) { return LoopbackHttpServer::Ok("12345"); });
  // Only the search address is set, and it points at the server's root.
  PointAt("", "", server.Url("/"));
  wxString status;
  bool result = true;
  // The five-byte page brings up a modal message box, which the test closes with OK. The fetch
  // then reports false.
  wxTEST_DIALOG(result = Memo().FetchWeatherPage(Lines({"GEN_PREFECTURAL=New York&x=1"}), status),
                wxExpectModal<wxMessageDialog>(wxOK).Describe("page size"));
  EXPECT_FALSE(result);
  EXPECT_EQ(status, wxString::FromUTF8("通過"));
  ASSERT_EQ(server.Requests().size(), 1u);
  // The space becomes %20 and '&' becomes %26, so the setting's value cannot add a query
  // parameter. The fixed prefix before it is percent-encoded as well.
  EXPECT_EQ(server.Requests()[0].rfind("GET /search?q=%E5%A4%A9%E6%B0%97%E3%80%80New%20York%26x ", 0), 0u)
      << server.Requests()[0];

  // With an empty search address the fetch fails and sets a status different from the one above.
  PointAt("", "", "");
  EXPECT_FALSE(Memo().FetchWeatherPage(Lines({"GEN_PREFECTURAL=Tokyo"}), status));
  EXPECT_EQ(status, wxString::FromUTF8("2取得できませんでした"));
}

TEST_F(InfoPageTest, LanguageFileIsWritten) {
  // The call writes language.cfg in the program folder with no line feed after the value.
  EXPECT_TRUE(Memo().WriteLanguageEnglish());
  EXPECT_EQ(m_program.ReadFile("language.cfg"), "Language=English");
}

}  // namespace
