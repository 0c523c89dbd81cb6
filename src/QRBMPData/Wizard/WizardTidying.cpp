// What the wizard does to a wizard device around its structural changes: the fixed-processing
// channel on a fader, the layer-B logic, the removal of channels and selector entries that lost
// their source, the TFT key and element settings of a mode, the values it reads back into the
// wizard data, and the device's logo.
#include <cstdint>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/BlockStream.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/MPFileRessourceInfo.h"
#include "QRBMPData/IOUnit/IOLogic.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/SelSourceList.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManagerUtil.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBMPData/Wizard/WizardData.h"
#include "QRBMPData/Wizard/WizardsConfigHelper.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::uint32_t kTidyLogInfo = 0x2005;
constexpr std::uint32_t kTidyLogTrace = 0x2006;

bool TidyAlive(IBlockObject* block, const char* where) {
  return block && IBlockObject::IsBlockObject(block, where);
}

IQRBPropertyManager* TidyProperties(IBlockObject* block) {
  return dynamic_cast<IQRBPropertyManager*>(block);
}

IAudio* TidyAudio(IBaseDevice* device) { return device ? device->GetAudio() : nullptr; }

TWizardData* TidyWizardData(IBaseDevice* device) {
  return device ? dynamic_cast<TWizardData*>(device->GetWizardData()) : nullptr;
}

// The object's own database goes first; the global one serves when the object is null or has none.
Hwinfo_ns::IHWInfoDB* TidyDatabase(IMPObject* object) {
  if (Hwinfo_ns::IHWInfoDB* database = object ? object->GetHWInfoDB() : nullptr) return database;
  return Hwinfo_ns::GetHWInfoDB();
}

// A decimal number, 0 when the text is none.
std::int32_t TidyNumber(const std::wstring& text) {
  if (text.empty()) return 0;
  std::size_t at = 0;
  const bool negative = text[0] == L'-';
  if (negative || text[0] == L'+') at = 1;
  if (at >= text.size()) return 0;
  std::int64_t value = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < L'0' || text[at] > L'9') return 0;
    value = value * 10 + (text[at] - L'0');
    // Checking after each digit keeps the 64-bit value from overflowing on long text. The bound is
    // 2147483648, one above the largest positive result, so that -2147483648 can be read; without
    // the minus the same digits give 0.
    if (value > 0x80000000LL) return 0;
  }
  value = negative ? -value : value;
  return value > INT32_MAX ? 0 : static_cast<std::int32_t>(value);
}

// Keys, TFT elements and input logics take their unique names only when an owner rebuilds the
// names below it: the database's paths find them once the device has rebuilt its own.
void TidyNameObjectsBelow(IBaseDevice* device, const TObjectsList& terms) {
  // With no terms no path will be looked up, so the name rebuild is skipped.
  IMPObject* object = device && terms.Count() ? device->AsMPO() : nullptr;
  if (object) object->AsBO()->UpdateAllUniqueNames();
}

// The terms of the mode's keyword, "%s" standing for "WizMode<mode>".
void TidyModeTerms(TWizardData* data, const wchar_t* format, const wchar_t* listName,
                   TObjectsList& terms) {
  // The mode follows from the type of the core held in the data and is 0 without one, so the core
  // has to be set first. With mode 2, %s_TFT_ShowViewKeys becomes WizMode2_TFT_ShowViewKeys.
  IIOUnit* core = data->GetCoreUnit();
  const std::uint32_t mode = core ? data->GetModeOfCoreType(core->GetTypeID()) : 0;
  const std::wstring prefix = Platform::FormatW(L"WizMode%d", static_cast<int>(mode));
  terms.SetName(listName);
  if (Hwinfo_ns::IHWInfoDB* database = TidyDatabase(data))
    database->ListKeyTerms(Platform::FormatW(format, prefix.c_str()), terms, nullptr);
}

}  // namespace

