#pragma once
// TQRBEditControllerBase: the object between one context object of the data model and the
// controls that show and change its elements. It lists the context's elements (a flat list or
// a tree of lists, each element with a record of its place), keeps a selection, follows its
// masters and tells its slaves, sleeps and wakes with them, and brackets every batch of changes
// with a GUI lock. It depends on no widget: its window is a message window of the dispatcher.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "Components/Controls/QRBObjectEditor/ECFaultGuard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerIntf.h"
#include "Platform/Dispatcher.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/UID.h"
#include "QRBData/VarString2.h"

namespace Qrbapp {
class MessageWindow;
}

namespace Bo_ns {
class IBBaseContainer;
class ICharFilter;
class IUndoManager;
class IObjectTag;
class IQRBPropertyManager;
class TQRBPropertyManager;
}  // namespace Bo_ns

namespace Qrbobjedit {

class TQRBEditControllerBase;
class TQRBEditCtrlDragObject;
class TQRBECAction;
class TQRBECActionList;
class TECLabelEditGUIProvider;

struct TECRect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  std::int32_t Width() const { return right - left; }
};

// What DrawElement paints on: the GUI side's painter behind three colours, a rectangle and a
// text. Colours are 0x00BBGGRR; kColorGrayText stands for the platform's grey text.
class IElementCanvas {
 public:
  virtual std::uint32_t GetPenColor() = 0;
  virtual void SetPenColor(std::uint32_t color) = 0;
  virtual std::uint32_t GetBrushColor() = 0;
  virtual void SetBrushColor(std::uint32_t color) = 0;
  virtual std::uint32_t GetFontColor() = 0;
  virtual void SetFontColor(std::uint32_t color) = 0;
  virtual void Rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                         std::int32_t bottom) = 0;
  virtual std::int32_t TextHeight(const std::wstring& text) = 0;
  virtual void TextOut(std::int32_t x, std::int32_t y, const std::wstring& text) = 0;

 protected:
  ~IElementCanvas() = default;
};
inline constexpr std::uint32_t kColorDropRow = 0x00E6E7E6;
inline constexpr std::uint32_t kColorGrayText = 0xFF000011;

// The record of one listed element.
struct TListObjectInfo {
  Bo_ns::TObjectsList* list = nullptr;
  Bo_ns::TObjectsList* childList = nullptr;
  Bo_ns::TListObject* listObject = nullptr;
  TListObjectInfo* parent = nullptr;
  Bo_ns::IQRBEditObject* editObject = nullptr;
  std::int32_t index = 0;
  std::int32_t flatIndex = 0;
  std::int32_t level = 0;
};

// A master's entry in a slave: the reasons it takes and, when not empty, the action ids the
// action-related questions are limited to.
struct TECUpdateInfo {
  TECActionIDs actionIDs;
  std::uint32_t reasons = 0;
};

using TECPtrSet = std::set<IQRBEditControllerSlave*>;

namespace EC_ns {

class TECContextWatch;
// In QRBEditControllerRollback.cpp, where the watch's class is known.
void FreeContextWatch(TECContextWatch* watch);

// One built child list and the list object of its parent.
struct TLOChilds {
  Bo_ns::TListObject* parent = nullptr;
  std::unique_ptr<Bo_ns::TObjectsList> list;
};

// The private data; its text is the controller's diagnostic name.
class TQRBECBaseData : public Bo_ns::TBVarString2 {
 public:
  TQRBECBaseData();

  Bo_ns::TUID contextUID;
  TECPtrSet slaves;
  TListObjectInfo rootLOInfo;
  Bo_ns::TListObject rootListObject;
  Bo_ns::TObjectsList dummyList;
  std::deque<TLOChilds> objectLists;
  std::unordered_map<const Bo_ns::TListObject*, Bo_ns::TObjectsList*> parentMap;
  std::unordered_map<Bo_ns::IQRBEditObject*, TListObjectInfo*> elementMap;
  std::unordered_map<const Bo_ns::TListObject*, TListObjectInfo*> listObjectMap;
  std::deque<TListObjectInfo> infoQueue;
  std::map<TQRBEditControllerBase*, TECUpdateInfo> masters;
  Bo_ns::TObjectsList selectedList;
  Bo_ns::TObjectsList reselectList;
  TECIndexSet guiUpdateIndices;
  TECActionIDs runningActions;
  Bo_ns::TListObject contextListObject;
  TECIndexSet dropMarks;
  TECIndexSet extraMarks;
  std::map<std::int32_t, std::int32_t> moveLevels;
  // Across an undo rollback: the root the rollback touches, the context's path and the rows
  // of the selection taken before it, and the context found again after it.
  bool rollbackPending = false;
  bool rollbackContextGone = false;
  Bo_ns::IBlockObject* rollbackRoot = nullptr;
  Bo_ns::IBlockObject* rollbackContext = nullptr;
  Bo_ns::TUID rollbackContextUID;
  TECIndexSet rollbackSelection;
  // Told when the context object is deleted or destroyed (QRBEditControllerRollback.cpp).
  std::unique_ptr<TECContextWatch, void (*)(TECContextWatch*)> contextWatch{nullptr, &FreeContextWatch};
};

}  // namespace EC_ns

