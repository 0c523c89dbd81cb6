#pragma once
// The process-wide observer of block objects: the registry of root objects through which a UID
// is resolved anywhere in the application, the registry of live UID references that must learn
// when their targets go, and counts of destroyed objects.
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "Platform/Dispatcher.h"
#include "QRBData/BaseObject.h"
#include "QRBData/QrbClassBroker.h"

namespace Bo_ns {

class IUIDAuto;
class TUID;

struct TQRBDataObjectsProviderData {
  std::map<IBlockObject*, std::set<IUIDAuto*>> references;
  std::map<std::uint32_t, IBlockObject*> roots;
};

class TQRBDataObjectsProvider : public IQRBDataObjects {
 public:
  TQRBDataObjectsProvider();
  virtual ~TQRBDataObjectsProvider();
  TQRBDataObjectsProvider(const TQRBDataObjectsProvider&) = delete;
  TQRBDataObjectsProvider& operator=(const TQRBDataObjectsProvider&) = delete;

  // Enters (or removes) the reference under every object of its chain.
  bool RegisterReference(IUIDAuto* reference, bool add);
  void ObjectDestroyed(IBlockObject* object) override;
  void ObjectDeleted(IBlockObject* object) override;
  bool ObjectCreated(bool counted);
  // Objects that currently have live references.
  unsigned GetReferencedCount() const;
  bool RegisterRoot(IBlockObject* object, bool add);
  std::wstring GetStatistics() const;
  void ObjectIDChanged(IBlockObject* object, std::uint32_t oldID, std::uint32_t newID) override;
  // The first object on the UID's way of that class (and ID unless -1).
  bool FindReferencedObject(const TQRBClassID* classID, TUID* uid, IBlockObject*& object,
                            std::uint32_t id);

  IBlockObject* GetRoot(std::uint32_t id) const;
  std::int64_t GetDeletedCount() const;

 private:
  bool DropReferences(IBlockObject* object);
  Platform::LResult HandleMessage(std::uint32_t message, Platform::WParam wParam,
                                  Platform::LParam lParam);

  // Objects are destroyed, renumbered and referenced on any thread, and the look-up message
  // runs on the main one: every map and counter is read and changed under this lock. It is
  // recursive because dropping a reference unregisters it again through RegisterReference.
  mutable std::recursive_mutex lock_;
  TQRBDataObjectsProviderData* data_;
  Platform::Dispatcher::ReceiverId receiver_ = 0;
  std::int64_t created_ = 0;
  std::int64_t deleted_ = 0;
};

// Created on first use; null when its construction failed.
TQRBDataObjectsProvider* GetQRBDataObjectsProvider();
// The provider when it exists, without creating it.
TQRBDataObjectsProvider* FindQRBDataObjectsProvider();
void FreeQRBDataObjectsProvider();

// Makes the provider the observer of every block object; whether an observer is set.
bool InitQRBDataObjects();
bool DeinitQRBDataObjects();

}  // namespace Bo_ns
