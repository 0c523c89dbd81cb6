// The TFT assistant as key carrier: own keys, assisted keys that stand for the keys of the
// active view's controls, the active page and the page settings carried into the controls.
#include "QRBMPData/Panel/KeyCarrierAssistant.h"

#include <iterator>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Parts/HWAssistedKey.h"
#include "HWDB/XMLParser/Parts/HWViewAssistant.h"
#include "HWDB/XMLParser/Parts/HWViewElem.h"
#include "HWDB/XMLParser/Parts/HWViewTemplate.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyDescription.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBUtil/SyncObject.h"
#include "services/QRBParser.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// The element kind that ElementOfAssistedKey passes to FindElem together with the assisted key's
// "LinkID".
constexpr std::uint32_t kElemKey = 2;

TKeyCarrierAssistant* AssistantSelf(void* self) { return static_cast<TKeyCarrierAssistant*>(self); }

Hwinfo_ns::IHWInfo* InfoOf(IBlockObject* object) {
  return dynamic_cast<Hwinfo_ns::IHWInfo*>(object);
}

// A missing info reads as 0, so a caller that must tell "absent" from a stored 0 has to test the
// pointer itself, as GetKeyNumber does.
std::uint32_t InfoUInt(Hwinfo_ns::IHWInfo* info, const wchar_t* name) {
  return info ? info->GetPropertyManager()->GetPropertyUInt32(name) : 0;
}

// 0 means "no object" to the callers: FindElementControl looks nothing up for it and
// AppendAssistedKey makes no key for it.
std::uint32_t InfoID(Hwinfo_ns::IHWInfo* info) {
  IBlockObject* object = info ? info->GetBlockObject() : nullptr;
  return object ? object->GetID() : 0;
}

// Strips only spaces and tabs at both ends; a text of nothing else becomes empty.
std::wstring Trimmed(const std::wstring& text) {
  const auto first = text.find_first_not_of(L" \t");
  if (first == std::wstring::npos) return std::wstring();
  const auto last = text.find_last_not_of(L" \t");
  return text.substr(first, last - first + 1);
}

bool SameName(const std::wstring& a, const std::wstring& b) {
  return Platform::ToUpper(a) == Platform::ToUpper(b);
}

}  // namespace

// Element and control share one ID, so the template element's ID finds its control in the view
// directly.
ITFTControl* FindElementControl(ITFTView* view, std::uint32_t elementID) {
  return view && elementID != 0 ? view->GetControl(elementID) : nullptr;
}

IQRBClass* CreateKeyCarrierAssistant(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TKeyCarrierAssistant(parent, 0, 0, std::wstring()));
}

