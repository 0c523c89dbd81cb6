// The TFT scheme of a real device of the built-in sample database: its day names, container
// types, views with elements, click order and flexible key positions, streamed in every block
// format and in older versions, and the rules that keep views, types and elements consistent.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Components/Controls/QRBPaint/QRBBitmap.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ExpressionEvaluator.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/TFTView/TFTContainerType.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTFlexKeyPos.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "services/ParserEvaluator.h"
#include "support/BlockFormats.h"
#include "support/SampleNetDevice.h"
#include "support/ScratchFolder.h"

using namespace Mpd_ns;
using Bo_ns::IQRBPropertyManager;

namespace {

// The program's evaluator gives the element types' numeric values their start values, which
// the elements' geometry rules fit to.
struct TModelEvaluatorScope {
  // Keeps the evaluator that was set before and puts it back at the end. It has to be declared
  // ahead of the sample device, so that the device, destroyed first, still finds the parser's
  // evaluator.
  TModelEvaluatorScope()
      : previous(Bo_ns::SetExpressionEvaluator(&Qrbparser::ParserExpressionEvaluator())) {}
  ~TModelEvaluatorScope() { Bo_ns::SetExpressionEvaluator(previous); }
  Bo_ns::IQRBExpressionEvaluator* previous;
};

// Passes a null device on as a null scheme, so callers need to check only the result.
TTFTScheme* SchemeOf(IBaseDevice* device) {
  return device ? dynamic_cast<TTFTScheme*>(device->GetTFTScheme()) : nullptr;
}

// Null if the scheme adds no view of this class; the label is then skipped.
TTFTView* NewView(TTFTScheme* scheme, const wchar_t* label) {
  auto* view = dynamic_cast<TTFTView*>(scheme->AddView());
  if (view) view->SetLabel(label);
  return view;
}

// Takes a finished rectangle with edges; combine it with Rect when a size is at hand. The result
// is null if no element of this class was added.
TTFTControl* Add(TTFTView* view, std::uint16_t type, TTFTRect rect) {
  return dynamic_cast<TTFTControl*>(view->AddControl(type, rect, -1));
}

// Turns a size into the edges TTFTRect holds: Rect(10, 20, 30, 20) is {10, 20, 40, 40}, with right
// and bottom just past the last cell.
TTFTRect Rect(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  return TTFTRect{left, top, left + width, top + height};
}

// What of a scheme must survive a round trip, one line per item.
std::wstring SchemeRecord(TTFTScheme* scheme) {
  std::wstring text;
  // The fallback "?" makes a day property that cannot be read visible in the record, instead of
  // leaving a gap that is easily missed.
  for (const wchar_t* day : {L"sun", L"mon", L"tue", L"wed", L"thu", L"fri", L"sat"})
    text += scheme->GetPropertyText(day, nullptr, L"?") + L" ";
  text += L"\n";
  Bo_ns::IBOBaseVector* types = scheme->GetContainerTypes();
  for (std::uint32_t i = 0; i < types->Size(); ++i) {
    auto* type = dynamic_cast<TTFTContainerType*>(types->GetByIndex(i));
    // IDs are part of the line because views refer to their container type by ID; a type that came
    // back under another ID would break that link even with the same label and size.
    text += Platform::FormatW(L"type %u intention %u size %u %s %u x %u\n", type->GetID(),
                              type->GetPropertyUInt32(L"Intention"),
                              type->GetPropertyUInt32(L"Size"),
                              type->GetPropertyText(L"Label", nullptr, L"").c_str(),
                              type->GetPropertyUInt32(L"Width"), type->GetPropertyUInt32(L"Height"));
  }
  Bo_ns::IBOBaseVector* views = scheme->GetViews();
  for (std::uint32_t i = 0; i < views->Size(); ++i) {
    auto* view = dynamic_cast<TTFTView*>(views->GetByIndex(i));
    // GetClickCount and the list after the colon are read separately, so a count that no longer
    // matches the stored entries shows up in the record.
    text += Platform::FormatW(L"view %u %s type %u group %u %d x %d clicks %d:",
                              view->GetID(), view->GetName().c_str(), view->GetViewType(),
                              view->GetPropertyUInt32(L"GroupID"), view->GetWidth(),
                              view->GetHeight(), static_cast<int>(view->GetClickCount()));
    // The entries are positions in the view's element list, counted from 0, not element IDs.
    for (std::uint32_t c = 0; c < view->GetClickOrder().Size(); ++c)
      text += Platform::FormatW(L" %u", view->GetClickOrder().GetValueAt(c));
    text += L"\n";
    Bo_ns::IBOBaseVector* controls = view->GetControls();
    for (std::uint32_t e = 0; e < controls->Size(); ++e) {
      auto* control = dynamic_cast<TTFTControl*>(controls->GetByIndex(e));
      // ClickOrderID exists only on elements that are in the click order, so HasProperty is asked
      // first and 0 stands for an element without a place.
      text += Platform::FormatW(L"  element %u type %u %s [%s] order %u\n", control->GetID(),
                                control->GetElemType(), control->GetTypeName().c_str(),
                                control->GetPropertyText(L"SizeInfo", nullptr, L"").c_str(),
                                control->HasProperty(L"ClickOrderID", false)
                                    ? control->GetPropertyUInt32(L"ClickOrderID")
                                    : 0u);
    }
    Bo_ns::IBOBaseVector* positions = view->GetFlexKeyPosInfos();
    for (std::uint32_t p = 0; p < positions->Size(); ++p) {
      auto* position = dynamic_cast<TTFTFlexKeyPosInfo*>(positions->GetByIndex(p));
      text += Platform::FormatW(L"  position %u sub %u\n", position->GetID(),
                                position->GetPropertyUInt32(L"FlexKeySubIdx"));
    }
  }
  return text;
}

// A scheme with renamed days, two container types and three views of several elements.
void FillScheme(TTFTScheme* scheme) {
  scheme->SetPropertyText(L"sun", L"Dom");
  // The capital letter is deliberate: property names are matched without regard to case, so this
  // sets the same property the record reads as "sat".
  scheme->SetPropertyText(L"Sat", L"Sab");
  auto* strip = dynamic_cast<TTFTContainerType*>(scheme->FindOrAddContainerType(1, TCIT_FADER, false));
  auto* centre =
      dynamic_cast<TTFTContainerType*>(scheme->FindOrAddContainerType(2, TCIT_CENTRAL, false));
  ASSERT_NE(strip, nullptr);
  ASSERT_NE(centre, nullptr);
  strip->SetPropertyText(L"Label", L"Strip");
  // The type was made with Size 1. A width that does not fit that design clears it, which is why
  // the record later shows size 0 for this type.
  strip->SetPropertyUInt8(L"Width", 60);
  strip->SetPropertyUInt8(L"Height", 40);
  TTFTView* free = NewView(scheme, L"Free");
  TTFTView* stripView = NewView(scheme, L"Strip view");
  TTFTView* meters = NewView(scheme, L"Meters");
  ASSERT_TRUE(free && stripView && meters);
  // Views name their container type by its ID. From here on this view takes its 60 x 40 size from
  // the type, while the other two keep the full size of a view without one.
  stripView->SetPropertyUInt8(L"viewtype", static_cast<std::uint8_t>(strip->GetID()));
  meters->SetPropertyUInt8(L"GroupID", 2);
  TTFTControl* a = Add(free, TFT_ELEM_BUTTON, Rect(0, 0, 20, 10));
  TTFTControl* b = Add(free, TFT_ELEM_PICTURE, Rect(10, 20, 30, 20));
  TTFTControl* c = Add(free, 3, Rect(50, 10, 40, 40));
  ASSERT_TRUE(a && b && c);
  // c is clicked before a, so the order is "2 0" and differs from the element order. A reader that
  // merely numbered the elements in sequence would be caught.
  free->ToggleClickOrder(c);
  free->ToggleClickOrder(a);
  Add(stripView, TFT_ELEM_BUTTON, Rect(2, 2, 20, 10));
  Add(meters, 4, Rect(0, 0, 10, 40));
  // Two positions that are bound to no element. Their sub index keeps its start value of 65534,
  // which the record shows on each position's line.
  for (std::uint32_t id : {1u, 2u})
    if (IMPObject* position = dynamic_cast<TMPObjectVec*>(free->GetFlexKeyPosInfos())
                                  ->InsertNewObject(-1))
      position->AsBO()->SetID(id, 0);
}

constexpr std::uint32_t kVersion = QrbTest::SampleNetDeviceScope::kProgramVersion;

// A filter of the format that writes and reads the program's own version.
std::unique_ptr<Bo_ns::TBlockFilter> Filter(QrbTest::BlockFormat format, Platform::Stream* stream,
                                            Bo_ns::TBlockFilterVersion* versions) {
  // The filter is given a pointer to this structure and to the stream, not ownership, so the
  // caller must keep both alive for as long as it uses the filter.
  versions->fileVersion = kVersion;
  switch (format) {
    case QrbTest::BlockFormat::Binary:
      return std::make_unique<Bo_ns::TBinaryFilter>(stream, 0, versions);
    case QrbTest::BlockFormat::Binary32:
      return std::make_unique<Bo_ns::TBinaryFilter32>(stream, 0, versions);
    case QrbTest::BlockFormat::BigBinary:
      return std::make_unique<Bo_ns::TBigBinaryFilter>(stream, 0, versions);
    case QrbTest::BlockFormat::XML: return std::make_unique<Bo_ns::TXMLFilter>(stream, 0, versions);
    case QrbTest::BlockFormat::JSON:
      return std::make_unique<Bo_ns::TJSONFilter>(stream, 0, versions);
  }
  return nullptr;
}

// Writes the object under the block name "QX9"; ReadInto asks for the same name, so the two must
// be changed together.
std::vector<std::uint8_t> Written(QrbTest::BlockFormat format, Bo_ns::IBlockObject* object) {
  Platform::MemoryStream stream;
  Bo_ns::TBlockFilterVersion versions;
  // The filter is a temporary that is destroyed at the end of this statement, so the bytes are
  // taken only after it has finished with the stream.
  Filter(format, &stream, &versions)->Write(L"QX9", object);
  return stream.Bytes();
}

void ReadInto(QrbTest::BlockFormat format, const std::vector<std::uint8_t>& bytes,
              Bo_ns::IBlockObject* object) {
  Platform::MemoryStream stream(bytes);
  Bo_ns::TBlockFilterVersion versions;
  const std::int16_t status = Filter(format, &stream, &versions)->Read(L"QX9", object);
  // Codes below BF_FIRST_ERROR are let through, so a read may end with a lesser status and still
  // count. EXPECT lets the caller go on and compare the contents, which says more than the code
  // alone.
  EXPECT_LT(status, Bo_ns::BF_FIRST_ERROR);
}

// Like Written, but always in the 32-bit binary form and with a file version chosen by the caller,
// so that the object is stored the way that version stored it.
std::vector<std::uint8_t> WrittenAt(std::uint32_t version, Bo_ns::IBlockObject* object) {
  Platform::MemoryStream stream;
  Bo_ns::TBlockFilterVersion versions;
  versions.fileVersion = version;
  Bo_ns::TBinaryFilter32(&stream, 0, &versions).Write(L"QX9", object);
  return stream.Bytes();
}

// The counterpart of WrittenAt. The caller passes the version the bytes were written with, because
// the layout that is read depends on it.
void ReadAt(std::uint32_t version, const std::vector<std::uint8_t>& bytes,
            Bo_ns::IBlockObject* object) {
  Platform::MemoryStream stream(bytes);
  Bo_ns::TBlockFilterVersion versions;
  versions.fileVersion = version;
  const std::int16_t status = Bo_ns::TBinaryFilter32(&stream, 0, &versions).Read(L"QX9", object);
  EXPECT_LT(status, Bo_ns::BF_FIRST_ERROR);
}

}  // namespace

