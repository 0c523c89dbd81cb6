// The results of a fitting: their order, codes, texts from the database's language texts, and
// the list of each part's first result.
#include <gtest/gtest.h>

#include <string>

#include "HWDB/XMLParser/Fitter/FitTestSupport.h"

using namespace Hwinfo_ns;
using QrbTest::ResourceID;
using QrbTest::TFakeConfigPart;
using QrbTest::TFitScope;

namespace {

// The texts are found in two steps: the resource name leads to a key such as RES_HEAT, and the key
// with _NAME, _FORMAT or _FORMAT_FACTOR leads to the text. Some entries are left out or malformed
// on purpose: SLOTS has no strings, GAIN has no name and a factor that is no number.
const std::string kResultTexts = std::string(QrbTest::kFitParts) + R"(
<DEFINES><DEFINE type="RESOURCE" Name="NOISE"/><DEFINE type="RESOURCE" Name="GAIN"/><DEFINE type="RESOURCE" Name="SLOTS"/></DEFINES>
<STRINGLIST NAME="">
  <STRING NAME="RESOURCE.HEAT">RES_HEAT</STRING>
  <STRING NAME="RES_HEAT_NAME">Heat</STRING>
  <STRING NAME="RES_HEAT_FORMAT">too hot by %.1f W</STRING>
  <STRING NAME="RES_HEAT_FORMAT_FACTOR">10</STRING>
  <STRING NAME="RESOURCE.FANS">RES_FANS</STRING>
  <STRING NAME="RES_FANS_NAME">Fans</STRING>
  <STRING NAME="RES_FANS_FORMAT">%s fans</STRING>
  <STRING NAME="RESOURCE.NOISE">RES_NOISE</STRING>
  <STRING NAME="RES_NOISE_NAME">Noise</STRING>
  <STRING NAME="RES_NOISE_FORMAT">%.1f of %.1f dB</STRING>
  <STRING NAME="RESOURCE.GAIN">RES_GAIN</STRING>
  <STRING NAME="RES_GAIN_FORMAT">%6.2f dB short</STRING>
  <STRING NAME="RES_GAIN_FORMAT_FACTOR">ten</STRING>
</STRINGLIST>)";

// The tests rely on these numbers: the box is configured[0] with ID 10 and distance 2, the supply
// is configured[1] with ID 11 and distance 1, and one cable joins port 1 of the box to port 2 of
// the supply.
struct TResultScope : TFitScope {
  TResultScope() : TFitScope(kResultTexts.c_str()) {
    AddPart(10, QrbTest::kFitBox, 2).description = L"Box";
    AddPart(11, QrbTest::kFitSupply, 1).description = L"Supply";
    Connect(*configured[0], 1, *configured[1], 2);
  }
};

}  // namespace

TEST(HWFitResults, CodesAndTheFormatsThatTheDatabaseMayGive) {
  // The code is four hexadecimal digits and a blank, so 12 reads 000C. Zero has no letter, 1 to 9
  // are warnings with W, and 12 is an error with E.
  EXPECT_EQ(FitResultCode(0), L"0000 ");
  EXPECT_EQ(FitResultCode(1), L"W0001 ");
  EXPECT_EQ(FitResultCode(9), L"W0009 ");
  EXPECT_EQ(FitResultCode(12), L"E000C ");
  struct Case {
    const wchar_t* text;
    bool applied;
  };
  // A format is filled with one floating-point value, so it must hold exactly one conversion of
  // that type; %% is plain text and does not count. Other types, a second conversion or a width
  // taken from an argument would read arguments that are not passed. Very large widths and
  // precisions are refused too, although printf knows them.
  const Case cases[] = {
      {L"%.1f W", true},        {L"%-+08.3e", true},   {L"%5.2f%% of it", true},
      {L"%G", true},            {L"%s fans", false},   {L"%.1f of %.1f dB", false},
      {L"%d mA", false},        {L"100%%", false},     {L"%*f", false},
      {L"%999f", false},        {L"%.100f", false},    {L"%", false},
      {L"%lf", false},          {L"%n%f", false},      {L"", false},
  };
  for (const Case& c : cases) {
    // The trace takes narrow text, so the characters are copied one by one. That works because the
    // formats above are plain ASCII.
    SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + std::wcslen(c.text)));
    EXPECT_EQ(IsFitFormatText(c.text), c.applied);
  }
}