IMPObject* GetObjectProperty(IQRBPropertyManager* properties, const std::wstring& name) {
  IQRBClass* object = properties ? properties->GetPropertyObject(name, true) : nullptr;
  return object ? dynamic_cast<IMPObject*>(object) : nullptr;
}

// Null means there is no ID object, which is not the same as an ID that is present but empty;
// WizCleanSweeper relies on the difference.
IAudioID* GetAudioIDProperty(IQRBPropertyManager* properties, const std::wstring& name) {
  IQRBClass* object = properties ? properties->GetPropertyObject(name, true) : nullptr;
  return object ? dynamic_cast<IAudioID*>(object) : nullptr;
}

// ---- channel assignment

std::uint32_t WizUpdateChannelAssignment(IBaseDevice* device) {
  Qrbinfo_ns::InfoFormatter().PrintMessage(kTidyLogTrace, L"Wizard: Update Channelassignment.");
  IAudio* audio = TidyAudio(device);
  // Only while exactly one layer is in use does the channel go on a fader. This precedes the layer
  // count below, so the layer-B logic reflects the new assignment.
  if (audio && audio->CountUsedFaderLayers() == 1) WizAssignFixedProcChannel(device);
  if (TWizardData* data = TidyWizardData(device))
    data->ApplyLogicIDsAtDefinition(L"WIZARD_SYSSET_LAYERB_USED",
                                    audio && audio->GetMaxUsedFaderLayers() > 1);
  return 0;
}

// Takes the audio ID of the first fixed processing, finds the fader channel whose Source has the
// same number and makes sure that some fader carries it on layer 0. True means it was there or has
// been placed; false covers a missing object as well as a refused placement.
bool WizAssignFixedProcChannel(IBaseDevice* device) {
  IAudio* audio = TidyAudio(device);
  IBOBaseVector* procs = audio ? audio->GetFixedProcs() : nullptr;
  auto* proc = procs && procs->Size() ? dynamic_cast<IFixedProc*>(procs->GetByIndex(0)) : nullptr;
  ISignalProvidingObject* signals = proc ? proc->AsSignalProvider() : nullptr;
  IAudioID* id = signals ? signals->GetAudioID(0, 0) : nullptr;
  IBOBaseVector* channels = audio ? audio->GetFaderChannels() : nullptr;
  if (!id || !channels) return false;
  IFaderCh* channel = nullptr;
  for (std::uint32_t i = 0; i < channels->Size() && !channel; ++i) {
    IBlockObject* block = channels->GetByIndex(i);
    if (!TidyAlive(block, "WizAssignFixedProcChannel")) continue;
    IAudioID* source = GetAudioIDProperty(TidyProperties(block), L"Source");
    // Compared by number, since the property and the signal provider may hold separate ID objects.
    if (source && source->GetValue() == id->GetValue()) channel = dynamic_cast<IFaderCh*>(block);
  }
  // No channel carries the fixed processing: there is nothing to put on a fader.
  if (!channel) return false;
  IBOBaseVector* faders = audio->GetFaders();
  IFader* first = nullptr;
  for (std::uint32_t i = 0; faders && i < faders->Size(); ++i) {
    IBlockObject* block = faders->GetByIndex(i);
    auto* fader = TidyAlive(block, "WizAssignFixedProcChannel") ? dynamic_cast<IFader*>(block)
                                                                 : nullptr;
    if (!fader) continue;
    // Only a fallback: all faders are searched before anything is placed, or a channel already on
    // a later fader would be put on a second one.
    if (!first) first = fader;
    if (fader->GetFaderChannel(0) == channel) return true;
  }
  return first && first->SetLayerChannel(0, channel, nullptr);
}