class TQRBEditControllerBase : public Bo_ns::TQRBEditObject,
                               public IQRBEditController,
                               public IQRBEditControllerSlave {
 public:
  using TControllerEvent = std::function<void(TQRBEditControllerBase*)>;
  using TReasonEvent = std::function<void(TQRBEditControllerBase*, std::uint32_t reason)>;
  // (controller, remote controller, out object) -> handled
  using TGetContextEvent =
      std::function<bool(TQRBEditControllerBase*, TQRBEditControllerBase*, Bo_ns::IBlockObject*&)>;
  using TContextResolvedEvent =
      std::function<void(TQRBEditControllerBase*, TQRBEditControllerBase*, Bo_ns::IBlockObject*&)>;
  using TDefaultSelectionEvent =
      std::function<bool(TQRBEditControllerBase*, std::int32_t, Bo_ns::IQRBEditObject*)>;
  using TActionEnabledEvent =
      std::function<bool(TQRBEditControllerBase*, std::uint32_t actionID, bool enabled)>;
  using TMultiSelectEvent = std::function<void(const Bo_ns::TObjectsList&)>;
  // (user data, controller, argument, parent list object or null, flat index, list object)
  using TForEachElement = bool (*)(void* userData, TQRBEditControllerBase* controller,
                                   void* argument, Bo_ns::TListObject* parent,
                                   std::int32_t flatIndex, Bo_ns::TListObject* listObject);

  TQRBEditControllerBase(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TQRBEditControllerBase() override;
  TQRBEditControllerBase(const TQRBEditControllerBase&) = delete;
  TQRBEditControllerBase& operator=(const TQRBEditControllerBase&) = delete;

  // ---- the edit-object part: its caption is the diagnostic name
  std::wstring GetDefaultName() override { return GetDiagName(); }
  bool SetLabel(const std::wstring&) override { return false; }
  bool AssignFrom(Bo_ns::IQRBEditObject*) override { return false; }
  Bo_ns::TBVarString2* GetLabel() override;
  // "%S(0x%08x)/%s": class name, address and the container's name or "<NO ECC-Owner>".
  std::wstring GetDiagName();

  // ---- IQRBEditController
  void* GetInterface(const Platform::Guid&) override { return nullptr; }
  const TECOptions& GetOptions() override { return options_; }
  void SetOptions(const TECOptions& options) override;
  bool SetEditMode(std::uint8_t mode) override;
  std::uint8_t GetEditMode() override { return editMode_; }
  bool SetMaster(IQRBEditController* master) override;
  bool ReleaseMaster() override;
  bool AddSlave(IQRBEditControllerSlave* slave) override;
  bool RemoveSlave(IQRBEditControllerSlave* slave) override;
  void Initialize() override;
  Bo_ns::IBlockObject* GetContext() override { return context_; }
  // The stored caption.
  std::wstring GetName() override { return caption_; }
  std::wstring GetCaption() override { return std::wstring(); }
  void SetCaption(const std::wstring& caption) override { caption_ = caption; }
  void UpdateCaption() override;
  std::wstring GetElementTypeName() override { return L"Element"; }
  void SetContainer(IQRBEC_Container* container) override;
  IQRBEC_Container* GetContainer() override { return container_; }
  Bo_ns::IQRBEditObject* MapValue(Bo_ns::IQRBEditObject* value) override { return value; }
  std::uint32_t GetElementCount(Bo_ns::TListObject* parent, bool recursive, bool marks) override;
  std::int32_t GetMaxObjectListLevel() override { return maxListLevel_; }
  Bo_ns::IQRBEditObject* GetElementAt(Bo_ns::IQRBEditObject* parent, std::uint32_t index) override;
  std::int32_t GetElementIndex(Bo_ns::IQRBEditObject* element) override;
  bool GetElementInfo(Bo_ns::IQRBEditObject* element, std::int32_t* flatIndex, std::int32_t* index,
                      std::int32_t* level) override;
  bool CanShowElement(Bo_ns::IQRBEditObject* element) override;
  bool IsSelected(Bo_ns::IQRBEditObject* element) override;
  std::uint32_t GetSelectedCount() override;
  Bo_ns::IQRBEditObject* GetFirstSelected() override;
  Bo_ns::IBlockObject* GetBO(const Bo_ns::TListObject* entry) override;
  void LockGUI() override;
  void UnlockGUI() override;
  bool IsUpdatingGUI() override { return updatingGUI_; }
  bool ClearSelection(bool notify) override;
  std::wstring GetActionName(std::uint32_t actionID) override;
  bool SetVisualControl(void* control, bool flag) override;
  std::uint32_t GetControllerTypeID() override = 0;

  // ---- IQRBEditControllerSlave
  std::uint32_t GetUpdateReasons(TQRBEditControllerBase* master, std::uint32_t actionID) override;
  void OnUpdate(TQRBEditControllerBase* master, std::uint32_t reason) override;
  void RemoveFromMaster(TQRBEditControllerBase* master) override;

  // ---- options, actions, state
  void SetUndoActions(const TECActionIDs& actions) { undoActions_ = actions; }
  const TECActionIDs& GetUndoActions() const { return undoActions_; }
  bool IsActionSupported(std::uint32_t actionID) const { return supportedActions_.Contains(actionID); }
  const TECActionIDs& GetSupportedActions() const { return supportedActions_; }
  void SetSupportedActions(const TECActionIDs& actions) { supportedActions_ = actions; }
  // Ids 8, 58, 59: the parameters' source objects (without parameters the selection) are not
  // empty; others: supported. The event, when assigned, decides.
  virtual bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr);
  // Runs an action with this controller as sender: the whole execution with its states, undo
  // step and forwarding. The id 0 takes the id of the parameter object.
  virtual bool ExecuteAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters);
  // The execution itself; a sender other than this controller forwards the action. The action
  // record, when given, is the trigger whose id (its tag) counts for an id 0.
  bool ExecuteAction(TQRBEditControllerBase* sender, std::uint32_t actionID,
                     TQRBEditCtrlDragObject* parameters, TQRBEditControllerBase*& handler,
                     TQRBECAction* trigger);
  // Id 0: whether any action runs.
  bool IsActionRunning(std::uint32_t actionID) const;
  std::uint32_t GetStatesIntern() const { return states_; }
  // Test-and-change: setting succeeds only when none of the bits was set; clearing when any was.
  bool SetState(std::uint32_t bits, bool on);
  // Unconditional; answers whether the word changed.
  bool SetStates(std::uint32_t bits, bool on);
  bool HasState(std::uint32_t bits) const { return (states_ & bits) != 0; }
  std::uint32_t GetDefaultUpdateReasons() const { return defaultUpdateReasons_; }
  std::uint8_t GetSavedEditMode() const { return savedEditMode_; }
  bool IsInitialized() const { return initialized_; }

  // ---- actions: states, undo steps and the base handlers
  // Registers a reorder level (53 joins the supported set while any is registered).
  void RegisterMoveLevel(std::int32_t value, std::int32_t level);
  // -1 removes every level.
  void UnregisterMoveLevel(std::int32_t level);
  std::int32_t GetMoveLevel(std::int32_t level) const;
  virtual std::wstring GetUndoCaption(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters);
  virtual Bo_ns::IBlockObject* GetUndoObject(std::uint32_t actionID);
  void NotifyActionState(TQRBEditControllerBase* master, TQRBEditControllerBase* sender,
                         std::uint32_t actionID, std::uint32_t state,
                         TQRBEditCtrlDragObject* parameters);
  virtual void DoOnNotifyActionState(TQRBEditControllerBase* master, TQRBEditControllerBase* sender,
                                     std::uint32_t actionID, std::uint32_t state,
                                     TQRBEditCtrlDragObject* parameters);
  // How the application tells a controller of another controller's deletes.
  void HandleForeignActionState(TQRBEditControllerBase* master, TQRBEditControllerBase* sender,
                                std::uint32_t actionID, std::uint32_t state,
                                TQRBEditCtrlDragObject* parameters);
  virtual bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                          bool& refresh);
  virtual void DoAfterExecuteAction(std::uint32_t, TQRBEditCtrlDragObject*, bool& /*handled*/,
                                    bool /*success*/, bool& /*refresh*/) {}
  bool BeginElementAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                          const std::wstring& elementText);
  void EndElementAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool success);
  bool CheckUndoObjectSaved(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters);
  virtual void NotifyMainWindow(std::uint32_t, TQRBEditCtrlDragObject*) {}
  virtual bool DoSetProperty(TQRBEditCtrlDragObject* parameters);
  // 1 when written.
  virtual std::int32_t SetObjectProperty(Bo_ns::IBlockObject* element,
                                         Bo_ns::IQRBPropertyManager* manager,
                                         const std::wstring& name, const Bo_ns::TQRBPropertyData& value);
  virtual bool DoRename(TQRBEditCtrlDragObject* parameters);
  virtual void PrepareRename(TQRBEditCtrlDragObject* parameters);
  bool RenameTo(const std::wstring& text, TQRBEditCtrlDragObject* parameters);
  virtual bool SetElementLabel(Bo_ns::IQRBEditObject* element, const std::wstring& text);
  bool DoPropertyProviderAction(TQRBEditCtrlDragObject* parameters, std::uint32_t actionID,
                                const std::wstring& propertyName);
  void NotifyElementsChanged(std::uint32_t actionID, const TECIndexSet& indices);
  // 1 added, 2 removed, 3 label changed, 0 otherwise.
  virtual std::uint32_t MapActionToChangeKind(std::uint32_t actionID);
  bool AcceptsForwardedAction(TQRBEditControllerBase* master, std::uint32_t actionID);
  std::uint32_t CollectSlaveControllers(std::set<TQRBEditControllerBase*>& into, std::uint32_t mask,
                                        TQRBEditControllerBase* excluded, std::uint32_t actionID);
  bool HasMasterReasons(TQRBEditControllerBase* master, std::uint32_t mask, bool any) const {
    return TakesReasons(master, mask, !any);
  }
  Bo_ns::IUndoManager* GetUndoManager() const { return undoManager_; }
  // The owner attaches the undo manager that records the actions; not owned.
  void SetUndoManager(Bo_ns::IUndoManager* undoManager) { undoManager_ = undoManager; }

  // ---- action records for the GUI
  TQRBECActionList* GetActionList();
  TQRBECAction* AddAction(std::uint32_t actionID, const std::wstring& name,
                          const std::wstring& caption, std::function<void(TQRBECAction*)> handler,
                          const std::wstring& shortcut, const std::wstring& category);
  bool HasAction(std::uint32_t actionID);
  // The execute handlers of the records: the id is the record's tag.
  void OnActionExecute(TQRBECAction* sender);
  void OnAdd(TQRBECAction* sender) { OnActionExecute(sender); }
  void OnActionExecute4(TQRBECAction* sender) { OnActionExecute(sender); }
  void OnActionExecute5(TQRBECAction* sender) { OnActionExecute(sender); }
  void OnActionExecute6(TQRBECAction* sender) { OnActionExecute(sender); }
  // Executes, then announces the first selected element to the application window (1078).
  void OnEditExecute(TQRBECAction* sender);
  // The idle update of one record: enabled by IsActionEnabled; id 4 captioned by the clipboard.
  void OnActionUpdate(TQRBECAction* action, bool& handled);
  virtual void DoCreateActions() {}

  // ---- structural edits: add, remove, copy, cut, paste
  bool AddElement(const std::wstring& typeName, TQRBEditCtrlDragObject* parameters,
                  Bo_ns::IQRBEditObject* source);
  virtual bool DoAddElement(Bo_ns::IQRBEditObject*& element, TQRBEditCtrlDragObject* parameters,
                            Bo_ns::IQRBEditObject* source);
  bool RemoveElement(const std::wstring& typeName, TQRBEditCtrlDragObject* parameters);
  bool RemoveObjects(Bo_ns::TObjectsList& objects, const std::wstring& typeName);
  virtual bool DeleteElementFromContext(TListObjectInfo& entry);
  virtual std::uint32_t GetNewElementNumber();
  bool CopyToClipboard();
  bool CutToClipboard();
  bool Paste(TQRBEditCtrlDragObject* parameters);
  bool CanPaste();
  virtual bool CanPasteAt(Bo_ns::IBlockObject* target);
  std::uint8_t GetClipboardState();
  bool GetClipboardObjects(Bo_ns::TObjectsList& list);
  // Re-points what referred to the source to its pasted copy; the base knows no references.
  virtual void DoReplaceReferences(Bo_ns::IQRBEditObject*, Bo_ns::IQRBEditObject*) {}
  IQRBEditClipboard* GetEditClipboard() const { return editClipboard_; }
  void SetEditClipboard(IQRBEditClipboard* clipboard) { editClipboard_ = clipboard; }

  // ---- reordering and sorting
  // The container whose elements the rows of a list level show: a registered reorder level's
  // own container, else for level 0 the context's container; null when there is none.
  virtual Bo_ns::IBBaseContainer* GetSortableContainer(std::int32_t level);
  // The own container of a registered reorder level; the base knows none beyond level 0.
  virtual Bo_ns::IBBaseContainer* GetLevelContainer(std::int32_t level);
  // Moves the selected elements of the target row's list to that row (-1: the last row),
  // keeping their order; one undo step "Move " + type when an undo manager is attached.
  bool MoveSelection(std::int32_t targetRow);
  // Moves the selection by the distance from the source row to the target row (a negative
  // target: to the end), clamped at both ends; both rows must be of one level.
  bool MoveSelectionToIndex(std::int32_t targetRow, std::int32_t sourceRow);
  // Moves the element at one position of the level's container to another.
  virtual bool MoveElement(std::int32_t from, std::int32_t to, std::int32_t level);
  bool SortAscending();
  bool SortDescending();

  // ---- drag and drop
  // The controller's own drag object (or the one the event supplies), prepared for a drag of
  // the control: bound to this controller, reset first when asked, with the selection as its
  // source objects when copy is set; null when none can be made.
  TQRBEditCtrlDragObject* GetDragObject(void* control, std::uint32_t actionID, bool reset, bool copy);
  TQRBEditCtrlDragObject* GetOwnDragObject() const { return ownDrag_.get(); }
  // The visualizer's drag starts: the drag object of its control with the selection, enabled
  // and originated here; null without a visualizer.
  TQRBEditCtrlDragObject* OnDragStart();
  virtual void DoOnDragStart(TQRBEditCtrlDragObject*) {}
  // Asked while a drag moves over the visualizer: this controller or a slave registered for
  // drag-over becomes the drag's handler and sets its Accept.
  void QueryDropHandler(TQRBEditCtrlDragObject* drag);
  // Accept: 53 supported for the own drag object, 55 for any other; false for none.
  virtual bool CanAcceptDrag(TQRBEditCtrlDragObject* drag);
  // The visualizer's drag has ended on the target: the hook, then the own drag object's reset.
  bool DoEndDrag(void* target);
  virtual bool DoOnEndDrag(TQRBEditCtrlDragObject*, void*) { return false; }
  // A drop onto the row of the flat index (index: the row among its siblings).
  bool DoDragDrop(TQRBEditCtrlDragObject* drag, std::int32_t targetRow, std::int32_t index);
  // Reorders by a drop of this controller's own rows (53 supported).
  virtual bool DropOwnObjects(TQRBEditCtrlDragObject* drag);
  void SetDragHit(TQRBEditCtrlDragObject* drag, Bo_ns::IQRBEditObject* element);
  virtual void AddHitObject(TQRBEditCtrlDragObject* drag, const TListObjectInfo* entry);
  // (controller, control, drag object in/out): may supply the drag object.
  std::function<void(TQRBEditControllerBase*, void*, TQRBEditCtrlDragObject*&)> OnGetDragObject;

  // ---- the in-place label editor
  TECLabelEditGUIProvider* GetLabelEditGUIProvider() const { return labelEdit_.get(); }
  void SetLabelEditFilter(const Bo_ns::ICharFilter* filter);

  // ---- auto-selector, visualizer, window
  IAutoSelectBase* GetAutoSelect();
  // False when the selector is installed already.
  bool SetAutoSelect(IAutoSelectBase* selector);
  IVisualizer* GetVisualizer() const { return visualizer_; }
  std::uintptr_t GetWindowHandle() const;
  // Queues the message for the controller's window; it runs after the current call.
  void PostECMsg(std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam);
  Platform::LResult HandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                Platform::LParam lParam);

  // ---- modes
  void Hibernate();
  void WakeUp(TQRBEditControllerBase* remote);
  virtual void DoHibernate();
  virtual bool DoWakeUp(TQRBEditControllerBase* remote);
  void SetHibernation(std::uint32_t kind);
  // Called for every action state reported to the controller; the parameters name the
  // controller that runs the action.
  void HibernateOnActionState(std::uint32_t actionID, std::uint32_t state,
                              TQRBEditControllerBase* actionController);
  virtual bool HibernatesOnActionState(std::uint32_t, std::uint32_t, TQRBEditControllerBase*) {
    return false;
  }
  TQRBEditControllerBase* FindActionSlave(std::uint32_t typeID);

  // ---- masters and slaves
  void UpdateSlaves(std::uint32_t reason, const TECPtrSet* slaves = nullptr,
                    const TECPtrSet* excluded = nullptr);
  std::uint32_t CollectSlaves(TECPtrSet& into, std::uint32_t mask,
                              IQRBEditControllerSlave* excluded, std::uint32_t actionID);
  void SetContextMaster(TQRBEditControllerBase* controller);
  TQRBEditControllerBase* GetContextMaster() const { return ecSelect_; }
  TQRBEditControllerBase* GetMaster() const { return master_; }
  void UpdateMasterLink(TQRBEditControllerBase* master, bool set, std::uint32_t reasons,
                        const TECActionIDs& actionIDs);
  // Whether the entry of the master (any entry without master) has all (or any) of the bits.
  bool TakesReasons(TQRBEditControllerBase* master, std::uint32_t group, bool all) const;
  virtual bool GetContextFromMaster(TQRBEditControllerBase* controller, Bo_ns::IBlockObject*& out);
  const TECPtrSet& GetSlaves() const;

  // ---- context
  void SetContext(Bo_ns::IBlockObject* context, bool force, TQRBEditControllerBase* remote);
  void UpdateContext(TQRBEditControllerBase* remote);
  Bo_ns::IBlockObject* GetContextFor(TQRBEditControllerBase* remote);
  Bo_ns::TUID& GetContextUID();
  virtual bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote);
  virtual Bo_ns::IBlockObject* FindDefaultContext() { return nullptr; }
  virtual void InitOptions() {}
  virtual bool InitContext(TQRBEditControllerBase*) { return true; }
  virtual void DoAfterContextChanged(TQRBEditControllerBase*) {}
  virtual void UpdateContextInfo() {}
  // The context as a vector of objects, null when it is none.
  virtual Bo_ns::IBOBaseVector* GetContextVector();

  // ---- lists
  virtual void UpdateObjectsList();
  void ClearObjectLists();
  std::int32_t FillObjectList(TListObjectInfo* record, std::uint32_t flags);
  virtual void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                             std::uint16_t level) = 0;
  virtual void ClearList(Bo_ns::TObjectsList* list);
  void CopyObjectList(const Bo_ns::TObjectsList& source, Bo_ns::TObjectsList& target);
  void ClearObjectList(Bo_ns::TObjectsList& list);
  void ResolveListObjects(const Bo_ns::TObjectsList& list, Bo_ns::TObjectsList& target);
  virtual void SortByOptions();

  // ---- element access
  Bo_ns::TListObject* GetListObjectAt(std::uint32_t index, Bo_ns::IQRBEditObject* parent);
  TListObjectInfo* GetEditObjectInfo(Bo_ns::IQRBEditObject* element);
  TListObjectInfo* GetListObjectInfo(const Bo_ns::TListObject* listObject);
  std::int32_t GetElementLevel(Bo_ns::IQRBEditObject* element);
  Bo_ns::IQRBEditObject* FindElement(Bo_ns::IQRBEditObject* object, std::int32_t* firstFlatIndex,
                                     std::uint32_t* count);
  Bo_ns::TListObject* FindListObjectOf(Bo_ns::IQRBEditObject* element, std::int32_t* flatIndex,
                                       std::uint32_t* count, bool equality);
  virtual bool IsObjectListed(Bo_ns::IBlockObject* object);
  Bo_ns::TListObject* GetParentListObject(const Bo_ns::TListObject* listObject);
  Bo_ns::IQRBEditObject* GetParentEditObject(Bo_ns::IQRBEditObject* element);
  Bo_ns::TObjectsList* GetChildList(Bo_ns::IQRBEditObject* element, std::uint32_t* count);
  Bo_ns::TObjectsList* GetRootList();
  Bo_ns::TListObject* GetRootListObject();
  void ForEachElement(TForEachElement callback, void* userData, void* argument);
  bool HasSelectedChild(Bo_ns::IQRBEditObject* element);
  const wchar_t* GetElementCaption(std::uint32_t flatIndex, std::wstring& text);
  std::uint32_t GetElementPathHash(const Bo_ns::TListObject* listObject);
  bool ReleaseElementObject(std::uint32_t index, Bo_ns::IQRBEditObject* parent);
  bool ReplaceElementObject(std::uint32_t index, const Bo_ns::TListObject& listObject,
                            Bo_ns::IQRBEditObject* parent);
  std::uint32_t GetFlatCount() const { return flatCount_; }

  // ---- marks
  void CollectDropMarks(Bo_ns::TObjectsList* list, TECIndexSet& marks);
  virtual bool AddDropTarget(Bo_ns::TObjectsList* list, TECIndexSet& marks);
  virtual void AddExtraMarks(Bo_ns::TObjectsList*, TECIndexSet&) {}
  void AddMarkedDummy(Bo_ns::TObjectsList* list, TECIndexSet& marks, const std::wstring& caption);
  bool IsElementMarked(Bo_ns::IQRBEditObject* element);
  bool IsDropTargetIndex(std::uint32_t flatIndex);
  bool IsExtraMarked(Bo_ns::IQRBEditObject* element);

  // ---- undo rollbacks: every controller hears of them (QRBEditControllerRollback.cpp)
  // Before the rollback: a controller whose context lies in the rolled-back tree notes its
  // context's path and the rows of its selection and lets go of every element it holds.
  void RollbackBegins(Bo_ns::IBlockObject* owner);
  // After it, first for all controllers: the context is looked up again by its path, without
  // any other work, so that no controller reads a destroyed one while another is rebuilt.
  void RollbackFindContext();
  // Then: the lists are built again and the elements now on the noted rows selected.
  void RollbackEnded();
  // Told while the context object is deleted or destroyed: the controller lets go of it, of its
  // lists and of its selection, without reading any of them.
  void ContextGoing();
  // Watches the current context for its end (the context itself is not read); false ends the
  // watch.
  void WatchContext(bool on = true);

  // ---- default selection
  bool GetDefaultSelection(TECIndexSet& indices, bool useDefault);
  virtual bool GetSavedSelection(TECIndexSet& indices);

  // ---- selection (the current list is the parked one while the GUI is locked)
  Bo_ns::TObjectsList& GetCurrentSelectionList();
  Bo_ns::TObjectsList& GetSelectedList() { return GetCurrentSelectionList(); }
  bool Select(Bo_ns::IQRBEditObject* element, bool notify);
  bool Select(const Bo_ns::TObjectsList& list, bool notify);
  bool Deselect(Bo_ns::IQRBEditObject* element, bool notify);
  bool Deselect(Bo_ns::TObjectsList& list, bool notify);
  bool SelectIndices(const TECIndexSet& indices, bool notify, bool deselect);
  bool ChangeSelection(const Bo_ns::TObjectsList& select, Bo_ns::TObjectsList& deselect,
                       bool notify);
  bool ChangeSelection(const TECIndexSet& select, const TECIndexSet& deselect, bool notify);
  void SelectAll();
  bool SelectNext(Bo_ns::IQRBEditObject* element);
  bool SelectByIndex(std::uint32_t index);
  Bo_ns::TListObject* GetSelectedLO();
  // -1 unless exactly one element is selected.
  std::int32_t GetSelectedIndex();
  std::uint32_t GetSelectionIndices(TECIndexSet& indices);
  // One text over the selection; with checkUnique "(Not unique!)" marks the first mismatch.
  std::wstring GetSelectionPropertyText(const std::wstring& name, bool checkUnique);
  virtual std::wstring GetElementPropertyText(std::uint32_t index, const std::wstring& name);
  bool SetPickedProperty(std::uint32_t propertyID, const std::wstring& caption);
  std::uint32_t GetPickedProperty() const { return pickedProperty_; }
  bool ElementEntered(Bo_ns::IQRBEditObject* element);
  virtual void DoElementEntered(Bo_ns::IQRBEditObject*) {}
  // A double click (or a drop) onto the element of the flat index (-1: empty space) in the
  // column; the base assigns nothing.
  virtual void DoDropProperty(std::int32_t /*flatIndex*/, std::int32_t /*column*/) {}
  // Whether the visualizers announce what the user selects to the application window.
  bool GetSelectionAnnouncement() const { return announceSelection_; }
  // An option a visualizer holds for the length of one pass (the selected-child expansion);
  // unlike SetOptions it touches no other option.
  void SetPassOption(std::uint32_t option, bool on) {
    if (on) options_.Include(option);
    else options_.Exclude(option);
  }
  void SetSelectionAnnouncement(bool on) { announceSelection_ = on; }

  // ---- what the visualizers ask per element
  virtual std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column);
  std::wstring GetElementTextCopy(Bo_ns::IQRBEditObject* element, std::int32_t column) {
    return GetElementText(element, column);
  }
  virtual std::int32_t GetImageIndex(Bo_ns::IQRBEditObject*, std::int32_t /*column*/) { return -1; }
  // The flags of a cell's image: bit 0, the image may change, so the view asks again at every
  // paint.
  virtual std::uint32_t GetImageFlags(Bo_ns::IQRBEditObject*, std::int32_t /*column*/) { return 0; }
  // The documentation tag of a taggable element, asked for column 0 or -1 only; null when the
  // element carries none (or an empty one).
  virtual Bo_ns::IObjectTag* GetTaggedValue(Bo_ns::IQRBEditObject* element, std::int32_t column,
                                            std::int32_t index);
  virtual std::int32_t GetElementState(Bo_ns::IQRBEditObject* element, std::int32_t column,
                                       std::int32_t index, std::int32_t& state);
  virtual std::int32_t GetElementExtra(Bo_ns::IQRBEditObject*) { return 0; }
  virtual bool IsElementEnabled(Bo_ns::IQRBEditObject*) { return true; }
  // Under option 15 a drop row is shown while its action is enabled.
  virtual bool IsElementShown(Bo_ns::IQRBEditObject* element, std::uint32_t flatIndex);
  // Whether a row asks the height hook: drop rows keep the default height.
  bool AsksNodeHeight(std::uint32_t flatIndex);
  // The height of the element's row (in: the tree's default), asked under view option 0x8;
  // drop rows keep the default, other rows go to DoGetNodeHeight.
  void GetNodeHeight(Bo_ns::IQRBEditObject* element, std::uint32_t flatIndex, IElementCanvas* canvas,
                     std::int32_t& height) {
    if (AsksNodeHeight(flatIndex)) DoGetNodeHeight(element, canvas, height);
  }
  virtual void DoGetNodeHeight(Bo_ns::IQRBEditObject*, IElementCanvas*, std::int32_t&) {}
  virtual bool CanExpandElement(Bo_ns::IQRBEditObject* element);
  virtual std::int32_t GetElementCheckType(Bo_ns::IQRBEditObject*) { return 0; }
  virtual std::int32_t GetElementCheckState(Bo_ns::IQRBEditObject*) { return 0; }
  // Column -1 of a drop row is painted as a grey bar with its caption; other columns go to
  // DoDrawElement. The canvas is the GUI side's painter.
  virtual void DrawElement(Bo_ns::IQRBEditObject* element, std::uint32_t flatIndex,
                           IElementCanvas* canvas, std::int32_t column, const std::wstring& text,
                           const TECRect& rect, bool& defaultDraw);
  virtual void DoDrawElement(Bo_ns::IQRBEditObject*, IElementCanvas*, std::int32_t,
                             const std::wstring&, const TECRect&, bool&) {}

  // ---- parameter objects and property writes
  // A parameter object of the pool, bound to this controller; null when none can be made.
  TQRBEditCtrlDragObject* CreateActionParams(std::uint32_t actionID, void* sender,
                                             bool copySelection, bool release);
  // The factory of the own drag object; the base makes a TQRBEditCtrlDragObject.
  virtual bool CreateDragObject(void* control, TQRBEditCtrlDragObject*& dragObject);
  // Told by a parameter object when it is bound to (taken) or leaves (freed) this controller.
  void ActionParamsTaken(TQRBEditCtrlDragObject* params);
  void ActionParamsFreed(TQRBEditCtrlDragObject* params);
  std::size_t GetFreeActionParamsCount() const { return freeParams_.size(); }
  std::size_t GetUsedActionParamsCount() const { return usedParams_.size(); }
  // Writes a property of the selection through action 58; true when "ResProperty" is 1.
  template <typename T>
  bool SetProperty(T value, const wchar_t* propertyName, void* sender,
                   const wchar_t* text = nullptr);
  // The object value of a property of the first selected element; null without a manager.
  Bo_ns::IQRBClass* GetSelectedProperty(const std::wstring& name);
  std::wstring GetSelectedPropertyText(const std::wstring& name);

  // The events of the picked-property and GUI hooks.
  std::function<void(const std::wstring& caption)> OnPickedProperty;
  void SelectionChanged(bool notify);
  void UpdateObjectGUI(const Bo_ns::TObjectsList* objects, const TECPtrSet* excluded);
  Platform::Guid GetSelectedClassID();
  Bo_ns::IQRBEditObject* FindListObject(Bo_ns::IBlockObject* object, std::int32_t* index,
                                        std::uint32_t* count);
  void SortObjectList(Bo_ns::TObjectsList& list);
  virtual bool IsElementVisible(Bo_ns::IQRBEditObject*) { return true; }
  virtual bool DoCanSelect(Bo_ns::IQRBEditObject*&) { return true; }
  virtual bool DoDeselectElement(Bo_ns::IQRBEditObject*&) { return true; }
  virtual void DoOnSelectChange() {}
  virtual Bo_ns::IBlockObject* GetElementObject(Bo_ns::IQRBEditObject* element,
                                                std::uint32_t actionID);

  // ---- GUI
  bool IsGUILocked() const { return guiLockLevel_ > 0; }
  std::int32_t GetGUILockLevel() const { return guiLockLevel_; }
  void UpdateGUI(bool force);
  void RequestGUIUpdate(const TECIndexSet& flatIndices);
  void OnUpdateGUI(const TECIndexSet& flatIndices);
  // The full refresh.
  void OnUpdateGUI();
  virtual void UpdateElementGUI(Bo_ns::IQRBEditObject*) {}
  virtual void DoVisualizerMessage(Platform::WParam) {}

  // ---- hooks
  virtual void DoSetVisualizer(IVisualizer*, bool) {}
  virtual void DoEditModeChange(std::uint8_t& /*newMode*/, std::uint8_t /*oldMode*/) {}
  virtual void DoDetachContainer() {}
  virtual void DoRemoveFromMaster(TQRBEditControllerBase*) {}
  virtual void DoOnUpdate(TQRBEditControllerBase* master, std::uint32_t reason);
  virtual Platform::LResult DoHandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                          Platform::LParam lParam);

  // ---- events ("assigned" is a non-empty function)
  TControllerEvent OnContextChanged;
  TReasonEvent OnBeforeUpdateSlaves;
  TReasonEvent OnAfterUpdateSlaves;
  TActionEnabledEvent OnActionEnabled;
  TMultiSelectEvent FOnMultiSelect;
  TControllerEvent OnBeforeGUIUpdate;
  TGetContextEvent OnGetContext;
  TContextResolvedEvent OnContextResolved;
  TDefaultSelectionEvent OnDefaultSelection;
  TControllerEvent OnEditModeChanged;
  // (controller, action id, parameters) -> false stops the action before its handler runs.
  std::function<bool(TQRBEditControllerBase*, std::uint32_t, TQRBEditCtrlDragObject*)>
      FOnBeginElementAction;
  // (controller, master, action id, state, parameters): every action state.
  std::function<void(TQRBEditControllerBase*, TQRBEditControllerBase*, std::uint32_t, std::uint32_t,
                     TQRBEditCtrlDragObject*)>
      OnNotifyActionState;
  // (element or container, change kind) after adds, removes and renames.
  std::function<void(Bo_ns::IBlockObject*, std::uint32_t)> OnElementChanged;
  // Told the objects a remove is about to delete.
  std::function<void(const Bo_ns::TObjectsList&)> OnRemoveObjects;
  // Whether a handled change of the selection reaches the process's selection report.
  bool FReportSelection = true;
  // The process's selection report (the program's documentation window): told the controller
  // after each selection change it handled in cmEdit; empty reports nothing.
  using TSelectionReport = std::function<void(TQRBEditControllerBase*)>;
  static void SetSelectionReport(TSelectionReport report);

 protected:
  TECOptions& OptionsRef() { return options_; }
  TECActionIDs& SupportedActionsRef() { return supportedActions_; }
  EC_ns::TQRBECBaseData& Data() { return *data_; }

 private:
  void InitRootLOInfo();
  void InitViewOptions();
  void DeriveTopLevelOption();
  std::uint32_t CountElementsBelow(TListObjectInfo* record, bool recursive);
  void SendToAppWindow(std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam);

  IQRBEC_Container* container_ = nullptr;
  TECOptions options_{eco_AutoSelect, eco_TopLevel};
  std::int32_t guiLockLevel_ = 0;
  Bo_ns::IBlockObject* context_ = nullptr;
  IQRBEditClipboard* editClipboard_ = nullptr;
  IVisualizer* visualizer_ = nullptr;
  TQRBEditControllerBase* ecSelect_ = nullptr;
  std::uint8_t editMode_ = cmOff;
  TQRBEditControllerBase* master_ = nullptr;
  std::unique_ptr<EC_ns::TQRBECBaseData> data_;
  IAutoSelectBase* autoSelect_ = nullptr;
  bool updatingGUI_ = false;
  TECActionIDs undoActions_{1, 2, 4, 6, 7, 8, 53, 58, 59};
  std::int16_t currentListLevel_ = -1;
  std::int16_t maxListLevel_ = 0;
  std::uint32_t flatCount_ = 0;
  std::uint32_t defaultUpdateReasons_ = kDefaultUpdateReasons;
  std::unique_ptr<Qrbapp::MessageWindow> window_;
  TECActionIDs supportedActions_{8, 51, 58, 59};
  bool initialized_ = false;
  std::uint32_t pickedProperty_ = 0;
  std::wstring pickedCaption_;
  std::vector<std::unique_ptr<TQRBEditCtrlDragObject>> paramPool_;
  std::deque<TQRBEditCtrlDragObject*> freeParams_;
  std::set<TQRBEditCtrlDragObject*> usedParams_;
  std::uint8_t savedEditMode_ = kNoSavedEditMode;
  std::uint32_t states_ = 0;
  std::wstring caption_;
  Bo_ns::IUndoManager* undoManager_ = nullptr;
  std::map<std::uint32_t, TQRBEditCtrlDragObject*> runningParams_;
  std::unique_ptr<TQRBECActionList> actionList_;
  std::unique_ptr<TECLabelEditGUIProvider> labelEdit_;
  std::uint32_t clipboardTickSeen_ = 0;
  bool announceSelection_ = false;
  // Last, so that it goes first: it tells the drag manager while the controller is whole.
  std::unique_ptr<TQRBEditCtrlDragObject> ownDrag_;
};

