/*
 * Checks that the HTTP request and response records have their named properties and keep the
 * values through both binary block formats. Values are set by name on one object, written, read
 * into a fresh object and asked for by name again.
 */
#include <gtest/gtest.h>

#include "CSTestSupport.h"
#include "QRBCSLib/CSDataHttp.h"
#include "QRBData/Property.h"
#include "QRBData/VarString2.h"
#include "support/TestObjects.h"

using namespace Qrbcslib_ns;

TEST(CSDataHttp, RequestAndResponseCarryTheirPropertiesThroughTheBinaryFormats) {
  QrbTest::TFrameworkScope scope;
  TCSDataHttpReq request(nullptr);
  // The properties must exist from construction on, before a value is set.
  for (const wchar_t* name : {L"HttpUri", L"HttpBody", L"HttpCmd"})
    EXPECT_NE(request.GetProperty(name, false), nullptr) << name;
  // The é lies outside ASCII, so the trip also tests the encoding of text.
  EXPECT_EQ(request.SetPropertyText(L"HttpUri", L"http://127.0.0.1/catalogue?q=\u00e9"), 1);
  EXPECT_EQ(request.SetPropertyText(L"HttpCmd", L"GET"), 1);
  TCSDataHttpRes response(nullptr);
  EXPECT_EQ(response.SetPropertyText(L"HttpReqCmd", L"GET"), 1);
  EXPECT_EQ(response.SetPropertyUInt32(L"HttpResCode", 404), 1);
  // A long text tests that the formats do not cut a value; its length is compared below, not its
  // characters.
  EXPECT_EQ(response.SetPropertyText(L"HttpResData", std::wstring(5000, L'd')), 1);
  for (QrbTest::BlockFormat format : CsTest::kBinaryFormats) {
    TCSDataHttpReq requestCopy(nullptr);
    EXPECT_LT(CsTest::ReadBlock(format, CsTest::WriteBlock(format, &request), &requestCopy),
              Bo_ns::BF_FIRST_ERROR);
    EXPECT_EQ(requestCopy.GetPropertyValueText(L"HttpUri", 0, L""),
              L"http://127.0.0.1/catalogue?q=\u00e9");
    EXPECT_EQ(requestCopy.GetPropertyValueText(L"HttpCmd", 0, L""), L"GET");
    TCSDataHttpRes responseCopy(nullptr);
    EXPECT_LT(CsTest::ReadBlock(format, CsTest::WriteBlock(format, &response), &responseCopy),
              Bo_ns::BF_FIRST_ERROR);
    EXPECT_EQ(responseCopy.GetPropertyUInt32(L"HttpResCode"), 404u);
    EXPECT_EQ(responseCopy.GetPropertyValueText(L"HttpResData", 0, L"").size(), 5000u);
  }
}
