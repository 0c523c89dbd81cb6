/*
 * Builds a tree that shows in how many different ways the objects of a project are configured.
 * Each object is reduced to a text of its vector sizes and searchable settings, and the CRC of
 * that text decides whether it is a new variant. The controller makes the nodes one level at a
 * time: root lists, classes, variants, properties and the values seen. Dumps, walk order and value
 * texts sit in shared caches, cleared with the list and when the roots are filled. The value texts
 * grow as objects are dumped, so they cover only what has been dumped so far.
 */
#include "QRBMPLogic/CtrlValidation.h"

#include <algorithm>
#include <utility>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyListing.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/VarString2.h"
#include "QRBData/XMLDefined.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBMPData/Audio/AudioIDProvider.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/Crc32.h"

namespace Qrbobjedit {

namespace {

const wchar_t* const kValFormatNames[4] = {L"Mono", L"Stereo", L"Surround 5.1", L"BaseAddrRange"};
const wchar_t* const kValFlankNames[4] = {L"On", L"Off", L"Raising", L"Falling"};

Bo_ns::IBlockObject* ValBlockOf(Mpd_ns::IMPObject* object) { return object ? object->AsBO() : nullptr; }

Bo_ns::IBlockObject* ValProjectBlock(Mpd_ns::IMPProject* project) {
  return project && project->AsMPO() ? project->AsMPO()->AsBO() : nullptr;
}

// 1 when the ID has an owning device whose block ID is the ID's device number.
template <typename TID>
std::uint32_t ValOwnDevice(TID* id) {
  Mpd_ns::IBaseDevice* owner = id ? id->GetOwnerDevice() : nullptr;
  Bo_ns::IBlockObject* block = owner ? ValBlockOf(owner->AsMPO()) : nullptr;
  return block && block->GetID() == id->GetDeviceID() ? 1u : 0u;
}

// The model has no pre-amplifier query of its own: an input of a unit's I/O (the only signals
// that pass a pre-amplifier) on the own device counts as having one.
std::uint32_t ValHasPreAmp(Mpd_ns::IAudioID* id, std::uint32_t ownDevice) {
  if (!id || !ownDevice || !id->IsAssigned() || id->IsOutput()) return 0;
  // These are the same types that ValidationAudioTypeName prints as "CardIO".
  return id->GetProviderType() >= kValAudioTypeCount ? 1u : 0u;
}

// Tells CountPossibleValues which type limits to read as signed 32-bit numbers.
bool ValIsSignedCode(std::uint16_t code) {
  return code == Bo_ns::VT_I2 || code == Bo_ns::VT_I4 || code == Bo_ns::VT_I1;
}

// The one form of key for the catalogue, such as "TFader:Name". Writing and looking up must both
// use it, or the texts are not found.
std::wstring ValKey(const std::wstring& className, const std::wstring& name) { return className + L":" + name; }

// Takes a node made with new. The list entry then carries the pointer, and ClearList is what
// deletes it.
void ValAppendNode(Bo_ns::TObjectsList* list, TValidationBaseNode* node, const std::wstring& caption) {
  Bo_ns::TListObject entry(static_cast<std::int32_t>(node->GetKind()), caption);
  entry.SetEditObject(node, false);
  list->Add(std::move(entry));
}

TValidationBaseNode* ValNodeOf(Bo_ns::IQRBEditObject* element) {
  return element ? dynamic_cast<TValidationBaseNode*>(element) : nullptr;
}

Bo_ns::IQRBProperty* ValPropertyOf(Mpd_ns::IMPObject* object, const std::wstring& name) {
  Bo_ns::IQRBPropertyManager* manager = object ? object->AsPM() : nullptr;
  return manager ? manager->GetProperty(name.c_str(), false) : nullptr;
}

// Some classes give their search properties as one comma-separated item; each name counts.
std::vector<std::wstring> ValSplitNames(const std::wstring& caption) {
  std::vector<std::wstring> names;
  std::size_t start = 0;
  // "A, B" has 4 characters: the comma at 1 gives "A", then start is 2, end is 4 and the space is
  // trimmed to give "B". start becomes 5 and the loop ends. Blank parts, as in "A,,B", give no
  // name.
  while (start <= caption.size()) {
    std::size_t end = caption.find(L',', start);
    if (end == std::wstring::npos) end = caption.size();
    std::size_t first = start, last = end;
    while (first < last && (caption[first] == L' ' || caption[first] == L'\t')) ++first;
    while (last > first && (caption[last - 1] == L' ' || caption[last - 1] == L'\t')) --last;
    if (last > first) names.emplace_back(caption, first, last - first);
    start = end + 1;
  }
  return names;
}

}  // namespace

// ---- names

const std::vector<std::wstring>& ValidationClassNames() {
  // This is the order of the rows under "Classes". Each name is looked up against the objects'
  // GetClassName; one that no object has still gets a row, with no variants.
  static const std::vector<std::wstring> names = {
      L"TSnapshotLogic", L"TAuthGroup", L"TDeviceUser", L"TDeviceLink", L"TTalkbackMember",
      L"TGlobalLogic", L"TGlobalResource", L"TMixerSnapshotChannel", L"TSnapshotType", L"TLocationName",
      L"CLASS_MP5_FONT", L"CLASS_MP5_COLOR", L"TLocationName", L"TSubScriber", L"TGlobalPot",
      L"TNetDevice", L"TIOChannel", L"TInputLogic", L"TOutputLogic", L"TVirtualMixer",
      L"TFaderCh", L"TSumBus", L"TOutputFct", L"TOFCondition", L"TSuperOutputFct",
      L"TSOFSource", L"TFader", L"TLayer", L"TSelector", L"TPGMRoutingRule",
      L"TMixerTimer", L"TFixedProc", L"TFixedProcFct", L"TDownmix", L"TLogicFct",
      L"TLevelDetect", L"TLogicDelay", L"TClockLogic", L"TSelectorLogic", L"TScript",
      L"TPotControl", L"TTFTView", L"TSelSource", L"TSelSourceList", L"TInputPool",
      L"TSoftPot", L"TSwitchInsert", L"TMuteLogic", L"TCombinedLogic"};
  return names;
}

// All types past the table share one text, so two such types do not count as different settings.
std::wstring ValidationAudioTypeName(std::uint32_t type) {
  return type < kValAudioTypeCount ? Mpd_ns::GetAudioProviderTypeName(type) : std::wstring(L"CardIO");
}

// An unknown type reads "?", so objects that differ only in unknown types still fall into one
// variant.
std::wstring ValidationLogicTypeName(std::uint32_t type) {
  return type < kValLogicTypeCount ? std::wstring(Mpd_ns::GetLogicProviderTypeName(type)) : std::wstring(L"?");
}

std::wstring ValidationPotTypeName(std::uint32_t type) {
  return type < kValPotTypeCount ? std::wstring(Mpd_ns::GetPotProviderTypeName(type)) : std::wstring(L"?");
}

// ---- value texts and possible values

std::wstring FormatSettingText(Bo_ns::IQRBPropertyManager* manager, Bo_ns::IQRBProperty* property) {
  // An empty result means that there is no setting to show, and BuildText skips the property.
  // Plain types give their value, while objects give only traits such as type and owner. Two IDs
  // of the same type on different channels thus yield the same text and do not split a variant.
  if (!manager || !property || !property->GetType()) return {};
  const std::uint16_t code = property->GetType()->GetTypeCode();
  switch (code) {
    // The parentheses matter: an empty value gives "()", which still counts as a setting, where ""
    // would drop the property.
    case 2: case 3: case 4: case 5: case 8: case 11: case 16: case 17: case 18: case 19:
      return Platform::FormatW(L"(%s)", manager->GetPropertyValueText(property->GetName().c_str(), 0, L"").c_str());
    case Bo_ns::VT_USERDEFINED: break;
    default: return {};
  }
  Bo_ns::TQRBPropertyData value;
  property->GetValue(value);
  Bo_ns::IQRBClass* object = value.GetObject();
  if (!object) return {};
  // The first interface that matches decides the text, so the audio, logic and pot IDs are asked
  // before the general item IDs, which would tell only whether a value is set.
  if (auto* audio = dynamic_cast<Mpd_ns::IAudioID*>(object)) {
    const std::uint32_t own = ValOwnDevice(audio);
    // A format past the table of four names prints "?" instead of reading beyond it. An assigned
    // input of format 1 with a type past the audio types, on its own device, gives
    // "Type(CardIO)Format(Stereo)HasPreAmp(1)OwnDev(1)".
    const std::uint32_t format = audio->GetFormat();
    return Platform::FormatW(L"Type(%s)Format(%s)HasPreAmp(%u)OwnDev(%u)",
                             ValidationAudioTypeName(audio->GetProviderType()).c_str(),
                             format < 4 ? kValFormatNames[format] : L"?", ValHasPreAmp(audio, own), own);
  }
  if (auto* logic = dynamic_cast<Mpd_ns::ILogicID*>(object)) {
    const std::uint32_t flank = logic->GetFlankType();
    return Platform::FormatW(L"Type(%s)Flank(%s)OwnDev(%u)", ValidationLogicTypeName(logic->GetProviderType()).c_str(),
                             flank < 4 ? kValFlankNames[flank] : L"?", ValOwnDevice(logic));
  }
  if (auto* pot = dynamic_cast<Mpd_ns::IPotID*>(object))
    return Platform::FormatW(L"Type(%s)OwnDev(%u)", ValidationPotTypeName(pot->GetProviderType()).c_str(),
                             ValOwnDevice(pot));
  if (auto* bits = dynamic_cast<Bo_ns::IItemIDBits*>(object))
    return Platform::FormatW(L"AnyBitSet(%u)", bits->AsRefBase() && bits->AsRefBase()->IsSet() ? 1u : 0u);
  if (auto* id = dynamic_cast<Bo_ns::IItemID*>(object))
    return Platform::FormatW(L"ValueAssigned(%u)", id->AsRefBase() && id->AsRefBase()->IsSet() ? 1u : 0u);
  // Only whether there is any text counts; the wording itself would make nearly every object a
  // variant of its own.
  if (auto* text = dynamic_cast<Bo_ns::TBVarString2*>(object))
    return Platform::FormatW(L"Length>0(%u)", text->GetText().empty() ? 0u : 1u);
  return {};
}

// Estimates how many different texts FormatSettingText can give for the property. GetElementText
// divides by it for the coverage, and 0 stands for no known count.
std::uint64_t CountPossibleValues(Bo_ns::IQRBProperty* property) {
  Bo_ns::ttyp* type = property ? property->GetType() : nullptr;
  if (!type) return 0;
  const std::uint16_t code = type->GetTypeCode();
  switch (code) {
    case 2: case 3: case 11: case 16: case 17: case 18: case 19: {
      // Counted in 64 bits: a whole 32-bit range has 2^32 values.
      const std::int64_t low = ValIsSignedCode(code) ? static_cast<std::int32_t>(type->GetMinimum())
                                                     : static_cast<std::int64_t>(type->GetMinimum());
      const std::int64_t high = ValIsSignedCode(code) ? static_cast<std::int32_t>(type->GetMaximum())
                                                      : static_cast<std::int64_t>(type->GetMaximum());
      // Both ends count: limits of -128 and 127 give 255 + 1 = 256. A reversed range gives 0.
      return high >= low ? static_cast<std::uint64_t>(high - low) + 1 : 0;
    }
    // These two codes take no range from their limits and count as a single value.
    case 4: case 5: return 1;
    case Bo_ns::VT_USERDEFINED: break;
    default: return 0;
  }
  Bo_ns::TQRBPropertyData value;
  property->GetValue(value);
  Bo_ns::IQRBClass* object = value.GetObject();
  if (!object) return 0;
  // The factors follow the parts of the text: the types, 4 formats, and 2 x 2 for the two
  // yes-or-no flags. A logic ID has 4 flanks and one flag, a pot ID just the flag. A new part in
  // the text needs its factor here.
  if (dynamic_cast<Mpd_ns::IAudioID*>(object)) return kValAudioTypeCount * 4 * 4;
  if (dynamic_cast<Mpd_ns::ILogicID*>(object)) return kValLogicTypeCount * 4 * 2;
  if (dynamic_cast<Mpd_ns::IPotID*>(object)) return kValPotTypeCount * 2;
  // These texts tell only set or not set, empty or not empty.
  if (dynamic_cast<Bo_ns::IItemIDBits*>(object) || dynamic_cast<Bo_ns::IItemID*>(object) ||
      dynamic_cast<Bo_ns::TBVarString2*>(object))
    return 2;
  return 0;
}

// ---- dump

void TObjectValidationDump::BuildText(Mpd_ns::IMPObject* object, TValidationCaches& caches) {
  // Builds the object's identity in a fixed sequence, first the child vectors and then the search
  // properties. Along the way it enters each text in the caches' catalogue. Old content goes
  // first, so a repeated call does not append to it.
  text_.clear();
  DumpVars.Clear();
  Bo_ns::IBlockObject* block = ValBlockOf(object);
  if (!block) {
    // The CRC of no bytes, the same as for an object whose text is empty; both would fall into one
    // variant.
    crc_ = Qrbutil_ns::CalcCrc32(nullptr, 0);
    return;
  }
  const std::wstring className = block->GetClassName();
  if (Bo_ns::TBoPtrQueue* children = block->GetChildList()) {
    for (std::size_t i = 0; i < children->size(); ++i) {
      Bo_ns::IBlockObject* child = (*children)[i];
      auto* vector = child ? dynamic_cast<Bo_ns::IBOBaseVector*>(child) : nullptr;
      // Only the size of a child vector counts here. Its members are objects of their own, and a
      // change inside them does not alter this text.
      if (!vector) continue;
      const std::wstring vectorClass = child->GetClassName();
      const std::wstring count = Platform::FormatW(L"(%u Elems)", vector->Size());
      caches.Catalogue(ValKey(className, vectorClass), count);
      text_ += vectorClass + count;
    }
  }
  Bo_ns::IQRBPropertyManager* manager = object->AsPM();
  Bo_ns::TObjectsList names(nullptr, L"SearchProps");
  if (manager && object->GetSearchProperties(names)) {
    for (std::uint32_t i = 0; i < names.Count(); ++i) {
      // One item may hold several names, and each becomes a property of its own.
      for (const std::wstring& name : ValSplitNames(names.GetItem(i).GetCaption())) {
        Bo_ns::IQRBProperty* property = manager->GetProperty(name.c_str(), false);
        const std::wstring text = FormatSettingText(manager, property);
        // A property that is missing or has no text is left out of both the text and DumpVars, so
        // the rows under a variant match what went into its identity.
        if (text.empty()) continue;
        caches.Catalogue(ValKey(className, name), text);
        // The copy keeps the item's other data and gets the single name as its caption. The rows
        // below a variant read this caption as the property name.
        Bo_ns::TListObject item(names.GetItem(i));
        item.SetCaption(name.c_str());
        DumpVars.Add(item);
        // The value goes in without its property name, so the identity rests on the order of the
        // values.
        text_ += text;
      }
    }
  }
  // The identity is the text's UTF-16 bytes, low byte first.
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text_.size() * 2);
  for (wchar_t c : text_) {
    // Cutting to 16 bits makes the bytes the same whether wchar_t has 2 or 4 bytes. The letter A,
    // 0x41, becomes 41 00.
    const auto unit = static_cast<std::uint32_t>(c) & 0xFFFFu;
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  crc_ = Qrbutil_ns::CalcCrc32(bytes.data(), bytes.size());
}

// ---- caches

void TValidationCaches::Clear() {
  // The dumps and the walk are keyed by object pointers, so everything goes together; walked_
  // makes the next lookup walk the project anew. The count of built dumps is left as it is and
  // runs on across clears.
  dumps_.clear();
  settings_.clear();
  walked_ = false;
  byClass_.clear();
  keysByFunction_.clear();
  walkIndex_.clear();
}

TObjectValidationDump& TValidationCaches::DumpOf(Mpd_ns::IMPObject* object) {
  // The first request creates an empty slot and fills it; later ones reuse the dump until Clear,
  // even if the object has changed since. BuildText calls back into this cache but only adds to
  // the settings, so the slot's reference holds.
  std::unique_ptr<TObjectValidationDump>& dump = dumps_[object];
  if (!dump) {
    dump = std::make_unique<TObjectValidationDump>();
    dump->BuildText(object, *this);
    ++dumpsBuilt_;
  }
  return *dump;
}

void TValidationCaches::Catalogue(const std::wstring& key, const std::wstring& text) {
  TSettings& settings = settings_[key];
  // Most objects repeat a text already listed: the exact text spares the case folding.
  if (!settings.exact.insert(text).second) return;
  // After "(On)", the text "(ON)" is new to the exact set but not to the folded one, so it is not
  // listed. The list keeps the spelling and the order in which texts were first seen.
  if (settings.folded.insert(Platform::ToUpper(text)).second) settings.texts.push_back(text);
}

// Null means that no dumped object has given a text for this key yet. The pointer leads into the
// cache and ends with Clear.
const std::vector<std::wstring>* TValidationCaches::SettingsOf(const std::wstring& key) const {
  auto found = settings_.find(key);
  return found == settings_.end() ? nullptr : &found->second.texts;
}

void TValidationCaches::Walk(Mpd_ns::IMPProject* project) {
  // Set even when there is no project, so that an empty result is not worked out again at each
  // lookup.
  walked_ = true;
  std::vector<Bo_ns::IBlockObject*> pending;
  if (Bo_ns::IBlockObject* root = ValProjectBlock(project)) pending.push_back(root);
  std::uint64_t index = 0;
  std::vector<Bo_ns::IBlockObject*> ordered;
  // Depth first, each object before its children, the children by block ID: the order of a
  // child list is the order in which the children were added, which differs between a project
  // as built and the same project opened from its file (a unit's channels are one example).
  while (!pending.empty()) {
    Bo_ns::IBlockObject* block = pending.back();
    pending.pop_back();
    // The first index of a block stands, should it come up twice.
    walkIndex_.emplace(block, index++);
    if (auto* model = dynamic_cast<Mpd_ns::IMPObject*>(block)) {
      // Filled during the walk, so each class list is already in walk order and needs no sorting
      // later.
      byClass_[block->GetClassName()].push_back(model);
      // A key on no carrier (a template of a value list) configures nothing.
      if (auto* key = dynamic_cast<Mpd_ns::IKey*>(block); key && key->GetCarrier())
        keysByFunction_[key->GetFunctionID()].push_back(model);
    }
    if (!block->HasChilds()) continue;
    Bo_ns::TBoPtrQueue* children = block->GetChildList();
    if (!children) continue;
    // One buffer serves all levels; it must be emptied or the children of the last object would be
    // pushed again.
    ordered.clear();
    for (Bo_ns::IBlockObject* child : *children)
      if (child) ordered.push_back(child);
    // Stable, so children with equal IDs keep the order of the child list.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](Bo_ns::IBlockObject* a, Bo_ns::IBlockObject* b) { return a->GetID() < b->GetID(); });
    // The stack gives back the last one pushed first, so children 1, 2, 3 are pushed as 3, 2, 1.
    // Child 1 then comes out next, with its whole subtree before child 2.
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) pending.push_back(*it);
  }
}

