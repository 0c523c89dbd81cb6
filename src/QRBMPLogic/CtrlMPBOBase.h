#pragma once
// TEditControllerMPBOBase: the base of every controller whose elements are project objects.
// It takes the object the project tree navigates to as the default context, words the undo
// steps of property changes in the project's terms, switches the item-ID check off while a
// paste of its own runs and refuses a paste for whose ID ranges the target device has no room.
#include <cstdint>
#include <functional>
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBlockObject.h"

namespace Qrbapp {
class IQRBApp;
}

namespace Mpd_ns {
class IMPObject;
}

namespace Qrbobjedit {

// The kind code of the plain project-object controller.
inline constexpr std::uint32_t kCtrlTypeMPBOBase = 0x1120066;

// An action UID: the low 16 bits of the controller type ID above the action id.
constexpr std::uint32_t MakeActionUID(std::uint32_t typeID, std::uint32_t actionID) {
  return ((typeID & 0xFFFF) << 16) | actionID;
}

// The navigation interface of the project tree: the object of a navigation action. With
// whileNavigating only the object being navigated to now; with node the object whose node is
// selected for the last navigation target.
class IQRBAppNavigate {
 public:
  // Shows the object's nearest node; false while a navigation runs.
  virtual bool Navigate(Bo_ns::IBlockObject*) { return false; }
  virtual Bo_ns::IBlockObject* GetNavigationObject(std::uint32_t actionID, bool whileNavigating,
                                                   bool node) = 0;

 protected:
  ~IQRBAppNavigate() = default;
};

// Where project controllers find the navigator; null while no project tree publishes one.
using TNavigatorSource = std::function<IQRBAppNavigate*()>;
void SetAppNavigateSource(TNavigatorSource source);
IQRBAppNavigate* GetAppNavigate();

class TEditControllerMPBOBase : public TQRBEditControllerBlockObject {
 public:
  // (controller, type ID in and out) -> false sets the type ID back to the class's own.
  using TTypeIDEvent = std::function<bool(IQRBEditController*, std::uint32_t&)>;
  // Fills one level of the element lists in place of the context vector.
  using TFillObjectsListEvent =
      std::function<void(TEditControllerMPBOBase*, Bo_ns::TObjectsList*, Bo_ns::TListObject*,
                         std::uint16_t level)>;

  TEditControllerMPBOBase(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerMPBOBase() override;

  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetUndoCaption(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) override;
  Bo_ns::IBlockObject* FindDefaultContext() override;
  void DoOnNotifyActionState(TQRBEditControllerBase* master, TQRBEditControllerBase* sender,
                             std::uint32_t actionID, std::uint32_t state,
                             TQRBEditCtrlDragObject* parameters) override;
  bool DoSetProperty(TQRBEditCtrlDragObject* parameters) override;
  // The same with any object: 0 when it is no parameter object, else 1.
  std::int32_t DoSetProperty(Bo_ns::IBlockObject* parameters);
  void PrepareRename(TQRBEditCtrlDragObject* parameters) override;
  virtual Bo_ns::IBlockObject* ResolveListObject(const Bo_ns::TListObject* entry);
  void DoReplaceReferences(Bo_ns::IQRBEditObject* source, Bo_ns::IQRBEditObject* copy) override;
  std::wstring GetActionName(std::uint32_t actionID) override;
  virtual void SortElements(std::int32_t source, std::int32_t target, std::int32_t level);
  Bo_ns::IBlockObject* GetElementObject(Bo_ns::IQRBEditObject* element,
                                        std::uint32_t actionID) override;
  // Message 1326 to the application window, wParam the controller, lParam the parameters.
  void NotifyMainWindow(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) override;
  Platform::LResult NotifyMainWindow(Platform::LParam lParam);
  void UpdateContextInfo() override;
  Bo_ns::IBOBaseVector* GetContextVector() override;
  bool CanPasteAt(Bo_ns::IBlockObject* target) override;
  virtual Mpd_ns::IMPObject* ListObjectToMPObject(const Bo_ns::TListObject* entry);
  virtual Mpd_ns::IMPObject* EditObjectToMPObject(Bo_ns::IQRBEditObject* element);
  std::uint32_t GetControllerTypeID() override;

  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;

  Qrbapp::IQRBApp* GetApp();
  static Bo_ns::IUndoManager* FindUndoManagerOf(Bo_ns::IBlockObject* object);
  Bo_ns::IQRBEditObject* FindElementOfObject(Mpd_ns::IMPObject* object, std::int32_t* index,
                                             std::int32_t* level);
  bool CanPasteIDRanges(Bo_ns::IBlockObject* target);
  // The undo manager of the context, as the last context change found it.
  Bo_ns::IUndoManager* GetContextUndoManager() const { return contextUndo_; }
  // Paste of the clipboard into a list of count elements within maximum: the clipboard holds
  // something to paste, the list keeps within maximum with it, and a cut is not pasted back into
  // the list it was cut from (that list still holds the cut objects).
  bool CanPasteWithin(std::uint32_t count, std::uint32_t maximum);

  // The owner's word for the listed elements; the base's word without it.
  std::wstring GetElementTypeName() override;

  TTypeIDEvent OnGetControllerTypeID;
  TFillObjectsListEvent OnFillObjectsList;
  std::function<std::wstring(TEditControllerMPBOBase*)> OnGetElementTypeName;

 protected:
  // The class's own code through the type-ID event.
  std::uint32_t ResolveTypeID(std::uint32_t own);

 private:
  Bo_ns::IUndoManager* contextUndo_ = nullptr;
};

}  // namespace Qrbobjedit
