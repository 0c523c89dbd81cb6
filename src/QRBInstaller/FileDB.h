#pragma once
// The file database: a general block-object container of file items, a change stamp and an
// item-ID provider of its own. What an item is, its creator decides by the element class ID;
// every item implements IQRBFileDBItem.
#include <cstdint>
#include <string>

#include "QRBData/BaseObjectVector.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/BlockObject.h"
#include "QRBData/QrbClassBroker.h"

namespace Bo_ns {
class IIDSpace;
class IItemIDProvider;
class IItemRegister;
class TItemIDProvider;
class TObjectIDSchema;
extern template class TBaseObjectVector<IBlockObject>;
}  // namespace Bo_ns

namespace Filedb {

// {99AE2E8A-8172-4EC0-856C-F4697978D1D1}
inline constexpr Bo_ns::TQRBClassID ClassID_TQRBFileDBManager = Bo_ns::MakeClassID(
    0x99AE2E8A, 0x8172, 0x4EC0, {0x85, 0x6C, 0xF4, 0x69, 0x79, 0x78, 0xD1, 0xD1});

// The schemas of the database's own provider ("FileDB") and of its items' providers ("FileItem").
Bo_ns::TObjectIDSchema* GetFileDBSchema();
Bo_ns::TObjectIDSchema* GetFileItemSchema();

class IQRBFileDBItem {
 public:
  virtual Bo_ns::IBlockObject* GetBlockObject() = 0;
  virtual bool SetLabel(const std::wstring& label) = 0;
  virtual Bo_ns::IItemIDProviding* GetItemIDProviding() = 0;

 protected:
  ~IQRBFileDBItem() = default;
};

class IQRBFileDBManager {
 public:
  virtual ~IQRBFileDBManager() = default;
  virtual Bo_ns::IBlockObject* GetBlockObject() = 0;
  virtual Bo_ns::IItemIDProviding* GetItemIDProviding() = 0;
  virtual Bo_ns::IItemRegister* GetItemRegister() = 0;
  virtual Bo_ns::IBOBaseVector* GetFiles() = 0;
  virtual Bo_ns::IBOBaseVector* GetFilesVector() = 0;
  virtual std::uint32_t GetDBSize() = 0;
  // The label is not used; id 0 appends a new item.
  virtual IQRBFileDBItem* GetOrAddFileItem(const std::wstring& label, std::uint32_t id) = 0;
  virtual bool DeleteFileItem(std::uint32_t id) = 0;
};

class TQRBFileDBManager : public Bo_ns::IQRBClass,
                          public Bo_ns::TBlockObject,
                          public Bo_ns::IItemIDProviding,
                          public IQRBFileDBManager {
 public:
  TQRBFileDBManager(Bo_ns::IBlockObject* parent, std::uint32_t id,
                    Bo_ns::IItemRegister* itemRegister, Bo_ns::IIDSpace* idSource,
                    const Bo_ns::TQRBClassID* elemClassID);
  ~TQRBFileDBManager() override;
  TQRBFileDBManager(const TQRBFileDBManager&) = delete;
  TQRBFileDBManager& operator=(const TQRBFileDBManager&) = delete;

  const wchar_t* GetQualifiedClassName() override { return L"Filedb::TQRBFileDBManager"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  void InitAfterInsert() override;
  void BeforeDelete() override;

  // IItemIDProviding
  Bo_ns::IItemIDProvider* GetItemIDProvider() override;

  // IQRBFileDBManager
  Bo_ns::IBlockObject* GetBlockObject() override { return this; }
  Bo_ns::IItemIDProviding* GetItemIDProviding() override { return this; }
  Bo_ns::IItemRegister* GetItemRegister() override { return itemRegister_; }
  Bo_ns::IBOBaseVector* GetFiles() override { return &files_; }
  Bo_ns::IBOBaseVector* GetFilesVector() override { return &files_; }
  std::uint32_t GetDBSize() override;
  IQRBFileDBItem* GetOrAddFileItem(const std::wstring& label, std::uint32_t id) override;
  bool DeleteFileItem(std::uint32_t id) override;

  std::uint32_t GetLastChange() const { return lastChange_; }
  void SetLastChange(std::uint32_t stamp) { lastChange_ = stamp; }

 private:
  Bo_ns::IItemRegister* itemRegister_;
  Bo_ns::TItemIDProvider* provider_;
  Bo_ns::TBaseObjectVector<Bo_ns::IBlockObject> files_;
  std::uint32_t lastChange_ = 0;
};

// Enters the class with the class broker (once).
void RegisterFileDBManagerClass(Bo_ns::TQRBClassBroker& broker);

}  // namespace Filedb
