#pragma once
// The mixer-wide plug-in parameters: the default parameters a virtual mixer gives the fixed
// channel plug-ins of its fader channels, and the automix plug-ins of its automix groups. Both
// controllers are also the plug-in editor through which a parameter frame writes to their
// selection.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IDSPPlugin;
class IVirtualMixer;
class TDSPPluginVec;
}  // namespace Mpd_ns

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeChParamDefault = 0x1120047;
inline constexpr std::uint32_t kCtrlTypeAutoMixGroup = 0x1120075;

// Enters the classes in the controller factory's table.
bool RegisterDSPParamControllers();

// How a DSP parameter frame applies its changes to a controller's selection.
class IQRBDSPPluginEditor {
 public:
  // The number the frame sizes its bus lists by; 0 when it has none.
  virtual std::int32_t GetMaxBuses() = 0;
  // The parameter (its number, or a parameter key where the controller says so) of every
  // selected plug-in; true when anything changed.
  virtual bool SetParameter(std::uint32_t parameter, std::int32_t value) = 0;
  // Every selected plug-in back to its defaults; true when anything changed.
  virtual bool ResetToDefaults() = 0;

  // The same operations under the names the parameter page calls.
  std::int32_t GetBusCount() { return GetMaxBuses(); }
  bool ResetToDefault() { return ResetToDefaults(); }

 protected:
  ~IQRBDSPPluginEditor() = default;
};

// The 67 fixed channel plug-in instances of a mixer, in their order. A row holds the mixer's own
// plug-in of that ID, which the mixer keeps only while its parameters differ from the firmware
// defaults, or else a placeholder of the controller's own.
class TEditControllerChParamDefault final : public TEditControllerMPBOBase, public IQRBDSPPluginEditor {
 public:
  // The number of rows.
  static constexpr std::uint32_t kRowCount = 67;

  TEditControllerChParamDefault(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerChParamDefault() override;

  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // Column 0 the plug-in's name, column 1 the mixer's parameters or that the device's defaults
  // are in force.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  // One row per placeholder, in the table's order; the row's value is the plug-in ID.
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, std::uint16_t level) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeChParamDefault); }

  // IQRBDSPPluginEditor: "RESOURCE.MAX_BUSES" of the mixer, 0 without one.
  std::int32_t GetMaxBuses() override;
  // The parameter of the index on every selected row, in one undo step "Set FaderCh Default
  // Parameter"; the rows stay selected. Nothing without a mixer or while read-only.
  bool SetDefaultParameter(std::uint32_t index, std::int32_t value);
  bool ResetToDefaults() override;
  // The parameter page's write: the parameter of the tag's low byte on every selected row, as
  // SetDefaultParameter does.
  bool SetParameter(std::uint32_t tag, std::int32_t value) override;
  // The parameter of a key (type << 16 | instance << 8 | index) on the mixer's plug-in of that
  // type and instance, made when missing and dropped when back at its firmware defaults;
  // parameter 0 of type 10 reaches its instances 1 to 4. It opens no undo step of its own.
  bool SetKeyParameter(std::uint32_t key, std::int32_t value);

  Mpd_ns::IVirtualMixer* GetMixer() const { return mixer_; }
  // The placeholder of a row (0 to 66).
  Mpd_ns::IDSPPlugin* GetPlaceholder(std::uint32_t row) const;

 private:
  std::unique_ptr<Mpd_ns::TDSPPluginVec> placeholders_;
  Mpd_ns::IVirtualMixer* mixer_ = nullptr;
};

// The automix groups of a mixer; a parameter change reaches every selected group's plug-in.
class TEditControllerAutoMixGroup final : public TEditControllerMPBOBase, public IQRBDSPPluginEditor {
 public:
  TEditControllerAutoMixGroup(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerAutoMixGroup() override;

  // A mixer the project tree navigates to gives its automix groups.
  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetElementTypeName() override { return L"Automix Group"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // Column 0 the row number, column 1 the group's name.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  std::wstring GetActionName(std::uint32_t actionID) override;
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& updateView) override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeAutoMixGroup); }

  // IQRBDSPPluginEditor: 0; the parameter (its number) of every selected group's plug-in
  // through action 100; every selected group's plug-in reset through action 101.
  std::int32_t GetMaxBuses() override { return 0; }
  bool SetParameter(std::uint32_t parameter, std::int32_t value) override;
  bool ResetToDefaults() override;

  Bo_ns::IBOBaseVector* GetVector() const { return vector_; }

 private:
  Bo_ns::IBOBaseVector* vector_ = nullptr;
  // Whether the last action 100 or 101 changed a plug-in.
  bool lastChanged_ = false;
};

}  // namespace Qrbobjedit
