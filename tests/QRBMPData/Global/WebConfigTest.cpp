// The web remote configuration on the real classes: a network device of the sample database
// with its frame, fader modules and central module; entries made for existing units only,
// deleted with their unit, the applications' bits in one word, and the console's JSON export.
#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Global/Administration.h"
#include "QRBMPData/Global/WebConfig.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBUtil/SyncObject.h"
#include "support/BlockFormats.h"
#include "support/LogCapture.h"
#include "support/ProtocolLog.h"
#include "support/SampleNetDevice.h"

using namespace Mpd_ns;
using QrbTest::BlockFormat;

namespace WebConfigCase {

constexpr std::uint32_t kStage = 10, kFrame = 20, kFaderA = 21, kFaderB = 22, kCentre = 23,
                        kFaderC = 24;

TWebConfig* WebOf(IBaseDevice* device) {
  return device ? dynamic_cast<TWebConfig*>(device->GetWebConfig()) : nullptr;
}

IMPObject* Entry(Bo_ns::IBOBaseVector* vector, std::uint32_t id) {
  return dynamic_cast<IMPObject*>(vector->GetByID(id));
}

std::wstring Text(IMPObject* object, const wchar_t* name) {
  return object->AsPM()->GetPropertyText(name, nullptr, L"");
}

std::vector<std::uint8_t> Written(BlockFormat format, Bo_ns::IBlockObject* object,
                                  std::uint32_t flags = 0) {
  Platform::MemoryStream stream;
  EXPECT_LT(QrbTest::MakeBlockFilter(format, &stream, flags)->Write(L"QW9", object),
            Bo_ns::BF_FIRST_ERROR);
  return stream.Bytes();
}

void ReadInto(BlockFormat format, const std::vector<std::uint8_t>& bytes,
              Bo_ns::IBlockObject* object) {
  Platform::MemoryStream stream(bytes);
  EXPECT_LT(QrbTest::MakeBlockFilter(format, &stream, 0)->Read(L"QW9", object),
            Bo_ns::BF_FIRST_ERROR);
}

// The JSON text without the blanks and line ends between its tokens.
std::string Compact(const std::wstring& json) {
  std::string out;
  bool quoted = false;
  for (char c : Platform::ToUtf8(json)) {
    if (c == '"' && (out.empty() || out.back() != '\\')) quoted = !quoted;
    if (!quoted && (c == ' ' || c == '\n' || c == '\r' || c == '\t')) continue;
    out += c;
  }
  return out;
}

TEST(WebConfig, ANewConfigurationIsOffAndMakesEntriesOnlyForUnitsOfItsDevice) {
  QrbTest::SampleNetDeviceScope scope;
  TNetDevice* device = scope.AddSampleDevice();
  TWebConfig* web = WebOf(device);
  ASSERT_NE(web, nullptr);
  EXPECT_EQ(web->GetID(), 32u);
  EXPECT_EQ(web->GetTypeName(), L"Web Config");
  for (const wchar_t* bit : {L"Enabled", L"SnapMgr", L"LabelsApp", L"RESTAPI_On", L"RemoteApp"})
    EXPECT_EQ(web->GetPropertyUInt8(bit), 0) << Platform::ToUtf8(bit);
  // The network device's set-up gave the maintenance right to group 0.
  EXPECT_EQ(web->GetPropertyUInt32(L"AuthAppMaintenance"), 1u);
  EXPECT_EQ(web->GetWebUnitConfigs()->Size(), 0u);

  struct Row {
    std::uint32_t unit;
    std::uint32_t width, height;  // the central module's part names its view size
  } const rows[] = {{kStage, 213, 135}, {kCentre, 240, 160}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.unit);
    auto* entry = dynamic_cast<IMPObject*>(web->GetWebUnitConfig(row.unit));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->AsBO()->GetID(), row.unit);
    EXPECT_EQ(Text(entry, L"Caption"),
              device->GetIOUnit(row.unit)->AsMPO()->AsEO()->GetName().substr(0, 16))
        << "the unit's name";
    EXPECT_EQ(entry->AsPM()->GetPropertyUInt16(L"ViewWidth"), row.width);
    EXPECT_EQ(entry->AsPM()->GetPropertyUInt16(L"ViewHeight"), row.height);
    EXPECT_EQ(dynamic_cast<IMPObject*>(web->GetWebUnitConfig(row.unit)), entry) << "made once";
    EXPECT_EQ(dynamic_cast<TWebUnitConfig*>(entry)->GetIOUnit(), device->GetIOUnit(row.unit));
  }
  EXPECT_EQ(web->GetWebUnitConfigs()->Size(), 2u);
  EXPECT_EQ(web->GetWebUnitConfig(99), nullptr);
  EXPECT_EQ(web->GetWebConsoleConfig(99), nullptr);
  EXPECT_EQ(web->GetWebUnitConfigs()->Size(), 2u);
  ASSERT_NE(web->GetWebConsoleConfig(kFrame), nullptr);
  ASSERT_NE(web->GetWebUnitConfig(kFrame), nullptr);

  EXPECT_TRUE(web->DeleteWebConfig(kFrame));
  EXPECT_EQ(Entry(web->GetWebUnitConfigs(), kFrame), nullptr);
  EXPECT_EQ(Entry(web->GetWebConsoleConfigs(), kFrame), nullptr);
  EXPECT_FALSE(web->DeleteWebConfig(kFrame));
  // A unit that goes takes its entries along.
  ASSERT_NE(web->GetWebConsoleConfig(kStage), nullptr);
  ASSERT_TRUE(device->DeleteIOUnit(kStage));
  EXPECT_EQ(Entry(web->GetWebUnitConfigs(), kStage), nullptr);
  EXPECT_EQ(Entry(web->GetWebConsoleConfigs(), kStage), nullptr);
  EXPECT_NE(Entry(web->GetWebUnitConfigs(), kCentre), nullptr);
}

