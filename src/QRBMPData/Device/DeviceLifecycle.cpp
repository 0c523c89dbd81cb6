// Insertion, naming, renumbering, copying, the configuration stream, the hardware-database
// update, deletion and destruction of a device.
#include "HWDB/XMLParser/Fitter/HWFitResult.h"
#include "HWDB/XMLParser/Fitter/HWFitterIntf.h"
#include "HWDB/XMLParser/Store/ConstValue.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "QRBDSPData/FittingProcessorIntf.h"
#include "QRBData/BVVector.h"
#include "QRBData/BigBinaryFilter.h"
#include "QRBData/BlockFilterAutoLabel.h"
#include "QRBData/CharFilter.h"
#include "QRBData/IBString.h"
#include "QRBData/ItemID.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyData.h"
#include "QRBData/RegisteredValues.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Device/DeviceAfterLoadTarget.h"
#include "QRBMPData/Device/DeviceFitting.h"
#include "QRBMPData/Device/DeviceMixers.h"
#include "QRBMPData/Device/DeviceWizard.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManagerIntf.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBMPData/Wizard/WizardDataIntf.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/FileTypes.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/ProgressMonitor.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// The project notification after a device-number change or a load.
constexpr std::int32_t kNotifyDeviceNumber = 23;
constexpr int kRenameReferencesLevel = 2;
// The project's 16-bit stream option for a configuration stream.
constexpr std::uint16_t kConfigStreamOption = 3;
constexpr std::uint32_t kConfigStreamMode = 6;
// The file-kind index of a mixing core in the file catalogue.
constexpr std::int32_t kDeviceFileKind = 10;

// A value of a type other than VT_LPWSTR reads as empty text. BeforeNameChange relies on this to
// notice that it got no usable old name.
std::wstring TextOf(const TQRBPropertyData& value) {
  return value.GetType() == VT_LPWSTR ? value.GetText() : std::wstring();
}

// Runs the action on each value of the project's registry of this kind that really is a T. The
// callers pair kind 1 with ILogicID, 2 with IAudioID and 3 with IPotID; a wrong pair would fail
// every cast and do nothing. Without a project or registry it does nothing either.
template <typename T, typename F>
void ForRegistered(IMPProject* project, int kind, F&& action) {
  TValueRegistry* registry = project ? project->GetValueRegistry(kind) : nullptr;
  if (!registry) return;
  // Copied: changing a value may make it register anew.
  const std::vector<IRegisteredValue*> values(registry->begin(), registry->end());
  for (IRegisteredValue* value : values)
    if (auto* id = dynamic_cast<T*>(value)) action(id);
}

}  // namespace

// ---- insertion

void TBaseDevice::InitAfterInsert() {
  IMPProject* project = GetProject();
  // A device its vector has just made carries no number yet: it takes the lowest one that no
  // other device of the project carries, so that numbers stay unique across the device lists.
  if (project && GetID() == 0) {
    TMPObjectVec* all = project->GetAllDevices();
    // The range gives 63 numbers, and the search stops at the first free one: with 64 and 66
    // taken, the device gets 65. If all are taken, or the project has no device list, the number
    // stays 0.
    for (std::uint32_t number = 64; all && number <= 126; ++number) {
      bool used = false;
      for (std::uint32_t i = 0; i < all->Size() && !used; ++i) {
        IBlockObject* other = all->GetByIndex(i);
        // The device may already stand in the list itself, so it is left out of the comparison.
        used = other && other != static_cast<IBlockObject*>(this) && other->GetID() == number;
      }
      if (!used) {
        SetID(number, 0);
        break;
      }
    }
  }
  // The number has to be settled before these two calls: the provider is marked as assigned only
  // for a valid ID, and the default name is worked out from the number.
  EnsureItemIDProvider();
  InitNewDevice();
}

// May be called repeatedly: a provider that exists is kept, and one already marked as assigned is
// not marked again. Without a project none is made, so a later call can still make it.
void TBaseDevice::EnsureItemIDProvider() {
  IMPProject* project = GetProject();
  if (project && !itemIDProvider_) {
    itemIDProvider_ = std::make_unique<TItemIDProvider>(
        static_cast<IBlockObject*>(this), nullptr, project->AsIR(), &IDSchemeDevice,
        dynamic_cast<IIDSpace*>(TBlockObject::GetParent()));
  }
  // References to the device ("Master", "MasterDevice") find it by its number only once the
  // provider counts as assigned, for a new device as for one read from a file.
  if (itemIDProvider_ && IsIDValid() && !itemIDProvider_->GetState().test(IDP_STATE_ASSIGNED))
    itemIDProvider_->MarkIDAssigned();
}