TEST(HWFitResults, TheTextOfEachKind) {
  TResultScope s;
  const std::uint32_t power = ResourceID(L"RESOURCE.POWER48V");
  const std::uint32_t heat = ResourceID(L"RESOURCE.HEAT");
  struct Case {
    TIOUnitFitResult result;
    bool withCode;
    std::wstring text;
  };
  // The fields are kind, reference, second reference, resource, value, text and ranking value. A
  // connection end is packed as part ID << 16 | port, so (10 << 16) | 1 is port 1 of the box.
  // Needs are negative, but the texts show them without the sign: -5 reads as 5 mA.
  const Case cases[] = {
      {{0, 0, 0, 0, 0, L"", 0}, true, L"0000 OK"},
      {{1, 0, 0, 0, 0, L"The redundancy scenario was computed as the following:", 0}, true,
       L"W0001 The redundancy scenario was computed as the following:"},
      {{1, 0, 0, 0, 0, L"Report", 0}, false, L"Report"},
      {{10, 10, 0, 0, 0, L"Too much redundancy ports", 2}, true,
       L"E000A Module Box : Too much redundancy ports"},
      {{12, 10, 0, power, -5, L"", 2}, true, L"E000C Module Box : shortage in 48 V power (5 mA)"},
      {{12, 10, 0, power, -5, L"", 2}, false, L"Module Box : shortage in 48 V power (5 mA)"},
      // A format with a factor of 10: -25 is 2.5.
      {{12, 11, 0, heat, -25, L"", 1}, false, L"Module Supply : too hot by 2.5 W"},
      // A factor that is no number counts as 1.
      {{12, 11, 0, ResourceID(L"RESOURCE.GAIN"), -3, L"", 1}, false,
       L"Module Supply :   3.00 dB short"},
      // Formats that could misuse their argument give the shortage text; no units, no blank.
      {{12, 11, 0, ResourceID(L"RESOURCE.FANS"), -2, L"", 1}, false,
       L"Module Supply : shortage in Fans (2 )"},
      {{12, 11, 0, ResourceID(L"RESOURCE.NOISE"), -2, L"", 1}, false,
       L"Module Supply : shortage in Noise (2 )"},
      {{12, 99, 0, power, -1, L"", 1}, false, L"Module (unknown) : shortage in 48 V power (1 mA)"},
      // A resource that the database gives no name is named by its key.
      {{12, 11, 0, ResourceID(L"RESOURCE.SLOTS"), -1, L"", 1}, false,
       L"Module Supply : shortage in RESOURCE.SLOTS (1 )"},
      {{15, (10u << 16) | 1u, (11u << 16) | 2u, ResourceID(L"RESOURCE.SLOTS"), -2, L"", 1}, false,
       L"Connection Box.Port 1 <-> Supply.Port 2 does not provide enough RESOURCE.SLOTS"},
      {{13, 11, 0, ResourceID(L"PANEL_LIMIT"), 1, L"", 1}, false,
       L"Module Supply : Too many panels on the bus"},
      {{15, (10u << 16) | 1u, (11u << 16) | 2u, power, -100, L"", 1}, true,
       L"E000F Connection Box.Port 1 <-> Supply.Port 2 does not provide enough 48 V power"},
      {{15, (10u << 16) | 1u, (99u << 16) | 2u, power, -100, L"", 1}, false,
       L"Connection Box.Port 1 <-> (unknown).(unknown) does not provide enough 48 V power"},
      {{14, 1, 0, power, 0, L"", 1}, true, L"E000E Reference 1 Resource RES_POWER Value 0 (Text: )"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result.Kind);
    EXPECT_EQ(s.Text(c.result, c.withCode), c.text);
  }
}

