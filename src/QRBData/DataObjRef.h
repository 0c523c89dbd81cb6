#pragma once
// An object that stands for another data object, as an action parameter that carries a
// reference rather than the object itself (the key controller's "NewLogicIDRef").
namespace Bo_ns {

class IQRBClass;

class IDataObjRef {
 public:
  // The referred object; null when it refers to none.
  virtual IQRBClass* GetDataObject() const = 0;

 protected:
  ~IDataObjRef() = default;
};

}  // namespace Bo_ns