TEST(TFTScheme, ANewSchemeHasTheDayNamesAndFindsOrAddsContainerTypesByTheLowestFreeID) {
  TModelEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TTFTScheme* scheme = SchemeOf(s.AddSampleDevice());
  ASSERT_NE(scheme, nullptr);
  // The record ends after the line of days, which shows that a new scheme holds neither container
  // types nor views.
  EXPECT_EQ(SchemeRecord(scheme), L"Sun Mon Tue Wed Thu Fri Sat \n");
  // Names are matched without regard to case.
  EXPECT_EQ(scheme->GetPropertyText(L"SUN", nullptr, L""), L"Sun");
  // Nothing matches yet, so this call adds a type, and the same call repeated finds it. With true
  // as the last argument a further type is added although a match exists, and it gets 2 as the
  // lowest ID still free.
  ITFTContainerType* first = scheme->FindOrAddContainerType(5, 0, false);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->AsMPObject()->AsBO()->GetID(), 1u);
  EXPECT_EQ(scheme->FindOrAddContainerType(5, 0, false), first);
  ITFTContainerType* second = scheme->FindOrAddContainerType(5, 0, true);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->AsMPObject()->AsBO()->GetID(), 2u);
  // A new type: 250 x 250, no assistant.
  IQRBPropertyManager* pm = second->AsMPObject()->AsPM();
  EXPECT_EQ(pm->GetPropertyUInt32(L"Width"), 250u);
  EXPECT_EQ(pm->GetPropertyUInt32(L"Height"), 250u);
  EXPECT_EQ(pm->GetPropertyUInt32(L"HiddenAssistant"), 0u);

  NewView(scheme, L"One");
  NewView(scheme, L"Two");
  // Views without a container type carry TFT_VIEWTYPE_NONE, so both new ones are counted.
  EXPECT_EQ(scheme->CountViewsOfType(TFT_VIEWTYPE_NONE), 2);
  EXPECT_TRUE(IsViewOfType(scheme->GetViews()->GetByIndex(0), 0, TFT_VIEWTYPE_NONE));
  // An object that is not a view gives false rather than a failed cast, so callers may pass
  // whatever block object they have.
  EXPECT_FALSE(IsViewOfType(second->AsMPObject()->AsBO(), 0, TFT_VIEWTYPE_NONE));
}

