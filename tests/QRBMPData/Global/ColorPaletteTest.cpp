// Colour codes, colour references and palettes on the real classes with the sample database:
// the built-in schemes, the fixed names and colours, generated export IDs, the stored forms,
// the upgrades of old files and the two-pass merge of another project's palettes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "Platform/DebugSink.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/ExpressionEvaluator.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Global/ColorCode.h"
#include "QRBMPData/Global/ColorPalette.h"
#include "QRBMPData/Global/ColorRef.h"
#include "QRBMPData/Global/GlobalData.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBUtil/Crc32.h"
#include "support/BlockFormats.h"
#include "support/FrameEditorsShown.h"
#include "support/RecordingFilter.h"
#include "services/ParserEvaluator.h"
#include "support/SampleDatabaseScope.h"
#include "support/TestObjects.h"

using namespace Mpd_ns;

namespace ColorPaletteCase {

using PaletteScope = QrbTest::SampleDatabaseScope;

TColorPalettes* Palettes(TMPProject& project) {
  auto* node = dynamic_cast<TGlobalData*>(project.GetGlobalData());
  return node ? dynamic_cast<TColorPalettes*>(node->GetPalettes()) : nullptr;
}

std::wstring Text(Bo_ns::IQRBPropertyManager* pm, const wchar_t* name) {
  return pm->GetPropertyText(name, nullptr, L"");
}

// The import's control, scripted: the planned action per kind << 16 | number, and what the
// palettes reported.
class TScriptedImport : public ITFTImportExportControl {
 public:
  int pass = 0;
  std::map<std::uint32_t, std::uint32_t> planned;
  std::map<std::uint32_t, std::pair<std::uint32_t, IMPObject*>> results;