// The first lookup after Clear walks the project; later ones ignore the argument and answer from
// that walk. The reference leads into the cache, so it must not be kept past Clear. An unknown
// class gives a shared empty list.
const std::vector<Mpd_ns::IMPObject*>& TValidationCaches::ObjectsOfClass(Mpd_ns::IMPProject* project,
                                                                         const std::wstring& className) {
  if (!walked_) Walk(project);
  static const std::vector<Mpd_ns::IMPObject*> none;
  auto found = byClass_.find(className);
  return found == byClass_.end() ? none : found->second;
}

const std::vector<Mpd_ns::IMPObject*>& TValidationCaches::KeysOfFunction(Mpd_ns::IMPProject* project,
                                                                         std::uint32_t function) {
  if (!walked_) Walk(project);
  static const std::vector<Mpd_ns::IMPObject*> none;
  auto found = keysByFunction_.find(function);
  return found == keysByFunction_.end() ? none : found->second;
}

// An object the walk did not meet gets the highest possible index and so sorts behind all others.
std::uint64_t TValidationCaches::WalkIndex(Mpd_ns::IMPProject* project, Bo_ns::IBlockObject* object) {
  if (!walked_) Walk(project);
  auto found = walkIndex_.find(object);
  return found == walkIndex_.end() ? ~std::uint64_t{0} : found->second;
}