TEST(TFTScheme, ASchemeWithTypesViewsElementsAndClickOrderComesBackInEveryFormat) {
  TModelEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TTFTScheme* scheme = SchemeOf(s.AddSampleDevice(L"Hall"));
  ASSERT_NE(scheme, nullptr);
  FillScheme(scheme);
  // An ASSERT inside FillScheme leaves only that function, so the test has to stop itself before
  // it uses a half-filled scheme.
  if (HasFatalFailure()) return;
  const std::wstring record = SchemeRecord(scheme);
  // The record is checked by itself first, because two records with the same gap would still
  // compare equal below. The picture shows the scale of 5 pixels per cell: 30 x 20 cells are 150 x
  // 100 px. The clicks "2 0" are the third element and then the first.
  for (const wchar_t* line :
       {L"Dom Mon Tue Wed Thu Fri Sab \n", L"type 1 intention 0 size 0 Strip 60 x 40\n",
        L" Strip view type 1 group 0 60 x 40 clicks 0:\n", L" clicks 2: 2 0\n",
        L"Position: 10 x 20, Size: 30 x 20(150 x 100 px)] order 0\n", L"  position 2 sub 65534\n"})
    EXPECT_NE(record.find(line), std::wstring::npos) << Platform::ToUtf8(line) << "\n"
                                                     << Platform::ToUtf8(record);
  for (QrbTest::BlockFormat format : QrbTest::kBlockFormats) {
    SCOPED_TRACE(static_cast<int>(format));
    // Each format reads into a new device, so nothing left from the format before can make up for
    // something this one lost.
    TNetDevice* other = s.AddSampleDevice(L"Other");
    TTFTScheme* back = SchemeOf(other);
    ASSERT_NE(back, nullptr);
    ReadInto(format, Written(format, scheme), back);
    const bool text = format == QrbTest::BlockFormat::XML || format == QrbTest::BlockFormat::JSON;
    if (!text) {
      // The binary forms bring back IDs and references as well, so the complete record has to
      // match. It is compared as UTF-8 so that a failure prints readable text.
      EXPECT_EQ(Platform::ToUtf8(SchemeRecord(back)), Platform::ToUtf8(record));
      continue;
    }
    // The text forms name references by their items' texts, which a lone scheme outside a
    // project read resolves only where the database lists the items (the JSON form keeps no
    // IDs either); the rest comes back.
    const std::wstring read = SchemeRecord(back);
    // These lines leave out what the text forms may lose: the types' IDs and the container type of
    // the strip view. The views without a type still have to show 255.
    for (const wchar_t* line :
         {L"Dom Mon Tue Wed Thu Fri Sab \n", L" Strip 60 x 40\n", L" Free type 255 ", L" clicks 2: 2 0\n",
          L"[Position: 10 x 20, Size: 30 x 20", L" Meters type 255 group 2 ", L" sub 65534\n"})
      EXPECT_NE(read.find(line), std::wstring::npos) << Platform::ToUtf8(line) << "\n"
                                                     << Platform::ToUtf8(read);
  }
}

TEST(TFTScheme, OlderStreamsReadNoContainerTypesAndTheViewsPresentAreRead) {
  TModelEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TTFTScheme* scheme = SchemeOf(s.AddSampleDevice());
  ASSERT_NE(scheme, nullptr);
  FillScheme(scheme);
  if (HasFatalFailure()) return;
  {
    SCOPED_TRACE("8.98.0.0");
    TTFTScheme* back = SchemeOf(s.AddSampleDevice(L"Old"));
    // The version holds one byte per part: 0x08 is 8 and 0x62 is 98. Writer and reader both get
    // it, so the container types are neither written nor expected.
    ReadAt(0x08620000, WrittenAt(0x08620000, scheme), back);
    // Only the default central type that old master views name, until the after-load steps.
    ASSERT_EQ(back->GetContainerTypes()->Size(), 1u);
    EXPECT_EQ(back->GetContainerTypes()->GetByIndex(0)->GetID(), 1u);
    EXPECT_EQ(back->GetViews()->Size(), 3u);
    // Such a view waits for its conversion.
    auto* view = dynamic_cast<TTFTView*>(back->GetViews()->GetByIndex(0));
    EXPECT_EQ(view->GetPropertyUInt32(L"ConvertMode"), 1u);
  }
  {
    SCOPED_TRACE("a count that differs from the views");
    // JSON is used because the count can be changed as plain text without disturbing the rest of
    // the block.
    std::vector<std::uint8_t> bytes = Written(QrbTest::BlockFormat::JSON, scheme);
    std::string text(bytes.begin(), bytes.end());
    const std::string count = "\"ViewCount\" : 3";
    const std::size_t at = text.find(count);
    // The search text includes the exact spacing of the writer. If that ever changes, this stops
    // the test instead of letting it pass on an unaltered stream.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, count.size(), "\"ViewCount\" : 7");
    TTFTScheme* back = SchemeOf(s.AddSampleDevice(L"Count"));
    // The stream now claims 7 views but holds 3. The reader must go by the views it finds and not
    // add empty ones to reach the count.
    ReadInto(QrbTest::BlockFormat::JSON, std::vector<std::uint8_t>(text.begin(), text.end()), back);
    EXPECT_EQ(back->GetViews()->Size(), 3u);
  }
  {
    SCOPED_TRACE("9.0.2.0");
    TTFTScheme* back = SchemeOf(s.AddSampleDevice(L"New"));
    ReadAt(0x09000200, WrittenAt(0x09000200, scheme), back);
    // From this version on the container types are in the stream, so both come back and the
    // complete record can be compared.
    EXPECT_EQ(back->GetContainerTypes()->Size(), 2u);
    EXPECT_EQ(SchemeRecord(back), SchemeRecord(scheme));
  }
}

TEST(TFTView, ClickOrderTogglesOnlyTheLastAndCountsEveryStoredEntry) {
  TModelEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TTFTScheme* scheme = SchemeOf(s.AddSampleDevice());
  TTFTView* view = NewView(scheme, L"Clicks");
  ASSERT_NE(view, nullptr);
  TTFTControl* a = Add(view, TFT_ELEM_BUTTON, Rect(0, 0, 20, 10));
  TTFTControl* b = Add(view, TFT_ELEM_BUTTON, Rect(30, 0, 20, 10));
  TTFTControl* c = Add(view, TFT_ELEM_BUTTON, Rect(60, 0, 20, 10));
  ASSERT_TRUE(a && b && c);
  // Writes the count and then the stored element positions, such as "2: 0 1", so that each step
  // checks both in one comparison.
  auto order = [&] {
    std::wstring text = Platform::FormatW(L"%d:", static_cast<int>(view->GetClickCount()));
    for (std::uint32_t i = 0; i < view->GetClickOrder().Size(); ++i)
      text += Platform::FormatW(L" %u", view->GetClickOrder().GetValueAt(i));
    return Platform::ToUtf8(text);
  };
  // Clicking c again, the last entry, takes it out. Clicking a then changes nothing, because b
  // follows it, yet the call still returns true; false is for a null element.
  struct Step {
    TTFTControl* element;
    const char* after;
  } steps[] = {{a, "1: 0"}, {b, "2: 0 1"}, {c, "3: 0 1 2"},
               // The last one leaves the order; one elsewhere in it stays.
               {c, "2: 0 1"}, {a, "2: 0 1"}};
  for (const Step& step : steps) {
    EXPECT_TRUE(view->ToggleClickOrder(step.element));
    EXPECT_EQ(order(), step.after);
  }
  EXPECT_FALSE(view->ToggleClickOrder(nullptr));
  // Leaving the order also removes the element's own property, so the list and the elements tell
  // the same story.
  EXPECT_FALSE(c->HasProperty(L"ClickOrderID", false));

  // The stored order comes back from the elements' places.
  TTFTScheme* back = SchemeOf(s.AddSampleDevice(L"Back"));
  // The scheme is read into another device, so the order there can only come from what was
  // written.
  ReadAt(0x09020100, WrittenAt(0x09020100, scheme), back);
  auto* read = dynamic_cast<TTFTView*>(back->GetViews()->GetByIndex(0));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetClickCount(), 2);
  EXPECT_EQ(read->GetClickOrder().Size(), 2u);
  // Clearing has to reach the elements too: a, still in the order until now, loses its
  // ClickOrderID.
  view->ClearClickOrder();
  EXPECT_EQ(view->GetClickCount(), 0);
  EXPECT_FALSE(a->HasProperty(L"ClickOrderID", false));
}

