#pragma once
// TCtrlHWPartsTree: the tree from which the user picks hardware parts to add to a device or to
// mount on a console. Its levels are the hardware database's relation keywords below a root
// keyword: a term that a define maps to an existing part type is a part (a leaf), any other term
// a category whose children are its own terms. A part shows its name, with descriptions on a
// second line with its description and item-status icon, and a thumbnail of its drawing that an
// off-screen painter renders one part per timer tick. The compatible-only filter hides every part
// that the unit edit controller did not hand back as compatible; a part dragged from the tree
// carries its part and mode in a unit drag object to the linked I/O unit controllers.
//
// The controller depends on no widget: the thumbnails' painter and images and the timer are
// interfaces that the GUI side installs through factories; without them no thumbnail is made.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBlockObject.h"
#include "Components/QRBMPControls/QRBUnitsLink/PartsBrowseViewIntf.h"
#include "QRBData/BlockObject.h"

namespace Hwinfo_ns {
class IHWInfoDB;
class IHWPartInfo;
}  // namespace Hwinfo_ns

namespace Mp_ctrls {
class TCtrlHWPartData;
}

namespace Unitslink_ns {
class TQRBUnitDragCtrlObj;
}

namespace Qrbobjedit {

class IElementImages;
class TQRBECAction;

inline constexpr std::uint32_t kCtrlTypeHWPartsTree = 0x1120050;
inline constexpr std::int32_t kHWPartsThumbWidth = 60;
inline constexpr std::int32_t kHWPartsThumbHeight = 120;
inline constexpr std::int32_t kHWPartsRowHeight = 18;
inline constexpr std::int32_t kHWPartsTwoLineHeight = 36;
inline constexpr std::uint32_t kHWPartsThumbColor = 0xEFEFEF;
inline constexpr double kHWPartsThumbZoom = 0.1;
inline constexpr std::int32_t kHWPartsThumbOffset = 3;
inline constexpr std::uint32_t kHWPartsThumbIntervalMs = 100;
inline constexpr std::uint32_t kHWPartsNoStatus = 0x7FFFFFFF;
// The actions of the tree; 100 to 103 are also the drag actions the linked controllers take.
inline constexpr std::uint32_t kHWPartsActionDrag = 54;
inline constexpr std::uint32_t kHWPartsActionShowAll = 100;
inline constexpr std::uint32_t kHWPartsActionCompatible = 101;
inline constexpr std::uint32_t kHWPartsActionDescriptions = 102;
inline constexpr std::uint32_t kHWPartsActionDropOnTree = 103;

// Enters the class in the controller factory's table.
bool RegisterHWPartsTreeController();

// A block object that carries a hardware database: the tree's context.
class IHWInfoDBLinkBO {
 public:
  virtual Hwinfo_ns::IHWInfoDB* GetHWInfoDB() = 0;
  virtual void SetHWInfoDB(Hwinfo_ns::IHWInfoDB* database) = 0;

 protected:
  ~IHWInfoDBLinkBO() = default;
};

class THWInfoDBLinkBO final : public Bo_ns::TBlockObject, public IHWInfoDBLinkBO {
 public:
  explicit THWInfoDBLinkBO(Bo_ns::IBlockObject* parent, Hwinfo_ns::IHWInfoDB* database = nullptr);
  const wchar_t* GetQualifiedClassName() override { return L"Qrbobjedit::THWInfoDBLinkBO"; }
  // The database is a link of the process, never stored.
  void DoIOObject(Bo_ns::TBlockFilter*) override {}
  Hwinfo_ns::IHWInfoDB* GetHWInfoDB() override { return database_; }
  void SetHWInfoDB(Hwinfo_ns::IHWInfoDB* database) override { database_ = database; }