  std::int32_t GetMode() override { return pass; }
  bool SetElem(std::uint32_t kind, std::uint32_t number, std::uint32_t action) override {
    return planned.emplace(kind << 16 | number, action).second;
  }
  bool GetElem(std::uint32_t kind, std::uint32_t number, std::uint32_t& action) override {
    auto it = planned.find(kind << 16 | number);
    if (it == planned.end()) return false;
    action = it->second;
    return true;
  }
  bool SetResult(std::uint32_t kind, std::uint32_t number, std::uint32_t action,
                 IMPObject* object) override {
    results[kind << 16 | number] = {action, object};
    return true;
  }
};

TEST(ColorPalette, ANewProjectHasTheBrightAndTheDarkSchemeWithTheBuiltInCodes) {
  PaletteScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  TColorPalettes* palettes = Palettes(project);
  ASSERT_NE(palettes, nullptr);
  ASSERT_EQ(palettes->Size(), 2u);
  TColorPalette* bright = palettes->PaletteAt(0);
  TColorPalette* dark = palettes->PaletteAt(1);
  EXPECT_EQ(bright->GetID(), 0u);
  EXPECT_EQ(dark->GetID(), 1u);
  EXPECT_EQ(Text(bright, L"Label"), L"QRB Bright");
  EXPECT_EQ(Text(dark, L"Label"), L"QRB Dark");
  EXPECT_EQ(Text(bright, L"ExportID"), L"Color_Scheme_1");
  EXPECT_EQ(Text(dark, L"ExportID"), L"Color_Scheme_2");
  EXPECT_EQ(bright->Colors().Size(), 32u);
  EXPECT_EQ(dark->Colors().Size(), 32u);
  struct Row {
    std::uint32_t id, bright, dark;
  } const rows[] = {{16, 0xFFC9D0D4, 0xFF1C212D}, {5, 0xFF3080FF, 0xFF3080FF},
                    {22, 0xFFFFFFFF, 0xFF808080}, {15, 0xFFFFFFFF, 0xFFFFFFFF},
                    {34, 0xFFB52423, 0xFFC60000}};
  for (const Row& row : rows) {
    EXPECT_EQ(bright->GetColor(row.id), row.bright) << row.id;
    EXPECT_EQ(dark->GetColor(row.id), row.dark) << row.id;
  }
  // The names come from the database's colour list, else the export ID; the master owns them.
  EXPECT_EQ(bright->FindCode(22)->GetLabel()->GetText(), L"Channel Color");
  EXPECT_EQ(dark->FindCode(29)->GetLabel()->GetText(), L"TFTLightBlue");
  EXPECT_EQ(Text(dark->FindCode(24), L"FunctionTag"), L"TFTRed");
  EXPECT_EQ(dark->FindCode(24)->GetPropertyUInt32(L"Preferred"), 1u);
  // The node's preview takes palette 1 where there is one; the colour codes resolve to it.
  EXPECT_EQ(project.GetGlobalData()->FindChildByName(L"TFTPreviewPalette"), dark);
  // A second Init changes nothing.
  dark->SetColor(16, 0xFF010203);
  palettes->Init();
  EXPECT_EQ(palettes->Size(), 2u);
  EXPECT_EQ(dark->GetColor(16), 0xFF010203u);
}

TEST(ColorPalette, FixedNamesAndColoursFollowTheNumberAndThePalette) {
  PaletteScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  TColorPalettes* palettes = Palettes(project);
  ASSERT_NE(palettes, nullptr);
  ASSERT_NE(palettes->AddColorCode(0xFF112233), nullptr);
  struct Row {
    std::uint32_t palette, id;
    bool fixName, fixColor;
  } const rows[] = {
      {0, 22, true, false}, {1, 22, true, false},  // the channel colour
      {0, 20, true, true},  {1, 20, true, false},  // TFT colours are fixed in the master only
      {0, 5, true, true},   {1, 5, true, true},    // key lamps everywhere
      {0, 37, false, false}, {1, 37, false, false},
  };
  for (const Row& row : rows) {
    TColorCode* code = palettes->PaletteAt(row.palette)->FindCode(row.id);
    ASSERT_NE(code, nullptr) << row.palette << "/" << row.id;
    EXPECT_EQ(code->GetPropertyBool(L"IsFixName"), row.fixName) << row.palette << "/" << row.id;
    EXPECT_EQ(code->GetPropertyBool(L"IsFixColor"), row.fixColor) << row.palette << "/" << row.id;
  }
}

TEST(ColorPalette, AUserCodeOfTheMasterGetsItsExportIDFromTheProjectID) {
  PaletteScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  TColorPalettes* palettes = Palettes(project);
  ASSERT_NE(palettes, nullptr);
  project.SetPropertyText(L"ProjectID", L"A1B2");
  const std::wstring projectID = Text(&project, L"ProjectID");
  for (int i = 0; i < 3; ++i) ASSERT_NE(palettes->AddColorCode(0xFF000000u + i), nullptr);
  IMPObject* added = palettes->AddColorCode(0xFF445566);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->AsBO()->GetID(), 40u);
  const std::wstring expected = projectID + L"_Color_40";
  EXPECT_EQ(Text(added->AsPM(), L"ExportID"), expected.substr(0, 16));
  // The other scheme reads the master's through the same number, and holds its own colour.
  TColorCode* darkCode = palettes->PaletteAt(1)->FindCode(40);
  ASSERT_NE(darkCode, nullptr);
  EXPECT_EQ(Text(darkCode, L"FunctionTag"), expected.substr(0, 16));
  EXPECT_EQ(darkCode->GetRGBValue(), 0xFF445566u);
  // An export ID once given is never replaced.
  added->AsPM()->SetPropertyText(L"ExportID", L"Stage Red");
  dynamic_cast<TColorCode*>(added)->EnsureExportID();
  EXPECT_EQ(Text(added->AsPM(), L"FunctionTag"), L"Stage Red");
  // A code whose master palette lacks its number has no master values.
  palettes->PaletteAt(0)->Colors().DeleteObject(palettes->PaletteAt(0)->FindCode(40));
  Bo_ns::TQRBPropertyData value;
  EXPECT_EQ(darkCode->GetMasterColorCode(), nullptr);
  EXPECT_FALSE(darkCode->GetProperty(L"FunctionTag", false)->GetValue(value));
}

