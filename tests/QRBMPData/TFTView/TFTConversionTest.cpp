// TFT data of streams older than 8.99.0.0 and 9.0.2.0 on a real device of the built-in sample
// database: the old master and fader views of a version-8 scheme, the thirty button references
// of the flexible keys, and the fader displays of the device's TFT units.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/ExpressionEvaluator.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/TFTView/TFTContainerType.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTConversion.h"
#include "QRBMPData/TFTView/TFTFlexKeyPos.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "services/ParserEvaluator.h"
#include "support/SampleNetDevice.h"

using namespace Mpd_ns;
using Bo_ns::IBOBaseVector;

namespace {

struct TConversionEvaluatorScope {
  // Every test here creates this scope ahead of its sample device, since the element types need
  // the evaluator for their start values, and the reverse order of destruction keeps it set until
  // the device is gone.
  TConversionEvaluatorScope()
      : previous(Bo_ns::SetExpressionEvaluator(&Qrbparser::ParserExpressionEvaluator())) {}
  ~TConversionEvaluatorScope() { Bo_ns::SetExpressionEvaluator(previous); }
  Bo_ns::IQRBExpressionEvaluator* previous;
};

constexpr std::uint32_t kVersion8 = 0x08320000;  // 8.50.0.0
constexpr std::uint32_t kVersion9 = 0x09010001;

// Passes null through for a missing device or a scheme of another class; the scheme belongs to the
// device and must not be deleted by the caller.
TTFTScheme* ConvSchemeOf(IBaseDevice* device) {
  return device ? dynamic_cast<TTFTScheme*>(device->GetTFTScheme()) : nullptr;
}

TTFTView* ConvView(TTFTScheme* scheme, const wchar_t* label) {
  auto* view = dynamic_cast<TTFTView*>(scheme->AddView());
  if (view) view->SetLabel(label);
  return view;
}

TTFTControl* ConvAdd(TTFTView* view, std::uint16_t type, std::int32_t left, std::int32_t top,
                     std::int32_t width, std::int32_t height) {
  return dynamic_cast<TTFTControl*>(
      view->AddControl(type, TTFTRect{left, top, left + width, top + height}, -1));
}

// The scheme written as a file of the given version: the version-parametrised writer of the
// fixtures, as no files of older programs exist.
std::vector<std::uint8_t> ConvWrittenAt(std::uint32_t version, Bo_ns::IBlockObject* object) {
  Platform::MemoryStream stream;
  Bo_ns::TBlockFilterVersion versions;
  // The version given to the filter decides the form of the stream. The same object can thus be
  // written once as old data and once as current data.
  versions.fileVersion = version;
  Bo_ns::TBinaryFilter32(&stream, 0, &versions).Write(L"QX9", object);
  return stream.Bytes();
}

// The version has to be the one the bytes were written with, as both sides take the layout from
// it. A failed read is reported, but the test goes on, so the comparisons after it may fail as
// well.
void ConvReadAt(std::uint32_t version, const std::vector<std::uint8_t>& bytes,
                Bo_ns::IBlockObject* object) {
  Platform::MemoryStream stream(bytes);
  Bo_ns::TBlockFilterVersion versions;
  versions.fileVersion = version;
  EXPECT_LT(Bo_ns::TBinaryFilter32(&stream, 0, &versions).Read(L"QX9", object),
            Bo_ns::BF_FIRST_ERROR);
}

// Puts all types into one text, so a single comparison covers their number, order and values. A
// scheme without types gives an empty text.
std::wstring ConvTypes(TTFTScheme* scheme) {
  std::wstring text;
  IBOBaseVector* types = scheme->GetContainerTypes();
  for (std::uint32_t i = 0; i < types->Size(); ++i) {
    auto* type = dynamic_cast<TTFTContainerType*>(types->GetByIndex(i));
    text += Platform::FormatW(L"[type %u size %u intention %u]", type->GetID(),
                              type->GetPropertyUInt32(L"Size"), type->GetPropertyUInt32(L"Intention"));
  }
  return text;
}

// Does the same for the views. ConvertMode is included because it shows which views still wait for
// their conversion.
std::wstring ConvViews(TTFTScheme* scheme) {
  std::wstring text;
  IBOBaseVector* views = scheme->GetViews();
  for (std::uint32_t i = 0; i < views->Size(); ++i) {
    auto* view = dynamic_cast<TTFTView*>(views->GetByIndex(i));
    text += Platform::FormatW(L"[%s type %u convert %u]", view->GetName().c_str(),
                              view->GetViewType(), view->GetPropertyUInt32(L"ConvertMode"));
  }
  return text;
}

// Adds an 8-bit property of the unit's own that the conversion reads.
void ConvSetUnitByte(IIOUnit* unit, const wchar_t* name, std::uint8_t value) {
  Bo_ns::IQRBPropertyManager* pm = unit->AsMPO()->AsPM();
  if (!pm->HasProperty(name, false)) {
    // The description points to its type by a raw pointer, so both must outlive this call. The
    // static vectors keep them until the program ends, and when a vector grows only the smart
    // pointers move, not the objects they own.
    static std::vector<std::unique_ptr<Bo_ns::ttyp>> types;
    static std::vector<std::unique_ptr<Bo_ns::TQRBPropertyInfoTypesEx>> descriptions;
    types.push_back(std::make_unique<Bo_ns::ttyp>(Bo_ns::VT_UI1, std::uint8_t{0}, std::uint8_t{0},
                                                  std::uint8_t{255}));
    descriptions.push_back(std::make_unique<Bo_ns::TQRBPropertyInfoTypesEx>(
        name, types.back().get(), &Bo_ns::tstorValue, &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain));
    pm->AddProperty(*descriptions.back(), Bo_ns::PROP_GROUP_FIXED_NAME);
  }
  pm->SetPropertyUInt8(name, value);
  // A failed assertion leaves only this helper, not the test that called it; that test carries on
  // with a failure recorded.
  ASSERT_EQ(pm->GetPropertyUInt8(name), value);
}

}  // namespace

