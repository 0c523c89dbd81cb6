#pragma once
// TQRBEditControllerBlockObject: the controller of a context that is a vector of block
// objects. It lists the vector's elements; under the tree option, below an element that is
// itself a vector, that vector's elements.
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"

namespace Qrbobjedit {

class TQRBEditControllerBlockObject : public TQRBEditControllerBase {
 public:
  TQRBEditControllerBlockObject(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
      : TQRBEditControllerBase(container, init) {}

  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  // A new element at the end of the context vector, numbered by GetNewElementNumber unless
  // it hands out item IDs itself.
  bool DoAddElement(Bo_ns::IQRBEditObject*& element, TQRBEditCtrlDragObject* parameters,
                    Bo_ns::IQRBEditObject* source) override;
  bool DeleteElementFromContext(TListObjectInfo& entry) override;

 protected:
  // Appends one entry per element of the vector that is an edit object.
  static void AppendVectorElements(Bo_ns::TObjectsList* list, Bo_ns::IBOBaseVector* vector);
};

}  // namespace Qrbobjedit
