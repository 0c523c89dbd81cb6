// The project's side data on the real classes: clipboard entries of all three kinds, a stored
// unit order, a result info and two resource files (one carried in the project, one saved to
// the resource folder) survive the save and the open in every format, each edit undone to the
// byte-equal project; a duplicated device takes its objects-index entries along.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/HexUintIDs.h"
#include "QRBData/ResultInfo.h"
#include "QRBData/XMLFilter.h"
#include "QRBMPData/Audio/AudioIDVector.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Global/Clipboard.h"
#include "QRBMPData/Global/ExtraData.h"
#include "QRBMPData/Global/MPFileRessourceInfo.h"
#include "QRBMPData/Logic/LogicIDVector.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBUtil/Crc32.h"
#include "QRBUtil/FileUtils.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

// Named, as the scenario's sources are compiled together.
namespace ScenarioSideDataCase {

// Fills the project's extra data through edits and turns it into text with SideRecord, which is
// the measure for the comparisons after a save and an open and after an XML round trip. The order
// of the steps matters. The units come first, since the clipboard IDs and the unit order are taken
// from them; the font is written to disk before the record is made, since the record tells carried
// files from those on disk. The device is duplicated last, after the comparisons of the record.
constexpr std::uint32_t kAIO8 = 1101;
constexpr std::uint32_t kFader4 = 2101;
// The tag under which GetObjectsIndex is asked for the unit order; the record shows it as "tag
// 23".
constexpr std::uint16_t kUnitVector = 23;

// Null for a null project as well as for extra data of another class, so SideRecord can take a
// project that failed to open.
TExtraData* Extra(IMPProject* project) {
  return project ? dynamic_cast<TExtraData*>(project->GetExtraData()) : nullptr;
}

// The header holds zero bytes, so the length comes from sizeof; a string made from the pointer
// alone would end at the first zero. The 1 taken off is the terminator that the compiler adds to
// the literal.
std::string Png() {
  static constexpr char kHeader[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x08\0\0\0\x08\x08\x06\0\0\0";
  std::string bytes(kHeader, sizeof kHeader - 1);
  return bytes + "IDAT side data";
}

// Takes the bytes the item carries, or else those of the file at its path, so the same content
// gives the same number in both places. Without a path or a readable file the result is 0.
std::uint32_t BytesCrc(TMPFileRessourceInfo* item) {
  const std::span<const std::uint8_t> bytes = item->GetStreamAdapter();
  if (!bytes.empty()) return Qrbutil_ns::CalcCrc32(bytes.data(), bytes.size());
  std::vector<std::uint8_t> file;
  const std::wstring path = item->GetFilePath();
  if (path.empty() || !Qrbutil_ns::ReadRegularFile(std::filesystem::path(path), file)) return 0;
  return Qrbutil_ns::CalcCrc32(file.data(), file.size());
}

// What of the side data must survive a save and an open, one line per item.
std::wstring SideRecord(IMPProject* project, bool blockIDs) {
  TExtraData* extra = Extra(project);
  if (!extra) return L"no side data\n";
  std::wstring text;
  TClipboard& clipboard = extra->Clipboard();
  // std::pair turns the literals into plain pointers, so the entries have one type although "pot"
  // is shorter than "logic". A braced list in a range-for needs that.
  for (const auto& [kind, list] : {std::pair{L"logic", clipboard.GetLogicIDs()},
                                   std::pair{L"audio", clipboard.GetAudioIDs()},
                                   std::pair{L"pot", clipboard.GetPotIDs()}})
    for (std::uint32_t i = 0; i < list->Size(); ++i)
      text += Platform::FormatW(L"%s %08x\n", kind, list->GetValueAt(i));
  // The cast may give null; the loop then writes no info lines.
  Bo_ns::IBOBaseVector* infos = dynamic_cast<Bo_ns::IBOBaseVector*>(
      extra->GetResultInfos()->GetVector());
  for (std::uint32_t i = 0; infos && i < infos->Size(); ++i)
    if (auto* info = dynamic_cast<Bo_ns::TQRBResultInfo*>(infos->GetByIndex(i)))
      text += L"info " + info->GetMessage(nullptr) + L"\n";
  for (std::uint32_t i = 0; i < extra->ObjectsIndex().Size(); ++i) {
    auto* entry = dynamic_cast<Bo_ns::THexUintIDs*>(extra->ObjectsIndex().GetByIndex(i));
    if (!entry) continue;
    // The entry's number is a block ID and is left out without them; the tag and the values are
    // compared in both cases.
    text += blockIDs ? Platform::FormatW(L"index %u tag %u:", entry->GetID(), entry->GetTag())
                     : Platform::FormatW(L"index tag %u:", entry->GetTag());
    for (std::uint32_t v = 0; v < entry->GetIDs()->Size(); ++v)
      text += Platform::FormatW(L" %u", entry->GetIDs()->GetValueAt(v));
    text += L"\n";
  }
  auto* files = dynamic_cast<TMPFileManager*>(extra->GetFileManager());
  for (std::uint32_t i = 0; files && i < files->GetFileCount(); ++i) {
    TMPFileRessourceInfo* item = files->GetFile(i);
    // The hash is the one the item stores, while the last number is calculated from the bytes
    // found now. Content that got lost or changed therefore shows even when the stored hash
    // survived.
    text += Platform::FormatW(L"file %s type %u hash %08x %s bytes %08x\n", item->GetName().c_str(),
                              item->GetFileType(), item->GetHash(),
                              item->HasContent() ? L"carried" : L"on disk", BytesCrc(item));
  }
  return text;
}

// The project read on its own from its XML form.
std::unique_ptr<TMPProject> XMLRoundTrip(IMPProject* project, std::uint32_t version) {
  // Writes the project into memory and reads it into a new project that belongs to no manager and
  // is owned by the caller. The checks are EXPECT and not ASSERT, because ASSERT returns without a
  // value and does not compile in a function with a result.
  Platform::MemoryStream stream;
  Bo_ns::TBlockFilterVersion versions;
  versions.fileVersion = version;
  EXPECT_LT(Bo_ns::TXMLFilter(&stream, 0x42, &versions).Write(L"QP9", project->AsMPO()->AsBO()),
            Bo_ns::BF_FIRST_ERROR);
  // Writing leaves the position at the end, where the read would find nothing.
  stream.SetPosition(0);
  auto back = std::make_unique<TMPProject>(nullptr, BID_Project_Temp, nullptr);
  versions.lowestReadableVersion = MP_LOWEST_READABLE_VERSION;
  EXPECT_LT(Bo_ns::TXMLFilter(&stream, 0x42, &versions).Read(L"QP9", back.get()),
            Bo_ns::BF_FIRST_ERROR);
  return back;
}

// The values the record must show are worked out before the edits, from the device number and the
// signals of the inserted units.
TEST(ScenarioSideData, ClipboardIndexInfosAndResourceFilesSurviveSaveAndOpenInEveryFormat) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(Extra(build.Project()), nullptr);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kAIO8, 10), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFader4, 21), nullptr);
  const std::uint32_t device = build.Device(0)->AsMPO()->AsBO()->GetID();
  // Signals of the device's own units: a GPI of the I/O unit and a fader module's encoder.
  Bo_ns::IBOBaseVector* gpis = build.Unit(0, 10)->GetGPIs();
  ASSERT_TRUE(gpis && gpis->Size() > 0);
  auto* gpi = dynamic_cast<ILogicIDProviding*>(gpis->GetByIndex(0));
  ASSERT_TRUE(gpi && gpi->GetLogicProvider(0, 0));
  const std::uint32_t logicValue = gpi->GetLogicProvider(0, 0)->GetFirstLogicID()->GetValue();
  IPotID* encoder = build.Unit(0, 21)->GetEncoderPot(0);
  ASSERT_NE(encoder, nullptr);
  const std::uint32_t potValue = encoder->GetValue();
  // The device number goes into the top byte: device 1 gives 01000203 in the record.
  const std::uint32_t audioValue = (device << 24) | 0x0203;

  build.Edit(L"Collect IDs on the clipboard", [&] {
    TExtraData* extra = Extra(build.Project());
    TClipboard& clipboard = extra->Clipboard();
    // The clipboard is saved once for its three lists. The chain of && stops at the first
    // insertion that fails and makes the step report it.
    build.Project()->GetUndoManager()->SaveObject(&clipboard, L"Collect IDs on the clipboard",
                                                  L"", L"");
    const TLogicID logic(logicValue, 0);
    const TAudioID audio(audioValue, 1);
    const TPotID pot(potValue);
    return clipboard.LogicIDs().Insert(0, &logic) && clipboard.AudioIDs().Insert(0, &audio) &&
           clipboard.PotIDs().Insert(0, &pot);
  });
  build.Edit(L"Keep a unit order", [&] {
    TExtraData* extra = Extra(build.Project());
    // The vector of the orders is saved before GetObjectsIndex is called, so that whatever this
    // call and the move change in it belongs to the step.
    build.Project()->GetUndoManager()->SaveObject(extra->GetObjectsIndexVector(),
                                                  L"Keep a unit order", L"", L"");
    auto* order = dynamic_cast<Bo_ns::TBVVector<Bo_ns::THexUint>*>(
        extra->GetObjectsIndex(kUnitVector, static_cast<std::uint8_t>(device), 1));
    // With fewer than two units no move could change the order, and the step would prove nothing.
    if (!order || order->Size() < 2) return false;
    // The user's order: the last unit first.
    return order->Move(order->Size() - 1, 0, 1);
  });
  build.Edit(L"Note a result", [&] {
    TExtraData* extra = Extra(build.Project());
    build.Project()->GetUndoManager()->SaveObject(
        dynamic_cast<Bo_ns::IBlockObject*>(extra->GetResultInfos()), L"Note a result", L"", L"");
    // The count is compared with the one before, so the step does not depend on the project
    // starting without infos.
    const std::uint32_t before = extra->GetResultInfoCount();
    extra->AddResultInfo(1, 4, L"Checked the stage plan");
    return extra->GetResultInfoCount() == before + 1;
  });
  const std::filesystem::path folder = std::filesystem::path(app.File("res"));
  // The folder must be there before the font is saved into it; create_directories is content with
  // one that already exists.
  std::filesystem::create_directories(folder);
  build.Edit(L"Add resource files", [&] {
    auto* files = dynamic_cast<TMPFileManager*>(Extra(build.Project())->GetFileManager());
    build.Project()->GetUndoManager()->SaveObject(files, L"Add resource files", L"", L"");
    // Set after SaveObject, so the path is undone together with the files.
    files->SetPropertyText(L"RessourcePath", folder.wstring());
    const std::string png = Png();
    // The length of 8 is needed because the first byte is zero; without it the string would hold
    // nothing of the header.
    const std::string font = std::string("\0\1\0\0\0\x0c\0\x80", 8) + "glyf side data";
    Platform::MemoryStream a(std::vector<std::uint8_t>(png.begin(), png.end()));
    Platform::MemoryStream b(std::vector<std::uint8_t>(font.begin(), font.end()));
    TMPFileRessourceInfo* logo = nullptr;
    TMPFileRessourceInfo* typeface = nullptr;
    return files->AddFileFromStream(L"logo.png", &a, logo, 0) &&
           files->AddFileFromStream(L"Invented Sans.ttf", &b, typeface, 0);
  });
  // A fatal failure in a called function or lambda ends just that function, so the test has to ask
  // for it and stop by itself.
  if (HasFatalFailure()) return;
  // The font goes to the resource folder and leaves the project; the logo stays carried.
  auto* files = dynamic_cast<TMPFileManager*>(Extra(build.Project())->GetFileManager());
  // The files lie in the order they were added: 0 is the logo, 1 the font.
  ASSERT_EQ(files->GetFileCount(), 2u);
  ASSERT_TRUE(files->GetFile(1)->SaveToFile(true));
  ASSERT_TRUE(std::filesystem::exists(folder / "Invented Sans.ttf"));

  const std::wstring record = SideRecord(build.Project(), true);
  // The texts are looked for one by one, anywhere in the record. The index number is the device
  // number times 256 plus 1, so device 1 gives "index 257"; its list starts with 21, the unit
  // moved to the front.
  for (const std::wstring& line :
       {Platform::FormatW(L"logic %08x\n", logicValue),
        Platform::FormatW(L"audio %08x\n", audioValue), Platform::FormatW(L"pot %08x\n", potValue),
        std::wstring(L"info Checked the stage plan\n"),
        Platform::FormatW(L"index %u tag 23: 21 1", device * 256 + 1),
        std::wstring(L"file logo.png type 1 "), std::wstring(L" carried "),
        std::wstring(L"file Invented Sans.ttf type 2 "), std::wstring(L" on disk ")})
    EXPECT_NE(record.find(line), std::wstring::npos) << Platform::ToUtf8(line) << "\n"
                                                     << Platform::ToUtf8(record);

  app.ExpectTheSameAfterSaveAndOpen(*manager, "SideData", &SideRecord);
  {
    SCOPED_TRACE("XML");
    std::unique_ptr<TMPProject> back = XMLRoundTrip(build.Project(), app.Version());
    // Compared with block IDs, so the XML form must bring back the index numbers too. The text is
    // converted to UTF-8 so that a failure prints readably.
    EXPECT_EQ(Platform::ToUtf8(SideRecord(back.get(), true)),
              Platform::ToUtf8(SideRecord(build.Project(), true)));
  }

  // A duplicated device takes its stored orders along under its own number.
  IBaseDevice* copy = manager->DuplicateDevice(build.Device(0));
  ASSERT_NE(copy, nullptr);
  const std::uint32_t copied = copy->AsMPO()->AsBO()->GetID();
  TExtraData* extra = Extra(build.Project());
  EXPECT_NE(copied, device);
  auto values = [](Bo_ns::IBVBaseVector* list) {
    std::vector<std::uint32_t> ids;
    for (std::uint32_t i = 0; list && i < list->Size(); ++i) ids.push_back(list->GetValueAt(i));
    return ids;
  };
  // The device number is one byte of the key, hence the casts. The copy was never reordered
  // itself, so an order built anew for it instead of taken along would differ from the moved one.
  EXPECT_EQ(values(extra->GetObjectsIndex(kUnitVector, static_cast<std::uint8_t>(copied), 1)),
            values(extra->GetObjectsIndex(kUnitVector, static_cast<std::uint8_t>(device), 1)));

  std::string errors;
  for (const std::wstring& line : app.ErrorLines()) errors += Platform::ToUtf8(line) + "\n";
  EXPECT_EQ(errors, "");
}

}  // namespace ScenarioSideDataCase
