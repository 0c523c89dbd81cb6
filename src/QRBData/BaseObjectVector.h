#pragma once
// Object vectors whose elements are created through the class broker from one element class ID;
// the model's child lists derive from it over an element interface.
#include "QRBData/BOVector.h"

namespace Bo_ns {

class TQRBVarParam;

template <typename T>
class TBaseObjectVector : public TBOVector<T, 0, 0> {
 public:
  // The class ID is kept, not copied: callers pass a constant.
  TBaseObjectVector(const TQRBClassID* elemClassID, IBlockObject* parent, std::uint32_t id,
                    const wchar_t* elemName, std::uint16_t options)
      : TBOVector<T, 0, 0>(parent, id, elemName, options), ElemClassID(elemClassID) {}
  // From a parameter list: element class ID text, child ID, element name, options; defined only
  // for the element types whose lists the broker creates with parameters.
  TBaseObjectVector(IBlockObject* parent, const TQRBVarParam& params);

  const wchar_t* GetQualifiedClassName() override;
  IBlockObject* CreateElem() override;
  // 1: by ID; 2 and 3: by the edit object's name, ascending and descending.
  void Sort(int kind) override;
  const TQRBClassID* GetClassID() override { return ElemClassID; }
  // Appends one element per item, each given the item's value as its ID.
  virtual void AddFromObjectsList(const TObjectsList* list);

 protected:
  // Items hold the elements as edit objects (null for an element that is none).
  void AddListItem(TObjectsList* list, IBlockObject* element) override;

  const TQRBClassID* ElemClassID;
};

}  // namespace Bo_ns