TEST(ColorPalette, CheckingCodesRestoresFixedColoursAndCopiesTheMastersUserCodes) {
  PaletteScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  TColorPalettes* palettes = Palettes(project);
  ASSERT_NE(palettes, nullptr);
  TColorPalette* bright = palettes->PaletteAt(0);
  TColorPalette* dark = palettes->PaletteAt(1);
  for (TColorPalette* palette : {bright, dark}) palette->SetColor(16, 0xFF123456);
  bright->CheckColorCodes(0, false);
  dark->CheckColorCodes(0, false);
  EXPECT_EQ(bright->GetColor(16), 0xFFC9D0D4u);  // fixed in the master
  EXPECT_EQ(dark->GetColor(16), 0xFF123456u);    // the user's value stays
  dark->CheckColorCodes(1, true);
  EXPECT_EQ(dark->GetColor(16), 0xFF1C212Du);
  // The master's user code reaches a palette that lacks it, with the master's colour.
  IMPObject* user = palettes->AddColorCode(0xFF0A0B0C);
  ASSERT_NE(user, nullptr);
  const std::uint32_t id = user->AsBO()->GetID();
  dark->Colors().DeleteObject(dark->FindCode(id));
  dark->CheckColorCodes(0, false);
  EXPECT_EQ(dark->GetColor(id), 0xFF0A0B0Cu);
  // A full palette has no free user slot, with 26 codes as with 27.
  while (bright->CountUserColors() < 26) ASSERT_NE(palettes->AddColorCode(0xFF000001), nullptr);
  EXPECT_EQ(bright->GetFreeUserColorCount(), 0u);
  EXPECT_EQ(palettes->AddColorCode(0xFF000002), nullptr);
  ASSERT_NE(dynamic_cast<TColorCode*>(bright->Colors().InsertNew(-1)), nullptr);
  EXPECT_EQ(bright->CountUserColors(), 27u);
  EXPECT_EQ(bright->GetFreeUserColorCount(), 0u);
  // An unknown number sets nothing.
  EXPECT_FALSE(dark->SetColor(12, 0xFF000000));
}

TEST(ColorPalette, OnlyTheMasterStoresNamesOptionsAndExportIDs) {
  PaletteScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  TColorPalettes* palettes = Palettes(project);
  ASSERT_NE(palettes, nullptr);
  auto valueNames = [](Bo_ns::IBlockObject* code) {
    QrbTest::RecordingFilter recorder;
    recorder.Write(L"Code", code);
    return recorder.ValueNames();
  };
  EXPECT_EQ(valueNames(palettes->PaletteAt(1)->FindCode(16)),
            (std::vector<std::wstring>{L"RGBVALUE"}));
  EXPECT_EQ(valueNames(palettes->PaletteAt(0)->FindCode(16)),
            (std::vector<std::wstring>{L"RGBVALUE", L"ObjectLabel", L"Options", L"EXPORTID"}));
}

TEST(ColorPalette, IdentitiesSwatchAndDump) {
  PaletteScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  TColorPalettes* palettes = Palettes(project);
  ASSERT_NE(palettes, nullptr);
  TColorCode* code = palettes->PaletteAt(0)->FindCode(8);
  code->SetPropertyText(L"ExportID", L"");
  const std::string digits = Platform::ToUtf16LE(L"4278190080");
  EXPECT_EQ(code->GetFunctionTagCRC(), Qrbutil_ns::CalcCrc32(digits.data(), digits.size()));
  EXPECT_EQ(palettes->PaletteAt(1)->GetPaletteCRC(), TextIdentity(L"Color_Scheme_2"));
  // The swatch: transparent frame, shaded fill, dark lower right and light upper left edges.
  palettes->PaletteAt(0)->SetColor(5, 0xFF3080FF);
  const Qrbpaint_ns::TRGBAImage& swatch = palettes->PaletteAt(0)->FindCode(5)->GetBitmap();
  ASSERT_EQ(swatch.width, 16);
  EXPECT_EQ(swatch.At(0, 0), 0xFFFF00FFu);
  EXPECT_EQ(swatch.At(8, 8), 0xFF2B73E5u);    // -10 %
  EXPECT_EQ(swatch.At(15, 8), 0xFF2159B2u);   // -30 %
  EXPECT_EQ(swatch.At(8, 1), 0xFF3999FFu);    // +20 %, limited to 255
  palettes->PaletteAt(0)->SetColor(5, 0xFF000000);
  EXPECT_EQ(palettes->PaletteAt(0)->FindCode(5)->GetBitmap().At(8, 8), 0xFF000000u);
  std::vector<std::wstring> lines;
  Platform::DebugCapture previous =
      Platform::SetDebugOutputCapture([&lines](const std::wstring& line) { lines.push_back(line); });
  palettes->DumpPalettes();
  Platform::SetDebugOutputCapture(previous);
  ASSERT_EQ(lines.size(), 32u);
  EXPECT_EQ(lines[0].substr(0, 6), L"#01 - ");
  EXPECT_NE(lines[0].find(L"ID(1) - ID(1) - "), std::wstring::npos) << Platform::ToUtf8(lines[0]);
}

