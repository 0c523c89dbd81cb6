#pragma once
// The edit-object part through which editors, the project tree and lists name, label, assign
// and compare any object, and the placeholder edit object for list rows that stand for no data.
#include <cstdint>
#include <string>

#include "QRBData/QrbClassBroker.h"

namespace Bo_ns {

class IBBaseContainer;
class IBlockObject;
class TBVarString2;
class TObjectsList;

class IQRBEditObject {
 public:
  virtual std::wstring GetName() = 0;
  virtual std::wstring GetDefaultName() = 0;
  virtual bool SetLabel(const std::wstring& label) = 0;
  virtual bool AssignFrom(IQRBEditObject* other) = 0;
  virtual TBVarString2* GetLabel() = 0;
  virtual bool IsSameObject(IQRBEditObject* other) = 0;
  virtual bool IsLogicRelated() = 0;
  // Hooks for the editors; the base answers false, 0 or nothing.
  virtual bool EditHookTest1(IQRBEditObject* other) = 0;
  virtual bool EditHookTest2(IQRBEditObject* other) = 0;
  virtual int EditHookValue1() = 0;
  virtual int EditHookValue2() = 0;
  virtual void EditHookAction1() = 0;
  virtual void EditHookAction2() = 0;

 protected:
  ~IQRBEditObject() = default;
};

class TQRBEditObject : public IQRBEditObject {
 public:
  TQRBEditObject() = default;
  TQRBEditObject(const TQRBEditObject&) : IQRBEditObject() {}
  // Copies nothing: assigning a derived object copies only the derived members.
  TQRBEditObject& operator=(const TQRBEditObject&) { return *this; }
  virtual ~TQRBEditObject() = default;

  std::wstring GetDefaultName() override { return GetName(); }
  TBVarString2* GetLabel() override { return labelString_; }
  bool IsSameObject(IQRBEditObject* other) override { return other && other == this; }
  bool IsLogicRelated() override { return false; }
  bool EditHookTest1(IQRBEditObject*) override { return false; }
  bool EditHookTest2(IQRBEditObject*) override { return false; }
  int EditHookValue1() override { return 0; }
  int EditHookValue2() override { return 0; }
  void EditHookAction1() override {}
  void EditHookAction2() override {}

 private:
  TBVarString2* labelString_ = nullptr;
};

// The edit object of a block container: named by the container's element name.
class TQRBEditObjectIBBC : public TQRBEditObject {
 public:
  explicit TQRBEditObjectIBBC(IBBaseContainer* container) : container_(container) {}
  std::wstring GetName() override;
  bool SetLabel(const std::wstring&) override { return false; }
  bool AssignFrom(IQRBEditObject*) override { return false; }

 private:
  IBBaseContainer* container_;
};

// Stands for a list row that is no data object (a header, a row that invites a drop).
class TQRBEditObjectDummy : public TQRBEditObject, public IQRBClass {
 public:
  TQRBEditObjectDummy();
  TQRBEditObjectDummy(const std::wstring& caption, std::int32_t value, void* object);
  // The class broker's form; the parent is not kept.
  explicit TQRBEditObjectDummy(IBlockObject* parent);
  ~TQRBEditObjectDummy() override = default;

  std::wstring GetName() override { return caption_; }
  std::wstring GetDefaultName() override { return caption_; }
  bool SetLabel(const std::wstring& label) override;
  bool AssignFrom(IQRBEditObject* other) override;
  bool IsSameObject(IQRBEditObject* other) override;

  bool Assign(IQRBClass* other) override;
  IQRBClass* Clone() override;
  bool IsValueType() override { return true; }

  std::int32_t GetValue() const { return value_; }
  void* GetObject() const { return object_; }

  // The one class info that every instance shares.
  static TQRBClassInfo* SharedClassInfo();

 private:
  std::wstring caption_;
  std::int32_t value_ = 0;
  void* object_ = nullptr;
};

// Whether an item of the list added as an edit object holds one that IsSameObject accepts
// object as; false for a null list or object.
bool ContainsSameEditObject(const TObjectsList* list, IQRBEditObject* object);

}  // namespace Bo_ns
