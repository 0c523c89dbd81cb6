#pragma once
// The owning vector of model objects: elements created through the class broker, the project
// and undo links a vector needs, and the edit-object face through which editors name and
// paste a whole vector.
#include <cstdint>
#include <string>

#include "QRBData/BaseObjectVector.h"
#include "QRBData/EditObject.h"
#include "QRBMPData/Project/MPDataTImplInst.h"
#include "QRBMPData/Project/MPObjectIntf.h"

namespace Bo_ns {
class IUndoManager;
class IQRBUndoRecorder;
}  // namespace Bo_ns

namespace Mpd_ns {

extern const Bo_ns::TQRBClassID CLSID_TMPObjectVec;

class IMPObjectVec {
 public:
  virtual Bo_ns::IQRBUndoRecorder* GetUndoManager() = 0;
  virtual IMPProject* GetProject() = 0;
  virtual Bo_ns::IQRBEditObject* GetEditObject() = 0;
  virtual const Bo_ns::IQRBEditObject* GetEditObject() const = 0;
  virtual Bo_ns::IBaseObjectVector* GetBaseObjectVector() = 0;
  virtual const Bo_ns::IBaseObjectVector* GetBaseObjectVector() const = 0;

 protected:
  ~IMPObjectVec() = default;
};

class TMPObjectVec : public Bo_ns::TBaseObjectVector<IMPObject>,
                     public IMPObjectVec,
                     public Bo_ns::IQRBEditObject {
 public:
  // The class ID is kept, not copied: callers pass a constant.
  TMPObjectVec(const Bo_ns::TQRBClassID* elemClassID, Bo_ns::IBlockObject* parent, std::uint32_t id,
               const wchar_t* elemName, std::uint16_t options);
  // The class broker's form: element class ID text, child ID, element name, options.
  TMPObjectVec(Bo_ns::IBlockObject* parent, const Bo_ns::TQRBVarParam& params);
  ~TMPObjectVec() override;

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TMPObjectVec"; }

  // IMPObjectVec
  Bo_ns::IQRBUndoRecorder* GetUndoManager() override;
  IMPProject* GetProject() override;
  Bo_ns::IQRBEditObject* GetEditObject() override { return this; }
  const Bo_ns::IQRBEditObject* GetEditObject() const override { return this; }
  Bo_ns::IBaseObjectVector* GetBaseObjectVector() override { return this; }
  const Bo_ns::IBaseObjectVector* GetBaseObjectVector() const override { return this; }

  // IQRBEditObject
  std::wstring GetName() override { return edit_.GetName(); }
  std::wstring GetDefaultName() override { return edit_.GetName(); }
  bool SetLabel(const std::wstring& text) override { return edit_.SetLabel(text); }
  // Paste: each source element that is a model object is assigned to the element with its ID;
  // no element is added or removed.
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;
  Bo_ns::TBVarString2* GetLabel() override { return edit_.GetLabel(); }
  bool IsSameObject(Bo_ns::IQRBEditObject* other) override {
    return other == static_cast<Bo_ns::IQRBEditObject*>(this);
  }
  bool IsLogicRelated() override { return false; }
  bool EditHookTest1(Bo_ns::IQRBEditObject* other) override { return edit_.EditHookTest1(other); }
  bool EditHookTest2(Bo_ns::IQRBEditObject* other) override { return edit_.EditHookTest2(other); }
  int EditHookValue1() override { return edit_.EditHookValue1(); }
  int EditHookValue2() override { return edit_.EditHookValue2(); }
  void EditHookAction1() override { edit_.EditHookAction1(); }
  void EditHookAction2() override { edit_.EditHookAction2(); }

  // One entry per accepted element in vector order, each with its index in the vector as
  // sub-value.
  void FillObjectsListIf(Bo_ns::TObjectsList* list, Bo_ns::TBOAcceptFunction accept,
                         void* userData) override;

  // A new element at the index (-1 = at the end), after its insert hook ran; null when none was
  // made.
  IMPObject* InsertNewObject(int index);
  // A list with a limit makes no element beyond it (0: no limit); a read takes what the stream
  // holds.
  void SetElementLimit(std::uint32_t limit) { elementLimit_ = limit; }
  std::uint32_t GetElementLimit() const { return elementLimit_; }
  // A list whose elements are found, named and restored by their IDs while no caller numbers
  // them gives each new element of InsertNewObject the next free ID, where its insert hook left
  // it none of its own or one that another element has. Lists whose callers number the new
  // element themselves leave it as made.
  void SetNumbersNewElements(bool numbers) { numbersNewElements_ = numbers; }
  Bo_ns::IBlockObject* InsertNew(int index) override;

 private:
  Bo_ns::TQRBEditObjectIBBC edit_;
  std::uint32_t elementLimit_ = 0;
  bool numbersNewElements_ = false;
};

// The element with that ID, else a new one at the index given that ID; the insertion is saved
// into the project's undo step under the caption (or a text naming the vector and its parent).
IMPObject* GetOrAddElement(TMPObjectVec* vector, std::uint32_t id, int index,
                           const wchar_t* caption = nullptr);

}  // namespace Mpd_ns