// A file of 8.x had its user colours on 32-37: after loading they sit from 38 on in every
// palette, the references follow, and the built-in codes are back on their numbers.
TEST(ColorPalette, OldUserColourNumbersMoveAndTheChannelColourIsReset) {
  PaletteScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  TColorPalettes* palettes = Palettes(project);
  ASSERT_NE(palettes, nullptr);
  // An 8.x file knew no built-in codes from 32 on: 33 is a user colour there.
  for (std::uint32_t i = 0; i < 2; ++i) {
    TColorPalette* palette = palettes->PaletteAt(i);
    for (std::uint32_t id : {32u, 34u, 35u, 36u}) palette->Colors().DeleteObject(palette->FindCode(id));
    palette->SetColor(33, 0xFF0000AA);
    palette->SetColor(22, 0xFF222222);
  }
  palettes->PaletteAt(0)->FindCode(33)->SetLabel(L"Stage");
  palettes->PaletteAt(0)->FindCode(33)->SetPropertyText(L"ExportID", L"");
  struct Row {
    std::uint32_t version;
    bool moved, channelReset;
  } const rows[] = {{0x08620000, true, true}, {0x09000600, false, true}, {0x09000700, false, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.version));
    TMPProject old(nullptr, BID_Project_Temp, nullptr);
    TColorPalettes* target = Palettes(old);
    ASSERT_NE(target, nullptr);
    Bo_ns::TBlockFilterVersion versions;
    versions.fileVersion = row.version;
    Platform::MemoryStream stream;
    std::unique_ptr<Bo_ns::TBlockFilter> out =
        QrbTest::MakeBlockFilter(QrbTest::BlockFormat::Binary32, &stream, 0);
    *out->GetVersions() = versions;
    ASSERT_LT(out->Write(L"QP6", palettes), 999);
    stream.SetPosition(0);
    ASSERT_LT(QrbTest::MakeBlockFilter(QrbTest::BlockFormat::Binary32, &stream, 0)
                  ->Read(L"QP6", target),
              999);
    // A colour reference to the old user colour follows it. As an open does, a reference pass
    // makes the numbers read count, and the item-ID check is on before the finalising phase.
    Bo_ns::TBlockFilterRefSystem(Bo_ns::BF_MODE_PASS, true).Write(L"Project", &old);
    if (old.AsIR()->IsNoIDCheck()) old.AsIR()->SetNoIDCheck(false);
    TColorRef stage(&old, nullptr);
    stage.SetPropertyUInt32(L"__color_idx", 33);
    old.RunAfterLoadProcs(plsFinalize);
    EXPECT_EQ(stage.GetPropertyUInt32(L"__color_idx"), row.moved ? 38u : 33u);
    for (std::uint32_t i = 0; i < 2; ++i) {
      TColorPalette* palette = target->PaletteAt(i);
      EXPECT_EQ(palette->GetColor(38) == 0xFF0000AA, row.moved) << i;
      // Code 33 is the built-in "TFTPPMBottom" again, made with the bright value in every
      // palette; an existing one takes it where the colour is fixed (the master).
      const bool builtIn = row.moved || (row.channelReset && i == 0);
      EXPECT_EQ(palette->GetColor(33), builtIn ? 0xFF2F9A31u : 0xFF0000AAu);
      EXPECT_EQ(palette->GetColor(22),
                row.channelReset ? (i ? 0xFF808080u : 0xFFFFFFFFu) : 0xFF222222u);
    }
    if (row.moved) {
      EXPECT_EQ(target->PaletteAt(0)->FindCode(38)->GetLabel()->GetText(), L"Stage");
      EXPECT_EQ(Text(target->PaletteAt(0)->FindCode(33), L"ExportID"), L"TFTPPMBottom");
      EXPECT_FALSE(Text(target->PaletteAt(0)->FindCode(38), L"ExportID").empty());
    }
  }
}

