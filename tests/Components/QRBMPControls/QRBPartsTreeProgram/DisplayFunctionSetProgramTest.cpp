// Panel displays and the encoder function set of a key in the running program: a stand-in
// console frame shows the console in the painter through the console unit controller, with a
// display page (the display controller's check box "Independent Display (may differ from
// default)" and the line grid of the display-line controller) and the function-set grid of a key.
// On the sample Fader-4 a display is made independent and a line's mode chosen in the grid's
// combo box; a key is set to "Encoder function set" and bus 3 given a function; Ctrl+Z takes back
// each; done again, saved and reopened, all three are there. The grabbed window is saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrls/QRBComboBox.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBConsoleEditCtrlr/QRBConsoleEditCtrlr.h"
#include "Components/QRBMPControls/QRBUnitPainter/UPVisualizer.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "Mixplan/BaseFrame.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Panel/KeyFunctions.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPIDProvider.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlConsoleUnit.h"
#include "QRBMPLogic/CtrlDisplay.h"
#include "QRBMPLogic/CtrlFEFunctionSet.h"
#include "QRBMPLogic/CtrlIOUnit.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "support/KeyPositionsRemote.h"
#include "support/ProtocolLog.h"
#include "support/SampleNetDevice.h"

namespace {

using Mixplan::TMPMainForm;
using Unitpainter_ns::TQRBUnitPainter;

constexpr std::uint16_t kDfpFader = 21;
// Declared 32 bits wide but handed to functions taking a std::uint16_t: 0x0A00 is 2560, so nothing
// is lost in the narrowing.
constexpr std::uint32_t kDfpEncFctSet = 0x0A00;
// Not zero on purpose for the checks: DfpStateOf reports 0 when the bus has no entry, so a
// read-back of 1 proves the entry is there.
constexpr std::uint32_t kDfpGain = 1;
// "DLMDSPICONS" of the modes list.
constexpr std::uint32_t kDfpLineMode = 4;

// Passes the console unit controller's set-up calls on to the painter, so that the controller
// needs no more than the interface. It adds no state or decision of its own; what the painter
// returns from SetFormatter goes back unchanged.
class TDfpPainterSetup final : public Qrbobjedit::IConsUnitPainterSetup {
 public:
  explicit TDfpPainterSetup(TQRBUnitPainter* painter) : painter_(painter) {}
  void SetSelectableTypes(std::uint32_t types) override { painter_->SetSelectableTypes(types); }
  void SetEnabledModes(std::uint32_t modes) override { painter_->SetEnabledPainterModes(modes); }
  void SetActiveModes(std::uint32_t modes) override { painter_->SetActivePainterModes(modes); }
  void SetCmdFlagBrushColor(std::uint32_t flag, std::uint32_t color) override {
    painter_->SetCmdFlagBrushColor(flag, color);
  }
  void SetCmdFlagPenColor(std::uint32_t flag, std::uint32_t color) override {
    painter_->SetCmdFlagPenColor(flag, color);
  }
  std::int32_t SetFormatter(std::uint32_t pen, std::uint32_t brush) override {
    return painter_->SetFormatter(pen, brush);
  }
  void FitAndCenterView() override { painter_->FitAndCenterView(); }

 private:
  // Not owned. The painter is a child widget of the frame and goes with the frame's base class,
  // after the frame's own members, so it outlives this object.
  TQRBUnitPainter* painter_;
};

// The console frame of the test's own: the painter, the display page and the function-set grid.
class TDfpStandIn : public Mixplan::TBaseFrame {
  Q_OBJECT