// ---- nodes

TValidationBaseNode::TValidationBaseNode(std::uint32_t kind, const std::wstring& caption)
    : Bo_ns::TQRBEditObjectDummy(caption, 0, nullptr), kind_(kind) {}

TValidationBaseNode::~TValidationBaseNode() = default;

// Null past the end. The filling code loops below GetChildCount and uses the result unchecked, so
// count and list must agree. The item stays the node's own.
Bo_ns::TListObject* TValNodeVariantsBase::GetChild(std::uint32_t index) {
  return index < variants_.Count() ? &variants_.GetItem(index) : nullptr;
}

void TValNodeVariantsBase::AddObject(Mpd_ns::IMPObject* object, TValidationCaches& caches) {
  // The dump is made before the test for duplicates, so even an object that adds no variant has
  // its settings catalogued.
  TObjectValidationDump& dump = caches.DumpOf(object);
  // The first object with a CRC becomes the variant's sample and later ones are dropped. Callers
  // therefore pass objects in walk order, or the sample would vary from one opening to the next.
  if (!crcs_.insert(dump.GetCRC()).second) return;
  auto* sample = dynamic_cast<Bo_ns::IQRBClass*>(object->AsBO());
  // The entry's number is signed, so a CRC above 0x7FFFFFFF shows as negative there.
  Bo_ns::TListObject item(sample, static_cast<std::int32_t>(dump.GetCRC()), dump.GetText().c_str());
  variants_.Add(item);
}

