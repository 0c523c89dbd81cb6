// A second run of displays and encoder function sets in the program: on the sample Fader-4 the
// second display is switched independent, default and independent again with its check box, its
// first line set to an encoder mode and its parameter chosen in the grid's combo boxes; a key is
// given the encoder function set, one bus a variable filter that is then taken away again with
// the don't-change value, another bus an aux bus. Ctrl+Z takes back the last two; two more buses
// get a function; saved and reopened, what was left is there. The grabbed window is saved.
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

// The fader's unit number within the sample device. The painter's elements, the key positions and
// the model reads are matched against it, and the first program run connects this unit to the
// frame, unit 20.
constexpr std::uint16_t kRdfpFader = 21;

// Passes each call of the set-up interface on to the painter, so the console controller can
// configure it without knowing its class. The painter pointer is borrowed, so the painter has to
// outlive any use of this object.
class TRdfpPainterSetup final : public Qrbobjedit::IConsUnitPainterSetup {
 public:
  explicit TRdfpPainterSetup(TQRBUnitPainter* painter) : painter_(painter) {}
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
  TQRBUnitPainter* painter_;
};

// The console frame of the test's own: the painter, the display page and the function-set grid.
class TRdfpStandIn : public Mixplan::TBaseFrame {
  Q_OBJECT