// Two passes through the import's control: the analysis changes nothing; the import uses the
// equal code, adds the new one in every palette and takes an equal palette as it is.
TEST(ColorPalette, ImportingPalettesInTwoPassesUsesEqualCodesAndAddsNewOnes) {
  PaletteScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  TMPProject other(nullptr, BID_Project_Temp, nullptr);
  TColorPalettes* palettes = Palettes(project);
  TColorPalettes* source = Palettes(other);
  ASSERT_TRUE(palettes && source);
  IMPObject* foreign = source->AddColorCode(0xFF0F0F0F);
  ASSERT_NE(foreign, nullptr);
  foreign->AsPM()->SetPropertyText(L"ExportID", L"Foreign");
  source->PaletteAt(1)->SetColor(17, 0xFF777777);
  TScriptedImport control;
  control.planned[TFT_IMPORT_PALETTE << 16 | 0] = TFT_IMPORT_USE_EQUAL;
  for (int pass : {0, 1}) {
    control.pass = pass;
    palettes->ImportPalettes(source, &control);
    if (pass == 0) {
      EXPECT_EQ(palettes->PaletteAt(0)->Colors().Size(), 32u);
      EXPECT_EQ(control.results[TFT_IMPORT_COLOR_CODE << 16 | 37].first, TFT_IMPORT_ADD);
    }
  }
  EXPECT_EQ(control.results[TFT_IMPORT_PALETTE << 16 | 0].first, TFT_IMPORT_USE_EQUAL);
  EXPECT_EQ(control.results[TFT_IMPORT_COLOR_CODE << 16 | 16].first, TFT_IMPORT_USE_EQUAL);
  EXPECT_EQ(control.results[TFT_IMPORT_COLOR_CODE << 16 | 16].second,
            palettes->PaletteAt(0)->FindCode(16));
  auto added = control.results[TFT_IMPORT_COLOR_CODE << 16 | 37];
  EXPECT_EQ(added.first, TFT_IMPORT_ADD);
  ASSERT_NE(added.second, nullptr);
  EXPECT_EQ(Text(added.second->AsPM(), L"FunctionTag"), L"Foreign");
  for (std::uint32_t i = 0; i < 2; ++i) EXPECT_EQ(palettes->PaletteAt(i)->GetColor(37), 0xFF0F0F0Fu);
  // A palette not planned is not imported; none was added.
  EXPECT_EQ(palettes->Size(), 2u);

  // A full palette still takes a match; a new code is refused.
  while (palettes->PaletteAt(0)->GetFreeUserColorCount() > 0)
    ASSERT_NE(palettes->AddColorCode(0xFF000100u + palettes->PaletteAt(0)->CountUserColors()),
              nullptr);
  IMPObject* second = source->AddColorCode(0xFF0E0E0E);
  ASSERT_NE(second, nullptr);
  TScriptedImport full;
  full.pass = 1;
  palettes->PaletteAt(0)->ImportColors(source->PaletteAt(0), &full);
  EXPECT_EQ(full.results[TFT_IMPORT_COLOR_CODE << 16 | 37].first, TFT_IMPORT_USE_EQUAL);
  EXPECT_EQ(full.results[TFT_IMPORT_COLOR_CODE << 16 | 38].first, TFT_IMPORT_REFUSE);
  EXPECT_EQ(full.results[TFT_IMPORT_COLOR_CODE << 16 | 38].second, nullptr);
}

TEST(ColorRef, AReferenceIsOneByteWithItsColourCodeAndFlashBit) {
  PaletteScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  TColorRef plain(&project, nullptr);
  EXPECT_EQ(plain.GetData(), 0x0F);
  EXPECT_EQ(plain.GetPropertyUInt32(L"__color_idx"), 15u);
  EXPECT_EQ(plain.GetPropertyUInt32(L"flash"), 0u);
  plain.SetPropertyUInt32(L"flash", 1);
  plain.SetPropertyUInt32(L"__color_idx", 2);
  EXPECT_EQ(plain.GetData(), 0x82);
  std::unique_ptr<Bo_ns::IQRBClass> copy(plain.Clone());
  auto* cloned = dynamic_cast<TColorRef*>(copy.get());
  ASSERT_NE(cloned, nullptr);
  EXPECT_EQ(cloned->GetData(), 0x82);
  // Stored as one byte "Data", read back into every view of it.
  QrbTest::RecordingFilter recorder;
  recorder.Write(L"Ref", &plain);
  EXPECT_EQ(recorder.ValueNames(), (std::vector<std::wstring>{L"Data"}));
  TColorRef back(&project, nullptr);
  QrbTest::RecordingFilter replay(recorder.Ops());
  replay.Read(L"Ref", &back);
  EXPECT_EQ(back.GetData(), 0x82);
  EXPECT_EQ(back.GetPropertyUInt32(L"__color_idx"), 2u);
  // A value text without ':' is the string evaluator's: the whole byte.
  Bo_ns::TQRBClassInfo info(&CLSID_TColorRef,
                            Bo_ns::TQRBVarParam(Bo_ns::TQRBPropertyData(std::uint32_t{0}),
                                                Bo_ns::TQRBPropertyData(L"133"), Bo_ns::TQRBPropertyData(L"")));
  TColorRef valued(&project, &info);
  EXPECT_EQ(valued.GetData(), 133);
  // A text with ':' is a statement list for the expression parser.
  Bo_ns::TQRBClassInfo statements(
      &CLSID_TColorRef, Bo_ns::TQRBVarParam(Bo_ns::TQRBPropertyData(std::uint32_t{0}),
                                            Bo_ns::TQRBPropertyData(L"$__color_idx:1;$flash:1"),
                                            Bo_ns::TQRBPropertyData(L"")));
  TColorRef flashing(&project, &statements);
  EXPECT_EQ(flashing.GetData(), 0x81);
  std::unique_ptr<Bo_ns::IQRBClass> twin(flashing.Clone());
  ASSERT_NE(dynamic_cast<TColorRef*>(twin.get()), nullptr);
  EXPECT_EQ(dynamic_cast<TColorRef*>(twin.get())->GetData(), 0x81);
}