TValNodeObjectClassList::TValNodeObjectClassList(Mpd_ns::IMPProject* project, Bo_ns::TObjectIDSchema* schema,
                                                 const std::wstring& name)
    : TValidationBaseNode(kValNodeClassList, name), list_(nullptr, L"ObjectClassList") {
  // Without a project or schema the list stays empty and the caption ends in "(0)".
  if (Bo_ns::IItemRegister* items = project && schema ? project->AsIR() : nullptr) items->ListProviders(schema, list_);
  // The caption is set again here because the count is known only after the listing.
  SetCaption(Platform::FormatW(L"%s (%d)", name.c_str(), static_cast<int>(list_.Count())));
}

Bo_ns::TListObject* TValNodeObjectClassList::GetChild(std::uint32_t index) {
  return index < list_.Count() ? &list_.GetItem(index) : nullptr;
}

TValNodeObjectClass::TValNodeObjectClass(Mpd_ns::IMPProject* project, Bo_ns::IItemIDProvider* provider,
                                         TValidationCaches& caches)
    : TValNodeVariantsBase(kValNodeClass, provider ? provider->GetIDText(nullptr) : std::wstring(),
                           L"ObjectClassVariants") {
  if (!provider) return;
  // The constructor does all the work: it collects the objects that refer to the provider, puts
  // them in walk order and reduces them to variants. The child count is final when it returns.
  Bo_ns::TRegisteredValues references;
  provider->GetReferences(references, nullptr);
  // The registry is ordered by address; the walk of the project gives an order that a reopened
  // project repeats.
  std::vector<std::pair<std::uint64_t, Mpd_ns::IMPObject*>> holders;
  for (Bo_ns::IRegisteredValue* reference : references) {
    // Only a reference that is an item ID counts as a use, and what gets dumped is the model
    // object that owns it, not the reference.
    if (!reference || !dynamic_cast<Bo_ns::IItemID*>(reference)) continue;
    auto* holder = dynamic_cast<Mpd_ns::IMPObject*>(reference->GetOwner());
    if (!holder) continue;
    holders.emplace_back(caches.WalkIndex(project, holder->AsBO()), holder);
  }
  // A key names its function by number: the keys of this function are its holders too.
  if (provider->GetSchema() == &Mpd_ns::IDSchemeKeyFunction)
    for (Mpd_ns::IMPObject* key : caches.KeysOfFunction(project, provider->GetID()))
      holders.emplace_back(caches.WalkIndex(project, key->AsBO()), key);
  // Only the index is compared, never the address. An object that was found both as a reference
  // holder and as a key stands here twice, which does no harm: its CRC is already known the second
  // time.
  std::stable_sort(holders.begin(), holders.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& holder : holders) AddObject(holder.second, caches);
}