 public:
  // Builds the widgets first and the controllers on them afterwards. No console is known yet:
  // contexts, undo manager and edit mode come with SelectObject, so the controls have nothing to
  // edit until then.
  explicit TDfpStandIn(QWidget* owner) : TBaseFrame(owner) {
    setObjectName(QStringLiteral("DisplayFunctionSetStandInFrm"));
    auto* layout = new QHBoxLayout(this);
    painter = new TQRBUnitPainter(this);
    painter->setObjectName(QStringLiteral("UnitPainter"));
    painter->SetDataBase(Mpd_ns::GetModelHWInfoDB());
    painter->SetFitToView(true);
    layout->addWidget(painter, 1);
    auto* side = new QVBoxLayout;
    layout->addLayout(side);
    side->addWidget(new QLabel(QStringLiteral("Display"), this));
    independent = new QCheckBox(QStringLiteral("Independent Display (may differ from default)"), this);
    independent->setObjectName(QStringLiteral("IndependentDisplay"));
    side->addWidget(independent);
    linesView = new VTControls::TVTFilterableStringTree(this);
    linesView->setObjectName(QStringLiteral("DisplayLines"));
    linesView->setMinimumSize(460, 110);
    side->addWidget(linesView);
    side->addWidget(new QLabel(QStringLiteral("Encoder functions"), this));
    functionsView = new VTControls::TVTFilterableStringTree(this);
    functionsView->setObjectName(QStringLiteral("EncoderFunctions"));
    functionsView->setMinimumSize(460, 360);
    side->addWidget(functionsView, 1);

    // Done before the controller below is built, because that controller is given the painter as a
    // plain QWidget.
    Unitpainter_ns::RegisterUnitPainterVisualizer();
    setup = std::make_unique<TDfpPainterSetup>(painter);
    Qrbobjedit::TQRBEditCtrlInitConsUnit unitInit(static_cast<QWidget*>(painter), setup.get(), this, 47, 0,
                                                  nullptr, nullptr);
    unit = std::make_unique<Qrbobjedit::TEditControllerConsoleUnit>(nullptr, &unitInit);
    unit->Initialize();
    display.Initialize();
    lines.Initialize();
    lines.SetVisualControl(static_cast<QWidget*>(linesView), false);
    // Mode is column 1, the number DfpEdit passes to EditNode, so moving a column here means
    // changing it there. The widths add up to 50 + 170 + 120 + 110 = 450 and stay within the
    // tree's minimum width of 460.
    const Qrbobjedit::TVSTVisualizer::TColumnDescriptor lineColumns[] = {
        {L"Line", 50}, {L"Mode", 170}, {L"Parameter", 120}, {L"Layer", 110}};
    Qrbobjedit::TVSTVisualizer::SetTreeColumns(linesView, lineColumns, 4);
    keys.Initialize();
    functions.Initialize();
    functions.SetVisualControl(static_cast<QWidget*>(functionsView), false);
    // The function-set controller names its own columns; they are copied into the visualizer's
    // descriptor type, so the count passed below follows whatever GetColumns returns.
    std::vector<Qrbobjedit::TVSTVisualizer::TColumnDescriptor> columns;
    for (const auto& column : Qrbobjedit::TEditControllerFEFunctionSet::GetColumns())
      columns.push_back({column.caption, column.width, 0});
    Qrbobjedit::TVSTVisualizer::SetTreeColumns(functionsView, columns.data(), static_cast<std::int32_t>(columns.size()));
    // Bound to clicked and not to toggled: Qt emits clicked for a user's click but not for
    // setChecked. ClickDisplay can therefore bring the box in line with the display without making
    // an edit, which would add an undo step.
    connect(independent, &QCheckBox::clicked, this, [this](bool on) { display.SetDisplayIndependent(on); });
    // The program creates the frame through the registered class, so this is how the test gets
    // hold of it. A frame created later replaces an earlier one.
    Instance() = this;
  }
  // Takes the controllers apart from the far end of each chain towards its head: functions before
  // keys, lines before display, and the console unit last. Each drops its context master before
  // that master goes. The trees still exist here, since Qt deletes child widgets in the base class
  // destructor, so the controllers can let go of them.
  ~TDfpStandIn() override {
    // Cleared only while it still points here; otherwise a newer frame has registered itself and
    // must stay reachable.
    if (Instance() == this) Instance() = nullptr;
    // The painter's edit controller was obtained from the console unit controller, so the painter
    // has to release it before that controller is destroyed below.
    painter->SetEditController(nullptr);
    functions.SetContextMaster(nullptr);
    functions.SetEditMode(Qrbobjedit::cmOff);
    functions.SetVisualControl(nullptr, false);
    keys.SetContextMaster(nullptr);
    keys.SetEditMode(Qrbobjedit::cmOff);
    lines.SetContextMaster(nullptr);
    lines.SetEditMode(Qrbobjedit::cmOff);
    lines.SetVisualControl(nullptr, false);
    display.SetContextMaster(nullptr);
    display.SetEditMode(Qrbobjedit::cmOff);
    unit->SetEditMode(Qrbobjedit::cmOff);
    unit->SetVisualControl(nullptr, false);
    // Destroyed by hand ahead of the other members. Left to the language, it would go after
    // display, lines, keys and functions, which are declared later; that they have dropped their
    // masters above makes this order possible.
    unit.reset();
  }
  void InitFrame() override { SetFrameCaption(L"Console"); }
  // Connects the page to a console. The controllers get edit mode and undo manager first, then the
  // console unit gets its context, then the painter its edit controller, and last the followers
  // get their masters. An object that is null or not a console leaves the page as it was. DfpShow
  // calls this again after undo steps to set the contexts anew.
  void SelectObject(Bo_ns::IBlockObject* object) override {
    auto* console = dynamic_cast<Mpd_ns::IConsoleNet*>(object);
    if (!console) return;
    Mpd_ns::IMPProject* project = console->AsMPO()->GetProject();
    Bo_ns::IUndoManager* undo = project ? project->GetUndoManager() : nullptr;
    // All five share the project's one undo manager, so their edits land in a single history and
    // Ctrl+Z can walk back across the display, its lines, the key and its functions.
    for (Qrbobjedit::TQRBEditControllerBase* each :
         std::initializer_list<Qrbobjedit::TQRBEditControllerBase*>{unit.get(), &display, &lines, &keys, &functions}) {
      each->SetEditMode(Qrbobjedit::cmEdit);
      each->SetUndoManager(undo);
    }
    Mpd_ns::IIOUnit* desk = console->GetConsoleUnit();
    // Kept because ChooseKey and DfpSetKeyFunction reach the fader through the device and not
    // through the console.
    device = desk->AsMPO()->GetDevice();
    unit->SetContext(desk->AsMPO()->AsBO(), true, nullptr);
    // Asked for only after SetContext, and it may be null; the painter then keeps the edit
    // controller it had.
    if (Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr* edit = unit->GetConsoleEditController()) {
      painter->SetEditController(edit);
      edit->UpdateAvailableConsoles(true);
    }
    remote.SetEditMode(Qrbobjedit::cmEdit);
    // Two separate chains: console unit to display to lines, and remote to keys to functions. The
    // second does not hang on the console's selection, so picking a key leaves the selected
    // display alone. ClickDisplay and ChooseKey refresh each chain in this same order, master
    // first.
    display.SetContextMaster(unit.get());
    lines.SetContextMaster(&display);
    keys.SetContextMaster(&remote);
    functions.SetContextMaster(&keys);
    painter->FitAndCenterView();
  }
  // The user clicks the display on the console: the display page follows.
  void ClickDisplay(std::uint16_t number) {
    // Looks for the element whose unit, port and item type all match; the type is needed because a
    // port number alone does not say that the item is a display. With number 1 this is the display
    // at port 1 of unit 21, which the checks read back as GetDisplay(0).
    for (std::uint32_t i = 0; i < unit->GetElementCount(nullptr, false, false); ++i) {
      Mpd_ns::TBUnitItemIdent* listed = Qrbobjedit::UnitItemIdentOf(unit->GetElementAt(nullptr, i));
      if (listed && listed->GetUnit() == kDfpFader && listed->GetPort() == number &&
          listed->GetType() == Qrbobjedit::kIOUnitItemDisplays) {
        // Selected as the painter's own click selects: without the round trip back to the painter.
        Bo_ns::TObjectsList selection(nullptr, L"DFP_Sel");
        selection.Add(Bo_ns::TListObject(unit->GetElementAt(nullptr, i)));
        // The old selection is cleared first so that the display is the only thing selected;
        // DfpEdit expects the display controller to list exactly one element.
        unit->ClearSelection(true);
        unit->Select(selection, false);
      }
    }
    // Goes down the chain: the display controller reads the console's selection, then its first
    // element is selected, and only then can the lines controller find the display whose lines it
    // lists. Swapped, the lines would be read for the previous selection.
    display.UpdateContext(unit.get());
    display.ClearSelection(false);
    display.SelectByIndex(0);
    lines.UpdateContext(&display);
    // Comes last, when the display is selected and its state can be asked.
    independent->setChecked(display.IsDisplayIndependent());
  }
  // The user picks the fader's key at the position: the key and its function set follow.
  void ChooseKey(std::uint16_t position) {
    // Looked up anew on each call. Without a device or fader the remote is given a null context.
    Mpd_ns::IIOUnit* fader = device ? device->GetIOUnit(kDfpFader) : nullptr;
    remote.SetContext(fader ? fader->AsMPO()->AsBO() : nullptr, true, nullptr);
    // The list holds one position, so SelectAll on the keys below selects at most that key, and
    // the function grid then shows the functions of that key alone.
    remote.List({position});
    keys.UpdateContext(&remote);
    keys.SelectAll();
    functions.UpdateContext(&keys);

  }
  // Returns a reference to the function's static, so the constructor and destructor assign through
  // it. It is null while no frame is registered.
  static TDfpStandIn*& Instance() {
    static TDfpStandIn* instance = nullptr;
    return instance;
  }