// What a colour-code reference answers through the item register: the code it finds, that
// code's palette and colour, and whether the code counts the reference among its references.
struct Resolved {
  Bo_ns::IBlockObject* palette = nullptr;
  std::uint32_t rgb = 0;
  std::wstring text;
  bool counted = false;
};

Resolved Resolve(Bo_ns::IItemIDRefBase* reference) {
  Resolved out;
  Bo_ns::IItemIDProvider* provider = reference->GetProvider(nullptr);
  auto* code = dynamic_cast<TColorCode*>(provider ? provider->GetOwner() : nullptr);
  if (!code) return out;
  out.palette = code->GetParent() ? code->GetParent()->GetParent() : nullptr;
  out.rgb = code->GetRGBValue();
  out.text = provider->GetIDText(nullptr);
  Bo_ns::TRegisteredValues references;
  provider->GetReferences(references, nullptr);
  out.counted = references.count(reference->AsRegisteredValue()) != 0;
  return out;
}

// References made before a switch of the preview palette answer from the new one: the code,
// its colour and the code's own list of references (by which renumbering moves them).
TEST(ColorPalette, ColourCodeReferencesFollowThePreviewPalette) {
  PaletteScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  TColorPalettes* palettes = Palettes(project);
  ASSERT_NE(palettes, nullptr);
  IGlobalData* global = project.GetGlobalData();
  TColorPalette* bright = palettes->PaletteAt(0);
  TColorPalette* dark = palettes->PaletteAt(1);
  IMPObject* user = palettes->AddColorCode(0xFF112233);
  ASSERT_NE(user, nullptr);
  user->AsPM()->SetPropertyText(L"Label", L"Stage");
  dark->SetColor(37, 0xFF445566);
  // The talkback idle colour and a reference of our own, both made while "QRB Dark" previews.
  TColorRef idle(&project, nullptr);
  idle.SetPropertyUInt32(L"__color_idx", 16);
  auto* idleCode = dynamic_cast<Bo_ns::IItemIDRefBase*>(idle.GetPropertyObject(L"__color_idx"));
  ASSERT_NE(idleCode, nullptr);
  TColorRef stage(&project, nullptr);
  stage.SetPropertyUInt32(L"__color_idx", 37);
  auto* stageCode = dynamic_cast<Bo_ns::IItemIDRefBase*>(stage.GetPropertyObject(L"__color_idx"));
  ASSERT_NE(stageCode, nullptr);
  ASSERT_EQ(global->FindChildByName(L"TFTPreviewPalette"), dark);

  struct Step {
    const char* what;
    std::function<void()> act;
    Bo_ns::IBlockObject* preview;
    std::uint32_t background, stageRGB;
  } const steps[] = {
      {"made", [] {}, dark, 0xFF1C212D, 0xFF445566},
      {"bright chosen", [&] { global->AsPM()->SetPropertyUInt32(L"TFTPreviewPalette", 0); }, bright,
       0xFFC9D0D4, 0xFF112233},
      {"dark again", [&] { global->AsPM()->SetPropertyUInt32(L"TFTPreviewPalette", 1); }, dark,
       0xFF1C212D, 0xFF445566},
      // No palette given: the master.
      {"none given", [&] { palettes->SetPreviewPalette(nullptr); }, bright, 0xFFC9D0D4, 0xFF112233},
      {"dark directly", [&] { palettes->SetPreviewPalette(dark->GetItemIDProvider()); }, dark,
       0xFF1C212D, 0xFF445566},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(global->FindChildByName(L"TFTPreviewPalette"), step.preview);
    const Resolved background = Resolve(idleCode);
    EXPECT_EQ(background.palette, step.preview);
    EXPECT_EQ(background.rgb, step.background);
    EXPECT_TRUE(background.counted);
    const Resolved own = Resolve(stageCode);
    EXPECT_EQ(own.palette, step.preview);
    EXPECT_EQ(own.rgb, step.stageRGB);
    EXPECT_EQ(own.text, L"Stage");
    EXPECT_TRUE(own.counted);
    // The code of the other palette no longer counts the reference.
    TColorPalette* other = step.preview == bright ? dark : bright;
    Bo_ns::TRegisteredValues elsewhere;
    other->FindCode(37)->GetItemIDProvider()->GetReferences(elsewhere, nullptr);
    EXPECT_EQ(elsewhere.count(stageCode->AsRegisteredValue()), 0u);
  }

  // A renumbered code takes the references of the preview along.
  palettes->PaletteAt(1)->FindCode(37)->GetItemIDProvider()->ChangeID(40);
  palettes->PaletteAt(0)->FindCode(37)->GetItemIDProvider()->ChangeID(40);
  EXPECT_EQ(stage.GetPropertyUInt32(L"__color_idx"), 40u);
  EXPECT_EQ(Resolve(stageCode).rgb, 0xFF445566u);

  // The preview palette deleted: the master takes over.
  palettes->DeleteObject(dark);
  ASSERT_EQ(palettes->Size(), 1u);
  EXPECT_EQ(global->FindChildByName(L"TFTPreviewPalette"), bright);
  const Resolved after = Resolve(stageCode);
  EXPECT_EQ(after.palette, bright);
  EXPECT_EQ(after.rgb, 0xFF112233u);
  EXPECT_TRUE(after.counted);
  EXPECT_EQ(Resolve(idleCode).rgb, 0xFFC9D0D4u);
  // A palette added afterwards at the freed number does not become the preview by itself.
  ASSERT_NE(palettes->InsertNew(-1), nullptr);
  EXPECT_EQ(global->FindChildByName(L"TFTPreviewPalette"), bright);
}

