#pragma once
// One finding of a block-filter run: the status code, the fixed text of the code, where it
// arose and free details. Filters keep these in a vector of their own.
#include <cstdint>
#include <string>

#include "QRBData/BOVector.h"
#include "QRBData/BString.h"
#include "QRBData/BlockObject.h"
#include "QRBData/QrbClassBroker.h"

namespace Bo_ns {

class TBlockMsg : public IQRBClass, public TBlockObject {
 public:
  // Messages carry ID 0; the parent is the message vector.
  explicit TBlockMsg(IBlockObject* parent);
  ~TBlockMsg() override;

  const wchar_t* GetQualifiedClassName() override { return L"Bo_ns::TBlockMsg"; }
  // The four values directly, without a "Values" group.
  void DoIOObject(TBlockFilter* filter) override;

  // "<context> <code> (<text>)\n\nDetails:\n\n<details>", the details replaced by
  // "(no further information)" when empty: the one text shown and logged.
  std::wstring GetMessageText();

  std::int16_t IOState = 0;
  TBVarString<100> Text;
  TBVarString<255> Context;
  TBVarString<255> Details;
};

extern template class TBOVector<TBlockMsg, 0, 0>;

// Enters TBlockMsg ("Bo_ns::TBlockMsg") with the class broker; does nothing when it is there.
void RegisterBlockMsgClass(TQRBClassBroker& broker);

}  // namespace Bo_ns