  // Not owned, and null until SelectObject has accepted a console.
  Mpd_ns::IBaseDevice* device = nullptr;
  TQRBUnitPainter* painter = nullptr;
  QCheckBox* independent = nullptr;
  VTControls::TVTFilterableStringTree* linesView = nullptr;
  VTControls::TVTFilterableStringTree* functionsView = nullptr;
  // Declared before unit because the controller is initialized with its raw pointer: members are
  // destroyed in reverse order, so the setup outlives the controller.
  std::unique_ptr<TDfpPainterSetup> setup;
  std::unique_ptr<Qrbobjedit::TEditControllerConsoleUnit> unit;
  Qrbobjedit::TEditControllerDisplay display{nullptr, nullptr};
  Qrbobjedit::TEditControllerDisplayLine lines{nullptr, nullptr};
  QrbTest::TKeyPositionsRemote remote{kDfpFader};
  Qrbobjedit::TEditControllerKeys keys{nullptr, nullptr};
  Qrbobjedit::TEditControllerFEFunctionSet functions{nullptr, nullptr};
};

// Finds the first device of the active project that has a unit 20, trying indices 0 to 255; null
// without a project or such a device. Callers look it up for each reading and keep no pointer
// across an undo or a reopened project.
Mpd_ns::IBaseDevice* DfpDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  for (std::uint32_t i = 0; project && i < 256; ++i)
    if (Mpd_ns::IBaseDevice* device = project->GetDevice(i); device && device->GetIOUnit(20)) return device;
  return nullptr;
}