TEST(WebConfig, TheApplicationBitsStreamAsOneWordAndTheEntriesRoundTripInEveryFormat) {
  QrbTest::SampleNetDeviceScope scope;
  TNetDevice* device = scope.AddSampleDevice();
  TWebConfig* web = WebOf(device);
  ASSERT_NE(web, nullptr);
  // The text forms name the groups of a rights set: they carry labels.
  dynamic_cast<IAdministration*>(scope.Project()->GetGlobalData()->GetAdministration())
      ->InitGroupLabels();
  web->SetPropertyUInt8(L"SnapMgr", 1);
  web->SetPropertyUInt8(L"RemoteApp", 1);
  web->SetPropertyUInt32(L"AuthFlexPNG", 6);
  IMPObject* unit = dynamic_cast<IMPObject*>(web->GetWebUnitConfig(kCentre));
  unit->AsPM()->SetPropertyUInt32(L"AuthGroup", 3);
  unit->AsPM()->SetPropertyUInt8(L"ViewOnly", 1);
  IMPObject* console = dynamic_cast<IMPObject*>(web->GetWebConsoleConfig(kFrame));
  console->AsPM()->SetPropertyText(L"Caption", L"Desk");
  const std::vector<std::uint8_t> xml = Written(BlockFormat::XML, web);
  const std::wstring text = Platform::FromUtf16LE(xml.data(), xml.size());
  EXPECT_NE(text.find(L"<ENABLED>0x48000000</ENABLED>"), std::wstring::npos)
      << Platform::ToUtf8(text);
  EXPECT_EQ(text.find(L"<SNAPMGR"), std::wstring::npos) << "the word goes once, as \"Enabled\"";
  EXPECT_EQ(text.find(L"<REMOTEAPP"), std::wstring::npos);

  TWebConfig* back = WebOf(scope.AddSampleDevice(L"Other"));
  ASSERT_NE(back, nullptr);
  for (BlockFormat format : QrbTest::kBlockFormats) {
    SCOPED_TRACE(static_cast<int>(format));
    const std::vector<std::uint8_t> bytes = Written(format, web);
    ReadInto(format, bytes, back);
    EXPECT_EQ(back->GetPropertyUInt8(L"SnapMgr"), 1);
    EXPECT_EQ(back->GetPropertyUInt8(L"RemoteApp"), 1);
    EXPECT_EQ(back->GetPropertyUInt8(L"Enabled"), 0);
    ASSERT_EQ(back->GetWebUnitConfigs()->Size(), 1u);
    auto* read = dynamic_cast<IMPObject*>(back->GetWebUnitConfigs()->GetByIndex(0));
    // The text forms write a rights set as the groups' names, which they do not read back.
    if (format != BlockFormat::XML && format != BlockFormat::JSON) {
      EXPECT_EQ(read->AsPM()->GetPropertyUInt32(L"AuthGroup"), 3u);
      EXPECT_EQ(back->GetPropertyUInt32(L"AuthFlexPNG"), 6u);
    }
    EXPECT_EQ(read->AsPM()->GetPropertyUInt8(L"ViewOnly"), 1);
    EXPECT_EQ(read->AsPM()->GetPropertyUInt16(L"ViewWidth"), 240);
    ASSERT_EQ(back->GetWebConsoleConfigs()->Size(), 1u);
    auto* desk = dynamic_cast<IMPObject*>(back->GetWebConsoleConfigs()->GetByIndex(0));
    EXPECT_EQ(Text(desk, L"Caption"), L"Desk");
    EXPECT_NE(Text(desk, L"Export").find(L"\"Hall frame\""), std::wstring::npos);
  }
  // Under mode 0x800 only the values go out.
  const std::vector<std::uint8_t> values =
      Written(BlockFormat::XML, web, Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN);
  const std::wstring valuesText = Platform::FromUtf16LE(values.data(), values.size());
  EXPECT_EQ(valuesText.find(L"WebUnitConfig"), std::wstring::npos);
  EXPECT_NE(valuesText.find(L"AUTHAPPMANAGMENT"), std::wstring::npos);
}

