#pragma once
// TListPagesFrm: an editor frame of list pages. Each page holds a filterable tree driven by one
// edit controller, made through the controller factory in the frame's container; the
// controller's action records sit on the page's buttons and on the tree's popup menu, a line
// edit renames the selected row and the editor container below shows the selection's
// properties. With more than one page the pages are tabs. The pages of a frame class come from
// a registry by frame class name, so that several lists can add pages to one frame.
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Mixplan/BaseFrame.h"

class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

namespace Bo_ns {
class IBlockObject;
}

namespace Qrbobjedit {
class IQRBEC_Container;
struct TQRBEditCtrlBaseInit;
class TQRBEditControllerBase;
class TQRBEditorContainer;
class TVSTVisualizer;
}  // namespace Qrbobjedit

namespace Qrb_ctrls {
class TECActionBinder;
class TLabelEditBinding;
}  // namespace Qrb_ctrls

namespace VTControls {
class TVTFilterableStringTree;
}

namespace Mixplan {

struct TListPageColumn {
  std::wstring caption;
  std::int32_t width = 100;
};

// A controller of another page that a page's controller follows for some actions.
struct TListPageFollow {
  std::int32_t page = -1;
  std::uint32_t reasons = 0;
  std::vector<std::uint32_t> actions;
};

struct TListPageDef {
  // Tab caption and the page's component-name stem ("FaderChs" gives "VST_FaderChs").
  std::wstring caption;
  std::wstring name;
  std::uint32_t controllerKind = 0;
  std::vector<TListPageColumn> columns;
  // The action records that get buttons, in order; the popup menu carries every record.
  std::vector<std::uint32_t> buttons;
  // The page's context for the object the frame shows; null leaves the page as it is. Without
  // it the page takes the object itself.
  std::function<Bo_ns::IBlockObject*(Bo_ns::IBlockObject*)> contextOf;
  // The index of an earlier page whose controller is this page's context master; -1 none.
  std::int32_t contextMasterPage = -1;
  // The pages whose controllers this page's controller follows (master links).
  std::vector<TListPageFollow> follows;
  // View options the page's tree adds to its controller's (row heights asked of the
  // controller, cells it draws).
  std::uint32_t viewOptions = 0;
  // The init record the page's controller is made with, when it needs more than its tree;
  // the page sets the record's control.
  std::function<std::unique_ptr<Qrbobjedit::TQRBEditCtrlBaseInit>()> makeInit;
  // Makes a field of the page beside its buttons before the controller is made, given the
  // page's widget and the init record (a link field the controller takes from the record).
  std::function<QWidget*(QWidget* page, Qrbobjedit::TQRBEditCtrlBaseInit* init)> makeField;
  // Makes the page's controller where the factory does not make its kind (a frame constructs
  // it directly); null takes the factory's.
  std::function<Qrbobjedit::TQRBEditControllerBase*(Qrbobjedit::IQRBEC_Container*,
                                                     Qrbobjedit::TQRBEditCtrlBaseInit*)>
      make;
  // The GUI definition the editor container below the list shows for the selection; empty
  // leaves the container's own ("GENERIC_GUI_FRAME").
  std::wstring guiDefName;
  // The page stands beside the page before it, on that page's tab, rather than on a tab of its
  // own (a list of the elements of the selection there).
  bool besidePrevious = false;
  // The page follows every page of its frame class registered without this flag, also those
  // registered after it (a page of the program's that a frame's own pages come before).
  bool trailing = false;
  // The most characters the name field takes; below 0 no limit.
  std::int32_t labelMaxLength = -1;
  // How the page grows in width beside the other pages on its tab: over their smallest widths
  // the pages share the rest by these weights. Where a page of the tab has a weight, a page of
  // weight 0 keeps its smallest width, its buttons no wider than their captions; where none
  // has, all share evenly.
  std::int32_t widthShare = 0;
  // The list takes the page's height, without editors of the selection below it (for elements
  // that have no editors of their own).
  bool listOnly = false;
  // The page is made only while the developer mode is above 0.
  bool developerOnly = false;
  // The page shows the name field of the selected element; false hides it, for rows that have
  // no name of their own.
  bool nameField = true;
  // Called once the page has its buttons and its popup menu, with the page's widget, the menu
  // and the binder of the page's actions (a field that takes the list's place and its menu).
  std::function<void(QWidget* page, QMenu* popup, Qrb_ctrls::TECActionBinder* binder)> finish;
};

// Adds a page to the frame class's pages and makes the class's frames list frames.
void RegisterListPage(const std::wstring& frameClass, TListPageDef page);
// The pages of a frame class, in the order of registration; null when it has none.
const std::vector<TListPageDef>* ListPagesOf(const std::wstring& frameClass);
// Whether a frame of the class shows a page in the present developer mode: false when it has
// pages and each of them is made only in the developer mode, which is 0.
bool ListPagesShown(const std::wstring& frameClass);
// The pages a frame of the class makes in the present developer mode, their links to other
// pages counted among these; a link to a page left out is dropped.
std::vector<TListPageDef> ListPagesMade(const std::wstring& frameClass);
// The pages of the fader channels and of the logic functions.
void RegisterMainListPages();
// The page of the pot controls.
void RegisterPotListPages();
// The pages of a device's units and of the items of the selected unit.
void RegisterHardwareListPages();
// The page of the level detects.
void RegisterLogicListPages();
// The page of a device under "TDeviceFrm" and the list of its virtual mixers under
// "TVirtualMixerFrm". The program's frame table does not enter them: its device and mixer rows
// show the device's topic and the mixer's own pages.
void RegisterDeviceListPages();
// The multi-channel sources and the fixed inserts beside the fader channels.
void RegisterAudioListPages();
// A mixer's buses, the user groups and the mixer's restrictions under "TVirtualMixerFrm". The
// program's frame table does not enter them: its mixer rows show the mixer's own properties,
// which a frame on the row would take the place of.
void RegisterMixerListPages();
// The virtual keys of a mixer and the key of the one selected.
void RegisterVirtualKeysListPages();
// The output functions with their conditions, the super output functions with their inputs and
// conditional sources.
void RegisterOutputFctListPages();
// The faders and unassigned fader channels of a mixer with a layer's plug-in chain, under
// "TChannelAssignmentFrm".
void RegisterChannelAssignmentPages();
// The logic delays, clock logics and selector logics of a device and the combined logics of a
// mixer beside its fader channels.
void RegisterLogicListsPages();
// The control links of a device with the conditions of the selected one, and the project's
// device links.
void RegisterLinkListPages();
// The PGM routing rules under "TFaderChannelFrm", the
// global resources with their subscribers under "TGlobalControlFrm". The main pages do not
// register them: the frames' other pages are counted by place.
void RegisterNumberedListPages();
// A mixer's snapshot logics and timers beside its fader channels.
void RegisterSelectorListPages();
// The scripts of a device under "TScriptFrm"; its Lua custom functions with their trigger table
// under "TScriptLUAFrm".
void RegisterScriptListPages();
// The fixed processings with their functions under "TFixedProcFrm", the downmixes with their
// multi-channel sources under "TDownMixFrm".
void RegisterProcessingListPages();
// The mixer snapshots, the snapshot channel mapping, the channel snapshot types and their
// storage positions of a device under "TAudioSystemFrm"; the channel snapshot types with their
// user groups under "TGlobalControlFrm".
void RegisterSnapshotListPages();
// The device's own page under "TDeviceFrm", made only in the developer mode: otherwise a
// device's row shows its properties.
void RegisterOverrideListPages();
// The default parameters of a mixer's channel plug-ins, "Channel Defaults", and its automix
// groups, "Automix", under "TFaderChannelFrm", each with a parameter editor below its list.
void RegisterDSPParamListPages();
// The views of a device's TFT scheme with the elements of the selected view in the designer
// beside them, under "TTFTConfigFrm".
void RegisterTFTViewListPages();
// The device users with their groups under "TAdministrationFrm"; the locations with their units
// and the colour palettes under "TGeneralSettingsFrm"; a device's TFT displays for the web under
// "TTWebAppConfigViewsFrm"; a scheme's container types under "TTFTContainerTypesFrm".
void RegisterAdministrationListPages();
// The resource files with the user font, the colour codes and the font types under
// "TGeneralSettingsFrm".
void RegisterResourceListPages();

class TListPagesFrm : public TBaseFrame {
  Q_OBJECT

