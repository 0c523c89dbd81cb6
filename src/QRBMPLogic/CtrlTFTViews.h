#pragma once
// TEditControllerTFTViews: the TFT views of one device's scheme, either the views that belong to
// no container type (the context is the scheme's vector of views) or the views of one container
// type (the context is the container type). It adds views and fader views within the device's
// limit, copies, cuts, pastes, removes and sorts them, switches a view between the 4:3 and the
// 16:10 screen format and makes a fader view the default view of a virtual mixer's faders.
#include <cstdint>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IBaseDevice;
class ITFTContainerType;
class ITFTView;
}  // namespace Mpd_ns

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeTFTViews = 0x1120024;

// Enters the class in the controller factory's table.
bool RegisterTFTViewsController();

class TEditControllerTFTViews : public TEditControllerMPBOBase {
 public:
  TEditControllerTFTViews(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerTFTViews() override;

  std::wstring GetElementTypeName() override { return L"TFT View"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // A view stays, an element gives its view, a key on an element the element's view.
  bool ContainsObject(Bo_ns::IQRBEditObject*& object);
  // Column 0 the position + 1, 1 the name (behind its assistant's owner), 2 a "GroupID" not 0.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  // Views of the controller's view type; a view of an assistant only in the developer mode.
  bool IsElementVisible(Bo_ns::IQRBEditObject* element) override;
  bool CanShowElement(Bo_ns::IQRBEditObject* element) override { return IsElementVisible(element); }
  // Only views, of the list's type or intention.
  bool CanPasteAt(Bo_ns::IBlockObject* target) override;
  void DoCreateActions() override;
  // "Add View" (103) adds a view of the controller's view type, "Add Fader View" (100) a fader
  // view; both run as action 1.
  void OnAddView(TQRBECAction* sender);
  Bo_ns::IBBaseContainer* GetSortableContainer(std::int32_t level) override;
  void InitOptions() override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  bool DoAddElement(Bo_ns::IQRBEditObject*& element, TQRBEditCtrlDragObject* parameters,
                    Bo_ns::IQRBEditObject* source) override;
  Bo_ns::IBOBaseVector* GetContextVector() override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeTFTViews); }

  // 106 to 120 are shown while the device has the mixer, captioned with its name ("Mixer %d"
  // when it has none); each update of the record's state renames it.
  bool IsPoolActionVisible(std::uint32_t actionID);
  void CaptionPoolAction(std::uint32_t actionID);
  // 106 to 120: the first selected view becomes the default view of the mixer's faders.
  void OnAssignDefaultView(TQRBECAction* sender);
  bool AssignDefaultView(std::uint32_t actionID);
  // 122 (4:3) and 123 (16:10): the selected views scale their elements vertically.
  void OnChangeViewScale(TQRBECAction* sender);
  bool ChangeViewScale(std::uint32_t actionID);

  // The view type of the list and of new views: the container type's number, 255 without one.
  std::uint8_t GetViewType() const;
  Mpd_ns::ITFTContainerType* GetContainerType() const { return containerType_; }
  Bo_ns::IBOBaseVector* GetViews() const { return views_; }
  Mpd_ns::IBaseDevice* GetDevice() const { return device_; }
  std::uint32_t GetViewLimit() const { return limit_; }

 private:
  bool ScaleTest(std::uint32_t actionID, bool& fits, bool& sizesOk);
  std::uint32_t ViewCount() const;

  Mpd_ns::ITFTContainerType* containerType_ = nullptr;
  std::uint8_t containerViewType_ = 0;
  Bo_ns::IBOBaseVector* views_ = nullptr;
  Mpd_ns::IBaseDevice* device_ = nullptr;
  std::uint32_t limit_ = 0;
};

}  // namespace Qrbobjedit
