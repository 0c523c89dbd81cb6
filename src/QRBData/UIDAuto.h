#pragma once
// A live UID reference: stores the UID of another object and, while resolved, the chain of live
// objects the UID passes through, entered with the data-objects provider so that the reference
// is cleared when any object of the chain is deleted or destroyed.
#include <cstdint>
#include <string>
#include <vector>

#include "QRBData/BlockObject.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/UID.h"

namespace Bo_ns {

class IUIDAuto;

// event 0: the reference was cleared; 1: it was pointed at an object.
using TUIDAutoCallback = void (*)(IUIDAuto* reference, void* data, int event);

struct TUIDAutoItem {
  IBlockObject* object = nullptr;
  std::uint32_t value = 0;
  std::wstring caption;
};

struct TUIDAutoData {
  // One item per ID of the path while resolved, in path order.
  std::vector<TUIDAutoItem> chain;
  TUIDAutoCallback callback = nullptr;
  void* callbackData = nullptr;
};

class IUIDAuto {
 public:
  virtual ~IUIDAuto() = default;
  virtual void Release() = 0;
  virtual IUID* GetUID() = 0;
  virtual bool SetUID(IUID* uid) = 0;
  virtual TUIDAutoData* GetData() = 0;
  virtual void Clear() = 0;
  virtual IBlockObject* GetObject() = 0;
  virtual void SetObject(TBlockObject* object) = 0;
  virtual void Update() = 0;
  virtual void Unregister() = 0;
  virtual void SetCallback(TUIDAutoCallback code, void* data) = 0;
};

class TUIDAuto : public IQRBClass, public TBlockObject, public IUIDAuto {
 public:
  TUIDAuto(IBlockObject* parent, std::uint32_t id);
  TUIDAuto(TBlockObject* target, IBlockObject* parent, std::uint32_t id);
  TUIDAuto();
  ~TUIDAuto() override;

  const wchar_t* GetQualifiedClassName() override { return L"Bo_ns::TUIDAuto"; }
  bool Assign(IQRBClass*) override { return true; }

  void Release() override { delete this; }
  IUID* GetUID() override { return &path_; }
  using TBlockObject::GetUID;
  bool SetUID(IUID* uid) override;
  TUIDAutoData* GetData() override { return data_; }
  void Clear() override;
  IBlockObject* GetObject() override;
  void SetObject(TBlockObject* object) override;
  void Update() override;
  void Unregister() override;
  void SetCallback(TUIDAutoCallback code, void* data) override;
  void BeforeDoIO(TBlockFilter* filter) override;
  void DoIOObject(TBlockFilter* filter) override;

  TUID& Path() { return path_; }

 private:
  void Register();

  TUIDAutoData* data_;
  TUID path_;
};

extern const wchar_t* const UIDAUTO_NO_OBJECT_CAPTION;
void RegisterUIDAutoClass(TQRBClassBroker& broker);

}  // namespace Bo_ns
