// The rules of TFT elements of the built-in sample database's types, run through their real
// property events: the button-list grid, the meters' source change, the fader selection by
// mode, the container change and a button's key set-up.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "QRBData/Property.h"
#include "QRBData/PropertyDescription.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/TFTView/TFTContainerType.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBData/ExpressionEvaluator.h"
#include "services/ParserEvaluator.h"
#include "support/LockHeldElsewhere.h"
#include "support/SampleNetDevice.h"

using namespace Bo_ns;
using namespace Mpd_ns;

namespace tft_rules_test {

// The program's evaluator gives the element types' numeric values their start values.
struct TRulesEvaluatorScope {
  // Installs the parser's evaluator and keeps the one it replaces. Each test declares this scope
  // before its device scope, so it is destroyed after it and the evaluator stays in place while
  // the sample project is torn down.
  TRulesEvaluatorScope() : previous(Bo_ns::SetExpressionEvaluator(&Qrbparser::ParserExpressionEvaluator())) {}
  ~TRulesEvaluatorScope() { Bo_ns::SetExpressionEvaluator(previous); }
  // The evaluator that was set before this scope. The destructor puts it back, so one test's
  // setting does not reach the next.
  Bo_ns::IQRBExpressionEvaluator* previous;
};

// Gives null when the device's scheme or the added view is not of the expected class, so callers
// assert the result before relying on it. The device itself must not be null, as it is
// dereferenced at once.
TTFTView* RulesView(TNetDevice* device, const wchar_t* label) {
  auto* scheme = dynamic_cast<TTFTScheme*>(device->GetTFTScheme());
  auto* view = scheme ? dynamic_cast<TTFTView*>(scheme->AddView()) : nullptr;
  if (view) view->SetLabel(label);
  return view;
}

// Takes a position and a size and passes on edges: left 240 with width 20 asks for a right edge of
// 260. The element may come back with another rectangle, because the view's bounds are applied to
// it.
TTFTControl* RulesElement(TTFTView* view, std::uint16_t type, std::int32_t left, std::int32_t top,
                          std::int32_t width, std::int32_t height) {
  return dynamic_cast<TTFTControl*>(
      view->AddControl(type, TTFTRect{left, top, left + width, top + height}, -1));
}

}  // namespace tft_rules_test

using namespace tft_rules_test;

TEST(TFTElementRules, TheButtonListGridCountsColumnsAndRowsOfTheButtonsThatFit) {
  TRulesEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TTFTView* view = RulesView(s.AddSampleDevice(), L"Lists");
  ASSERT_NE(view, nullptr);
  struct Case {
    std::int32_t width, height, buttonWidth, buttonHeight, spaceX, spaceY;
    std::uint32_t columns, rows;
  };
  // A column counts while its right edge lies strictly below the list's width, with the spacing
  // added between buttons; rows work the same way. In the last case the columns end at 30 and 70
  // against 60, and the rows at 25 and 60 against 50, so one of each fits.
  const Case cases[] = {
      {100, 50, 15, 10, 5, 0, 5, 4},   // 15, 35, 55, 75, 95 < 100; 10..40 < 50
      {100, 50, 20, 10, 0, 5, 4, 3},   // 20, 40, 60, 80 < 100; 10, 25, 40 < 50
      {20, 10, 20, 10, 0, 0, 0, 0},    // a button as large as the list fits no time
      {60, 50, 30, 25, 10, 10, 1, 1},
  };
  for (const Case& c : cases) {
    // A new list for each case, so the spacing and button sizes of one case do not carry over into
    // the next.
    TTFTControl* list = RulesElement(view, TFT_ELEM_BUTTONLIST2, 0, 0, c.width, c.height);
    ASSERT_NE(list, nullptr);
    list->SetPropertyUInt8(L"SpaceX", static_cast<std::uint8_t>(c.spaceX));
    list->SetPropertyUInt8(L"SpaceY", static_cast<std::uint8_t>(c.spaceY));
    list->SetPropertyUInt8(L"ButtonWidth", static_cast<std::uint8_t>(c.buttonWidth));
    list->SetPropertyUInt8(L"ButtonHeight", static_cast<std::uint8_t>(c.buttonHeight));
    // Nothing asks for a recount here: the counts must already be up to date through the events of
    // the four property changes above.
    EXPECT_EQ(list->GetPropertyUInt32(L"buttoncount_x"), c.columns) << c.width << " " << c.buttonWidth;
    EXPECT_EQ(list->GetPropertyUInt32(L"buttoncount_y"), c.rows) << c.height << " " << c.buttonHeight;
  }
}

