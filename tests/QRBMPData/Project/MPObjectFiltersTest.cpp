/*
 * Runs the filters that decide which IDs may be offered for a property. A test builds a context
 * object, wraps a candidate in an item ID provider and asks the filter's Include, which answers
 * yes or no and can also write a status into a result. Some filters look at the candidate's object
 * and device, some at its value, and others at lists fetched by name. The scope replaces the list
 * loader with one that reads a table in memory, so a test must fill its lists before the filter
 * first loads them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "QRBData/ItemIDProvider.h"
#include "support/FilterFakes.h"
#include "support/ModelFakes.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPObjectFilters.h"
#include "QRBMPData/Project/MPProject.h"
#include "support/TestObjects.h"

using namespace Bo_ns;
using namespace Mpd_ns;
using namespace QrbTest;

namespace {

// Lists by name for the tests: each list holds the values named after it.
std::map<std::wstring, std::set<std::uint32_t>>& TestLists() {
  // One table for the whole process, so the scope has to empty it after each test.
  static std::map<std::wstring, std::set<std::uint32_t>> lists;
  return lists;
}
void LoadTestList(const std::wstring& name, std::set<std::uint32_t>& values) {
  auto it = TestLists().find(name);
  // An unknown name leaves the caller's set as it came in, so a list that a test does not fill
  // adds nothing.
  if (it != TestLists().end()) values = it->second;
}

// Holds what a filter question needs: two devices with different IDs, the replaced list loader and
// the providers made for the candidates.
struct TFilterScope {
  QrbTest::TFrameworkScope framework;
  // Installs the test loader during construction and keeps the previous one for the destructor.
  TNamedListLoader before = SetNamedListLoader(&LoadTestList);
  TFakeDevice device{nullptr, 65};
  TFakeDevice other{nullptr, 66};
  // Restores the loader, then drops the lists and what the wizard filters took from them, so the
  // next test does not see this one's values. The body runs while the devices and providers still
  // exist.
  ~TFilterScope() {
    SetNamedListLoader(before);
    TestLists().clear();
    ResetWizardFilterLists();
  }

  // An entry for the object: its value is the object's ID.
  IItemIDProvider* Entry(IBlockObject* object, TObjectIDSchema* schema) {
    // The scope owns the provider and hands out a plain pointer. It stays valid when the vector
    // grows, because only the owning pointers move, not the providers.
    providers.push_back(
        std::make_unique<TItemIDProvider>(object, nullptr, nullptr, schema, nullptr));
    return providers.back().get();
  }
  // An entry without object.
  IItemIDProvider* Value(std::uint32_t value, TObjectIDSchema* schema) {
    // Carries the bare number. Filters that want an object behind the ID have to refuse such an
    // entry.
    providers.push_back(std::make_unique<TItemIDProvider>(value, nullptr, schema));
    return providers.back().get();
  }
  std::vector<std::unique_ptr<TItemIDProvider>> providers;
};

// Asks the filter about each value from 0 to the limit, inclusive, and returns the accepted ones
// in ascending order. A limit above the expected range also shows where the filter stops.
std::vector<std::uint32_t> Offered(TObjectIDFilter& filter, IQRBClass* context, TFilterScope& scope,
                                   TObjectIDSchema* schema, std::uint32_t upTo) {
  std::vector<std::uint32_t> values;
  for (std::uint32_t v = 0; v <= upTo; ++v)
    if (filter.Include(context, scope.Value(v, schema), schema, nullptr)) values.push_back(v);
  return values;
}

TEST(ObjectFilters, BusNumbersOfACleanFeedBusFollowTheDeviceConstant) {
  TFilterScope s;
  // The two limits differ on purpose: the result shows which constant was used, 8 values (0 to 7)
  // for bus type 3 and 4 values for type 0.
  s.device.overrides[L"RESOURCE.MAX_CLEANFEEDS"] = 8;
  s.device.overrides[L"RESOURCE.MAX_BUSES"] = 4;
  TFakeSumBus bus(&s.device, 1);
  bus.busType = 3;
  TFilterBusNr& filter = MPObjectFilters().busNr;
  EXPECT_EQ(Offered(filter, &bus, s, &IDSchemeBusNumber, 20),
            (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
  bus.busType = 0;
  EXPECT_EQ(Offered(filter, &bus, s, &IDSchemeBusNumber, 20).size(), 4u);
  // A bus type without a limit offers nothing, and neither does a context that is no sum bus.
  bus.busType = 7;
  EXPECT_TRUE(Offered(filter, &bus, s, &IDSchemeBusNumber, 20).empty());
  TMPObject plain(&s.device, 2, 0, 0);
  EXPECT_TRUE(Offered(filter, &plain, s, &IDSchemeBusNumber, 20).empty());
}

TEST(ObjectFilters, FaderSelectOffersRealFadersOfTheSameDeviceOnly) {
  TFilterScope s;
  TMPObject context(&s.device, 1, 0, 0);
  TFaderSelect& filter = MPObjectFilters().faderSelect;
  // The values lie around the border: 251 is the last accepted fader ID, while 252 to 255 are
  // special values and are refused even when an object has them.
  for (std::uint32_t id : {5u, 251u, 252u, 253u, 254u, 255u}) {
    TMPObject fader(&s.device, id, 0, 0);
    EXPECT_EQ(filter.Include(&context, s.Entry(&fader, &IDSchemePFader), &IDSchemePFader, nullptr),
              id < 252)
        << id;
    // Without an object behind it every one of these IDs is refused, including 5, which passed
    // above.
    EXPECT_FALSE(filter.Include(&context, s.Value(id, &IDSchemePFader), &IDSchemePFader, nullptr));
  }
  // The ID 5 is acceptable in itself, so only the other device can cause the refusal.
  TMPObject foreign(&s.other, 5, 0, 0);
  EXPECT_FALSE(
      filter.Include(&context, s.Entry(&foreign, &IDSchemePFader), &IDSchemePFader, nullptr));
}

TEST(ObjectFilters, OldProjectsMayKeepRejectedValues) {
  TFilterScope s;
  TMPProject project(nullptr, 2, nullptr);
  TMPObject context(&project, 1, 0, 0);
  // The filter needs the project's file version, so the context must have found its project before
  // the first question.
  context.ResolveProject();
  TFaderSelect& filter = MPObjectFilters().faderSelect;
  // The border lies between versions 0x08620040 and 0x08630000. The last row has an old version
  // but a request value of 1, and that alone keeps the status at 1.
  struct {
    std::uint32_t version;
    std::int32_t request;
    std::int32_t status;
  } cases[] = {{0x08620000, 0, FILTER_STATUS_OLD_PROJECT},
               {0x08620040, 0, FILTER_STATUS_OLD_PROJECT},
               {0x08630000, 0, 1},
               {0x08620000, 1, 1}};
  for (const auto& c : cases) {
    project.SetFileVersion(c.version);
    TObjectIDResult result;
    result.value = c.request;
    // The answer is false in every row; a caller learns from the status alone that an old project
    // may keep the value.
    EXPECT_FALSE(filter.Include(&context, s.Value(253, &IDSchemePFader), &IDSchemePFader, &result));
    EXPECT_EQ(result.status, c.status) << std::hex << c.version;
  }
}

TEST(ObjectFilters, PaletteFilterAnswersItsOwnStatus) {
  TFilterScope s;
  TPaletteFilter& filter = MPObjectFilters().palette;
  TObjectIDResult result;
  EXPECT_FALSE(filter.Include(nullptr, s.Value(IDSchemeColorPalette.noneID, &IDSchemeColorPalette),
                              &IDSchemeColorPalette, &result));
  EXPECT_EQ(result.status, FILTER_STATUS_REJECTED);
  EXPECT_TRUE(
      filter.Include(nullptr, s.Value(3, &IDSchemeColorPalette), &IDSchemeColorPalette, &result));
  // The result object is reused, so the status 1 also shows that an accepted value overwrites the
  // earlier rejection.
  EXPECT_EQ(result.status, 1);
}

TEST(ObjectFilters, BaseEntryStaysSelectableExceptForAutomixGroups) {
  TFilterScope s;
  TMPObject context(&s.device, 1, 0, 0);
  // This entry carries the schema's none value and has no object. The same entry goes to three
  // filters, so the differing answers come from the filters.
  IItemIDProvider* none = s.Value(IDSchemeAMXGroup.noneID, &IDSchemeAMXGroup);
  EXPECT_FALSE(MPObjectFilters().amxGroup.Include(&context, none, &IDSchemeAMXGroup, nullptr));
  EXPECT_TRUE(MPObjectFilters().deviceObj.Include(&context, none, &IDSchemeAMXGroup, nullptr));
  EXPECT_TRUE(
      MPObjectFilters().faderChsOfDevice.Include(&context, none, &IDSchemeAMXGroup, nullptr));
  // Both objects have the ID 7, which leaves the device as the one difference between them.
  TMPObject own(&s.device, 7, 0, 0), foreign(&s.other, 7, 0, 0);
  EXPECT_TRUE(MPObjectFilters().deviceObj.Include(&context, s.Entry(&own, &IDSchemeSelector),
                                                  &IDSchemeSelector, nullptr));
  EXPECT_FALSE(MPObjectFilters().deviceObj.Include(&context, s.Entry(&foreign, &IDSchemeSelector),
                                                   &IDSchemeSelector, nullptr));
}

TEST(ObjectFilters, ValueRangesOfTheSimpleFilters) {
  TFilterScope s;
  TFakeKey key(&s.device, 1);
  TMPObject plain(&s.device, 2, 0, 0);
  TMPObjectFilters& f = MPObjectFilters();
  TObjectIDSchema* byte = &IDSchemeBYTE;
  // The limits asked for lie above the accepted ranges, except for the wizard fader number, where
  // the loop ends at 3 and nothing is said about larger values.
  EXPECT_EQ(Offered(f.dspEQNr, &plain, s, byte, 10), (std::vector<std::uint32_t>{0, 1, 2, 3}));
  EXPECT_EQ(Offered(f.dspDeviceNr, &plain, s, byte, 10), (std::vector<std::uint32_t>{0}));
  EXPECT_EQ(Offered(f.tftViewGroupBits, &plain, s, byte, 255).size(), 30u);
  EXPECT_EQ(Offered(f.tftViewGroupsPreview, &plain, s, byte, 255).size(), 32u);
  EXPECT_EQ(Offered(f.wizardFaderNumber, &plain, s, byte, 3),
            (std::vector<std::uint32_t>{1, 2, 3}));
  // 254 only for keys, 255 only for others.
  EXPECT_TRUE(f.tftViewGroups.Include(&key, s.Value(254, byte), byte, nullptr));
  EXPECT_FALSE(f.tftViewGroups.Include(&key, s.Value(255, byte), byte, nullptr));
  EXPECT_TRUE(f.tftViewGroups.Include(&plain, s.Value(255, byte), byte, nullptr));
  EXPECT_FALSE(f.tftViewGroups.Include(&plain, s.Value(254, byte), byte, nullptr));
  // Values 4 and 5 stand on either side of the upper limit.
  EXPECT_EQ(f.tftViewStrips.Include(&plain, s.Value(4, byte), byte, nullptr), true);
  EXPECT_EQ(f.tftViewStrips.Include(&plain, s.Value(5, byte), byte, nullptr), false);
  // The value 255 depends on the context here as well: refused for a key, accepted for another
  // object.
  EXPECT_FALSE(f.vcaAll.Include(&key, s.Value(255, byte), byte, nullptr));
  EXPECT_TRUE(f.vcaAll.Include(&plain, s.Value(255, byte), byte, nullptr));
}

TEST(ObjectFilters, DSPMenuTakesTheListItWasBuiltWith) {
  TFilterScope s;
  TestLists()[L"DSP_MENUS_FADER"] = {2, 5};
  TestLists()[L"DSP_MENUS_AUX"] = {7};
  TMPObjectFilters& f = MPObjectFilters();
  // The filters are shared by all tests and may still hold lists loaded earlier. Resetting them
  // after the table is filled makes the next question load the new values.
  f.dspMenuFader.GetList().Reset();
  f.dspMenuAux.GetList().Reset();
  EXPECT_EQ(Offered(f.dspMenuFader, nullptr, s, &IDSchemeDSPMENU, 10),
            (std::vector<std::uint32_t>{2, 5}));
  EXPECT_EQ(Offered(f.dspMenuAux, nullptr, s, &IDSchemeDSPMENU, 10),
            (std::vector<std::uint32_t>{7}));
  EXPECT_EQ(f.elemFlexKey.GetDescription(),
            L"Filtering TFT elements for those of having element type-count 2");
}

TEST(ObjectFilters, WizardPartsFollowTheListOfTheWizardMode) {
  TFilterScope s;
  TestLists()[L"WizMode7_DSPCtrlList"] = {7001};
  TestLists()[L"WizMode_1_2_ModFaderList"] = {1001};
  TestLists()[L"WizMode_1_2_DSPCtrlList"] = {1002};
  // The wizard is the context, and its mode selects the list: mode 7 has a list of its own, modes
  // 1 and 2 share one, and mode 0 has none.
  TFakeWizard wizard(&s.device, 1);
  TObjectIDSchema* parts = &IDSchemeWizardPartTypes;
  TMPObjectFilters& f = MPObjectFilters();
  // The value 1002 shows the choice: accepted in mode 1, refused in mode 7, whose list holds 7001,
  // and refused in mode 0. The value 1001 fails for wizCVParts because it stands in the fader list
  // only.
  struct {
    TWizardModePartsFilter* filter;
    std::uint8_t mode;
    std::uint32_t value;
    bool accepted;
  } cases[] = {
      {&f.wizDSPCtrlParts, 7, 7001, true}, {&f.wizDSPCtrlParts, 7, 1002, false},
      {&f.wizDSPCtrlParts, 1, 1002, true}, {&f.wizDSPCtrlParts, 0, 1002, false},
      {&f.wizFaderParts, 7, 1001, false},  {&f.wizFaderParts, 1, 1001, true},
      {&f.wizFaderParts, 2, 1001, true},   {&f.wizCVParts, 1, 1001, false},
  };
  for (const auto& c : cases) {
    wizard.mode = c.mode;
    EXPECT_EQ(c.filter->Include(&wizard, s.Value(c.value, parts), parts, nullptr), c.accepted)
        << int(c.mode) << " " << c.value;
  }
  // A context that is no wizard has no mode, so even a listed value is refused.
  TMPObject plain(&s.device, 2, 0, 0);
  EXPECT_FALSE(f.wizFaderParts.Include(&plain, s.Value(1001, parts), parts, nullptr));
}

TEST(ObjectFilters, MultiIOModuleWaitsForTheNextModuleToBeEmpty) {
  TFilterScope s;
  TestLists()[L"WizMode_IOModulesList"] = {0, 3001, 3002};
  TFakeWizard wizard(&s.device, 1);
  wizard.mode = 1;
  TObjectIDSchema* parts = &IDSchemeWizardPartTypes;
  TWizardMultiIOModFilter& module1 = MPObjectFilters().wizMultiIO[0];
  // Keys are part numbers, values are the chosen part types. Part 2 is occupied, so the first
  // module may not change to 3002 although the list allows it.
  wizard.parts = {{1, 3001}, {2, 3002}, {3, 0}};
  EXPECT_FALSE(module1.Include(&wizard, s.Value(3002, parts), parts, nullptr));
  // The value 0 is accepted even while part 2 is occupied.
  EXPECT_TRUE(module1.Include(&wizard, s.Value(0, parts), parts, nullptr));
  // Emptying part 2 is the one change, and the same question now gets a yes.
  wizard.parts[2] = 0;
  EXPECT_TRUE(module1.Include(&wizard, s.Value(3002, parts), parts, nullptr));
}

TEST(ObjectFilters, SameMixerByMixerChildNumbers) {
  TFilterScope s;
  struct TChild : TMPObject, IVirtualMixerVirtualChild {
    TChild(IBlockObject* parent, std::uint32_t id, std::uint8_t n)
        : TMPObject(parent, id, 0, 0), number(n) {}
    const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TChild"; }
    std::uint8_t GetMixerNumber() override { return number; }
    bool SetMixerNumber(std::uint8_t n) override {
      number = n;
      return true;
    }
    // No mixer object is supplied, so SameMixer has to decide by the mixer numbers and the
    // devices.
    IVirtualMixer* GetVirtualMixer() override { return nullptr; }
    std::uint8_t number;
  };
  TChild context(&s.device, 1, 2), same(&s.device, 3, 2), otherMixer(&s.device, 4, 1);
  TChild otherDevice(&s.other, 5, 2);
  EXPECT_TRUE(SameMixer(&context, &same));
  EXPECT_FALSE(SameMixer(&context, &otherMixer));
  // Both have mixer number 2 but sit on different devices, so an equal number is not enough.
  EXPECT_FALSE(SameMixer(&context, &otherDevice));
  EXPECT_FALSE(SameMixer(nullptr, &same));
}

}  // namespace