TEST(TFTConversion, AVersion8SchemeGetsItsFaderTypeAFreeMasterViewAndLosesTheDefaultType) {
  TConversionEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TTFTScheme* old = ConvSchemeOf(s.AddSampleDevice(L"Old"));
  ASSERT_NE(old, nullptr);
  TTFTView* master = ConvView(old, L"Master");
  TTFTView* fader = ConvView(old, L"Fader");
  TTFTView* empty = ConvView(old, L"Empty fader");
  ASSERT_TRUE(master && fader && empty);
  // The old view kinds: 1 master, 0 fader.
  ASSERT_EQ(master->SetPropertyUInt8(L"viewtype", 1), 1);
  ASSERT_EQ(fader->SetPropertyUInt8(L"viewtype", 0), 1);
  ASSERT_EQ(empty->SetPropertyUInt8(L"viewtype", 0), 1);
  // The design type comes back as the size of the new fader type. Both fader views get the same 5,
  // so it can be followed through the conversion.
  ASSERT_EQ(fader->SetPropertyUInt8(L"DesignType", 5), 1);
  ASSERT_EQ(empty->SetPropertyUInt8(L"DesignType", 5), 1);
  // Only these two views get an element. The third stays empty, to show that an empty fader view
  // is given no container type.
  ASSERT_NE(ConvAdd(master, TFT_ELEM_BUTTON, 0, 0, 20, 10), nullptr);
  ASSERT_NE(ConvAdd(fader, TFT_ELEM_BUTTON, 0, 0, 20, 10), nullptr);

  // The stream is read into a second device, so that what is found there comes from the stream and
  // not from the views set up above.
  TTFTScheme* read = ConvSchemeOf(s.AddSampleDevice(L"Read"));
  ASSERT_NE(read, nullptr);
  ConvReadAt(kVersion8, ConvWrittenAt(kVersion8, old), read);
  // While the rest is read, the old master views name the central type 1.
  EXPECT_EQ(ConvTypes(read), L"[type 1 size 0 intention 1]");
  // Right after the read, the views still carry their old kinds, and a ConvertMode of 1 marks each
  // as not yet converted.
  EXPECT_EQ(ConvViews(read),
            L"[Master type 1 convert 1][Fader type 0 convert 1][Empty fader type 0 convert 1]");

  // The conversion is completed by the procedures that run after loading, not by the read itself.
  // Until this call the scheme is in the intermediate state checked above.
  s.Project()->RunAfterLoadProcs(plsFixing);
  // The master view has moved from type 1 to 255, so no view names type 1 any longer and it is
  // removed. What remains is the fader type, with its size 5 taken from the design type.
  EXPECT_EQ(ConvTypes(read), L"[type 2 size 5 intention 0]");
  EXPECT_EQ(ConvViews(read),
            L"[Master type 255 convert 0][Fader type 2 convert 0][Empty fader type 255 convert 0]");
}