TDfpStandIn* DfpShow(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = DfpDevice(form);
  Mpd_ns::IConsoleNet* console = device ? device->GetIOUnit(20)->GetConsoleNet() : nullptr;
  if (!console) return nullptr;
  form.ShowFrame(console->AsMPO());
  // Lets pending events run, so that a frame created by ShowFrame is there before Instance is
  // read.
  QrbTest::Pump(50);
  TDfpStandIn* shown = TDfpStandIn::Instance();
  if (shown) shown->SelectObject(console->AsMPO()->AsBO());
  QrbTest::Pump(50);
  return shown;
}

// The item-ID provider of a key function, as the key-function window hands it over.
Bo_ns::IItemIDProvider* DfpFunctionItem(std::uint16_t function) {
  // Needs the catalogue that the test loads with LoadKeyFunctions before its first edit.
  Keyfunctions_ns::TKFInfo* info = Keyfunctions_ns::GetInfo(function, false);
  // The ID is compared as well, so an entry for some other function is never taken for the one
  // asked for. The check for empty nodes must precede the dereference of begin() below.
  if (!info || info->FunctionID != function || info->Nodes.empty()) return nullptr;
  Keyfunctions_ns::TKFStructInfo* node = Keyfunctions_ns::GetNode(*info->Nodes.begin());
  Bo_ns::IItemIDProviding* providing = node && node->Definition ? node->Definition->AsItemIDProviding() : nullptr;
  return providing ? providing->GetItemIDProvider() : nullptr;
}