// Gives a fresh device its starting state. The number must be set by now, because the name is
// derived from it.
void TBaseDevice::InitNewDevice() {
  InitNameFromNumber(L"Device_%d");
  fitting_->ClearFittingState();
  InitSnapshotChannelPositions();
}

// The format must take exactly one integer. Device numbers start at 64, so 63 is subtracted to
// count from one: 64 becomes "Device_1" and 126 becomes "Device_63".
void TBaseDevice::InitNameFromNumber(const wchar_t* format) {
  IMPProject* project = GetProject();
  IQRBPropertyManager* projectProperties =
      project && project->AsMPO() ? const_cast<IMPObject*>(project->AsMPO())->AsPM() : nullptr;
  // The device takes over the project's ID text. If the project offers no property manager, the
  // device's own text is left as it was.
  if (projectProperties)
    SetPropertyText(L"ProjectID", projectProperties->GetPropertyText(L"ProjectID", nullptr, L""));
  SetPropertyText(L"Name", Platform::FormatW(format, static_cast<int>(GetID()) - 63));
}

// ---- name

bool TBaseDevice::IsNameUnique(const std::wstring& candidate) {
  // The device itself is skipped, so setting its present name again is no clash. Devices without a
  // name clash with nobody, and without a project every name counts as unique.
  IMPProject* project = GetProject();
  TMPObjectVec* devices = project ? project->GetAllDevices() : nullptr;
  for (std::uint32_t i = 0; devices && i < devices->Size(); ++i) {
    IBlockObject* element = devices->GetByIndex(i);
    if (!element || element == static_cast<IBlockObject*>(this) ||
        !IBlockObject::IsBlockObject(element, "TBaseDevice::IsNameUnique"))
      continue;
    auto* other = dynamic_cast<IMPObject*>(element);
    if (!other || !other->AsPM()) continue;
    const std::wstring name = other->AsPM()->GetPropertyText(L"Name", nullptr, L"");
    // Code units, not the user's locale: a name that differs only in case is another name.
    if (!name.empty() && name == candidate) return false;
  }
  return true;
}

// Works by rewriting newValue in place before the name is stored: it can correct the text or put
// the old name back, which amounts to a refusal. Values that are not text pass through untouched.
void TBaseDevice::BeforeNameChange(void* object, IQRBProperty*, const TQRBPropertyData& oldValue,
                                   TQRBPropertyData& newValue, int) {
  auto* device = static_cast<TBaseDevice*>(object);
  if (!device || newValue.GetType() != VT_LPWSTR) return;
  std::wstring text = newValue.GetText();
  // If the caller passes no old text, the name the device still holds serves as the one to go back
  // to.
  const std::wstring old = TextOf(oldValue).empty() ? device->name_.GetText() : TextOf(oldValue);
  if (CharsHostName.ReplaceInvalid(text, L'_')) newValue = TQRBPropertyData(text);
  // The test uses the text after the replacement, since two names that differ only in invalid
  // characters turn into the same one. A clash ends the check here, so the user is not also asked
  // about the streams.
  if (!device->IsNameUnique(text)) {
    Qrbinfo_ns::InfoFormatter().ShowMessageID(MSG_LABEL_IN_USE, L"O");
    newValue = TQRBPropertyData(old);
    return;
  }
  IIOConfig* io = device->GetIOConfig();
  // The question comes only when a name that was set really changes on a device providing AES67
  // streams. Any answer other than 6 puts the old name back.
  if (io && io->ProvidesAES67Streams() && !old.empty() && old != text &&
      Qrbinfo_ns::InfoFormatter().ShowMessageID(MSG_ASK_DEVICE_RENAME_AES67, L"YN") != 6)
    newValue = TQRBPropertyData(old);
}

// The old name is taken from lastName_, which this method keeps up to date itself, and not from
// the arguments. The current one is read from name_, so corrections made by BeforeNameChange are
// already in it.
void TBaseDevice::AfterNameChange(void* object, IQRBProperty*, const TQRBPropertyData&,
                                  TQRBPropertyData&, int) {
  auto* device = static_cast<TBaseDevice*>(object);
  if (!device) return;
  const std::wstring current = device->name_.GetText();
  const std::wstring previous = device->lastName_;
  device->lastName_ = current;
  IMPProject* project = device->GetProject();
  // The first name a device gets has no predecessor, so there are no references to rename. The
  // same holds when the name was set to what it already was.
  if (project && previous != current && !previous.empty())
    project->RenameStreamNames(previous, current, kRenameReferencesLevel);
}

