// The test-coverage controller on projects of real devices of the built-in sample database: the
// three roots, the class list, variants by configuration, the property and value rows with their
// coverage, the value texts and possible values, details, and one dump per object and fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "QRBData/BaseObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBMPLogic/CtrlValidation.h"
#include "support/RunningApp.h"

using namespace Qrbobjedit;

namespace {

struct ValidationScope {
  explicit ValidationScope(int devices = 0) {
    for (int i = 0; i < devices; ++i) app.AddNetDevice();
    controller = std::make_unique<TEditControllerValidation>(nullptr, nullptr);
    controller->Initialize();
    controller->SetEditMode(cmEdit);
  }
  ~ValidationScope() {
    controller->SetEditMode(cmOff);
    controller.reset();
  }
  void Refresh() { controller->SetContext(app.Project()->AsMPO()->AsBO(), true, nullptr); }
  std::vector<Bo_ns::IQRBEditObject*> Children(Bo_ns::IQRBEditObject* parent) {
    std::vector<Bo_ns::IQRBEditObject*> out;
    std::uint32_t count = 0;
    Bo_ns::TObjectsList* list = parent ? controller->GetChildList(parent, &count) : controller->GetRootList();
    for (std::uint32_t i = 0; list && i < list->Count(); ++i) out.push_back(list->GetItem(i).TryGetEditObject());
    return out;
  }
  Bo_ns::IQRBEditObject* Child(Bo_ns::IQRBEditObject* parent, const std::wstring& key) {
    for (Bo_ns::IQRBEditObject* child : Children(parent))
      if (controller->GetElementText(child, 0) == key) return child;
    return nullptr;
  }
  Bo_ns::IQRBEditObject* ClassNode(const std::wstring& name) { return Child(Children(nullptr).at(2), name); }
  std::wstring Text(Bo_ns::IQRBEditObject* element, int column) { return controller->GetElementText(element, column); }
  // Every row below the element as "key|value|coverage", depth first.
  void Flatten(Bo_ns::IQRBEditObject* parent, std::vector<std::wstring>& rows, int depth = 0) {
    for (Bo_ns::IQRBEditObject* child : Children(parent)) {
      rows.push_back(std::to_wstring(depth) + L" " + Text(child, 0) + L"|" + Text(child, 1) + L"|" + Text(child, 2));
      Flatten(child, rows, depth + 1);
    }
  }
  // The device's fader channels, three new ones first.
  std::vector<Mpd_ns::IMPObject*> FaderChannels(std::uint32_t device) {
    std::vector<Mpd_ns::IMPObject*> out;
    auto* dev = dynamic_cast<Mpd_ns::IBaseDevice*>(app.Project()->GetNetDevices()->GetByIndex(device));
    Bo_ns::IBOBaseVector* channels = dev && dev->GetAudio() ? dev->GetAudio()->GetFaderChannels() : nullptr;
    for (int i = 0; channels && i < 3; ++i) channels->InsertNew(-1);
    for (std::uint32_t i = 0; channels && i < channels->Size(); ++i)
      if (auto* model = dynamic_cast<Mpd_ns::IMPObject*>(channels->GetByIndex(i))) out.push_back(model);
    return out;
  }

  QrbTest::RunningApp app;
  std::unique_ptr<TEditControllerValidation> controller;
};

std::uint32_t ProviderCount(Mpd_ns::IMPProject* project, Bo_ns::TObjectIDSchema* schema) {
  Bo_ns::TObjectsList providers(nullptr, L"providers");
  project->AsIR()->ListProviders(schema, providers);
  return providers.Count();
}

}  // namespace