// The first controller of the container with the type ID, null when none.
TQRBEditControllerBase* EC_Util_FindEC(IQRBEC_Container* container, std::uint32_t typeID);

}  // namespace Qrbobjedit

namespace Mpd_ns {
class TAudioID;
class TLogicID;
class TPotID;
}  // namespace Mpd_ns

namespace Qrbobjedit {
using TECGUILockScope = TECGUILockScopeT<TQRBEditControllerBase>;

// The value types of SetProperty, instantiated once in the controller's sources.
#define QRB_EC_SET_PROPERTY_TYPES(X)                                                        \
  X(std::uint8_t) X(char) X(std::int16_t) X(std::uint16_t) X(bool) X(std::uint32_t)         \
  X(std::int32_t) X(Bo_ns::IQRBClass*) X(const Bo_ns::IQRBClass*) X(std::wstring)           \
  X(const Mpd_ns::TAudioID*) X(const Mpd_ns::TLogicID*) X(const Mpd_ns::TPotID*)
#define QRB_EC_SET_PROPERTY(T) \
  extern template bool TQRBEditControllerBase::SetProperty(T, const wchar_t*, void*, const wchar_t*);
QRB_EC_SET_PROPERTY_TYPES(QRB_EC_SET_PROPERTY)
#undef QRB_EC_SET_PROPERTY
}  // namespace Qrbobjedit
