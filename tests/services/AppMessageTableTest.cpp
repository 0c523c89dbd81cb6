/*
 * Checks the application's message table at two levels: the entries GetAppMessageTable returns for
 * a given download domain, and what the process-wide InfoFormatter makes of them once registered.
 * The first test reads the table directly. The other two register it and then ask for texts or
 * show messages, with a recording presenter in place of real message boxes. The formatter is
 * shared by the tests, so each of those registers the table it needs before it looks anything up.
 */
#include <gtest/gtest.h>

#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/MessageBoxPresenter.h"
#include "services/AppMessageTable.h"

using namespace Qrbapp;

namespace {

// Codes that occur more than once collapse into one map entry, with the later text kept, so the
// map can be smaller than the table. A null text becomes a visible marker, since a wstring can't
// be built from a null pointer.
std::map<std::uint32_t, std::wstring> TextsByCode(
    const std::vector<Qrbinfo_ns::MessageTableEntry>& table) {
  std::map<std::uint32_t, std::wstring> texts;
  for (const auto& entry : table) texts[entry.code] = entry.text ? entry.text : L"<null>";
  return texts;
}

// Keeps a copy of each request and answers OK at once, so a test neither waits for a user nor
// loses the order of the boxes.
struct RecordingPresenter : Qrbinfo_ns::IMessageBoxPresenter {
  std::vector<Qrbinfo_ns::MessageBoxRequest> boxes;
  int ShowMessageBox(const Qrbinfo_ns::MessageBoxRequest& request) override {
    boxes.push_back(request);
    return Qrbinfo_ns::kAnswerOk;
  }
};

}  // namespace

TEST(AppMessageTable, HoldsEveryCodeWithItsText) {
  const auto table = GetAppMessageTable(L"downloads.example.org");
  ASSERT_EQ(table.size(), static_cast<std::size_t>(kAppMessageCount));
  EXPECT_EQ(table.front().code, 0x60020000u);
  EXPECT_EQ(table.back().code, 0x80020074u);
  // 93 codes: one stands in the table twice, with the same text.
  const auto texts = TextsByCode(table);
  EXPECT_EQ(texts.size(), 93u);
  int twice = 0;
  // The comparison adds 1 for each match, so this counts how often the repeated code occurs, which
  // the map can no longer show.
  for (const auto& entry : table) twice += entry.code == 0x60020064;
  EXPECT_EQ(twice, 2);

  // A selection, not the whole table: plain "%s" entries, texts with placeholders, a non-ASCII
  // text and the one that carries the domain passed in above.
  const std::map<std::uint32_t, std::wstring> expected{
      {0x60020000, L"%s"},
      {0x8002002A, L"%s"},
      {0x2002002B, L"%s"},
      {0xA0020032, L"%s"},
      {0x60020001, L"Project was modified.\n\nSave changes to disk?"},
      {0xA002000C, L"File \"%s\" does not exist."},
      {0xA0020024, L"Too many script commands! Please remove some (%d)"},
      {0x2102002E, L"%s%s"},
      {0xA0020066, L"Operation failed for the following reason:\n\n%s %s"},
      {0x6002006B,
       L"All Subviews (Count: %u) will be deleted too with this View Container Type!\nDo you want "
       L"continue to delete?"},
      {0x80020040,
       L"Diese Meldung erscheint nicht in finalen Versionen.\n\nDiese Mixplanversion wird auf "
       L"diesem Rechner "
       L"erstmalig benutzt.\nMöchten Sie das Changelog jetzt lesen? (Empfohlen)"},
      {QRB_MSG_DOWNLOAD_FAILED,
       L"Download failed.\n\nPlease check your internet connection and make sure the domain "
       L"downloads.example.org is reachable."},
      {0x80020074,
       L"To apply the new configuration, the audio system must be reloaded.\n\nContinue?"},
  };
  // A code missing from the table makes at() throw, which fails the test just as a wrong text
  // does.
  for (const auto& [code, text] : expected) EXPECT_EQ(texts.at(code), text) << std::hex << code;
}

TEST(AppMessageTable, ADomainWithPercentSignsStaysLiteralText) {
  // The domain contains what printf-style formatting would take for conversions, and they must
  // come back unchanged. The temporary table lives until the end of this statement, so it is
  // already gone when the text is fetched below.
  Qrbinfo_ns::InfoFormatter().RegisterMessages(GetAppMessageTable(L"evil%s%n.example").data(),
                                               kAppMessageCount);
  const std::wstring text = Qrbinfo_ns::InfoFormatter().GetMessageText(QRB_MSG_DOWNLOAD_FAILED);
  EXPECT_NE(text.find(L"the domain evil%s%n.example is reachable."), std::wstring::npos) << text;
}

TEST(AppMessageTable, TextCodesShowTheirTextInABoxOfTheirKindAlsoAfterRegisteringTwice) {
  ASSERT_TRUE(RegisterAppMessageTable(L"a.example"));
  // Registering the same table again has to succeed as well, not just leave the first registration
  // intact.
  ASSERT_TRUE(RegisterAppMessageTable(L"a.example"));
  RecordingPresenter presenter;
  auto* previous = Qrbinfo_ns::SetMessageBoxPresenter(&presenter);
  Qrbinfo_ns::InfoFormatter().SetInteractive(true);
  const struct {
    std::uint32_t code;
    int kind;
  } cases[] = {{0x60020000, 3}, {0x8002002A, 4}, {0x2002002B, 1}, {0xA0020032, 5}};
  // These are the four codes whose table text is just "%s", so the box must show the caller's
  // text. Each expected kind equals the top three bits of its code: 0xA0020032 >> 29 is 5,
  // 0x60020000 >> 29 is 3.
  for (const auto& c : cases)
    Qrbinfo_ns::InfoFormatter().ShowMessageID(c.code, L"O", L"the caller's text");
  // Restored before the assertions: a failing ASSERT leaves the test at once, and the formatter
  // would otherwise keep a pointer to the destroyed local presenter.
  Qrbinfo_ns::SetMessageBoxPresenter(previous);
  // Only the application's table registered twice: no box about codes registered anew.
  ASSERT_EQ(presenter.boxes.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(presenter.boxes[i].code, cases[i].code);
    EXPECT_EQ(presenter.boxes[i].kind, cases[i].kind);
    EXPECT_EQ(presenter.boxes[i].text, L"the caller's text");
  }
  // A code with a text of its own must still be found after the second registration.
  EXPECT_NE(Qrbinfo_ns::InfoFormatter().GetMessageText(0x60020001).find(L"Project was modified."),
            std::wstring::npos);
}