// ---- device number

void TBaseDevice::BeforeIDChange(std::uint32_t oldID, std::uint32_t*) {
  // Notes which logic IDs address the device while it still has its old number; AfterIDChange then
  // renumbers exactly these. The set holds plain pointers, so the IDs in it must stay alive until
  // that call.
  renumberSet_ = std::make_unique<std::set<ILogicID*>>();
  const std::uint8_t number = static_cast<std::uint8_t>(oldID);
  // IDs that have a provider type other than LOGIC_PROVIDER_NONE are left out of the set. Number 0
  // is excluded because it means that no device has been numbered yet.
  ForRegistered<ILogicID>(GetProject(), 1, [&](ILogicID* id) {
    if (id->IsAssigned() && id->GetDeviceID() == number && number != 0 &&
        id->GetProviderType() == LOGIC_PROVIDER_NONE)
      renumberSet_->insert(id);
  });
}

// Carries a new device number into everything that stores it: the registered audio ID providers,
// then the project's audio, logic and pot IDs. IDs hold the number in eight bits, which is enough
// for the range 64 to 126.
void TBaseDevice::AfterIDChange(std::uint32_t oldID, std::uint32_t newID) {
  const auto oldNumber = static_cast<std::uint8_t>(oldID);
  const auto newNumber = static_cast<std::uint8_t>(newID);
  IMPProject* project = GetProject();
  if (project) project->RelayProgress(kNotifyDeviceNumber, static_cast<std::int32_t>(newID));
  // The first number a new device gets renumbers nothing: no ID carries device number 0.
  if (!renumberSet_ && oldNumber == 0) return;
  for (IAudioIDProvider* provider : providerRegister_)
    if (provider) provider->SetDeviceID(newNumber);
  ForRegistered<IAudioID>(project, 2, [&](IAudioID* id) {
    if (id->IsAssigned() && id->GetDeviceID() == oldNumber) id->SetDeviceID(newNumber);
  });
  // With a set from BeforeIDChange just its members are changed. Without one the registry is
  // searched for assigned IDs that carry the old number, and here the provider type plays no part.
  if (renumberSet_) {
    for (ILogicID* id : *renumberSet_) id->SetDeviceID(newNumber);
  } else {
    ForRegistered<ILogicID>(project, 1, [&](ILogicID* id) {
      if (id->IsAssigned() && id->GetDeviceID() == oldNumber && oldNumber != 0)
        id->SetDeviceID(newNumber);
    });
  }
  ForRegistered<IPotID>(project, 3, [&](IPotID* id) {
    if (id->IsAssigned() && id->GetDeviceID() == oldNumber && oldNumber != 0)
      id->SetDeviceID(newNumber);
  });
  // The set is valid for one change only. If it were kept, a later change could renumber IDs that
  // no longer belong to the device.
  renumberSet_.reset();
}

// ---- copy

bool TBaseDevice::CopyFrom(IMPObject* source, const TBlockFilterVersion* versions) {
  // The label is set after the copying so that the copied data cannot overwrite it. A device named
  // "Desk" is then labelled "Desk (copy)", even if the base class reports a failure.
  const bool copied = TMPObject::CopyFrom(source, versions);
  SetLabel(Platform::FormatW(L"%s (copy)", GetName().c_str()));
  return copied;
}

// ---- configuration stream

void TBaseDevice::ReportHWFittingFindings() {
  Hwinfo_ns::IHWFitter* fitter = GetCurrentFitter();
  if (!fitter) return;
  TObjectsList results(nullptr, L"FitResults");
  fitter->GetResults(&results);
  for (std::uint32_t i = 0; i < results.Count(); ++i) {
    const TListObject& result = results.GetItemConst(i);
    // Results marked as a report are passed on as information; each other kind is shown as an
    // error.
    if (result.GetValue() == Hwinfo_ns::HWFIT_RESULT_REPORT) Qrbinfo_ns::OPM_AddInfo(result.GetCaption());
    else Qrbinfo_ns::OPM_AddError(result.GetCaption());
  }
}