TEST(TFTView, AContainerTypeGivesItsViewsTheirSizeAndKeepsTheIntentionWhileUsed) {
  TModelEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice();
  TTFTScheme* scheme = SchemeOf(device);
  auto* type = dynamic_cast<TTFTContainerType*>(scheme->FindOrAddContainerType(1, TCIT_FADER, false));
  ASSERT_NE(type, nullptr);
  type->SetPropertyUInt8(L"Width", 60);
  type->SetPropertyUInt8(L"Height", 40);
  TTFTView* view = NewView(scheme, L"Strip");
  TTFTView* free = NewView(scheme, L"Free");
  ASSERT_TRUE(view && free);
  // A view without a container type is 255 cells wide, whatever size the scheme's types have.
  EXPECT_EQ(view->GetWidth(), 255);
  EXPECT_EQ(type->GetPropertyUInt32(L"CntSubviews"), 0u);
  // Unused: a new intention resets the design.
  EXPECT_EQ(type->SetPropertyUInt8(L"Intention", TCIT_CENTRAL), 1);
  EXPECT_EQ(type->GetPropertyUInt32(L"Intention"), TCIT_CENTRAL);
  EXPECT_EQ(type->GetPropertyUInt32(L"Size"), 0u);

  // Setting the type's ID links the two: width, height and design now come from the type, and the
  // type counts this view as its first subview.
  view->SetPropertyUInt8(L"viewtype", static_cast<std::uint8_t>(type->GetID()));
  EXPECT_EQ(view->GetWidth(), 60);
  EXPECT_EQ(view->GetHeight(), 40);
  EXPECT_EQ(view->GetPropertyUInt32(L"designtype"), type->GetPropertyUInt32(L"Size"));
  EXPECT_EQ(view->GetContainerType(), type);
  EXPECT_EQ(view->GetViewTypeIntention(), TCIT_CENTRAL);
  // A view without a container type counts as central as well, which is why it is found among the
  // displays further down.
  EXPECT_EQ(free->GetViewTypeIntention(), TCIT_CENTRAL);
  EXPECT_EQ(type->GetPropertyUInt32(L"CntSubviews"), 1u);
  EXPECT_EQ(type->GetFirstSubView(), view);
  // Used: the intention stays.
  type->SetPropertyUInt8(L"Intention", TCIT_FADER);
  EXPECT_EQ(type->GetPropertyUInt32(L"Intention"), TCIT_CENTRAL);
  // The views follow the type's size; a width off the chosen design gives the views that
  // design and leaves the type without one.
  type->SetPropertyUInt32(L"Size", 1);
  // The width of 80 departs from design 1. The view keeps 1 as its designtype, while the type goes
  // back to Size 0 and passes the new width on. The free view is not touched.
  type->SetPropertyUInt8(L"Width", 80);
  EXPECT_EQ(view->GetWidth(), 80);
  EXPECT_EQ(free->GetWidth(), 255);
  EXPECT_EQ(view->GetPropertyUInt32(L"designtype"), 1u);
  EXPECT_EQ(type->GetPropertyUInt32(L"Size"), 0u);
  EXPECT_EQ(type->GetPropertyUInt32(L"Width"), 80u);
  // The central views are among the device's displays.
  std::vector<IDisplay*> displays;
  // Both views are central, one through its type and one for want of a type. They are listed in
  // view order, so the free one is second.
  scheme->ListDisplayViews(displays);
  ASSERT_EQ(displays.size(), 2u);
  EXPECT_EQ(displays[1], static_cast<IDisplay*>(free));
  // The device lists the views after its other displays, so the last view is also the last
  // display.
  EXPECT_EQ(device->GetDisplay(MIXER_NONE, device->CountDisplays(MIXER_NONE) - 1),
            static_cast<IDisplay*>(free));

  // Deleting the type deletes its views.
  scheme->GetContainerTypes()->DeleteObject(type);
  ASSERT_EQ(scheme->GetViews()->Size(), 1u);
  EXPECT_EQ(scheme->GetViews()->GetByIndex(0), static_cast<Bo_ns::IBlockObject*>(free));
}

