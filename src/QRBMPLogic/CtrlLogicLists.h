#pragma once
// The logic lists of a device and of its mixers and audio system.
//
// TEditControllerLogicDelay, TEditControllerClockLogic, TEditControllerLevelDetect and
// TEditControllerSelLogic list one kind of logic object of a device's logic container: they add
// one after asking the device for free logic addresses and within the device's limit, remove,
// cut, copy and paste them. The logic delay opens the logic source window on its "Source", the
// selector logic the audio source window on its "Left" or "Right"; the level detect answers
// whether the selected detect may use the DSP's EBU R128 meter.
//
// TEditControllerCombiLogic and TEditControllerMuteLogic list the fixed combined logics of a
// virtual mixer and the mute logics of an audio system: nothing is added or removed there, the
// rows are relabelled and edited through their properties.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBMPLogic/AudioSourcePicker.h"
#include "QRBMPLogic/CtrlAudioSourceMC.h"
#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Dspfunctions_ns {
class TDSPFunction;
}

namespace Mpd_ns {
class IAllocProvider;
class IAudio;
class IBaseDevice;
class ILogic;
class TAudioID;
}  // namespace Mpd_ns

namespace Qrbobjedit {

class IQRBLogicSourcePicker;

// Enters the six classes in the controller factory's table.
bool RegisterLogicListControllers();

inline constexpr std::uint32_t kCtrlTypeLogicDelay = 0x1120028;
inline constexpr std::uint32_t kCtrlTypeClockLogic = 0x1120029;
// kCtrlTypeLevelDetect (0x1120027) comes with the multi-channel sources, whose master the
// level detect list is.
inline constexpr std::uint32_t kCtrlTypeSelLogic = 0x112002B;
inline constexpr std::uint32_t kCtrlTypeCombiLogic = 0x1120040;
inline constexpr std::uint32_t kCtrlTypeMuteLogic = 0x1120041;

inline constexpr std::uint32_t kMsgMaxLogicDelays = 0xA0020015;
inline constexpr std::uint32_t kMsgMaxClockLogics = 0xA002004A;
inline constexpr std::uint32_t kMsgMaxLevelDetects = 0xA0020016;
inline constexpr std::uint32_t kMsgMaxSelectorLogics = 0xA0020036;
inline constexpr std::uint32_t kMsgNoSelectors = 0xA0020037;
// The DSP function of the EBU R128 meter.
inline constexpr std::uint32_t kDSPFunctionEBUMeter = 52;

// The init record of the selector logic controller: its tree (the base's control), the audio
// source window and the frame's left and right source fields.
struct TQRBEditCtrlInitSelLogic : TQRBEditCtrlBaseInit {
  IQRBAudioSourcePicker* audioFrame = nullptr;
  IQRBAudioSourceLink* leftField = nullptr;
  IQRBAudioSourceLink* rightField = nullptr;
};

// What tells the four device logic lists apart.
struct TLogicListMember {
  std::uint32_t typeID;
  const wchar_t* elementTypeName;
  // The title after the device ("Logic Delays"); the caption adds ", " before it.
  const wchar_t* title;
  const Bo_ns::TQRBClassID* pasteClass;
  const wchar_t* maximumKey;
  // The constant that gives the logic addresses one element takes; null: one address.
  const wchar_t* addressCountKey;
  std::uint32_t maximumMessage;
  Bo_ns::IBOBaseVector* (*vectorOf)(Mpd_ns::ILogic* logic);
  bool (*isElement)(Bo_ns::IBlockObject* object);
};

// The logic list of a device's logic container that lists an object: the list itself, or the
// list that holds an element of it; null for anything else.
Bo_ns::IBlockObject* LogicListContextOf(const TLogicListMember& member, Bo_ns::IBlockObject* object);

// The shared body of the four device logic lists.
class TEditControllerLogicList : public TEditControllerMPBOBase {
 public:
  TEditControllerLogicList(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init,
                           const TLogicListMember& member);
  ~TEditControllerLogicList() override;

  // The base's context; an element of the list gives the list that holds it.
  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  // The device's type text, its description in quotes and the list's title; "(no context)"
  // and the title without a logic node.
  std::wstring GetCaption() override;
  std::wstring GetElementTypeName() override { return member_.elementTypeName; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // Column 0 the running number, column 1 the name, others empty.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  // Only the member's class, and only when the target device has room for the ID ranges.
  bool CanPasteAt(Bo_ns::IBlockObject* target) override;
  void DoCreateActions() override;
  // The handler of "Add": the logic-address check, the selector check of the selector logic,
  // the count check, then Add.
  void OnAdd(TQRBECAction* sender);
  void InitOptions() override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  // A new element at the end of the list under the lowest ID no other element holds.
  bool DoAddElement(Bo_ns::IQRBEditObject*& element, TQRBEditCtrlDragObject* parameters,
                    Bo_ns::IQRBEditObject* source) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(member_.typeID); }

  const TLogicListMember& GetMember() const { return member_; }
  Mpd_ns::ILogic* GetLogicNode() const { return logicNode_; }
  Bo_ns::IBOBaseVector* GetContextList() const { return list_; }
  std::uint32_t GetMaximum() const { return maximum_; }
  // The logic addresses one new element takes.
  std::uint32_t GetAddressCount();