TEST(TFTElementRules, AButtonWidthOrHeightBelowOneIsStoredAsOneAndTheGridStillEnds) {
  TRulesEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TTFTView* view = RulesView(s.AddSampleDevice(), L"Lists");
  TTFTControl* list = RulesElement(view, TFT_ELEM_BUTTONLIST2, 0, 0, 10, 10);
  ASSERT_NE(list, nullptr);
  // Without spacing, a width of 0 would add nothing per column, and a count that steps towards the
  // list's edge would never reach it. The stored value therefore has to become 1.
  list->SetPropertyUInt8(L"ButtonWidth", 0);
  EXPECT_EQ(list->GetPropertyUInt32(L"ButtonWidth"), 1u);
  list->SetPropertyUInt8(L"ButtonHeight", 0);
  EXPECT_EQ(list->GetPropertyUInt32(L"ButtonHeight"), 1u);
  // One-cell buttons without spacing: every cell but the last fits one.
  EXPECT_EQ(list->GetPropertyUInt32(L"buttoncount_x"), 9u);
  // The list is 10 cells high: rows end at 1, 2 and so on to 9, and the tenth would end at 10,
  // which is not below 10.
  EXPECT_EQ(list->GetPropertyUInt32(L"buttoncount_y"), 9u);
}

TEST(TFTElementRules, AButtonListWithoutButtonSizesUsesFifteenByTen) {
  TRulesEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TTFTView* view = RulesView(s.AddSampleDevice(), L"Lists");
  TTFTControl* list = RulesElement(view, TFT_ELEM_BUTTONLIST2, 0, 0, 100, 50);
  ASSERT_NE(list, nullptr);
  // Takes both properties off the element, so that the grid has no stored size to read and must
  // fall back on its built-in one.
  for (const wchar_t* name : {L"ButtonWidth", L"ButtonHeight"})
    list->RemoveProperty(list->GetProperty(name, false));
  // Makes sure the removal took effect; otherwise the counts below could come from a stored size
  // and prove nothing about the fallback.
  ASSERT_FALSE(list->HasProperty(L"ButtonWidth", false));
  // Asks for the recount directly, so the test does not depend on whether removing a property
  // triggers one.
  list->UpdateButtonListInfo();
  // 15, 30, ... 90 < 100 and 10, 20, 30, 40 < 50
  EXPECT_EQ(list->GetPropertyUInt32(L"buttoncount_x"), 6u);
  EXPECT_EQ(list->GetPropertyUInt32(L"buttoncount_y"), 4u);
}

TEST(TFTElementRules, ASourceChangeResetsTheSourcePointOfPeakMetersOnly) {
  TRulesEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TTFTView* view = RulesView(s.AddSampleDevice(), L"Meters");
  struct Case {
    std::uint16_t type;
    std::uint32_t after;
  };
  // The loudness meter is the counter-example: it has the same source point property, but its
  // value of 3 must survive the event that sets the other two types back to 0.
  for (const Case c : {Case{TFT_ELEM_PPM, 0}, Case{TFT_ELEM_LOUDNESS, 3}, Case{TFT_ELEM_PPM51, 0}}) {
    TTFTControl* meter = RulesElement(view, c.type, 0, 0, 20, 60);
    ASSERT_NE(meter, nullptr);
    ASSERT_TRUE(meter->HasProperty(L"ppm_source_point", false)) << c.type;
    // Any value other than 0 would do; it makes the reset visible.
    meter->SetPropertyUInt32(L"ppm_source_point", 3);
    ASSERT_EQ(meter->GetPropertyUInt32(L"ppm_source_point"), 3u);
    // Sends the named event straight to the element instead of changing leveldetect, so the result
    // shows this handler alone.
    const bool acted = meter->HandlePropertyEvent(meter->GetProperty(L"leveldetect", false),
                                                  PROP_EVENT_AFTER_CHANGE, L"HANDLESOURCECHANGE",
                                                  Bo_ns::TQRBPropertyData(), Bo_ns::TQRBPropertyData());
    EXPECT_EQ(meter->GetPropertyUInt32(L"ppm_source_point"), c.after) << c.type;
    // The expected value also tells the expected return: the handler reports true where it resets
    // to 0 and false for the loudness meter, which it leaves alone.
    EXPECT_EQ(acted, c.after == 0) << c.type;
  }
}

