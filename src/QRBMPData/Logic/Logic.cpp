/*
 * Holds a device's logic objects in eight lists and offers its fixed signals through one indexed
 * provider list. The constructor creates the lists, an optional Lua script object, the system
 * functions on their common block and the channel-off signal, and then fills the provider list
 * with plain pointers to them. Signal lookup and the clearing of references work on that list, so
 * it must not outlive the owners. Tree access and streaming each walk the child lists in an order
 * of their own, and after a read every list is checked for repeated IDs.
 */
#include "QRBMPData/Logic/Logic.h"

#include "Platform/Format.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/ControlLink.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Logic/ClockLogic.h"
#include "QRBMPData/Logic/LogicDelay.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Logic/Script.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/IQRBApp.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::uint8_t kSystemFunctionType = 9;
constexpr std::uint8_t kChannelOffType = 25;
// Longer than the 28 functions placed in it: offsets 0 to 27 get a provider, 28 and 29 do not.
constexpr std::uint16_t kSystemBlockLength = 30;
// Lies beyond the IDs of the lists, 2 to 5 and 7 to 10, so the script object does not share an ID
// with a sibling.
constexpr std::uint32_t kScriptLUAChildID = 11;

// The system-function offset at each index of the provider list: 19 and 20 change places.
std::uint16_t SystemFunctionOffsetAt(std::uint32_t index) {
  // The order of this list is what an index means to callers of GetLogicProvider: index 19 yields
  // the function at offset 20, and index 20 the one at offset 19.
  if (index == 19) return 20;
  if (index == 20) return 19;
  return static_cast<std::uint16_t>(index);
}

// Gives null when there is no broker, when the script class is not registered, or when the created
// object is not an IMPObject; the last is deleted here. Users of scriptLUA_ must therefore check
// it. On success the object belongs to TLogic, whose destructor deletes it.
IMPObject* MakeScriptLUA(IBlockObject* owner) {
  TQRBClassBroker* broker = GetQRBClassBroker();
  if (!broker || !broker->IsRegistered(&CLSID_TScriptLUA)) return nullptr;
  TQRBClassInfo* info = nullptr;
  IQRBClass* made = broker->Create(&CLSID_TScriptLUA, owner, info, false);
  auto* object = dynamic_cast<IMPObject*>(made);
  if (!object) {
    delete made;
    return nullptr;
  }
  object->AsBO()->SetID(kScriptLUAChildID, 0);
  return object;
}

// Without an application object this counts as normal mode.
bool LogicDeveloperMode() {
  Qrbapp::IQRBApp* app = GetProcessQRBApp();
  return app && app->GetQRBMode() > 0;
}

}  // namespace

IQRBClass* CreateLogic(IBlockObject* parent, TQRBClassInfo*&) { return new TLogic(parent); }

// The number given to each list is its child ID and has to match the table in DoIOObject.
TLogic::TLogic(IBlockObject* owner)
    : TMPObject(owner, 0, 0, 0),
      logicFcts_(&CLSID_TLogicFct, this, 2, L"LF", 0x80),
      levelDetects_(&CLSID_TLevelDetect, this, 3, L"LevelDetect", 0x80),
      logicDelays_(&CLSID_TLogicDelay, this, 4, L"LogicDelay", 0x80),
      scripts_(&CLSID_TScript, this, 5, L"Script", 0x80),
      selectorLogics_(&CLSID_TSelectorLogic, this, 7, L"SelectorLogic", 0x80),
      clockLogics_(&CLSID_TClockLogic, this, 8, L"ClockLogic", 0x80),
      potControls_(&CLSID_TPotControl, this, 9, L"PotControl", 0x80),
      controlLinks_(&CLSID_TControlLink, this, 10, L"ControlLink", 0x80) {
  for (TMPObjectVec* list : {&logicFcts_, &levelDetects_, &logicDelays_, &scripts_,
                             &selectorLogics_, &clockLogics_, &potControls_, &controlLinks_})
    list->SetNumbersNewElements(true);
  scriptLUA_ = MakeScriptLUA(this);
  auto* self = static_cast<IMPObject*>(this);
  // Comes before the functions, which are built from its base reference and their own offset.
  systemBlock_ = std::make_unique<TLogicProviderID>(self, kSystemFunctionType, kSystemBlockLength,
                                                    std::uint8_t{0}, nullptr);
  for (std::uint16_t offset = 0; offset < LOGIC_SYSTEM_FUNCTIONS; ++offset)
    systemFunctions_.push_back(std::make_unique<TLogicProviderID>(
        self, kSystemFunctionType, systemBlock_->GetBaseRef(), offset));
  // The channel-off signal has a block of its own with one address and takes no offset in the
  // system block.
  channelOff_ = std::make_unique<TLogicProviderID>(self, kChannelOffType, std::uint16_t{1},
                                                   std::uint8_t{1}, nullptr);
  SetClassInfo(&CLSID_TLogic, TQRBVarParam());
  static const tacc readOnly(1, 0);
  const ttyp providerType(&CLSID_TLogicProviderID, TQRBVarParam());
  TQRBPropertyInfoTypesEx d(L"SystemFctsProviderID", providerType,
                            tstor(static_cast<IQRBClass*>(systemBlock_.get())), readOnly,
                            &tpresPlain);
  AddProperty(d, PROP_GROUP_FIXED_NAME);
  // Filled once all providers exist, since it stores bare pointers. Indexes 0 to 27 are the system
  // functions and the last push lands at 28, which is LOGIC_CHANNEL_OFF_INDEX.
  for (std::uint32_t index = 0; index < LOGIC_SYSTEM_FUNCTIONS; ++index)
    providers_.push_back(systemFunctions_[SystemFunctionOffsetAt(index)].get());
  providers_.push_back(channelOff_.get());
}

