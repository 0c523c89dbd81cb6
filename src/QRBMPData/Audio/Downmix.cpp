#include "QRBMPData/Audio/Downmix.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "QRBDSPData/DSPParamInfo.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Audio/AudioClassIDs.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// The stereo result as a source range, the 5.1 side as a destination range.
TAudioIDCreationInfo kDownmixRanges[] = {
    {20, AUDIOFMT_STEREO, 2, false},
    {20, AUDIOFMT_SURROUND51, 8, true},
};

// The long names of the surround channels, in channel order.
const wchar_t* const kDownmixChannelNames[] = {L"Left",          L"Right",          L"Center",
                                               L"LFE",           L"Left Surround",  L"Right Surround",
                                               L"Left center",   L"Right center"};

const wchar_t* const kSourcesGroup = L"MC_SOURCES";
const wchar_t* const kParamsGroup = L"PARAMS";

TValueRegistry* DownmixSourceRegistry(IBlockObject* parent) {
  for (IBlockObject* at = parent; at; at = at->GetParent())
    if (auto* project = dynamic_cast<IMPProject*>(at)) return project->GetValueRegistry(2);
  return nullptr;
}

}  // namespace

IQRBClass* CreateDownmix(IBlockObject* parent, TQRBClassInfo*&) { return new TDownmix(parent); }

TDownmix::TDownmix(IBlockObject* parent)
    : TMPObject(parent, 0, 0, BO_OPT_UNIQUE_NAMING),
      TSignalProvidingObject(this, nullptr, 0),
      plugins_(&CLSID_TDSPPlugin, this, 2, QRB_ELEMNAME_VECTOR, 0),
      sources_(this, 3, L"MCSource", DownmixSourceRegistry(parent)) {
  SetClassInfo(&CLSID_TDownmix);
  SetUniqueNamePrefix(L"DOWNMIX");
  TQRBPropertyInfoTypesEx label(L"Label", &TypeObjectLabel,
                                tstor(static_cast<IQRBClass*>(GetLabel())), &taccReadWrite,
                                &tpresPlain);
  labelProperty_ = AddProperty(label, PROP_GROUP_FIXED_NAME);
}

TDownmix::~TDownmix() {
  // The run-time properties point into the lists, which go before the property manager.
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

TDSPPlugin* TDownmix::GetFirstPlugin() {
  return plugins_.Size() != 0 ? dynamic_cast<TDSPPlugin*>(plugins_.GetByIndex(0)) : nullptr;
}

void TDownmix::InitAfterInsert() {
  plugins_.Resize(1);
  if (TDSPPlugin* plugin = GetFirstPlugin()) plugin->InitPlugin(DOWNMIX_PLUGIN_TYPE, 0);
  sources_.Resize(DOWNMIX_SOURCE_COUNT, nullptr);
  GetProviderList()->Create(kDownmixRanges, static_cast<std::uint32_t>(std::size(kDownmixRanges)),
                            nullptr);
  RebuildProperties();
}

void TDownmix::RebuildProperties() {
  const std::uint32_t count = sources_.Size();
  for (std::uint32_t i = 0; i < count; ++i) {
    TAudioID* source = sources_.At(i);
    // Past the eighth channel there is no name to take.
    if (count == 1) source->SetIDLabel(L"Mono Source");
    else source->SetIDLabel(i < std::size(kDownmixChannelNames) ? kDownmixChannelNames[i] : L"");
  }

  RemoveGroup(kSourcesGroup);
  SetGroupNumber(kSourcesGroup, DOWNMIX_GROUP_SOURCES);
  // One type for the sources of every downmix, given by reference: a copy in each description
  // was two allocations a source. Never freed, so that no late downmix outlives it.
  static ttyp* const sourceType = new ttyp(&CLSID_TAudioID, TQRBVarParam());
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::wstring name = Platform::FormatW(L"MCSOURCE_%d", static_cast<int>(i));
    TQRBPropertyInfoTypesEx d(name.c_str(), sourceType,
                              tstor(static_cast<IQRBClass*>(sources_.At(i))), taccReadWrite,
                              &tpresPlain);
    AddProperty(d, kSourcesGroup);
  }

  RemoveGroup(kParamsGroup);
  SetGroupNumber(kParamsGroup, DOWNMIX_GROUP_PARAMS);
  const Qrbdspinfo_ns::TDSPPluginInfo* info =
      Qrbdspinfo_ns::FindDSPParamInfo(DOWNMIX_PLUGIN_TYPE);
  TDSPPlugin* plugin = GetFirstPlugin();
  // Without a plug-in or its description the group stays empty.
  if (!info || !plugin) return;
  // A new property puts its default into its field: the words keep what they hold.
  std::vector<std::uint32_t> words;
  for (std::uint32_t w = 0; w < plugin->GetWordCount(); ++w) words.push_back(plugin->GetParamLong(w));
  for (std::int32_t i = 0; i < info->ParamCount; ++i) {
    const Qrbdspinfo_ns::TDSPParamInfo& param = info->Params[i];
    std::uint32_t* word = plugin->GetParamWord(static_cast<std::uint32_t>(param.Word));
    if (!word) continue;
    const ttyp type = param.Min < 0
                          ? ttyp(VT_I4, std::int32_t{param.Default}, std::int32_t{param.Min},
                                 std::int32_t{param.Max})
                          : ttyp(VT_UI4, static_cast<std::uint32_t>(param.Default),
                                 static_cast<std::uint32_t>(param.Min),
                                 static_cast<std::uint32_t>(param.Max));
    TQRBPropertyInfoTypesEx d(param.Name, type,
                              tstor(word, static_cast<std::uint16_t>(param.Shift),
                                    static_cast<std::uint16_t>(param.Width)),
                              taccReadWrite, &tpresPlain);
    AddProperty(d, kParamsGroup);
  }
  for (std::uint32_t w = 0; w < words.size(); ++w)
    if (std::uint32_t* word = plugin->GetParamWord(w)) *word = words[w];
}