// Returns the deleted channels and selector entries as one count, 0 for a device that is null or
// gone. The channels go before the assignment update, so its layer counts are taken from those
// that remain.
std::uint32_t WizCleanSweeper(IBaseDevice* device) {
  auto* block = device ? dynamic_cast<IBlockObject*>(device) : nullptr;
  if (!TidyAlive(block, "WizCleanSweeper")) return 0;
  Qrbinfo_ns::InfoFormatter().PrintMessage(kTidyLogInfo, L"Wizard: Start CleanSweeper.");
  std::uint32_t count = 0;
  WizAssignFixedProcChannel(device);
  IAudio* audio = TidyAudio(device);
  if (IBOBaseVector* channels = audio ? audio->GetFaderChannels() : nullptr) {
    // Relies on DeleteObject taking the channel out of the vector. With channels A, B and C, where
    // A and B have empty sources, both are deleted at place 0, C is kept and the count is 2.
    for (std::uint32_t i = 0; i < channels->Size();) {
      IBlockObject* channel = channels->GetByIndex(i);
      IAudioID* source = GetAudioIDProperty(TidyProperties(channel), L"Source");
      // A channel without a Source ID stays; only an ID that is present and empty marks it for
      // deletion.
      if (source && source->IsEmpty()) {
        // The scan stays where it is: the next channel has moved into this place.
        channels->DeleteObject(channel);
        ++count;
        continue;
      }
      ++i;
    }
  }
  WizUpdateChannelAssignment(device);
  IBOBaseVector* lists = audio ? audio->GetSelectorSourceLists() : nullptr;
  for (std::uint32_t l = 0; lists && l < lists->Size(); ++l) {
    IBlockObject* list = lists->GetByIndex(l);
    auto* sourceList = TidyAlive(list, "WizCleanSweeper") ? dynamic_cast<ISelSourceList*>(list)
                                                          : nullptr;
    IBOBaseVector* items = sourceList ? sourceList->GetSources() : nullptr;
    for (std::uint32_t i = 0; items && i < items->Size();) {
      IBlockObject* item = items->GetByIndex(i);
      IAudioID* left = GetAudioIDProperty(TidyProperties(item), L"SourceLeft");
      IAudioID* right = GetAudioIDProperty(TidyProperties(item), L"SourceRight");
      // One assigned side keeps the entry. Unlike in the channel loop, a side without an ID object
      // counts as unassigned here.
      if ((!left || !left->IsAssigned()) && (!right || !right->IsAssigned())) {
        items->DeleteObject(item);
        ++count;
        continue;
      }
      ++i;
    }
  }
  return count;
}

// ---- the TFT settings of a mode

bool WizApplyShowViewKeys(TWizardData* data) {
  if (!data) return false;
  TObjectsList terms;
  TidyModeTerms(data, L"%s_TFT_ShowViewKeys", L"WizShowViewKeys_Terms", terms);
  TidyNameObjectsBelow(data->OwnerDevice(), terms);
  // Terms come in pairs, a key's path and then a number as text. Testing i + 1 leaves out an odd
  // last term: of five, 0 with 1 and 2 with 3 are used and 4 is ignored.
  for (std::uint32_t i = 0; i + 1 < terms.Count(); i += 2) {
    IBlockObject* found = data->FindObjectAtPath(terms.GetItemConst(i).GetCaption());
    IQRBPropertyManager* properties = dynamic_cast<IKey*>(found) ? TidyProperties(found) : nullptr;
    if (properties && properties->HasProperty(L"CentralViews", false))
      properties->SetPropertyInt32(L"CentralViews",
                                   TidyNumber(terms.GetItemConst(i + 1).GetCaption()));
  }
  return true;
}