// The unit's keys as the export lists them: those the part gives a function or a
// configuration.
std::string KeysJson(TIOUnit* unit) {
  std::string keys;
  for (std::uint32_t n = 1; n <= unit->GetKeyCount(); ++n)
    if (auto* key = dynamic_cast<TKey*>(unit->GetKeyByID(n)))
      keys += (keys.empty() ? "" : ",") +
              Platform::ToUtf8(Platform::FormatW(L"{\"ID\":%u,\"Label\":\"%s\"}", n,
                                                 key->GetLabelText().c_str()));
  return keys;
}

// A fader made a master, which holds its keys itself, each labelled "K<n>"; answers its keys as
// the export lists them.
std::string LabelMasterKeys(TIOUnit* fader) {
  if (fader->SetPropertyUInt8(L"PFader", 255) != 1 || !fader->SetMixer(0)) return {};
  for (std::uint32_t n = 1; n <= fader->GetKeyCount(); ++n)
    if (IKey* key = fader->GetKeyByID(n)) {
      Bo_ns::IQRBPropertyManager* pm = key->AsMPO()->AsPM();
      const std::wstring label = Platform::FormatW(L"K%u", n);
      if (pm->GetProperty(L"LABEL", false)) pm->SetPropertyText(L"LABEL", label);
      else key->AsMPO()->AsEO()->SetLabel(label);
    }
  return KeysJson(fader);
}

