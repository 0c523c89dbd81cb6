/*
 * Keeps one vector of static ID providers per ID-type key and brings it in line with a list of
 * values. LoadProviders takes the list from the caller or from the hardware database, compares it
 * with the IDs the project's register already knows, then refreshes, adds or deletes providers of
 * this collection. GetProviders hands out the resulting vector.
 */
#include "QRBMPData/Global/IDProviderCollection.h"

#include <unordered_map>
#include <unordered_set>

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPIDProvider.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

TIDProviderCollection::TIDProviderCollection(Bo_ns::IBlockObject* parent, IMPProject* project,
                                             std::uint32_t id)
    : TMPObject(parent, id, 0, 0), owner_(project) {
  SetOwningProject(project);
}

// The providers go before the collection: each unregisters its ID from the project's register.
TIDProviderCollection::~TIDProviderCollection() { vectors_.clear(); }

Bo_ns::IItemRegister* TIDProviderCollection::Register() {
  return owner_ ? owner_->AsIR() : nullptr;
}

// Uses find because operator[] would leave an empty slot behind for a key that was never loaded.
TMPObjectVec* TIDProviderCollection::GetProviders(std::uint32_t key) {
  auto it = vectors_.find(key);
  return it == vectors_.end() ? nullptr : it->second.get();
}

void TIDProviderCollection::LoadProviders(const std::wstring& listKey, const std::wstring& typeName,
                                          Bo_ns::TObjectsList* entries) {
  Bo_ns::TObjectsList read(nullptr, L"IDDPRV_LdPrvs_Tmp");
  Bo_ns::TObjectsList oldIDs(nullptr, L"IDDPRV_LdPrvs_OldIDs");
  Bo_ns::TQRBClassBroker* broker = Bo_ns::FindQRBClassBroker();
  auto* definition =
      broker ? dynamic_cast<Bo_ns::IQRBItemIDDef*>(broker->FindTypeDef(typeName)) : nullptr;
  Bo_ns::TObjectIDSchema* schema = definition ? definition->GetSchema() : nullptr;
  // Without a schema nothing is touched, and providers from an earlier load stay.
  if (!schema) return;
  Hwinfo_ns::IHWInfoDB* database = GetModelHWInfoDB();
  std::uint32_t key = static_cast<std::uint32_t>(schema->key);
  // A schema without a key of its own is filed under the hash of the list's name.
  if (key == 0) key = database ? database->GetStringHash(listKey) : 0;
  Bo_ns::IItemRegister* reg = Register();
  if (!entries) {
    if (database) database->ListKeyTerms(listKey, read, nullptr);
    entries = &read;
  }
  // A snapshot of the IDs registered for the schema, taken before this call inserts its own.
  if (reg) reg->ListProviders(schema, oldIDs);
  std::unordered_set<std::uint32_t> provided(2 * (oldIDs.Count() + entries->Count()));
  for (std::uint32_t i = 0; i < oldIDs.Count(); ++i)
    provided.insert(static_cast<std::uint32_t>(oldIDs.GetItemConst(i).GetValue()));

  std::unique_ptr<TMPObjectVec>& slot = vectors_[key];
  if (!slot) slot = std::make_unique<TMPObjectVec>(&CLSID_TMPIDProvider, this, key, L"Vector", 0);
  TMPObjectVec& vector = *slot;
  // The vector's providers by ID, looked up once for the whole list.
  std::unordered_map<std::uint32_t, TMPIDProvider*> own(2 * (vector.Size() + entries->Count()));
  for (std::uint32_t i = 0; i < vector.Size(); ++i)
    if (auto* provider = dynamic_cast<TMPIDProvider*>(vector.GetByIndex(i)))
      own.emplace(provider->GetID(), provider);
  std::unordered_set<std::uint32_t> listed(2 * entries->Count());
  for (std::uint32_t i = 0; i < entries->Count(); ++i) {
    const Bo_ns::TListObject& entry = entries->GetItemConst(i);
    const auto value = static_cast<std::uint32_t>(entry.GetValue());
    listed.insert(value);
    // With this vector's IDs 1, 2 and 3 registered and a list of 2, 3 and 4, the entries 2 and 3
    // are refreshed, 4 gets a provider and 1 is deleted below. A registered ID that is not in this
    // vector is left alone. A value listed twice gets one provider, since the first pass adds it
    // to provided.
    if (provided.count(value)) {
      if (auto found = own.find(value); found != own.end()) found->second->Refresh();
      continue;
    }
    // An entry's caption names its class definition and its text in the database. Database
    // terms stand behind the entries read here; only given entries carry project objects.
    const std::wstring caption = entry.GetCaption();
    IMPObject* object = entries == &read ? nullptr : entry.GetMPObject();
    auto* provider =
        entries == &read
            ? new TMPIDProvider(&vector, caption.c_str(), value, reg, listKey, schema, object)
            : new TMPIDProvider(&vector, caption.c_str(), value, reg, schema, object);
    vector.InsertElem(static_cast<std::uint32_t>(-1), provider, true);
    provided.insert(value);
    own.emplace(value, provider);
  }
  // Walks the snapshot, so deleting from the vector does not disturb the loop. Only providers
  // found in own are removed; an empty list removes those of them whose IDs were registered.
  for (std::uint32_t i = 0; i < oldIDs.Count(); ++i) {
    const auto value = static_cast<std::uint32_t>(oldIDs.GetItemConst(i).GetValue());
    if (listed.count(value)) continue;
    if (auto found = own.find(value); found != own.end())
      vector.DeleteObject(found->second->AsBO());
  }
}

}  // namespace Mpd_ns
