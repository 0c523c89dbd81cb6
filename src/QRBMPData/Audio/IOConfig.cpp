/*
 * Answers questions about a device's I/O units by walking them afresh on each call and asking the
 * hardware database what their parts offer. ListUnits gets the units from UnitsInOrder and lets
 * Matches test each against the filter, while the two port methods pass the question on to one
 * unit or add up the answers of all. The device pointer, taken at construction, is the one thing
 * kept between calls. Without a device the lists stay unfilled and the counts are 0.
 */
#include "QRBMPData/Audio/IOConfig.h"

#include <set>

#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/BlockContainer.h"
#include "QRBData/HexUintIDs.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// The side data's list of a device's unit IDs in their stored order.
constexpr std::uint32_t kIOConfigUnitOrderKind = 23;
constexpr std::uint32_t kIOConfigMakeWhenMissing = 2;
// Equals IOCFG_INPUTS | IOCFG_OUTPUTS (0x40000000 + 0x80000000). Matches requests signals of both
// directions and then sorts them by their IOFlag itself.
constexpr std::uint32_t kIOConfigBothDirections = 0xC0000000u;
constexpr std::uint8_t kIOConfigAES67Transmitter = 37;
constexpr std::uint32_t kIOConfigPortSignalsSpare = 4;

// A missing property reads as 0, the same as a stored 0. Where that difference matters,
// IOConfigHasHWValue has to be asked first.
std::uint32_t IOConfigHWNumber(Hwinfo_ns::IHWInfo* info, const wchar_t* name) {
  TQRBPropertyManager* values = info ? info->GetPropertyManager() : nullptr;
  return values && values->HasProperty(name, false) ? values->GetPropertyUInt32(name) : 0;
}

bool IOConfigHasHWValue(Hwinfo_ns::IHWInfo* info, const wchar_t* name) {
  TQRBPropertyManager* values = info ? info->GetPropertyManager() : nullptr;
  return values && values->HasProperty(name, false);
}

}  // namespace

IQRBClass* CreateIOConfig(IBlockObject* parent, TQRBClassInfo*&) { return new TIOConfig(parent); }

// device_ is set here and nowhere else, so a later change of the device would not be noticed.
TIOConfig::TIOConfig(IBlockObject* parent) : TMPObject(parent, 0, 0, 0) {
  SetClassInfo(&CLSID_TIOConfig);
  device_ = GetDevice();
}

bool IIOConfig::ProvidesAES67Streams() {
  TObjectsList none;
  // The transmitter test sits inside the audio branch of Matches, so both bits are needed. No
  // direction bit is given, as it would let ordinary inputs or outputs count too. In counting mode
  // the list is not filled.
  return ListUnits(IOCFG_AUDIO | IOCFG_AES67_TX, none, 1) != 0;
}

std::vector<IIOUnit*> TIOConfig::UnitsInOrder() {
  std::vector<IIOUnit*> order;
  // With stored IDs 7, 3, 7, 9 and units 3, 5, 7 in the vector, the result is 7, 3, 5: the set
  // drops the second 7, 9 names no unit, and 5 follows from the vector. Without a project or
  // stored list, plain vector order remains.
  TMPObjectVec* units = device_ ? device_->GetIOUnits() : nullptr;
  if (!units) return order;
  IMPProject* project = GetProject();
  IExtraData* extra = project ? project->GetExtraData() : nullptr;
  IUIntIDsTagged* stored =
      extra ? extra->GetTaggedIDList(kIOConfigUnitOrderKind, device_->AsMPO()->AsBO()->GetID(),
                                     kIOConfigMakeWhenMissing)
            : nullptr;
  IBVBaseVector* ids = stored ? stored->GetIDs() : nullptr;
  std::set<IIOUnit*> listed;
  // An ID that names no unit is skipped; units the order leaves out follow in vector order.
  for (std::uint32_t i = 0; ids && i < ids->Size(); ++i) {
    auto* unit = dynamic_cast<IIOUnit*>(units->GetByID(ids->GetValueAt(i)));
    if (unit && listed.insert(unit).second) order.push_back(unit);
  }
  for (std::uint32_t i = 0; i < units->Size(); ++i) {
    auto* unit = dynamic_cast<IIOUnit*>(units->GetByIndex(i));
    if (unit && listed.insert(unit).second) order.push_back(unit);
  }
  return order;
}

