#pragma once
// TQRBEditCtrlDragObject: the parameter object of every edit action and the drag object of the
// controllers. It carries the objects an action works on, the objects under the mouse at a
// drop and any number of named, typed parameters; a controller keeps a pool of them and gets
// each back by its reset. The registry of parameter types maps a value type to the property
// description its parameters are stored under.
//
// Nothing here knows a widget: the dragged control and the sender are opaque pointers that the
// GUI side resolves.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>

#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyData.h"

namespace Bo_ns {
class IBlockObject;
class IQRBClass;
class TQRBPropertyInfoTypesEx;
class TQRBPropertyManager;
}  // namespace Bo_ns

namespace Mpd_ns {
class TAudioID;
class TLogicID;
class TPotID;
}  // namespace Mpd_ns

namespace Qrbobjedit {

class TQRBEditControllerBase;

// Flag bits of the parameter object.
enum : std::uint32_t {
  edo_OwnedSrcObjects = 0x1,
  edo_OwnedHitObjects = 0x2,
  edo_SrcFromSelection = 0x4,
  edo_Running = 0x8,
  edo_NoUndoStep = 0x10,
  edo_RefreshView = 0x20,
};

// Drag states.
enum : std::uint8_t { eds_Enter = 0, eds_Leave = 1, eds_Move = 2 };

// Modifier keys of the shift state.
enum : std::uint8_t { ess_Shift = 0x1, ess_Ctrl = 0x2 };

// The window messages the parameter object understands and sends: the mouse move of a drag,
// with its modifier bits, and the running announcement to the application window.
inline constexpr std::uint32_t kMsgMouseMove = 0x0200;
inline constexpr std::uintptr_t kMouseMoveShift = 0x0004;
inline constexpr std::uintptr_t kMouseMoveControl = 0x0008;
inline constexpr std::uint32_t QRB_WM_EC_PARAMS_RUNNING = 1027;

// Drag cursors: the platform's drag and forbidden cursors.
inline constexpr std::int32_t crDrag = -12;
inline constexpr std::int32_t crNoDrop = -13;
inline constexpr std::int32_t crDefault = 0;

struct TActionInfo {
  void Clear() { *this = TActionInfo(); }

  bool Enabled = false;
  bool Success = false;
  // The object is reset, and so returned to its pool, when the execution ends.
  bool Release = false;
  std::uint32_t ActionID = 0;
  TQRBEditControllerBase* Originator = nullptr;
  TQRBEditControllerBase* Handler = nullptr;
  TQRBEditControllerBase* Executor = nullptr;
};

// Where a drag started: column, list index, parent index, level.
struct TDragSourcePos {
  std::int32_t column = -1;
  std::int32_t index = -1;
  std::int32_t parentIndex = -1;
  std::int32_t level = 0;
};

struct TDragPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

class TQRBEditCtrlDragObject : public Bo_ns::TQRBEditObject {
 public:
  TQRBEditCtrlDragObject(void* control, TQRBEditControllerBase* parent);
  ~TQRBEditCtrlDragObject() override;
  TQRBEditCtrlDragObject(const TQRBEditCtrlDragObject&) = delete;
  TQRBEditCtrlDragObject& operator=(const TQRBEditCtrlDragObject&) = delete;

