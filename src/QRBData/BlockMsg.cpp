#include "QRBData/BlockMsg.h"

#include "Platform/Format.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/QRBDataTImpl.h"

namespace Bo_ns {

template class TBOVector<TBlockMsg, 0, 0>;

namespace {
IQRBClass* CreateBlockMsg(IBlockObject* parent, TQRBClassInfo*&) { return new TBlockMsg(parent); }
}  // namespace

TBlockMsg::TBlockMsg(IBlockObject* parent)
    : IQRBClass(&ClassID_TBlockMsg), TBlockObject(parent, 0, false, 0) {}

TBlockMsg::~TBlockMsg() = default;

void TBlockMsg::DoIOObject(TBlockFilter* filter) {
  // Streamed as 32 bits; only the low 16 bits are kept.
  std::int32_t state = IOState;
  filter->DoIOInt32(L"IOState", &state);
  IOState = static_cast<std::int16_t>(static_cast<std::uint16_t>(state));
  filter->DoIOValue(L"Text", &Text);
  filter->DoIOValue(L"Context", &Context);
  filter->DoIOValue(L"Details", &Details);
}

std::wstring TBlockMsg::GetMessageText() {
  const std::wstring details =
      Details.Length() != 0 ? Details.GetText() : L"(no further information)";
  const std::wstring text = Text.GetText();
  const std::wstring context = Context.GetText();
  return Platform::FormatW(L"%s %d (%s)\n\nDetails:\n\n%s", context.c_str(),
                           static_cast<int>(IOState), text.c_str(), details.c_str());
}

void RegisterBlockMsgClass(TQRBClassBroker& broker) {
  if (!broker.IsRegistered(&ClassID_TBlockMsg))
    broker.Register(&ClassID_TBlockMsg, &CreateBlockMsg, "Bo_ns::TBlockMsg");
}

}  // namespace Bo_ns