TEST(TFTElementRules, TheModeChoosesTheFaderSelectionOnChangeAndAfterRead) {
  TRulesEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TTFTView* view = RulesView(s.AddSampleDevice(), L"Modes");
  TTFTControl* element = RulesElement(view, TFT_ELEM_PPM, 0, 0, 20, 60);
  ASSERT_NE(element, nullptr);
  struct Case {
    std::uint8_t mode;
    std::uint32_t onChange;
  };
  // The mode is held in the top two bits of the 16-bit selection: 0xC000 shifted right by 14 gives
  // 3, 0x8000 gives 2 and 0xFC gives 0. Each selection chosen here therefore still reads back as
  // the mode that chose it.
  for (const Case c : {Case{3, 0xC000}, Case{2, 0x8000}, Case{0, 0xFC}}) {
    element->SetPropertyUInt8(L"Mode", c.mode);
    EXPECT_EQ(element->GetPropertyUInt32(L"PFaderSel"), c.onChange) << int(c.mode);
  }
  // Writes the selection instead of the mode; the mode then follows from the top two bits, which
  // the next line confirms before the event is sent.
  element->SetPropertyUInt16(L"PFaderSel", 0xC000);
  ASSERT_EQ(element->GetPropertyUInt32(L"Mode"), 3u);
  EXPECT_TRUE(element->HandlePropertyEvent(element->GetProperty(L"Mode", false), 8,
                                           L"HANDLEAFTERMODECHANGE", Bo_ns::TQRBPropertyData(),
                                           Bo_ns::TQRBPropertyData()));
  // Mode 3 is treated differently by the two events: a change of mode selects 0xC000, while the
  // event after a read selects 0xC100. The top bits are the same in both, so the mode remains 3.
  EXPECT_EQ(element->GetPropertyUInt32(L"PFaderSel"), 0xC100u);
  // Mode 1 leaves the selection as it is.
  element->SetPropertyUInt16(L"PFaderSel", 0x4000);
  // The return value is true here as well, although the selection is not touched, so it cannot be
  // used to tell whether something changed.
  EXPECT_TRUE(element->HandlePropertyEvent(element->GetProperty(L"Mode", false), 8,
                                           L"HANDLEAFTERMODECHANGE", Bo_ns::TQRBPropertyData(),
                                           Bo_ns::TQRBPropertyData()));
  EXPECT_EQ(element->GetPropertyUInt32(L"PFaderSel"), 0x4000u);
}

TEST(TFTElementRules, AGeometryChangeIsFittedToTheTypeAndTheViewBounds) {
  TRulesEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TTFTView* view = RulesView(s.AddSampleDevice(), L"Fit");
  // Asks for a right edge of 240 + 20 = 260, which is past the view's bound.
  TTFTControl* element = RulesElement(view, TFT_ELEM_PPM, 240, 0, 20, 60);
  ASSERT_NE(element, nullptr);
  // The right edge is cut back to the view's bound of 250.
  EXPECT_EQ(element->GetRect(2), (TTFTRect{240, 0, 250, 60}));
  element->SetPropertyUInt8(L"Left", 100);
  // A width of 2 is below what this type accepts and is raised to 5, which puts the right edge at
  // 100 + 5 = 105. The view's bound plays no part here.
  element->SetPropertyUInt8(L"Width", 2);
  EXPECT_EQ(element->GetRect(2), (TTFTRect{100, 0, 105, 60}));
}