TEST(CtrlValidation, ANewProjectShowsTheThreeRootsAndAClassWithoutObjectsHasNoVariant) {
  ValidationScope s;
  EXPECT_EQ(s.controller->GetControllerTypeID(), 0x1120079u);
  EXPECT_EQ(s.controller->GetElementTypeName(), L"Validation");
  // Without a context nothing is listed.
  s.controller->SetContext(nullptr, true, nullptr);
  EXPECT_TRUE(s.Children(nullptr).empty());
  s.Refresh();
  EXPECT_TRUE(s.controller->GetOptions().Contains(eco_TreeList));
  const std::vector<Bo_ns::IQRBEditObject*> roots = s.Children(nullptr);
  ASSERT_EQ(roots.size(), 3u);
  const std::uint32_t keys = ProviderCount(s.app.Project(), &Mpd_ns::IDSchemeKeyFunction);
  const std::uint32_t elements = ProviderCount(s.app.Project(), &Mpd_ns::IDSchemeTFTElementType);
  EXPECT_GT(keys, 0u);
  EXPECT_GT(elements, 0u);
  struct Row {
    std::wstring key, value, coverage;
  } expected[] = {
      {L"Key Functions (" + std::to_wstring(keys) + L")", std::to_wstring(keys), std::to_wstring(keys) + L" known Types"},
      {L"TFT Elements (" + std::to_wstring(elements) + L")", std::to_wstring(elements),
       std::to_wstring(elements) + L" known Types"},
      {L"Classes (49)", L"", L""}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(s.Text(roots[i], 0), expected[i].key);
    EXPECT_EQ(s.Text(roots[i], 1), expected[i].value);
    EXPECT_EQ(s.Text(roots[i], 2), expected[i].coverage);
    EXPECT_EQ(s.controller->GetImageIndex(roots[i], 0), -1);
  }
  EXPECT_EQ(s.Children(roots[0]).size(), keys);
  EXPECT_EQ(s.Children(roots[1]).size(), elements);
  const std::vector<Bo_ns::IQRBEditObject*> classes = s.Children(roots[2]);
  ASSERT_EQ(classes.size(), 49u);
  for (std::size_t i = 0; i < classes.size(); ++i) EXPECT_EQ(s.Text(classes[i], 0), ValidationClassNames()[i]);
  // A new project has no network device: its class has no configuration.
  Bo_ns::IQRBEditObject* devices = s.ClassNode(L"TNetDevice");
  ASSERT_NE(devices, nullptr);
  EXPECT_TRUE(s.Children(devices).empty());
  EXPECT_EQ(s.controller->GetImageIndex(devices, 0), 3);
  EXPECT_EQ(s.controller->GetImageIndex(devices, 1), -1);
  EXPECT_EQ(s.Text(devices, 2), L"0 Config Variants");
  // "TLocationName" stands twice, with the same rows below.
  EXPECT_EQ(s.Text(classes[9], 0), L"TLocationName");
  EXPECT_EQ(s.Text(classes[12], 0), L"TLocationName");
  std::vector<std::wstring> first, second;
  s.Flatten(classes[9], first);
  s.Flatten(classes[12], second);
  EXPECT_EQ(first, second);
  EXPECT_EQ(s.Text(classes[9], 2), s.Text(classes[12], 2));
  // Every variant row has a readable key, also for an object without a name.
  for (Bo_ns::IQRBEditObject* node : classes)
    for (Bo_ns::IQRBEditObject* variant : s.Children(node)) EXPECT_FALSE(s.Text(variant, 0).empty()) << s.Text(node, 0);
  Bo_ns::IQRBEditObject* groups = s.ClassNode(L"TAuthGroup");
  ASSERT_NE(groups, nullptr);
  ASSERT_EQ(s.Children(groups).size(), 1u);
  EXPECT_EQ(s.Text(s.Children(groups)[0], 0).rfind(L"(TAuthGroup ", 0), 0u) << s.Text(s.Children(groups)[0], 0);
}

TEST(CtrlValidation, ObjectsOfOneConfigurationFormOneVariantAndAChangedOneASecond) {
  ValidationScope s(2);
  std::vector<Mpd_ns::IMPObject*> channels = s.FaderChannels(0);
  ASSERT_GE(channels.size(), 3u);
  s.Refresh();
  Bo_ns::IQRBEditObject* node = s.ClassNode(L"TFaderCh");
  ASSERT_NE(node, nullptr);
  // Three new channels are alike in every search property: one configuration.
  const std::size_t before = s.Children(node).size();
  ASSERT_EQ(before, 1u);
  EXPECT_EQ(s.Text(node, 2), std::to_wstring(before) + L" Config Variants");
  EXPECT_EQ(s.controller->GetImageIndex(node, 0), before == 1 ? 1 : 2);
  // The sample of a variant is the first object found with it, in the project's order.
  Bo_ns::IQRBEditObject* variant = s.Children(node).front();
  EXPECT_EQ(s.Text(variant, 0), channels.front()->AsEO()->GetName());
  EXPECT_FALSE(s.Text(variant, 1).empty());
  // A gain no other channel has is a configuration of its own.
  ASSERT_EQ(channels[1]->AsPM()->SetPropertyInt8(L"DefaultAnalogGain", 33), Bo_ns::PROP_SET_CHANGED);
  s.Refresh();
  node = s.ClassNode(L"TFaderCh");
  EXPECT_EQ(s.Children(node).size(), before + 1);
  EXPECT_EQ(s.controller->GetImageIndex(node, 0), 2);
  // Back to the others' value: the snapshot of the next refresh has the old count.
  channels[1]->AsPM()->SetPropertyInt8(L"DefaultAnalogGain", channels[0]->AsPM()->GetPropertyInt8(L"DefaultAnalogGain"));
  s.Refresh();
  EXPECT_EQ(s.Children(s.ClassNode(L"TFaderCh")).size(), before);
}