TValNodeClassDef::TValNodeClassDef(Mpd_ns::IMPProject* project, const std::wstring& className, TValidationCaches& caches)
    : TValNodeVariantsBase(kValNodeClass, className, L"ObjectClassDefVariants") {
  // Dumps every object of the class at once, which also completes the value texts for that class.
  for (Mpd_ns::IMPObject* object : caches.ObjectsOfClass(project, className)) AddObject(object, caches);
}

TValNodeObjectVariant::TValNodeObjectVariant(const Bo_ns::TListObject& variant, TValidationCaches& caches)
    : TValidationBaseNode(kValNodeVariant, std::wstring()), dumpVars_(nullptr, L"DumpVars") {
  // The parent stored the sample's block as the entry's object and the dump text as its caption;
  // both are taken back here. Without a sample the node keeps the text but gets no caption and no
  // rows.
  Bo_ns::IQRBClass* object = variant.GetQRBClass();
  sample_ = object ? dynamic_cast<Mpd_ns::IMPObject*>(object) : nullptr;
  dumpText_ = variant.GetCaption();
  if (!sample_) return;
  std::wstring name = sample_->AsEO() ? sample_->AsEO()->GetName() : std::wstring();
  // A row needs a readable key: an object without a name is named by its class and ID.
  if (name.empty())
    if (Bo_ns::IBlockObject* block = sample_->AsBO())
      name = Platform::FormatW(L"(%s %u, no name)", block->GetClassName().c_str(), block->GetID());
  SetCaption(name);
  // The parent's AddObject has normally built this dump already; if the caches were cleared in
  // between, it is built anew.
  dumpVars_ = caches.DumpOf(sample_).DumpVars;
}

