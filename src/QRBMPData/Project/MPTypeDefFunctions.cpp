/*
 * Fills the parameters of a class info from a type definition, the object that owns the value and
 * an optional property node. The owner leads to the project, and from there to registers, value
 * registries and ID providers; the node can override defaults. Each Init function writes its
 * parameters in a fixed order, which is a contract with the class that reads them. All of them
 * return true, even when there is no class info to fill. FindItemIDProvider serves both the
 * item-ID definition and, through FindItemIDParent, references that already exist.
 */
#include "QRBMPData/Project/MPTypeDefFunctions.h"

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/BOVector.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/BlockObject.h"
#include "QRBData/ItemIDBits.h"
#include "QRBData/ItemIDRefBase.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBMPData/Wizard/WizardDataIntf.h"
#include "QRBUtil/InterfaceCast.h"

namespace Mpd_ns {

using Bo_ns::IBlockObject;
using Bo_ns::IItemIDProvider;
using Bo_ns::IQRBPropertyManager;
using Bo_ns::TQRBPropertyData;
using Bo_ns::TQRBVarParam;

namespace {

template <typename T, typename S>
T* CastTo(S* object) {
  return Qrbutil_ns::InterfaceCast<T>(object);
}

IMPProject* ProjectOf(IBlockObject* owner) {
  auto* object = CastTo<IMPObject>(owner);
  return object ? object->GetProject() : nullptr;
}

// The value carries the bare address without its type, so the reader must take it back as the very
// pointer type passed in here. The const is dropped only because the value holds a plain void
// pointer.
TQRBPropertyData Pointer(const void* pointer) {
  return TQRBPropertyData(const_cast<void*>(pointer));
}

// The text of a node entry; empty without a node or entry.
std::wstring NodeText(IQRBPropertyManager* node, const wchar_t* name) {
  if (!node || !node->GetProperty(name, false)) return std::wstring();
  return node->GetPropertyText(name, nullptr, L"");
}

// On false the caller's value stays as it was, so callers set their default beforehand. Testing
// for the entry first keeps a missing entry apart from one that holds 0.
bool NodeNumber(IQRBPropertyManager* node, const wchar_t* name, std::int32_t& value) {
  if (!node || !node->GetProperty(name, false)) return false;
  TQRBPropertyData data;
  if (!node->GetPropertyValue(name, data)) return false;
  value = data.ToInt32();
  return true;
}

// Without a project the parameter is still made, holding a null pointer, so the parameters after
// it keep their positions.
TQRBPropertyData Registry(IBlockObject* owner, int kind) {
  IMPProject* project = ProjectOf(owner);
  return Pointer(project ? project->GetValueRegistry(kind) : nullptr);
}

IItemIDProvider* ProviderOf(IBlockObject* object) {
  auto* providing = CastTo<Bo_ns::IItemIDProviding>(object);
  return providing ? providing->GetItemIDProvider() : nullptr;
}

}  // namespace

// The schema key decides where the provider is looked for: at the owner's device, its virtual
// mixer, the global data, a TFT view, the owner itself or the project's extra data. Any step that
// leads nowhere gives null, as does a key without a case, so callers must accept null.
IItemIDProvider* FindItemIDProvider(std::int32_t schemaID, IBlockObject* owner) {
  auto* object = CastTo<IMPObject>(owner);
  switch (schemaID) {
    case 10:
    case 11:
    case 12:
    case 15:
    case 27:
    case 30:
    case 34:
    case 89:
    case 90:
    case 91:
    case 97:
    case 110:
    case 121:
    case 122: {
      IBaseDevice* device = object ? object->GetDevice() : nullptr;
      Bo_ns::IItemIDProviding* providing = device ? device->AsItemIDProviding() : nullptr;
      return providing ? providing->GetItemIDProvider() : nullptr;
    }
    case 35:
    case 92:
    case 93: {
      // The owner knows its mixer only by number, and the device turns that number into the mixer
      // object.
      auto* child = CastTo<IVirtualMixerVirtualChild>(owner);
      IBaseDevice* device = object ? object->GetDevice() : nullptr;
      if (!child || !device) return nullptr;
      IVirtualMixer* mixer = device->GetVirtualMixer(child->GetMixerNumber());
      return mixer ? ProviderOf(mixer->AsBO()) : nullptr;
    }
    case 37: {
      IMPProject* project = ProjectOf(owner);
      IGlobalData* global = project ? project->GetGlobalData() : nullptr;
      if (!global) return nullptr;
      // A preview palette takes precedence over the regular palettes. Once it is found there is no
      // falling back, even if it offers no provider; otherwise the first palette serves.
      if (IBlockObject* preview = global->FindChildByName(L"TFTPreviewPalette"))
        return ProviderOf(preview);
      Bo_ns::IBOBaseVector* palettes = global->GetColorPalettes();
      return palettes && palettes->Size() > 0 ? ProviderOf(palettes->GetByIndex(0)) : nullptr;
    }
    case 50: {
      // A control or wizard answers for itself: if it has no view, the result is null and its
      // parents are not searched.
      if (auto* control = CastTo<ITFTControl>(owner))
        return control->GetView() ? control->GetView()->GetItemIDProvider() : nullptr;
      if (auto* wizard = CastTo<IWizardData>(owner))
        return wizard->GetView() ? wizard->GetView()->GetItemIDProvider() : nullptr;
      // The search starts at the owner, so a view finds itself. The class name must match exactly,
      // so an ancestor that offers the view interface under another class name is passed over and
      // the walk goes on upwards.
      for (IBlockObject* p = owner; p; p = p->GetParent()) {
        auto* block = CastTo<Bo_ns::TBlockObject>(p);
        auto* view = CastTo<ITFTView>(p);
        if (view && block && block->GetClassName() == L"TTFTView") return view->GetItemIDProvider();
      }
      return nullptr;
    }
    case 88: {
      // An owner that is no key provides the IDs itself. A key instead points to a global resource
      // through its GlobalResID, and that resource provides them.
      if (!CastTo<IKey>(owner)) return ProviderOf(owner);
      auto* pm = CastTo<IQRBPropertyManager>(owner);
      auto* reference =
          pm ? CastTo<Bo_ns::IItemIDRefBase>(pm->GetPropertyObject(L"GlobalResID")) : nullptr;
      IMPProject* project = ProjectOf(owner);
      IGlobalData* global = project ? project->GetGlobalData() : nullptr;
      if (!reference || !global) return nullptr;
      return ProviderOf(global->GetGlobalResource(reference->GetID()));
    }
    case 127: {
      IMPProject* project = ProjectOf(owner);
      IExtraData* extra = project ? project->GetExtraData() : nullptr;
      return extra ? ProviderOf(extra->AsBO()) : nullptr;
    }
    default: return nullptr;
  }
}

// Uses the schema key of the reference's definition and the owner of its registered value, the
// same pair of inputs InitItemIDTypeDef uses, so both arrive at the same provider.
IItemIDProvider* FindItemIDParent(Bo_ns::IItemIDRefBase* reference) {
  Bo_ns::IQRBItemIDDef* definition = reference ? reference->GetDefinition() : nullptr;
  Bo_ns::TObjectIDSchema* schema = definition ? definition->GetSchema() : nullptr;
  Bo_ns::IRegisteredValue* value = reference ? reference->AsRegisteredValue() : nullptr;
  if (!schema || !value) return nullptr;
  return FindItemIDProvider(schema->key, value->GetOwner());
}

bool InitItemIDTypeDef(Bo_ns::TBaseQRBDataTypeDef* definition, IBlockObject* owner,
                       IQRBPropertyManager* node, Bo_ns::TQRBClassInfo* info) {
  if (!info) return true;
  auto* itemDef = CastTo<Bo_ns::IQRBItemIDDef>(definition);
  Bo_ns::TObjectIDSchema* schema = itemDef ? itemDef->GetSchema() : nullptr;
  // Without a schema the key is -1, which matches no case and so leaves the provider null.
  std::int32_t schemaID = schema ? schema->key : -1;
  IItemIDProvider* provider = FindItemIDProvider(schemaID, owner);
  Bo_ns::IItemRegister* reg = nullptr;
  // This one key takes its register from the hardware database; the others use the register of the
  // owner's project, or null without a project.
  if (schemaID == 4097) {
    reg = CastTo<Bo_ns::IItemRegister>(GetModelHWInfoDB());
  } else if (IMPProject* project = ProjectOf(owner)) {
    reg = project->AsIR();
  }
  // A default that the class info already carries stays.
  TQRBPropertyData defaultValue(std::uint32_t{schema ? schema->noneID : 0});
  // Only the low 16 bits of the carried default are kept: 0x00050007 becomes 7. It has to be read
  // before SetParams below puts the register at index 0.
  if (info->GetParamCount() > 0)
    defaultValue = TQRBPropertyData(std::uint32_t{info->GetParam(0).ToUInt32() & 0xFFFF});
  std::int32_t given = 0;
  // The node has the last word: its Value replaces both the schema's none ID and the carried
  // default, and is taken without the 16-bit mask.
  if (NodeNumber(node, L"Value", given)) defaultValue = TQRBPropertyData(std::uint32_t(given));
  info->SetParams(TQRBVarParam(Pointer(reg), Pointer(definition),
                               TQRBPropertyData(std::uint32_t{0}), defaultValue));
  // The four parameters above take indexes 0 to 3; the provider follows as the fifth.
  info->SetParam(4, Pointer(provider));
  return true;
}

bool InitAudioIDTypeDef(Bo_ns::TBaseQRBDataTypeDef*, IBlockObject* owner, IQRBPropertyManager* node,
                        Bo_ns::TQRBClassInfo* info) {
  if (!info) return true;
  std::int32_t options = 1;
  // The node's options win, then those at index 3 of the class info, then 1. Index 3 is also where
  // they are written back, so a second run without a node keeps them.
  if (!NodeNumber(node, L"Options", options) && info->GetParamCount() >= 4)
    options = info->GetParam(3).ToInt32();
  std::int32_t subChannel = 0;
  NodeNumber(node, L"SubChannel", subChannel);
  info->SetParams(TQRBVarParam(Registry(owner, 2), TQRBPropertyData(NodeText(node, L"Relation")),
                               TQRBPropertyData(subChannel), TQRBPropertyData(options)));
  return true;
}

bool InitLogicIDTypeDef(Bo_ns::TBaseQRBDataTypeDef* definition, IBlockObject* owner,
                        IQRBPropertyManager* node, Bo_ns::TQRBClassInfo* info) {
  if (!info) return true;
  std::int32_t options = 0;
  // Options come from the node, else from index 2 of the class info, else from the definition,
  // else 0. A carried 0 counts as given, so the definition's default applies only when the class
  // info has fewer than three parameters.
  if (!NodeNumber(node, L"Options", options)) {
    if (info->GetParamCount() >= 3) {
      options = info->GetParam(2).ToInt32();
    } else if (auto* logicDef = CastTo<TQRBLogicIDDef>(definition)) {
      options = logicDef->GetDefaultOptions();
    }
  }
  // A label given with the type stays where no node names one.
  std::wstring label = NodeText(node, L"Relation");
  // Only a missing node keeps the carried label; a node without a Relation entry gives an empty
  // one. The label is read here because SetParams replaces it next.
  if (!node && info->GetParamCount() >= 2) label = info->GetParam(1).GetText();
  info->SetParams(TQRBVarParam(Registry(owner, 1), TQRBPropertyData(label),
                               TQRBPropertyData(options)));
  return true;
}

bool InitPotIDTypeDef(Bo_ns::TBaseQRBDataTypeDef* definition, IBlockObject* owner,
                      IQRBPropertyManager* node, Bo_ns::TQRBClassInfo* info) {
  if (!info) return true;
  auto* potDef = CastTo<TQRBPotIDDef>(definition);
  // A definition of another type gives 0 pot types rather than an error.
  info->SetParams(TQRBVarParam(Registry(owner, 3), TQRBPropertyData(NodeText(node, L"Relation")),
                               TQRBPropertyData(potDef ? potDef->GetPotTypes() : 0u)));
  return true;
}

bool InitLogicProviderIDTypeDef(Bo_ns::TBaseQRBDataTypeDef* definition, IBlockObject*,
                                IQRBPropertyManager*, Bo_ns::TQRBClassInfo* info) {
  if (info) info->SetParams(TQRBVarParam(Pointer(definition)));
  return true;
}

bool InitPotProviderIDTypeDef(Bo_ns::TBaseQRBDataTypeDef* definition, IBlockObject*,
                              IQRBPropertyManager*, Bo_ns::TQRBClassInfo* info) {
  if (!info) return true;
  auto* providerDef = CastTo<TQRBPotProviderIDDef>(definition);
  // Both numbers come from the definition alone; owner and node play no part, and a definition of
  // another type gives 0 for both.
  info->SetParams(TQRBVarParam(TQRBPropertyData(providerDef ? providerDef->GetFirst() : 0u),
                               TQRBPropertyData(providerDef ? providerDef->GetSecond() : 0u)));
  return true;
}

bool InitXMLValueTypeDef(Bo_ns::TBaseQRBDataTypeDef* definition, IBlockObject*,
                         IQRBPropertyManager* node, Bo_ns::TQRBClassInfo* info) {
  if (!info) return true;
  // The node's entries are passed on as text, not converted, and a missing one goes in as empty
  // text.
  info->SetParams(TQRBVarParam(Pointer(definition), TQRBPropertyData(NodeText(node, L"Value")),
                               TQRBPropertyData(NodeText(node, L"Index"))));
  return true;
}

bool InitStreamNameIDTypeDef(Bo_ns::TBaseQRBDataTypeDef* definition, IBlockObject*,
                             IQRBPropertyManager*, Bo_ns::TQRBClassInfo* info) {
  if (!info) return true;
  auto* streamDef = CastTo<TQRBStreamNameIDDef>(definition);
  // The first text starts out empty. The length, options and filter come from the definition, or
  // are 0, 0 and null if it is of another type.
  info->SetParams(TQRBVarParam(TQRBPropertyData(L""),
                               TQRBPropertyData(streamDef ? streamDef->GetMaxLength() : 0),
                               TQRBPropertyData(streamDef ? streamDef->GetOptions() : 0),
                               Pointer(streamDef ? streamDef->GetFilter() : nullptr)));
  return true;
}

bool InitTFTContainerProviderTypeDef(Bo_ns::TItemIDProviderDef*, IBlockObject* owner,
                                     IQRBPropertyManager*, Bo_ns::TQRBClassInfo* info) {
  auto* control = CastTo<ITFTControl>(owner);
  // An owner that is no TFT control leaves the class info untouched, yet still counts as success.
  if (!info || !control) return true;
  IMPProject* project = ProjectOf(owner);
  // A composite of the view's ID (high) and the element's (low), in the order in which the
  // provider takes its parameters: register, ID space, schema, parent, mode, count, parts.
  auto* element = CastTo<Bo_ns::IItemIDProviding>(owner);
  // A control may have no view; the high part is then null but keeps its place, so the count of
  // two parts still fits the array.
  ITFTView* view = control->GetView();
  TQRBPropertyData values[8] = {Pointer(project ? project->AsIR() : nullptr),
                                Pointer(nullptr),
                                Pointer(&IDSchemeDeviceTFTContainer),
                                Pointer(nullptr),
                                TQRBPropertyData(std::uint32_t{2}),
                                TQRBPropertyData(std::uint32_t{2}),
                                Pointer(element ? element->GetItemIDProvider() : nullptr),
                                Pointer(view ? view->GetItemIDProvider() : nullptr)};
  info->SetParams(TQRBVarParam(values, 8));
  return true;
}

}  // namespace Mpd_ns
