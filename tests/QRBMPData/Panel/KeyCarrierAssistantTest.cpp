// The TFT assistant of the sample's assisted central module: built from the sample view
// assistant on insertion, its pages and views, the assisted keys that stand for the keys of the
// active view's controls, page settings carried into the controls, encoders, the stored form.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "HWDB/XMLParser/Parts/HWViewAssistant.h"
#include "HWDB/XMLParser/Parts/HWViewTemplate.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Panel/KeyCarrierAssistant.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "support/LockHeldElsewhere.h"
#include "support/SampleNetDevice.h"

using namespace Mpd_ns;

namespace {

// The sample's central module whose part names the sample view assistant as its default.
constexpr std::uint32_t kAssistedCentral = 2203;

struct AssistantScope {
  AssistantScope() {
    device = s.AddSampleDevice(L"Hall");
    unit = device ? dynamic_cast<TIOUnit*>(QrbTest::InsertSampleUnit(device, kAssistedCentral, 24))
                  : nullptr;
    assistant = unit ? dynamic_cast<TKeyCarrierAssistant*>(unit->GetKeyCarrierAssistant()) : nullptr;
    // The unit's insertion built the assistant from its view assistant.
    built = assistant && assistant->GetPageCount() == 2;
  }
  TKeyCarrierAssistantPage* Page(std::uint32_t index) {
    return dynamic_cast<TKeyCarrierAssistantPage*>(assistant->GetPages()->GetByIndex(index));
  }
  TTFTView* ViewOf(std::uint32_t index) {
    return dynamic_cast<TTFTView*>(device->GetTFTView(Page(index)->GetPropertyUInt32(L"PageView")));
  }
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = nullptr;
  TIOUnit* unit = nullptr;
  TKeyCarrierAssistant* assistant = nullptr;
  bool built = false;
};

std::uint32_t ControlID(ITFTControl* control) {
  return control && control->AsMPObject() ? control->AsMPObject()->AsBO()->GetID() : 0;
}

// Building from the sample view assistant gives a new container type, one container
// view whose "viewtype" is that type, pages 2 and 3 with their views; controls only for the
// elements marked to be added, the container's provider value, the flexible key positions of
// key elements and own keys with their data.
TEST(KeyCarrierAssistant, TheSampleAssistantBuildsItsContainerPagesViewsAndKeys) {
  AssistantScope t;
  ASSERT_NE(t.assistant, nullptr);
  EXPECT_TRUE(t.built);
  EXPECT_EQ(t.unit->GetKeyCarrierKind(), KEYCARRIER_KIND_ASSISTANT);
  ASSERT_EQ(t.assistant->GetPageCount(), 2u);
  EXPECT_EQ(t.Page(0)->GetID(), 2u);
  EXPECT_EQ(t.Page(1)->GetID(), 3u);
  EXPECT_EQ(t.assistant->GetActiveViewIndex(), 0);
  TTFTView* meters = t.ViewOf(0);
  TTFTView* channel = t.ViewOf(1);
  ASSERT_NE(meters, nullptr);
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(t.assistant->GetActiveView(), meters);
  EXPECT_EQ(t.unit->GetPropertyUInt32(L"DefaultView"), meters->GetID());
  // A page's view is named by its page and answers its assistant, page and template.
  EXPECT_EQ(meters->GetName(), L"TFT Assistant Meters");
  struct ViewCase {
    TTFTView* view;
    std::int32_t index;
  };
  for (const ViewCase c : {ViewCase{meters, 0}, ViewCase{channel, 1}}) {
    Hwinfo_ns::IHWViewTemplate* viewTemplate = nullptr;
    std::int32_t index = -7;
    EXPECT_TRUE(c.view->IsAssistantView());
    EXPECT_EQ(c.view->GetAssistant(&viewTemplate, &index), t.assistant);
    EXPECT_EQ(index, c.index);
    ASSERT_NE(viewTemplate, nullptr);
    EXPECT_EQ(viewTemplate->GetHWInfo()->GetBlockObject()->GetID(), t.Page(c.index)->GetID());
  }
  EXPECT_EQ(t.unit->GetTFTAssistant(), t.assistant->AsBO());
  // Meters: elements 1, 2, 3 and 6 are added, 4 (meter) and 5 (encoder) are not.
  struct Case {
    TTFTView* view;
    std::uint32_t element;
    bool made;
  };
  const Case cases[] = {{meters, 1, true},   {meters, 2, true},   {meters, 3, true},
                        {meters, 4, false},  {meters, 5, false},  {meters, 6, true},
                        {channel, 1, true},  {channel, 2, false}, {channel, 3, true},
                        {channel, 4, false}, {channel, 5, true}};
  for (const Case& c : cases)
    EXPECT_EQ(c.view->GetControl(c.element) != nullptr, c.made) << c.view->GetName() << c.element;
  EXPECT_EQ(meters->GetControls()->Size(), 4u);
  // The container element of the page view names the view and the element.
  auto* container = dynamic_cast<IMPObject*>(meters->GetControl(6));
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->AsPM()->GetPropertyUInt32(L"ContainerIDProvider"),
            (meters->GetID() << 16) | 6u);
  // The key element's flexible key position has the link ID and names the control.
  auto* position = dynamic_cast<IMPObject*>(meters->GetFlexKeyPosInfos()->GetByID(11));
  ASSERT_NE(position, nullptr);
  EXPECT_EQ(position->AsPM()->GetPropertyUInt32(L"TftElemID"), 2u);
  // Own keys of the key elements, with the assisted key's data applied.
  auto* own1 = dynamic_cast<TKey*>(t.assistant->GetKeys()->GetByID(1));
  auto* own3 = dynamic_cast<TKey*>(t.assistant->GetKeys()->GetByID(3));
  ASSERT_NE(own1, nullptr);
  ASSERT_NE(own3, nullptr);
  EXPECT_EQ(own1->GetPropertyValueText(L"Label", 0, L""), L"Meters");
  EXPECT_EQ(own3->GetPropertyValueText(L"Label", 0, L""), L"Cue");
  // The container view of the type made for it.
  ITFTView* centre = t.device->GetTFTView(t.Page(0)->GetPropertyUInt32(L"CenterView"));
  ASSERT_NE(centre, nullptr);
  EXPECT_FALSE(centre->IsAssistantView()) << "a centre view is no page's view";
  EXPECT_EQ(centre->GetAssistant(nullptr, nullptr), nullptr);
  EXPECT_EQ(centre->GetViewName(), L"Container");
  const std::uint32_t type = t.Page(0)->GetPropertyUInt32(L"ContainerTypeID");
  EXPECT_NE(type, 0u);
  EXPECT_EQ(centre->AsMPO()->AsPM()->GetPropertyUInt32(L"viewtype"), type);
  EXPECT_EQ(t.unit->GetPropertyValueText(L"AssistantInfo", 0, L""), L"TFT Assistant Meters");
}

