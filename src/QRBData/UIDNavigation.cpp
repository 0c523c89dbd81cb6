// The block-object operations that build a UID, resolve it below an object or anywhere in the
// application, and add, update and delete objects addressed by UID.
#include <typeinfo>

#include "Platform/Dispatcher.h"
#include "Platform/Streams.h"
#include "QRBData/BOVector.h"
#include "QRBData/BlockObject.h"
#include "QRBData/UID.h"
#include "QRBUtil/InfoFormatter.h"

namespace Bo_ns {

namespace {

// Lets the failure messages below print a UID that may be null.
std::wstring UIDText(TUID* uid) { return uid ? uid->GetAsText() : std::wstring(L"<NO UID>"); }

}  // namespace

// Climbs to the root first and appends on the way back, so the root's ID comes first: object 9 in
// 5 in root 1 gives <1 5 9>. Every level clears the path, which loses nothing because all the
// clearing happens before the first Append. A parent that is no TBlockObject ends the climb, and
// the path then starts below it.
bool TBlockObject::GetUID(IUID* uid) {
  auto* path = dynamic_cast<TUID*>(uid);
  if (!path) return false;
  path->Clear();
  if (auto* parent = dynamic_cast<TBlockObject*>(GetParent())) parent->GetUID(path);
  path->Append(GetID());
  return true;
}

bool TBlockObject::GetUIDAsTUID(TUID* uid) { return uid && GetUID(static_cast<IUID*>(uid)); }

// The path is read relative to this object and must begin with its own ID: on object 5, <5>
// returns the object itself and <5 9> its child 9. A path that leads nowhere returns null
// silently; the message is printed only when an exception was thrown on the way.
IBlockObject* TBlockObject::GetByUID(TUID* uid) {
  try {
    if (!uid || uid->Count() == 0) return nullptr;
    if (uid->At(0) != GetID()) return nullptr;
    IBlockObject* current = this;
    for (std::uint32_t i = 1; i < uid->Count() && current; ++i)
      current = current->GetChildByID(uid->At(i));
    return current;
  } catch (...) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x2002, L"TBlockObject::GetByUID failed: Object with UID %s not found!",
        UIDText(uid).c_str());
    return nullptr;
  }
}

IBlockObject* IBlockObject::GetObjectByUID(IUID* uid) {
  auto* path = dynamic_cast<TUID*>(uid);
  if (!path || path->Count() == 0) return nullptr;
  // Lives on the stack for the duration of SendMessage, so whoever answers must fill in the result
  // before returning and must not keep the address.
  TUIDRequest request;
  request.uid = path;
  Platform::Dispatcher& dispatcher = Platform::Dispatcher::Instance();
  Platform::LResult answered = 0;
  if (dispatcher.HasReceiver(QRB_MSG_UID_REQUEST))
    answered = dispatcher.SendMessage(QRB_MSG_UID_REQUEST,
                                      reinterpret_cast<Platform::WParam>(&request), 0);
  // A zero answer, which also stands for having no receiver, counts as not found.
  if (answered) return request.result;
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      0x2003, L"IBlockObject::GetObjectByUID failed: Object with UID %s not found in Application!",
      path->GetAsText().c_str());
  return nullptr;
}

// The UID names the list that takes the new element, not the element itself.
IBlockObject* TBlockObject::AddByUID(TUID* uid) {
  if (auto* vector = dynamic_cast<TBOBaseVector*>(GetByUID(uid))) return AddByParent(vector);
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      0x2002,
      L"TBlockObject::AddByUID failed: Object with UID %s not found or not an TBOBaseVector",
      UIDText(uid).c_str());
  return nullptr;
}

IBlockObject* TBlockObject::AddByParent(TBOBaseVector* vector) {
  if (!vector) return nullptr;
  // Inserted before an ID is chosen, because the ID limit depends on the binary format that the
  // new element reports.
  IBlockObject* element = vector->InsertNew(-1);
  if (!element) return nullptr;
  const std::uint8_t format = element->GetBinaryFormat();
  // Formats of 3 and above use the limit of entry 2, which keeps the index inside the table.
  const std::uint32_t upper = BO_MAX_ID_BY_FORMAT[format < 3 ? format : 2];
  const std::uint32_t newID = vector->GetHighestUniqueID(1, upper);
  // The limit itself is not handed out: reaching it means that no ID is left, and the insertion is
  // taken back below. The ID is set before InitAfterAdd so that the initialisation already sees
  // it.
  if (newID < upper) {
    element->SetID(newID, 0);
    element->InitAfterAdd();
    return element;
  }
  vector->Delete(-1);
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      0x2002,
      L"TBlockObject::AddByParent failed: Tried to insert more objects than IDs are available. "
      L"(Parent ID %d, Class: %s)",
      static_cast<int>(vector->GetID()), vector->GetClassName().c_str());
  return nullptr;
}