bool TBaseDevice::WriteConfigStream(Platform::Stream* stream, TObjectsList* messages, std::uint32_t,
                                    bool force) {
  if (!stream) return false;
  IMPProject* project = GetProject();
  IMPProjectManager* manager = project ? project->GetProjectManager() : nullptr;
  // The project manager decides the file kind. Without one, a DEVKIND_NET device uses the
  // catalogue entry for a mixing core and other kinds use 0.
  const std::int32_t kind = manager ? manager->GetDeviceFileType(this)
                                    : (GetDeviceKind() == DEVKIND_NET ? kDeviceFileKind : 0);
  // An index of 0 or less, or beyond the catalogue, falls back to entry 0, so the array is never
  // read outside its bounds.
  const std::wstring blockName = kind > 0 && kind < Qrbutil_ns::FileTypeCount
                                     ? Qrbutil_ns::FileTypeMagics[kind]
                                     : Qrbutil_ns::FileTypeMagics[0];

  if (project && project->AsMPO()) {
    TBlockFilterAutoLabel labels(2);
    IBlockObject* root = const_cast<IMPObject*>(project->AsMPO())->AsBO();
    labels.Write(L"Project", root);
  }
  // A hardware fitting that failed before answers its state without a word: its findings are
  // what the user has to mend, so they are told again.
  const bool failedBefore = GetFittingState() == FITSTATE_FAILED;
  // The fitting state was read before this call because the call may change it. Fitting and
  // routing both come before the first byte is written, since the stream is to carry their
  // results.
  if (fittingProcessor_ && !fittingProcessor_->UpdateFitting(false)) {
    if (failedBefore) ReportHWFittingFindings();
    Qrbinfo_ns::OPM_AddError(L"DSP Fitting failed");
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x2004, L"DSP Fitting failed.");
    return false;
  }
  // A routing that failed would send a configuration the device cannot use.
  if (!UpdateRoutingTables(messages)) {
    Qrbinfo_ns::OPM_AddError(L"Routing tables could not be updated");
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x2003, L"TBaseDevice::WriteConfigStream - routing tables failed, nothing written");
    stream->SetSize(0);
    return false;
  }
  // Raised before the device is written, so the stream already carries the new count. The counter
  // has eight bits: 254 becomes 255, and 255 goes back to 0.
  if (force)
    SetPropertyUInt8(L"ForceLoadCounter", static_cast<std::uint8_t>(forceLoadCounter_ + 1));
  if (project) project->GetOperationWord() = kConfigStreamOption;

  bool result = false;
  {
    // The program's version record: a configuration read back from the device is checked
    // against it as any file is, and an empty one reads as too old.
    TBlockFilterVersion versions{};
    if (Bo_ns::TBlockFilterVersion* own = manager ? manager->GetVersionRecord() : nullptr)
      versions = *own;
    // The filter lives only in this inner block. Its result is read while it exists, and it is
    // gone before the stream may be cut to zero below.
    TBigBinaryFilter filter(stream, kConfigStreamMode, &versions);
    IGlobalData* global = project ? project->GetGlobalData() : nullptr;
    // The global data goes in ahead of the device block, and a reader meets the blocks in this
    // order.
    if (global && global->AsBO()) filter.Write(L"QG6", global->AsBO());
    filter.Write(blockName.c_str(), static_cast<IBlockObject*>(this));
    result = filter.GetResult() < BF_FIRST_ERROR;
  }
  // After a write error the stream is emptied, so that no half-written configuration is left in
  // it.
  if (!result) stream->SetSize(0);
  return result;
}

// ---- hardware database update

bool TBaseDevice::HWInfoUpdateHook(std::uint32_t currentVersion, std::uint32_t newVersion) {
  // The units are called twice, before and after the children are updated. Both rounds get the
  // same map, so what a unit leaves there in the first round can be used by any unit in the
  // second.
  TUnitUpdateMap shared;
  auto unitsStep = [&](std::uint32_t phase) {
    for (std::uint32_t i = 0; i < ioUnits_.Size(); ++i)
      if (auto* unit = dynamic_cast<IIOUnit*>(ioUnits_.GetByIndex(i)))
        unit->HWInfoUpdateHook(phase, currentVersion, newVersion, shared);
  };
  unitsStep(UNIT_HWUPDATE_BEFORE);
  HWInfoUpdateChilds(currentVersion, newVersion);
  unitsStep(UNIT_HWUPDATE_AFTER);
  const std::int32_t maxSnapshots = GetConst(L"RESOURCE.MAX_MIXER_SNAPSHOTS");
  // A missing constant never deletes stored snapshots.
  if (maxSnapshots > 0 && maxSnapshots != Hwinfo_ns::HWI_UNDEFINED) {
    // Removes one snapshot per turn until the number fits the limit: with ten stored and a limit
    // of eight, two are deleted.
    while (mixerSnapshots_.Size() > static_cast<std::uint32_t>(maxSnapshots))
      mixerSnapshots_.Delete(-1);
  }
  return true;
}