// A project read back previews the palette it was saved with, in every block format.
TEST(ColorPalette, AReadProjectPreviewsThePaletteItWasSavedWith) {
  PaletteScope scope;
  for (std::uint32_t number : {0u, 1u}) {
    TMPProject project(nullptr, BID_Project_Temp, nullptr);
    project.GetGlobalData()->AsPM()->SetPropertyUInt32(L"TFTPreviewPalette", number);
    for (QrbTest::BlockFormat format : QrbTest::kBlockFormats) {
      SCOPED_TRACE(std::to_string(number) + " in format " + std::to_string(static_cast<int>(format)));
      Platform::MemoryStream stream;
      ASSERT_LT(QrbTest::MakeBlockFilter(format, &stream, 0)->Write(L"QP9", &project), 999);
      stream.SetPosition(0);
      TMPProject back(nullptr, BID_Project_Temp, nullptr);
      ASSERT_LT(QrbTest::MakeBlockFilter(format, &stream, 0)->Read(L"QP9", &back), 999);
      Bo_ns::IBlockObject* preview = back.GetGlobalData()->FindChildByName(L"TFTPreviewPalette");
      ASSERT_NE(preview, nullptr);
      EXPECT_EQ(preview->GetID(), number);
      EXPECT_EQ(preview->GetParent(),
                dynamic_cast<Bo_ns::IBlockObject*>(back.GetGlobalData()->GetColorPalettes()));
    }
  }
}

