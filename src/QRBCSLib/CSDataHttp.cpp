/*
 * Defines the HTTP request and response objects as fixed sets of named properties. The
 * constructors register the properties, DoIOObject passes the whole set to the block filter, and
 * the destructors remove it again. The classes have no data fields of their own, so a new item
 * needs just another row in a constructor's table.
 */
#include "QRBCSLib/CSDataHttp.h"

#include <iterator>

#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/VarString2.h"

namespace Qrbcslib_ns {

namespace {

using namespace Bo_ns;

// The URI, body and response data use the first option set, the short command texts the second.
constexpr std::uint32_t kBigUtf8 = VS_BIG_SIZE | VS_UTF8;
constexpr std::uint32_t kUtf8 = VS_UTF8;

ttyp_u TextType(std::uint32_t maxLength, std::uint32_t options) {
  return ttyp_u(&VarString2ClassID, TQRBVarParam(TQRBPropertyData(L""), TQRBPropertyData(maxLength),
                                                 TQRBPropertyData(options)));
}

// Takes the property at index 0 until the count is zero, so no index has to be corrected while the
// set shrinks.
void RemoveAllProperties(TQRBPropertyManager& manager) {
  while (manager.GetPropertyCount() != 0) manager.RemoveProperty(manager.GetPropertyAt(0));
}

}  // namespace

TCSDataHttpReq::TCSDataHttpReq(IBlockObject* parent)
    : TBlockObject(parent, 0, false, 0), TQRBPropertyManager(parent) {
  TQRBPropertyInfoTypesEx d[] = {
      {L"HttpUri", TextType(4096, kBigUtf8), &tstorValue, &taccReadWrite, &tpresPlain},
      {L"HttpBody", TextType(32767, kBigUtf8), &tstorValue, &taccReadWrite, &tpresPlain},
      {L"HttpCmd", TextType(255, kUtf8), &tstorValue, &taccReadWrite, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
}

// A destructor body runs before the base destructors, so the properties go while the property
// manager and the block object are both still intact.
TCSDataHttpReq::~TCSDataHttpReq() { RemoveAllProperties(*this); }

void TCSDataHttpReq::DoIOObject(TBlockFilter* filter) { filter->DoIOProperties(this); }

TCSDataHttpRes::TCSDataHttpRes(IBlockObject* parent)
    : TBlockObject(parent, 0, false, 0), TQRBPropertyManager(parent) {
  const ttyp code(VT_UI4, std::uint32_t{0}, std::uint32_t{0}, std::uint32_t{0xFFFFFFFFu});
  TQRBPropertyInfoTypesEx d[] = {
      {L"HttpReqUri", TextType(4096, kBigUtf8), &tstorValue, &taccReadWrite, &tpresPlain},
      {L"HttpReqCmd", TextType(255, kUtf8), &tstorValue, &taccReadWrite, &tpresPlain},
      {L"HttpResCode", code, &tstorValue, &taccReadWrite, &tpresPlain},
      {L"HttpResData", TextType(32767, kBigUtf8), &tstorValue, &taccReadWrite, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
}

TCSDataHttpRes::~TCSDataHttpRes() { RemoveAllProperties(*this); }

void TCSDataHttpRes::DoIOObject(TBlockFilter* filter) { filter->DoIOProperties(this); }

}  // namespace Qrbcslib_ns