 public:
  // Builds the widgets first and the controllers on top of them, since the controllers are given
  // their trees as visual controls here. No console is attached yet: contexts, edit mode and the
  // undo manager come with SelectObject.
  explicit TRdfpStandIn(QWidget* owner) : TBaseFrame(owner) {
    setObjectName(QStringLiteral("ReviewDisplayFunctionSetStandInFrm"));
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

    Unitpainter_ns::RegisterUnitPainterVisualizer();
    setup = std::make_unique<TRdfpPainterSetup>(painter);
    // The init block borrows the painter, the set-up adapter and this frame. It is a local of the
    // constructor, whereas setup is a member, because the adapter has to last as long as the
    // controller that was given it.
    Qrbobjedit::TQRBEditCtrlInitConsUnit unitInit(static_cast<QWidget*>(painter), setup.get(), this, 47, 0,
                                                  nullptr, nullptr);
    unit = std::make_unique<Qrbobjedit::TEditControllerConsoleUnit>(nullptr, &unitInit);
    unit->Initialize();
    display.Initialize();
    lines.Initialize();
    lines.SetVisualControl(static_cast<QWidget*>(linesView), false);
    // The order fixes the column numbers that RdfpChooseInCell is called with: Line is 0, Mode is
    // 1 and Parameter is 2. Putting a column in front would make the test open the wrong cell.
    const Qrbobjedit::TVSTVisualizer::TColumnDescriptor lineColumns[] = {
        {L"Line", 50}, {L"Mode", 170}, {L"Parameter", 120}, {L"Layer", 110}};
    Qrbobjedit::TVSTVisualizer::SetTreeColumns(linesView, lineColumns, 4);
    keys.Initialize();
    functions.Initialize();
    functions.SetVisualControl(static_cast<QWidget*>(functionsView), false);
    // The captions and widths come from the controller's own column list, so the grid has as many
    // columns as that list; the test reads the function's text from column 2.
    std::vector<Qrbobjedit::TVSTVisualizer::TColumnDescriptor> columns;
    for (const auto& column : Qrbobjedit::TEditControllerFEFunctionSet::GetColumns())
      columns.push_back({column.caption, column.width, 0});
    Qrbobjedit::TVSTVisualizer::SetTreeColumns(functionsView, columns.data(), static_cast<std::int32_t>(columns.size()));
    // The clicked signal comes from a user's click and not from setChecked. ClickDisplay can
    // therefore set the box to the model's state without writing that state back to the display.
    connect(independent, &QCheckBox::clicked, this, [this](bool on) { display.SetDisplayIndependent(on); });
    // ShowFrame does not hand the frame to the test, so the newest frame records itself here and
    // RdfpShow picks it up.
    Instance() = this;
  }
  // Detaches from the far end of the chain to its start: function set, keys, lines, display, then
  // the console unit. This runs in the destructor's body because the child widgets are still alive
  // there; they are deleted later by the base class, after the controller members are gone.
  ~TRdfpStandIn() override {
    // A newer frame may already have taken the slot, and its entry must not be wiped by the end of
    // an older one.
    if (Instance() == this) Instance() = nullptr;
    // The edit controller came from unit, so the painter lets go of it before unit is reset below.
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
    unit.reset();
  }
  void InitFrame() override { SetFrameCaption(L"Console"); }
  // Attaches the controllers to a console; an object of another kind leaves the frame as it is.
  // The controllers first get edit mode and the project's undo manager, then the console unit gets
  // its context, and last the masters are linked. It can be run again on a frame already set up,
  // as RdfpShow may do.
  void SelectObject(Bo_ns::IBlockObject* object) override {
    auto* console = dynamic_cast<Mpd_ns::IConsoleNet*>(object);
    if (!console) return;
    Mpd_ns::IMPProject* project = console->AsMPO()->GetProject();
    Bo_ns::IUndoManager* undo = project ? project->GetUndoManager() : nullptr;
    // These five share the project's undo manager, which puts their changes into one history for
    // Ctrl+Z to walk back through. The remote is not among them and only gets its edit mode
    // further down.
    for (Qrbobjedit::TQRBEditControllerBase* each :
         std::initializer_list<Qrbobjedit::TQRBEditControllerBase*>{unit.get(), &display, &lines, &keys, &functions}) {
      each->SetEditMode(Qrbobjedit::cmEdit);
      each->SetUndoManager(undo);
    }
    Mpd_ns::IIOUnit* desk = console->GetConsoleUnit();
    // Kept for ChooseKey and RdfpSetKeyFunction, which look up the fader through it.
    device = desk->AsMPO()->GetDevice();
    unit->SetContext(desk->AsMPO()->AsBO(), true, nullptr);
    if (Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr* edit = unit->GetConsoleEditController()) {
      painter->SetEditController(edit);
      edit->UpdateAvailableConsoles(true);
    }
    remote.SetEditMode(Qrbobjedit::cmEdit);
    // Two chains are linked here: console unit to display to lines, and remote to keys to function
    // set. The keys follow the remote rather than the painter, so the test can pick a key position
    // without a click on the drawing.
    display.SetContextMaster(unit.get());
    lines.SetContextMaster(&display);
    keys.SetContextMaster(&remote);
    functions.SetContextMaster(&keys);
    painter->FitAndCenterView();
  }
  // The user clicks the display on the console: the display page follows.
  void ClickDisplay(std::uint16_t number) {
    // Finds the display by unit, port and item type. The number is the port, counted from one:
    // ClickDisplay(2) ends on the display whose GetDisplayID is 1, the one RdfpStateOf reads with
    // GetDisplay(1).
    for (std::uint32_t i = 0; i < unit->GetElementCount(nullptr, false, false); ++i) {
      // An element without a unit item ident gives null here and is passed over.
      Mpd_ns::TBUnitItemIdent* listed = Qrbobjedit::UnitItemIdentOf(unit->GetElementAt(nullptr, i));
      if (listed && listed->GetUnit() == kRdfpFader && listed->GetPort() == number &&
          listed->GetType() == Qrbobjedit::kIOUnitItemDisplays) {
        // Selected as the painter's own click selects: without the round trip back to the painter.
        Bo_ns::TObjectsList selection(nullptr, L"RDFP_Sel");
        selection.Add(Bo_ns::TListObject(unit->GetElementAt(nullptr, i)));
        unit->ClearSelection(true);
        unit->Select(selection, false);
      }
    }
    // The order matters: the display page takes over the console's new selection, its first
    // element is selected, and only then do the lines update from the display page.
    display.UpdateContext(unit.get());
    display.ClearSelection(false);
    display.SelectByIndex(0);
    lines.UpdateContext(&display);
    // Brings the box in line with the model, so that the next mouse click toggles from the true
    // state.
    independent->setChecked(display.IsDisplayIndependent());
  }
  // The user picks the fader's key at the position: the key and its function set follow.
  void ChooseKey(std::uint16_t position) {
    // Without a device or fader the remote gets a null context instead of the lookup failing on a
    // null pointer.
    Mpd_ns::IIOUnit* fader = device ? device->GetIOUnit(kRdfpFader) : nullptr;
    remote.SetContext(fader ? fader->AsMPO()->AsBO() : nullptr, true, nullptr);
    // The remote lists this one position, so the SelectAll on the keys below picks the key of that
    // position, and the function set is updated after that selection is made.
    remote.List({position});
    keys.UpdateContext(&remote);
    keys.SelectAll();
    functions.UpdateContext(&keys);

  }
  // Returns a reference to the slot, which lets the constructor and destructor assign to it. It is
  // null until a frame has been built and again once the registered frame is gone.
  static TRdfpStandIn*& Instance() {
    static TRdfpStandIn* instance = nullptr;
    return instance;
  }

