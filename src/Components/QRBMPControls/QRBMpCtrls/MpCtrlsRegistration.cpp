#include "Components/QRBMPControls/QRBMpCtrls/MpCtrlsRegistration.h"

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBMPData/Project/MPObjectIntf.h"

namespace Mp_ctrls {

namespace {

// Makes the object with its broker constructor and gives it its class's own ID.
template <typename T>
Bo_ns::IQRBClass* CreateNode(Bo_ns::IBlockObject* parent, const Bo_ns::TQRBClassID& classID) {
  auto* node = new T(parent);
  node->SetClassInfo(&classID);
  return node;
}

Bo_ns::IQRBClass* CreateHWPartData(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) {
  return CreateNode<TCtrlHWPartData>(parent, CLSID_TCtrlHWPartData);
}
Bo_ns::IQRBClass* CreateIOUnitBrowseData(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) {
  return CreateNode<TCtrlIOUnitBrowseData>(parent, CLSID_TCtrlIOUnitBrowseData);
}
Bo_ns::IQRBClass* CreatePortNodeData(Bo_ns::IBlockObject*, Bo_ns::TQRBClassInfo*&) {
  auto* node = new TCtrlPortNodeData();
  node->SetClassInfo(&CLSID_TCtrlPortNodeData);
  return node;
}

// A new object of the class made by the class broker, with the source's fields.
Bo_ns::IQRBClass* CloneThroughBroker(Bo_ns::IQRBClass* source, const Bo_ns::TQRBClassID& classID) {
  Bo_ns::TQRBClassBroker* broker = Bo_ns::FindQRBClassBroker();
  if (!broker || !broker->IsRegistered(&classID)) return nullptr;
  Bo_ns::TQRBClassInfo* info = source->GetClassInfo();
  Bo_ns::IQRBClass* copy = broker->Create(&classID, nullptr, info, false);
  if (copy) copy->Assign(source);
  return copy;
}

}  // namespace

// ---- TCtrlHWPartData

TCtrlHWPartData::TCtrlHWPartData(Bo_ns::IBlockObject*) : Bo_ns::IQRBClass(&CLSID_TCtrlHWPartData) {}

bool TCtrlHWPartData::AssignFrom(Bo_ns::IQRBEditObject* other) {
  auto* part = dynamic_cast<TCtrlHWPartData*>(other);
  if (!part) return false;
  if (part == this) return true;
  caption = part->caption;
  name = part->name;
  text = part->text;
  partID = part->partID;
  partValue = part->partValue;
  itemStatus = part->itemStatus;
  partDef = part->partDef;
  treeKey = part->treeKey;
  return true;
}

bool TCtrlHWPartData::Assign(Bo_ns::IQRBClass* other) {
  return AssignFrom(dynamic_cast<Bo_ns::IQRBEditObject*>(other));
}

Bo_ns::IQRBClass* TCtrlHWPartData::Clone() { return CloneThroughBroker(this, CLSID_TCtrlHWPartData); }

bool TCtrlHWPartData::IsSameObject(Bo_ns::IQRBEditObject* other) {
  auto* part = dynamic_cast<TCtrlHWPartData*>(other);
  if (!part) return Bo_ns::TQRBEditObject::IsSameObject(other);
  if (part->treeKey != treeKey) return false;
  if (!part->partDef) return part->name == name;
  return part->partDef == partDef && part->partValue == partValue && part->itemStatus == itemStatus;
}

// ---- TCtrlIOUnitBrowseData

TCtrlIOUnitBrowseData::TCtrlIOUnitBrowseData(Bo_ns::IBlockObject*) : Mpd_ns::TBUnitItemIdent() {
  SetClassInfo(&CLSID_TCtrlIOUnitBrowseData);
}

TCtrlIOUnitBrowseData::~TCtrlIOUnitBrowseData() { ReleaseRefObject(); }

bool TCtrlIOUnitBrowseData::AssignFrom(Bo_ns::IQRBEditObject* other) {
  auto* data = dynamic_cast<TCtrlIOUnitBrowseData*>(other);
  if (!data) return false;
  if (data == this) return true;
  Mpd_ns::TBUnitItemIdent::AssignFrom(data);
  word1 = data->word1;
  portIdent = data->portIdent;
  block = data->block;
  texts = data->texts;
  word2 = data->word2;
  flag = data->flag;
  model_ = data->model_;
  return true;
}

bool TCtrlIOUnitBrowseData::Assign(Bo_ns::IQRBClass* other) {
  return AssignFrom(dynamic_cast<Bo_ns::IQRBEditObject*>(other));
}

Bo_ns::IQRBClass* TCtrlIOUnitBrowseData::Clone() {
  if (Bo_ns::IQRBClass* copy = CloneThroughBroker(this, CLSID_TCtrlIOUnitBrowseData)) return copy;
  // A broker that does not know the class (another application object of the process made it
  // anew) makes no copy: the copy is made here, so that a row held under a controller's GUI lock
  // is found again.
  auto* copy = new TCtrlIOUnitBrowseData(nullptr);
  copy->AssignFrom(this);
  return copy;
}

void TCtrlIOUnitBrowseData::SetModelObject(Mpd_ns::IMPObject* object) {
  model_ = Bo_ns::TListObject();
  if (object) model_.SetEditObject(object->AsEO(), false);
}

Mpd_ns::IMPObject* TCtrlIOUnitBrowseData::GetModelObject() const {
  return dynamic_cast<Mpd_ns::IMPObject*>(model_.TryGetEditObject());
}

Mpd_ns::IQRBTaggableObject* TCtrlIOUnitBrowseData::Taggable() const {
  Mpd_ns::IMPObject* object = GetModelObject();
  return object ? object->AsTO() : nullptr;
}

Bo_ns::IObjectTag* TCtrlIOUnitBrowseData::AssignObjectTag(bool create) {
  Mpd_ns::IQRBTaggableObject* taggable = Taggable();
  return taggable ? taggable->AssignObjectTag(create) : nullptr;
}
bool TCtrlIOUnitBrowseData::RemoveEmptyObjectTag() {
  Mpd_ns::IQRBTaggableObject* taggable = Taggable();
  return taggable && taggable->RemoveEmptyObjectTag();
}
bool TCtrlIOUnitBrowseData::CanBeTagged() {
  Mpd_ns::IQRBTaggableObject* taggable = Taggable();
  return taggable && taggable->CanBeTagged();
}
bool TCtrlIOUnitBrowseData::HasObjectTag() {
  Mpd_ns::IQRBTaggableObject* taggable = Taggable();
  return taggable && taggable->HasObjectTag();
}
bool TCtrlIOUnitBrowseData::RemoveObjectTag() {
  Mpd_ns::IQRBTaggableObject* taggable = Taggable();
  return taggable && taggable->RemoveObjectTag();
}

// ---- the start-up step

void RegisterMpCtrlsClasses() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  if (Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker()) {
    broker->Register(&CLSID_TCtrlHWPartData, &CreateHWPartData, "Mp_ctrls::TCtrlHWPartData");
    broker->Register(&CLSID_TCtrlIOUnitBrowseData, &CreateIOUnitBrowseData, "Mp_ctrls::TCtrlIOUnitBrowseData");
    broker->Register(&CLSID_TCtrlPortNodeData, &CreatePortNodeData, "Mp_ctrls::TCtrlPortNodeData");
  }
  // The type map in its order: the control types from the class pointer to the UID (with the
  // string object the class pointers store into), then the model's ID types. Each registry
  // keeps the first description of a type.
  Qrb_ctrls::RegisterControlTypes();
  Qrbobjedit::RegisterModelParamTypes();
}

}  // namespace Mp_ctrls
