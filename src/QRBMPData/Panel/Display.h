#pragma once
// A panel display of a unit and its text lines: the display's mode, follows-menu option and
// width, each line's mode, parameter and layer, with their defaults from the display
// definition of the unit's part. A display's ID is its index in the unit's display vector.
#include <cstdint>
#include <string>

#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"

namespace Hwinfo_ns {
class IHWDisplay;
}

namespace Mpd_ns {

// {337EE1C0-2E4D-4063-ABAF-C401B0B74BB4}
inline constexpr Bo_ns::TQRBClassID CLSID_TDisplay = Bo_ns::MakeClassID(
    0x337EE1C0, 0x2E4D, 0x4063, {0xAB, 0xAF, 0xC4, 0x01, 0xB0, 0xB7, 0x4B, 0xB4});
// {D7453C90-3032-447D-A884-EC4475EC2B7B}
inline constexpr Bo_ns::TQRBClassID CLSID_TDisplayLine = Bo_ns::MakeClassID(
    0xD7453C90, 0x3032, 0x447D, {0xA8, 0x84, 0xEC, 0x44, 0x75, 0xEC, 0x2B, 0x7B});

class TDisplay;

class TDisplayLine : public TMPObject, public IDisplayLine {
 public:
  explicit TDisplayLine(Bo_ns::IBlockObject* parent);
  ~TDisplayLine() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TDisplayLine"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }
  // Takes the other line's property values.
  bool AssignFrom(Bo_ns::IQRBEditObject* other) override;

  // IDisplayLine
  IDisplay* GetDisplay() override;
  IMPObject* AsMPObject() override { return this; }

 private:
  static void LineModeChanged(void* self, Bo_ns::IQRBProperty*, const Bo_ns::TQRBPropertyData&,
                              Bo_ns::TQRBPropertyData&, int eventKind);
  std::uint32_t layer_ = 0;
};

class TDisplay : public TMPObject, public IDisplay {
 public:
  explicit TDisplay(Bo_ns::IBlockObject* parent);
  ~TDisplay() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TDisplay"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }
  // Takes the other display's property values and its lines.
  bool AssignFrom(Bo_ns::IQRBEditObject* other) override;
  // With flags, the unit's description text directly before "Display n" (n = ID + 1).
  std::wstring GetDescription(int flags) override;
  // The ID becomes the index in the vector; the defaults and lines come from the definition.
  void InitAfterInsert() override;

  // IDisplay
  IMPObject* AsMPObject() override { return this; }
  IMPObject* AsDisplayMPO() override { return this; }
  Bo_ns::IBOBaseVector* GetLines() override { return &lines_; }
  void ResetModeFromHardware() override;
  void CreateLinesFromHardware() override;
  std::int32_t GetHeight() override;

  // "Display: <ID> Lines: <count>", then "|L<ID>: <mode>,<parameter>" for each line.
  std::wstring GetSummaryText();
  // The display type ("Type") of the definition; 0 without one.
  std::uint32_t GetDisplayKind();
  // The unit's definition of this display; null without unit or definition.
  Hwinfo_ns::IHWDisplay* GetDefinition();

 private:
  TMPObjectVec lines_;
  std::uint8_t followsMenu_ = 0;
};

Bo_ns::IQRBClass* CreateDisplay(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);
Bo_ns::IQRBClass* CreateDisplayLine(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);

}  // namespace Mpd_ns