Bo_ns::TListObject* TValNodeObjectVariant::GetChild(std::uint32_t index) {
  return index < dumpVars_.Count() ? &dumpVars_.GetItem(index) : nullptr;
}

TValNodeObjectVariantItem::TValNodeObjectVariantItem(const std::wstring& propertyName, Mpd_ns::IMPObject* sample)
    : TValidationBaseNode(kValNodeVariantItem, propertyName), property_(propertyName), sample_(sample) {
  Bo_ns::IBlockObject* block = ValBlockOf(sample);
  // Built as in BuildText, from the class name and the single property name, so that SettingsOf
  // finds what the dumps catalogued.
  key_ = ValKey(block ? block->GetClassName() : std::wstring(), propertyName);
}

TValNodeObjectVariantData::TValNodeObjectVariantData(const std::wstring& text)
    : TValidationBaseNode(kValNodeVariantData, text) {}

TValNodeObjectClassDefList::TValNodeObjectClassDefList(const std::wstring& name)
    : TValidationBaseNode(kValNodeClassDefList, name), list_(nullptr, L"ObjectClassDefList") {
  const std::vector<std::wstring>& names = ValidationClassNames();
  // The fill code reads the class name back from the caption; the number is only the position.
  for (std::size_t i = 0; i < names.size(); ++i) list_.Add(Bo_ns::TListObject(static_cast<std::int32_t>(i), names[i]));
  SetCaption(Platform::FormatW(L"%s (%d)", name.c_str(), static_cast<int>(list_.Count())));
}