// A view filled again from its template keeps its flexible key positions and binds them to the
// new controls; a position's element reference names the element of its own view, though the
// other page's view has an element of the same ID (Channel's button 3, Meters' display 3).
TEST(KeyCarrierAssistant, FlexibleKeyPositionsAreReusedAndNameTheirOwnViewsElement) {
  AssistantScope t;
  ASSERT_NE(t.assistant, nullptr);
  TTFTView* meters = t.ViewOf(0);
  TTFTView* channel = t.ViewOf(1);
  ASSERT_NE(meters->GetControl(3), nullptr);
  auto* position = dynamic_cast<IMPObject*>(channel->GetFlexKeyPosInfos()->GetByID(31));
  ASSERT_NE(position, nullptr);
  auto* reference =
      dynamic_cast<Bo_ns::IItemIDRefBase*>(position->AsPM()->GetPropertyObject(L"TftElemID"));
  ASSERT_NE(reference, nullptr);
  Bo_ns::IItemIDProvider* provider = reference->GetProvider(nullptr);
  ASSERT_NE(provider, nullptr);
  EXPECT_EQ(provider->GetOwner(), dynamic_cast<Bo_ns::IBlockObject*>(channel->GetControl(3)));

  const std::uint32_t positions = meters->GetFlexKeyPosInfos()->Size();
  auto* viewTemplate = dynamic_cast<Hwinfo_ns::IHWInfo*>(
      t.assistant->GetViewAssistant()->GetViewTemplates()->GetByID(2));
  ASSERT_NE(viewTemplate, nullptr);
  TKeyCarrierAssistant::FillViewFromTemplate(meters, viewTemplate, t.assistant);
  EXPECT_EQ(meters->GetFlexKeyPosInfos()->Size(), positions);
  auto* reused = dynamic_cast<IMPObject*>(meters->GetFlexKeyPosInfos()->GetByID(11));
  ASSERT_NE(reused, nullptr);
  EXPECT_EQ(reused->AsPM()->GetPropertyUInt32(L"TftElemID"), 2u);
  EXPECT_NE(meters->GetControl(2), nullptr);
  EXPECT_EQ(meters->GetControls()->Size(), 4u);
}