TKeyCarrierAssistant::TKeyCarrierAssistant(IBlockObject* owner, std::uint32_t childIndex,
                                           std::uint16_t options, const std::wstring& xmlText)
    : TKeyCarrierUnit(owner, childIndex, options, xmlText),
      pages_(&CLSID_TKeyCarrierAssistantPage, this, 3, L"Page", 0) {
  SetClassInfo(&CLSID_TKeyCarrierAssistant, TQRBVarParam());
  SetUniqueNamePrefix(L"TFTASSISTANT");
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  // The after-change callback keeps activeViewIndex_ in step with the stored "ActiveView" value,
  // whoever sets it.
  const tacc active(TQRBChangeCallback{}, TQRBChangeCallback{&ActiveViewAfter, this});
  TQRBPropertyInfoTypesEx d[] = {
      {L"ActiveView", ttyp(L"MP5_TFT_VIEW_ASSISTANT", self, manager), tstorValue, active,
       &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
  // Comes last because the unit's property forwards to the "ActiveView" property just added here.
  AddUnitProperty();
}

// The unit's editor shows and sets the assistant's active view as one of the unit's values. A
// predecessor still holds the unit's property until it retires; its successor adds it then.
void TKeyCarrierAssistant::AddUnitProperty() {
  auto* unit = dynamic_cast<IQRBPropertyManager*>(GetParent());
  // Does nothing when the property was already added, when the parent has no properties, or when
  // the unit still has an "ActiveView" from another carrier. In the last case unitProperty_ stays
  // null, so this carrier will not later remove a property it did not add.
  if (unitProperty_ || !unit || unit->GetProperty(L"ActiveView", false)) return;
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  // Getter and setter hold a plain pointer to this carrier, so the property must leave the unit
  // before the carrier is destroyed or replaced.
  const tacc forward(
      TQRBGetter{+[](void* s, TQRBPropertyData& out, const TQRBVarParam&) {
                   return AssistantSelf(s)->GetPropertyValue(L"ActiveView", out);
                 },
                 this},
      TQRBVarParam(),
      TQRBSetter{+[](void* s, const TQRBPropertyData& in, const TQRBVarParam&) {
                   // Any result that is not negative counts as success, not just an actual change.
                   return AssistantSelf(s)->SetPropertyValue(L"ActiveView", in) >= 0;
                 },
                 this},
      TQRBVarParam());
  // The unit stores nothing for this property; the value lives in the assistant's own
  // "ActiveView".
  TQRBPropertyInfoTypesEx forwarded{L"ActiveView", ttyp(L"MP5_TFT_VIEW_ASSISTANT", self, manager),
                                    tstorNone, forward, &tpresPlain};
  unitProperty_ = unit->AddProperty(forwarded, PROP_GROUP_FIXED_NAME);
}

TKeyCarrierAssistant::~TKeyCarrierAssistant() {
  // The unit outlives this call, so its forwarding property goes first, while the object behind
  // the callbacks is still whole.
  RemoveUnitProperty();
  pages_.Clear();
}

// Clearing the pointer makes a second call harmless, which is needed because both Retire and the
// destructor call this.
void TKeyCarrierAssistant::RemoveUnitProperty() {
  if (!unitProperty_) return;
  if (auto* unit = dynamic_cast<IQRBPropertyManager*>(GetParent()))
    unit->RemoveProperty(unitProperty_);
  unitProperty_ = nullptr;
}

// The same code reads and writes, so the order of the values is part of the stored layout. The
// pages follow outside the "Values" block and are left out when the filter skips named children.
void TKeyCarrierAssistant::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, L"Values", 1, 0, -1, false);
  values->DoIOUInt32(L"AssistantID", &assistantID_);
  values->DoIOInt32(L"ActiveViewIndex", &activeViewIndex_);
  if (IQRBProperty* property = GetProperty(L"ActiveView", false)) values->DoIOProperty(property);
  EndIO(values);
  if (!(filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN))
    DoIOOwnedBO(filter, L"&Pages", &pages_, 3);
  // A stored index beyond the pages falls back to the first page: index 4 with three pages becomes
  // 0. With no pages at all, AfterRead then turns it into -1.
  if (filter->GetDirection() == BF_DIR_READ && activeViewIndex_ >= 0 &&
      static_cast<std::uint32_t>(activeViewIndex_) >= pages_.Size())
    activeViewIndex_ = 0;
}

// Passing false keeps the view that was read; only a carrier without pages has its default view
// and index reset.
void TKeyCarrierAssistant::AfterRead(TBlockFilter*) { SelectDefaultView(false); }

std::wstring TKeyCarrierAssistant::GetName() {
  IIOUnit* unit = GetIOUnit();
  return unit ? unit->AsMPO()->AsEO()->GetName() : std::wstring();
}

// ---- the view assistant and the active page

Hwinfo_ns::IHWViewAssistant* TKeyCarrierAssistant::GetViewAssistant() {
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  return database ? database->GetViewAssistant(assistantID_) : nullptr;
}

// The template that the active page's view was built from: the one with the page's ID.
Hwinfo_ns::IHWInfo* TKeyCarrierAssistant::GetActiveTemplate() {
  Hwinfo_ns::IHWViewAssistant* definition = GetViewAssistant();
  // The negative check must come before the cast, which would turn -1 into 4294967295.
  if (!definition || activeViewIndex_ < 0) return nullptr;
  IBlockObject* page = pages_.GetByIndex(static_cast<std::uint32_t>(activeViewIndex_));
  return page ? InfoOf(definition->GetViewTemplates()->GetByID(page->GetID())) : nullptr;
}