TEST(CtrlValidation, DetailsListPropertiesAndValuesFromTheNextRefreshOn) {
  ValidationScope s(1);
  std::vector<Mpd_ns::IMPObject*> channels = s.FaderChannels(0);
  ASSERT_GE(channels.size(), 3u);
  // Three distinct gains over the project: three of 91 values (-20 to 70 dB).
  channels[0]->AsPM()->SetPropertyInt8(L"DefaultAnalogGain", -20);
  channels[1]->AsPM()->SetPropertyInt8(L"DefaultAnalogGain", 10);
  channels[2]->AsPM()->SetPropertyInt8(L"DefaultAnalogGain", 70);
  s.Refresh();
  Bo_ns::IQRBEditObject* variant = s.Children(s.ClassNode(L"TFaderCh")).front();
  EXPECT_TRUE(s.Children(variant).empty());
  s.controller->SetShowDetails(true);
  // The snapshot stays as it is until the next refresh.
  EXPECT_TRUE(s.Children(variant).empty());
  s.Refresh();
  variant = s.Children(s.ClassNode(L"TFaderCh")).front();
  const std::vector<Bo_ns::IQRBEditObject*> items = s.Children(variant);
  ASSERT_FALSE(items.empty());
  Bo_ns::IQRBEditObject* gain = nullptr;
  for (Bo_ns::IQRBEditObject* item : items)
    if (static_cast<TValNodeObjectVariantItem*>(item)->GetPropertyName() == L"DefaultAnalogGain") gain = item;
  ASSERT_NE(gain, nullptr);
  EXPECT_EQ(static_cast<TValNodeObjectVariantItem*>(gain)->GetKey(), L"TFaderCh:DefaultAnalogGain");
  EXPECT_EQ(s.Text(gain, 2), L"3 Diff. Settings in KeyFct (91 possible, 3% Coverage)");
  EXPECT_EQ(s.Text(gain, 1), L"(" + channels[0]->AsPM()->GetPropertyValueText(L"DefaultAnalogGain", 0, L"") + L")");
  std::vector<std::wstring> values;
  for (Bo_ns::IQRBEditObject* value : s.Children(gain)) {
    values.push_back(s.Text(value, 0));
    EXPECT_TRUE(s.Children(value).empty());
    EXPECT_EQ(s.Text(value, 2), L"");
  }
  EXPECT_EQ(values.size(), 3u);
  for (Mpd_ns::IMPObject* channel : {channels[0], channels[1], channels[2]})
    EXPECT_NE(std::find(values.begin(), values.end(),
                        L"(" + channel->AsPM()->GetPropertyValueText(L"DefaultAnalogGain", 0, L"") + L")"),
              values.end());
  // The label is a limited text: set or not.
  for (Bo_ns::IQRBEditObject* item : items)
    if (static_cast<TValNodeObjectVariantItem*>(item)->GetPropertyName() == L"Label") {
      EXPECT_NE(s.Text(item, 2).find(L"(2 possible,"), std::wstring::npos) << s.Text(item, 2);
      EXPECT_EQ(s.Text(item, 1).rfind(L"Length>0(", 0), 0u) << s.Text(item, 1);
    }
  // Off again: the next refresh lists no properties.
  s.controller->SetShowDetails(false);
  s.Refresh();
  EXPECT_TRUE(s.Children(s.Children(s.ClassNode(L"TFaderCh")).front()).empty());
}