bool WizApplyCoreStateLogics(TWizardData* data) {
  if (!data) return false;
  TObjectsList terms;
  TidyModeTerms(data, L"%s_TFTElems_CoreStateLogics", L"TFTElems_CoreStateLogics", terms);
  TidyNameObjectsBelow(data->OwnerDevice(), terms);
  // Without a core no element is changed, and the result is still true; false stands for missing
  // data only.
  IIOUnit* core = data->GetCoreUnit();
  IBOBaseVector* logics = core ? core->GetGPIs() : nullptr;
  // Pairs again: the path of a TFT element, then an index into the core's GPI vector.
  for (std::uint32_t i = 0; i + 1 < terms.Count(); i += 2) {
    IBlockObject* element = data->FindObjectAtPath(terms.GetItemConst(i).GetCaption());
    const std::int32_t index = TidyNumber(terms.GetItemConst(i + 1).GetCaption());
    // The sign is tested before the cast to unsigned, so an index outside the vector selects
    // nothing and its pair is skipped.
    auto* logic = logics && index >= 0 && static_cast<std::uint32_t>(index) < logics->Size()
                      ? dynamic_cast<TInputLogic*>(logics->GetByIndex(static_cast<std::uint32_t>(index)))
                      : nullptr;
    IQRBPropertyManager* properties =
        dynamic_cast<ITFTControl*>(element) ? TidyProperties(element) : nullptr;
    if (!logic || !properties || !properties->HasProperty(L"logic1", false)) continue;
    ILogicProviderID* provider = logic->GetLogicProvider(0, 0);
    ILogicID* first = provider ? provider->GetFirstLogicID() : nullptr;
    if (!first) continue;
    // Both properties get the same logic ID, so the element is shown under the logic that it also
    // carries.
    properties->SetPropertyUInt32(L"Logic1", first->GetValue());
    properties->SetPropertyUInt32(L"ShowCondition", first->GetValue());
  }
  return true;
}

// ---- the values of the project in the wizard picture

void TWizardsConfigHelper::ReadWizardValues(std::uint32_t mode) {
  // Copies in the opposite direction to ApplyPPMSetting and SetMixerValue: the project is the
  // source and the wizard data the target. Writes into the data are silent, so that reading a
  // value starts none of its events.
  if (!data_ || !device_) return;
  if (IQRBPropertyManager* device = device_->AsMPO() ? device_->AsMPO()->AsPM() : nullptr)
    device->SetPropertyUInt8(L"WizMode", static_cast<std::uint8_t>(mode));
  // A key with a Label property supplies its text from there, any other from its object's label; a
  // missing key changes nothing in the data.
  auto keyValues = [&](IKey* key, const wchar_t* text, const wchar_t* colour) {
    auto* object = key ? dynamic_cast<IMPObject*>(key) : nullptr;
    if (!object) return;
    IQRBPropertyManager* properties = object->AsPM();
    const std::wstring label = properties && properties->HasProperty(L"Label", false)
                                   ? properties->GetPropertyText(L"Label", nullptr, L"")
                                   : object->GetLabel()->GetText();
    // WizSetQuietly takes numbers only, so text here and the talk sources below set the silent
    // flag themselves.
    TQRBPropertyData value(label);
    value.SetFlag(PD_FLAG_SILENT, true);
    data_->SetPropertyValue(text, value);
    // Only the low byte of the colour index is kept: 0x0103 would be stored as 3.
    WizSetQuietly(data_, colour, key->GetColorIndex(0) & 0xFFu);
  };
  keyValues(data_->GetOnAirKey(), L"TX_TFTOnAirText", L"TX_TFTOnAirColor.__color_idx");
  keyValues(data_->GetOffAirKey(), L"TX_TFTOffAirText", L"TX_TFTOffAirColor.__color_idx");
  if (ITFTView* view = data_->GetDefaultMainView())
    WizSetQuietly(data_, L"TFT_DefaultMainView", view->AsMPO()->AsBO()->GetID());
  if (ITFTControl* control = data_->GetDefaultStateControl())
    WizSetQuietly(data_, L"TFT_DefaultStateControl",
                             control->AsMPObject()->AsBO()->GetID());
  if (ITFTControl* ppm = data_->GetDefaultPPMControl()) {
    WizSetQuietly(data_, L"TFT_DefaultPPMControl", ppm->AsMPObject()->AsBO()->GetID());
    if (IQRBPropertyManager* element = ppm->AsMPObject()->AsPM()) {
      WizSetQuietly(data_, L"PPM_ScaleColor", element->GetPropertyUInt8(L"textcolor.__color_idx"));
      TQRBPropertyData scale;
      if (element->GetPropertyValue(L"scale", scale))
        WizSetQuietly(data_, L"PPM_Scale", TWizardData::ValueNumber(scale));
      // A negative offset travels as its 32-bit pattern: -20 is handed on as 4294967276, which a
      // signed read turns back into -20.
      WizSetQuietly(data_, L"PPM_ZeroOffset", static_cast<std::uint32_t>(element->GetPropertyInt32(L"ZeroOffset")));
      WizSetQuietly(data_, L"PPM_TopRange", static_cast<std::uint32_t>(element->GetPropertyInt32(L"TopRange")));
    }
  }
  IVirtualMixer* mixer = device_->GetVirtualMixer(0);
  if (IQRBPropertyManager* properties = mixer ? mixer->AsPM() : nullptr) {
    // An unset talk source is skipped and the data keeps its value.
    for (const wchar_t* talk : {L"TalkSource1", L"TalkSource2"})
      if (IQRBClass* source = properties->GetPropertyObject(talk))
        {
          TQRBPropertyData value(source);
          value.SetFlag(PD_FLAG_SILENT, true);
          data_->SetPropertyValue(talk, value);
        }
    WizSetQuietly(data_, L"TalkAttenuation", properties->GetPropertyUInt8(L"TalkAttenuation"));
    WizSetQuietly(data_, L"LowestDimLevel", properties->GetPropertyUInt8(L"LowestDimLevel"));
  }
}

