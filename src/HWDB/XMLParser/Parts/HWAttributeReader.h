#pragma once
// Reads the attributes of a member's element into its properties, evaluated in the context of
// the function block that holds it.
#include <cstdint>
#include <string>

typedef struct _xmlNode xmlNode;

namespace Bo_ns {
class TQRBPropertyManager;
}

namespace Hwinfo_ns {

class IHWInfo;

class THWAttributeReader {
 public:
  THWAttributeReader(IHWInfo* context, xmlNode* node, Bo_ns::TQRBPropertyManager& target)
      : context_(context), node_(node), target_(target) {}

  std::int32_t Int(const wchar_t* attribute, std::int32_t defaultValue,
                   const wchar_t* nameSpace = L"") const;
  std::wstring Text(const wchar_t* attribute) const;
  // The integer attribute into the property through the unsigned 32-bit setter.
  void Number(const wchar_t* property, const wchar_t* attribute, std::int32_t defaultValue,
              const wchar_t* nameSpace = L"") const;
  void TextTo(const wchar_t* property, const wchar_t* attribute) const;
  // "Pos" with two or more values: "X" and "Y" from the first two (signed); fewer: nothing.
  void Position() const;

 private:
  IHWInfo* context_;
  xmlNode* node_;
  Bo_ns::TQRBPropertyManager& target_;
};

}  // namespace Hwinfo_ns