// The colour-code editor of the sample database: the name only for codes without a fixed
// name, the colour only where it may be edited in that palette, always the export ID, the
// preferred flag and its note.
TEST(ColorPalette, TheCodeEditorShowsNameAndColourOnlyWhereTheyMayChange) {
  PaletteScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  TColorPalettes* palettes = Palettes(project);
  ASSERT_NE(palettes, nullptr);
  ASSERT_NE(palettes->AddColorCode(0xFF112233), nullptr);
  struct Row {
    std::uint32_t palette, id;
    bool label, colour;
  } const rows[] = {
      {0, 22, false, true}, {0, 20, false, false}, {1, 20, false, true},
      {1, 5, false, false}, {0, 37, true, true},   {1, 37, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.palette) + "/" + std::to_string(row.id));
    TColorCode* code = palettes->PaletteAt(row.palette)->FindCode(row.id);
    ASSERT_NE(code, nullptr);
    const QrbTest::TEditorsShown shown =
        QrbTest::FrameEditorsShown(L"CLASS_MP5_COLORCODE", L"GENERIC_GUI_FRAME", code);
    const QrbTest::TEditorsShown expected = {
        {L"LabelEdit Label", row.label},         {L"ColorDialog RGBValue", row.colour},
        {L"Button RGBValue", row.colour},        {L"LabelEdit FunctionTag", true},
        {L"CheckBox Preferred", true},           {L"Icon INFO", true},
        {L"InfoText STR_NOTE_PREFERRED_COLOR", true}};
    EXPECT_EQ(shown, expected);
  }
  Hwinfo_ns::IHWInfoDB* db = GetModelHWInfoDB();
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(db->GetText(L"STR_NOTE_PREFERRED_COLOR"),
            L"Preferred colors can be selected more comfortable.\n"
            L"Up to 5 colors are presented this way (including 'off' color)");
}

}  // namespace ColorPaletteCase

namespace ColorPaletteCase {

// Both schemes with a user colour come back from every block format: colours in both, names,
// preferred flags and export IDs from the master.
TEST(ColorPalette, ThePalettesSurviveEveryBlockFormat) {
  PaletteScope scope;
  TMPProject project(nullptr, BID_Project_Temp, nullptr);
  TColorPalettes* palettes = Palettes(project);
  ASSERT_NE(palettes, nullptr);
  IMPObject* user = palettes->AddColorCode(0xFF3A5F0B);
  ASSERT_NE(user, nullptr);
  user->AsPM()->SetPropertyText(L"Label", L"Moss");
  palettes->PaletteAt(1)->SetColor(16, 0xFF101418);
  // The JSON form carries no block IDs: there the codes are compared by their order, and the
  // other palettes by their colours only, as their names are found by number.
  auto record = [](TColorPalettes* all, bool withIDs) {
    std::wstring text;
    for (std::uint32_t i = 0; i < all->Size(); ++i) {
      TColorPalette* palette = all->PaletteAt(i);
      text += Text(palette, L"Label") + L"/" + Text(palette, L"ExportID") + L"\n";
      for (std::uint32_t c = 0; c < palette->Colors().Size(); ++c) {
        auto* code = dynamic_cast<TColorCode*>(palette->Colors().TBOBaseVector::GetByIndex(c));
        if (withIDs || i == 0)
          text += Platform::FormatW(L" %u %08x %s %s %u\n", withIDs ? code->GetID() : c,
                                    code->GetRGBValue(), code->GetLabel()->GetText().c_str(),
                                    Text(code, L"FunctionTag").c_str(),
                                    code->GetPropertyUInt32(L"Preferred"));
        else
          text += Platform::FormatW(L" %08x\n", code->GetRGBValue());
      }
    }
    return text;
  };
  const std::wstring written = record(palettes, true);
  const std::wstring writtenByOrder = record(palettes, false);
  for (QrbTest::BlockFormat format : QrbTest::kBlockFormats) {
    SCOPED_TRACE(static_cast<int>(format));
    Platform::MemoryStream stream;
    ASSERT_LT(QrbTest::MakeBlockFilter(format, &stream, 0)->Write(L"QP6", palettes), 999);
    stream.SetPosition(0);
    TMPProject other(nullptr, BID_Project_Temp, nullptr);
    TColorPalettes* back = Palettes(other);
    std::unique_ptr<Bo_ns::TBlockFilter> in = QrbTest::MakeBlockFilter(format, &stream, 0);
    EXPECT_EQ(in->Read(L"QP6", back), 0);
    std::wstring messages;
    in->GetMessagesText(messages);
    const bool json = format == QrbTest::BlockFormat::JSON;
    EXPECT_EQ(Platform::ToUtf8(record(back, !json)), Platform::ToUtf8(json ? writtenByOrder : written))
        << Platform::ToUtf8(messages);
  }
}

}  // namespace ColorPaletteCase