// ---- the logo

void WizAssignLogo(IBaseDevice* device, std::uint32_t fileHash) {
  IMPObject* object = device ? device->AsMPO() : nullptr;
  IMPProject* project = object ? object->GetProject() : nullptr;
  TMPFileManager* files = project ? ProjectFiles::FindFileManager(project->AsMPO()->AsBO()) : nullptr;
  if (!files) return;
  std::vector<TMPFileRessourceInfo*> found;
  for (std::uint32_t i = 0; i < files->GetFileCount(); ++i)
    if (TMPFileRessourceInfo* item = files->GetFile(i); item && item->GetHash() == fileHash)
      found.push_back(item);
  if (found.empty()) return;
  // If several files share the hash, the first in the manager's order is used.
  TMPFileRessourceInfo* source = found.front();
  TQRBMemoryStream* content = source->GetContent();
  // The copy gets a name of the device's own: label Logo and device ID 12 give Logo_12.
  const std::wstring name =
      source->GetLabel() + Platform::FormatW(L"_%u", static_cast<unsigned>(object->AsBO()->GetID()));
  TMPFileRessourceInfo* copy = nullptr;
  // The copy must exist before anything refers to it; a failure here leaves LogoID and the
  // elements unchanged.
  if (!content || !files->AddFileFromStream(name, content, copy, 0) || !copy) return;
  const std::uint32_t id = static_cast<TBlockObject*>(copy)->GetID();
  object->AsPM()->SetPropertyUInt32(L"LogoID", id);
  TWizardData* data = TidyWizardData(device);
  TObjectsList terms(nullptr, L"WizLogoElements");
  if (Hwinfo_ns::IHWInfoDB* database = TidyDatabase(object))
    database->ListKeyTerms(L"WIZARD_TFT_LOGO_ELEMENTS", terms, nullptr);
  TidyNameObjectsBelow(device, terms);
  for (std::uint32_t i = 0; i < terms.Count(); ++i) {
    IBlockObject* target = nullptr;
    if (data) {
      target = data->FindObjectAtPath(terms.GetItemConst(i).GetCaption());
    } else {
      // Without wizard data the element's path is completed with the device's unique path in
      // front; if that is empty, no element is found.
      const std::wstring root = object->AsBO()->GetUniquePath();
      target = root.empty() ? nullptr
                            : GetBlockObjectByUniqueName(root + L"." + terms.GetItemConst(i).GetCaption());
    }
    IQRBPropertyManager* properties = TidyProperties(target);
    if (properties && properties->HasProperty(L"Image", false))
      properties->SetPropertyUInt32(L"Image", id);
  }
}

}  // namespace Mpd_ns
