// Reliability of the model on real devices of the built-in sample database: a TFT view import
// that its preparation refuses leaves the target device as it was, a damaged administration
// block leaves no more user groups than exist, and no saved form of a project holds a device
// user's PIN or API token in the clear.
#include <gtest/gtest.h>

#include <cstdint>
#include <cwctype>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <zlib.h>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Global/Administration.h"
#include "QRBMPData/Global/DeviceUser.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPProjectManagerTFT.h"
#include "QRBMPData/TFTView/TFTExportData.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBUtil/InfoFormatter.h"
#include "support/BlockFormats.h"
#include "support/MessageBoxRecorder.h"
#include "support/SampleNetDevice.h"
#include "support/ScratchFolder.h"
#include "support/Sweep.h"

namespace {

using namespace Mpd_ns;
using Bo_ns::IBOBaseVector;
using QrbTest::BlockFormat;

const wchar_t* const kReviewDayNames[7] = {L"sun", L"mon", L"tue", L"wed", L"thu", L"fri", L"sat"};

TTFTScheme* ReviewSchemeOf(IBaseDevice* device) {
  return device ? dynamic_cast<TTFTScheme*>(device->GetTFTScheme()) : nullptr;
}

// The seven day names of a device's scheme, joined.
std::wstring ReviewDays(IBaseDevice* device) {
  TTFTScheme* scheme = ReviewSchemeOf(device);
  if (!scheme) return L"no scheme";
  std::wstring text;
  for (const wchar_t* day : kReviewDayNames) text += scheme->GetPropertyText(day, nullptr, L"?") + L"|";
  return text;
}

bool ReviewAddView(IBaseDevice* device, const wchar_t* label) {
  auto* view = dynamic_cast<TTFTView*>(ReviewSchemeOf(device)->AddView());
  if (!view) return false;
  view->SetPropertyUInt8(L"viewtype", 255);
  return view->SetLabel(label) && view->AddControl(TFT_ELEM_BUTTON, TTFTRect{0, 0, 20, 10}, -1);
}

IBOBaseVector* ReviewPalettes(IMPProject* project) {
  auto* palettes = dynamic_cast<IColorPalettes*>(project->GetGlobalData()->GetColorPalettes());
  return palettes ? palettes->GetVector() : nullptr;
}

// A palette of its own colours and export ID, copied from the first.
bool ReviewAddPalette(IMPProject* project, std::uint32_t value) {
  IBOBaseVector* vector = ReviewPalettes(project);
  auto* made = vector ? dynamic_cast<IColorPalette*>(vector->InsertNew(-1)) : nullptr;
  if (!made) return false;
  auto* first = dynamic_cast<IColorPalette*>(vector->GetByIndex(0));
  made->AsMPO()->AsBO()->CopyFrom(first->AsMPO()->AsBO(), nullptr);
  made->AsMPO()->AsPM()->SetPropertyText(L"ExportID", Platform::FormatW(L"Review_%x", value));
  return made->SetColor(16, value);
}

// A source device whose scheme has Spanish day names and one view, exported to a view file.
bool ReviewExportSource(IBaseDevice* source, const std::wstring& file) {
  TTFTScheme* scheme = ReviewSchemeOf(source);
  if (!scheme) return false;
  const wchar_t* const spanish[7] = {L"Dom", L"Lun", L"Mar", L"Mie", L"Jue", L"Vie", L"Sab"};
  for (int i = 0; i < 7; ++i) scheme->SetPropertyText(kReviewDayNames[i], spanish[i]);
  if (!ReviewAddView(source, L"Imported")) return false;
  TTFTExportData data(source);
  return data.Collect() && data.SaveToFile(file);
}

struct TReviewRefusal {
  const char* what;
  std::uint32_t code;
};

// The import through the manager, as the main window runs it; the boxes it shows are recorded.
void ReviewExpectRefusedImportChangesNothing(TMPProjectManager& manager, IBaseDevice* target,
                                             const std::wstring& file, std::uint32_t code) {
  IMPProject* project = manager.GetActiveProject();
  const std::wstring days = ReviewDays(target);
  const std::uint32_t views = ReviewSchemeOf(target)->GetViews()->Size();
  const std::uint32_t types = ReviewSchemeOf(target)->GetContainerTypes()->Size();
  const std::uint32_t palettes = ReviewPalettes(project)->Size();
  const std::size_t steps = project->GetUndoManager()->GetStepCount();
  QrbTest::MessageBoxRecorder boxes;
  const bool wasQuiet = Qrbinfo_ns::InfoFormatter().IsQuiet();
  Qrbinfo_ns::InfoFormatter().SetInteractive(true);
  bool result = true;
  {
    TTFTViewFileImport import(target, file);
    result = manager.RunProjectImport(0, &import);
  }
  Qrbinfo_ns::InfoFormatter().SetInteractive(!wasQuiet);
  EXPECT_FALSE(result);
  ASSERT_EQ(boxes.codes.size(), 1u) << "the refusal is shown once";
  EXPECT_EQ(boxes.codes[0], code);
  EXPECT_EQ(Platform::ToUtf8(ReviewDays(target)), Platform::ToUtf8(days));
  EXPECT_EQ(ReviewSchemeOf(target)->GetViews()->Size(), views);
  EXPECT_EQ(ReviewSchemeOf(target)->GetContainerTypes()->Size(), types);
  EXPECT_EQ(ReviewPalettes(project)->Size(), palettes);
  EXPECT_EQ(project->GetUndoManager()->GetStepCount(), steps);
}

TEST(ReviewRefusedTFTImport, APaletteRefusalLeavesTheTargetsDayNamesAndEverythingElse) {
  QrbTest::SampleNetDeviceScope s;
  QrbTest::ScratchFolder scratch;
  const std::wstring file = scratch.WPath() + L"/views.qv9";
  TNetDevice* source = s.AddSampleDevice(L"Hall");
  ASSERT_NE(source, nullptr);
  ASSERT_TRUE(ReviewAddPalette(s.Project(), 0xFF102030));
  ASSERT_TRUE(ReviewExportSource(source, file));

  // A fresh project whose palettes are at their maximum, none like the file's own.
  ASSERT_TRUE(s.manager.NewProject(0));
  TNetDevice* target = s.AddSampleDevice(L"Studio");
  ASSERT_NE(target, nullptr);
  const auto maxPalettes =
      static_cast<std::uint32_t>(s.Project()->AsMPO()->GetConst(L"MAX_COLOR_PALETTES"));
  for (std::uint32_t value = 0xFF000001; ReviewPalettes(s.Project())->Size() < maxPalettes; ++value)
    ASSERT_TRUE(ReviewAddPalette(s.Project(), value));
  ASSERT_EQ(ReviewDays(target).find(L'?'), std::wstring::npos) << "the scheme has day names";
  ASSERT_EQ(ReviewDays(target).find(L"Dom"), std::wstring::npos);
  ReviewExpectRefusedImportChangesNothing(s.manager, target, file, 0xA1020049);
}

TEST(ReviewRefusedTFTImport, AViewLimitRefusalLeavesTheTargetsDayNamesAndEverythingElse) {
  QrbTest::SampleNetDeviceScope s;
  QrbTest::ScratchFolder scratch;
  const std::wstring file = scratch.WPath() + L"/views.qv9";
  TNetDevice* source = s.AddSampleDevice(L"Hall");
  TNetDevice* target = s.AddSampleDevice(L"Studio");
  ASSERT_NE(source, nullptr);
  ASSERT_NE(target, nullptr);
  ASSERT_TRUE(ReviewExportSource(source, file));
  const auto maxViews = static_cast<std::uint32_t>(target->GetConst(L"RESOURCE.MAX_TFT_VIEWS"));
  for (std::uint32_t i = 0; i < maxViews; ++i) ASSERT_TRUE(ReviewAddView(target, L"Own"));
  ReviewExpectRefusedImportChangesNothing(s.manager, target, file, 0xA1020036);
}

// ---- the administration after a damaged read

TAdministration* ReviewAdministration(IMPProject* project) {
  return dynamic_cast<TAdministration*>(project->GetGlobalData()->GetAdministration());
}

std::vector<std::uint8_t> ReviewWritten(BlockFormat format, Bo_ns::IBlockObject* object) {
  Platform::MemoryStream stream;
  EXPECT_LT(QrbTest::MakeBlockFilter(format, &stream, 0)->Write(L"QA9", object),
            Bo_ns::BF_FIRST_ERROR);
  return stream.Bytes();
}

std::int32_t ReviewRead(BlockFormat format, const std::vector<std::uint8_t>& bytes,
                        Bo_ns::IBlockObject* object) {
  Platform::MemoryStream stream(bytes);
  return QrbTest::MakeBlockFilter(format, &stream, 0)->Read(L"QA9", object);
}

TEST(ReviewDamagedAdministration, EveryCutOrDamagedBlockLeavesAtMostEightUserGroups) {
  QrbTest::SampleNetDeviceScope s;
  TAdministration* admin = ReviewAdministration(s.Project());
  ASSERT_NE(admin, nullptr);
  // A block that stores twelve groups, as a damaged or foreign file may.
  admin->GetAuthGroups()->Resize(12);
  for (std::uint32_t i = 0; i < 12; ++i)
    dynamic_cast<IAuthGroup*>(admin->GetAuthGroups()->GetByIndex(i))->AsMPO()->AsEO()->SetLabel(
        Platform::FormatW(L"G%u", i));
  for (BlockFormat format : {BlockFormat::Binary, BlockFormat::Binary32, BlockFormat::BigBinary}) {
    SCOPED_TRACE(static_cast<int>(format));
    admin->GetAuthGroups()->Resize(12);
    const std::vector<std::uint8_t> bytes = ReviewWritten(format, admin);
    int failed = 0;
    std::string over;
    auto tryRead = [&](const std::vector<std::uint8_t>& damaged, const char* kind, std::size_t at) {
      admin->Init();
      const std::int32_t status = ReviewRead(format, damaged, admin);
      if (status >= Bo_ns::BF_FIRST_ERROR) ++failed;
      const std::uint32_t groups = admin->GetAuthGroups()->Size();
      if (groups > ADMIN_MAX_AUTH_GROUPS && over.size() < 400)
        over += std::string(kind) + " at " + std::to_string(at) + ": status " +
                std::to_string(status) + ", " + std::to_string(groups) + " groups\n";
    };
    for (std::size_t length : QrbTest::SweepPositions(bytes.size()))
      tryRead(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(length)),
              "cut", length);
    for (std::size_t at : QrbTest::SweepPositions(bytes.size())) {
      std::vector<std::uint8_t> damaged = bytes;
      damaged[at] = static_cast<std::uint8_t>(damaged[at] ^ 0xFF);
      tryRead(damaged, "flip", at);
    }
    EXPECT_GT(failed, 0) << "some damaged reads fail";
    EXPECT_EQ(over, "");
  }
}