// Assisted keys are found by their ID in the assistant's definition, and that ID is also the
// number of the own key that stands for them.
Hwinfo_ns::IHWInfo* TKeyCarrierAssistant::FindAssistedKey(std::uint32_t number) {
  Hwinfo_ns::IHWViewAssistant* definition = GetViewAssistant();
  return definition ? InfoOf(definition->GetKeys()->GetByID(number)) : nullptr;
}

// First half of the way from an assisted key to a control: its "LinkID" picks the key element in
// the active page's template. Null means that no template is active or that the page has no
// element for this key.
Hwinfo_ns::IHWInfo* TKeyCarrierAssistant::ElementOfAssistedKey(Hwinfo_ns::IHWInfo* assistedKey) {
  auto* active = dynamic_cast<Hwinfo_ns::IHWViewTemplate*>(GetActiveTemplate());
  if (!active || !assistedKey) return nullptr;
  Hwinfo_ns::IHWViewElem* element = active->FindElem(kElemKey, InfoUInt(assistedKey, L"LinkID"));
  return element ? element->GetHWInfo() : nullptr;
}

TKeyCarrierAssistantPage* TKeyCarrierAssistant::FindPage(std::uint32_t pageID) {
  return dynamic_cast<TKeyCarrierAssistantPage*>(static_cast<IBOBaseVector&>(pages_).GetByID(pageID));
}

ITFTView* TKeyCarrierAssistant::ViewOfPage(TKeyCarrierAssistantPage* page) {
  IBaseDevice* device = GetDevice();
  // A "PageView" of 0 means that the page has no view yet, and the device is not asked.
  const std::uint32_t id = page ? page->GetPropertyUInt32(L"PageView") : 0;
  return device && id != 0 ? device->GetTFTView(id) : nullptr;
}

std::int32_t TKeyCarrierAssistant::GetPageIndexOfView(ITFTView* view) {
  // Needed because ViewOfPage gives null for a page without a view, so a null argument would
  // otherwise match the first such page.
  if (!view) return -1;
  for (std::uint32_t i = 0; i < pages_.Size(); ++i)
    if (ViewOfPage(dynamic_cast<TKeyCarrierAssistantPage*>(pages_.GetByIndex(i))) == view)
      return static_cast<std::int32_t>(i);
  return -1;
}

// Returns whether the index changed. It does not check the range or touch the "ActiveView"
// property.
bool TKeyCarrierAssistant::SetActiveViewIndex(std::int32_t index) {
  if (activeViewIndex_ == index) return false;
  activeViewIndex_ = index;
  return true;
}

ITFTView* TKeyCarrierAssistant::GetActiveView() {
  if (activeViewIndex_ < 0) return nullptr;
  return ViewOfPage(dynamic_cast<TKeyCarrierAssistantPage*>(
      pages_.GetByIndex(static_cast<std::uint32_t>(activeViewIndex_))));
}

std::wstring TKeyCarrierAssistant::GetActiveViewText() {
  return GetPropertyValueText(L"ActiveView", 0, L"");
}

std::wstring TKeyCarrierAssistant::GetPageLabel(std::uint32_t position) {
  auto* page = dynamic_cast<TKeyCarrierAssistantPage*>(pages_.GetByIndex(position));
  return page ? page->GetName() : std::wstring();
}

void TKeyCarrierAssistant::SelectDefaultView(bool select) {
  IIOUnit* unit = GetIOUnit();
  IQRBPropertyManager* values = unit ? unit->AsMPO()->AsPM() : nullptr;
  // Without pages there is nothing to show: the unit's "DefaultView" becomes 0 and the index -1,
  // whatever the caller asked for.
  if (pages_.Size() == 0) {
    if (values) values->SetPropertyUInt32(L"DefaultView", 0);
    SetActiveViewIndex(-1);
    return;
  }
  if (!select) return;
  auto* first = dynamic_cast<TKeyCarrierAssistantPage*>(pages_.GetByIndex(0));
  const std::uint32_t view = first ? first->GetPropertyUInt32(L"PageView") : 0;
  if (values) values->SetPropertyUInt32(L"DefaultView", view);
  SetPropertyUInt32(L"ActiveView", view);
  // Set after the property, since the change callback searches the pages for the view and would
  // leave -1 when the first page has none. The index must end at 0 either way.
  SetActiveViewIndex(0);
}