// The frame with fader A in slot 1, and fader C hung on fader A's module net only: the export
// follows the mounting slots, not the module net, and each unit once although every cable is
// seen from both of its ends.
TEST(WebConfig, TheConsoleExportDescribesItsModulesAndTheirKeysOnceOverTheFollowedPorts) {
  QrbTest::SampleNetDeviceScope scope;
  TNetDevice* device = scope.AddSampleDevice();
  TWebConfig* web = WebOf(device);
  ASSERT_NE(web, nullptr);
  ASSERT_TRUE(device->DeleteIOUnit(kCentre));
  ASSERT_NE(QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, kFaderC, L"Hall fader C"),
            nullptr);
  // Cabled first: a module put in a slot takes the frame's module net otherwise.
  ASSERT_TRUE(device->GetIOUnit(kFaderA)->ConnectPart(2, device->GetIOUnit(kFaderC), 2, false));
  ASSERT_TRUE(device->GetIOUnit(kFrame)->ConnectPart(1, device->GetIOUnit(kFaderA), 1, false));
  ASSERT_EQ(device->GetIOUnit(kFaderA)->GetUnitAtPort(2), device->GetIOUnit(kFaderC));
  auto* fader = dynamic_cast<TIOUnit*>(device->GetIOUnit(kFaderA));
  const std::string keys = LabelMasterKeys(fader);
  ASSERT_FALSE(keys.empty());
  auto* console = dynamic_cast<TWebConsoleConfig*>(web->GetWebConsoleConfig(kFrame));
  ASSERT_NE(console, nullptr);
  ASSERT_GE(fader->GetKeyCount(), 8u);
  const std::string golden =
      "{\"ID\":20,\"Modules\":[{\"ID\":21,\"Keys\":[" + keys +
      "],\"Name\":\"Hall fader A\",\"TypeID\":2101}],\"Name\":\"Hall frame\",\"Ports\":[{\"ModuleID\":21,"
      "\"PortID\":1}],\"TypeID\":2001}";
  const std::wstring styled = console->BuildExport();
  EXPECT_EQ(Compact(styled), golden);
  EXPECT_NE(styled.find(L"\n   \"ID\" : 20"), std::wstring::npos) << "styled: " << Platform::ToUtf8(styled);
  // Written, the entry stores the same text.
  (void)Written(BlockFormat::Binary32, web);
  EXPECT_EQ(Text(console, L"Export"), styled);

  // Fader B in slot 2 is reached.
  ASSERT_TRUE(device->GetIOUnit(kFrame)->ConnectPart(2, device->GetIOUnit(kFaderB), 1, false));
  EXPECT_NE(Compact(console->BuildExport()).find("\"ModuleID\":22,\"PortID\":2"), std::string::npos);
  // A console whose unit is gone keeps its last export.
  const std::wstring last = Text(console, L"Export");
  ASSERT_TRUE(device->GetWebConfig()->GetWebConsoleConfigs()->GetByID(kFrame));
  console->SetID(77, 0);
  (void)Written(BlockFormat::Binary32, web);
  EXPECT_EQ(Text(console, L"Export"), last);
}

// Two central modules in slots 1 and 2, their TFT ports cabled to each other: the followed ports
// close the ring frame - centre - centre B - frame. The walk reaches centre B once, through the
// centre's TFT port, and the frame's slot 2 leads to no second copy; the export ends.
TEST(WebConfig, TheConsoleExportDescribesEachModuleOfACycleOnceAndEnds) {
  QrbTest::SampleNetDeviceScope scope;
  TNetDevice* device = scope.AddSampleDevice();
  TWebConfig* web = WebOf(device);
  ASSERT_NE(web, nullptr);
  constexpr std::uint32_t kCentreB = 24;
  ASSERT_NE(QrbTest::InsertSampleUnit(device, QrbTest::kSampleCentral, kCentreB, L"Hall centre B"),
            nullptr);
  auto* frame = dynamic_cast<TIOUnit*>(device->GetIOUnit(kFrame));
  auto* centre = dynamic_cast<TIOUnit*>(device->GetIOUnit(kCentre));
  auto* centreB = dynamic_cast<TIOUnit*>(device->GetIOUnit(kCentreB));
  ASSERT_TRUE(frame && centre && centreB);
  ASSERT_TRUE(centre->ConnectPart(3, centreB, 3, false)) << "the TFT link";
  ASSERT_TRUE(frame->ConnectPart(1, centre, 1, false));
  ASSERT_TRUE(frame->ConnectPart(2, centreB, 1, false));
  ASSERT_EQ(centre->GetUnitAtPort(3), centreB);
  ASSERT_EQ(centreB->GetUnitAtPort(1), frame);
  auto* console = dynamic_cast<TWebConsoleConfig*>(web->GetWebConsoleConfig(kFrame));
  ASSERT_NE(console, nullptr);

  const auto keys = [](TIOUnit* unit) {
    const std::string list = KeysJson(unit);
    return list.empty() ? std::string() : "\"Keys\":[" + list + "],";
  };
  const std::string golden =
      "{\"ID\":20,\"Modules\":[{\"ID\":23," + keys(centre) + "\"Modules\":[{\"ID\":24," +
      keys(centreB) +
      "\"Name\":\"Hall centre B\",\"TypeID\":2201}],\"Name\":\"Hall centre\",\"Ports\":[{"
      "\"ModuleID\":24,\"PortID\":3}],\"TypeID\":2201}],\"Name\":\"Hall frame\",\"Ports\":[{"
      "\"ModuleID\":23,\"PortID\":1}],\"TypeID\":2001}";
  const std::wstring styled = console->BuildExport();
  EXPECT_EQ(Compact(styled), golden);
  // Written, the entry stores the same text.
  (void)Written(BlockFormat::Binary32, web);
  EXPECT_EQ(Text(console, L"Export"), styled);

  // Seen from centre B the same ring is walked the other way round, again each unit once.
  auto* fromB = dynamic_cast<TWebConsoleConfig*>(web->GetWebConsoleConfig(kCentreB));
  ASSERT_NE(fromB, nullptr);
  const std::string reversed = Compact(fromB->BuildExport());
  for (const char* id : {"\"ID\":20,", "\"ID\":23,", "\"ID\":24,"}) {
    const std::size_t first = reversed.find(id);
    EXPECT_NE(first, std::string::npos) << id << " in " << reversed;
    EXPECT_EQ(reversed.find(id, first + 1), std::string::npos) << id << " twice in " << reversed;
  }
}