  // Null until SelectObject has run with a console. RdfpSetKeyFunction uses it unchecked, so the
  // frame has to come from RdfpShow first.
  Mpd_ns::IBaseDevice* device = nullptr;
  TQRBUnitPainter* painter = nullptr;
  QCheckBox* independent = nullptr;
  VTControls::TVTFilterableStringTree* linesView = nullptr;
  VTControls::TVTFilterableStringTree* functionsView = nullptr;
  // Declared before unit, so it is destroyed after it: the controller was given a raw pointer to
  // this adapter.
  std::unique_ptr<TRdfpPainterSetup> setup;
  std::unique_ptr<Qrbobjedit::TEditControllerConsoleUnit> unit;
  Qrbobjedit::TEditControllerDisplay display{nullptr, nullptr};
  Qrbobjedit::TEditControllerDisplayLine lines{nullptr, nullptr};
  QrbTest::TKeyPositionsRemote remote{kRdfpFader};
  Qrbobjedit::TEditControllerKeys keys{nullptr, nullptr};
  Qrbobjedit::TEditControllerFEFunctionSet functions{nullptr, nullptr};
};

// Takes the first device with a unit 20, trying the IDs 0 to 255. The device is looked up afresh
// on each call, which lets the same helpers work in each program run, where the project is loaded
// anew. Null without an active project or such a device.
Mpd_ns::IBaseDevice* RdfpDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  for (std::uint32_t i = 0; project && i < 256; ++i)
    if (Mpd_ns::IBaseDevice* device = project->GetDevice(i); device && device->GetIOUnit(20)) return device;
  return nullptr;
}

TRdfpStandIn* RdfpShow(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = RdfpDevice(form);
  Mpd_ns::IConsoleNet* console = device ? device->GetIOUnit(20)->GetConsoleNet() : nullptr;
  if (!console) return nullptr;
  form.ShowFrame(console->AsMPO());
  QrbTest::Pump(50);
  TRdfpStandIn* shown = TRdfpStandIn::Instance();
  if (shown) shown->SelectObject(console->AsMPO()->AsBO());
  QrbTest::Pump(50);
  return shown;
}

// The item-ID provider of a key function, as the key-function window hands it over.
Bo_ns::IItemIDProvider* RdfpFunctionItem(std::uint16_t function) {
  // Goes from the function's catalogue entry to its first node and from that node's definition to
  // the provider; a missing link on the way gives null. The catalogue has to be loaded first,
  // which the test does with LoadKeyFunctions.
  Keyfunctions_ns::TKFInfo* info = Keyfunctions_ns::GetInfo(function, false);
  // The ID is compared as well, so an entry for some other function is not taken for the one asked
  // for.
  if (!info || info->FunctionID != function || info->Nodes.empty()) return nullptr;
  Keyfunctions_ns::TKFStructInfo* node = Keyfunctions_ns::GetNode(*info->Nodes.begin());
  Bo_ns::IItemIDProviding* providing = node && node->Definition ? node->Definition->AsItemIDProviding() : nullptr;
  return providing ? providing->GetItemIDProvider() : nullptr;
}