TLogic::~TLogic() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
  // The bare pointers go before the objects they name, and the functions before the block they
  // were built on.
  providers_.clear();
  channelOff_.reset();
  systemFunctions_.clear();
  systemBlock_.reset();
  delete scriptLUA_;
  scriptLUA_ = nullptr;
}

// ---- lists

std::uint32_t TLogic::GetLogicFctSourceCount() {
  // Elements that are no logic function or have no source list add nothing: lists of 2 and 4
  // sources and one function without a list make 6.
  std::uint32_t count = 0;
  for (std::uint32_t i = 0; i < logicFcts_.Size(); ++i)
    if (auto* function = dynamic_cast<ILogicFct*>(logicFcts_.GetByIndex(i)))
      if (IBVBaseVector* sources = function->GetSourceIDs()) count += sources->Size();
  return count;
}

// Sets units and allowed afresh, but only ever raises any: a true passed in stays true, so the
// caller must initialise it. It is raised by a prioritised function even where the device does not
// allow priorities.
void TLogic::GetLogicFctPriorityInfo(std::uint32_t& units, bool& allowed, bool& any) {
  IBaseDevice* device = GetDevice();
  IMPObject* deviceObject = device ? device->AsMPO() : nullptr;
  allowed = deviceObject && deviceObject->GetConst(L"RESOURCE.ALLOW_LF_PRIORIZATION") != 0;
  units = 0;
  for (std::uint32_t i = 0; i < logicFcts_.Size(); ++i) {
    auto* function = dynamic_cast<ILogicFct*>(logicFcts_.GetByIndex(i));
    if (!function) continue;
    IQRBPropertyManager* properties = function->AsMPO()->AsPM();
    // A function without the property counts as one without priority.
    const bool priority = properties->GetProperty(L"Priority", false) &&
                          properties->GetPropertyBool(L"Priority");
    any = any || priority;
    // With priorities allowed, a prioritised function costs 1 unit and another one 2; otherwise
    // each costs 1. Three functions, one of them prioritised, make 1 + 2 + 2 = 5 units, or 3 when
    // not allowed.
    units += !allowed ? 1 : (priority ? 1 : 2);
  }
}

// ---- signals

std::uint32_t TLogic::GetLogicProviderCount(std::uint8_t blocks) {
  return blocks ? 1 : static_cast<std::uint32_t>(providers_.size());
}

ILogicProviderID* TLogic::GetLogicProvider(std::uint32_t index, std::uint8_t blocks) {
  // The flag takes precedence over the index; without it, an index past the list gives null.
  if (blocks) return systemBlock_.get();
  return index < providers_.size() ? providers_[index] : nullptr;
}

std::uint32_t TLogic::RemoveLogicIDs() {
  for (TLogicProviderID* provider : providers_) provider->RemoveLogicIDs();
  return static_cast<std::uint32_t>(providers_.size());
}