 public:
  struct TPage {
    TListPageDef def;
    QWidget* widget = nullptr;
    VTControls::TVTFilterableStringTree* tree = nullptr;
    QLineEdit* filter = nullptr;
    QLineEdit* label = nullptr;
    QMenu* popup = nullptr;
    std::vector<QPushButton*> buttons;
    Qrbobjedit::TQRBEditControllerBase* controller = nullptr;
    std::unique_ptr<Qrb_ctrls::TECActionBinder> binder;
    std::unique_ptr<Qrb_ctrls::TLabelEditBinding> labelBinding;
    std::unique_ptr<Qrbobjedit::TQRBEditorContainer> editors;
    // The context the page was last given, taken up again when the frame is enabled again.
    Bo_ns::IBlockObject* lastContext = nullptr;
  };

  TListPagesFrm(QWidget* owner, const std::wstring& frameClass);
  ~TListPagesFrm() override;

  void SelectObject(Bo_ns::IBlockObject* object) override;
  std::wstring GetFrameCaption() override;
  void InitFrame() override;
  void ExitFrame() override;

  std::size_t PageCount() const { return pages_.size(); }
  TPage& Page(std::size_t index) { return *pages_[index]; }
  // The page whose controller has the kind; null when none.
  TPage* PageOfKind(std::uint32_t kind);
  QTabWidget* Tabs() const { return tabs_; }
  const std::wstring& FrameClassName() const { return frameClass_; }
  // The enabled states and captions of every page's records, as the idle update makes them.
  void UpdateActions();

 protected:
  // The page's bindings go, then its controller; a page released already is left alone.
  void ReleasePage(TPage& page);

 private:
  void BuildPage(TPage& page, QWidget* parent);
  void ShareMasterUndoManagers();

  std::wstring frameClass_;
  std::vector<std::unique_ptr<TPage>> pages_;
  // Per tab, the index of the first page it shows.
  std::vector<std::size_t> tabPages_;
  QTabWidget* tabs_ = nullptr;
};

}  // namespace Mixplan