// The function dropped onto the key position, as from the key-function window.
bool RdfpSetKeyFunction(TRdfpStandIn& shown, std::uint16_t position, std::uint16_t function) {
  // Plays a drop without a mouse: a drag object gets one source, the function's provider, and one
  // hit, the key position, and the keys controller handles it as a drop. The result tells whether
  // the position took the function, which the test uses to search for a suitable key.
  Bo_ns::IItemIDProvider* item = RdfpFunctionItem(function);
  if (!item) return false;
  // The key-function window drops onto the fader's key positions.
  shown.keys.SetContext(shown.device->GetIOUnit(kRdfpFader)->AsMPO()->AsBO(), true, nullptr);
  Qrbobjedit::TQRBEditCtrlDragObject* drag = shown.keys.CreateActionParams(100, nullptr, false, false);
  // An empty list object is added first, because the provider is then set on the list's last
  // element.
  drag->SrcObjects().Add(Bo_ns::TListObject());
  drag->SrcObjects().Last().SetItemIDProvider(item, false);
  Mpd_ns::TBUnitItemIdent hit(kRdfpFader, position, 2, nullptr, static_cast<std::uint8_t>(shown.device->AsMPO()->AsBO()->GetID()));
  drag->AddHitObject(&hit, false, 0, nullptr);
  const bool done = shown.keys.HandleDrop(drag);
  // The test may call this for up to 16 positions in a row. Emptying the drag object keeps the
  // source and hit of one try out of the next, and hit itself is a local that ends with this
  // function.
  drag->Reset();
  return done;
}

// The fader's second display, its first line, the key's function and its entries of two buses.
struct TRdfpState {
  // The defaults stand for nothing found. A function of -1 means that no key was read, which sets
  // it apart from a key whose function ID is 0.
  bool independent = false;
  std::uint32_t lineMode = 0;
  std::uint32_t lineParm = 0;
  std::int32_t function = -1;
  // For each bus watched, the number of entries and the function of the last one found. The count
  // is needed because a function of 0 could also mean no entry, and a count of 2 would show a
  // duplicate.
  std::uint32_t entriesOf5 = 0, functionOf5 = 0;
  std::uint32_t entriesOf7 = 0, functionOf7 = 0;
  std::uint32_t entriesOf9 = 0, functionOf9 = 0;
  std::uint32_t entriesOf10 = 0, functionOf10 = 0;
  std::uint32_t entriesOf11 = 0, functionOf11 = 0;
};

// Reads the project's data directly, not the controllers or grids, so it proves that an edit
// reached the model, and it works in a run that shows no console frame. Parts that cannot be found
// keep their defaults. Callers that pass position 0 look only at the display fields.
TRdfpState RdfpStateOf(TMPMainForm& form, std::uint16_t position) {
  TRdfpState state;
  Mpd_ns::IBaseDevice* device = RdfpDevice(form);
  Mpd_ns::IIOUnit* fader = device ? device->GetIOUnit(kRdfpFader) : nullptr;
  if (!fader) return state;
  // Index 1 is the second display, the one that ClickDisplay(2) selects.
  Mpd_ns::IDisplay* display = fader->GetDisplay(1);
  state.independent = display && fader->IsIndependentDisplay(display);
  Bo_ns::IBOBaseVector* lines = display ? display->GetLines() : nullptr;
  auto* first = lines && lines->Size() > 0 ? dynamic_cast<Bo_ns::IQRBPropertyManager*>(lines->GetByIndex(0)) : nullptr;
  state.lineMode = first ? first->GetPropertyUInt32(L"LineMode") : 0;
  state.lineParm = first ? first->GetPropertyUInt32(L"LineParm") : 0;
  Mpd_ns::IKeyCarrier* carrier = fader->AsKeyCarrier();
  Mpd_ns::IKey* key = carrier ? carrier->GetKeyByID(position) : nullptr;
  if (!key) return state;
  state.function = key->GetFunctionID();
  Bo_ns::IQRBPropertyManager* props = key->AsMPO()->AsPM();
  Bo_ns::TObjectsList entries(nullptr, L"RdfpEntries");
  // 0xFFFF is taken to mean that the key has no such group; the list then stays empty and the bus
  // counts stay 0.
  if (props->GetGroupNumber(L"data") != 0xFFFF) props->ListGroupProperties(entries, L"data");
  for (std::uint32_t i = 0; i < entries.Count(); ++i) {
    const std::wstring name = entries.GetItemConst(i).GetCaption();
    // Each listed caption is the prefix of an entry's properties. The bus index counts from one
    // while the grid's rows count from zero, so row 4 of the grid is found here as bus 5.
    const std::uint32_t bus = props->GetPropertyUInt8(name + L".EncBusIdx");
    const std::uint32_t function = props->GetPropertyUInt8(name + L".function");
    // The comma joins both updates into the one statement that the condition guards.
    if (bus == 5) ++state.entriesOf5, state.functionOf5 = function;
    if (bus == 7) ++state.entriesOf7, state.functionOf7 = function;
    if (bus == 9) ++state.entriesOf9, state.functionOf9 = function;
    if (bus == 10) ++state.entriesOf10, state.functionOf10 = function;
    if (bus == 11) ++state.entriesOf11, state.functionOf11 = function;
  }
  return state;
}