void TKeyCarrierAssistant::ActiveViewAfter(void* self, IQRBProperty*, const TQRBPropertyData&,
                                           TQRBPropertyData& newValue, int eventKind) {
  if (eventKind != PROP_EVENT_AFTER_CHANGE) return;
  TKeyCarrierAssistant* assistant = AssistantSelf(self);
  ITFTView* view = nullptr;
  // The new value may carry an object, either a reference to a provider or the provider itself, or
  // just a numeric view ID. Each form is resolved to a view, and 0 or an unknown object gives
  // null.
  if (IQRBClass* object = newValue.GetObject()) {
    auto* reference = dynamic_cast<IItemIDRefBase*>(object);
    IItemIDProvider* provider =
        reference ? reference->GetProvider(nullptr) : dynamic_cast<IItemIDProvider*>(object);
    view = dynamic_cast<ITFTView*>(provider ? provider->GetOwner() : nullptr);
  } else {
    IBaseDevice* device = assistant->GetDevice();
    const std::uint32_t id = newValue.ToUInt32();
    view = device && id != 0 ? device->GetTFTView(id) : nullptr;
  }
  // A view that is on none of the pages gives -1. From then on GetActiveTemplate returns null and
  // the key methods work on the carrier's own keys.
  assistant->SetActiveViewIndex(assistant->GetPageIndexOfView(view));
}

// ---- keys

void TKeyCarrierAssistant::SetKeyGroup(IKey* key) {
  IIOUnit* unit = GetIOUnit();
  auto* object = key ? dynamic_cast<IMPObject*>(const_cast<IMPObject*>(key->AsMPO())) : nullptr;
  // Keys whose function class has no "TFTGroup" property are left as they are.
  if (!unit || !object || !object->AsPM()->GetProperty(L"TFTGroup", false)) return;
  object->AsPM()->SetPropertyUInt8(L"TFTGroup", unit->AsMPO()->AsPM()->GetPropertyUInt8(L"TFTGroup"));
}

IKey* TKeyCarrierAssistant::AppendAssistedKey(Hwinfo_ns::IHWInfo* assistedKey,
                                              const wchar_t* undoLabel) {
  // The key gets the assisted key's ID as its number. With 128 keys present, or with ID 0, nothing
  // is inserted and no undo step is recorded.
  const std::uint32_t number = InfoID(assistedKey);
  if (keys_.Size() >= KEYCARRIER_MAX_KEYS || number == 0) return nullptr;
  // Saved before the insertion, so that undo returns to a vector without the new key.
  if (undoLabel)
    if (IQRBUndoRecorder* undo = GetUndoManager()) undo->SaveObject(&keys_, undoLabel, L"", L"");
  auto* key = dynamic_cast<TKey*>(keys_.InsertNew(-1));
  if (!key) return nullptr;
  key->SetID(number, 0);
  key->SetupFromKeyType(number);
  // The definition's key data runs after number and key type are set, so that what it sets, for
  // example a font, is not overwritten by the setup.
  const std::wstring data =
      assistedKey->GetPropertyManager()->GetPropertyValueText(L"keydata", 0, L"");
  if (!data.empty()) Qrbparser::ExecuteText(data.c_str(), key);
  return key;
}

IKey* TKeyCarrierAssistant::GetKeyByID(std::uint32_t number) {
  Qrbutil_ns::TBAutoLock lock(this, false, QRB_LOCK_SITE("QRBMPData/KeyCarrierAssistent GetKeyByID"));
  Hwinfo_ns::IHWInfo* assisted = FindAssistedKey(number);
  if (assisted && GetActiveTemplate()) {
    // The own key acts as the marker that the assisted key is in use. Without it the answer is
    // null even if the view has a matching control.
    if (!FindOwnKey(number)) return nullptr;
    Hwinfo_ns::IHWInfo* element = ElementOfAssistedKey(assisted);
    ITFTControl* control = FindElementControl(GetActiveView(), InfoID(element));
    // The caller gets the control's key, not the own one. For example, key 5 with LinkID 12 finds
    // the element of link 12; if that has ID 40, the key of control 40 is returned. A page without
    // the element gives null, with no fallback to the own key.
    return element && control ? control->GetKey() : nullptr;
  }
  return FindOwnKey(number);
}

