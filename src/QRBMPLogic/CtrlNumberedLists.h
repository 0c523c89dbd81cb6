#pragma once
// Numbered lists of one object vector within a "RESOURCE." limit of the vector's owner: the input
// pools of an audio system and the PGM routing rules of a virtual mixer, with Add, Remove, Cut,
// Copy and Paste; and the override values of a device (at most 100). Paste takes only objects of
// the listed class, never a cut back into the vector it came from, and only while the clipboard's
// objects fit below the limit.
#include <cstdint>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IAllocProvider;
class IAudio;
class IBaseDevice;
class IGlobalResource;
class IMPProject;
class IVirtualMixer;
}  // namespace Mpd_ns

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeInputPool = 0x1120030;
inline constexpr std::uint32_t kCtrlTypePGMRules = 0x1120032;
inline constexpr std::uint32_t kCtrlTypeGlobalRes = 0x1120037;
inline constexpr std::uint32_t kCtrlTypeGlobalResSub = 0x1120038;
inline constexpr std::uint32_t kCtrlTypeOverrides = 0x1120085;
// "This object cannot be inserted. There are no more logic addresses available."
inline constexpr std::uint32_t kMsgSubscriberNoLogicAddress = 553779237;

// Enters the classes in the controller factory's table.
bool RegisterNumberedListControllers();

// The common part: the context vector, its owner's model object and the limit read from it.
class TEditControllerLimitedList : public TEditControllerMPBOBase {
 public:
  TEditControllerLimitedList(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // Column 0 the row number, column 1 the object's name.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  bool CanPasteAt(Bo_ns::IBlockObject* target) override;
  void DoCreateActions() override;
  bool InitContext(TQRBEditControllerBase* remote) override;

  Bo_ns::IBOBaseVector* GetVector() const { return vector_; }
  std::uint32_t GetLimit() const { return limit_; }

 protected:
  virtual const Bo_ns::TQRBClassID& ListedClassID() const = 0;
  virtual const wchar_t* LimitKey() const = 0;
  // The model object that owns the vector and its limit: the vector's parent.
  virtual Bo_ns::IBlockObject* OwnerOf(Bo_ns::IBlockObject* vector) const;
  std::uint32_t Count() const;

  Bo_ns::IBOBaseVector* vector_ = nullptr;
  Bo_ns::IBlockObject* ownerBlock_ = nullptr;
  std::uint32_t limit_ = 0;
};

class TEditControllerInputPool final : public TEditControllerLimitedList {
 public:
  TEditControllerInputPool(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerInputPool() override;
  std::wstring GetElementTypeName() override { return L"Input Pool"; }
  bool InitContext(TQRBEditControllerBase* remote) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeInputPool); }
  Mpd_ns::IAudio* GetAudio() const { return audio_; }

 protected:
  const Bo_ns::TQRBClassID& ListedClassID() const override;
  const wchar_t* LimitKey() const override { return L"RESOURCE.MAX_INPUTPOOLS"; }

 private:
  Mpd_ns::IAudio* audio_ = nullptr;
};

class TEditControllerPGMRules final : public TEditControllerLimitedList {
 public:
  TEditControllerPGMRules(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerPGMRules() override;
  // A mixer the project tree navigates to gives its PGM routing rules.
  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetElementTypeName() override { return L"PGM Routing Rule"; }
  bool InitContext(TQRBEditControllerBase* remote) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypePGMRules); }

  // Every selected rule gets the mask of denied PGM buses, in one undo step "Modify PGM Routing
  // Rule"; the list is rebuilt once when any rule changed. Nothing while the controller does not
  // edit. True when a rule changed.
  bool SetRuleMask(std::uint64_t mask);
  bool SetDeniedBuses(std::uint64_t mask) { return SetRuleMask(mask); }
  Mpd_ns::IVirtualMixer* GetMixer() const { return mixer_; }

 protected:
  const Bo_ns::TQRBClassID& ListedClassID() const override;
  const wchar_t* LimitKey() const override { return L"RESOURCE.MAX_PGM_ROUTINGRULES"; }

 private:
  Mpd_ns::IVirtualMixer* mixer_ = nullptr;
};