// Sends the keystroke to the main window instead of calling the undo manager, so the program's own
// handling of Ctrl+Z is tested too. Events are run after each stroke, so one step is finished
// before the next begins.
void RdfpUndo(TMPMainForm& form, int times) {
  for (int i = 0; i < times; ++i) {
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(50);
  }
}

// Chooses the entry of the value in the combo box of the cell; false when it is not offered.
bool RdfpChooseInCell(TRdfpStandIn& shown, int column, int value) {
  // The first top-level row is the display's first line, the same one RdfpStateOf reads; null when
  // the tree has no rows.
  VTControls::PVirtualNode row = shown.linesView->RootNode() && !shown.linesView->RootNode()->Children.empty()
                                     ? shown.linesView->RootNode()->Children.front().get()
                                     : nullptr;
  if (!row || !shown.linesView->EditNode(row, column)) return false;
  // The editor exists only while a cell is being edited, so it is looked up by object name after
  // EditNode has succeeded.
  auto* combo = shown.linesView->findChild<Qrb_ctrls::TQRBComboBox*>(QStringLiteral("DisplayLineEditor"));
  if (!combo) return false;
  const int at = combo->findData(value);
  // findData gives -1 for a value not in the list. The failure message then names the entries that
  // were offered, and the edit is cancelled so that no open editor is left for the next call.
  if (at < 0) {
    std::string offered;
    for (int i = 0; i < combo->count(); ++i)
      offered += combo->itemText(i).toStdString() + "=" + combo->itemData(i).toString().toStdString() + " ";
    ADD_FAILURE() << "column " << column << " offers " << offered;
    shown.linesView->CancelEditNode();
    return false;
  }
  // Choosing the entry is only half of the edit; EndEditNode finishes it, and its result is what
  // the caller gets.
  combo->setCurrentIndex(at);
  const bool ended = shown.linesView->EndEditNode();
  QrbTest::Pump(50);
  return ended;
}

// Sets the function of one bus as the grid would. The row counts from zero, so row 4 is bus 5. The
// old selection is cleared first, because the property is set through the controller's selection
// and the other rows must stay as they are.
bool RdfpSetBus(TRdfpStandIn& shown, std::uint32_t row, std::uint32_t function) {
  shown.functions.ClearSelection(false);
  if (!shown.functions.SelectByIndex(row)) return false;
  const bool set = shown.functions.SetProperty(function, L"FUNCTION", nullptr);
  QrbTest::Pump(50);
  return set;
}

constexpr std::uint32_t kRdfpFunctionSetKey = 0x0A00;
constexpr std::uint32_t kRdfpVarFilter = 13;
constexpr std::uint32_t kRdfpAuxBus = 14;
// Setting this value removes the bus's entry instead of storing 255 in it, as the test checks
// through the entry count.
constexpr std::uint32_t kRdfpDontChange = 255;
// Used both as the data value looked up in the Mode combo box and as the LineMode expected in the
// model.
constexpr std::uint32_t kRdfpEncoderMode = 5;