// The function dropped onto the key position, as from the key-function window.
bool DfpSetKeyFunction(TDfpStandIn& shown, std::uint16_t position, std::uint16_t function) {
  // False means either that the function has no catalogue entry or that the drop was refused;
  // DfpEdit then tries the next position or gives up.
  Bo_ns::IItemIDProvider* item = DfpFunctionItem(function);
  if (!item) return false;
  // The key-function window drops onto the fader's key positions.
  shown.keys.SetContext(shown.device->GetIOUnit(kDfpFader)->AsMPO()->AsBO(), true, nullptr);
  Qrbobjedit::TQRBEditCtrlDragObject* drag = shown.keys.CreateActionParams(100, nullptr, false, false);
  // The empty object is added first and then filled in place through Last(), so the drag carries
  // one source, known by its item-ID provider.
  drag->SrcObjects().Add(Bo_ns::TListObject());
  drag->SrcObjects().Last().SetItemIDProvider(item, false);
  // The drop's target: unit 21 and the key position, with the device's ID narrowed to 8 bits.
  // Changing the position here is what moves the drop to another key.
  Mpd_ns::TBUnitItemIdent hit(kDfpFader, position, 2, nullptr, static_cast<std::uint8_t>(shown.device->AsMPO()->AsBO()->GetID()));
  drag->AddHitObject(&hit, false, 0, nullptr);
  const bool done = shown.keys.HandleDrop(drag);
  // The result is stored first, and the reset happens while hit, whose address the drag was given,
  // is still in scope.
  drag->Reset();
  return done;
}

// The fader's display, its first line's mode, the key's function and the key's entries of the bus.
struct TDfpState {
  bool independent = false;
  std::uint32_t lineMode = 0;
  // Signed, so that -1 can mean that no key was found; it differs from 2560, the value the test
  // looks for.
  std::int32_t function = -1;
  // Counted apart from the function below, which keeps the value of the last matching entry. The
  // function is therefore unambiguous only together with a count of 1.
  std::uint32_t busEntries = 0;
  std::uint32_t busFunction = 0;
};

TDfpState DfpStateOf(TMPMainForm& form, std::uint16_t position, std::uint32_t bus) {
  TDfpState state;
  Mpd_ns::IBaseDevice* device = DfpDevice(form);
  Mpd_ns::IIOUnit* fader = device ? device->GetIOUnit(kDfpFader) : nullptr;
  if (!fader) return state;
  Mpd_ns::IDisplay* display = fader->GetDisplay(0);
  state.independent = display && fader->IsIndependentDisplay(display);
  Bo_ns::IBOBaseVector* lines = display ? display->GetLines() : nullptr;
  // The size is checked before index 0 is read; with no line the mode stays 0, which differs from
  // kDfpLineMode.
  auto* first = lines && lines->Size() > 0 ? dynamic_cast<Bo_ns::IQRBPropertyManager*>(lines->GetByIndex(0)) : nullptr;
  state.lineMode = first ? first->GetPropertyUInt32(L"LineMode") : 0;
  Mpd_ns::IKeyCarrier* carrier = fader->AsKeyCarrier();
  Mpd_ns::IKey* key = carrier ? carrier->GetKeyByID(position) : nullptr;
  // The display's values are already filled in at this point and are returned even if the key is
  // missing.
  if (!key) return state;
  state.function = key->GetFunctionID();
  Bo_ns::IQRBPropertyManager* props = key->AsMPO()->AsPM();
  Bo_ns::TObjectsList entries(nullptr, L"DfpEntries");
  // A group number of 0xFFFF is treated as a missing group; the list then stays empty and the
  // count 0, which is what the test expects after the first undo.
  if (props->GetGroupNumber(L"data") != 0xFFFF) props->ListGroupProperties(entries, L"data");
  for (std::uint32_t i = 0; i < entries.Count(); ++i) {
    const std::wstring name = entries.GetItemConst(i).GetCaption();
    // Each entry's caption is the prefix of its property names, so an entry X is read through
    // X.EncBusIdx and X.function. The stored bus number is 3 for "Encoder bus 3", while its row in
    // the grid is index 2.
    if (props->GetPropertyUInt8(name + L".EncBusIdx") != bus) continue;
    ++state.busEntries;
    state.busFunction = props->GetPropertyUInt8(name + L".function");
  }
  return state;
}