IKey* TKeyCarrierAssistant::GetKeyByIndex(std::uint32_t index) {
  Qrbutil_ns::TBAutoLock lock(this, false,
                              QRB_LOCK_SITE("QRBMPData/KeyCarrierAssistent GetKeyByIndex"));
  // The index counts the own keys, and each is then exchanged for the key of its control in the
  // active view.
  auto* own = index < keys_.Size() ? dynamic_cast<IKey*>(keys_.GetByIndex(index)) : nullptr;
  ITFTView* view = own ? GetActiveView() : nullptr;
  if (!view) return own;
  Hwinfo_ns::IHWInfo* element = ElementOfAssistedKey(FindAssistedKey(own->GetKeyNumber()));
  ITFTControl* control = element ? FindElementControl(view, InfoID(element)) : nullptr;
  // Unlike GetKeyByID, this falls back to the own key, so an index within the vector still yields
  // a key when the active page has no control for it.
  return control && control->GetKey() ? control->GetKey() : own;
}

std::int32_t TKeyCarrierAssistant::GetIndexOfKey(IKey* key) {
  Qrbutil_ns::TBAutoLock lock(this, false,
                              QRB_LOCK_SITE("QRBMPData/KeyCarrierAssistent GetIndexOfKey"));
  return TKeyCarrierUnit::GetIndexOfKey(key);
}

IKey* TKeyCarrierAssistant::GetOrInsertKey(std::uint32_t number, bool) {
  // A new key runs its key data, which may set values of the unit: the unit's locks come first.
  Qrbutil_ns::TOuterLocks outer(this, true,
                                QRB_LOCK_SITE("QRBMPData/KeyCarrierAssistent GetOrInsertKey"));
  Qrbutil_ns::TBAutoLock lock(this, true,
                              QRB_LOCK_SITE("QRBMPData/KeyCarrierAssistent GetOrInsertKey"));
  Hwinfo_ns::IHWInfo* assisted = GetActiveTemplate() ? FindAssistedKey(number) : nullptr;
  Hwinfo_ns::IHWInfo* element = ElementOfAssistedKey(assisted);
  // For an assisted key with an element on the active page, the own key comes first, because
  // GetKeyByID refuses a number without one. The group is set again for an existing key too, and
  // the returned key is that of the element's control.
  if (assisted && element) {
    IKey* own = FindOwnKey(number);
    if (!own) own = AppendAssistedKey(assisted, L"Insert Assisted Key");
    if (!own) return nullptr;
    SetKeyGroup(own);
    return GetOrCreateElementControl(element);
  }
  // Without an active template, or for a number that the page does not link, the carrier behaves
  // like a plain unit carrier: it finds the own key or appends one.
  if (IKey* own = FindOwnKey(number)) return own;
  return AppendOwnKey(number, L"Insert UnitKey");
}

// Only a key that carries no settings may go: its label is empty, its function class is "NoFct"
// and it belongs to no authorisation group. Groups count only if the key has the "AUTHGROUPS"
// property, and a carrier without a mixer refuses every key.
bool TKeyCarrierAssistant::CanDeleteKey(IKey* key) {
  Qrbutil_ns::TBAutoLock lock(this, false,
                              QRB_LOCK_SITE("QRBMPData/KeyCarrierAssistent CanDeleteKey"));
  IVirtualMixer* mixer = GetMixer();
  if (!mixer || !key || !key->AsMPO()) return false;
  const IBlockObject* object = const_cast<IMPObject*>(key->AsMPO())->AsBO();
  if (!IBlockObject::IsBlockObject(object, "QRBMPData/KeyCarrierAssistent:493")) return false;
  auto* own = dynamic_cast<TKey*>(const_cast<IMPObject*>(key->AsMPO()));
  if (own && !own->GetLabelText().empty()) return false;
  const bool grouped = own && own->HasProperty(L"AUTHGROUPS", false) && key->GetAuthGroups() != 0;
  return key->HasFunctionClass(L"NoFct") && !grouped;
}