void TLogic::BeforeDelete() {
  // Runs first, while the providers that the references name are still there.
  RemoveLogicIDs();
  TMPObject::BeforeDelete();
}

// ---- tree

bool TLogic::ShowsLuaNode() {
  // Without a script object there is never a node. Developer mode shows it even when empty, so
  // that a script can be entered; otherwise it needs a non-empty text.
  if (!scriptLUA_) return false;
  if (LogicDeveloperMode()) return true;
  IQRBPropertyManager* properties = scriptLUA_->AsPM();
  return properties && properties->GetProperty(L"Script", false) &&
         !properties->GetPropertyText(L"Script", nullptr, L"").empty();
}

// After the control links, the scripts: their list is the only way to the scripts' frame.
unsigned TLogic::GetTreeChildCount() { return 6 + 1 + (ShowsLuaNode() ? 1 : 0) + 1; }

// Has to agree with GetTreeChildCount. Without the Lua node there are 8 children, with control
// links at 6 and scripts at 7; with it there are 9, Lua takes 6 and those two move to 7 and 8.
IBlockObject* TLogic::GetTreeChild(unsigned index) {
  const bool lua = ShowsLuaNode();
  switch (index) {
    case 0: return &logicFcts_;
    case 1: return &levelDetects_;
    case 2: return &logicDelays_;
    case 3: return &clockLogics_;
    case 4: return &selectorLogics_;
    case 5: return &potControls_;
    case 6: return lua ? scriptLUA_->AsBO() : static_cast<IBlockObject*>(&controlLinks_);
    case 7: return lua ? static_cast<IBlockObject*>(&controlLinks_) : static_cast<IBlockObject*>(&scripts_);
    case 8: return lua ? static_cast<IBlockObject*>(&scripts_) : nullptr;
    default: return nullptr;
  }
}

// ---- stream

void TLogic::RepairRepeatedIDs(TMPObjectVec& list) {
  // The call does the renumbering and returns how many elements it changed; the rest only reports
  // it, and zero ends without a message.
  const std::uint32_t renumbered = list.AssignMissingIDs();
  if (renumbered == 0) return;
  IMPProject* project = GetProject();
  IExtraData* extra = project ? project->GetExtraData() : nullptr;
  IBaseDevice* device = GetDevice();
  const std::wstring text =
      Platform::FormatW(L"Device %s Gave %u %s with a repeated ID a new ID",
                        device ? device->AsMPO()->GetLabel()->GetText().c_str() : L"", renumbered,
                        list.GetElemName());
  // The project's result list is preferred. The fallback passes the text as an argument to "%s",
  // so a percent sign in a device label is not taken for a format.
  if (extra) extra->AddResultInfo(1, 1, text);
  else Qrbinfo_ns::InfoFormatter().PrintMessage(0x2003, L"%s", text.c_str());
}

void TLogic::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  if (IQRBProperty* property = GetProperty(L"SystemFctsProviderID", false))
    values->DoIOProperty(property);
  EndIO(values);
  // This return leaves out the Lua script as well as the lists.
  if (filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN) return;
  const struct {
    const wchar_t* name;
    TMPObjectVec* vector;
    std::uint32_t id;
  } lists[] = {{L"&LogicFcts", &logicFcts_, 2},         {L"&LevelDetects", &levelDetects_, 3},
               {L"&LogicDelays", &logicDelays_, 4},     {L"&Scripts", &scripts_, 5},
               {L"&SelectorLogics", &selectorLogics_, 7}, {L"&ClockLogics", &clockLogics_, 8},
               {L"&PotControls", &potControls_, 9},     {L"&ControlLinks", &controlLinks_, 10}};
  for (const auto& list : lists) {
    // DoIONamedBO takes the address of an IBlockObject pointer, so the list is first converted
    // into a local one.
    IBlockObject* vector = list.vector;
    filter->DoIONamedBO(list.name, &vector, list.id);
    // Each element is named, found and restored by its ID: a file that holds one ID twice
    // keeps the first and gives the others free IDs.
    if (filter->GetDirection() == BF_DIR_READ) RepairRepeatedIDs(*list.vector);
  }
  // The entry exists in the stream only if the script object could be created.
  if (scriptLUA_) {
    IBlockObject* lua = scriptLUA_->AsBO();
    filter->DoIONamedBO(L"ScriptLUA", &lua, 0);
  }
}

}  // namespace Mpd_ns
