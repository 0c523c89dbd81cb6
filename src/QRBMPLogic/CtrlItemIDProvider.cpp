/*
 * Lists the item-ID providers that a project's register holds for one object, and answers how the
 * rows look and what a drag of them carries. GetContextFromMaster takes the object from the
 * master's first selected element. InitContext then resolves the register and the definition from
 * it, and FillChildList reads both, so it lists nothing until object, register and definition are
 * all set. The text, enabled and visible queries hold no state per row: they find the provider and
 * the properties again from the element they are given.
 */
#include "QRBMPLogic/CtrlItemIDProvider.h"

#include <algorithm>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/IQRBApp.h"

namespace Qrbobjedit {

namespace {

// The provider part of a row object; null when it is none.
Bo_ns::IItemIDProvider* IIPProviderOf(Bo_ns::IQRBEditObject* element) {
  auto* providing = dynamic_cast<Bo_ns::IItemIDProviding*>(element);
  return providing ? providing->GetItemIDProvider() : nullptr;
}

Bo_ns::IQRBPropertyManager* IIPPropertiesOf(Bo_ns::IQRBEditObject* element) {
  return dynamic_cast<Bo_ns::IQRBPropertyManager*>(element);
}

// A property read as a number, 0 when the manager does not have it.
std::uint32_t IIPNumber(Bo_ns::IQRBPropertyManager* manager, const wchar_t* name) {
  return manager && manager->HasProperty(name, false) ? manager->GetPropertyUInt32(name) : 0;
}

}  // namespace

TCtrlItemIDProvider::TCtrlItemIDProvider(IQRBEC_Container* container, TQRBEditCtrlInitItemIDProvider* init)
    : TQRBEditControllerBase(container, init) {
  if (init) {
    definitionName_ = init->definitionName;
    // The count is capped by the names supplied: a columnCount of 3 with two names gives two
    // columns, so the copy cannot run past the vector.
    const std::size_t count = std::min<std::size_t>(init->columnCount, init->columnProperties.size());
    columns_.assign(init->columnProperties.begin(), init->columnProperties.begin() + count);
  }
  SetSupportedActions(TECActionIDs{54});
}

TCtrlItemIDProvider::~TCtrlItemIDProvider() = default;

bool TCtrlItemIDProvider::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject*) { return actionID == 54; }

// A column counts as a property column when it has a name in columns_ and the element has a
// provider. With two columns, column 2 or -1 falls through to the element's name.
std::wstring TCtrlItemIDProvider::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  if (!element) return std::wstring();
  if (column >= 0 && static_cast<std::size_t>(column) < columns_.size() && IIPProviderOf(element)) {
    Bo_ns::IQRBPropertyManager* manager = IIPPropertiesOf(element);
    const std::wstring& name = columns_[static_cast<std::size_t>(column)];
    if (manager && manager->HasProperty(name.c_str(), false)) return manager->GetPropertyValueText(name.c_str(), 0, L"");
    // A property the row lacks leaves its cell blank, except in column 0, which shows the name so
    // that the row stays recognisable.
    return column == 0 ? element->GetName() : std::wstring();
  }
  return element->GetName();
}

// A missing "ItemStatus" reads 0 and so counts as enabled, while an element without a provider is
// disabled.
bool TCtrlItemIDProvider::IsElementEnabled(Bo_ns::IQRBEditObject* element) {
  return IIPProviderOf(element) && IIPNumber(IIPPropertiesOf(element), L"ItemStatus") == 0;
}

bool TCtrlItemIDProvider::IsElementVisible(Bo_ns::IQRBEditObject* element) {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  // From mode 1 on, elements without a provider are visible too, because this return comes before
  // the provider test.
  if (app && app->GetQRBMode() >= 1) return true;
  return IIPProviderOf(element) && IIPNumber(IIPPropertiesOf(element), L"QRBHidden") == 0;
}

void TCtrlItemIDProvider::DoOnDragStart(TQRBEditCtrlDragObject* drag) {
  if (!drag) return;
  Bo_ns::TObjectIDSchema* schema = definition_ ? definition_->GetSchema() : nullptr;
  // The schema's number tells the kind of ID (31 the TFT element types).
  drag->SetParam(L"IDSchemaType", static_cast<std::uint32_t>(schema ? schema->key : 0));
}

// Returns whether the object or its property hash changed. Register and definition are looked up
// again just in that case, so an unchanged context keeps the pointers it has.
bool TCtrlItemIDProvider::InitContext(TQRBEditControllerBase*) {
  auto* object = dynamic_cast<Mpd_ns::IMPObject*>(GetContext());
  const bool objectChanged = object != contextObject_;
  contextObject_ = object;
  const std::uint32_t signature = object && object->AsPM() ? object->AsPM()->GetHash(0) : 0;
  const bool signatureChanged = signature != signature_;
  signature_ = signature;
  if (objectChanged || signatureChanged) {
    Mpd_ns::IMPProject* project = object ? object->GetProject() : nullptr;
    register_ = project ? project->AsIR() : nullptr;
    Bo_ns::TQRBClassBroker* broker = Bo_ns::FindQRBClassBroker();
    definition_ = broker ? dynamic_cast<Bo_ns::IQRBItemIDDef*>(broker->FindTypeDef(definitionName_)) : nullptr;
  }
  return objectChanged || signatureChanged;
}

// Refuses controllers other than the context master. With nothing usable selected it still returns
// true and sets out to null, which empties the context.
bool TCtrlItemIDProvider::GetContextFromMaster(TQRBEditControllerBase* controller, Bo_ns::IBlockObject*& out) {
  if (!controller || controller != GetContextMaster()) return false;
  Bo_ns::IQRBEditObject* first = controller->GetFirstSelected();
  out = dynamic_cast<Bo_ns::IBlockObject*>(first);
  return true;
}

void TCtrlItemIDProvider::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject*, std::uint16_t) {
  if (!list || !register_ || !definition_ || !contextObject_) return;
  Bo_ns::TObjectsList entries;
  register_->FilterObjectProviderIDs(dynamic_cast<Bo_ns::IQRBClass*>(contextObject_), definition_, entries);
  for (std::uint32_t i = 0; i < entries.Count(); ++i) {
    Bo_ns::IQRBClass* entry = entries.GetItem(i).GetQRBClass();
    auto* provider = dynamic_cast<Bo_ns::IItemIDProvider*>(entry);
    // A register entry may be a provider itself or hand one out; entries that do neither are
    // skipped.
    if (!provider)
      if (auto* providing = dynamic_cast<Bo_ns::IItemIDProviding*>(entry)) provider = providing->GetItemIDProvider();
    if (!provider) continue;
    // The row needs a project object with an edit object: the entry is tried first, then the
    // provider's class, then its owner.
    auto* object = dynamic_cast<Mpd_ns::IMPObject*>(entry);
    if (!object) object = dynamic_cast<Mpd_ns::IMPObject*>(provider->AsClass());
    if (!object) object = dynamic_cast<Mpd_ns::IMPObject*>(provider->GetOwner());
    if (!object || !object->AsEO()) continue;
    list->Add(Bo_ns::TListObject(object->AsEO(), static_cast<std::int32_t>(object->AsBO()->GetID()), L""));
  }
}

}  // namespace Qrbobjedit
