#pragma once
// The texts of a unit: its type name and description, the user's names of its interfaces
// (stored as the unit's "InterfaceNames"), its default label and the rules for a new label. The
// unit owns one and hands its text operations to it.
#include <cstdint>
#include <string>

#include "QRBData/BOVector.h"
#include "QRBData/VarString2.h"

namespace Bo_ns {
class TQRBPropertyData;
}

namespace Mpd_ns {

class TIOUnit;

// One name text of an interface of the unit: its ID is the interface number.
class TIOUnitInterfaceName : public Bo_ns::TBlockObject {
 public:
  TIOUnitInterfaceName(Bo_ns::IBlockObject* parent, std::uint32_t id);
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TIOUnitInterfaceName"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  Bo_ns::TBVarString2& GetText() { return text_; }

 private:
  Bo_ns::TBVarString2 text_;
};

class TUnitTexts {
 public:
  explicit TUnitTexts(TIOUnit& unit);
  TUnitTexts(const TUnitTexts&) = delete;
  TUnitTexts& operator=(const TUnitTexts&) = delete;

  // "Core", "I/O", "Console", else "Module" (a further mountable unit: its top unit's).
  std::wstring GetTypeName();
  // The fader assignment or the kind word, then the unit's description text.
  std::wstring GetDescription(int flags);
  // The user's name of the interface at the port, else the interface's own, else
  // "(unknown ifc)"; empty for port 0.
  std::wstring GetInterfaceName(std::uint32_t port);
  // True when the unit's own entries changed; the interface's own name removes the entry.
  bool SetInterfaceName(std::uint32_t port, const std::wstring& text);
  // The port lost its interface: its name goes with it.
  void RemoveInterfaceName(std::uint32_t port);
  // Copies of the source's names in place of the unit's own.
  void CopyInterfaceNames(TUnitTexts& source);
  // An empty label becomes the part's name and the unit's number among the units of its part.
  void InitDefaultLabel();
  // Before a change of "Label": a text another unit of the device has, or a rename of a unit
  // with AES67 streams that the user declines, puts the old text back into newValue.
  void CheckLabelChange(Bo_ns::TQRBPropertyData& newValue);
  // After a change of "Label": the project renames the streams named after the old label.
  void LabelChanged(const Bo_ns::TQRBPropertyData& oldValue);
  Bo_ns::TBOVector<TIOUnitInterfaceName, 0, 0>& GetInterfaceNames() { return interfaceNames_; }

 private:
  TIOUnit& unit_;
  Bo_ns::TBOVector<TIOUnitInterfaceName, 0, 0> interfaceNames_;
};

}  // namespace Mpd_ns
