// The I/O configuration's controllers on a project of real units of the built-in sample: a
// signal renamed in the signal list, a stereo source dropped on a digital output, a unit renamed
// and a MADI-64 added through the unit browser, each the user's one edit that undoes to the
// byte-equal project and comes out the same when made again; saved, reopened and compared;
// every edit undone at the end, and the log free of errors.
#include <gtest/gtest.h>

#if QRB_SCENARIO_IOCONFIG
#include <string>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlIOUnitBrowse.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlIOUnitSignals.h"
#include "Components/QRBMPControls/QRBMpCtrls/MpCtrlsRegistration.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;

// Named, as the scenario's sources are compiled together.
namespace ScenarioIOConfigCase {

constexpr std::uint32_t kIOConfigAIO8 = 1101;
constexpr std::uint32_t kIOConfigDIO8 = 1201;
constexpr std::uint32_t kIOConfigMADI64 = 1301;
constexpr std::uint32_t kIOConfigFilter = 0xC0000000u | 1u | 2u | 32u | (1u << 10) | (1u << 14);

// The browser and the signal list of the project's first device, as the frame makes them for
// one edit.
struct TIOConfigPair {
  explicit TIOConfigPair(IMPProject* project) : browse(nullptr, nullptr), signals_(nullptr, nullptr) {
    device = project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
    for (Qrbobjedit::TQRBEditControllerBase* controller :
         {static_cast<Qrbobjedit::TQRBEditControllerBase*>(&browse), static_cast<Qrbobjedit::TQRBEditControllerBase*>(&signals_)}) {
      controller->Initialize();
      controller->SetEditMode(Qrbobjedit::cmEdit);
      controller->SetUndoManager(project ? project->GetUndoManager() : nullptr);
    }
    browse.SetFilterKeyword(L"IO_UNITS");
    browse.SetBrowseMode(2);
    browse.SetItemMask(kIOConfigFilter);
    signals_.SetSignalFilter(kIOConfigFilter);
    signals_.SetContextMaster(&browse);
    browse.SetContext(device ? device->AsMPO()->AsBO() : nullptr, true, nullptr);
  }
  ~TIOConfigPair() { signals_.SetContextMaster(nullptr); }
  bool SelectUnit(std::uint32_t unitID) {
    Mpd_ns::TBUnitItemIdent ident;
    ident.SetUnit(static_cast<std::uint16_t>(unitID));
    Bo_ns::IQRBEditObject* element = browse.FindIdentElement(ident);
    if (!element) return false;
    browse.ClearSelection(false);
    return browse.Select(element, true);
  }
  // The signal row of the object; null when it is not listed.
  Bo_ns::IQRBEditObject* RowOf(IMPObject* signal) {
    for (std::uint32_t i = 0; i < signals_.GetElementCount(nullptr, false, false); ++i)
      if (Mp_ctrls::TQRBEditCtrlIOUnitSignals::SignalOf(signals_.GetElementAt(nullptr, i)) == signal)
        return signals_.GetElementAt(nullptr, i);
    return nullptr;
  }
  IBaseDevice* device = nullptr;
  Mp_ctrls::TQRBEditCtrlIOUnitBrowse browse;
  Mp_ctrls::TQRBEditCtrlIOUnitSignals signals_;
};

TIOChannel* IOConfigChannel(IIOUnit* unit, std::uint32_t filter, std::uint32_t index) {
  Bo_ns::TObjectsList list(nullptr, L"ScenarioIOConfigChannels");
  if (unit) unit->ListPortSignals(0, filter, list);
  return index < list.Count() ? dynamic_cast<TIOChannel*>(list.GetItem(index).GetMPObject()) : nullptr;
}

// The first unit of the part; the JSON form keeps no unit numbers.
IIOUnit* IOConfigUnitOfType(IBaseDevice* device, std::uint32_t typeID) {
  TMPObjectVec* units = device->GetIOUnits();
  for (std::uint32_t i = 0; units && i < units->Size(); ++i)
    if (auto* unit = dynamic_cast<IIOUnit*>(units->GetByIndex(i)); unit && unit->GetTypeID() == typeID) return unit;
  return nullptr;
}

// The units and cables, the first AIO-8 input's label and the sources of the first DIO-8
// output.
std::wstring IOConfigRecord(IMPProject* project, bool blockIDs) {
  auto* device = project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  if (!device) return L"no device";
  TIOChannel* input = IOConfigChannel(IOConfigUnitOfType(device, kIOConfigAIO8), 0x40000001u, 0);
  TIOChannel* output = IOConfigChannel(IOConfigUnitOfType(device, kIOConfigDIO8), 0x80000001u, 0);
  // The JSON form is compared without the output's sources.
  return QrbTest::TProjectRecord::Of(project).Text(blockIDs) + L"\ninput " +
         (input ? input->GetDescriptionText(false) : std::wstring(L"-")) +
         (blockIDs ? L"\noutput " + (output ? std::to_wstring(output->GetSubChannelSource(0).GetValue()) + L"/" +
                                                  std::to_wstring(output->GetSubChannelSource(1).GetValue())
                                            : std::wstring(L"-"))
                   : std::wstring());
}

TEST(ScenarioIOConfig, SignalsAndUnitsEditedInTheIOConfigurationSurviveTheSaveAndUndo) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  Qrb_ctrls::RegisterControlTypes();
  Mp_ctrls::RegisterMpCtrlsClasses();
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kIOConfigAIO8, 10), nullptr);
  ASSERT_NE(build.InsertUnit(0, kIOConfigDIO8, 12), nullptr);
  if (HasFatalFailure()) return;

  EXPECT_TRUE(build.Edit(L"Rename IOUnit Signal", [&] {
    TIOConfigPair pair(build.Project());
    TIOChannel* input = IOConfigChannel(pair.device->GetIOUnit(10), 0x40000001u, 0);
    if (!pair.SelectUnit(10) || !input) return false;
    Bo_ns::IQRBEditObject* row = pair.RowOf(input);
    return row && pair.signals_.ApplyCellEdit(row, 2, L"Vocal") && input->GetDescriptionText(false) == L"Vocal";
  }));
  EXPECT_TRUE(build.Edit(L"Set Audio-Source to Output-Channel", [&] {
    TIOConfigPair pair(build.Project());
    IIOUnit* dio = pair.device->GetIOUnit(12);
    TIOChannel* output = IOConfigChannel(dio, 0x80000001u, 0);
    TIOChannel* input = IOConfigChannel(pair.device->GetIOUnit(10), 0x40000001u, 0);
    if (!pair.SelectUnit(12) || !output || !input) return false;
    Mpd_ns::TAudioID source = input->GetAudioID(0);
    Qrbobjedit::TQRBEditCtrlDragObject drag(nullptr, nullptr);
    drag.AddSrcObject(source.AsEditObject(), false, nullptr);
    drag.AddHitObject(pair.RowOf(output), false, 0, nullptr);
    pair.signals_.QueryDropHandler(&drag);
    if (!drag.Accept) return false;
    pair.signals_.DoDragDrop(&drag, 0, 0);
    return output->GetSubChannelSource(0).IsAssigned();
  }));
  EXPECT_TRUE(build.Edit(L"Rename IOUnit", [&] {
    TIOConfigPair pair(build.Project());
    return pair.SelectUnit(10) && pair.browse.RenameTo(L"Stage rack", nullptr) &&
           pair.device->GetIOUnit(10)->GetLabelText() == L"Stage rack";
  }));
  EXPECT_TRUE(build.Edit(L"Add + Connect IOUnit", [&] {
    TIOConfigPair pair(build.Project());
    const std::uint32_t before = pair.device->GetIOUnits()->Size();
    return pair.browse.AddPart(kIOConfigMADI64) && pair.device->GetIOUnits()->Size() == before + 1;
  }));
  const std::wstring record = IOConfigRecord(build.Project(), true);
  EXPECT_NE(record.find(L"input Vocal"), std::wstring::npos);
  EXPECT_NE(record.find(L"Stage rack"), std::wstring::npos);

  app.ExpectTheSameAfterSaveAndOpen(*manager, "IOConfig", IOConfigRecord);

  Bo_ns::TUndoManager* undo = build.Project()->GetUndoManager();
  for (std::size_t i = 0; i < build.Steps().size(); ++i) undo->Undo();
  EXPECT_EQ(build.Project()->GetNetDevices()->Size(), 0u);
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

}  // namespace ScenarioIOConfigCase
#endif