void DfpKey(TMPMainForm& form, int times) {
  // Pumps after each key press, so one undo is finished before the next begins.
  for (int i = 0; i < times; ++i) {
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(50);
  }
}

// The three edits through the stand-in's controls; false when one could not be made.
bool DfpEdit(TMPMainForm& form, TDfpStandIn& shown, std::uint16_t& position) {
  shown.ClickDisplay(1);
  EXPECT_EQ(shown.display.GetElementCount(nullptr, false, false), 1u) << "the display is listed";
  // A real mouse click, so the change takes the way through the box's clicked signal to
  // SetDisplayIndependent.
  QTest::mouseClick(shown.independent, Qt::LeftButton);
  QrbTest::Pump(50);
  EXPECT_TRUE(shown.display.IsDisplayIndependent());
  // Selected again because the display's lines are now those of its own copy, and the lines
  // controller has to read them anew.
  shown.ClickDisplay(1);
  EXPECT_EQ(shown.lines.GetElementCount(nullptr, false, false), 2u) << "the lines of the own copy";
  // The mode of the first line chosen in the grid's combo box.
  VTControls::PVirtualNode row = shown.linesView->RootNode() && !shown.linesView->RootNode()->Children.empty()
                                     ? shown.linesView->RootNode()->Children.front().get()
                                     : nullptr;
  EXPECT_NE(row, nullptr);
  // EXPECT_NE only records a failure and goes on, so the null row needs this return. Column 1 is
  // the mode; EditNode opens the combo box looked up next.
  if (!row || !shown.linesView->EditNode(row, 1)) return false;
  auto* combo = shown.linesView->findChild<Qrb_ctrls::TQRBComboBox*>(QStringLiteral("DisplayLineEditor"));
  EXPECT_NE(combo, nullptr);
  if (!combo) return false;
  // Searched by the mode's value and not by its row, so the order in which the modes are offered
  // does not matter.
  const int at = combo->findData(static_cast<int>(kDfpLineMode));
  EXPECT_GE(at, 0) << "the DSP icons mode is offered";
  combo->setCurrentIndex(at);
  // Ends the edit that EditNode began. The undo part of the test counts choosing and ending as one
  // step.
  EXPECT_TRUE(shown.linesView->EndEditNode());
  QrbTest::Pump(50);
  // The key set to the encoder function set, and bus 3 given a function.
  EXPECT_NE(DfpFunctionItem(kDfpEncFctSet), nullptr) << "the function in the catalogue";
  // The first time the first key position that takes the function.
  for (std::uint16_t p = position ? position : 1; p <= (position ? position : 16); ++p) {
    // With position 0 the loop tries 1 to 16; with a position already found, say 5, it runs from 5
    // to 5, so the second round edits the same key as the first.
    shown.ChooseKey(p);
    EXPECT_EQ(shown.functions.GetElementCount(nullptr, false, false), 0u) << "a key of another function";
    if (DfpSetKeyFunction(shown, p, kDfpEncFctSet)) {
      // Written only on success. The parameter is a reference, so the caller keeps the position
      // for its checks and for the next round.
      position = p;
      break;
    }
    // Reached after a refused drop: gives up when position 16 was the last to try, or when the
    // position was fixed from the start.
    if (p == 16 || position) return false;
  }
  QrbTest::Pump(50);
  // The grid was filled while the key had another function and listed nothing; choosing the key
  // again makes it list the encoder buses.
  shown.ChooseKey(position);
  EXPECT_EQ(shown.functions.GetElementCount(nullptr, false, false), Qrbobjedit::kFEFEncoderBuses);
  shown.functions.ClearSelection(false);
  // Rows count from 0, so index 2 is bus 3. The property set below goes to this selection.
  shown.functions.SelectByIndex(2);
  EXPECT_TRUE(shown.functions.SetProperty(kDfpGain, L"FUNCTION", nullptr));
  QrbTest::Pump(100);
  (void)form;
  // True says that each step could be carried out. Failed EXPECTs do not turn it into false, so
  // the test still compares the stored state.
  return true;
}