TEST(TFTConversion, ADefaultTypeThatAViewStillNamesStays) {
  TConversionEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TTFTScheme* old = ConvSchemeOf(s.AddSampleDevice(L"Old"));
  TTFTView* other = ConvView(old, L"Other kind");
  ASSERT_NE(other, nullptr);
  // As an old view kind, 1 means master, and it is also the ID of the default type. This is what
  // ties the view to that type after the read.
  ASSERT_EQ(other->SetPropertyUInt8(L"viewtype", 1), 1);
  ASSERT_NE(ConvAdd(other, TFT_ELEM_BUTTON, 0, 0, 20, 10), nullptr);
  TTFTScheme* read = ConvSchemeOf(s.AddSampleDevice(L"Read"));
  // The procedures that follow loading are left out in this test, so the view keeps naming type 1
  // when the removal is tried.
  ConvReadAt(kVersion8, ConvWrittenAt(kVersion8, old), read);
  auto* view = dynamic_cast<TTFTView*>(read->GetViews()->GetByIndex(0));
  ASSERT_NE(view, nullptr);
  // Before its conversion the master view names type 1, which is then kept.
  RemoveUnusedDefaultTFTContainerType(read);
  EXPECT_EQ(ConvTypes(read), L"[type 1 size 0 intention 1]");
  // A current stream brings no default type.
  TTFTScheme* current = ConvSchemeOf(s.AddSampleDevice(L"Current"));
  // The same scheme as before, written and read as version 9; only the version differs between the
  // two results.
  ConvReadAt(kVersion9, ConvWrittenAt(kVersion9, old), current);
  EXPECT_EQ(ConvTypes(current), L"");
  // The 1 is kept as it was stored and the view is not marked for conversion, even though this
  // scheme has no type with that ID.
  EXPECT_EQ(ConvViews(current), L"[Other kind type 1 convert 0]");
}

TEST(TFTConversion, SetButtonReferencesBecomeFlexibleKeyPositionsOfTheirIndex) {
  TConversionEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TTFTScheme* scheme = ConvSchemeOf(s.AddSampleDevice());
  TTFTView* view = ConvView(scheme, L"Keys");
  ASSERT_NE(view, nullptr);
  TTFTControl* a = ConvAdd(view, TFT_ELEM_BUTTON, 0, 0, 20, 10);
  TTFTControl* b = ConvAdd(view, TFT_ELEM_BUTTON, 0, 20, 20, 10);
  ASSERT_TRUE(a && b);
  const std::uint32_t aID = a->GetItemIDProvider()->GetID();
  const std::uint32_t bID = b->GetItemIDProvider()->GetID();
  Bo_ns::IQRBPropertyManager* refs = view->GetFlexKeyButtonRefs()->AsPM();
  // Looks for the last of the thirty references, to be sure the whole row is there before single
  // ones are filled.
  ASSERT_TRUE(refs->HasProperty(L"FKPos30", false));
  // As a file of 9.0.1 gives them: two references set, the others empty or never stored.
  Bo_ns::IItemIDRefBase* first = GetItemIDRef(refs, L"FKPos1");
  Bo_ns::IItemIDRefBase* third = GetItemIDRef(refs, L"FKPos3");
  ASSERT_TRUE(first && third);
  first->SetID(aID, false);
  third->SetID(bID, false);
  // An explicit 0 stands for an empty reference, next to the others that were never given a value.
  // Neither kind may produce a position.
  refs->SetPropertyUInt32(L"FKPos2", 0);

  ConvertTFTFlexKeyButtonRefs(view);
  std::wstring positions;
  IBOBaseVector* infos = view->GetFlexKeyPosInfos();
  for (std::uint32_t i = 0; i < infos->Size(); ++i) {
    auto* position = dynamic_cast<TTFTFlexKeyPosInfo*>(infos->GetByIndex(i));
    std::uint32_t element = 0;
    const bool bound = position->GetBoundElement(element);
    // A position without an element shows as a dash and one bound to a foreign element as a
    // question mark, so a wrong result can be read from the text.
    positions += Platform::FormatW(L"[%u %s]", position->GetID(),
                                   !bound ? L"-" : element == aID ? L"a" : element == bID ? L"b" : L"?");
  }
  // The position's ID is the reference's number less one: FKPos1 gives 0 and FKPos3 gives 2. The
  // empty FKPos2 leaves a gap; later positions do not move up.
  EXPECT_EQ(positions, L"[0 a][2 b]");
  // The references themselves stay.
  EXPECT_EQ(refs->GetPropertyUInt32(L"FKPos1"), aID);
}