 protected:
  // The allocation provider the address check asks: the device's.
  virtual Mpd_ns::IAllocProvider* FindAllocProvider();
  // Refusals of Add between the address check and the count check; true refused.
  virtual bool RefuseAdd() { return false; }
  // The member's part of a context change; true when something changed.
  virtual bool InitMemberContext() { return false; }
  std::uint32_t Count();
  Mpd_ns::IBaseDevice* LogicDevice();

 private:
  const TLogicListMember& member_;
  Mpd_ns::ILogic* logicNode_ = nullptr;
  Bo_ns::IBOBaseVector* list_ = nullptr;
  std::uint32_t maximum_ = 0;
};

class TEditControllerLogicDelay : public TEditControllerLogicList {
 public:
  TEditControllerLogicDelay(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  void DoCreateActions() override;
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // True for every logic delay, listed or not.
  bool ContainsObject(Bo_ns::IBlockObject* object);
  // The logic source window on the first selected delay's "Source".
  void OnSelectSource(TQRBECAction* sender);

  IQRBLogicSourcePicker* GetLogicSourceWindow() const { return logicFrame_; }
  void* GetSourceLinkField() const { return linkField_; }

 private:
  IQRBLogicSourcePicker* logicFrame_ = nullptr;
  void* linkField_ = nullptr;
};

class TEditControllerClockLogic : public TEditControllerLogicList {
 public:
  TEditControllerClockLogic(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
};

class TEditControllerLevelDetect : public TEditControllerLogicList {
 public:
  TEditControllerLevelDetect(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerLevelDetect() override;
  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  // 100: whether the selected detect may use the EBU R128 meter; 101: a selection.
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  void InitOptions() override;

  Mpd_ns::IBaseDevice* GetDevice() const { return device_; }
  // The cost-table entry of the EBU R128 meter for the device's DSP family; empty (limit 0)
  // when the table has none.
  const Dspfunctions_ns::TDSPFunction& GetDSPFunction() const { return *function_; }

 protected:
  bool InitMemberContext() override;
  // The EBU R128 meters the device's processing uses.
  virtual std::int32_t CountMetersInUse();

 private:
  Mpd_ns::IBaseDevice* device_ = nullptr;
  std::unique_ptr<Dspfunctions_ns::TDSPFunction> function_;
};

class TEditControllerSelLogic : public TEditControllerLogicList {
 public:
  TEditControllerSelLogic(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  // Lets go of the source fields' assign handlers.
  ~TEditControllerSelLogic() override;
  void DoCreateActions() override;
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // The audio source window on "Left" (the action tagged 100) or "Right" (101).
  void OnSelectSource(TQRBECAction* sender);
  // The same from a click on the left (100) or right (101) source field; another field: none.
  void OnSelectSource(IQRBAudioSourceLink* field);
  // Writes the source of the side (100 "Left", 101 "Right") of the first selected selector
  // logic; false without one.
  bool AssignSource(std::uint32_t side, const Mpd_ns::TAudioID* source);

  Mpd_ns::IBaseDevice* GetDevice() const { return device_; }
  IQRBAudioSourcePicker* GetAudioSourceWindow() const { return audioFrame_; }

 protected:
  bool RefuseAdd() override;
  bool InitMemberContext() override;

 private:
  void SelectSource(std::uint32_t side);

  Mpd_ns::IBaseDevice* device_ = nullptr;
  IQRBAudioSourcePicker* audioFrame_ = nullptr;
  IQRBAudioSourceLink* leftField_ = nullptr;
  IQRBAudioSourceLink* rightField_ = nullptr;
};

// The shared body of the two fixed lists.
class TEditControllerFixedLogicList : public TEditControllerMPBOBase {
 public:
  TEditControllerFixedLogicList(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  // Column 0 the running number, column 1 the name, others empty.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  bool InitContext(TQRBEditControllerBase* remote) override;

  Mpd_ns::IAudio* GetAudioSystem() const { return audio_; }
  Bo_ns::IBOBaseVector* GetContextList() const { return list_; }

 private:
  Mpd_ns::IAudio* audio_ = nullptr;
  Bo_ns::IBOBaseVector* list_ = nullptr;
};

class TEditControllerCombiLogic : public TEditControllerFixedLogicList {
 public:
  TEditControllerCombiLogic(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  // A virtual mixer gives its combined logics; anything else no context.
  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetElementTypeName() override { return L"Combind Logic"; }
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeCombiLogic); }
};

class TEditControllerMuteLogic : public TEditControllerFixedLogicList {
 public:
  TEditControllerMuteLogic(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  std::wstring GetElementTypeName() override { return L"Mute Logic"; }
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeMuteLogic); }
};

// The member tables of the four device logic lists.
const TLogicListMember& LogicDelayMember();
const TLogicListMember& ClockLogicMember();
const TLogicListMember& LevelDetectMember();
const TLogicListMember& SelLogicMember();

}  // namespace Qrbobjedit
