#include "QRBInstaller/FileDB.h"

#include "QRBData/AnalyseFilter.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/QRBDataTImpl.h"

namespace Bo_ns {
template class TBaseObjectVector<IBlockObject>;
}

namespace Filedb {

namespace {

Bo_ns::IQRBClass* CreateFileDB(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) {
  return new TQRBFileDBManager(parent, 0, nullptr, nullptr, nullptr);
}

}  // namespace

Bo_ns::TObjectIDSchema* GetFileItemSchema() {
  static Bo_ns::TObjectIDSchema schema(L"FileItem", 127, 1, 0xFFF0, 0, L"(None)", 0xFFFE, 3,
                                       Bo_ns::GetUIntConverter(), nullptr);
  return &schema;
}

Bo_ns::TObjectIDSchema* GetFileDBSchema() {
  static Bo_ns::TObjectIDSchema schema(L"FileDB", 126, 2, 4, 0, L"(None)", 0xFFFE, 0,
                                       Bo_ns::GetUIntConverter(), nullptr);
  return &schema;
}

TQRBFileDBManager::TQRBFileDBManager(Bo_ns::IBlockObject* parent, std::uint32_t id,
                                     Bo_ns::IItemRegister* itemRegister, Bo_ns::IIDSpace* idSource,
                                     const Bo_ns::TQRBClassID* elemClassID)
    : Bo_ns::IQRBClass(&ClassID_TQRBFileDBManager),
      TBlockObject(parent, id, false, 0),
      itemRegister_(itemRegister),
      provider_(
          new Bo_ns::TItemIDProvider(this, nullptr, itemRegister, GetFileDBSchema(), idSource)),
      files_(elemClassID, this, 2, L"FileItem", 0) {}

TQRBFileDBManager::~TQRBFileDBManager() {
  files_.Clear();
  delete provider_;
}

void TQRBFileDBManager::DoIOObject(Bo_ns::TBlockFilter* filter) {
  Bo_ns::TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOUInt32(L"LastChange", &lastChange_);
  EndIO(values);
  if (filter->GetFlags() & Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN) return;
  Bo_ns::IBlockObject* files = &files_;
  filter->DoIONamedBO(L"&Files", &files, 2);
}

void TQRBFileDBManager::InitAfterInsert() { provider_->AssignNewID(); }

void TQRBFileDBManager::BeforeDelete() {
  provider_->UpdateReferences(nullptr);
  TBlockObject::BeforeDelete();
}

Bo_ns::IItemIDProvider* TQRBFileDBManager::GetItemIDProvider() { return provider_; }

std::uint32_t TQRBFileDBManager::GetDBSize() {
  Bo_ns::TAnalyseFilter pass(Bo_ns::BF_DIR_WRITE);
  pass.Write(L"FILEDB", this);
  Bo_ns::TResultAnaFilter result;
  pass.GetAnaResult(result);
  return 20 + 6 * result.subBlocks + result.values8 + 4 * result.values32 + result.streamBytes +
         result.textCharacters;
}

IQRBFileDBItem* TQRBFileDBManager::GetOrAddFileItem(const std::wstring&, std::uint32_t id) {
  Bo_ns::IBlockObject* element = id != 0 ? files_.TBOBaseVector::GetByID(id) : nullptr;
  auto* item = dynamic_cast<IQRBFileDBItem*>(element);
  if (!item) {
    element = files_.InsertNew(-1);
    item = dynamic_cast<IQRBFileDBItem*>(element);
  }
  if (!item) return nullptr;
  if (id != 0) {
    if (Bo_ns::IItemIDProviding* providing = item->GetItemIDProviding())
      if (Bo_ns::IItemIDProvider* provider = providing->GetItemIDProvider())
        provider->SetIDValue(id, true);
  }
  return item;
}

bool TQRBFileDBManager::DeleteFileItem(std::uint32_t id) {
  Bo_ns::IBlockObject* element = files_.TBOBaseVector::GetByID(id);
  if (!element) return false;
  files_.DeleteObject(element);
  return true;
}

void RegisterFileDBManagerClass(Bo_ns::TQRBClassBroker& broker) {
  if (broker.IsRegistered(&ClassID_TQRBFileDBManager)) return;
  broker.Register(&ClassID_TQRBFileDBManager, &CreateFileDB, "Filedb::TQRBFileDBManager");
}

}  // namespace Filedb
