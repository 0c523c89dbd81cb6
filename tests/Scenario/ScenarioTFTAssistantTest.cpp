// The TFT assistant of a real central module: built from the sample view assistant when the
// unit is inserted, a page relabelled and recoloured, an encoder chosen, the second page made
// the active one, an assisted key made and the unit switched to plain keys and back, each in an
// edit that undoes to the byte-equal project; the pages, their views and the keys come back
// from every saved form and the log stays free of errors.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Panel/KeyCarrierAssistant.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

namespace scenario_tft_assistant {

using namespace Mpd_ns;

// The sample's central module whose part names the sample view assistant as its default.
constexpr std::uint32_t kCentral = 2203;

IBaseDevice* FirstDevice(IMPProject* project) {
  return project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

TKeyCarrierAssistant* AssistantOf(IMPProject* project, TIOUnit** unitOut = nullptr) {
  IBaseDevice* device = FirstDevice(project);
  TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  for (std::uint32_t i = 0; units && i < units->Size(); ++i)
    if (auto* unit = dynamic_cast<TIOUnit*>(units->GetByIndex(i)); unit && unit->GetTypeID() == kCentral) {
      if (unitOut) *unitOut = unit;
      return dynamic_cast<TKeyCarrierAssistant*>(unit->GetKeyCarrierAssistant());
    }
  return nullptr;
}

// The assistant's pages with their views and controls, its own keys and the active page. A
// document read on its own resolves no item references (the unit's info, a view's page name)
// and a JSON document keeps no block IDs: references are compared by their numbers, and in
// JSON the views by the scheme's order.
std::wstring AssistantRecord(IMPProject* project, bool blockIDs) {
  TIOUnit* unit = nullptr;
  TKeyCarrierAssistant* assistant = AssistantOf(project, &unit);
  if (!assistant) return L"no assistant\n";
  IBaseDevice* device = FirstDevice(project);
  auto number = [&](IMPObject* object, const wchar_t* name) {
    return blockIDs ? object->AsPM()->GetPropertyUInt32(name) : 0u;
  };
  std::wstring text = Platform::FormatW(L"assistant %u active %d view %u default %u\n",
                                        assistant->GetAssistantID(),
                                        assistant->GetActiveViewIndex(),
                                        number(assistant, L"ActiveView"),
                                        number(unit, L"DefaultView"));
  for (std::uint32_t i = 0; i < assistant->GetPageCount(); ++i) {
    auto* page = dynamic_cast<IMPObject*>(assistant->GetPages()->GetByIndex(i));
    text += Platform::FormatW(L"page %u '%s' colour %u enc %u/%u view %u type %u centre %u\n",
                              blockIDs ? page->AsBO()->GetID() : 0u,
                              page->AsEO()->GetName().c_str(),
                              page->AsPM()->GetPropertyUInt32(L"PageColor.__color_idx"),
                              number(page, L"Encoder1Type"), number(page, L"Encoder2Type"),
                              number(page, L"PageView"), number(page, L"ContainerTypeID"),
                              number(page, L"CenterView"));
  }
  Bo_ns::IBOBaseVector* views = device->GetTFTScheme()->GetViews();
  for (std::uint32_t v = 0; v < views->Size(); ++v) {
    auto* view = dynamic_cast<TMPObject*>(views->GetByIndex(v));
    text += Platform::FormatW(L"view %u '%s'", blockIDs ? view->GetID() : 0u,
                              view->GetLabel()->GetText().c_str());
    Bo_ns::IBOBaseVector* controls = dynamic_cast<ITFTView*>(view)->GetControls();
    for (std::uint32_t c = 0; controls && c < controls->Size(); ++c)
      if (auto* control = dynamic_cast<IMPObject*>(controls->GetByIndex(c)))
        text += Platform::FormatW(L" [%u %s '%s']", blockIDs ? control->AsBO()->GetID() : 0u,
                                  control->AsPM()->GetPropertyValueText(L"ElemType", 0, L"").c_str(),
                                  control->AsPM()->GetPropertyValueText(L"label", 0, L"").c_str());
    text += L"\n";
  }
  Bo_ns::IBOBaseVector* keys = assistant->GetKeys();
  for (std::uint32_t i = 0; keys && i < keys->Size(); ++i)
    if (auto* key = dynamic_cast<TKey*>(keys->GetByIndex(i)))
      text += Platform::FormatW(L"key %u '%s'\n", blockIDs ? key->GetID() : 0u,
                                key->GetPropertyValueText(L"Label", 0, L"").c_str());
  return text;
}

// The state before an edit of the unit's and the views' own objects, which setters do not record.
void SaveUnitsAndViews(QrbTest::TScenarioBuilder& build, const wchar_t* property) {
  IBaseDevice* device = FirstDevice(build.Project());
  if (!device) return;
  Bo_ns::TUndoManager* undo = build.Project()->GetUndoManager();
  undo->SaveObject(device->GetIOUnits(), L"Set", property, L"");
  if (ITFTScheme* scheme = device->GetTFTScheme())
    undo->SaveObject(dynamic_cast<Bo_ns::IBlockObject*>(scheme->GetViews()), L"Set", property, L"");
}

// A network device with the sample's central module, whose assistant builds its two pages when
// the unit is inserted.
void BuildAssistedCentralModule(QrbTest::TScenarioBuilder& build) {
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kCentral, 23), nullptr);
  TKeyCarrierAssistant* assistant = AssistantOf(build.Project());
  ASSERT_NE(assistant, nullptr);
  ASSERT_EQ(assistant->GetPageCount(), 2u);
}