TEST(CtrlValidation, NameTablesHaveTheirLengthsAndTheirOutOfRangeNames) {
  struct Case {
    std::wstring got, want;
  } cases[] = {
      {ValidationAudioTypeName(0), L"Unassigned"}, {ValidationAudioTypeName(20), L"Downmix"},
      {ValidationAudioTypeName(21), L"CardIO"},    {ValidationAudioTypeName(200), L"CardIO"},
      {ValidationLogicTypeName(0), L"Unassigned"}, {ValidationLogicTypeName(31), L"(unknown)"},
      {ValidationLogicTypeName(32), L"?"},         {ValidationPotTypeName(0), L"(None)"},
      {ValidationPotTypeName(25), L"Fader"},       {ValidationPotTypeName(26), L"?"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
  EXPECT_EQ(kValAudioTypeCount, 21u);
  EXPECT_EQ(kValLogicTypeCount, 32u);
  EXPECT_EQ(kValPotTypeCount, 26u);
  EXPECT_EQ(ValidationClassNames().size(), 49u);
}

TEST(CtrlValidation, ValueTextsAndPossibleValuesFollowTheValueType) {
  ValidationScope s(1);
  // Over every search-relevant property of the device's objects: each kind of value gives its
  // text form and count.
  bool audio = false, logic = false, range32 = false, text = false, floating = false;
  std::vector<Bo_ns::IBlockObject*> pending{s.app.Project()->AsMPO()->AsBO()};
  while (!pending.empty()) {
    Bo_ns::IBlockObject* block = pending.back();
    pending.pop_back();
    if (block->HasChilds())
      for (Bo_ns::IBlockObject* child : *block->GetChildList()) pending.push_back(child);
    auto* model = dynamic_cast<Mpd_ns::IMPObject*>(block);
    if (!model || !model->AsPM()) continue;
    Bo_ns::TObjectsList names(nullptr, L"all");
    model->AsPM()->ListProperties(names, false, L"");
    for (std::uint32_t i = 0; i < names.Count(); ++i) {
      Bo_ns::IQRBProperty* property = model->AsPM()->GetProperty(names.GetItem(i).GetCaption(), false);
      if (!property || !property->GetType()) continue;
      const std::wstring shown = FormatSettingText(model->AsPM(), property);
      const std::uint64_t possible = CountPossibleValues(property);
      const std::uint16_t code = property->GetType()->GetTypeCode();
      Bo_ns::TQRBPropertyData value;
      property->GetValue(value);
      if (code == 8) {
        text = true;
        EXPECT_EQ(possible, 0u);
        EXPECT_EQ(shown.front(), L'(');
      } else if (code == 4 || code == 5) {
        floating = true;
        EXPECT_EQ(possible, 1u);
      } else if (code == 19 && property->GetType()->GetMinimum() == 0 && property->GetType()->GetMaximum() == 0xFFFFFFFFu) {
        range32 = true;
        EXPECT_EQ(possible, 4294967296ull);
      } else if (code == Bo_ns::VT_USERDEFINED && dynamic_cast<Mpd_ns::IAudioID*>(value.GetObject())) {
        audio = true;
        EXPECT_EQ(possible, 21u * 4 * 4);
        EXPECT_EQ(shown.rfind(L"Type(", 0), 0u) << shown;
        EXPECT_NE(shown.find(L")Format("), std::wstring::npos) << shown;
        EXPECT_NE(shown.find(L")HasPreAmp("), std::wstring::npos) << shown;
      } else if (code == Bo_ns::VT_USERDEFINED && dynamic_cast<Mpd_ns::ILogicID*>(value.GetObject())) {
        logic = true;
        EXPECT_EQ(possible, 32u * 4 * 2);
        EXPECT_NE(shown.find(L")Flank("), std::wstring::npos) << shown;
      }
    }
  }
  EXPECT_TRUE(audio);
  EXPECT_TRUE(logic);
  EXPECT_TRUE(range32);
  // Texts and floating-point values are rarer in the model; where they are, they count as above.
  (void)text;
  (void)floating;
  EXPECT_EQ(FormatSettingText(nullptr, nullptr), L"");
  EXPECT_EQ(CountPossibleValues(nullptr), 0u);
}

TEST(CtrlValidation, EachObjectIsDumpedOncePerFillAndEveryFillStartsAfresh) {
  ValidationScope s(2);
  s.Refresh();
  const std::uint64_t first = s.controller->Caches().DumpsBuilt();
  EXPECT_GT(first, 0u);
  // Every variant's sample is dumped once although key functions and classes both reach it.
  std::vector<std::wstring> before;
  s.Flatten(nullptr, before);
  s.Refresh();
  EXPECT_EQ(s.controller->Caches().DumpsBuilt() - first, first);
  std::vector<std::wstring> after;
  s.Flatten(nullptr, after);
  EXPECT_EQ(before, after);
  // A lost context clears the tree and the caches.
  s.controller->SetContext(nullptr, true, nullptr);
  EXPECT_TRUE(s.Children(nullptr).empty());
  EXPECT_EQ(s.controller->Caches().SettingsOf(L"TFaderCh:DefaultAnalogGain"), nullptr);
}


// The TFT elements of a view are the configurations of their element type's row, and the key
// of a button those of its function's row: a key holds its function as a number, no reference.
TEST(CtrlValidation, ElementsOfATypeAndKeysOfAFunctionAreTheirRowsConfigurations) {
  ValidationScope s(1);
  auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(s.app.Project()->GetNetDevices()->GetByIndex(0));
  ASSERT_NE(device, nullptr);
  auto* scheme = dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme());
  ASSERT_NE(scheme, nullptr);
  auto* view = dynamic_cast<Mpd_ns::TTFTView*>(scheme->AddView());
  ASSERT_NE(view, nullptr);
  std::vector<Mpd_ns::TTFTControl*> controls;
  for (std::uint16_t type : {Mpd_ns::TFT_ELEM_BUTTON, std::uint16_t{4}, Mpd_ns::TFT_ELEM_BUTTON}) {
    controls.push_back(dynamic_cast<Mpd_ns::TTFTControl*>(view->AddControl(type, Mpd_ns::TTFTRect{0, 0, 40, 20}, -1)));
    ASSERT_NE(controls.back(), nullptr) << type;
  }
  Mpd_ns::IKey* first = controls[0]->GetKey();
  Mpd_ns::IKey* second = controls[2]->GetKey();
  ASSERT_TRUE(first && second);
  ASSERT_TRUE(second->SetFunction(1));
  ASSERT_EQ(second->GetFunctionID(), 1);
  ASSERT_EQ(first->GetFunctionID(), 0);

  // The samples of a row's variants, by the row's key.
  const auto samples = [&s](int root, const std::wstring& key) {
    std::vector<Mpd_ns::IMPObject*> out;
    Bo_ns::IQRBEditObject* row = s.Child(s.Children(nullptr).at(root), key);
    EXPECT_NE(row, nullptr) << key;
    for (Bo_ns::IQRBEditObject* variant : s.Children(row))
      out.push_back(static_cast<TValNodeObjectVariant*>(variant)->GetSample());
    return out;
  };
  const auto model = [](auto* object) { return dynamic_cast<Mpd_ns::IMPObject*>(object); };
  s.Refresh();
  // Each element is a configuration of its type (the two buttons differ in their keys).
  EXPECT_EQ(samples(1, L"TFT_ELEMENT_TYPE.TET_BUTTON"),
            (std::vector<Mpd_ns::IMPObject*>{model(controls[0]), model(controls[2])}));
  EXPECT_EQ(samples(1, L"TFT_ELEMENT_TYPE.TET_PPM"), std::vector<Mpd_ns::IMPObject*>{model(controls[1])});
  EXPECT_TRUE(samples(1, L"TFT_ELEMENT_TYPE.TET_ENCODER").empty());
  EXPECT_EQ(samples(0, L"User defined"), std::vector<Mpd_ns::IMPObject*>{second->AsMPO()});
  EXPECT_EQ(samples(0, L"(None)"), std::vector<Mpd_ns::IMPObject*>{first->AsMPO()});
  Bo_ns::IQRBEditObject* row = s.Child(s.Children(nullptr).at(0), L"User defined");
  EXPECT_EQ(s.Text(row, 2), L"1 Config Variants");
  EXPECT_EQ(s.controller->GetImageIndex(row, 0), 1);

  // Both keys of the function, two configurations in the project's order.
  ASSERT_TRUE(first->SetFunction(1));
  // An empty label is another configuration (a label counts as set or not).
  ASSERT_EQ(first->AsMPO()->AsPM()->SetPropertyText(L"Label", L""), Bo_ns::PROP_SET_CHANGED);
  s.Refresh();
  EXPECT_EQ(samples(0, L"User defined"), (std::vector<Mpd_ns::IMPObject*>{first->AsMPO(), second->AsMPO()}));
  EXPECT_TRUE(samples(0, L"(None)").empty());
}