// The global resources of the open project's global data; Add needs a device in the project.
class TEditControllerGlobalRes final : public TEditControllerLimitedList {
 public:
  TEditControllerGlobalRes(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerGlobalRes() override;
  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetElementTypeName() override { return L"Global Resource"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  bool DoAddElement(Bo_ns::IQRBEditObject*& element, TQRBEditCtrlDragObject* parameters,
                    Bo_ns::IQRBEditObject* source) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeGlobalRes); }

  // One above the highest ID in use within 1 to 20, else the lowest free one.
  std::uint32_t GetNewElementID();
  // Every selected resource gets the text of the state (0 to 5), in one undo step "Set Global
  // Resource Text"; nothing while the controller does not edit. True when a text changed.
  bool SetStateText(std::uint32_t stateIndex, const std::wstring& text);

 protected:
  const Bo_ns::TQRBClassID& ListedClassID() const override;
  const wchar_t* LimitKey() const override { return L"RESOURCE.MAX_GLOBAL_RESOURCES"; }
  // The project above the global data.
  Bo_ns::IBlockObject* OwnerOf(Bo_ns::IBlockObject* vector) const override;
};

// The subscribers of one global resource, the context a master's resource gives. The limit and
// the count are project-wide; Add needs a device, the resource's "Master" device and a free
// logic address there. Cut, Copy and Paste stay off.
class TEditControllerGlobalResSub : public TEditControllerLimitedList {
 public:
  TEditControllerGlobalResSub(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerGlobalResSub() override;
  bool GetContextFromMaster(TQRBEditControllerBase* controller, Bo_ns::IBlockObject*& out) override;
  std::wstring GetElementTypeName() override { return L"Resource Subscriber"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  bool CanPasteAt(Bo_ns::IBlockObject*) override { return false; }
  bool InitContext(TQRBEditControllerBase* remote) override;
  bool DoAddElement(Bo_ns::IQRBEditObject*& element, TQRBEditCtrlDragObject* parameters,
                    Bo_ns::IQRBEditObject* source) override;
  // Adds only while the master can hand out one more logic address; else says so.
  void OnAdd(TQRBECAction* sender);
  void DoCreateActions() override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeGlobalResSub); }

  // The next free subscriber number in 1 to 150 over the project's resources.
  std::uint32_t GetNewElementID();
  Mpd_ns::IGlobalResource* GetResource() const { return resource_; }
  // The subscribers of every resource of the project, counted now.
  std::uint32_t GetSubscriberCount() const { return CountProjectSubscribers(); }

 protected:
  const Bo_ns::TQRBClassID& ListedClassID() const override;
  const wchar_t* LimitKey() const override { return L"RESOURCE.MAX_GLOBAL_RESOURCE_SubscriberS"; }

  // The logic-address allocation of the resource's master.
  virtual Mpd_ns::IAllocProvider* FindAllocProvider();

 private:
  std::uint32_t CountProjectSubscribers() const;

  Mpd_ns::IGlobalResource* resource_ = nullptr;
  Mpd_ns::IMPProject* project_ = nullptr;
  std::uint32_t subscriberCount_ = 0;
};

// The override values of a device: "Label", the hardware's "BaseValue" and the "Value" that
// replaces it.
class TEditControllerOverrides final : public TEditControllerMPBOBase {
 public:
  TEditControllerOverrides(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerOverrides() override;
  std::wstring GetCaption() override { return L"Overrides"; }
  std::wstring GetElementTypeName() override { return L"Override Value"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  void DoCreateActions() override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeOverrides); }

  Bo_ns::IBOBaseVector* GetVector() const { return vector_; }
  Mpd_ns::IBaseDevice* GetDevice() const { return device_; }

 private:
  Bo_ns::IBOBaseVector* vector_ = nullptr;
  Mpd_ns::IBaseDevice* device_ = nullptr;
};

}  // namespace Qrbobjedit