// Building again always adds a container type, also where one of size 0 and intention 0 is.
TEST(KeyCarrierAssistant, BuildingAgainAddsAContainerType) {
  AssistantScope t;
  ASSERT_NE(t.assistant, nullptr);
  ITFTScheme* scheme = t.device->GetTFTScheme();
  const std::uint32_t types = scheme->GetContainerTypes()->Size();
  t.assistant->ClearKeys();
  EXPECT_EQ(t.assistant->GetPageCount(), 0u);
  EXPECT_TRUE(t.assistant->BuildFromTemplate(t.assistant->GetViewAssistant()));
  EXPECT_EQ(scheme->GetContainerTypes()->Size(), types + 1);
  EXPECT_EQ(t.assistant->GetPageCount(), 2u);
  EXPECT_FALSE(t.assistant->BuildFromTemplate(nullptr));
}

// The assisted keys of the active page: key 1 is the key of the Meters view's button; without
// own key 1 it is none although the view shows the button; key 2 has no element and is an
// own key; the lock state comes from the assisted key while a template is active; a button
// whose element has no link keeps its ID as key number.
TEST(KeyCarrierAssistant, AssistedKeysStandForTheKeysOfTheActiveViewsControls) {
  AssistantScope t;
  ASSERT_NE(t.assistant, nullptr);
  TTFTView* meters = t.ViewOf(0);
  ITFTControl* button = meters->GetControl(2);
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->GetKey(), nullptr);
  EXPECT_EQ(t.assistant->GetKeyByID(1), button->GetKey());
  EXPECT_EQ(t.assistant->GetKeyNumber(button->GetKey()), 1u);
  EXPECT_EQ(t.assistant->GetKeyConfigLockState(1), 1u);
  EXPECT_EQ(t.assistant->GetKeyConfigLockState(3), 0u);

  Bo_ns::TUndoManager* undo = t.s.Project()->GetUndoManager();
  t.assistant->GetKeys()->DeleteObject(t.assistant->GetKeys()->GetByID(1));
  EXPECT_EQ(t.assistant->GetKeyByID(1), nullptr) << "no own key 1";
  undo->BeginEdit();
  IKey* made = t.assistant->GetOrInsertKey(1, false);
  undo->EndEdit(L"Key 1");
  EXPECT_EQ(made, button->GetKey());
  EXPECT_NE(t.assistant->GetKeys()->GetByID(1), nullptr);

  // Key 2's link names no element of the page: it is made as an own key, and while the page is
  // active the assisted key shows no key.
  IKey* plain = t.assistant->GetOrInsertKey(2, false);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(dynamic_cast<IKey*>(t.assistant->GetKeys()->GetByID(2)), plain);
  EXPECT_EQ(t.assistant->GetKeyByID(2), nullptr);
  EXPECT_EQ(t.assistant->GetKeyNumber(plain), 2u);
  EXPECT_FALSE(t.assistant->IsIndependentKey(plain));
  EXPECT_TRUE(t.assistant->CanBeReplaced());

  // A control made by hand, whose ID no element of the template has, keeps its own number.
  ITFTControl* free = meters->AddControl(TFT_ELEM_BUTTON, TTFTRect{40, 40, 50, 50}, -1);
  ASSERT_NE(free, nullptr);
  ASSERT_NE(free->GetKey(), nullptr);
  EXPECT_EQ(t.assistant->GetKeyNumber(free->GetKey()),
            free->GetKey()->AsMPO()->AsBO()->GetID());
}