TEST(TFTControl, GeometrySizeInfoAndTheCopysOffset) {
  TModelEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TTFTScheme* scheme = SchemeOf(s.AddSampleDevice());
  TTFTView* view = NewView(scheme, L"Shapes");
  ASSERT_NE(view, nullptr);
  TTFTControl* picture = Add(view, TFT_ELEM_PICTURE, Rect(10, 20, 30, 20));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetClassDefName(false), L"TFT_ELEMENT_TYPE.TET_PICTURE");
  // Position and size are given in cells, the part in brackets in pixels at 5 per cell: 30 x 20
  // gives 150 x 100.
  EXPECT_EQ(picture->GetPropertyText(L"SizeInfo", nullptr, L""),
            L"Position: 10 x 20, Size: 30 x 20(150 x 100 px)");
  EXPECT_EQ(picture->GetRect(2), Rect(10, 20, 30, 20));
  // The picture covers {10, 20, 40, 40}. Its own rectangle does not count as holding it; right and
  // bottom must lie beyond 40, as the 41 of the next line does, while left and top may be equal.
  EXPECT_FALSE(picture->IsInside(picture->GetRect(2)));
  EXPECT_TRUE(picture->IsInside(Rect(10, 20, 31, 21)));
  // Column and row 39 are the picture's last ones, so a rectangle that starts there shares one
  // cell. One that starts at column 40 only touches the edge and does not intersect.
  EXPECT_TRUE(picture->Intersects(Rect(39, 39, 5, 5)));
  EXPECT_FALSE(picture->Intersects(Rect(40, 20, 5, 5)));
  // While a cached rectangle is set, GetRect answers it for 0 and 1, but 2 still gives the stored
  // one. Code that needs the real position during a drag must therefore ask with 2.
  picture->SetCachedRect(1, 2, 3, 4);
  EXPECT_EQ(picture->GetRect(0), (TTFTRect{1, 2, 3, 4}));
  EXPECT_EQ(picture->GetRect(1), (TTFTRect{1, 2, 3, 4}));
  EXPECT_EQ(picture->GetRect(2), Rect(10, 20, 30, 20));
  picture->ClearCachedRect();
  // An unknown colour name gives index 1 instead of an error.
  EXPECT_EQ(picture->GetColorIndex(L"nothing"), 1u);
  EXPECT_EQ(picture->GetKeyAddressOffset(), -4);
  EXPECT_EQ(picture->GetPanelType(), 7348u);
  // The text is made of the view's label, a dot and the element's ID, so renaming the view changes
  // it.
  EXPECT_EQ(picture->GetKeyIDStr(nullptr, false),
            Platform::FormatW(L"Shapes.Key %u", picture->GetID()));
  EXPECT_FALSE(picture->KeyFunctionAllowed(0, 0));
  EXPECT_TRUE(picture->KeyFunctionAllowed(1, 0));

  // A copy goes 2 cells right and 2 down, so that it does not hide its source: 200 becomes 202. In
  // the last case the source ends at 233 + 17 = 250, and 2 more is 252, still within the view's
  // 255.
  struct Case {
    std::int32_t left, width;
    std::int32_t expectedLeft;
  } cases[] = {{0, 250, 2}, {200, 50, 202}, {10, 20, 12}, {233, 17, 235}};
  // The geometry rule keeps every element within the 250 cells, so a copy always finds room
  // to its right.
  for (const Case& c : cases) {
    TTFTControl* source = Add(view, TFT_ELEM_BUTTON, Rect(c.left, 0, c.width, 10));
    ASSERT_NE(source, nullptr);
    TTFTControl* copy = Add(view, TFT_ELEM_BUTTON, Rect(0, 0, 5, 5));
    // The copy starts as 5 x 5 at the origin, so the position checked below can only come from the
    // source and the offset.
    ASSERT_TRUE(copy->AssignFrom(source));
    EXPECT_EQ(copy->GetRect(2).left, c.expectedLeft) << c.left << " " << c.width;
    EXPECT_EQ(copy->GetRect(2).top, 2);
  }

  // Rescaling in integer arithmetic; an element at the left edge keeps its right edge.
  TTFTControl* edge = Add(view, TFT_ELEM_BUTTON, Rect(0, 10, 30, 10));
  // Top and bottom are scaled by 50 / 100, from 10 and 20 to 5 and 10. The left edge is 0, and
  // with both flags false the right edge stays at 30 instead of shrinking.
  edge->Rescale(100, 50, 100, 50, false, false);
  EXPECT_EQ(edge->GetRect(2), (TTFTRect{0, 5, 30, 10}));
  // The first call changed the stored rectangle, so it is put back to give both calls the same
  // start.
  edge->MoveAndResize(Rect(0, 10, 30, 10));
  // With both flags set the right edge is scaled too: 30 * 50 / 100 = 15.
  edge->Rescale(100, 50, 100, 50, true, true);
  EXPECT_EQ(edge->GetRect(2), (TTFTRect{0, 5, 15, 10}));
}

TEST(TFTView, ACopyIntoAViewWithContainerTypeLeavesTheContainersOut) {
  TModelEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TTFTScheme* scheme = SchemeOf(s.AddSampleDevice());
  auto* type = dynamic_cast<TTFTContainerType*>(scheme->FindOrAddContainerType(1, 0, false));
  TTFTView* source = NewView(scheme, L"Source");
  TTFTView* target = NewView(scheme, L"Target");
  ASSERT_TRUE(type && source && target);
  // The type is set before the copy, because AssignFrom decides by the target's type whether
  // containers are taken along.
  target->SetPropertyUInt8(L"viewtype", static_cast<std::uint8_t>(type->GetID()));
  Add(source, TFT_ELEM_BUTTON, Rect(0, 0, 20, 10));
  Add(source, TFT_ELEM_CONTAINER, Rect(0, 20, 40, 40));
  TTFTControl* clock = Add(source, 3, Rect(50, 0, 40, 40));
  // The clock is the third element of the source, so the stored click entry is 2.
  source->ToggleClickOrder(clock);
  ASSERT_TRUE(target->AssignFrom(source));
  ASSERT_EQ(target->GetControls()->Size(), 2u);
  EXPECT_EQ(target->CountControlsOfType(TFT_ELEM_CONTAINER), 0);
  EXPECT_EQ(target->GetClickCount(), 1);
  ASSERT_EQ(target->GetClickOrder().Size(), 1u);
  // With the container left out, the clock has moved up from position 2 to 1. The click order has
  // to follow, or its entry would point past the last element.
  EXPECT_EQ(target->GetClickOrder().GetValueAt(0), 1u);
  // A view without a container type takes them all.
  TTFTView* plain = NewView(scheme, L"Plain");
  ASSERT_TRUE(plain->AssignFrom(source));
  EXPECT_EQ(plain->CountControlsOfType(TFT_ELEM_CONTAINER), 1);
  // The containers by their ID, name and edit object, in element order.
  Add(plain, TFT_ELEM_CONTAINER, Rect(100, 20, 40, 40));
  Bo_ns::TObjectsList containers;
  EXPECT_EQ(CollectControlsOfType(plain, TFT_ELEM_CONTAINER, &containers), 2);
  ASSERT_EQ(containers.Count(), 2u);
  // The expected elements are gathered directly from the view's list, independent of the function
  // under test, and then compared entry by entry.
  std::vector<ITFTControl*> expected;
  for (std::uint32_t i = 0; i < plain->GetControls()->Size(); ++i)
    if (auto* control = dynamic_cast<TTFTControl*>(plain->GetControls()->GetByIndex(i));
        control->GetElemType() == TFT_ELEM_CONTAINER)
      expected.push_back(control);
  ASSERT_EQ(expected.size(), 2u);
  for (std::uint32_t i = 0; i < 2; ++i) {
    const Bo_ns::TListObject& entry = containers.GetItemConst(i);
    auto* control = dynamic_cast<TTFTControl*>(expected[i]);
    EXPECT_EQ(entry.GetValue(), static_cast<std::int32_t>(control->GetID()));
    EXPECT_EQ(entry.GetCaption(), control->GetName());
    EXPECT_EQ(entry.GetObject<Bo_ns::IQRBEditObject>(), control->AsEO());
  }
  // The view has no picture, so the answer is 0 and the missing list does no harm. A null view
  // also gives 0.
  EXPECT_EQ(CollectControlsOfType(plain, TFT_ELEM_PICTURE, nullptr), 0);
  EXPECT_EQ(CollectControlsOfType(nullptr, TFT_ELEM_CONTAINER, &containers), 0);
  // A container type is no view, so the assignment is refused.
  EXPECT_FALSE(target->AssignFrom(type));
}