 private:
  Hwinfo_ns::IHWInfoDB* database_ = nullptr;
};

// The init record: the tree and the root keyword whose terms form the top level.
struct TCtrlHWPartsTreeInit : TQRBEditCtrlBaseInit {
  TCtrlHWPartsTreeInit(void* tree, const std::wstring& treeRoot) : TreeRoot(treeRoot) { control = tree; }
  std::wstring TreeRoot;
};

// The thumbnails' off-screen painter of the thumbnail size and the image list it fills; the GUI
// side gives one per tree.
class IHWPartThumbnails {
 public:
  virtual ~IHWPartThumbnails() = default;
  virtual void SetDataBase(Hwinfo_ns::IHWInfoDB* database) = 0;
  // Shows the part alone: no unit, view type 1, zoom 0.1, view position (0, 0), fit to view on.
  virtual bool SetPartView(Hwinfo_ns::IHWPartInfo* part) = 0;
  // Paints the shown part at (3, 3) on the thumbnail background and appends it to the images,
  // 0xEFEFEF transparent; the new image's index, -1 when nothing was painted.
  virtual std::int32_t RenderThumbnail() = 0;
  virtual std::int32_t GetImageCount() = 0;
  // The images as the visualizers and canvases draw them; null when there are none.
  virtual IElementImages* GetImages() = 0;
};

// The thumbnail timer; its ticks call the tree's OnThumbTimer on the main thread.
class IHWPartsThumbTimer {
 public:
  virtual ~IHWPartsThumbTimer() = default;
  virtual void SetEnabled(bool on) = 0;
  virtual bool IsEnabled() const = 0;
  virtual std::uint32_t GetInterval() const = 0;
};

// The thumbnail bookkeeping: the image of each rendered part and the parts waiting for one.
struct TCtrlHWPartsTreeData {
  std::map<std::uint32_t, std::uint32_t> ImageIndexByPart;
  std::set<std::uint32_t> PendingParts;
};

class TCtrlHWPartsTree : public TQRBEditControllerBlockObject, public Unitslink_ns::TQRBPartsBrowseViewInterf {
 public:
  using TThumbnailsFactory = std::function<std::unique_ptr<IHWPartThumbnails>()>;
  using TTimerFactory = std::function<std::unique_ptr<IHWPartsThumbTimer>(std::function<void()> tick)>;
  // The GUI side's painter and timer for every tree made after the call; empty: none.
  static void SetThumbnailsFactory(TThumbnailsFactory factory);
  static void SetTimerFactory(TTimerFactory factory);