// Three program runs over one file: the first builds and saves the project, the second edits,
// undoes and saves it again, the third only reads it. The key position found in the second run is
// carried to the third.
TEST(ReviewDisplayFunctionSetProgram, CheckBoxToggledLineParameterChosenBusesMadeRemovedSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = folders.File("review-display-functions.qp9");
  const std::wstring path = Platform::FromUtf8(file.string());

  // An ASSERT inside the lambda leaves only the lambda. The failure is recorded, but the outer
  // test goes on to the exit code and the next run.
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
              Mpd_ns::TNetDevice* device = QrbTest::AddSampleNetDevice(*manager, L"Hall");
              ASSERT_NE(device, nullptr);
              Mpd_ns::IIOUnit* frame = device->GetIOUnit(20);
              ASSERT_TRUE(frame->ConnectPart(1, device->GetIOUnit(kRdfpFader), 1, false));
              ASSERT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(frame)->SetMixer(0));
              ASSERT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(device->GetIOUnit(kRdfpFader))->SetMixer(0));
              EXPECT_TRUE(manager->SaveProject(path, false, false));
            }),
            0);

  // Lives outside the lambdas because the third run has to look at the same key. Zero means not
  // found yet, which also drives the search loop.
  std::uint16_t position = 0;
  QrbTest::ProtocolMask mask;
  const int exitCode = QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
    Mixplan::RegisterFrameClass<TRdfpStandIn>(L"TConsoleNetFrm");
    Keyfunctions_ns::LoadKeyFunctions(false);
    form.resize(1500, 860);
    form.show();
    QrbTest::Pump();
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    TRdfpStandIn* shown = RdfpShow(form);
    ASSERT_NE(shown, nullptr);

    // The check box: independent, default, independent again.
    shown->ClickDisplay(2);
    ASSERT_EQ(shown->display.GetElementCount(nullptr, false, false), 1u);
    EXPECT_EQ(shown->display.GetDisplayID(), 1);
    // The list starts with true, so the display has to be on default when the project is opened.
    // After each click the model and the box are compared separately: the box alone would also
    // change if the click never reached the display.
    for (bool expected : {true, false, true}) {
      QTest::mouseClick(shown->independent, Qt::LeftButton);
      QrbTest::Pump(50);
      EXPECT_EQ(RdfpStateOf(form, 0).independent, expected);
      EXPECT_EQ(shown->independent->isChecked(), expected);
      EXPECT_EQ(shown->display.GetElementCount(nullptr, false, false), 1u) << "still listed";
    }
    // Selects the display again after the toggling, so that the lines controller is updated from
    // the display as it now stands; the loop above does not update it.
    shown->ClickDisplay(2);
    ASSERT_GT(shown->lines.GetElementCount(nullptr, false, false), 0u);
    // The mode has to be set before the parameter: the parameter cell is expected to open once the
    // line is in an encoder mode.
    EXPECT_TRUE(RdfpChooseInCell(*shown, 1, static_cast<int>(kRdfpEncoderMode))) << "the encoder mode is offered";
    EXPECT_EQ(RdfpStateOf(form, 0).lineMode, kRdfpEncoderMode);
    EXPECT_TRUE(RdfpChooseInCell(*shown, 2, 3)) << "the parameter cell opens in an encoder mode";
    EXPECT_EQ(RdfpStateOf(form, 0).lineParm, 3u);

    // The key: the first position that takes the fader-encoder function set.
    ASSERT_NE(RdfpFunctionItem(kRdfpFunctionSetKey), nullptr) << "the function in the catalogue";
    // Stops at the first position that accepts the drop, since a position other than 0 ends the
    // loop. If none of the 16 does, the position stays 0 and the next check fails.
    for (std::uint16_t p = 1; p <= 16 && !position; ++p)
      if (RdfpSetKeyFunction(*shown, p, kRdfpFunctionSetKey)) position = p;
    ASSERT_NE(position, 0u);
    QrbTest::Pump(50);
    // RdfpSetKeyFunction pointed the keys controller straight at the fader; this brings it back
    // under the remote with just the chosen key.
    shown->ChooseKey(position);
    // The grid has a row for each encoder bus, whether or not the key holds an entry for it. That
    // is why the count is the same again after an entry has been removed.
    ASSERT_EQ(shown->functions.GetElementCount(nullptr, false, false), Qrbobjedit::kFEFEncoderBuses);
    EXPECT_TRUE(RdfpSetBus(*shown, 4, kRdfpVarFilter));
    EXPECT_EQ(RdfpStateOf(form, position).entriesOf5, 1u);
    EXPECT_EQ(shown->functions.GetElementText(shown->functions.GetElementAt(nullptr, 4), 2), L"VarFilter #1");
    // The return value is left unchecked; the entry count in the model decides whether the removal
    // worked.
    RdfpSetBus(*shown, 4, kRdfpDontChange);
    EXPECT_EQ(RdfpStateOf(form, position).entriesOf5, 0u) << "don't change takes the entry away";
    EXPECT_EQ(shown->functions.GetElementCount(nullptr, false, false), Qrbobjedit::kFEFEncoderBuses);
    EXPECT_TRUE(RdfpSetBus(*shown, 6, kRdfpAuxBus));
    EXPECT_EQ(RdfpStateOf(form, position).entriesOf7, 1u);
    EXPECT_EQ(shown->functions.GetElementText(shown->functions.GetElementAt(nullptr, 6), 2), L"Aux Bus #1");
    shown->painter->FitAndCenterView();
    QrbTest::Pump(200);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-display-functions.png")));

    // Ctrl+Z: bus 7 goes, bus 5 comes back with its variable filter.
    RdfpUndo(form, 1);
    // Three bus edits are in the history: bus 5 set, bus 5 removed, bus 7 set. The first undo
    // takes back only the last, so both counts are 0 here.
    TRdfpState undone = RdfpStateOf(form, position);
    EXPECT_EQ(undone.entriesOf7, 0u);
    EXPECT_EQ(undone.entriesOf5, 0u);
    // The second undo takes back the removal. The setting of bus 5 before it is not undone, so the
    // entry returns with function 13, and the key's function and the independent display stay too.
    RdfpUndo(form, 1);
    undone = RdfpStateOf(form, position);
    EXPECT_EQ(undone.entriesOf5, 1u) << "the removal undone";
    EXPECT_EQ(undone.functionOf5, kRdfpVarFilter);
    EXPECT_EQ(undone.function, static_cast<std::int32_t>(kRdfpFunctionSetKey));
    EXPECT_TRUE(undone.independent);
    // Shown and attached again, so the grid is filled from the data after the undo, and the
    // pointer is taken anew in case another frame was built.
    shown = RdfpShow(form);
    ASSERT_NE(shown, nullptr);
    shown->ChooseKey(position);
    ASSERT_EQ(shown->functions.GetElementCount(nullptr, false, false), Qrbobjedit::kFEFEncoderBuses);
    EXPECT_EQ(shown->functions.GetElementText(shown->functions.GetElementAt(nullptr, 4), 2), L"VarFilter #1")
        << "the row shows the entry given back";
    // Three buses given a function straight away: a variable filter, the gain and an EQ.
    EXPECT_TRUE(RdfpSetBus(*shown, 8, kRdfpVarFilter));
    // Row 9 is bus 10 and row 10 is bus 11, so functionOf10 has to become 1 and functionOf11 has
    // to become 3.
    EXPECT_TRUE(RdfpSetBus(*shown, 9, 1));
    EXPECT_TRUE(RdfpSetBus(*shown, 10, 3));
    EXPECT_EQ(RdfpStateOf(form, position).functionOf11, 3u);
    // Bus 5 is checked along with the new ones, to show that the edits after the undo left the
    // restored entry alone.
    const TRdfpState kept = RdfpStateOf(form, position);
    EXPECT_EQ(kept.functionOf9, kRdfpVarFilter);
    EXPECT_EQ(kept.functionOf10, 1u);
    EXPECT_EQ(kept.functionOf5, kRdfpVarFilter);
    EXPECT_TRUE(manager->SaveProject(path, false, false));
  });
  ASSERT_EQ(exitCode, 0);

  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              // Only the model is read, so this run needs no console frame. Bus 7 has to be
              // absent: the file holds the state after the undo.
              const TRdfpState reopened = RdfpStateOf(form, position);
              EXPECT_TRUE(reopened.independent);
              EXPECT_EQ(reopened.lineMode, kRdfpEncoderMode);
              EXPECT_EQ(reopened.lineParm, 3u);
              EXPECT_EQ(reopened.function, static_cast<std::int32_t>(kRdfpFunctionSetKey));
              EXPECT_EQ(reopened.entriesOf5, 1u);
              EXPECT_EQ(reopened.functionOf5, kRdfpVarFilter);
              EXPECT_EQ(reopened.entriesOf7, 0u);
              EXPECT_EQ(reopened.entriesOf9, 1u);
              EXPECT_EQ(reopened.functionOf9, kRdfpVarFilter);
              EXPECT_EQ(reopened.entriesOf10, 1u);
              EXPECT_EQ(reopened.functionOf10, 1u);
              EXPECT_EQ(reopened.entriesOf11, 1u);
              EXPECT_EQ(reopened.functionOf11, 3u);
            }),
            0);
}

}  // namespace

#include "ReviewDisplayFunctionSetProgramTest.moc"