TEST(TFTView, AnUnboundFlexKeyPositionIsDeletedAsOneUndoStep) {
  TModelEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TTFTScheme* scheme = SchemeOf(s.AddSampleDevice());
  TTFTView* view = NewView(scheme, L"Keys");
  ASSERT_NE(view, nullptr);
  auto* positions = dynamic_cast<TMPObjectVec*>(view->GetFlexKeyPosInfos());
  auto* position = dynamic_cast<TTFTFlexKeyPosInfo*>(positions->InsertNewObject(-1));
  ASSERT_NE(position, nullptr);
  position->SetID(4, 0);
  EXPECT_EQ(position->GetPropertyUInt32(L"FlexKeySubIdx"), 65534u);
  EXPECT_EQ(position->GetTFTView(), view);
  // No position has the ID 5, so the question and the deletion itself both answer false.
  EXPECT_FALSE(view->CanDeleteFlexKeyPosInfo(5));
  EXPECT_FALSE(view->DeleteFlexKeyPosInfo(5));
  ASSERT_TRUE(view->CanDeleteFlexKeyPosInfo(4));
  Bo_ns::TUndoManager* undo = s.Project()->GetUndoManager();
  // BeginEdit and EndEdit bracket the deletion, so that one Undo takes the whole of it back.
  undo->BeginEdit();
  EXPECT_TRUE(view->DeleteFlexKeyPosInfo(4));
  undo->EndEdit(L"Delete Flexible Key Pos Info");
  EXPECT_EQ(positions->Size(), 0u);
  undo->Undo();
  // The view is fetched from the scheme again, because undoing may put other objects in the place
  // of those the earlier pointers name.
  auto* restored = dynamic_cast<TTFTView*>(scheme->GetViews()->GetByIndex(0));
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->GetFlexKeyPosInfos()->Size(), 1u);
}

// The designer's render thread draws the preview while the main thread rebuilds the view: the
// reader's bitmap stays alive until it lets go.
TEST(TFTView, ARenderThreadDrawsThePreviewWhileTheMainThreadRebuildsTheView) {
  TModelEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TTFTScheme* scheme = SchemeOf(s.AddSampleDevice());
  auto* type = dynamic_cast<TTFTContainerType*>(scheme->FindOrAddContainerType(1, 0, false));
  TTFTView* view = NewView(scheme, L"Preview");
  ASSERT_TRUE(type && view);
  type->SetPropertyUInt8(L"Width", 20);
  type->SetPropertyUInt8(L"Height", 10);
  view->SetPropertyUInt8(L"viewtype", static_cast<std::uint8_t>(type->GetID()));
  // The bitmap is made on first request and then kept, so a second request returns the same one.
  // At 5 pixels per cell the 20 x 10 view gives 100 x 50.
  EXPECT_FALSE(view->HasPreviewBitmap());
  std::shared_ptr<Qrbpaint_ns::TQRBBitmap> first = view->GetPreviewBitmap();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(view->GetPreviewBitmap(), first);
  EXPECT_EQ(first->GetWidth(), 100);
  // The rebuild drops the view's own reference because the picture may be out of date. The shared
  // pointer held here keeps the old bitmap usable until it is reset.
  view->RebuildCellMap();
  EXPECT_FALSE(view->HasPreviewBitmap());
  // The holder's bitmap outlives the drop.
  EXPECT_EQ(first->GetHeight(), 50);
  first.reset();

  std::atomic<bool> stop{false};
  std::atomic<long> drawn{0};
  // From here to the join nothing may leave the function early: a thread object destroyed while
  // still joinable ends the program. That is why no ASSERT stands in between.
  std::thread renderer([&] {
    while (!stop.load()) {
      // The local shared pointer is held for the whole pass. Without it the main thread could
      // release the bitmap while the loop below is still writing its pixels.
      std::shared_ptr<Qrbpaint_ns::TQRBBitmap> bitmap = view->GetPreviewBitmap();
      if (Qrbpaint_ns::TQRBPixelStore* pixels = bitmap->GetBitmap()) {
        const std::int32_t count = pixels->Width() * pixels->Height();
        for (std::int32_t i = 0; i < count; ++i) pixels->Bits()[i] = 0xFF102030u;
        pixels->Changed();
      }
      drawn.fetch_add(1);
    }
  });
  // The loop ends only when both goals are met, 300 rounds and 50 drawn bitmaps, so a renderer
  // that starts late still overlaps with the rebuilds.
  for (int round = 0; round < 300 || drawn.load() < 50; ++round) {
    view->RebuildCellMap();
    view->ReleasePreviewBitmap();
    // Gives the renderer a turn now and then where both threads share one core.
    if (round % 50 == 0) std::this_thread::yield();
  }
  // The flag must be set before the join, since the renderer's loop has no other way to end.
  stop.store(true);
  renderer.join();
  EXPECT_GE(drawn.load(), 50);
}


TEST(TFTView, AnElementOtherThanAContainerIsBoundToOneFlexKeyPositionAtMost) {
  TModelEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice();
  TTFTScheme* scheme = SchemeOf(device);
  TTFTView* view = NewView(scheme, L"Keys");
  ASSERT_NE(view, nullptr);
  TTFTControl* button = Add(view, TFT_ELEM_BUTTON, Rect(0, 0, 20, 10));
  TTFTControl* container = Add(view, TFT_ELEM_CONTAINER, Rect(0, 20, 60, 40));
  ASSERT_TRUE(button && container);
  auto* positions = dynamic_cast<TMPObjectVec*>(view->GetFlexKeyPosInfos());
  auto* first = dynamic_cast<TTFTFlexKeyPosInfo*>(positions->InsertNewObject(-1));
  auto* second = dynamic_cast<TTFTFlexKeyPosInfo*>(positions->InsertNewObject(-1));
  ASSERT_TRUE(first && second);
  // Gives the bound element's ID, or -1 for none. The 64-bit result leaves room for each unsigned
  // 32-bit ID beside the -1.
  auto bound = [](TTFTFlexKeyPosInfo* position) {
    std::uint32_t id = 0;
    return position->GetBoundElement(id) ? static_cast<std::int64_t>(id) : -1;
  };
  // TftElemID takes the ID of the element's ID provider, so that is what is read here. The two
  // must differ, or the checks below could not tell button from container.
  const std::uint32_t buttonID = button->GetItemIDProvider()->GetID();
  const std::uint32_t containerID = container->GetItemIDProvider()->GetID();
  ASSERT_NE(buttonID, containerID);

  // Setting the empty reference changes nothing else.
  first->SetPropertyUInt16(L"FlexKeySubIdx", 3);
  // The position is not bound yet, so an ID of 0 releases nothing and the sub index keeps its 3.
  // Binding the button below is different: it sets the sub index back to 65534.
  first->SetPropertyUInt32(L"TftElemID", 0);
  EXPECT_EQ(first->GetPropertyUInt32(L"FlexKeySubIdx"), 3u);

  first->SetPropertyUInt32(L"TftElemID", buttonID);
  ASSERT_EQ(bound(first), buttonID);
  EXPECT_EQ(first->GetPropertyUInt32(L"FlexKeySubIdx"), 65534u);
  // A bound position cannot be deleted; the element has to leave it first.
  EXPECT_FALSE(view->CanDeleteFlexKeyPosInfo(first->GetID()));
  // The button may have only one position, so binding it to the second releases it from the first,
  // which can be deleted from then on.
  second->SetPropertyUInt32(L"TftElemID", buttonID);
  EXPECT_EQ(bound(second), buttonID);
  EXPECT_EQ(bound(first), -1);
  EXPECT_TRUE(view->CanDeleteFlexKeyPosInfo(first->GetID()));

  // A container lends its buttons to any number of positions.
  first->SetPropertyUInt32(L"TftElemID", containerID);
  second->SetPropertyUInt32(L"TftElemID", containerID);
  EXPECT_EQ(bound(first), containerID);
  EXPECT_EQ(bound(second), containerID);
}