  TCtrlHWPartsTree(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TCtrlHWPartsTree() override;

  std::uint32_t GetControllerTypeID() override { return kCtrlTypeHWPartsTree; }
  std::wstring GetElementTypeName() override { return L"Hardware Part"; }

  // ---- TQRBPartsBrowseViewInterf
  void SetCompatibleParts(const Unitslink_ns::TPartIDModeIDList& parts) override;
  const Unitslink_ns::TPartIDModeIDList& GetListedParts() override { return FListedParts; }
  void SetCallback(Unitslink_ns::TQRBPartsBrowseViewCBInterf*) override {}
  void ShowMessageText(const std::wstring&, std::uint32_t) override {}
  // False when equal to the present root; else stores it and, unless off, rebuilds the tree.
  bool SetTreeRoot(const std::wstring& keyword) override;
  virtual std::wstring GetTreeRoot() { return FTreeRoot; }

  // ---- the base's hooks
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  std::int32_t GetImageIndex(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  // Bit 0 (ask again) while a part's thumbnail is not there yet.
  std::uint32_t GetImageFlags(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  IElementImages* GetImageList();
  void DoGetNodeHeight(Bo_ns::IQRBEditObject* element, IElementCanvas* canvas, std::int32_t& height) override;
  void DoDrawElement(Bo_ns::IQRBEditObject* element, IElementCanvas* canvas, std::int32_t column,
                     const std::wstring& text, const TECRect& rect, bool& defaultDraw) override;
  bool IsElementVisible(Bo_ns::IQRBEditObject* element) override;
  bool CanExpandElement(Bo_ns::IQRBEditObject*) override { return true; }
  void DoCreateActions() override;
  bool CreateDragObject(void* control, TQRBEditCtrlDragObject*& dragObject) override;
  void DoOnDragStart(TQRBEditCtrlDragObject* drag) override { InitDragObject(drag); }
  bool CanAcceptDrag(TQRBEditCtrlDragObject* drag) override { return AcceptDragObject(drag); }
  bool DropOwnObjects(TQRBEditCtrlDragObject* drag) override { return DropDragObject(drag); }
  bool DoOnEndDrag(TQRBEditCtrlDragObject* drag, void* target) override;
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;
  void InitOptions() override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  void ClearList(Bo_ns::TObjectsList* list) override;
  void UpdateObjectsList() override;
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, std::uint16_t level) override;

  // ---- the drags
  void InitDragObject(TQRBEditCtrlDragObject* drag);
  bool AcceptDragObject(TQRBEditCtrlDragObject* drag);
  bool DropDragObject(TQRBEditCtrlDragObject* drag);
  bool HandleEndDrag(TQRBEditCtrlDragObject* drag, void* target);
  Unitslink_ns::TQRBUnitDragCtrlObj* GetPartDragObject() const { return unitDrag_.get(); }
  // The thumbnail the last drag start chose as its image, -1 for none.
  std::int32_t GetDragImageIndex() const { return dragImageIndex_; }

  // ---- the filter and the display
  void SetShowCompatibleOnly(bool on);
  void SetShowAll(bool on) { SetShowCompatibleOnly(!on); }
  void SetShowDescriptions(bool on);
  bool GetShowCompatibleOnly() const { return FShowCompatibleOnly; }
  bool GetShowDescriptions() const { return FShowDescriptions; }
  // Item-status icons, indexed by the item status; not owned, the hosting frame assigns them.
  void SetStateImages(IElementImages* images) { FStateImages = images; }
  IElementImages* GetStateImages() const { return FStateImages; }
  // How many entries of the list equal the entry (part ID and mode).
  static std::uint32_t CountCompatible(const Unitslink_ns::TPartIDModeIDList& list,
                                       const Unitslink_ns::TPartIDModeID& entry);
  const Unitslink_ns::TPartIDModeIDList& GetCompatibleParts() const { return FCompatibleParts; }
  Hwinfo_ns::IHWInfoDB* GetDataBase() const { return FDataBase; }

  // ---- the thumbnails
  void RequestPartImage(std::uint32_t partID);
  std::int32_t GetPartImageIndex(std::uint32_t partID);
  // One tick: renders the smallest waiting part.
  void OnThumbTimer();
  std::int32_t RenderThumbnail();
  const TCtrlHWPartsTreeData& GetPartsData() const { return *FPartsData; }
  IHWPartThumbnails* GetThumbnails() const { return FThumbPainter.get(); }
  IHWPartsThumbTimer* GetThumbTimer() const { return FThumbTimer.get(); }

 private:
  Mp_ctrls::TCtrlHWPartData* NewElement();
  static TQRBECAction* ActionComponentOf(TQRBEditControllerBase* controller,
                                         TQRBEditCtrlDragObject* parameters);

  std::unique_ptr<TCtrlHWPartsTreeData> FPartsData;
  std::wstring FTreeRoot;
  Hwinfo_ns::IHWInfoDB* FDataBase = nullptr;
  Unitslink_ns::TPartIDModeIDList FListedParts;
  Unitslink_ns::TPartIDModeIDList FCompatibleParts;
  IElementImages* FStateImages = nullptr;
  std::unique_ptr<IHWPartsThumbTimer> FThumbTimer;
  std::unique_ptr<IHWPartThumbnails> FThumbPainter;
  bool FShowDescriptions = true;
  bool FShowCompatibleOnly = false;
  // The elements of the lists; those of cleared lists are kept until the rebuild has ended, so
  // that the selection finds their successors.
  std::unordered_map<Mp_ctrls::TCtrlHWPartData*, std::unique_ptr<Mp_ctrls::TCtrlHWPartData>> elements_;
  std::unordered_map<Mp_ctrls::TCtrlHWPartData*, std::unique_ptr<Mp_ctrls::TCtrlHWPartData>> retired_;
  std::unique_ptr<Unitslink_ns::TQRBUnitDragCtrlObj> unitDrag_;
  std::int32_t dragImageIndex_ = -1;
};

}  // namespace Qrbobjedit