// Three program runs share one project file: the first builds and saves it, the second edits,
// undoes, edits again and saves, the third only reads. An ASSERT inside a run's lambda leaves just
// that lambda, so the exit code is asserted outside as well.
TEST(DisplayFunctionSetProgram, ADisplayMadeIndependentALineModeChosenAndABusFunctionSetUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = folders.File("display-functions.qp9");
  const std::wstring path = Platform::FromUtf8(file.string());

  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
              Mpd_ns::TNetDevice* device = QrbTest::AddSampleNetDevice(*manager, L"Hall");
              ASSERT_NE(device, nullptr);
              Mpd_ns::IIOUnit* frame = device->GetIOUnit(20);
              // Puts the fader on port 1 of unit 20, the unit through which the later runs find
              // the console.
              ASSERT_TRUE(frame->ConnectPart(1, device->GetIOUnit(kDfpFader), 1, false));
              ASSERT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(frame)->SetMixer(0));
              ASSERT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(device->GetIOUnit(kDfpFader))->SetMixer(0));
              EXPECT_TRUE(manager->SaveProject(path, false, false));
            }),
            0);

  // Lives outside the runs: found by the first edit, reused by the second and needed to find the
  // key after reopening.
  std::uint16_t position = 0;
  QrbTest::ProtocolMask mask;
  const int exitCode = QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
    Mixplan::RegisterFrameClass<TDfpStandIn>(L"TConsoleNetFrm");
    Keyfunctions_ns::LoadKeyFunctions(false);
    form.resize(1500, 860);
    form.show();
    QrbTest::Pump();
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    TDfpStandIn* shown = DfpShow(form);
    ASSERT_NE(shown, nullptr);
    // Showing the console and setting the contexts must not change the project.
    ASSERT_FALSE(manager->IsModified());

    ASSERT_TRUE(DfpEdit(form, *shown, position));
    TDfpState done = DfpStateOf(form, position, 3);
    EXPECT_TRUE(done.independent);
    EXPECT_EQ(done.lineMode, kDfpLineMode);
    EXPECT_EQ(done.function, static_cast<std::int32_t>(kDfpEncFctSet));
    EXPECT_EQ(done.busEntries, 1u);
    EXPECT_EQ(done.busFunction, kDfpGain);
    EXPECT_EQ(shown->functions.GetElementText(shown->functions.GetElementAt(nullptr, 2), 0), L"Encoder bus 3");
    shown->painter->FitAndCenterView();
    QrbTest::Pump(200);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/display-functions-done.png")));

    // Ctrl+Z takes back each, the last first.
    DfpKey(form, 1);
    // The edits were made in the order independence, line mode, key function, bus function, so
    // four key presses take them back from the end. Each check looks at the value its own step
    // should have restored.
    EXPECT_EQ(DfpStateOf(form, position, 3).busEntries, 0u) << "the bus entry went";
    DfpKey(form, 1);
    // Only compared with the set function, because the key's earlier function depends on the
    // position that was found.
    EXPECT_NE(DfpStateOf(form, position, 3).function, static_cast<std::int32_t>(kDfpEncFctSet));
    DfpKey(form, 1);
    EXPECT_NE(DfpStateOf(form, position, 3).lineMode, kDfpLineMode);
    DfpKey(form, 1);
    EXPECT_FALSE(DfpStateOf(form, position, 3).independent);

    // Done again and saved.
    shown = DfpShow(form);
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(DfpEdit(form, *shown, position));
    EXPECT_EQ(DfpStateOf(form, position, 3).busEntries, 1u);
    QrbTest::Pump(100);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/display-functions-saved.png")));
    EXPECT_TRUE(manager->SaveProject(path, false, false));
  });
  // The second run has to end properly before its file is opened again.
  ASSERT_EQ(exitCode, 0);

  // No frame class is registered here: the values come from the saved file through the data model
  // alone.
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              const TDfpState reopened = DfpStateOf(form, position, 3);
              EXPECT_TRUE(reopened.independent);
              EXPECT_EQ(reopened.lineMode, kDfpLineMode);
              EXPECT_EQ(reopened.function, static_cast<std::int32_t>(kDfpEncFctSet));
              EXPECT_EQ(reopened.busEntries, 1u);
              EXPECT_EQ(reopened.busFunction, kDfpGain);
            }),
            0);
}

}  // namespace

#include "DisplayFunctionSetProgramTest.moc"