TEST(TFTConversion, TheFaderDisplaysOfTheTFTUnitsBecomeOneMasterViewOfContainerStrips) {
  TConversionEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice(L"Hall");
  TTFTScheme* scheme = ConvSchemeOf(device);
  ASSERT_NE(scheme, nullptr);
  IIOUnit* central = device->GetIOUnit(23);
  ASSERT_NE(central, nullptr);
  // The sample's centre drives no fader strips; a TFT fader unit of an old file does.
  ConvSetUnitByte(central, L"PFader", 0);

  // Data of 8.99.0.0 or later is not converted.
  EXPECT_EQ(ConvertTFTFaderUnits(nullptr), 0u);
  scheme->HWInfoUpdate(0x08630000, kVersion9);
  EXPECT_EQ(scheme->GetViews()->Size(), 0u);

  // Now the old version is given, and the hardware update runs the conversion by itself.
  scheme->HWInfoUpdate(kVersion8, kVersion9);
  ASSERT_EQ(scheme->GetViews()->Size(), 1u);
  auto* master = dynamic_cast<TTFTView*>(scheme->GetViews()->GetByIndex(0));
  // The sample's centre has 160 x 120 cells; no strip count: 4 strips.
  EXPECT_EQ(master->GetName(), L"MF_160x120_4");
  EXPECT_EQ(master->GetViewType(), TFT_VIEWTYPE_NONE);
  std::wstring strips;
  IBOBaseVector* controls = master->GetControls();
  for (std::uint32_t i = 0; i < controls->Size(); ++i) {
    auto* element = dynamic_cast<TTFTControl*>(controls->GetByIndex(i));
    const TTFTRect rect = element->GetRect(2);
    auto* type = dynamic_cast<TTFTContainerType*>(
        scheme->GetContainerTypes()->GetByID(element->GetPropertyUInt32(L"ContainerTypeID")));
    // A container whose type is not in the scheme shows an intention of -1, which no expected text
    // contains.
    strips += Platform::FormatW(L"[%u %d,%d-%d,%d offset %u %s intention %d]",
                                element->GetElemType(), rect.left, rect.top, rect.right,
                                rect.bottom, element->GetPropertyUInt32(L"FaderOffset"),
                                element->GetPropertyText(L"label", nullptr, L"").c_str(),
                                type ? static_cast<int>(type->GetPropertyUInt32(L"Intention")) : -1);
  }
  const std::wstring name = central->GetUnitName();
  // Four strips share the 160 columns, 160 / 4 = 40 each, at the full height of 120. Each strip's
  // number is its fader offset and also appears in its label, followed by the unit's name.
  EXPECT_EQ(strips, Platform::FormatW(L"[28 0,0-40,120 offset 0 FC_0_%s intention 0]"
                                      L"[28 40,0-80,120 offset 1 FC_1_%s intention 0]"
                                      L"[28 80,0-120,120 offset 2 FC_2_%s intention 0]"
                                      L"[28 120,0-160,120 offset 3 FC_3_%s intention 0]",
                                      name.c_str(), name.c_str(), name.c_str(), name.c_str()));
  EXPECT_EQ(central->AsMPO()->AsPM()->GetPropertyUInt32(L"DefaultView"), master->GetID());

  // A second pass finds that master view and makes none.
  central->AsMPO()->AsPM()->SetPropertyUInt32(L"DefaultView", 0);
  // The return value counts the units handled, not the views made: it is 1 again although the
  // existing view is reused.
  EXPECT_EQ(ConvertTFTFaderUnits(scheme), 1u);
  EXPECT_EQ(scheme->GetViews()->Size(), 1u);
  EXPECT_EQ(central->AsMPO()->AsPM()->GetPropertyUInt32(L"DefaultView"), master->GetID());
}

TEST(TFTConversion, AUnitWithoutFaderOrWithoutStripsIsNotConverted) {
  TConversionEvaluatorScope evaluator;
  // Each row changes one property of an otherwise convertible unit. PFader converts up to 251 and
  // not from 252 on; a strip count of 0 means no strips, unlike a missing count, which gives 4.
  const struct {
    const wchar_t* name;
    std::uint8_t value;
    std::uint32_t converted;
    const wchar_t* label;
  } rows[] = {
      {L"PFader", 251, 1, L"MF_160x120_4"},
      {L"PFader", 252, 0, nullptr},
      {L"PFader", 255, 0, nullptr},
      {L"TFTFaderStrips", 2, 1, L"MF_160x120_2"},
      {L"TFTFaderStrips", 0, 0, nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Platform::ToUtf8(row.name) + " " + std::to_string(row.value));
    // A fresh project for each row, since a conversion leaves a view in the scheme that the next
    // row would find and reuse.
    QrbTest::SampleNetDeviceScope s;
    TNetDevice* device = s.AddSampleDevice(L"Hall");
    TTFTScheme* scheme = ConvSchemeOf(device);
    IIOUnit* central = device->GetIOUnit(23);
    ASSERT_TRUE(scheme && central);
    // Makes the unit convertible first. The PFader rows then overwrite this value, while the strip
    // rows keep it and so test the strip count alone.
    ConvSetUnitByte(central, L"PFader", 0);
    ConvSetUnitByte(central, row.name, row.value);
    EXPECT_EQ(ConvertTFTFaderUnits(scheme), row.converted);
    // One unit gives one master view, so the same number serves for the return value and for the
    // views in the scheme.
    ASSERT_EQ(scheme->GetViews()->Size(), row.converted);
    if (row.label) {
      EXPECT_EQ(dynamic_cast<TTFTView*>(scheme->GetViews()->GetByIndex(0))->GetName(), row.label);
    }
  }
}