TEST(ScenarioTFTAssistant, PagesViewsAndAssistedKeysSurviveTheSaveAndTheOpen) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  BuildAssistedCentralModule(build);
  if (HasFatalFailure()) return;

  const std::wstring record = AssistantRecord(build.Project(), true);
  EXPECT_NE(record.find(L"page 2 'TFT Assistant Meters' colour 2"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"key 3 'Cue'"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"assistant 1 active 0 view 2 default 2"), std::wstring::npos)
      << Platform::ToUtf8(record);
  TIOUnit* unit = nullptr;
  TKeyCarrierAssistant* assistant = AssistantOf(build.Project(), &unit);
  ITFTView* view = assistant->GetActiveView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetViewName(), L"TFT Assistant Meters");
  EXPECT_EQ(unit->GetPropertyValueText(L"AssistantInfo", 0, L""), L"TFT Assistant Meters");
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(build.Project()->AsMPO()->AsBO())),
            "");
  app.ExpectTheSameAfterSaveAndOpen(*manager, "TFTAssistant", &AssistantRecord);
  app.ExpectTheSameInEveryBlockFormat(manager->GetActiveProject(), &AssistantRecord);
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

TEST(ScenarioTFTAssistant, PageEditsOfABuiltAssistantUndoAndSurviveTheSaveAndTheOpen) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  BuildAssistedCentralModule(build);
  if (HasFatalFailure()) return;

  EXPECT_TRUE(build.Edit(L"Page 2 is relabelled and recoloured", [&] {
    SaveUnitsAndViews(build, L"PageLabel");
    TKeyCarrierAssistant* assistant = AssistantOf(build.Project());
    auto* page = dynamic_cast<IMPObject*>(assistant->GetPages()->GetByIndex(0));
    return page && page->AsPM()->SetPropertyText(L"PageLabel", L"Levels") == 1 &&
           page->AsPM()->SetPropertyUInt8(L"PageColor.__color_idx", 6) == 1;
  }));
  EXPECT_TRUE(build.Edit(L"Page 3 gets a second encoder", [&] {
    SaveUnitsAndViews(build, L"Encoder2Type");
    TKeyCarrierAssistant* assistant = AssistantOf(build.Project());
    auto* page = dynamic_cast<IMPObject*>(assistant->GetPages()->GetByIndex(1));
    return page && page->AsPM()->SetPropertyUInt32(L"Encoder2Type", 11) == 1 &&
           assistant->GetEncoderElem(3, 1) != nullptr;
  }));
  EXPECT_TRUE(build.Edit(L"The second page becomes the active one", [&] {
    SaveUnitsAndViews(build, L"ActiveView");
    TIOUnit* unit = nullptr;
    TKeyCarrierAssistant* assistant = AssistantOf(build.Project(), &unit);
    auto* page = dynamic_cast<IMPObject*>(assistant->GetPages()->GetByIndex(1));
    return unit->SetPropertyUInt32(L"ActiveView", page->AsPM()->GetPropertyUInt32(L"PageView")) == 1 &&
           assistant->GetActiveViewIndex() == 1;
  }));
  EXPECT_TRUE(build.Edit(L"Assisted key 4 is made with its control", [&] {
    SaveUnitsAndViews(build, L"Key");
    TKeyCarrierAssistant* assistant = AssistantOf(build.Project());
    IKey* key = assistant->GetOrInsertKey(4, false);
    return key && assistant->GetKeys()->GetByID(4) && assistant->GetKeyByID(4) == key &&
           assistant->GetKeyNumber(key) == 4;
  }));

  const std::wstring record = AssistantRecord(build.Project(), true);
  EXPECT_NE(record.find(L"page 2 'TFT Assistant Levels' colour 6"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"key 3 'Cue'"), std::wstring::npos) << Platform::ToUtf8(record);
  // The unit's own key 4 came with its part's keys: the assisted key adds its control only.
  EXPECT_NE(record.find(L"[4 TFT_ELEMENT_TYPE.TET_BUTTON '']"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"active 1 view 3"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(build.Project()->AsMPO()->AsBO())),
            "");
  app.ExpectTheSameAfterSaveAndOpen(*manager, "TFTAssistant", &AssistantRecord);
  app.ExpectTheSameInEveryBlockFormat(manager->GetActiveProject(), &AssistantRecord);
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

}  // namespace scenario_tft_assistant