Bo_ns::TListObject* TValNodeObjectClassDefList::GetChild(std::uint32_t index) {
  return index < list_.Count() ? &list_.GetItem(index) : nullptr;
}

// ---- controller

TEditControllerValidation::TEditControllerValidation(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  // It only reads the project: no action changes it.
  SetSupportedActions(TECActionIDs{});
  SetUndoActions(TECActionIDs{});
}

TEditControllerValidation::~TEditControllerValidation() {
  // The base's destructor would no longer reach this class's ClearList, which frees the nodes.
  ClearObjectLists();
}

void TEditControllerValidation::DoAfterInitContext(TQRBEditControllerBase*) { OptionsRef().Include(eco_TreeList); }

bool TEditControllerValidation::InitContext(TQRBEditControllerBase* remote) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* project = context ? dynamic_cast<Mpd_ns::IMPProject*>(context) : nullptr;
  // A context that is not the project interface itself still counts if it is the project's own
  // block. An object deeper in the project leaves project_ null, and the tree stays empty.
  if (!project)
    if (auto* model = context ? dynamic_cast<Mpd_ns::IMPObject*>(context) : nullptr)
      if (Mpd_ns::IMPProject* owner = model->GetProject(); owner && ValProjectBlock(owner) == context) project = owner;
  // Compared before project_ is overwritten, or a change would never be reported.
  const bool changed = project != project_;
  project_ = project;
  // The option must stand before the lists are filled, which follows at once.
  DoAfterInitContext(remote);
  return changed;
}

void TEditControllerValidation::ClearList(Bo_ns::TObjectsList* list) {
  // The caches go even when there is no list, since they hold pointers to objects of the project.
  caches_.Clear();
  if (!list) return;
  // The nodes must be deleted before the list is emptied, which would lose the pointers to them.
  // An entry without a node gives null, and deleting null does nothing.
  for (std::uint32_t i = 0; i < list->Count(); ++i) delete ValNodeOf(list->GetItem(i).TryGetEditObject());
  list->Clear();
}

void TEditControllerValidation::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                              std::uint16_t level) {
  OnFillObjectsListNodes(list, parent, level);
}

void TEditControllerValidation::OnFillObjectsListNodes(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                                       std::uint16_t level) {
  if (!list || !project_) return;
  if (level == 0) {
    // Filling the roots starts a new look at the project, so dumps of an earlier state must not
    // mix with it.
    caches_.Clear();
    // The entries get an empty caption because GetElementText takes the text from the node.
    ValAppendNode(list, new TValNodeObjectClassList(project_, &Mpd_ns::IDSchemeKeyFunction, L"Key Functions"), L"");
    ValAppendNode(list, new TValNodeObjectClassList(project_, &Mpd_ns::IDSchemeTFTElementType, L"TFT Elements"), L"");
    ValAppendNode(list, new TValNodeObjectClassDefList(L"Classes"), L"");
    return;
  }
  // An entry that carries no node has nothing below it.
  TValidationBaseNode* node = parent ? ValNodeOf(parent->TryGetEditObject()) : nullptr;
  if (!node) return;
  const std::uint32_t count = node->GetChildCount();
  // The kind is fixed when a node is constructed, so it tells which class the static_casts below
  // may assume.
  switch (node->GetKind()) {
    case kValNodeClassList:
      for (std::uint32_t i = 0; i < count; ++i) {
        Bo_ns::IQRBClass* entry = node->GetChild(i)->GetQRBClass();
        auto* provider = entry ? dynamic_cast<Bo_ns::IItemIDProvider*>(entry) : nullptr;
        // Creating the node already finds and dumps all its holders, so opening this level costs
        // the work for every listed provider. An entry that is no provider gets no row.
        if (provider) ValAppendNode(list, new TValNodeObjectClass(project_, provider, caches_), L"");
      }
      break;
    case kValNodeClass:
      for (std::uint32_t i = 0; i < count; ++i) ValAppendNode(list, new TValNodeObjectVariant(*node->GetChild(i), caches_), L"");
      break;
    case kValNodeVariant:
      // With details off a variant has no rows, and the property level below is not reached.
      if (!showDetails_) break;
      for (std::uint32_t i = 0; i < count; ++i) {
        const std::wstring name = node->GetChild(i)->GetCaption();
        ValAppendNode(list, new TValNodeObjectVariantItem(name, static_cast<TValNodeObjectVariant*>(node)->GetSample()),
                      name);
      }
      break;
    case kValNodeVariantItem:
      if (!showDetails_) break;
      // These are the texts seen in all dumped objects of the sample's class, not just in this
      // variant. The list can grow when another branch is opened.
      if (const std::vector<std::wstring>* texts = caches_.SettingsOf(static_cast<TValNodeObjectVariantItem*>(node)->GetKey()))
        for (const std::wstring& text : *texts) ValAppendNode(list, new TValNodeObjectVariantData(text), L"");
      break;
    case kValNodeClassDefList:
      for (std::uint32_t i = 0; i < count; ++i)
        ValAppendNode(list, new TValNodeClassDef(project_, node->GetChild(i)->GetCaption(), caches_), L"");
      break;
    default: break;
  }
}