// "ActiveView" follows the page of the view; a view no page shows gives -1. Reading an index
// past the pages gives 0, -1 stays.
TEST(KeyCarrierAssistant, TheActiveViewSelectsItsPageAndReadsBackValid) {
  AssistantScope t;
  ASSERT_NE(t.assistant, nullptr);
  TTFTView* channel = t.ViewOf(1);
  EXPECT_EQ(t.assistant->SetPropertyUInt32(L"ActiveView", channel->GetID()), Bo_ns::PROP_SET_CHANGED);
  EXPECT_EQ(t.assistant->GetActiveViewIndex(), 1);
  EXPECT_EQ(t.unit->GetPropertyValueText(L"AssistantInfo", 0, L""), L"TFT Assistant Channel");
  // The unit's own "ActiveView" is the assistant's.
  EXPECT_EQ(t.unit->GetPropertyUInt32(L"ActiveView"), channel->GetID());
  ITFTView* other = t.device->GetTFTScheme()->AddView();
  ASSERT_NE(other, nullptr);
  t.unit->SetPropertyUInt32(L"ActiveView", other->AsMPO()->AsBO()->GetID());
  EXPECT_EQ(t.assistant->GetActiveViewIndex(), -1);
  EXPECT_EQ(t.assistant->GetKeyByID(1), dynamic_cast<IKey*>(t.assistant->GetKeys()->GetByID(1)))
      << "without active template an assisted key is an own key";

  struct Case {
    std::int32_t stored;
    std::int32_t read;
  };
  for (const Case c : {Case{3, 0}, Case{-1, -1}, Case{1, 1}}) {
    TKeyCarrierAssistant copy(t.unit, 18, 2, L"TIOUnit");
    t.assistant->SetActiveViewIndex(c.stored);
    ASSERT_TRUE(copy.CopyFrom(static_cast<IMPObject*>(t.assistant), nullptr));
    EXPECT_EQ(copy.GetPageCount(), 2u);
    EXPECT_EQ(copy.GetActiveViewIndex(), c.read) << c.stored;
  }
}