TEST(TFTElementRules, AContainerTypeChangeSizesTheElementWithinItsViewAndChoosesAView) {
  TRulesEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice();
  auto* scheme = dynamic_cast<TTFTScheme*>(device->GetTFTScheme());
  // Two container types: one is the content the container will show, the other gives the host view
  // its size. The assertion below makes sure that they are separate objects, as the sizes set next
  // would otherwise overwrite each other.
  auto* shown = dynamic_cast<TTFTContainerType*>(scheme->FindOrAddContainerType(1, TCIT_CENTRAL, true));
  auto* holder = dynamic_cast<TTFTContainerType*>(scheme->FindOrAddContainerType(2, TCIT_CENTRAL, true));
  ASSERT_TRUE(shown && holder && shown != holder);
  shown->SetPropertyUInt8(L"Width", 60);
  shown->SetPropertyUInt8(L"Height", 40);
  holder->SetPropertyUInt8(L"Width", 100);
  holder->SetPropertyUInt8(L"Height", 80);
  TTFTView* first = RulesView(device, L"Page 1");
  TTFTView* second = RulesView(device, L"Page 2");
  TTFTView* host = RulesView(device, L"Host");
  // Both pages get the type to be shown, so that the container has more than one matching view to
  // choose from.
  first->SetPropertyUInt8(L"viewtype", static_cast<std::uint8_t>(shown->GetID()));
  second->SetPropertyUInt8(L"viewtype", static_cast<std::uint8_t>(shown->GetID()));
  host->SetPropertyUInt8(L"viewtype", static_cast<std::uint8_t>(holder->GetID()));
  // The host view takes its width from its container type. The clipping expected further down
  // relies on this 100.
  ASSERT_EQ(host->GetWidth(), 100);
  // Placed at 70,10 on purpose: only 30 of the 100 columns remain to the right, so the width is
  // cut, while 70 rows remain below and the type's height of 40 fits.
  TTFTControl* container = RulesElement(host, TFT_ELEM_CONTAINER, 70, 10, 20, 20);
  ASSERT_NE(container, nullptr);
  ASSERT_TRUE(container->HasProperty(L"ContainerTypeIntention", false));
  // This one change sets off everything checked next: the intention, the size, the chosen view and
  // the fader offset.
  container->SetPropertyUInt32(L"ContainerTypeID", shown->GetID());
  EXPECT_EQ(container->GetPropertyUInt32(L"ContainerTypeIntention"), TCIT_CENTRAL);
  // Width: the smaller of 60 and 100 - 70; height: of 40 and 80 - 10.
  EXPECT_EQ(container->GetRect(2), (TTFTRect{70, 10, 100, 50}));
  // Page 1 and Page 2 both match; the one added later is taken.
  EXPECT_EQ(container->GetPropertyUInt32(L"ViewID"), second->GetID());
  EXPECT_EQ(container->GetPropertyUInt32(L"FaderOffset"), 255u);
  // A type the scheme does not hold: the type's default size, the view unchanged.
  container->SetPropertyUInt32(L"ContainerTypeID", 200);
  EXPECT_EQ(container->GetRect(2), (TTFTRect{70, 10, 100, 50}));
  // With no type to ask, the intention falls back to 1, the same value that a container reads in
  // the last test, where no type is ever set.
  EXPECT_EQ(container->GetPropertyUInt32(L"ContainerTypeIntention"), 1u);
}

// The intention's getter hands a new number to the reference it caches while the reader holds
// the element's property lock; the reference's announcement must not wait there for the
// element's lock, which an edit of the element holds while it waits for the property lock.
TEST(TFTElementRules, AContainersIntentionIsReadWhileAnotherThreadHoldsTheElementsLock) {
  TRulesEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice();
  auto* scheme = dynamic_cast<TTFTScheme*>(device->GetTFTScheme());
  auto* type = dynamic_cast<TTFTContainerType*>(scheme->FindOrAddContainerType(1, TCIT_CENTRAL, true));
  ASSERT_NE(type, nullptr);
  TTFTControl* container = RulesElement(RulesView(device, L"Host"), TFT_ELEM_CONTAINER, 0, 0, 20, 20);
  ASSERT_NE(container, nullptr);
  container->SetPropertyUInt32(L"ContainerTypeID", type->GetID());
  // This read also fills the reference's cache with the central intention. Without it, the later
  // read would have no older number to replace, and the case under test would not arise.
  ASSERT_EQ(container->GetPropertyUInt32(L"ContainerTypeIntention"), TCIT_CENTRAL);
  // Behind the element's back: its next read hands the reference a new number.
  type->SetPropertyUInt32(L"Intention", TCIT_FADER);
  // A start value that is neither of the intentions used here, so a read that never ran cannot
  // pass for a result.
  std::uint32_t seen = 0xFFFFFFFF;
  // A read that waits for the element's lock cannot finish while the other thread holds it. The
  // limit of five seconds turns such a deadlock into a failed expectation.
  EXPECT_TRUE(QrbTest::FinishesWhileHeldElsewhere(
      container->GetLockObject(),
      [&] { seen = container->GetPropertyUInt32(L"ContainerTypeIntention"); },
      std::chrono::seconds(5)));
  EXPECT_EQ(seen, TCIT_FADER);
  EXPECT_EQ(container->GetPropertyUInt32(L"ContainerTypeIntention"), TCIT_FADER);
}

