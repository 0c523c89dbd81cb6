// Adding devices to a project as undoable steps, duplicating a device through a temporary
// project, multiplying a draft into clone devices and the check over every device.
#include <exception>

#include "Platform/Text.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/ObjectTag.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/ResultInfo.h"
#include "QRBData/UID.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/CloneDeviceConfig.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/Project/MPProjectManagerUtil.h"
#include "QRBMPData/Wizard/WizardData.h"
#include "QRBUtil/InfoFormatter.h"

using Bo_ns::TBlockFilterProgress;
using Qrbinfo_ns::InfoFormatter;
using Qrbutil_ns::TBAutoLock;

namespace Mpd_ns {

namespace {

using namespace ProjectFiles;

// The core unit a "PV" device starts with.
constexpr std::uint32_t kPVCorePart = 7440;
constexpr std::uint32_t kPVCorePackage = 14;
// The base-configuration items of the "CW/2" and "CC/2" cores and the device taken from them.
constexpr std::uint32_t kBaseConfigCW2 = 0x65;
constexpr std::uint32_t kBaseConfigCC2 = 0x66;
constexpr std::uint32_t kBaseConfigDeviceID = 0x40;

struct TDeviceKind {
  std::int32_t kind;
  const wchar_t* label;
  // 0 network devices, 6 other makers, 12 clone devices.
  std::uint8_t vector;
  bool wholeProject;
};

constexpr TDeviceKind kDeviceKinds[] = {
    {6, L"Add 3rd party Device", 6, false},
    {7, L"Add PB Device", 7, false},
    {8, L"Add CA/2", 7, true},
    {10, L"Add PV", 7, false},
    {12, L"Add Clone Device", 12, true},
    {101, L"Add CW/2", 7, true},
    {102, L"Add CC/2", 7, true},
};

const TDeviceKind* FindKind(std::int32_t kind) {
  for (const TDeviceKind& row : kDeviceKinds)
    if (row.kind == kind) return &row;
  return nullptr;
}

TMPObjectVec* VectorOf(IMPProject* project, std::uint8_t vector) {
  switch (vector) {
    case 6: return project->GetThirdPartyDevices();
    case 12: return project->GetCloneDevices();
    default: return project->GetNetDevices();
  }
}

// The objects-index entries of the project's extra data follow a duplicated device.
void DuplicateObjectsIndex(IMPProject* project, std::uint32_t sourceID, std::uint32_t addedID) {
  if (IExtraData* extra = project ? project->GetExtraData() : nullptr)
    extra->DuplicateObjectsIndex(sourceID, addedID);
}

}  // namespace

IBaseDevice* TMPProjectManager::AddDevice(std::int32_t kind, IMPProject* project,
                                          const TBlockFilterProgress& progress) {
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TMPProjectManager::AddDevice"));
  const TDeviceKind* row = FindKind(kind);
  IMPProject* target = project ? project : activeProject_;
  if (!row || !target) return nullptr;
  TMPObjectVec* vector = VectorOf(target, row->vector);
  // Each step goes to the history of the project that holds the object, so that no step of one
  // project can point at an object of another, which may be gone by the time it is undone.
  Bo_ns::TUndoManager* undo = target->GetUndoManager();
  const std::int32_t savedBefore = undo ? undo->GetSavedObjectCount(false) : 0;
  // Drops the step's record of the add and whatever the new device recorded of itself, so that
  // no record is left of a device that is gone again.
  const auto dropSaved = [&] {
    while (undo && undo->GetSavedObjectCount(false) > savedBefore) {
      const std::int32_t count = undo->GetSavedObjectCount(false);
      undo->DiscardSaved();
      if (undo->GetSavedObjectCount(false) == count) break;
    }
  };
  if (undo)
    undo->SaveObject(
        row->wholeProject ? ProjectBO(target) : static_cast<Bo_ns::IBlockObject*>(vector),
        row->label, L"", L"");
  // What a new device leaves in the side data (its stored unit orders, hints about it) goes
  // with the step; a step of the whole project holds it already.
  IExtraData* extra = target->GetExtraData();
  if (undo && extra && !row->wholeProject)
    if (Bo_ns::IBlockObject* index = extra->GetObjectsIndexVector()) {
      undo->SaveObject(index, row->label, L"", L"");
      if (auto* infos = dynamic_cast<Bo_ns::IBlockObject*>(extra->GetResultInfos()))
        undo->SaveObject(infos, row->label, L"", L"");
    }
  IMPObject* created = nullptr;
  try {
    created = vector->InsertNewObject(-1);
  } catch (const std::exception& error) {
    dropSaved();
    InfoFormatter().PrintMessage(0x2003, L"TMPProjectManager::AddDevice - kind %d failed: %s", kind,
                                 Platform::FromUtf8(error.what()).c_str());
    return nullptr;
  } catch (...) {
    dropSaved();
    InfoFormatter().PrintMessage(0x2003, L"TMPProjectManager::AddDevice - kind %d failed", kind);
    return nullptr;
  }
  auto* device = dynamic_cast<IBaseDevice*>(created);
  if (!device) {
    if (created) vector->DeleteObject(created->AsBO());
    dropSaved();
    InfoFormatter().PrintMessage(0x2003, L"TMPProjectManager::AddDevice - no device of kind %d",
                                 kind);
    return nullptr;
  }
  if (kind == 6 || kind == 7 || kind == 10) device->SetupNewDevice();
  if (kind != 6) device->SetFittingHandler(&TMPProjectManager::RelayDeviceFitting, this);

  bool loaded = true;
  if (kind == 10) {
    if (IIOUnit* core = device->GetIOUnit(1)) {
      if (core->AsMPO() && core->AsMPO()->AsEO()) core->AsMPO()->AsEO()->SetLabel(L"");
      std::uint32_t package = kPVCorePackage;
      core->SetType(kPVCorePart, &package, nullptr, 0);
    }
    device->AsMPO()->AsPM()->SetPropertyUInt8(L"SendLogicControl", 1);
  } else if (kind == 8) {
    loaded = LoadWizardsBaseConfig(kBaseConfigDeviceID, device, progress, 1);
    // What the wizard's pages write to.
    if (loaded && !MakeWizardPageElements(device))
      InfoFormatter().PrintMessage(0x2003, L"TMPProjectManager::AddDevice - the wizard pages' elements were not made");
  } else if (kind == 101 || kind == 102) {
    loaded = LoadBaseConfig(kBaseConfigDeviceID, device, progress,
                            kind == 101 ? kBaseConfigCW2 : kBaseConfigCC2);
  }
  if (!loaded) {
    vector->DeleteObject(device->AsMPO()->AsBO());
    dropSaved();
    return nullptr;
  }
  if (kind == 8 || kind == 12 || kind == 101 || kind == 102)
    target->AsMPO()->AsEO()->SetLabel(PropertyText(device->AsMPO(), L"ProjectID"));
  return device;
}

IBaseDevice* TMPProjectManager::DuplicateDevice(IBaseDevice* device) {
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TMPProjectManager::DuplicateDevice"));
  InfoFormatter().PrintMessage(
      0x2005, L"Duplicating Device %s",
      device && device->AsMPO() ? device->AsMPO()->AsEO()->GetName().c_str() : L"(none)");
  if (!device || !activeProject_) return nullptr;
  const std::int32_t kind = device->GetDeviceKind();
  IBaseDevice* added = AddDevice(kind, activeProject_, TBlockFilterProgress{});
  if (!added) return nullptr;
  IMPProject* active = activeProject_;
  auto* addedObject = dynamic_cast<TMPObject*>(added->AsMPO());

  TNoIDCheckScope activeCheck(active);
  Bo_ns::TUID sourceUID;
  Bo_ns::TUID addedUID;
  if (auto* block = dynamic_cast<Bo_ns::TBlockObject*>(device->AsMPO()->AsBO()))
    block->GetUID(static_cast<Bo_ns::IUID*>(&sourceUID));
  if (auto* block = dynamic_cast<Bo_ns::TBlockObject*>(added->AsMPO()->AsBO()))
    block->GetUID(static_cast<Bo_ns::IUID*>(&addedUID));

  if (IMPProject* temp = CreateTemp(0)) {
    if (IBaseDevice* tempDevice = AddDevice(kind, temp, TBlockFilterProgress{})) {
      TNoIDCheckScope tempCheck(temp);
      Bo_ns::IBlockObject::CopyFrom(tempDevice->AsMPO()->AsBO(), device->AsMPO()->AsBO(),
                                    &versions_);
      Bo_ns::TBlockFilterRefSystem pass(Bo_ns::BF_MODE_PASS, true);
      pass.Write(L"TmpProject", ProjectBO(temp));
      tempCheck.Release();
      if (addedObject) addedObject->CopyFrom(tempDevice->AsMPO(), &versions_);
    }
  }
  DiscardTemp();

  {
    Bo_ns::TBlockFilterRefSystem pass(Bo_ns::BF_MODE_PASS, true);
    pass.Write(L"NewBD", ProjectBO(active));
  }
  activeCheck.Release();
  added->AsMPO()->FixData(nullptr);
  added->AsMPO()->RunIDLocalizer(0);
  active->RunAfterLoadProcs(plsFixing);

  std::uint32_t tags = 0;
  if (Bo_ns::IObjectTagManager* tagManager = active->GetTagManager())
    tags = tagManager->DuplicateTags(sourceUID, addedUID);
  DuplicateObjectsIndex(active, device->AsMPO()->AsBO()->GetID(), added->AsMPO()->AsBO()->GetID());
  InfoFormatter().PrintMessage(0x2004, L"Duplicate Device: duplicated also %u Object Tags", tags);
  return added;
}

bool TMPProjectManager::AddCloneDevices(IBaseDevice* draft, std::uint32_t count) {
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TMPProjectManager::AddCloneDevices"));
  if (!draft) return true;
  Bo_ns::IItemIDProvider* provider =
      draft->AsItemIDProviding() ? draft->AsItemIDProviding()->GetItemIDProvider() : nullptr;
  for (std::uint32_t i = 0; i < count; ++i) {
    IBaseDevice* clone = AddDevice(12, nullptr, TBlockFilterProgress{});
    if (!clone || !provider || !provider->AsClass()) continue;
    // The draft is a property of the clone's configuration, not of the device itself.
    auto* cloneDevice = dynamic_cast<TCloneDevice*>(clone);
    TCloneDeviceConfig* config = cloneDevice ? cloneDevice->GetCloneDeviceConfig() : nullptr;
    Bo_ns::IQRBPropertyManager* target = config ? config : clone->AsMPO()->AsPM();
    target->SetPropertyObject(L"Draft", provider->AsClass());
  }
  return true;
}

}  // namespace Mpd_ns
