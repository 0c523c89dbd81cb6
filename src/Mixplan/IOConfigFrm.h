#pragma once
// TIOConfigFrm: the audio and logic I/O of a device: on the left the unit browser (the units
// with their ports), beside it (under it in a narrow frame) the signals of the browser's
// selection, filtered by the tool bar's Input, Output, Audio, Logic, Ports and Used buttons, and
// on the right the options of the selected unit. Parts are added from the add menu and exchanged from the browser's context
// menu; every edit is one undo step of the project.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Mixplan/BaseFrame.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QResizeEvent;
class QSplitter;
class QToolBar;
class QToolButton;

namespace Mpd_ns {
class IMPObject;
}

namespace Mp_ctrls {
class TQRBEditCtrlIOUnitBrowse;
class TQRBEditCtrlIOUnitSignals;
}  // namespace Mp_ctrls

namespace Qrb_ctrls {
class TECActionBinder;
}

namespace Qrbobjedit {
class TQRBEditControllerBase;
class TQRBEditCtrlDragObject;
}  // namespace Qrbobjedit

namespace VTControls {
class TVTFilterableStringTree;
}

namespace Mixplan {

class TUnitOptionsFrm;
class TPortOptionsFrm;
class TIOOptionsFrm;

// The filter word's bits as the tool bar sets them.
inline constexpr std::uint32_t kIOFilterAudio = 1u << 0;
inline constexpr std::uint32_t kIOFilterLogic = (1u << 1) | (1u << 5);
inline constexpr std::uint32_t kIOFilterPorts = 1u << 10;
inline constexpr std::uint32_t kIOFilterToolBar = 1u << 14;
inline constexpr std::uint32_t kIOFilterUsedOnly = 1u << 15;
inline constexpr std::uint32_t kIOFilterIn = 1u << 30;
inline constexpr std::uint32_t kIOFilterOut = 1u << 31;

class TIOConfigFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TIOConfigFrm(QWidget* owner);
  TIOConfigFrm(QWidget* owner, const std::wstring& layoutKey);
  ~TIOConfigFrm() override;

  void SetMode(std::int32_t mode);
  std::int32_t GetMode() const { return mode_; }
  void ShowUnitItem(Mpd_ns::IMPObject* owner, const Mpd_ns::TBUnitItemIdent& ident);
  void ShowForWizard(std::int32_t value);
  // The filter word; a changed one goes to both controllers, the buttons follow it.
  void SetFilterWord(std::uint32_t word);
  std::uint32_t GetFilterWord() const { return filterWord_; }
  // The word the tool buttons make.
  std::uint32_t ButtonsWord() const;
  std::int32_t GetOptionKind() const { return optionKind_; }
  void ShowOptionKind(std::int32_t kind);
  // The caption for the browser's device.
  std::wstring MakeCaption();
  // The add menu as the Add button shows it; the exchange menu of the current unit.
  void FillAddMenu(QMenu* menu);
  void FillChangeMenu(QMenu* menu);
  const std::set<std::uint32_t>& AddPartBlockList() const { return addBlockList_; }
  // The Remove action's update rule.
  bool IsDeleteEnabled();

  void SelectObject(Bo_ns::IBlockObject* object) override;
  std::wstring GetFrameCaption() override;
  std::wstring GetLayoutKey() override { return layoutKey_; }
  void InitFrame() override;
  void ExitFrame() override;
  void GetEnabledResults(std::set<int>& results) override;

  Mp_ctrls::TQRBEditCtrlIOUnitBrowse* BrowseController() const { return browse_; }
  Mp_ctrls::TQRBEditCtrlIOUnitSignals* SignalsController() const { return signals_; }
  TUnitOptionsFrm* UnitOptions() const { return unitOptions_; }
  TPortOptionsFrm* PortOptions() const { return portOptions_; }
  TIOOptionsFrm* IOOptions() const { return ioOptions_; }