// One matching signal or logic is enough. IOCFG_AUDIO or IOCFG_LOGIC alone matches nothing, since
// each needs a further bit to say what is sought: 0x80000001 finds units with an audio signal
// whose IOFlag is 1.
bool TIOConfig::Matches(IIOUnit* unit, std::uint32_t filter, const TObjectsList& alwaysVisible) {
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = unit->GetPartInfo();
  TObjectsList items;
  items.SetName(L"IOCnfg_ObjList");
  if ((filter & IOCFG_AUDIO) && database && part) {
    database->ListSignals(part, unit->GetModeBits(), items, kIOConfigBothDirections);
    for (std::uint32_t i = 0; i < items.Count(); ++i) {
      auto* signal = items.GetItemConst(i).GetHWInfo<Hwinfo_ns::IHWInfo>();
      const std::uint32_t ioFlag = IOConfigHWNumber(signal, L"IOFlag") & 0xFF;
      if (((filter & IOCFG_INPUTS) && ioFlag == 0) || ((filter & IOCFG_OUTPUTS) && ioFlag == 1) ||
          ((filter & IOCFG_AES67_TX) && IOConfigHasHWValue(signal, L"IOType") &&
           (IOConfigHWNumber(signal, L"IOType") & 0xFF) == kIOConfigAES67Transmitter))
        return true;
    }
  }
  // A test that finds nothing leaves the unit to the next one.
  if ((filter & IOCFG_LOGIC) && database && part) {
    // The list still holds the signals of the audio test, which must not be read as logics.
    items.Clear();
    database->ListLogics(part, unit->GetModeBits(), items);
    for (std::uint32_t i = 0; i < items.Count(); ++i) {
      auto* logic = items.GetItemConst(i).GetHWInfo<Hwinfo_ns::IHWInfo>();
      // Without this test a logic that has no Direction would read as 0 and pass for an input.
      if (!IOConfigHasHWValue(logic, L"Direction")) continue;
      const std::uint32_t direction = IOConfigHWNumber(logic, L"Direction");
      if (((filter & IOCFG_INPUTS) && direction == 0) || ((filter & IOCFG_OUTPUTS) && direction == 1))
        return true;
    }
  }
  if (filter & IOCFG_SHOW_ALWAYS)
    return alwaysVisible.ContainsValue(static_cast<std::int32_t>(unit->GetTypeID()));
  return false;
}

std::uint32_t TIOConfig::ListUnits(std::uint32_t filter, TObjectsList& list, std::uint8_t countOnly) {
  TObjectsList alwaysVisible;
  alwaysVisible.SetName(L"IOCnfg_AlwsVisbl");
  TObjectsList interlinks;
  interlinks.SetName(L"IOCnfg_IntrLinks");
  // Both direction tests in Matches need the database too, so without it no unit passes on its
  // signals or logics.
  if (Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB()) {
    database->ListKeyTerms(L"IO_UNITS_SHOWALWAYS", alwaysVisible, nullptr);
    database->ListKeyTerms(L"INTERLINK_UNITS", interlinks, nullptr);
  }
  std::uint32_t count = 0;
  for (IIOUnit* unit : UnitsInOrder()) {
    // Units with a reserved ID are neither counted nor listed, whatever the filter says.
    if (unit->HasReservedID() || !Matches(unit, filter, alwaysVisible)) continue;
    ++count;
    if (countOnly) continue;
    IMPObject* model = unit->AsMPO();
    list.Add(TListObject(model, static_cast<std::int32_t>(model->AsBO()->GetID()), L"", 0));
  }
  return count;
}

std::uint32_t TIOConfig::CountSignalPorts(const TUnitItemIdent& ident, std::uint32_t filter,
                                          TObjectsList& list, std::uint8_t flag) {
  if (!device_) return 0;
  // Unit 0 stands for all units of the device, another number for that unit alone; a number that
  // names no unit gives 0. The sum runs in vector order, as the stored order has no effect on it.
  if (ident.unit != 0) {
    IIOUnit* unit = device_->GetIOUnit(ident.unit);
    return unit ? unit->ListPortItems(filter, list, flag != 0) : 0;
  }
  std::uint32_t sum = 0;
  TMPObjectVec* units = device_->GetIOUnits();
  for (std::uint32_t i = 0; units && i < units->Size(); ++i)
    if (auto* unit = dynamic_cast<IIOUnit*>(units->GetByIndex(i)))
      sum += unit->ListPortItems(filter, list, flag != 0);
  return sum;
}

std::uint32_t TIOConfig::ListPortSignals(const TUnitItemIdent& ident, std::uint32_t filter,
                                         TObjectsList& list) {
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      0x2005, L"IOCOnfig::ListPortSignals of Ident=%d.%d, Filter=%08X",
      static_cast<int>(ident.unit), static_cast<int>(ident.port), filter);
  if (!device_) return 0;
  if (ident.unit != 0) {
    IIOUnit* unit = device_->GetIOUnit(ident.unit);
    return unit ? unit->ListPortSignals(ident.GetWord(), filter, list, kIOConfigPortSignalsSpare) : 0;
  }
  std::uint32_t sum = 0;
  // The units are asked in stored order, so what they add to the list follows that order. Each
  // gets the complete ident word, including the port.
  for (IIOUnit* unit : UnitsInOrder())
    sum += unit->ListPortSignals(ident.GetWord(), filter, list, kIOConfigPortSignalsSpare);
  return sum;
}

}  // namespace Mpd_ns