  // ---- the drag part
  // The end of a drag: the object is reset.
  virtual void Finished(void* target, std::int32_t x, std::int32_t y, bool accepted);
  // The platform's drag cursor while a control is dragged, else the forbidden one.
  virtual std::int32_t GetDragCursor(bool accepted, std::int32_t x, std::int32_t y);
  // Mouse moves set and clear Shift and Ctrl in the shift state.
  virtual void WndProc(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
  virtual void Reset();

  // ---- the edit-object part: its caption is the info text
  std::wstring GetName() override { return GetInfoText(); }
  std::wstring GetDefaultName() override { return GetInfoText(); }
  bool SetLabel(const std::wstring&) override { return false; }
  bool AssignFrom(Bo_ns::IQRBEditObject*) override { return false; }
  Bo_ns::TBVarString2* GetLabel() override { return nullptr; }
  bool IsSameObject(Bo_ns::IQRBEditObject* other) override { return other == this; }
  bool IsLogicRelated() override { return false; }
  bool EditHookTest1(Bo_ns::IQRBEditObject*) override { return true; }
  bool EditHookTest2(Bo_ns::IQRBEditObject*) override { return true; }
  int EditHookValue1() override { return -1; }
  int EditHookValue2() override { return 0; }
  void EditHookAction1() override {}
  void EditHookAction2() override {}

  // "%s/DCO(0x%08X) Control(%s) Action(%i) Enabled(%s) DOs(%u) DOHs(%u)".
  std::wstring GetInfoText();

  // ---- fields
  void* GetControl() const { return control_; }
  // The dragged control's name, as the GUI side gives it; empty for none.
  void SetControlName(const std::wstring& name) { controlName_ = name; }
  TQRBEditControllerBase* GetParent() const { return parent_; }
  Bo_ns::TQRBPropertyManager* GetPropertyManager();
  std::uint32_t GetFlags() const { return flags_; }
  bool HasFlags(std::uint32_t mask) const { return (flags_ & mask) != 0; }
  // True when the word changed.
  bool SetFlags(std::uint32_t mask, bool on);
  Bo_ns::TObjectsList& SrcObjects() { return srcObjects_; }
  Bo_ns::TObjectsList& HitObjects() { return hitObjects_; }
  const std::set<std::uint32_t>& HitIDs() const { return hitIDs_; }
  TDragSourcePos SourcePos;
  TDragPoint StartPoint;
  TActionInfo ActionInfo;
  void* Sender = nullptr;
  std::uint8_t DragState = eds_Move;
  std::uint8_t ShiftState = 0;
  std::uint32_t ActionID = 0;
  bool Accept = false;
  std::int32_t TargetIndex = -1;
  std::int32_t TargetColumn = -1;

  void ClearSrcObjects();
  void ClearHitObjects();
  void AddSrcObject(Bo_ns::IQRBEditObject* object, bool owned, const Bo_ns::TListObject* entry);
  void AddSrcObject(Bo_ns::IQRBEditObject* object) {
    AddSrcObject(object, HasFlags(edo_OwnedSrcObjects), nullptr);
  }
  void AddSrcBlockObject(Bo_ns::IBlockObject* object, bool owned, const Bo_ns::TListObject* entry);
  void AddHitObject(Bo_ns::IQRBEditObject* object, bool owned, std::int64_t id,
                    const Bo_ns::TListObject* entry);
  void AddHitObject(Bo_ns::IQRBEditObject* object, std::int64_t id) {
    AddHitObject(object, HasFlags(edo_OwnedHitObjects), id, nullptr);
  }

  TQRBEditControllerBase* GetController() const { return controller_; }
  // The old controller is told the object is free, the new one that it is in use.
  bool SetController(TQRBEditControllerBase* controller);
  // Leaves the controller without telling it (the controller is going).
  void DetachController() { controller_ = nullptr; }
  // Sets or clears 0x8; a change is announced to the application window (1027).
  bool SetRunning(bool on);

  // Told of each drag object's destruction, so that the GUI's drag manager never keeps one
  // that is gone; one hook for the process, null for none.
  using TGoneHook = void (*)(TQRBEditCtrlDragObject* object);
  static void SetGoneHook(TGoneHook hook);

  // ---- named parameters, in the group "__ACTION_PARAMS__" under upper-case names
  template <typename T>
  bool SetParam(const wchar_t* name, T value);
  std::uint8_t GetParamByte(const wchar_t* name);
  char GetParamChar(const wchar_t* name);
  bool GetParamBool(const wchar_t* name);
  std::uint32_t GetParamUInt(const wchar_t* name);
  std::int32_t GetParamInt(const wchar_t* name);
  Bo_ns::IQRBClass* GetParamObj(const wchar_t* name);
  std::wstring GetParamStr(const wchar_t* name);
  // Whether a parameter of that name was set since the last reset.
  bool HasParam(const wchar_t* name);
  Bo_ns::TQRBPropertyData GetParamData(const wchar_t* name);
  std::uint32_t GetParamCount();

 protected:
  bool StoreParam(const std::type_info& type, const wchar_t* name,
                  const Bo_ns::TQRBPropertyData& value);

 private:
  void* control_;
  std::wstring controlName_;
  std::uint32_t flags_ = 0;
  TQRBEditControllerBase* parent_;
  std::unique_ptr<Bo_ns::TQRBPropertyManager> params_;
  Bo_ns::TObjectsList srcObjects_;
  Bo_ns::TObjectsList hitObjects_;
  std::set<std::uint32_t> hitIDs_;
  TQRBEditControllerBase* controller_ = nullptr;
  // The class-pointer parameters whose value the property refused (an item-ID provider), by
  // upper-case name: the action takes the object itself.
  std::map<std::wstring, Bo_ns::IQRBClass*> classParams_;
  // The text parameters that no registered description could store, by upper-case name.
  std::map<std::wstring, std::wstring> textParams_;
};

inline constexpr const wchar_t* kActionParamsGroup = L"__ACTION_PARAMS__";
inline constexpr std::uint16_t kActionParamsGroupNumber = 1001;

// The registry of parameter types: the first registration of a type stays.
bool RegisterParamType(const std::type_info& type, Bo_ns::TQRBPropertyInfoTypesEx* description);
Bo_ns::TQRBPropertyInfoTypesEx* FindParamType(const std::type_info& type);
// The rows of the model's ID types ("LogicIDPtr", "AudioIDPtr", "PotIDPtr"), kept for the
// process; a second call registers nothing new.
void RegisterModelParamTypes();

extern template bool TQRBEditCtrlDragObject::SetParam(const wchar_t*, const wchar_t*);
extern template bool TQRBEditCtrlDragObject::SetParam(const wchar_t*, std::uint8_t);
extern template bool TQRBEditCtrlDragObject::SetParam(const wchar_t*, std::wstring);
extern template bool TQRBEditCtrlDragObject::SetParam(const wchar_t*, char);
extern template bool TQRBEditCtrlDragObject::SetParam(const wchar_t*, std::int16_t);
extern template bool TQRBEditCtrlDragObject::SetParam(const wchar_t*, std::uint16_t);
extern template bool TQRBEditCtrlDragObject::SetParam(const wchar_t*, bool);
extern template bool TQRBEditCtrlDragObject::SetParam(const wchar_t*, std::uint32_t);
extern template bool TQRBEditCtrlDragObject::SetParam(const wchar_t*, std::int32_t);
extern template bool TQRBEditCtrlDragObject::SetParam(const wchar_t*, Bo_ns::IQRBClass*);
extern template bool TQRBEditCtrlDragObject::SetParam(const wchar_t*, const Bo_ns::IQRBClass*);
extern template bool TQRBEditCtrlDragObject::SetParam(const wchar_t*, wchar_t*);
extern template bool TQRBEditCtrlDragObject::SetParam(const wchar_t*, float);
extern template bool TQRBEditCtrlDragObject::SetParam(const wchar_t*, double);
extern template bool TQRBEditCtrlDragObject::SetParam(const wchar_t*, const Mpd_ns::TAudioID*);
extern template bool TQRBEditCtrlDragObject::SetParam(const wchar_t*, const Mpd_ns::TLogicID*);
extern template bool TQRBEditCtrlDragObject::SetParam(const wchar_t*, const Mpd_ns::TPotID*);

}  // namespace Qrbobjedit