TEST(HWFitResults, TheOrderTheFirstMessageAndOneListItemPerPart) {
  TResultScope s;
  EXPECT_EQ(s.fitter->GetFirstMessage(), L"");
  const std::uint32_t power = ResourceID(L"RESOURCE.POWER48V");
  // This is a reference to the fitter's own list. GetFirstMessage sorts that list in place, which
  // is why the loop below sees the new order without fetching it again.
  THWFitResults& results = s.fitter->GetResultList();
  // The results are added out of order. Sorting goes by ranking value first and then by kind: 1
  // (rank 0), 14 (rank 1), then 11, 12 and 13 (all rank 2), and the huge rank last.
  results.emplace_back(12, 10, 0, power, -5, L"", 2);
  results.emplace_back(13, 10, 0, ResourceID(L"PANEL_LIMIT"), 1, L"", 2);
  results.emplace_back(14, 1, 0, power, 0, L"", 1);          // the cable: filed under the supply
  results.emplace_back(11, 10, 0, 0, 0, L"Bedingung konnte nicht ausgewertet werden: $X", 2);
  results.emplace_back(1, 0, 0, 0, 0, L"Report", 0);          // names no part
  // Read as a signed number this ranking value would be -1 and come before all the others.
  results.emplace_back(12, 77, 0, power, -1, L"", 0xFFFFFFFFu);  // unsigned: last
  EXPECT_EQ(s.fitter->GetFirstMessage(), L"Report");
  std::vector<std::int32_t> kinds;
  for (const TIOUnitFitResult& r : results) kinds.push_back(r.Kind);
  EXPECT_EQ(kinds, (std::vector<std::int32_t>{1, 14, 11, 12, 13, 12}));
  Bo_ns::TObjectsList list;
  s.fitter->GetResults(&list);
  // Six results shrink to three items because only the first result of a part in sorted order is
  // kept. Part 77 is unknown and falls under the same null part as the report line, which already
  // has its item.
  ASSERT_EQ(list.Count(), 3u);  // no part, the supply, the box; part 77 is no part either
  EXPECT_EQ(list.GetItemConst(0).GetObject<IHWFitPart>(), nullptr);
  EXPECT_EQ(list.GetItemConst(0).GetValue(), 1);
  // The list's captions carry the code, while GetFirstMessage above gave the bare text.
  EXPECT_STREQ(list.GetItemConst(0).GetCaption(), L"W0001 Report");
  EXPECT_EQ(list.GetItemConst(1).GetObject<IHWFitPart>(),
            static_cast<IHWFitPart*>(s.Part(*s.configured[1])));
  EXPECT_EQ(list.GetItemConst(1).GetValue(), 14);
  EXPECT_EQ(list.GetItemConst(2).GetObject<IHWFitPart>(),
            static_cast<IHWFitPart*>(s.Part(*s.configured[0])));
  // The box has results of kinds 11, 12 and 13. Kind 11 sorts first among them, although it was
  // added last.
  EXPECT_EQ(list.GetItemConst(2).GetValue(), 11);
  // The device's name for the same list.
  Bo_ns::TObjectsList messages;
  s.fitter->GetMessages(messages);
  EXPECT_EQ(messages.Count(), 3u);
}

// No TFitScope is made here, as that would bring a database along.
TEST(HWFitResults, WithoutADatabaseEveryTextIsTheDatabaseError) {
  THWFitter fitter(nullptr);
  const TIOUnitFitResult result(12, 1, 0, 0, -5, L"", 0);
  std::wstring text;
  fitter.GetMessageText(text, &result, true);
  // The error text replaces the whole message: even with the code asked for, no E000C stands in
  // front.
  EXPECT_EQ(text, L"Error in database. Please restart application!");
  fitter.GetResultList().push_back(result);
  EXPECT_EQ(fitter.GetFirstMessage(), L"Error in database. Please restart application!");
}
