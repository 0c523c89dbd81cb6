/*
 * Implements a model object that carries an item ID: it owns the ID provider which other objects
 * refer to, and it keeps a label and properties from an XML definition. Construction registers the
 * "Label" property first and then fills it, from the hardware database or from a given text. A
 * refresh asks for the definition again and, for list entries, the label too. Reading and writing
 * cover the properties alone.
 */
#include "QRBMPData/Project/MPIDProvider.h"

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/VarStringDef.h"
#include "QRBMPData/Project/MPHWDB.h"

namespace Mpd_ns {

using namespace Bo_ns;

const TQRBClassID CLSID_TMPIDProvider =
    MakeClassID(0x87CA0F43, 0xA575, 0x46D1, {0x90, 0x44, 0xDD, 0x0C, 0x14, 0x6D, 0x4E, 0x19});

namespace {

// The schema of providers the class factory makes before they are given one.
TObjectIDSchema& DefaultSchema() {
  // Built on first use, so a provider made while other globals are still being initialised finds
  // it ready.
  static TObjectIDSchema schema(L"MPIDProvider", 0, 0, 0xFFFFFFFFu, 0, L"", 0, 0, nullptr, nullptr);
  return schema;
}

ttyp_u& LabelType() {
  static ttyp_u type(&VarString2ClassID, MakeVarStringParams(L"", 250, 0, nullptr));
  return type;
}

}  // namespace

TMPIDProvider::TMPIDProvider(IBlockObject* parent)
    : TMPObject(parent, 0, 0, 0),
      provider_(std::make_unique<TItemIDProvider>(0u, nullptr, &DefaultSchema())) {}

TMPIDProvider::TMPIDProvider(IBlockObject* parent, const wchar_t* definitionName, std::uint32_t id,
                             IItemRegister* reg, TObjectIDSchema* schema, IMPObject* owner)
    : TMPObject(parent, id, 0, 0),
      provider_(std::make_unique<TItemIDProvider>(static_cast<IBlockObject*>(this), nullptr, reg,
                                                  schema, nullptr)),
      owner_(owner) {
  // GetLabel prefers this property, so it has to exist before the label is set.
  RegisterLabel();
  const std::wstring name = definitionName ? definitionName : L"";
  SetClassDefName(name);
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  // Without a database the definition name itself serves as the label.
  SetLabel(database ? database->GetText(name) : name);
  provider_->MarkIDAssigned();
}

TMPIDProvider::TMPIDProvider(IBlockObject* parent, const wchar_t* definitionName, std::uint32_t id,
                             IItemRegister* reg, const std::wstring& listKey,
                             TObjectIDSchema* schema, IMPObject* owner)
    : TMPIDProvider(parent, definitionName, id, reg, schema, owner) {
  // Set last, after the delegated constructor has stored the label; a non-empty key is what makes
  // Refresh read the label again.
  listKey_ = listKey;
}

TMPIDProvider::TMPIDProvider(IBlockObject* parent, const std::wstring& label, std::uint32_t id,
                             IItemRegister* reg, TObjectIDSchema* schema, IMPObject* owner)
    : TMPObject(parent, id, 0, 0),
      provider_(std::make_unique<TItemIDProvider>(static_cast<IBlockObject*>(this), nullptr, reg,
                                                  schema, nullptr)),
      owner_(owner) {
  RegisterLabel();
  SetLabel(label);
  provider_->MarkIDAssigned();
}

TMPIDProvider::~TMPIDProvider() {
  // The provider was built with this object as its parent, so it goes while the object and its
  // properties are still whole.
  provider_.reset();
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

void TMPIDProvider::RegisterLabel() {
  TQRBPropertyInfoTypesEx description(L"Label", &LabelType(), &tstorValue, &taccReadWrite,
                                      &tpresPlain);
  AddProperty(description, PROP_GROUP_FIXED_NAME);
}

IBaseDevice* TMPIDProvider::GetDevice() { return owner_ ? owner_->GetDevice() : nullptr; }

// The factory's form registers no "Label", so it ends at the base's label.
TBVarString2* TMPIDProvider::GetLabel() {
  if (auto* label = dynamic_cast<TBVarString2*>(GetPropertyObject(L"Label"))) return label;
  return TMPObject::GetLabel();
}

// Reports success even when the lookup finds nothing to rebuild.
bool TMPIDProvider::DoHWInfoUpdate(std::uint32_t, std::uint32_t) {
  if (LookupClassDef(false)) InitXMLProperties(GetInitMode());
  return true;
}

void TMPIDProvider::Refresh() {
  if (LookupClassDef(true)) InitXMLProperties(GetInitMode());
  if (listKey_.empty()) return;
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  const std::wstring name = GetClassDefName(false);
  if (!database || name.empty()) return;
  const std::wstring label = database->GetText(name);
  Bo_ns::TBVarString2* current = GetLabel();
  // An unchanged text is not set again.
  if (!current || current->GetText() != label) SetLabel(label);
}

void TMPIDProvider::DoIOObject(TBlockFilter* filter) { DoIOProperties(filter, this); }

IQRBXMLDefinitionProvider* TMPIDProvider::GetXMLDefBuffer() {
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  return database ? database->GetXMLDefinitionProvider() : nullptr;
}

IItemIDProvider* TMPIDProvider::GetItemIDProvider() { return provider_.get(); }

}  // namespace Mpd_ns
