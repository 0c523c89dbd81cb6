#pragma once
// TEditControllerObjGroups: the object groups of the open project's tag manager. It adds groups
// (up to 100, numbered 1 to 255), removes them, sets a group's colour through the colour
// chooser the program installs, and lists under each group the objects tagged with it. With
// option 8 each group shows a check box over the tag objects the caller hands it: ticked when
// all of them carry the group, grey when some do; a tick adds the group to the tags of all of
// them, clearing it removes it, each as one undo step. Tag objects are held by their UIDs and
// looked up again before every use, so that an object deleted elsewhere is never read.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Bo_ns {
class IObjectGroup;
class IObjectTagManager;
class TUID;
}  // namespace Bo_ns

namespace Mpd_ns {
class IQRBTaggableObject;
}

namespace Qrbobjedit {

// Enters the class in the controller factory's table.
bool RegisterObjGroupsController();

inline constexpr std::uint32_t kCtrlTypeObjGroups = 0x1120026;
inline constexpr std::uint32_t kObjGroupsOptionCheckBoxes = 8;
inline constexpr std::uint32_t kObjGroupsMaxGroups = 100;
// The application's object notice (WM_USER + 52); code 10 names an object that goes away.
inline constexpr std::uint32_t kMsgObjectNotice = 1076;
inline constexpr Platform::WParam kObjectNoticeGone = 10;
inline constexpr std::uint32_t kActionSetObjGroup = 251;

// The colour dialog: true with the chosen colour when the user confirms.
class IQRBColorChooser {
 public:
  virtual bool ChooseColor(std::int32_t& color) = 0;

 protected:
  ~IQRBColorChooser() = default;
};
// The program installs its dialog; without one no colour is chosen.
void SetObjGroupsColorChooser(IQRBColorChooser* chooser);
IQRBColorChooser* GetObjGroupsColorChooser();

// The context objects and the references of the tag objects, by block object and by UID.
struct TEditControllerObjGroupsData {
  Bo_ns::IBOBaseVector* groups = nullptr;
  Bo_ns::IObjectTagManager* tagManager = nullptr;
  // "ECObjGrpsD_ObjRef": emptied while the controller hibernates.
  std::vector<Bo_ns::IBlockObject*> objRefs;
  // "ECObjGrpsD_UIDObjRefs": one owned UID per tag object.
  std::vector<std::unique_ptr<Bo_ns::TUID>> uidRefs;
  TEditControllerObjGroupsData();
  ~TEditControllerObjGroupsData();
};

class TEditControllerObjGroups : public TEditControllerMPBOBase {
 public:
  TEditControllerObjGroups(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerObjGroups() override;

  // The groups of the open project's tag manager.
  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetElementTypeName() override { return L"Object Group"; }
  std::wstring GetCaption() override { return L"Object Tags"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // Column 1 the caption ("-" for none); other columns empty.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  std::int32_t GetElementCheckType(Bo_ns::IQRBEditObject* element) override;
  // 2 all tag objects carry the group, 4 some, 0 none (or no check mode).
  std::int32_t GetElementCheckState(Bo_ns::IQRBEditObject* element) override;
  // A tick (2) adds the group to every tag object, anything else removes it (action 251).
  void SetCheckState(Bo_ns::IQRBEditObject* element, std::int32_t state);
  void DoVisualizerMessage(Platform::WParam wParam) override;
  bool CanPasteAt(Bo_ns::IBlockObject*) override { return false; }
  void DoCreateActions() override;
  // A group's new label is recorded for undo, in the rename's step or a step of its own.
  bool SetElementLabel(Bo_ns::IQRBEditObject* element, const std::wstring& text) override;
  // The colour of the first selected group, one undo step "Set Group Color".
  void OnColor(TQRBECAction* sender);
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;
  std::wstring GetActionName(std::uint32_t actionID) override;
  void InitOptions() override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  void DoHibernate() override;
  bool DoWakeUp(TQRBEditControllerBase* remote) override;
  // The lowest group ID from 1 to 255 that no group holds; 0 when all are taken.
  std::uint32_t GetNewElementNumber() override;
  void DoOnNotifyActionState(TQRBEditControllerBase* master, TQRBEditControllerBase* sender,
                             std::uint32_t actionID, std::uint32_t state,
                             TQRBEditCtrlDragObject* parameters) override;
  Platform::LResult DoHandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                  Platform::LParam lParam) override;
  // Level 0 the groups; below a group the objects tagged with it.
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  std::uint32_t GetControllerTypeID() override { return kCtrlTypeObjGroups; }
  // Without a parent, or with the controller as parent, the group at the index of the
  // controller's own list of groups, as GetElementCount(nullptr, false, false) counts them;
  // below a group, its tagged objects.
  Bo_ns::IQRBEditObject* GetElementAt(Bo_ns::IQRBEditObject* parent, std::uint32_t index) override;

  // For each object, the first taggable object at or above it becomes a tag object.
  void SetTagObjects(const std::vector<Bo_ns::IBlockObject*>& objects);
  void ClearTagObjects();
  bool HasTagObjects();
  bool HasSingleTagObject();
  // The description of the single tag object's tag, one undo step "Edit Object Description".
  bool SetObjectDescription(const std::wstring& text);
  // The same operations under the names the frames call.
  void SetTaggedObjects(const std::vector<Bo_ns::IBlockObject*>& objects) { SetTagObjects(objects); }
  void ClearTaggedObjects() { ClearTagObjects(); }
  bool HasTaggedObjects() { return HasTagObjects(); }
  bool HasSingleTaggedObject() { return HasSingleTagObject(); }
  bool SetDescription(const std::wstring& text) { return SetObjectDescription(text); }
  // The tag objects that still exist, looked up by their UIDs; the others drop out.
  std::vector<Mpd_ns::IQRBTaggableObject*> TagObjects();
  const TEditControllerObjGroupsData& GetData() const { return *data_; }

 private:
  void RemoveReference(Bo_ns::IBlockObject* object);
  bool SetGroupOfTags(TQRBEditCtrlDragObject* parameters);
  // The check states of all groups come from one look-up of the tag objects and one walk over
  // the tags. The counts hold no object. They are counted again after any action, notice,
  // sleep or wake-up, new context or new tag objects, and whenever the undo journal or the
  // number of tags differs from the last count (any recorded edit or undo step).
  struct TCheckStamp {
    const void* lastStep = nullptr;
    std::size_t steps = 0;
    std::int32_t openRecords = 0;
    std::int32_t undoMemory = 0;
    bool idle = true;
    std::uint32_t tags = 0;
    bool operator==(const TCheckStamp&) const = default;
  };
  TCheckStamp CheckStamp();
  void CountCheckStates();
  void InvalidateCheckStates() { checksValid_ = false; }

  std::unique_ptr<TEditControllerObjGroupsData> data_;
  // The last groups the controller had; a context that goes while it sleeps keeps its objects.
  Bo_ns::IBOBaseVector* lastGroups_ = nullptr;
  Bo_ns::IObjectTagManager* lastManager_ = nullptr;
  bool registered_ = false;
  bool checksValid_ = false;
  TCheckStamp checkStamp_;
  // Per group ID, how many of the distinct tag objects carry it; and how many there are.
  std::vector<std::uint32_t> groupCarriers_;
  std::size_t checkObjects_ = 0;
};

}  // namespace Qrbobjedit