namespace scenario_tft_assistant {

// The unit's own keys, in the order its carrier holds them; JSON keeps no key numbers.
std::wstring UnitKeysRecord(IMPProject* project, bool blockIDs) {
  TIOUnit* unit = nullptr;
  TKeyCarrierAssistant* assistant = AssistantOf(project, &unit);
  if (!unit) return L"no unit\n";
  std::wstring text = Platform::FormatW(L"kind %d assistant %s pages %u\n",
                                        unit->GetKeyCarrierKind(), assistant ? L"yes" : L"no",
                                        assistant ? assistant->GetPageCount() : 0u);
  Bo_ns::IBOBaseVector* keys = unit->GetKeys();
  for (std::uint32_t i = 0; keys && i < keys->Size(); ++i)
    if (auto* key = dynamic_cast<TKey*>(keys->GetByIndex(i)))
      text += Platform::FormatW(L"key %u '%s'\n", blockIDs ? key->GetID() : 0u,
                                key->GetPropertyValueText(L"Label", 0, L"").c_str());
  return text;
}

// The unit switches from its assistant to plain keys and back, each in an edit that undoes; the
// plain carrier keeps the assistant's keys, and each state comes back from every saved form.
TEST(ScenarioTFTAssistant, TheUnitSwitchesToPlainKeysAndBackKeepingItsKeys) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  BuildAssistedCentralModule(build);
  if (HasFatalFailure()) return;
  TIOUnit* unit = nullptr;
  AssistantOf(build.Project(), &unit);
  const std::uint32_t keys = unit->GetKeyCount();
  struct Step {
    const wchar_t* caption;
    std::uint8_t mode;
    int kind;
    const char* file;
  };
  for (const Step& step : {Step{L"The unit takes plain keys", 0, KEYCARRIER_KIND_UNIT, "Plain"},
                           Step{L"The unit takes its assistant again", 1,
                                KEYCARRIER_KIND_ASSISTANT, "Again"}}) {
    SCOPED_TRACE(step.file);
    EXPECT_TRUE(build.Edit(step.caption, [&] {
      SaveUnitsAndViews(build, L"KeyCarrierMode");
      AssistantOf(build.Project(), &unit);
      return unit->InitKeyCarrier(step.mode, 1) && unit->GetKeyCarrierKind() == step.kind &&
             unit->GetKeyCount() == keys;
    }));
    AssistantOf(build.Project(), &unit);
    const std::wstring record = UnitKeysRecord(build.Project(), true);
    EXPECT_NE(record.find(L"key 3 'Cue'"), std::wstring::npos) << Platform::ToUtf8(record);
    app.ExpectTheSameAfterSaveAndOpen(*manager, std::string("TFTAssistant") + step.file,
                                      &UnitKeysRecord);
    app.ExpectTheSameInEveryBlockFormat(manager->GetActiveProject(), &UnitKeysRecord);
  }
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

}  // namespace scenario_tft_assistant