namespace {

// Turns the lock-order checker on with a handler that counts its reports; restores both.
struct CountingChecker {
  // The old mode is read before it is replaced. The handler is a lambda without captures, so the
  // object travels as the data pointer and must stay at its address until the destructor has run.
  CountingChecker() : previous(Qrbutil_ns::LockOrder::GetMode()) {
    Qrbutil_ns::LockOrder::SetMode(Qrbutil_ns::LockOrder::TMode::Log);
    Qrbutil_ns::LockOrder::SetHandler(
        [](const Qrbutil_ns::LockOrder::TViolation& violation, void* data) {
          auto* self = static_cast<CountingChecker*>(data);
          ++self->reports;
          // Counted apart from the total, so the test can tell that the one report was about an
          // outer lock.
          if (violation.outer) ++self->outer;
        },
        this);
  }
  ~CountingChecker() {
    // The handler goes first, as it holds a pointer to this object, which is about to disappear.
    Qrbutil_ns::LockOrder::SetHandler(nullptr, nullptr);
    Qrbutil_ns::LockOrder::SetMode(previous);
  }
  Qrbutil_ns::LockOrder::TMode previous;
  int reports = 0;
  int outer = 0;
};

// The lock belongs to the block object behind the vector interface, so the vector passed in must
// be one.
Qrbutil_ns::IQRBSyncObject* LockOf(Bo_ns::IBOBaseVector* vector) {
  return dynamic_cast<Bo_ns::IBlockObject*>(vector)->GetLockObject();
}

}  // namespace

// A lock held inside the container types' list, as a type's own lock is.
class InsideLock : public Qrbutil_ns::TQRBSyncObject {
 public:
  explicit InsideLock(Qrbutil_ns::IQRBSyncObject* outer) : outer_(outer) {}
  // Names the next lock outward. Together with the locks' own answers this gives the chain from
  // this lock to the types' list and on to the views' list.
  Qrbutil_ns::IQRBSyncObject* GetOuterLock() override { return outer_; }

 private:
  Qrbutil_ns::IQRBSyncObject* outer_;
};

TEST(TFTScheme, TheViewsListIsTakenBeforeTheContainerTypesAndTheCheckerReportsTheOtherOrder) {
  TModelEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TTFTScheme* scheme = SchemeOf(s.AddSampleDevice());
  auto* type = dynamic_cast<TTFTContainerType*>(scheme->FindOrAddContainerType(1, TCIT_FADER, false));
  ASSERT_NE(type, nullptr);
  Qrbutil_ns::IQRBSyncObject* views = LockOf(scheme->GetViews());
  Qrbutil_ns::IQRBSyncObject* types = LockOf(scheme->GetContainerTypes());
  // The types' list names the views' list as the lock before its own.
  EXPECT_EQ(types->GetOuterLock(), views);
  // The chain goes on outward: types, then views, then the scheme itself.
  EXPECT_EQ(views->GetOuterLock(), scheme->GetLockObject());
  {
    // An operation that starts at a type takes the views' list first.
    Qrbutil_ns::TOuterLocks outer(type->GetLockObject(), true, "test");
    EXPECT_TRUE(Qrbutil_ns::HeldLocks::Holds(views));
    EXPECT_TRUE(Qrbutil_ns::HeldLocks::Holds(types));
  }
  EXPECT_FALSE(Qrbutil_ns::HeldLocks::Holds(views));
  // Created only now, so the counts cover just the two orders tried below.
  CountingChecker checker;
  {
    // The proper order, views before types. Reading a type's property with both held must not
    // cause a report either.
    Qrbutil_ns::TBAutoLock first(views, false, "views");
    Qrbutil_ns::TBAutoLock second(types, false, "types");
    EXPECT_EQ(type->GetPropertyUInt8(L"Size"), 1);
  }
  EXPECT_EQ(checker.reports, 0);
  // The views' list taken inside the types' is an outer lock taken after its inner one.
  InsideLock inside(types);
  {
    // The types' list is not locked here; the lock only names it as its outer one. The views' list
    // lies two steps further out, so taking it second breaks the order and gives exactly one
    // report.
    Qrbutil_ns::TBAutoLock first(&inside, false, "inside the types");
    Qrbutil_ns::TBAutoLock second(views, false, "views");
  }
  EXPECT_EQ(checker.reports, 1);
  EXPECT_EQ(checker.outer, 1);
}

// Container types deleted (their views with them) on one thread while another saves the scheme
// and asks every view for its type: both keep the views' list before the types'.
TEST(TFTScheme, ContainerTypesGoWithTheirViewsWhileAnotherThreadSavesTheSchemeAndAsksTheViewsTypes) {
  TModelEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TTFTScheme* scheme = SchemeOf(s.AddSampleDevice());
  TTFTView* kept = NewView(scheme, L"Kept");
  ASSERT_NE(kept, nullptr);
  constexpr int kTypes = 30;
  std::vector<TTFTContainerType*> types;
  for (int i = 0; i < kTypes; ++i) {
    auto* type =
        dynamic_cast<TTFTContainerType*>(scheme->FindOrAddContainerType(1, TCIT_FADER, true));
    TTFTView* view = NewView(scheme, L"Strip");
    ASSERT_TRUE(type && view);
    view->SetPropertyUInt8(L"viewtype", static_cast<std::uint8_t>(type->GetID()));
    types.push_back(type);
  }
  Bo_ns::IBOBaseVector* views = scheme->GetViews();
  // One view for each of the 30 types and the one that has no type.
  ASSERT_EQ(views->Size(), kTypes + 1u);
  std::atomic<bool> stop{false};
  std::atomic<int> saves{0};
  std::thread reader([&] {
    while (!stop.load()) {
      {
        // The views' lock is held over the whole loop, so no view can be deleted between Size,
        // GetByIndex and the question for its type. Asking for the type reaches into the types'
        // list, the inner of the two locks. The block ends before the save, which starts without
        // this lock.
        Qrbutil_ns::TBAutoLock lock(LockOf(views), false, "reader");
        for (std::uint32_t i = 0; i < views->Size(); ++i)
          if (auto* view = dynamic_cast<TTFTView*>(views->GetByIndex(i)))
            (void)view->GetViewTypeIntention();
      }
      if (Written(QrbTest::BlockFormat::Binary, scheme).empty()) break;
      saves.fetch_add(1);
    }
  });
  while (saves.load() == 0) std::this_thread::yield();
  // The deletions begin only after the first save is complete, so the reader is known to be
  // running by then. The yield after each one gives it a chance to come in between.
  for (TTFTContainerType* type : types) {
    scheme->GetContainerTypes()->DeleteObject(type);
    std::this_thread::yield();
  }
  // Ends the reader's loop; the join then waits for the save in progress, so the checks below run
  // with no other thread at work.
  stop.store(true);
  reader.join();
  EXPECT_GE(saves.load(), 1);
  // Every type went with its view: the scheme holds the view it held before.
  ASSERT_EQ(views->Size(), 1u);
  EXPECT_EQ(views->GetByIndex(0), static_cast<Bo_ns::IBlockObject*>(kept));
  EXPECT_EQ(scheme->GetContainerTypes()->Size(), 0u);
}

