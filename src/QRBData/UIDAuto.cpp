/*
 * Keeps a path to a target object together with the live objects found along it. SetUID stores
 * only a path, and Update resolves it into the chain and enters the reference with the provider;
 * SetObject does both for a given object. Clear withdraws the entry, empties chain and path, and
 * then calls the callback. Only the path is streamed.
 */
#include "QRBData/UIDAuto.h"

#include "QRBData/BlockFilter.h"
#include "QRBData/DataObjectsProvider.h"
#include "QRBData/ObjectRegistry.h"

namespace Bo_ns {

const wchar_t* const UIDAUTO_NO_OBJECT_CAPTION = L"<NO DataObject for UID-Item>";

namespace {

IQRBClass* CreateUIDAuto(IBlockObject* parent, TQRBClassInfo*&) { return new TUIDAuto(parent, 0); }

}  // namespace

void RegisterUIDAutoClass(TQRBClassBroker& broker) {
  if (!broker.IsRegistered(&ClassID_TUIDAuto))
    broker.Register(&ClassID_TUIDAuto, &CreateUIDAuto, "Bo_ns::TUIDAuto");
}

TUIDAuto::TUIDAuto(IBlockObject* parent, std::uint32_t id)
    : IQRBClass(&ClassID_TUIDAuto),
      TBlockObject(parent, id, false, 0),
      data_(new TUIDAutoData),
      path_(this, 0u) {}

// Takes just the path from the target; GetObject returns null until Update has run.
TUIDAuto::TUIDAuto(TBlockObject* target, IBlockObject* parent, std::uint32_t id)
    : IQRBClass(&ClassID_TUIDAuto),
      TBlockObject(parent, id, false, 0),
      data_(new TUIDAutoData),
      path_(target, this, 2) {}

TUIDAuto::TUIDAuto()
    : IQRBClass(&EmptyClassID),
      TBlockObject(nullptr, 0, false, 0),
      data_(new TUIDAutoData),
      path_(this, 0u) {}

TUIDAuto::~TUIDAuto() {
  // Must come before data_ is freed. The callback runs here too, so its data must still be alive.
  Clear();
  delete data_;
}

bool TUIDAuto::SetUID(IUID* uid) {
  auto* other = dynamic_cast<TUID*>(uid);
  if (!other) return false;
  // Also covers being handed its own path, which Clear would empty before the copy.
  if (*other == path_) return true;
  Clear();
  path_ = *other;
  return true;
}

void TUIDAuto::Clear() {
  Unregister();
  path_.Clear();
  if (data_->callback) data_->callback(this, data_->callbackData, 0);
}

IBlockObject* TUIDAuto::GetObject() {
  return data_->chain.empty() ? nullptr : data_->chain.back().object;
}

void TUIDAuto::SetObject(TBlockObject* object) {
  if (!object) return;
  object->GetUID(static_cast<IUID*>(&path_));
  // Sent before Update: during this call the path names the new target, while GetObject still
  // answers from the old chain.
  if (data_->callback) data_->callback(this, data_->callbackData, 1);
  Update();
}

void TUIDAuto::Update() {
  if (path_.Count() == 0) return;
  Unregister();
  TUID prefix;
  // <1 5 9> looks up <1>, <1 5> and <1 5 9>. A failed look-up still adds an item, keeping chain
  // and path parallel.
  for (std::uint32_t i = 0; i < path_.Count(); ++i) {
    prefix.Append(path_.At(i));
    TUIDAutoItem item;
    item.object = IBlockObject::GetObjectByUID(&prefix);
    item.value = item.object ? item.object->GetID() : 0;
    item.caption =
        item.object ? item.object->GetClassName() : std::wstring(UIDAUTO_NO_OBJECT_CAPTION);
    data_->chain.push_back(std::move(item));
  }
  Register();
}

void TUIDAuto::Register() {
  TQRBDataObjectsProvider* provider = FindQRBDataObjectsProvider();
  if (provider && !data_->chain.empty()) provider->RegisterReference(this, true);
}

void TUIDAuto::Unregister() {
  TQRBDataObjectsProvider* provider = FindQRBDataObjectsProvider();
  // A filled chain stands for an entered reference, so it is cleared only after this test.
  if (provider && !data_->chain.empty()) provider->RegisterReference(this, false);
  data_->chain.clear();
}

void TUIDAuto::SetCallback(TUIDAutoCallback code, void* data) {
  data_->callback = code;
  data_->callbackData = data;
}

void TUIDAuto::BeforeDoIO(TBlockFilter* filter) {
  if (!filter || filter->GetDirection() != BF_DIR_WRITE) return;
  // Resolved objects may have new IDs by now: if the second object of <1 5 9> has become 7, <1 7
  // 9> is written.
  for (std::uint32_t i = 0; i < path_.Count() && i < data_->chain.size(); ++i)
    if (IBlockObject* object = data_->chain[i].object) path_.SetAt(i, object->GetID());
}

void TUIDAuto::DoIOObject(TBlockFilter* filter) { path_.DoIOObject(filter); }

}  // namespace Bo_ns