TEST(TFTElementRules, AButtonTakesTheViewsKeyAtItsButtonIDOrANewLogicBlock) {
  TRulesEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TTFTView* view = RulesView(s.AddSampleDevice(), L"Keys");
  TTFTControl* button = RulesElement(view, TFT_ELEM_BUTTON, 0, 0, 20, 10);
  ASSERT_NE(button, nullptr);
  // Puts the button into mode 2, since 0x8000 shifted right by 14 is 2. The return to mode 1
  // checked below is then the work of the key set-up.
  button->SetPropertyUInt16(L"PFaderSel", 0x8000);
  // Without a key at its place the button keeps its own key.
  button->SetPropertyUInt8(L"ButtonID", 3);
  button->SetupButtonKey(1);
  // Mode 1 again; the mode's own fields then start from their defaults.
  EXPECT_EQ(button->GetPropertyUInt32(L"Mode"), 1u);

  // The view's list is still empty at this point, so the key inserted next takes place 0, the
  // place that ButtonID 0 names.
  auto* keys = dynamic_cast<TMPObjectVec*>(view->GetKeys());
  ASSERT_NE(keys, nullptr);
  auto* key = dynamic_cast<TKey*>(keys->InsertNewObject(-1));
  ASSERT_NE(key, nullptr);
  key->SetLabel(L"Talk");
  button->SetPropertyUInt8(L"ButtonID", 0);
  // The first set-up has already returned the button to mode 1, so mode 2 is selected again to
  // give the second one something to change.
  button->SetPropertyUInt16(L"PFaderSel", 0x8000);
  button->SetupButtonKey(1);
  // Mode 1 again; the mode's own fields then start from their defaults.
  EXPECT_EQ(button->GetPropertyUInt32(L"Mode"), 1u);
  IKey* own = button->GetKey();
  ASSERT_NE(own, nullptr);
  // The button must not share the object in the view's list. The cast makes both sides pointers to
  // the same interface before they are compared.
  EXPECT_NE(own, static_cast<IKey*>(key));
}

TEST(TFTElementRules, AMeterShownMonoAgainSelectsBothChannels) {
  TRulesEvaluatorScope evaluator;
  QrbTest::SampleNetDeviceScope s;
  TTFTView* view = RulesView(s.AddSampleDevice(), L"Meters");
  TTFTControl* meter = RulesElement(view, TFT_ELEM_PPM, 0, 0, 20, 60);
  ASSERT_NE(meter, nullptr);
  meter->SetPropertyUInt8(L"ShowMono", 1);
  // Asserts that the 2 was really stored; a refused value would leave nothing for the next step to
  // reset.
  ASSERT_EQ(meter->SetPropertyUInt32(L"ChannelSelect", 2), PROP_SET_CHANGED);
  meter->SetPropertyUInt8(L"ShowMono", 0);
  EXPECT_EQ(meter->GetPropertyUInt32(L"ChannelSelect"), 0u);
  // The container's intention is computed: the element cannot be given one.
  TTFTControl* container = RulesElement(view, TFT_ELEM_CONTAINER, 50, 0, 40, 40);
  ASSERT_NE(container, nullptr);
  // Any answer other than a change is accepted, as the kind of refusal does not matter; the read
  // below confirms that the value is still 1.
  EXPECT_NE(container->SetPropertyUInt32(L"ContainerTypeIntention", 0), PROP_SET_CHANGED);
  EXPECT_EQ(container->GetPropertyUInt32(L"ContainerTypeIntention"), 1u);
}