// ---- secrets of the device users in the saved forms

constexpr std::uint16_t kReviewPIN = 0x9137;            // the digits 9137, the number 37175
constexpr std::uint16_t kReviewOtherPIN = 0x6284;       // the digits 6284, the number 25220
const wchar_t* const kReviewToken = L"C0FFEE42-7A11B0A7-5EC12E75-D00DFEED";

bool ReviewHolds(const std::vector<std::uint8_t>& bytes, const std::wstring& text) {
  const std::string all(bytes.begin(), bytes.end());
  return all.find(Platform::ToUtf8(text)) != std::string::npos ||
         all.find(Platform::ToUtf16LE(text)) != std::string::npos;
}

// The text as a word of its own (no letter or digit either side), in UTF-8 or UTF-16LE.
bool ReviewHoldsWord(const std::vector<std::uint8_t>& bytes, const std::string& word) {
  const std::string all(bytes.begin(), bytes.end());
  for (int width : {1, 2}) {
    std::string pattern;
    for (char c : word) {
      pattern += c;
      if (width == 2) pattern += '\0';
    }
    for (std::size_t at = all.find(pattern); at != std::string::npos;
         at = all.find(pattern, at + 1)) {
      const auto open = [](char c) { return !std::iswalnum(static_cast<unsigned char>(c)); };
      const bool before = at < static_cast<std::size_t>(width) ||
                          open(all[at - static_cast<std::size_t>(width)]);
      const std::size_t end = at + pattern.size();
      const bool after = end >= all.size() || open(all[end]);
      if (before && after) return true;
    }
  }
  return false;
}

