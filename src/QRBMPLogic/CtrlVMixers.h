#pragma once
// TEditControllerVMixers: the virtual mixers of one device. It numbers them by position, adds a
// mixer within the device's limit once the device can provide the mixer's item IDs, removes
// them, opens the audio source picker for a mixer's four talk sources and, under a context master
// with check boxes on, shows and sets whether the master's selected object may be loaded to each
// mixer.
#include <array>
#include <cstdint>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IAllocProvider;
class IAudioID;
class IBaseDevice;
class IVirtualMixer;
}  // namespace Mpd_ns

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeVMixers = 0x1120020;
// The option that gives every row a check box.
inline constexpr unsigned kOptionCheckBoxes = 8;
inline constexpr std::uint32_t kActionSetLoadable = 226;

// Enters the class in the controller factory's table.
bool RegisterVMixersController();

// The audio source picker as the talk-source controllers see it: set up for the block-object
// ID of a device, the control that takes the choice, flags and the audio ID to start from
// (null: none), then shown.
class IQRBTalkSourcePicker {
 public:
  virtual void Setup(std::uint32_t deviceID, void* destination, std::uint32_t flags,
                     Mpd_ns::IAudioID* current) = 0;
  virtual void ShowPopupForm() = 0;

 protected:
  ~IQRBTalkSourcePicker() = default;
};

// The init record of a mixer list that opens the picker for the talk sources: the picker and
// the four talk-source controls, 1 to 4.
struct TQRBEditCtrlInitVM : TQRBEditCtrlBaseInit {
  IQRBTalkSourcePicker* audioFrame = nullptr;
  std::array<void*, 4> talkSources{};
};

class TEditControllerVMixers : public TEditControllerMPBOBase {
 public:
  TEditControllerVMixers(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerVMixers() override;

  // The mixer list of the device of a mixer, a device or a sum bus the tree shows.
  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetElementTypeName() override { return L"Virtual Mixer"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // Column 0 the position + 1, every other column the mixer's name.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  bool IsElementVisible(Bo_ns::IQRBEditObject* element) override;
  std::int32_t GetElementCheckType(Bo_ns::IQRBEditObject* element) override;
  std::int32_t GetElementCheckState(Bo_ns::IQRBEditObject* element) override;
  // The user's tick (2) or clear (0): action 226 on the context master for the first selected
  // mixer's provider.
  void SetCheckState(std::int32_t state);
  bool CanPasteAt(Bo_ns::IBlockObject*) override { return false; }
  void DoCreateActions() override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  // A new mixer of the device, once its allocation provider has the mixer's item IDs.
  bool DoAddElement(Bo_ns::IQRBEditObject*& element, TQRBEditCtrlDragObject* parameters,
                    Bo_ns::IQRBEditObject* source) override;
  Bo_ns::IBOBaseVector* GetContextVector() override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeVMixers); }

  // The handler of "Add": a device without the mixer's item IDs is told so before any edit
  // opens, so that a refused add leaves no step.
  void OnAdd(TQRBECAction* sender);
  // Actions 100 to 103: the picker on "TalkSource1" to "TalkSource4" of the first selected mixer.
  void OnSelectTalkSource(TQRBECAction* sender);
  void SelectTalkSource(std::uint32_t actionID);

  Mpd_ns::IBaseDevice* GetDevice() const { return device_; }
  Bo_ns::IBOBaseVector* GetMixerVector() const { return mixers_; }

 protected:
  // The allocation provider asked before an add: the device's.
  virtual Mpd_ns::IAllocProvider* FindAllocProvider();
  void DoVisualizerMessage(Platform::WParam wParam) override;

 private:
  Mpd_ns::IVirtualMixer* FirstSelectedMixer();
  // Whether the allocation provider has the item IDs of one more mixer; tells the user when not.
  bool CanProvideMixerIDs();

  Mpd_ns::IBaseDevice* device_ = nullptr;
  Bo_ns::IBOBaseVector* mixers_ = nullptr;
  IQRBTalkSourcePicker* audioFrame_ = nullptr;
  std::array<void*, 4> talkSources_{};
};

}  // namespace Qrbobjedit