// ---- deletion and destruction

void TBaseDevice::DeleteUnits() {
  // Deleting a unit can take others out of the list with it, which would make the index stale. So
  // each removal starts the search again from the front, and the work ends once a full pass
  // removes nothing.
  bool again = true;
  while (again) {
    again = false;
    for (std::uint32_t i = 0; i < ioUnits_.Size(); ++i) {
      IBlockObject* element = ioUnits_.GetByIndex(i);
      // An entry that fails the check is only taken out of the list, not deleted, as it cannot be
      // treated as a block object.
      if (!IBlockObject::IsBlockObject(element, "TBaseDevice::DeleteUnits")) {
        ioUnits_.RemoveAt(static_cast<int>(i));
        again = true;
        break;
      }
      auto* unit = dynamic_cast<IMPObject*>(element);
      IQRBPropertyManager* properties = unit ? unit->AsPM() : nullptr;
      // Not every unit has these properties, so their presence is tested before the value is read.
      // A value of 0 means that no other unit holds this one.
      auto held = [&](const wchar_t* name) {
        return properties && properties->GetProperty(name, false) &&
               properties->GetPropertyUInt32(name, false) != 0;
      };
      // Sub-units and components go with the unit that holds them.
      const bool heldByOther = held(L"ChildID") || held(L"ComponentID");
      if (!heldByOther) {
        ioUnits_.Delete(static_cast<int>(i));
        again = true;
        break;
      }
    }
  }
}

// Takes the device apart while it is still a complete object. The units go before the objects the
// device owns, and the base class has its turn last, when the item ID provider and the fitter are
// already gone.
void TBaseDevice::BeforeDelete() {
  Qrbinfo_ns::TFunctionProf profile(L"TBaseDevice::BeforeDelete", this, GetID(), false);
  wizard_->ReleaseWizardData();
  profile.AddCheckpoint(L"WizardConfig", false);
  profile.AddCheckpoint(L"WizardData", false);
  DeleteUnits();
  profile.AddCheckpoint(L"Units", false);
  ReleaseOwnedObjects();
  profile.AddCheckpoint(L"ReleaseOwnedObjects", false);
  itemIDProvider_.reset();
  profile.AddCheckpoint(L"ItemIDs", false);
  DelFitter();
  profile.AddCheckpoint(L"DelFitter", false);
  TBlockObject::BeforeDelete();
}

void TBaseDevice::DeleteOwnedObjects() {
  // The member is set to null before the object is deleted, so code reached from that object's
  // destructor finds no pointer to a part that is being destroyed. A part that was never made is
  // null, and deleting null does nothing.
  auto drop = [](auto*& part) {
    auto* object = dynamic_cast<IBlockObject*>(part);
    part = nullptr;
    delete object;
  };
  drop(logic_);
  drop(audio_);
  drop(fittingProcessor_);
  drop(tftScheme_);
  drop(keyCarrierCollector_);
  drop(ioConfig_);
  wizard_->ReleaseWizardData();
  drop(webConfig_);
  drop(dspFrame_);
  drop(inputProvider_);
  drop(outputProvider_);
}

TBaseDevice::~TBaseDevice() {
  Qrbinfo_ns::TFunctionProf profile(L"TBaseDevice::~TBaseDevice", this, GetID(), false);
  // Only a device that was registered in the project has to be taken out of its queue and device
  // list. An index of -1 means that the list no longer holds it.
  if (registeredInProject_) {
    IMPProject* project = GetProject();
    // A refresh queued by a read (an undo's, one whose procedures never ran) names this device.
    DropQueuedWizardRefresh(project);
    TMPObjectVec* all = project ? project->GetAllDevices() : nullptr;
    const int index = all ? all->GetIndexOf(static_cast<IBlockObject*>(this)) : -1;
    if (index >= 0) all->RemoveAt(index);
  }
  profile.AddCheckpoint(L"Remove from AllDevs", false);
  // BeforeDelete also drops the fitter; this call covers a device destroyed without that step. The
  // owned parts go last, after the project's list has let go of the device.
  DelFitter();
  profile.AddCheckpoint(L"DelFitter", false);
  DeleteOwnedObjects();
}

}  // namespace Mpd_ns