// Pages: the default name, "TFT Assistant " and the label, the encoder number of each type,
// the label and the colour carried into the controls the lists name.
TEST(KeyCarrierAssistantPage, NamesEncodersAndSettingsReachTheControls) {
  AssistantScope t;
  ASSERT_NE(t.assistant, nullptr);
  TKeyCarrierAssistantPage loose(nullptr, 0, 0);
  EXPECT_EQ(loose.GetName(), L"( 1)");
  EXPECT_EQ(loose.GetOptions() & 2, 2);
  EXPECT_EQ(t.Page(0)->GetName(), L"TFT Assistant Meters");
  EXPECT_EQ(t.assistant->GetPageLabel(1), L"TFT Assistant Channel");
  EXPECT_EQ(t.assistant->GetPageLabel(5), L"");

  TTFTView* meters = t.ViewOf(0);
  TTFTView* channel = t.ViewOf(1);
  auto* display = dynamic_cast<IMPObject*>(meters->GetControl(3));
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->AsPM()->GetPropertyUInt32(L"__color_dummy"), 2u) << "the template's colour";
  t.Page(0)->SetPropertyText(L"PageLabel", L"Levels");
  EXPECT_EQ(display->AsPM()->GetPropertyValueText(L"label", 0, L""), L"Levels");
  t.Page(0)->SetPropertyUInt8(L"PageColor.__color_idx", 5);
  EXPECT_EQ(display->AsPM()->GetPropertyUInt32(L"__color_dummy"), 5u);
  // Page 3's label list names its own display and page 2's.
  t.Page(1)->SetPropertyText(L"PageLabel", L"Strip");
  EXPECT_EQ(display->AsPM()->GetPropertyValueText(L"label", 0, L""), L"Strip");

  // Encoders of page 3: element 1 (link 0) was built, element 2 (link 1) not.
  EXPECT_EQ(ControlID(channel->GetControl(1)), 1u);
  Bo_ns::TQRBPropertyData value;
  ASSERT_TRUE(t.Page(1)->GetPropertyValue(L"Encoder1Elem", value));
  EXPECT_EQ(value.GetObject(), dynamic_cast<IMPObject*>(channel->GetControl(1))->AsCO());
  ASSERT_TRUE(t.Page(1)->GetPropertyValue(L"Encoder2Elem", value));
  EXPECT_EQ(value.GetObject(), nullptr);
  EXPECT_EQ(t.Page(1)->SetPropertyUInt32(L"Encoder2Type", 11), Bo_ns::PROP_SET_CHANGED);
  EXPECT_EQ(t.Page(1)->SetPropertyUInt32(L"Encoder1Type", 11), Bo_ns::PROP_SET_CHANGED);
  EXPECT_NE(channel->GetControl(1), nullptr) << "encoder 0's control made anew";
  EXPECT_NE(channel->GetControl(2), nullptr) << "encoder 1's control made";
  const std::uint32_t controls = channel->GetControls()->Size();
  t.Page(1)->SetPropertyUInt32(L"Encoder1Type", 0);
  EXPECT_EQ(channel->GetControl(1), nullptr) << "an empty type removes encoder 0's control";
  EXPECT_NE(channel->GetControl(2), nullptr);
  EXPECT_EQ(channel->GetControls()->Size(), controls - 1);
}

// A view's name is asked while its scheme's views list is held (the list's stream, an undo's copy
// of it) and while the assistant's pages are (their stream asks the text of a page's view): the
// page's name is found without either list, so a stream of each on two threads cannot wait for
// the other. A view that two pages show is named by the first of them by position.
TEST(KeyCarrierAssistant, AViewIsNamedByItsPageWhileAnotherThreadHoldsThePagesOrTheViews) {
  AssistantScope t;
  ASSERT_NE(t.assistant, nullptr);
  TTFTView* meters = t.ViewOf(0);
  TTFTView* channel = t.ViewOf(1);
  ASSERT_NE(meters, nullptr);
  ASSERT_NE(channel, nullptr);
  auto* pages = dynamic_cast<Bo_ns::IBlockObject*>(t.assistant->GetPages());
  auto* views = dynamic_cast<Bo_ns::IBlockObject*>(t.device->GetTFTScheme()->GetViews());
  ASSERT_NE(pages, nullptr);
  ASSERT_NE(views, nullptr);
  t.Page(1)->SetPropertyText(L"PageLabel", L"Strip");
  struct Held {
    const char* what;
    Bo_ns::IBlockObject* list;
  };
  for (const Held held : {Held{"pages", pages}, Held{"views", views}}) {
    SCOPED_TRACE(held.what);
    std::wstring names[2];
    EXPECT_TRUE(QrbTest::FinishesWhileHeldElsewhere(
        held.list->GetLockObject(),
        [&] {
          names[0] = meters->GetName();
          names[1] = channel->GetViewName();
        },
        std::chrono::seconds(10)));
    EXPECT_EQ(names[0], L"TFT Assistant Meters");
    EXPECT_EQ(names[1], L"TFT Assistant Strip");
  }

  ASSERT_EQ(t.Page(1)->SetPropertyUInt32(L"PageView", meters->GetID()), Bo_ns::PROP_SET_CHANGED);
  EXPECT_EQ(meters->GetName(), L"TFT Assistant Meters");
  t.Page(0)->SetPropertyText(L"PageLabel", L"Levels");
  EXPECT_EQ(meters->GetName(), L"TFT Assistant Levels") << "the first page showing the view";
  EXPECT_FALSE(channel->IsAssistantView());
  EXPECT_EQ(channel->GetName().find(L"TFT Assistant"), std::wstring::npos)
      << "a view no page shows keeps its own name";
}