namespace {

// The first logic address of every button of the device's views, in view and element order.
std::vector<std::uint16_t> ButtonAddresses(TTFTScheme* scheme) {
  // A null scheme gives an empty list, and objects of other classes are passed over, so the caller
  // compares sizes or contents instead of handling errors.
  std::vector<std::uint16_t> addresses;
  Bo_ns::IBOBaseVector* views = scheme ? scheme->GetViews() : nullptr;
  for (std::uint32_t v = 0; views && v < views->Size(); ++v) {
    auto* view = dynamic_cast<TTFTView*>(views->GetByIndex(v));
    Bo_ns::IBOBaseVector* elements = view ? view->GetControls() : nullptr;
    for (std::uint32_t e = 0; elements && e < elements->Size(); ++e) {
      auto* element = dynamic_cast<TTFTControl*>(elements->GetByIndex(e));
      if (!element || element->GetElemType() != TFT_ELEM_BUTTON) continue;
      auto* lpid = dynamic_cast<ILogicProviderID*>(element->GetPropertyObject(L"LPID"));
      // A button without a logic provider is entered as 0 rather than skipped. The list keeps one
      // entry per button, and the check for nonzero addresses catches it.
      addresses.push_back(lpid ? lpid->GetFirstAddress() : 0);
    }
  }
  return addresses;
}

// Null for a null element and for one without pots. The tests ask anew after a copy instead of
// keeping the pointer, as the copy may have replaced the provider.
IPotProviderID* PotsOf(TTFTControl* element) {
  return element ? dynamic_cast<IPotProviderID*>(element->GetPropertyObject(L"PotProviderID"))
                 : nullptr;
}

}  // namespace

TEST(TFTControl, ACopyTakesLogicAndPotAddressesOfItsOwnAndItsContainerIDNamesItself) {
  TModelEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  QrbTest::ScratchFolder scratch;
  TNetDevice* device = s.AddSampleDevice();
  TTFTScheme* scheme = SchemeOf(device);
  TTFTView* view = NewView(scheme, L"Keys");
  ASSERT_NE(view, nullptr);
  TTFTControl* button = Add(view, TFT_ELEM_BUTTON, Rect(0, 0, 20, 10));
  TTFTControl* pasted = Add(view, TFT_ELEM_BUTTON, Rect(0, 20, 5, 5));
  ASSERT_TRUE(button && pasted);
  // Assigning must not take over the source's logic address, or both buttons would drive the same
  // block.
  ASSERT_TRUE(pasted->AssignFrom(button));
  EXPECT_EQ(pasted->GetElemType(), TFT_ELEM_BUTTON);
  // A copy of the whole view copies each of its elements.
  TTFTView* copied = NewView(scheme, L"Copy");
  ASSERT_NE(copied, nullptr);
  ASSERT_TRUE(copied->AssignFrom(view));
  const std::vector<std::uint16_t> addresses = ButtonAddresses(scheme);
  // Two buttons in the first view and two in its copy.
  ASSERT_EQ(addresses.size(), 4u);
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    EXPECT_NE(addresses[i], 0u) << i;
    // Compares each address with the ones before it, so each pair is checked once.
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(addresses[i], addresses[j]) << j << " " << i;
  }

  // An up/down copy releases the source's pot range and gets a pot of its own.
  TTFTControl* updown = Add(view, TFT_ELEM_UPDOWN, Rect(40, 0, 20, 10));
  TTFTControl* updownCopy = Add(view, TFT_ELEM_UPDOWN, Rect(40, 20, 20, 10));
  ASSERT_TRUE(updown && updownCopy);
  ASSERT_NE(PotsOf(updown), nullptr);
  ASSERT_NE(PotsOf(updownCopy), nullptr);
  // The source needs at least one pot address of its own; with an empty range there would be
  // nothing the copy could wrongly share.
  if (PotsOf(updown)->GetAddrRange() == 0) PotsOf(updown)->SetAddrRange(1);
  ASSERT_NE(PotsOf(updown)->GetFirstAddress(), 0u);
  ASSERT_TRUE(updownCopy->AssignFrom(updown));
  EXPECT_EQ(updownCopy->GetElemType(), TFT_ELEM_UPDOWN);
  ASSERT_NE(PotsOf(updownCopy), nullptr);
  EXPECT_NE(PotsOf(updownCopy)->GetFirstAddress(), 0u);
  EXPECT_NE(PotsOf(updownCopy)->GetFirstAddress(), PotsOf(updown)->GetFirstAddress());
  // The new address must also be known to the device, not merely differ from the source's.
  EXPECT_NE(device->GetPotByID(PotsOf(updownCopy)->GetFirstAddress()), nullptr);

  // A container copied into another view names that view and its own ID.
  TTFTControl* container = Add(view, TFT_ELEM_CONTAINER, Rect(0, 40, 40, 40));
  // The target sits in the copied view, so an ID provider that still named the source's view would
  // give a different number.
  TTFTControl* containerCopy = Add(copied, TFT_ELEM_CONTAINER, Rect(50, 40, 40, 40));
  ASSERT_TRUE(container && containerCopy);
  ASSERT_TRUE(containerCopy->AssignFrom(container));
  auto* provider = dynamic_cast<Bo_ns::IItemIDProvider*>(
      containerCopy->GetPropertyObject(L"ContainerIDProvider"));
  ASSERT_NE(provider, nullptr);
  // The view's ID fills the upper 16 bits and the element's the lower: view 2 with element 5 would
  // give 2 * 65536 + 5 = 131077.
  EXPECT_EQ(provider->GetID(), copied->GetID() << 16 | containerCopy->GetID());

  // Saved and opened again, each button still drives its own block.
  const std::wstring file = scratch.WPath() + L"/Copies.qp9";
  ASSERT_TRUE(s.manager.SaveProject(file, false, true));
  // A second manager reads the file into a project of its own, so the addresses must come from the
  // file and not from objects still in memory.
  TMPProjectManager reader(false);
  reader.SetVersion(QrbTest::SampleNetDeviceScope::kProgramVersion);
  // Opening takes two steps, and the project is used only after FinishOpenProject has run.
  ASSERT_TRUE(reader.BeginOpenProject(file, Bo_ns::TBlockFilterProgress{}));
  reader.FinishOpenProject(0);
  ASSERT_NE(reader.GetActiveProject(), nullptr);
  auto* opened =
      dynamic_cast<IBaseDevice*>(reader.GetActiveProject()->GetNetDevices()->GetByIndex(0));
  ASSERT_NE(opened, nullptr);
  // The list was made before the up/down and container elements were added. It still holds,
  // because ButtonAddresses passes over element types other than buttons.
  EXPECT_EQ(ButtonAddresses(SchemeOf(opened)), addresses);
  reader.CloseProject();
}