bool TKeyCarrierAssistant::DeleteKey(IKey*& key) {
  Qrbutil_ns::TBAutoLock lock(this, false, QRB_LOCK_SITE("QRBMPData/KeyCarrierAssistent DeleteKey"));
  if (!GetMixer() || !CanDeleteKey(key)) return false;
  IBlockObject* parent = const_cast<IMPObject*>(key->AsMPO())->AsBO()->GetParent();
  if (dynamic_cast<ITFTControl*>(parent)) {
    // The number is worked out while the control still exists, since GetKeyNumber goes through the
    // key's parent control.
    const std::uint32_t number = GetKeyNumber(key);
    Hwinfo_ns::IHWInfo* assisted = FindAssistedKey(number);
    Hwinfo_ns::IHWInfo* element = ElementOfAssistedKey(assisted);
    if (assisted && element) {
      DeleteElementControl(element);
      // The passed key belonged to the control, so the pointer is replaced at once by the own key
      // that stood for it. That one is deleted next, and the caller's pointer ends as null.
      key = FindOwnKey(InfoID(assisted));
      if (key) {
        if (IQRBUndoRecorder* undo = GetUndoManager())
          undo->SaveObject(&keys_, L"Delete UnitKey", L"", L"");
        keys_.DeleteObject(key->AsMPO()->AsBO());
        key = nullptr;
      }
    }
    return true;
  }
  // A key whose parent is not a control is deleted directly from the own vector, again with the
  // undo snapshot taken first.
  if (IQRBUndoRecorder* undo = GetUndoManager()) undo->SaveObject(&keys_, L"Delete UnitKey", L"", L"");
  keys_.DeleteObject(key->AsMPO()->AsBO());
  key = nullptr;
  return true;
}

// A question about a key function changes nothing: it is answered as the unit carrier answers.
bool TKeyCarrierAssistant::KeyFunctionAllowed(std::uint32_t number, std::uint32_t function) {
  Qrbutil_ns::TBAutoLock lock(this, false,
                              QRB_LOCK_SITE("QRBMPData/KeyCarrierAssistent KeyFunctionAllowed"));
  return TKeyCarrierUnit::KeyFunctionAllowed(number, function);
}

std::wstring TKeyCarrierAssistant::GetKeyIDStr(IKey* key, bool flag) {
  Qrbutil_ns::TBAutoLock lock(this, false,
                              QRB_LOCK_SITE("QRBMPData/KeyCarrierAssistent GetKeyIDStr"));
  return TKeyCarrierUnit::GetKeyIDStr(key, flag);
}

std::uint32_t TKeyCarrierAssistant::GetKeyConfigLockState(std::uint32_t number) {
  Qrbutil_ns::TBAutoLock lock(this, false,
                              QRB_LOCK_SITE("QRBMPData/KeyCarrierAssistent GetKeyConfigLockState"));
  // While a template is active, the assisted key's own "configlocked" value decides, even when it
  // is 0. Other numbers take the lock bits of the unit's part.
  if (GetActiveTemplate())
    if (Hwinfo_ns::IHWInfo* assisted = FindAssistedKey(number))
      return InfoUInt(assisted, L"configlocked");
  return TKeyCarrierUnit::GetKeyConfigLockState(number);
}

// The reverse of the lookup in GetKeyByID: from the key's parent control to the template element
// with the same ID, over its "LinkID" to the assisted key. Control 40 with link 12 thus answers 5
// if assisted key 5 has that link. When any step fails, the key's own ID is the answer.
std::uint32_t TKeyCarrierAssistant::GetKeyNumber(IKey* key) {
  IBlockObject* object = key && key->AsMPO() ? const_cast<IMPObject*>(key->AsMPO())->AsBO() : nullptr;
  if (!object) return 0;
  auto* control = dynamic_cast<ITFTControl*>(object->GetParent());
  auto* active = control ? GetActiveTemplate() : nullptr;
  auto* viewTemplate = dynamic_cast<Hwinfo_ns::IHWViewTemplate*>(active);
  IBlockObject* controlObject = control && control->AsMPObject() ? control->AsMPObject()->AsBO() : nullptr;
  if (viewTemplate && controlObject) {
    Hwinfo_ns::IHWInfo* element = InfoOf(viewTemplate->GetElements()->GetByID(controlObject->GetID()));
    // A missing element needs its own marker, because InfoUInt would give 0 for it and a LinkID of
    // 0 would look the same.
    const std::uint32_t link = element ? InfoUInt(element, L"LinkID") : ASSISTANT_NO_LINK;
    Hwinfo_ns::IHWViewAssistant* definition = GetViewAssistant();
    Hwinfo_ns::IHWAssistedKey* assisted =
        link != ASSISTANT_NO_LINK && definition ? definition->FindKey(link) : nullptr;
    if (assisted) return InfoID(assisted->GetHWInfo());
  }
  return object->GetID();
}