// Deleting the key of a control of the active view deletes the control and the own key.
TEST(KeyCarrierAssistant, DeletingAnAssistedKeyDeletesItsControlAndOwnKey) {
  AssistantScope t;
  ASSERT_NE(t.assistant, nullptr);
  t.unit->SetMixer(0);
  TTFTView* meters = t.ViewOf(0);
  IKey* key = t.assistant->GetKeyByID(1);
  ASSERT_NE(key, nullptr);
  ASSERT_TRUE(t.assistant->CanDeleteKey(key)) << "a key without function or label";
  EXPECT_TRUE(t.assistant->DeleteKey(key));
  EXPECT_EQ(key, nullptr);
  EXPECT_EQ(meters->GetControl(2), nullptr);
  EXPECT_EQ(t.assistant->GetKeys()->GetByID(1), nullptr);
}

// A unit switches to plain keys and back; the plain carrier keeps the assistant's keys.
TEST(KeyCarrierAssistant, AUnitSwitchesPlainAssistantAndPlainWithItsKeysKept) {
  AssistantScope t;
  ASSERT_NE(t.assistant, nullptr);
  const std::uint32_t keys = t.unit->GetKeyCount();
  ASSERT_GT(keys, 0u);
  EXPECT_TRUE(t.unit->InitKeyCarrier(0, 1));
  EXPECT_EQ(t.unit->GetKeyCarrierKind(), KEYCARRIER_KIND_UNIT);
  EXPECT_EQ(t.unit->GetKeyCount(), keys);
  EXPECT_EQ(t.unit->GetProperty(L"ActiveView", false), nullptr) << "withdrawn by the retired one";
  EXPECT_TRUE(t.unit->InitKeyCarrier(1, 3));
  EXPECT_EQ(t.unit->GetKeyCarrierKind(), KEYCARRIER_KIND_ASSISTANT);
  EXPECT_NE(t.unit->GetProperty(L"ActiveView", false), nullptr);
  EXPECT_TRUE(t.unit->InitKeyCarrier(0, 1));
  EXPECT_GE(t.unit->GetKeyCount(), keys);
  EXPECT_EQ(t.unit->GetPropertyValueText(L"AssistantInfo", 0, L""), L"");
}

// One thread makes and removes an encoder control of the active page while another looks up
// the page's keys, which read the same view's controls.
TEST(KeyCarrierAssistant, TwoThreadsReadAndEditTheAssistant) {
  AssistantScope t;
  ASSERT_NE(t.assistant, nullptr);
  t.assistant->SetPropertyUInt32(L"ActiveView", t.ViewOf(1)->GetID());
  ASSERT_EQ(t.assistant->GetActiveViewIndex(), 1);
  std::uint32_t encoder = 11;
  Bo_ns::IItemIDProvider* type =
      t.s.Project()->AsIR()->FindProviderByTypeName(L"MP5_TFT_CONTROLTYPE", &encoder);
  ASSERT_NE(type, nullptr);
  IKey* button = t.assistant->GetKeyByID(3);
  ASSERT_NE(button, nullptr);
  std::atomic<bool> done{false};
  std::atomic<int> mismatches{0};
  std::thread reader([&] {
    while (!done) {
      if (t.assistant->GetKeyByID(3) != button) ++mismatches;
      for (std::uint32_t n = 1; n <= 4; ++n) t.assistant->GetKeyConfigLockState(n);
      t.assistant->GetKeyByIndex(0);
      t.assistant->GetIndexOfKey(button);
    }
  });
  for (int round = 0; round < 50; ++round) {
    EXPECT_NE(t.assistant->InsertEncoder(3, 1, type), nullptr);
    t.assistant->DeleteEncoder(3, 1);
  }
  done = true;
  reader.join();
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(t.assistant->GetEncoderElem(3, 1), nullptr);
}

}  // namespace
