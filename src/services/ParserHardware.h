#pragma once
// What identifiers and assignments of the expression parser need of the hardware side of a
// context object: its hardware information (database names, language strings, defines), its
// configured-part constants and, for a configuration-control action, its own setter. The
// hardware database installs an implementation; without one, identifiers find properties only.
#include <cstdint>
#include <string>

namespace Bo_ns {
class IQRBClass;
class TQRBPropertyData;
}  // namespace Bo_ns

namespace Qrbparser {

class IParserHardware {
 public:
  virtual ~IParserHardware() = default;
  // The object carries hardware information.
  virtual bool HasHWInfo(Bo_ns::IQRBClass* object) = 0;
  // The database's name ID: the CRC-32 of the upper-cased name without a leading "$".
  virtual std::uint32_t GetStringHash(const std::wstring& name) = 0;
  // The active data set knows the name in the form given.
  virtual bool IsNameKnown(const std::wstring& name) = 0;
  // The language string of the ID, when the string table holds it.
  virtual bool GetLanguageString(std::uint32_t id, std::wstring& text) = 0;
  // The object's define value of the ID; 0x7FFFFFFF when undefined.
  virtual std::int32_t GetDefineByID(Bo_ns::IQRBClass* object, std::uint32_t id) = 0;
  // The object is a configured part, and the constant of one of its part informations.
  virtual bool IsConfigPart(Bo_ns::IQRBClass* object) = 0;
  virtual std::int32_t GetPartConst(Bo_ns::IQRBClass* object, const std::wstring& name) = 0;
  // The object is a configuration-control action, and its own setter (results as the property
  // manager's write: 1, -1 no such field, -2 out of range, -3 read only).
  virtual bool IsControlAction(Bo_ns::IQRBClass* object) = 0;
  virtual int SetControlValue(Bo_ns::IQRBClass* object, const std::wstring& path,
                              const Bo_ns::TQRBPropertyData& value) = 0;
};

// Installs the hardware side (null removes it) and returns the one installed before.
IParserHardware* SetParserHardware(IParserHardware* hardware);
IParserHardware* GetParserHardware();

}  // namespace Qrbparser