TEST(WebConfig, AnExportOverTheLimitIsCompactAndOneThatDoesNotFitEvenSoIsAnEmptyObject) {
  QrbTest::SampleNetDeviceScope scope;
  TNetDevice* device = scope.AddSampleDevice();
  TWebConfig* web = WebOf(device);
  ASSERT_NE(web, nullptr);
  ASSERT_TRUE(device->GetIOUnit(kFrame)->ConnectPart(1, device->GetIOUnit(kFaderA), 1, false));
  auto* console = dynamic_cast<TWebConsoleConfig*>(web->GetWebConsoleConfig(kFrame));
  ASSERT_NE(console, nullptr);
  console->SetPropertyText(L"Caption", L"Desk");
  const std::wstring styled = console->BuildExport();
  const std::string compact = Compact(styled);
  ASSERT_GT(styled.size(), compact.size() + 100);
  // The result infos live in the project's side data, where the project has them.
  IExtraData* extra = scope.Project()->GetExtraData();
  const std::uint32_t infos = extra ? extra->GetResultInfoCount() : 0;
  EXPECT_EQ(Platform::ToUtf8(console->BuildExport(compact.size() + 10)), compact);
  if (extra) {
    EXPECT_EQ(extra->GetResultInfoCount(), infos);
  }
  std::wstring empty;
  const std::vector<std::wstring> lines =
      QrbTest::CaptureLog([&] { empty = console->BuildExport(compact.size() - 1); });
  EXPECT_EQ(empty, L"{}");
  if (extra) {
    EXPECT_EQ(extra->GetResultInfoCount(), infos + 1);
  }
  EXPECT_TRUE(QrbTest::AnyContains(lines, L"console Desk (unit 20)"));
}

// The export is written without the JSON library, in its layout: the text the library makes of
// the parsed export, styled and compact, is the export itself, down to the escapes of quotes,
// backslashes and control characters, the characters outside ASCII, and a character that is no
// Unicode scalar value.
std::wstring WebConfigCaseRestyled(const std::wstring& text, const char* indentation) {
  Json::Value root;
  std::string errors;
  const std::string bytes = Platform::ToUtf8(text);
  const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
  EXPECT_TRUE(reader->parse(bytes.data(), bytes.data() + bytes.size(), &root, &errors)) << errors;
  Json::StreamWriterBuilder builder;
  builder["indentation"] = indentation;
  builder["commentStyle"] = "None";
  builder["emitUTF8"] = true;
  std::ostringstream out;
  std::unique_ptr<Json::StreamWriter>(builder.newStreamWriter())->write(root, &out);
  return Platform::FromUtf8(out.str());
}