void TKeyCarrierAssistant::ClearKeys() {
  Hwinfo_ns::IHWViewAssistant* definition = GetViewAssistant();
  IBOBaseVector* assisted = definition ? definition->GetKeys() : nullptr;
  // Walks the definition rather than the own keys, so deleting does not shift the loop. Only keys
  // whose number the assistant defines are removed; other own keys stay, and without a definition
  // just the pages are cleared.
  for (std::uint32_t i = 0; assisted && i < assisted->Size(); ++i) {
    IBlockObject* entry = assisted->GetByIndex(i);
    IBlockObject* own = entry ? static_cast<IBOBaseVector&>(keys_).GetByID(entry->GetID()) : nullptr;
    if (own) keys_.DeleteObject(own);
  }
  pages_.Clear();
}

void TKeyCarrierAssistant::Retire() {
  // Frees the name "ActiveView" on the unit, without which the successor's AddUnitProperty would
  // find it taken and add nothing.
  RemoveUnitProperty();
  // The new prefix moves this carrier to another unique name, so that it no longer holds one under
  // the prefix a new assistant uses.
  SetUniqueNamePrefix(L"TFTASSISTANT_OLD");
  SetUniqueName();
}

std::uint32_t TKeyCarrierAssistant::SetTFTGroup(std::uint8_t group) {
  Hwinfo_ns::IHWViewAssistant* definition = GetViewAssistant();
  IBOBaseVector* assisted = definition ? definition->GetKeys() : nullptr;
  if (!assisted) return 0;
  for (std::uint32_t i = 0; i < assisted->Size(); ++i) {
    IBlockObject* entry = assisted->GetByIndex(i);
    auto* own = entry ? dynamic_cast<IMPObject*>(static_cast<IBOBaseVector&>(keys_).GetByID(entry->GetID()))
                      : nullptr;
    if (own) own->AsPM()->SetPropertyUInt8(L"TFTGroup", group);
  }
  // Counts the assisted keys of the definition, not the keys changed: with eight defined and three
  // present as own keys, the result is 8.
  return assisted->Size();
}

// ---- page settings carried into the controls