// The label's property, each source, the plug-in and the ranges lie apart from the downmix, and
// in a large save each is out of the caches: asked for together before the block starts, their
// memory comes at once rather than one piece after the other as the write reaches it.
void TDownmix::PrefetchWrittenParts() {
  if (labelProperty_) TQRBMProperty::PrefetchWithDescription(labelProperty_);
  {
    Qrbutil_ns::TBAutoLock lock(sources_.GetLockObject(), false,
                                QRB_LOCK_SITE("TDownmix::PrefetchWrittenParts"));
    for (TAudioID& source : sources_) PrefetchObjectLines(&source, sizeof source);
  }
  plugins_.PrefetchElements(sizeof(TDSPPlugin));
  PrefetchRanges();
}

void TDownmix::DoIOObject(TBlockFilter* filter) {
  if (filter->GetDirection() == BF_DIR_WRITE) PrefetchWrittenParts();
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  if (IQRBProperty* label = labelProperty_ ? labelProperty_ : GetProperty(L"LABEL", false))
    values->DoIOProperty(label);
  EndIO(values);
  if (filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN) return;
  IBlockObject* plugins = &plugins_;
  filter->DoIONamedBO(L"&Plugins", &plugins, 2);
  IBlockObject* sources = &sources_;
  filter->DoIONamedBO(L"&MCSources", &sources, 3);
  IBlockObject* ranges = GetProviderList();
  filter->DoIONamedBO(L"&APIDs", &ranges, AUDIOID_PROVIDERS_CHILD_ID);
  // The lists read replaced the elements the run-time properties were bound to.
  if (filter->GetDirection() == BF_DIR_READ) RebuildProperties();
}

void TDownmix::BeforeDelete() { GetProviderList()->ClearProviders(); }

bool TDownmix::AssignFrom(IQRBEditObject* source) {
  auto* other = dynamic_cast<TDownmix*>(source);
  if (!other || other == this) return false;
  // A source names a signal of its own device: between devices the own sources stay.
  if (GetDevice() == other->GetDevice()) sources_.CopyFrom(&other->sources_);
  SetLabel(other->GetLabel()->GetText());
  plugins_.CopyFrom(&other->plugins_);
  // The copies replaced the elements the run-time properties were bound to.
  RebuildProperties();
  return true;
}

}  // namespace Mpd_ns