std::wstring TEditControllerValidation::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  TValidationBaseNode* node = ValNodeOf(element);
  // Elements that are not nodes of this tree keep the base's text.
  if (!node) return TEditControllerMPBOBase::GetElementText(element, column);
  const std::uint32_t kind = node->GetKind();
  if (column <= 0) {
    if (kind != kValNodeVariantItem) return node->GetCaption();
    auto* item = static_cast<TValNodeObjectVariantItem*>(node);
    Mpd_ns::IMPObject* sample = item->GetSample();
    Bo_ns::IBlockObject* block = ValBlockOf(sample);
    // The qualified name serves as the key for the database text, and is itself shown when there
    // is no database or no text, so that the row still names its property.
    const std::wstring key = Bo_ns::FormatQualifiedPropertyName(dynamic_cast<Bo_ns::IQRBClass*>(block), item->GetPropertyName());
    Hwinfo_ns::IHWInfoDB* database = sample ? sample->GetHWInfoDB() : nullptr;
    if (!database) return key;
    std::wstring text = database->GetText(key);
    // An XML-defined object's texts may stand under "*" for its XML class.
    if (text.empty())
      if (auto* xml = dynamic_cast<Bo_ns::IQRBXMLDefined*>(block); xml && !xml->GetXMLClassName().empty())
        text = database->GetText(Platform::FormatW(L"*::%s", item->GetPropertyName().c_str()));
    return text.empty() ? key : text;
  }
  if (column == 1) {
    if (kind == kValNodeClassList) return std::to_wstring(node->GetChildCount());
    if (kind == kValNodeVariant) return static_cast<TValNodeObjectVariant*>(node)->GetDumpText();
    if (kind == kValNodeVariantItem) {
      auto* item = static_cast<TValNodeObjectVariantItem*>(node);
      Mpd_ns::IMPObject* sample = item->GetSample();
      // Read from the sample now, not from the dump, so after an edit it can differ from the
      // variant's text in the row above.
      return FormatSettingText(sample ? sample->AsPM() : nullptr, ValPropertyOf(sample, item->GetPropertyName()));
    }
    return {};
  }
  if (column == 2) {
    if (kind == kValNodeClassList) return Platform::FormatW(L"%u known Types", node->GetChildCount());
    if (kind == kValNodeClass) return Platform::FormatW(L"%u Config Variants", node->GetChildCount());
    if (kind == kValNodeVariantItem) {
      auto* item = static_cast<TValNodeObjectVariantItem*>(node);
      const std::vector<std::wstring>* texts = caches_.SettingsOf(item->GetKey());
      // No catalogued text counts as 0 settings.
      const std::uint64_t settings = texts ? texts->size() : 0;
      const std::uint64_t possible = CountPossibleValues(ValPropertyOf(item->GetSample(), item->GetPropertyName()));
      // The test keeps a count of 0 from being divided by. The division rounds down: 3 settings
      // out of 8 give 300 / 8 = 37 percent.
      const std::uint64_t coverage = possible ? settings * 100 / possible : 0;
      // The 64-bit numbers are turned into text first, so the format needs no size for them; %%
      // prints one percent sign.
      return Platform::FormatW(L"%s Diff. Settings in KeyFct (%s possible, %s%% Coverage)",
                               std::to_wstring(settings).c_str(), std::to_wstring(possible).c_str(),
                               std::to_wstring(coverage).c_str());
    }
    return {};
  }
  return {};
}

std::int32_t TEditControllerValidation::GetImageIndex(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  TValidationBaseNode* node = ValNodeOf(element);
  // Only class rows have an image, and only in the first column; -1 stands for none.
  if (!node || column != 0 || node->GetKind() != kValNodeClass) return -1;
  const std::uint32_t variants = node->GetChildCount();
  // Image 3 marks a class that nothing uses, 1 a class with a single variant and 2 one with
  // several.
  return variants == 0 ? 3 : variants == 1 ? 1 : 2;
}

}  // namespace Qrbobjedit