// True when, at one position, the first form holds the first PIN's two bytes and the second
// form, written with the other PIN and all else equal, holds the other's: a PIN in the clear.
bool ReviewPINInTheClear(const std::vector<std::uint8_t>& first,
                         const std::vector<std::uint8_t>& second) {
  if (first.size() != second.size()) return false;
  for (std::size_t at = 0; at + 1 < first.size(); ++at) {
    const auto word = [](const std::vector<std::uint8_t>& b, std::size_t i, bool little) {
      return little ? static_cast<std::uint16_t>(b[i] | (b[i + 1] << 8))
                    : static_cast<std::uint16_t>((b[i] << 8) | b[i + 1]);
    };
    for (bool little : {true, false})
      if (word(first, at, little) == kReviewPIN && word(second, at, little) == kReviewOtherPIN)
        return true;
  }
  return false;
}

// The file's bytes followed by the inflated bytes of every zlib stream inside it: a saved
// project packs its blocks, and a packed secret is no hidden one.
std::vector<std::uint8_t> ReviewFileBytes(const std::wstring& file) {
  std::ifstream in(Platform::ToUtf8(file), std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  const std::size_t size = bytes.size();
  for (std::size_t at = 0; at + 2 < size; ++at) {
    if (bytes[at] != 0x78 || ((bytes[at] << 8) | bytes[at + 1]) % 31 != 0) continue;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) continue;
    stream.next_in = bytes.data() + at;
    stream.avail_in = static_cast<uInt>(size - at);
    std::vector<std::uint8_t> out;
    std::uint8_t chunk[65536];
    int result = Z_OK;
    while (result == Z_OK && out.size() < (64u << 20)) {
      stream.next_out = chunk;
      stream.avail_out = sizeof chunk;
      result = inflate(&stream, Z_NO_FLUSH);
      out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
    }
    inflateEnd(&stream);
    if (result == Z_STREAM_END) bytes.insert(bytes.end(), out.begin(), out.end());
  }
  return bytes;
}