TEST(WebConfig, TheExportIsTheTextTheJsonLibraryWritesOfItStyledAndCompact) {
  QrbTest::SampleNetDeviceScope scope;
  TNetDevice* device = scope.AddSampleDevice();
  TWebConfig* web = WebOf(device);
  ASSERT_NE(web, nullptr);
  const std::wstring name = std::wstring(L"Q\"b\\t\tn\nc\x01\x1f" L"d\x7f \u0142\u20ac\U0001F600 ") +
                            static_cast<wchar_t>(0xD800);
  ASSERT_TRUE(device->DeleteIOUnit(kFaderB));
  ASSERT_NE(QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, kFaderB, name), nullptr);
  ASSERT_TRUE(device->GetIOUnit(kFrame)->ConnectPart(1, device->GetIOUnit(kFaderA), 1, false));
  ASSERT_TRUE(device->GetIOUnit(kFrame)->ConnectPart(2, device->GetIOUnit(kFaderB), 1, false));
  auto* fader = dynamic_cast<TIOUnit*>(device->GetIOUnit(kFaderA));
  ASSERT_FALSE(LabelMasterKeys(fader).empty());
  auto* console = dynamic_cast<TWebConsoleConfig*>(web->GetWebConsoleConfig(kFrame));
  ASSERT_NE(console, nullptr);
  const std::wstring styled = console->BuildExport(std::wstring::npos);
  EXPECT_EQ(styled, WebConfigCaseRestyled(styled, "   "));
  const std::wstring compact = console->BuildExport(Compact(styled).size());
  EXPECT_EQ(compact, WebConfigCaseRestyled(styled, ""));
  EXPECT_EQ(Platform::ToUtf8(compact), Compact(styled));
  const std::wstring stored = device->GetIOUnit(kFaderB)->AsMPO()->AsEO()->GetName();
  ASSERT_NE(stored.find(L'"'), std::wstring::npos) << "the unit keeps its name";
  EXPECT_NE(compact.find(L"\"Q\\\"b\\\\"), std::wstring::npos) << Platform::ToUtf8(compact);
}

// An entry streams with its unit at hand (a console's export is built from it), so its lists come
// after the unit list: an edit's undo record of an entry, and the undo's read of it, take the
// unit list before the entry's list, as the configuration's own stream does.
TEST(WebConfig, AnEntrysRecordAndItsUndoTakeTheUnitListBeforeTheEntryList) {
  QrbTest::SampleNetDeviceScope scope;
  TNetDevice* device = scope.AddSampleDevice();
  TWebConfig* web = WebOf(device);
  ASSERT_NE(web, nullptr);
  auto* console = dynamic_cast<IMPObject*>(web->GetWebConsoleConfig(kFrame));
  ASSERT_NE(console, nullptr);
  ASSERT_NE(web->GetWebUnitConfig(kCentre), nullptr);
  Qrbutil_ns::IQRBSyncObject* unitList = device->GetIOUnits()->GetLockObject();
  for (Bo_ns::IBOBaseVector* entries : {web->GetWebUnitConfigs(), web->GetWebConsoleConfigs()}) {
    Qrbutil_ns::IQRBSyncObject* list = dynamic_cast<Bo_ns::IBlockObject*>(entries)->GetLockObject();
    EXPECT_EQ(list->GetOuterLock(), unitList);
    Qrbutil_ns::TOuterLocks outer(entries->GetByIndex(0)->GetLockObject(), false, "test");
    EXPECT_TRUE(Qrbutil_ns::HeldLocks::Holds(unitList));
    EXPECT_TRUE(Qrbutil_ns::HeldLocks::Holds(list));
  }
  EXPECT_FALSE(Qrbutil_ns::HeldLocks::Holds(unitList));

  Bo_ns::TUndoManager* undo = scope.Project()->GetUndoManager();
  const std::wstring caption = Text(console, L"Caption");
  undo->BeginEdit();
  EXPECT_TRUE(console->AsPM()->SetPropertyText(L"Caption", L"Desk"));
  undo->EndEdit(L"Caption");
  EXPECT_EQ(Text(console, L"Caption"), L"Desk");
  undo->Undo();
  EXPECT_EQ(Text(console, L"Caption"), caption);
  EXPECT_NE(Text(console, L"Export").find(L"\"Hall frame\""), std::wstring::npos);
}

}  // namespace WebConfigCase
