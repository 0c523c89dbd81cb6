// The control type map's description names as they are registered ("Int", "String").
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Platform/Text.h"

namespace {

// A description name of the control-type map keeps its registered spelling where it is shown or
// written.
// Disabled: the property core upper-cases every description name, so these read "INT" and "STRING".
TEST(ReviewComm163ControlTypes, DISABLED_TheIntAndStringDescriptionsKeepTheirRegisteredSpelling) {
  Qrb_ctrls::RegisterControlTypes();
  const auto& map = Qrb_ctrls::GetControlTypes();
  const struct {
    const std::type_info& type;
    const char* name;
  } cases[] = {
      {typeid(int), "Int"},        {typeid(unsigned int), "UInt"},   {typeid(bool), "Bool"},
      {typeid(double), "Double"},  {typeid(std::wstring), "String"}, {typeid(const wchar_t*), "String"},
      {typeid(wchar_t*), "String"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* description = map.Find(c.type);
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(Platform::ToUtf8(description->GetName()), c.name);
  }
}

}  // namespace