  // ---- controls, by their component names
  VTControls::TVTFilterableStringTree* VST_CTRL_UNITB = nullptr;
  VTControls::TVTFilterableStringTree* VST_CTRL_SIGNALS = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QToolButton* sbFIn = nullptr;
  QToolButton* sbFOut = nullptr;
  QToolButton* sbFAudio = nullptr;
  QToolButton* sbFLogic = nullptr;
  QToolButton* sbFAllPorts = nullptr;
  QToolButton* sbFUsedOnly = nullptr;
  QPushButton* btnAdd = nullptr;
  QPushButton* Button1 = nullptr;
  QLabel* LblOptionDialog = nullptr;
  QLineEdit* EditSignalLabel = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QWidget* Panel3 = nullptr;
  QWidget* Panel4 = nullptr;
  QWidget* PanelItemOptions = nullptr;
  QWidget* PanelButtons = nullptr;
  QSplitter* Splitter1 = nullptr;
  QSplitter* Splitter2 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QMenu* PopupAdd = nullptr;
  QAction* mnuAdd = nullptr;
  QMenu* mnuChange = nullptr;
  QAction* mnuDelete = nullptr;
  QAction* AddActn = nullptr;
  QAction* DelActn = nullptr;
  QAction* PrintActn = nullptr;

 public slots:
  void sbFInClick();
  void LblOptionDialogClick();
  void AddActnExecute();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Setup();
  void ReleaseControllers();
  void ApplyUndoManagers();
  Qrbobjedit::TQRBEditControllerBase* IOOptionsController() const;
  void OnBrowseMultiSelect();
  void OnBrowseActionState(std::uint32_t actionID, std::uint32_t state,
                           Qrbobjedit::TQRBEditCtrlDragObject* parameters);
  void OnSignalsActionState(Qrbobjedit::TQRBEditControllerBase* master, std::uint32_t actionID,
                            std::uint32_t state, Qrbobjedit::TQRBEditCtrlDragObject* parameters);
  void SelectElementOf(Bo_ns::IBlockObject* object);
  // Places the columns: Panel3 the given width, the options column kept (mode 1) or the rest.
  void PlaceColumns(int browseWidth, bool optionsTakeRest);
  void SetColumnSizes();
  bool WantsColumnsSideBySide() const;
  void FitSignalColumns();
  bool eventFilter(QObject* watched, QEvent* event) override;
  void CheckSignalColumn();

  std::wstring layoutKey_ = L"TIOConfigFrm2";
  std::int32_t mode_ = -1;
  std::int32_t optionKind_ = 0;
  int placedBrowseWidth_ = 200;
  bool placedOptionsTakeRest_ = false;
  bool columnsPending_ = false;
  bool placedSideBySide_ = true;
  // The signal list's own column widths, taken again when it stands beside the browse tree.
  std::vector<int> signalColumnWidths_;
  std::uint32_t filterWord_ = 0;
  Mpd_ns::IMPObject* owner_ = nullptr;
  Mpd_ns::TBUnitItemIdent ident_;
  std::set<std::uint32_t> addBlockList_;
  Mp_ctrls::TQRBEditCtrlIOUnitBrowse* browse_ = nullptr;
  Mp_ctrls::TQRBEditCtrlIOUnitSignals* signals_ = nullptr;
  std::unique_ptr<Qrb_ctrls::TECActionBinder> browseBinder_;
  TUnitOptionsFrm* unitOptions_ = nullptr;
  TPortOptionsFrm* portOptions_ = nullptr;
  TIOOptionsFrm* ioOptions_ = nullptr;
};

// The type IDs that the hardware database names under the keyword.
std::set<std::uint32_t> HWDBTermValues(const wchar_t* keyword);
// The state image of a part in an add menu: its "RESOURCE.ITEMSTATUS" when defined and above 0,
// else -1.
std::int32_t PartItemStatusImage(std::uint32_t typeID, std::uint32_t modeID);

// Enters the frame class "TIOConfigFrm" with its factory.
void RegisterIOConfigFrame();

}  // namespace Mixplan