void TKeyCarrierAssistant::ApplyPageValue(const wchar_t* listFormat, std::uint32_t pageID,
                                          const TQRBPropertyData& value) {
  Hwinfo_ns::IHWViewAssistant* definition = GetViewAssistant();
  if (!definition) return;
  TObjectsList entries(nullptr, L"PageControls");
  // The page ID only chooses the term: page 2 with the colour format gives "PAGE2_CONTROL_COLORS".
  // The pages to write to are named in the entries, so a setting of one page can reach controls on
  // another.
  definition->ListTerms(Platform::FormatW(listFormat, pageID), entries);
  for (std::uint32_t i = 0; i < entries.Count(); ++i) {
    std::wstring targets = entries.GetItemConst(i).GetCaption();
    std::size_t start = 0;
    // The comparison includes the end so that a caption without a semicolon, or the piece after
    // the last one, is still handled. After the final piece, start is set one past the size to end
    // the loop.
    while (start <= targets.size()) {
      const std::size_t end = targets.find(L';', start);
      const std::wstring target =
          Trimmed(targets.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
      start = end == std::wstring::npos ? targets.size() + 1 : end + 1;
      // page token "." control token "." property path
      const std::size_t first = target.find(L'.');
      const std::size_t second = first == std::wstring::npos ? first : target.find(L'.', first + 1);
      // Pieces with fewer than two dots are skipped, which also covers empty ones. Only the first
      // two dots divide: "PAGE2.TFTCONTROL7.A.B" gives page "PAGE2", control "TFTCONTROL7" and
      // path "A.B".
      if (second == std::wstring::npos) continue;
      const std::wstring pageToken = target.substr(0, first);
      const std::wstring controlToken = target.substr(first + 1, second - first - 1);
      const std::wstring path = target.substr(second + 1);
      TKeyCarrierAssistantPage* page = nullptr;
      for (std::uint32_t p = 0; p < pages_.Size() && !page; ++p) {
        auto* candidate = dynamic_cast<TKeyCarrierAssistantPage*>(pages_.GetByIndex(p));
        // A page matches by its unique name or by "PAGE" and its ID, ignoring case. The number is
        // the page's ID, not its position, and the first match ends the search.
        if (candidate && (SameName(candidate->GetUniqueName(), pageToken) ||
                          SameName(Platform::FormatW(L"PAGE%u", candidate->GetID()), pageToken)))
          page = candidate;
      }
      ITFTView* view = ViewOfPage(page);
      IBOBaseVector* controls = view ? view->GetControls() : nullptr;
      IMPObject* control = nullptr;
      for (std::uint32_t c = 0; controls && c < controls->Size() && !control; ++c) {
        auto* candidate = dynamic_cast<IMPObject*>(controls->GetByIndex(c));
        IBlockObject* object = candidate ? candidate->AsBO() : nullptr;
        if (object && (SameName(object->GetUniqueName(), controlToken) ||
                       SameName(Platform::FormatW(L"TFTCONTROL%u", object->GetID()), controlToken)))
          control = candidate;
      }
      // The view is refreshed once for each target that accepted the value. An unknown page, view
      // or control leaves control null, and the target is passed over.
      if (control && control->AsPM()->SetPropertyValue(path.c_str(), value) >= 0) view->Refresh();
    }
  }
}

void TKeyCarrierAssistant::OnPageColorChanged(std::uint32_t pageID, std::uint8_t colorIndex) {
  // The index is widened to 32 bits for the property value; the target property makes of it what
  // its type needs.
  ApplyPageValue(L"PAGE%u_CONTROL_COLORS", pageID, TQRBPropertyData(std::uint32_t{colorIndex}));
}

void TKeyCarrierAssistant::OnPageLabelChanged(std::uint32_t pageID, const std::wstring& text) {
  ApplyPageValue(L"PAGE%u_CONTROL_LABEL", pageID, TQRBPropertyData(text));
}

void TKeyCarrierAssistant::OnPageViewChanged(std::uint32_t pageID, IItemIDProvider* provider) {
  // A null provider is written as ID 0, so taking the view away reaches the controls like any
  // other change.
  ApplyPageValue(L"PAGE%u_CONTROL_VIEWS", pageID,
                 TQRBPropertyData(provider ? provider->GetID() : std::uint32_t{0}));
}

void TKeyCarrierAssistant::OnCenterViewChanged(std::uint32_t pageID, IItemIDProvider* provider) {
  ApplyPageValue(L"PAGE%u_CONTROL_CONTAINER_VIEW", pageID,
                 TQRBPropertyData(provider ? provider->GetID() : std::uint32_t{0}));
}

void TKeyCarrierAssistant::OnContainerTypeChanged(std::uint32_t pageID,
                                                  IItemIDProvider* provider) {
  ApplyPageValue(L"PAGE%u_CONTROL_CONTAINER_VIEWTYPE", pageID,
                 TQRBPropertyData(provider ? provider->GetID() : std::uint32_t{0}));
}

void TKeyCarrierAssistant::OnEncoderTypeChanged(std::uint32_t pageID, std::uint8_t encoder,
                                                IItemIDProvider* provider) {
  // A provider with a nonzero ID puts in the encoder; a null provider or ID 0 takes it away, so
  // one callback serves both directions.
  if (provider && provider->GetID() != 0) InsertEncoder(pageID, encoder, provider);
  else DeleteEncoder(pageID, encoder);
}

}  // namespace Mpd_ns