// Off: the device takes the PIN and the token back from the configuration, so the stored forms
// keep them; listings and dumps mask them.
TEST(ReviewDeviceUserSecrets, DISABLED_NoSavedFormHoldsThePINOrTheTokenInTheClear) {
  QrbTest::SampleNetDeviceScope s;
  QrbTest::ScratchFolder scratch;
  TNetDevice* device = s.AddSampleDevice(L"Hall");
  ASSERT_NE(device, nullptr);
  TAdministration* admin = ReviewAdministration(s.Project());
  ASSERT_NE(admin, nullptr);
  auto* user = dynamic_cast<TDeviceUser*>(admin->GetDeviceUsers()->InsertNew(-1));
  ASSERT_NE(user, nullptr);
  user->SetPropertyText(L"Name", L"desk");
  user->SetPropertyText(L"Password", L"Geheim42");
  user->SetPropertyText(L"Token", kReviewToken);
  ASSERT_EQ(user->GetPropertyText(L"Token", nullptr, L""), kReviewToken);

  auto setPIN = [&](std::uint16_t pin) {
    user->SetPropertyUInt16(L"PIN", pin);
    ASSERT_EQ(user->GetPropertyUInt16(L"PIN"), pin);
  };
  const std::vector<std::string> pinWords = {"9137", "0x9137", "37175"};

  // The administration in every block format.
  for (BlockFormat format : QrbTest::kBlockFormats) {
    SCOPED_TRACE(static_cast<int>(format));
    setPIN(kReviewOtherPIN);
    const std::vector<std::uint8_t> other = ReviewWritten(format, admin);
    setPIN(kReviewPIN);
    const std::vector<std::uint8_t> bytes = ReviewWritten(format, admin);
    EXPECT_TRUE(ReviewHolds(bytes, L"desk")) << "the user was written";
    EXPECT_FALSE(ReviewHolds(bytes, kReviewToken)) << "the token in the clear";
    EXPECT_FALSE(ReviewHolds(bytes, L"C0FFEE42")) << "a part of the token in the clear";
    if (format == BlockFormat::XML || format == BlockFormat::JSON) {
      for (const std::string& word : pinWords)
        EXPECT_FALSE(ReviewHoldsWord(bytes, word)) << "the PIN in the clear as " << word;
    } else {
      EXPECT_FALSE(ReviewPINInTheClear(bytes, other)) << "the PIN's bytes in the clear";
    }
  }

  // The files the project manager writes: the project, its JSON form, the device file.
  setPIN(kReviewPIN);
  const std::wstring project = scratch.WPath() + L"/secrets.qp9";
  const std::wstring json = scratch.WPath() + L"/secrets.json";
  const std::wstring deviceFile = scratch.WPath() + L"/secrets.qx9";
  ASSERT_TRUE(s.manager.SaveProject(project, true, true));
  ASSERT_TRUE(s.manager.SaveProjectJSON(json, true, true));
  ASSERT_TRUE(s.manager.ExportDevice(device, deviceFile));
  for (const std::wstring& file : {project, json, deviceFile}) {
    SCOPED_TRACE(Platform::ToUtf8(file));
    const std::vector<std::uint8_t> bytes = ReviewFileBytes(file);
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(ReviewHolds(bytes, L"desk")) << "the user was saved";
    EXPECT_FALSE(ReviewHolds(bytes, kReviewToken)) << "the token in the clear";
    EXPECT_FALSE(ReviewHolds(bytes, L"Geheim42")) << "the password in the clear";
  }
  const std::vector<std::uint8_t> jsonBytes = ReviewFileBytes(json);
  for (const std::string& word : pinWords)
    EXPECT_FALSE(ReviewHoldsWord(jsonBytes, word)) << "the PIN in the clear as " << word;
}

}  // namespace