// Reads the stream into the object that the UID names. If that is missing but the rest of the path
// leads to a list, a new element is inserted there and read instead. The result is null when there
// is neither target nor list, or when the read fails.
IBlockObject* TBlockObject::UpdateByUIDFromStream(TUID* uid, Platform::Stream* stream,
                                                  const TBlockFilterVersion* versions) {
  if (!uid || !stream) return nullptr;
  IBlockObject* target = GetByUID(uid);
  IBOBaseVector* createdIn = nullptr;
  if (!target && uid->Count() > 0) {
    // Shortened for the parent look-up and restored below, so the caller gets its UID back
    // unchanged. With a single ID the rest is empty, GetByUID returns null and nothing is
    // inserted.
    const std::uint32_t last = uid->PopBack();
    if (auto* vector = dynamic_cast<IBOBaseVector*>(GetByUID(uid))) {
      target = vector->InsertNew(-1);
      if (target) createdIn = vector;
    }
    uid->Append(last);
  }
  auto* object = dynamic_cast<TBlockObject*>(target);
  if (!object) return nullptr;
  IBlockObject* parent = object->GetNotifyParent() ? object->GetParent() : nullptr;
  if (parent) parent->NotifyChanging(object);
  if (!object->FromBinaryStream(stream, false, versions, 0)) {
    // A new element that could not be read would stay behind as an empty object.
    if (createdIn) createdIn->DeleteObject(object);
    return nullptr;
  }
  if (parent) parent->NotifyChanged(object);
  return object;
}

// Copies the source by way of a stream, either onto this object or, if this is a list, onto the
// element with the source's ID, which is added when missing. For list 5 and source 9 the path is
// <5 9>; it starts with this object's ID because GetByUID demands that.
IBlockObject* TBlockObject::UpdateOrAddObject(IBlockObject* source,
                                              const TBlockFilterVersion* versions) {
  auto* from = dynamic_cast<TBlockObject*>(source);
  if (!from) return nullptr;
  TUID uid;
  uid.Append(GetID());
  Platform::MemoryStream stream;
  // Saved before a case is chosen, so a source that cannot be written changes nothing here.
  if (!from->ToBinaryStream(&stream, versions != nullptr, nullptr)) return nullptr;
  // Writing leaves the position at the end, and the read has to start at the beginning.
  stream.Seek(0, Platform::SeekOrigin::Begin);
  // typeid compares the exact classes, so a source of a derived class does not count as the same
  // object even under the same ID.
  if (from->GetID() == GetID() && typeid(*from) == typeid(*this))
    return UpdateByUIDFromStream(&uid, &stream, versions);
  if (dynamic_cast<TBOBaseVector*>(this)) {
    uid.Append(from->GetID());
    return UpdateByUIDFromStream(&uid, &stream, versions);
  }
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      0x2002, L"Failed to update or add object(%s) with uid(%s) from object(%s) with id(%u)",
      GetClassName().c_str(), uid.GetAsText().c_str(), from->GetClassName().c_str(), from->GetID());
  return nullptr;
}

bool TBlockObject::DeleteByUID(TUID* uid) {
  if (!uid || uid->Count() == 0) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x2002, L"TBlockObject::DeleteByUID failed: UID %s too short", UIDText(uid).c_str());
    return false;
  }
  // The shortened path finds the list and is what the messages below print as the parent; the ID
  // is put back at the end on success and failure alike. A path of one ID leaves nothing to look
  // up, so this object cannot delete itself this way.
  const std::uint32_t last = uid->PopBack();
  bool deleted = false;
  IBlockObject* parentObject = GetByUID(uid);
  auto* vector = dynamic_cast<IBOBaseVector*>(parentObject);
  if (!vector) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x2002,
                                             L"TBlockObject::DeleteByUID failed: Parent of object "
                                             L"(UID %s) not found or not a TBOBaseVector",
                                             uid->GetAsText().c_str());
  } else if (IBlockObject* element = vector->GetByID(last); !element) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x2002,
                                             L"TBlockObject::DeleteByUID failed: Object with ID %d "
                                             L"not found in TBOBaseVector with UID %s",
                                             static_cast<int>(last), uid->GetAsText().c_str());
  } else {
    element->BeforeDeleteByUID();
    // Fetched before the deletion, because the element must not be used after it and the owner
    // still has to be told of the change.
    IBlockObject* owner = element->GetParent();
    if (owner) owner->NotifyChanging(owner);
    vector->DeleteObject(element);
    if (owner) owner->NotifyChanged(owner);
    deleted = true;
  }
  uid->Append(last);
  return deleted;
}

IBlockObject* FindParentByClassID(IBlockObject* object, const TQRBClassID* classID) {
  if (!object || !classID) return nullptr;
  for (IBlockObject* current = object->GetParent(); current; current = current->GetParent()) {
    auto* cls = dynamic_cast<IQRBClass*>(current);
    // An ancestor that is no IQRBClass ends the search, even if a match lies further up; one
    // without class information is merely passed over.
    if (!cls) return nullptr;
    const TQRBClassInfo* info = cls->GetClassInfo();
    if (info && info->GetClassID() && *info->GetClassID() == *classID) return current;
  }
  return nullptr;
}

}  // namespace Bo_ns
