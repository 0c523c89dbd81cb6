// The wizard data of a real network device in wizard mode end to end: the device becomes a
// wizard device and gains the two output functions and the logic function that the sample's
// wizard keywords name, and TFT view 1 with the on-air keys and a meter, in edits that each undo
// to the byte-equal project; its wizard data reads the definitions, sets the meters' zero offset
// and the talkback values, which answer the same after the project is saved in every format and
// opened again with the on-air texts and colours on the keys; the log stays free of errors.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/Logic.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBMPData/Wizard/WizardData.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

namespace {

IBaseDevice* WizardDeviceOf(IMPProject* project) {
  return project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

TMPObjectVec* WizardOutputFctsOf(IMPProject* project) {
  IBaseDevice* device = WizardDeviceOf(project);
  auto* audio = device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
  return audio ? audio->GetOutputFcts() : nullptr;
}

TMPObjectVec* WizardLogicFctsOf(IMPProject* project) {
  IBaseDevice* device = WizardDeviceOf(project);
  auto* logic = device ? dynamic_cast<TLogic*>(device->GetLogic()) : nullptr;
  return logic ? dynamic_cast<TMPObjectVec*>(logic->GetLogicFcts()) : nullptr;
}

// What the wizard data set in the project: the keys and the meter's zero offset of the first
// view, and the talkback values of mixer 0.
std::wstring WizardValuesRecord(IBaseDevice* device) {
  std::wstring text;
  auto* scheme = device ? dynamic_cast<TTFTScheme*>(device->GetTFTScheme()) : nullptr;
  auto* view = scheme ? dynamic_cast<TTFTView*>(scheme->GetViews()->GetByIndex(0)) : nullptr;
  Bo_ns::IBOBaseVector* keys = view ? view->GetKeys() : nullptr;
  text += Platform::FormatW(L"keys %u\n", keys ? keys->Size() : 0u);
  // By position: a JSON document keeps no key IDs.
  for (std::uint32_t i = 0; keys && i < keys->Size(); ++i)
    if (auto* key = dynamic_cast<TKey*>(keys->GetByIndex(i)))
      text += Platform::FormatW(L"key %u '%s' colours %u, colour 0 %u\n", i,
                                key->GetLabelText().c_str(), key->GetColorCount(),
                                key->GetColorIndex(0));
  Bo_ns::IBOBaseVector* elements = view ? view->GetControls() : nullptr;
  for (std::uint32_t i = 0; elements && i < elements->Size(); ++i)
    if (auto* element = dynamic_cast<TTFTControl*>(elements->GetByIndex(i));
        element && element->GetElemType() == TFT_ELEM_PPM)
      text += Platform::FormatW(L"meter zero offset %d\n", element->GetPropertyInt32(L"ZeroOffset"));
  IVirtualMixer* mixer = device ? device->GetVirtualMixer(0) : nullptr;
  Bo_ns::IQRBPropertyManager* properties = mixer ? mixer->AsPM() : nullptr;
  if (!properties) return text + L"<no mixer 0>\n";
  auto* talk = dynamic_cast<IAudioID*>(properties->GetPropertyObject(L"TalkSource1"));
  text += Platform::FormatW(L"talk source %08X, attenuation %u\n", talk ? talk->GetValue() : 0u,
                            properties->GetPropertyUInt8(L"TalkAttenuation"));
  return text;
}

// The wizard data as the device holds it, reading the definitions again: an undo gives the
// project's objects back anew.
TWizardData* FreshWizardData(IBaseDevice* device) {
  auto* data = device ? dynamic_cast<TWizardData*>(device->GetWizardData()) : nullptr;
  if (!data) return nullptr;
  data->Reset();
  data->SetPropertyUInt8(L"WizMode", device->AsMPO()->AsPM()->GetPropertyUInt8(L"WizMode"));
  return data;
}

// A value written without events first, so that each run of an edit changes the wizard value.
void WizardQuietly(TWizardData* data, const wchar_t* name, const Bo_ns::TQRBPropertyData& value) {
  Bo_ns::TQRBPropertyData silent(value);
  silent.SetFlag(Bo_ns::PD_FLAG_SILENT, true);
  data->SetPropertyValue(name, silent);
}

// What the device's wizard data answers. Without block IDs (the JSON form carries none) only
// its mode and the lists it read show.
std::wstring WizardDataRecord(IMPProject* project, bool blockIDs = true) {
  IBaseDevice* device = WizardDeviceOf(project);
  if (!device) return L"<no device>";
  // A project read on its own has not run the refresh that the program's open runs.
  if (!device->GetWizardData()) device->RefreshWizardData();
  auto* data = dynamic_cast<TWizardData*>(device->GetWizardData());
  if (!data) return L"<no wizard data>";
  // The device's core is no wizard core: its refresh reads no wizard picture, and the mode is
  // the device's own.
  std::wstring text = Platform::FormatW(
      L"wizard mode %u, auto-move %u\n", device->AsMPO()->AsPM()->GetPropertyUInt8(L"WizMode"),
      data->GetPropertyUInt32(L"PCTftViewON_AutoMoveIOMode"));
  text += WizardValuesRecord(device);
  text += Platform::FormatW(L"main views %u, core type modes %u\n",
                            data->GetMainViewTerms().Count(), data->GetCoreTypeModeTerms().Count());
  // The paths name objects by their block IDs.
  if (!blockIDs) return text;
  text += Platform::FormatW(L"type %u\n", data->GetPropertyUInt8(L"WizType"));
  auto label = [](IOutputFct* function) {
    return function ? function->AsMPO()->GetLabel()->GetText() : std::wstring(L"<none>");
  };
  text += L"on-air left '" + label(data->GetLeftOnAirOutputFct()) + L"', right '" +
          label(data->GetRightOnAirOutputFct()) + L"'\n";
  for (const wchar_t* keyword : {L"WIZARD_TXS_OnAirCondition", L"WIZARD_TXS_OnAirInput"}) {
    ILogicID* id = data->GetLogicIDAtDefinition(keyword);
    text += Platform::FormatW(L"%s %08X\n", keyword, id ? id->GetValue() : 0u);
  }
  return text;
}

}  // namespace

TEST(ScenarioWizardData, AWizardDevicesDataReadsItsDefinitionsAndAnswersAlikeAfterTheOpen) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);

  EXPECT_TRUE(build.Edit(L"The device becomes a wizard device of mode 1", [&] {
    IBaseDevice* device = WizardDeviceOf(build.Project());
    auto* object = device ? device->AsMPO() : nullptr;
    if (!object) return false;
    // A device comes back through its list.
    build.Project()->GetUndoManager()->SaveObject(build.Project()->GetNetDevices(), L"Set",
                                                  L"WizMode", L"");
    Bo_ns::IQRBPropertyManager* properties = object->AsPM();
    properties->SetPropertyUInt8(L"WizType", 1);
    properties->SetPropertyUInt8(L"WizardsConfigVersion", 5);
    return properties->SetPropertyUInt8(L"WizMode", 1) == Bo_ns::PROP_SET_CHANGED;
  }));
  for (const wchar_t* name : {L"On air L", L"On air R"})
    EXPECT_TRUE(build.Edit((std::wstring(L"Add output function ") + name).c_str(), [&] {
      TMPObjectVec* functions = WizardOutputFctsOf(build.Project());
      const std::uint32_t id = functions ? functions->Size() + 1 : 0;
      auto* made = functions ? dynamic_cast<TOutputFct*>(GetOrAddElement(functions, id, -1)) : nullptr;
      if (!made || !made->SetLabel(name)) return false;
      // The default condition 0 takes no logic signal; the wizard's conditions come after it.
      made->GetConditions()->InsertNew(-1);
      made->GetConditions()->RecalcIDs(0);
      return made->GetConditions()->Size() == 2;
    }));
  EXPECT_TRUE(build.Edit(L"Add logic function \"Layer B\" with two inputs", [&] {
    TMPObjectVec* functions = WizardLogicFctsOf(build.Project());
    auto* made = functions ? dynamic_cast<TLogicFct*>(GetOrAddElement(functions, 1, -1)) : nullptr;
    if (!made) return false;
    build.Project()->GetUndoManager()->SaveObject(made, L"Sources", L"", L"");
    made->GetSourceIDs()->InsertNewValue(static_cast<std::uint32_t>(-1));
    made->GetSourceIDs()->InsertNewValue(static_cast<std::uint32_t>(-1));
    return made->SetLabel(L"Layer B") && made->GetSourceIDs()->Size() == 2;
  }));
  EXPECT_TRUE(build.Edit(L"Add TFT view 1 with the on-air keys and a meter", [&] {
    IBaseDevice* device = WizardDeviceOf(build.Project());
    auto* scheme = device ? dynamic_cast<TTFTScheme*>(device->GetTFTScheme()) : nullptr;
    if (!scheme) return false;
    build.Project()->GetUndoManager()->SaveObject(build.Project()->GetNetDevices(), L"Add",
                                                  L"TFTView", L"");
    auto* view = dynamic_cast<TTFTView*>(scheme->AddView(1));
    auto* keys = view ? dynamic_cast<TMPObjectVec*>(view->GetKeys()) : nullptr;
    if (!keys) return false;
    // User-defined keys: their set-up gives them the colour that the wizard sets.
    for (std::uint32_t id = 1; id <= 2; ++id) {
      auto* key = dynamic_cast<TKey*>(keys->InsertNewObject(-1));
      if (!key) return false;
      key->SetID(id, 0);
      if (key->SetPropertyUInt16(L"FunctionID", 1) != Bo_ns::PROP_SET_CHANGED ||
          !key->HasFunctionClass(L"UserDefined") || key->GetColorCount() != 1)
        return false;
    }
    return view->AddControl(TFT_ELEM_PPM, TTFTRect{40, 0, 60, 60}, -1) != nullptr;
  }));
  // The device makes its wizard data as the program's open does, outside any edit: the data is
  // no part of the project.
  WizardDeviceOf(build.Project())->RefreshWizardData();
  ASSERT_NE(WizardDeviceOf(build.Project())->GetWizardData(), nullptr);
  EXPECT_TRUE(build.Edit(L"The wizard sets the on-air condition to the layer-B function", [&] {
    IBaseDevice* device = WizardDeviceOf(build.Project());
    TMPObjectVec* logics = WizardLogicFctsOf(build.Project());
    auto* function = logics ? dynamic_cast<TLogicFct*>(logics->GetByID(1)) : nullptr;
    if (!device || !function) return false;
    auto* data = dynamic_cast<TWizardData*>(device->GetWizardData());
    ILogicID* signal = function->GetLogicProvider(0, 0)->GetFirstLogicID();
    // The condition's logic ID also changes its device, which comes back through its list.
    build.Project()->GetUndoManager()->SaveObject(build.Project()->GetNetDevices(), L"Set",
                                                  L"Condition", L"");
    return data && signal &&
           data->SetLogicIDAtDefinition(L"WIZARD_TXS_OnAirCondition", signal) &&
           data->GetLogicIDAtDefinition(L"WIZARD_TXS_OnAirCondition")->GetValue() ==
               signal->GetValue();
  }));

  EXPECT_TRUE(build.Edit(L"The wizard sets the meters' zero offset", [&] {
    TWizardData* data = FreshWizardData(WizardDeviceOf(build.Project()));
    if (!data) return false;
    build.Project()->GetUndoManager()->SaveObject(build.Project()->GetNetDevices(), L"Set",
                                                  L"ZeroOffset", L"");
    WizardQuietly(data, L"PPM_ZeroOffset", Bo_ns::TQRBPropertyData(std::uint32_t{0}));
    return data->SetPropertyUInt32(L"PPM_ZeroOffset", 12) == Bo_ns::PROP_SET_CHANGED;
  }));
  EXPECT_TRUE(build.Edit(L"The wizard sets the talkback values", [&] {
    IBaseDevice* device = WizardDeviceOf(build.Project());
    TWizardData* data = FreshWizardData(device);
    IOutputFct* function = data ? data->GetLeftOnAirOutputFct() : nullptr;
    IAudioID* signal = function ? function->AsSignalProvider()->GetAudioID(0, 0) : nullptr;
    if (!signal) return false;
    build.Project()->GetUndoManager()->SaveObject(build.Project()->GetNetDevices(), L"Set",
                                                  L"TalkSource1", L"");
    WizardQuietly(data, L"TalkAttenuation", Bo_ns::TQRBPropertyData(std::uint8_t{0}));
    WizardQuietly(data, L"TalkSource1", Bo_ns::TQRBPropertyData(EmptyAudioID->AsClass()));
    return data->SetPropertyObject(L"TalkSource1", signal->AsClass()) == Bo_ns::PROP_SET_CHANGED &&
           data->SetPropertyUInt8(L"TalkAttenuation", 6) == Bo_ns::PROP_SET_CHANGED;
  }));

  // The on-air texts and colours reach the two keys, whose labels and colour entries are saved
  // with the project.
  EXPECT_TRUE(build.Edit(L"The wizard sets the on-air texts and colours", [&] {
    TWizardData* data = FreshWizardData(WizardDeviceOf(build.Project()));
    auto* onAir = data ? dynamic_cast<TKey*>(data->GetOnAirKey()) : nullptr;
    auto* offAir = data ? dynamic_cast<TKey*>(data->GetOffAirKey()) : nullptr;
    if (!onAir || !offAir) return false;
    build.Project()->GetUndoManager()->SaveObject(build.Project()->GetNetDevices(), L"Set",
                                                  L"TX_TFTOnAirText", L"");
    WizardQuietly(data, L"TX_TFTOnAirText", Bo_ns::TQRBPropertyData(std::wstring()));
    WizardQuietly(data, L"TX_TFTOffAirText", Bo_ns::TQRBPropertyData(std::wstring()));
    WizardQuietly(data, L"TX_TFTOnAirColor.__color_idx", Bo_ns::TQRBPropertyData(std::uint8_t{0}));
    WizardQuietly(data, L"TX_TFTOffAirColor.__color_idx", Bo_ns::TQRBPropertyData(std::uint8_t{0}));
    data->SetPropertyText(L"TX_TFTOnAirText", L"ON AIR");
    data->SetPropertyText(L"TX_TFTOffAirText", L"STANDBY");
    data->SetPropertyUInt8(L"TX_TFTOffAirColor.__color_idx", 2);
    data->SetPropertyUInt8(L"TX_TFTOnAirColor.__color_idx", 3);
    return onAir->GetLabelText() == L"ON AIR" && offAir->GetLabelText() == L"STANDBY" &&
           onAir->GetColorIndex(0) == 3 && offAir->GetColorIndex(0) == 2;
  }));
  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = WizardDataRecord(project);
  EXPECT_NE(record.find(L"key 0 'ON AIR' colours 1, colour 0 3\nkey 1 'STANDBY' colours 1, colour 0 2\n"),
            std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"meter zero offset 12\n"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_EQ(record.find(L"talk source 00000000"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"attenuation 6\n"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"wizard mode 1, auto-move 1"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"type 1\n"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"on-air left 'On air L', right 'On air R'"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_EQ(record.find(L"WIZARD_TXS_OnAirCondition 00000000"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");

  app.ExpectTheSameAfterSaveAndOpen(*manager, "WizardData", [](IMPProject* opened, bool blockIDs) {
    return WizardDataRecord(opened, blockIDs);
  });
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}
