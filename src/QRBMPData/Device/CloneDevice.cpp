// The clone device: only its base values and its clone configuration are stored; its last
// change, core type and configuration stream come from its draft.
#include <algorithm>

#include "Platform/Streams.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/BlockStream.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBMPData/Device/CloneDeviceConfig.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// Switches the project's item-ID check off while a stored configuration is copied.
class TCopyWithoutIDCheck {
 public:
  // The destructor sets the switch back to false without having saved an earlier setting, so these
  // scopes are not meant to nest. A null project makes the whole object a no-op.
  explicit TCopyWithoutIDCheck(IMPProject* project) : items_(project ? project->AsIR() : nullptr) {
    if (items_) items_->SetNoIDCheck(true);
  }
  ~TCopyWithoutIDCheck() {
    if (items_) items_->SetNoIDCheck(false);
  }
  TCopyWithoutIDCheck(const TCopyWithoutIDCheck&) = delete;
  TCopyWithoutIDCheck& operator=(const TCopyWithoutIDCheck&) = delete;

 private:
  IItemRegister* items_;
};

}  // namespace

TCloneDevice::TCloneDevice(IBlockObject* owner, std::uint32_t id) : TBaseDevice(owner, id) {
  SetClassInfo(&CLSID_TCloneDevice, TQRBVarParam());
  SetUniqueNamePrefix(L"CloneDev");
  TreeFlag = 1;
  cloneConfig_ = new TCloneDeviceConfig(static_cast<IBlockObject*>(this), 30);
}

TCloneDevice::~TCloneDevice() {
  // Once the pointer is null, GetCloneDeviceConfig returns null, which GetDraft answers with no
  // draft.
  delete GetCloneDeviceConfig();
  cloneConfig_ = nullptr;
}

TCloneDeviceConfig* TCloneDevice::GetCloneDeviceConfig() {
  return static_cast<TCloneDeviceConfig*>(cloneConfig_);
}

void TCloneDevice::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  TBaseDevice::DoIOValues(values);
  values->DoIOUInt8(L"ForceLoadCounter", &ForceLoadCounterByte());
  EndIO(values);
  // The configuration follows as a named child after the values block is closed, and is left out
  // when the filter skips named children.
  if (!(filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN)) {
    IBlockObject* config = GetCloneDeviceConfig();
    filter->DoIONamedBO(L"FCloneCfg", &config, 0);
  }
}

void TCloneDevice::InitNewDevice() { InitNameFromNumber(L"Dolly_%d"); }

// Returns null when there is no configuration, no reference or an object that is no device. A
// clone that names itself also counts as having no draft, since GetLastChange would otherwise call
// itself without end.
TBaseDevice* TCloneDevice::GetDraft() {
  TCloneDeviceConfig* config = GetCloneDeviceConfig();
  IBlockObject* draft = config ? config->GetReferencedObject(L"Draft") : nullptr;
  auto* device = dynamic_cast<TBaseDevice*>(draft);
  return device != this ? device : nullptr;
}

// The later of both times counts: with 100 for the clone and 140 for the draft the result is 140,
// so a change in the draft shows as a change of the clone.
std::uint32_t TCloneDevice::GetLastChange() {
  const std::uint32_t own = TBaseDevice::GetLastChange();
  TBaseDevice* draft = GetDraft();
  return draft ? std::max(own, draft->GetLastChange()) : own;
}

// The part number is read from unit 1 of the draft; 0 means there is no draft or no such unit.
std::uint32_t TCloneDevice::GetCoreTypeNumber() {
  TBaseDevice* draft = GetDraft();
  IIOUnit* core = draft ? draft->GetIOUnit(1) : nullptr;
  if (!core) return 0;
  std::uint32_t part = 0;
  std::uint32_t modeBits = 0;
  core->GetHWPartNumbers(part, modeBits);
  return part;
}

bool TCloneDevice::WriteConfigStream(Platform::Stream* stream, TObjectsList*, std::uint32_t,
                                     bool force) {
  IMPProject* project = GetProject();
  auto* finalizer = project ? project->GetCloneDeviceFinalizer() : nullptr;
  if (!stream || !finalizer) return false;
  // The finalizer belongs to the project and keeps its set of IDs between runs, so other clones
  // must be removed first; they would be made too and spoil the comparison with 1.
  finalizer->Clear();
  finalizer->SetClone(GetID(), true);
  // Run must keep this clone alive, hence false for replace: the stored stream is read from this
  // object right afterwards. The result is 1 both for a configuration just made and for one still
  // up to date.
  if (finalizer->Run(false, force) != 1) return false;
  TBlockStream* stored = GetCloneDeviceConfig()->GetConfigStream();
  TQRBMemoryStream* source = stored ? stored->GetStream() : nullptr;
  if (!source) return false;
  TCopyWithoutIDCheck noCheck(project);
  const std::int64_t size = source->Size();
  source->SetPosition(0);
  // The bytes are read completely before the first write, so a short read fails without touching
  // the target stream.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (size > 0 && source->Read(bytes.data(), bytes.size()) != bytes.size()) return false;
  if (!bytes.empty()) stream->Write(bytes.data(), bytes.size());
  return true;
}

void TCloneDevice::InitSnapshotChannelPositions() {
  GetMixerSnapshots()->Resize(0);
  RefreshSnapshotChannels();
}

IQRBClass* CreateCloneDevice(IBlockObject* parent, TQRBClassInfo*&) {
  return new TCloneDevice(parent, 0);
}

}  // namespace Mpd_ns
