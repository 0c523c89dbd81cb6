// The inputs of a device's fitted units in the logic source tree (the GPIs, the status logics
// and the logic ports), each under its own device in one-device and all-devices mode and with
// one or two mixers; unlabelled inputs hidden on request; a TFT view's keys at the device; a
// drag of an input that begins at 5 pixels with the left button only; and in the running
// program a logic port chosen in the "Logic Sources" window reached from the View menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicFrame.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicLink.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicTree/LogicTreeBuilder.h"
#include "Mixplan/BaseFrame.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBLogicSources.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOLogic.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "support/MainThreadPump.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

namespace ReviewLogicInputsCase {

using namespace QRBLogicFrame;
using VTControls::PVirtualNode;

// Both the device fixture and the program test read inputs 0 and 1 of this part as logic ports, so
// a replacement part has to offer at least two.
constexpr std::uint32_t kReviewInputsLinkPart = 1601;

// This is the whole device number. A logic ID carries only its low byte, so comparisons with
// GetDeviceID() mask it with 0xFF.
std::uint32_t ReviewInputsNumber(Mpd_ns::IBaseDevice* device) { return device->AsMPO()->AsBO()->GetID(); }

// Gives null for a null unit, a unit without an input vector, an index past the end or an object
// of another type. Callers can therefore collect results unchecked and assert on them later.
Mpd_ns::TInputLogic* ReviewInputOf(Mpd_ns::IIOUnit* unit, std::uint32_t index) {
  Bo_ns::IBOBaseVector* inputs = unit ? unit->GetGPIs() : nullptr;
  return inputs && index < inputs->Size() ? dynamic_cast<Mpd_ns::TInputLogic*>(inputs->GetByIndex(index))
                                          : nullptr;
}

// The inputs a device offers by category kind, from the parts of the sample database: the core
// has four GPIs and one fault input, the stage unit two GPIs, the link unit two logic ports.
struct ReviewInputsDevice {
  // Plain pointers that nothing here deletes. Each test declares its ReviewInputsLayout, and with
  // it the app, before this struct.
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::IIOUnit* core = nullptr;
  // Stage and link stay null on a device that is not fitted, and Expected() relies on that to
  // leave their inputs out.
  Mpd_ns::IIOUnit* stage = nullptr;
  Mpd_ns::IIOUnit* link = nullptr;
  // The order matters, because tests compare element i with child i of the category. A fitted
  // device yields 4 + 2 = 6 GPIs, 1 status logic and 2 logic ports; a bare one yields 4, 1 and 0.
  // An input that was not found stays in the list as null, so the count still holds and the test's
  // null check reports it.
  std::vector<Mpd_ns::TInputLogic*> Expected(std::uint8_t kind) const {
    std::vector<Mpd_ns::TInputLogic*> out;
    if (kind == kLSKindGPIs) {
      for (std::uint32_t i = 0; i < 4; ++i) out.push_back(ReviewInputOf(core, i));
      if (stage)
        for (std::uint32_t i = 0; i < 2; ++i) out.push_back(ReviewInputOf(stage, i));
    } else if (kind == kLSKindStatusLogics) {
      // The fault input sits in the same vector as the GPIs, directly after indices 0 to 3.
      out.push_back(ReviewInputOf(core, 4));
    } else if (kind == kLSKindLogicPorts && link) {
      for (std::uint32_t i = 0; i < 2; ++i) out.push_back(ReviewInputOf(link, i));
    }
    return out;
  }
};

// When the device could not be added, all pointers come back null; a unit that failed to insert
// leaves just its own pointer null. Callers assert on the ones they need before using them.
ReviewInputsDevice ReviewAddInputsDevice(QrbTest::RunningApp& app, bool fitted) {
  ReviewInputsDevice d;
  d.device = app.AddNetDevice();
  if (!d.device) return d;
  // Unit 1 is inserted only when the new device lacks it, then read back by number, so the core is
  // found either way and never fitted twice.
  if (!d.device->GetIOUnit(1)) QrbTest::InsertSampleUnit(d.device, QrbTest::kSampleCoreL, 1);
  d.core = d.device->GetIOUnit(1);
  if (fitted) {
    d.stage = QrbTest::InsertSampleUnit(d.device, QrbTest::kSampleAIO8, 10, L"Stage");
    d.link = QrbTest::InsertSampleUnit(d.device, kReviewInputsLinkPart, 12, L"Link");
  }
  return d;
}

struct ReviewInputsLayout {
  QrbTest::RunningApp app;
  // Declared after the app so that it is destroyed first, while the project it was given still
  // exists.
  TQRBLogicTreeBuilder builder{nullptr};
  // Lays the tree out without any frame or window and returns the builder's own root. Nodes from
  // one call should not be kept across the next; the tests fetch them again after each Build.
  TLSNode* Build(std::uint32_t device, std::uint32_t flags, bool hideUnlabeled = false) {
    TLogicTreeData data;
    data.project = app.Project();
    data.deviceID = device;
    data.flags = flags;
    data.hideUnlabeled = hideUnlabeled;
    // Asked for on each call because tests change the project between calls with equal settings,
    // for example by adding a second mixer to the same device.
    data.rebuild = true;
    // The settings have to be in place before the sources are extracted, and the root is read only
    // after that.
    builder.SetTreeData(data);
    builder.ExtractLogicSources();
    return builder.Root();
  }
};

// Looks at direct children only and returns the first match, or null if there is none. The node
// itself must not be null.
TLSNode* ReviewInputsChildOfKind(TLSNode* node, std::uint8_t kind) {
  for (auto& child : node->children)
    if (child->data->kind == kind) return child.get();
  return nullptr;
}

// Every device lists the inputs of its own units, and only those, under the category of their
// logic type: in one-device mode at the root and in all-devices mode below its device node, with
// one mixer and with two (the inputs do not depend on the mixers). The first "GPIs" stays empty.
TEST(ReviewLogicSourceInputs, EachDeviceListsItsOwnUnitsInputsInEveryModeAndWithTwoMixers) {
  ReviewInputsLayout l;
  ReviewInputsDevice fitted = ReviewAddInputsDevice(l.app, true);
  ReviewInputsDevice bare = ReviewAddInputsDevice(l.app, false);
  ASSERT_TRUE(fitted.device && fitted.core && fitted.stage && fitted.link);
  ASSERT_TRUE(bare.device && bare.core);
  // Pins the sample parts the expectations are built on: 5 is four GPIs plus the fault input. If
  // the database changed, the test would stop here and not in a confusing tree comparison.
  ASSERT_EQ(fitted.core->GetGPIs()->Size(), 5u);
  ASSERT_EQ(fitted.stage->GetGPIs()->Size(), 2u);
  ASSERT_EQ(fitted.link->GetGPIs()->Size(), 2u);

  // A failed ASSERT leaves only this lambda, so the later check() calls still run and report under
  // their own trace text.
  auto check = [&](const char* what, const ReviewInputsDevice& d, bool allDevices) {
    SCOPED_TRACE(what);
    // In all-devices mode the device number is 0 and the flag selects the mode; otherwise the
    // device's own number selects it.
    TLSNode* root = l.Build(allDevices ? 0 : ReviewInputsNumber(d.device),
                            kLTFlagInitialised | (allDevices ? kLTFlagAllDevices : 0u));
    ASSERT_NE(root, nullptr);
    TLSNode* base = root;
    // Base is cleared before the search so that a missing device node fails the assertion instead
    // of silently checking the root.
    if (allDevices) {
      base = nullptr;
      for (auto& child : root->children)
        if (child->data->kind == kLSKindDevice && child->data->number == ReviewInputsNumber(d.device))
          base = child.get();
      ASSERT_NE(base, nullptr) << "the device's node";
    }
    // This entry has a kind of its own, 131, and is separate from the kLSKindGPIs category checked
    // below, although both concern GPIs. Searching by kind keeps the two apart.
    TLSNode* first = ReviewInputsChildOfKind(base, 131);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->data->text, L"GPIs");
    EXPECT_TRUE(first->children.empty()) << "the first GPIs never has children";
    for (std::uint8_t kind : {kLSKindGPIs, kLSKindStatusLogics, kLSKindLogicPorts}) {
      SCOPED_TRACE(static_cast<int>(kind));
      TLSNode* category = ReviewInputsChildOfKind(base, kind);
      // The category has to exist even when nothing belongs in it: the bare device must show
      // "Logic Ports" with zero children.
      ASSERT_NE(category, nullptr);
      const std::vector<Mpd_ns::TInputLogic*> expected = d.Expected(kind);
      ASSERT_EQ(category->children.size(), expected.size());
      for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_NE(expected[i], nullptr) << i;
        TLSNodeData& leaf = *category->children[i]->data;
        // Comparing the provider object proves that the leaf stands for this very input, which a
        // matching text or address on another device would not.
        EXPECT_EQ(leaf.logicID->GetProviderObject(), static_cast<Mpd_ns::IMPObject*>(expected[i])) << i;
        EXPECT_EQ(leaf.logicID->GetDeviceID(), ReviewInputsNumber(d.device) & 0xFF) << i;
        EXPECT_EQ(leaf.logicID->GetAddress(), expected[i]->GetLogicProvider(0, 0)->GetFirstAddress()) << i;
        EXPECT_LE(leaf.kind, 31) << i;
        EXPECT_EQ(leaf.device, d.device) << i;
        EXPECT_FALSE(leaf.text.empty()) << i;
      }
    }
  };
  check("fitted device alone, one mixer", fitted, false);
  check("bare device alone, one mixer", bare, false);
  check("fitted device among all devices", fitted, true);
  check("bare device among all devices", bare, true);
  // Adds mixers only up to two, however many the device started with. The assertion also ends the
  // loop if a mixer cannot be added, which would otherwise spin forever.
  while (fitted.device->GetVirtualMixers()->Size() < 2)
    ASSERT_NE(fitted.device->AddVirtualMixer(), nullptr);
  check("fitted device alone, two mixers", fitted, false);
  check("fitted device among all devices, two mixers", fitted, true);
}

// With "hide sources without label" an unlabelled input is hidden and a labelled one stays; a
// category whose inputs all went hides. A logic port without a label shows its part's name yet
// counts as unlabelled.
TEST(ReviewLogicSourceInputs, HidingUnlabelledSourcesHidesUnlabelledInputsAndTheirEmptiedCategory) {
  ReviewInputsLayout l;
  ReviewInputsDevice d = ReviewAddInputsDevice(l.app, true);
  ASSERT_TRUE(d.device && d.core && d.stage && d.link);
  // Clears every label first, so the result does not depend on any label the units came with. Only
  // "Door" and "Tally" are then set, each on the first input of its category.
  for (std::uint8_t kind : {kLSKindGPIs, kLSKindStatusLogics, kLSKindLogicPorts})
    for (Mpd_ns::TInputLogic* input : d.Expected(kind)) {
      ASSERT_NE(input, nullptr);
      input->GetLabel()->SetText(L"");
    }
  ReviewInputOf(d.core, 0)->GetLabel()->SetText(L"Door");
  ReviewInputOf(d.link, 0)->GetLabel()->SetText(L"Tally");
  // Handed to the filter key by address, so it is declared outside the loop and stays alive
  // through both passes.
  Mpd_ns::TLogicID destination(0u, Mpd_ns::LOGICID_DETACHED);

  struct Row {
    std::uint8_t kind;
    // One flag per leaf in tree order. For the GPIs that is the core's four and then the stage
    // unit's two, so only the first, "Door", is true.
    std::vector<bool> shownWhenHiding;
    bool categoryShownWhenHiding;
  };
  const Row rows[] = {
      {kLSKindGPIs, {true, false, false, false, false, false}, true},
      {kLSKindStatusLogics, {false}, false},
      {kLSKindLogicPorts, {true, false}, true},
  };
  // The pass without hiding is the control: the same labels must leave everything visible, so
  // whatever disappears in the second pass is due to the option.
  for (bool hide : {false, true}) {
    SCOPED_TRACE(hide ? "hiding unlabelled" : "showing all");
    TLSNode* root = l.Build(ReviewInputsNumber(d.device), kLTFlagInitialised, hide);
    // The key is set before the filter is applied, and visibility is read only afterwards.
    l.builder.SetFilterKey(Mpd_ns::TLogicDestInfo(&destination, false));
    l.builder.ApplyFilter(nullptr);
    for (const Row& row : rows) {
      SCOPED_TRACE(static_cast<int>(row.kind));
      TLSNode* category = ReviewInputsChildOfKind(root, row.kind);
      ASSERT_NE(category, nullptr);
      // The count is the same in both passes because hidden leaves stay in the tree and are merely
      // marked not visible.
      ASSERT_EQ(category->children.size(), row.shownWhenHiding.size());
      for (std::size_t i = 0; i < row.shownWhenHiding.size(); ++i) {
        TLSNodeData& leaf = *category->children[i]->data;
        // Whether a leaf counts as labelled does not depend on hiding. Index 0 is true for the
        // GPIs and the logic ports, but false for the status logic, whose only input was left
        // without a label.
        EXPECT_EQ(leaf.labelled, i == 0 && row.kind != kLSKindStatusLogics) << i;
        EXPECT_EQ(category->children[i]->visible, hide ? row.shownWhenHiding[i] : true)
            << i << " " << Platform::ToUtf8(leaf.text);
      }
      // The status category shows the emptied case: its single leaf is hidden, so the category
      // goes too, while the other two keep one visible leaf each.
      EXPECT_EQ(category->visible, hide ? row.categoryShownWhenHiding : true);
    }
    TLSNode* ports = ReviewInputsChildOfKind(root, kLSKindLogicPorts);
    ASSERT_NE(ports, nullptr);
    ASSERT_EQ(ports->children.size(), 2u);
    EXPECT_EQ(ports->children[1]->data->text, ReviewInputOf(d.link, 1)->GetHWLabel(true));
    // Searches for the label inside the text, since the shown text may hold more than the label
    // alone.
    EXPECT_NE(ports->children[0]->data->text.find(L"Tally"), std::wstring::npos)
        << Platform::ToUtf8(ports->children[0]->data->text);
  }
}

// A TFT view with buttons is a key carrier of the device after its units: with one mixer and
// with two its node lists the view's keys, each named by the view; below a mixer no view shows.
TEST(ReviewLogicSourceTFTKeys, AViewsKeysListAtTheDeviceWithOneOrTwoMixersAndNeverBelowAMixer) {
  ReviewInputsLayout l;
  Mpd_ns::IBaseDevice* device = l.app.AddNetDevice();
  ASSERT_NE(device, nullptr);
  auto* unit = dynamic_cast<Mpd_ns::TIOUnit*>(QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, 40, L"Faders"));
  ASSERT_NE(unit, nullptr);
  unit->SetPropertyUInt8(L"PFader", 255);
  auto* scheme = dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme());
  ASSERT_NE(scheme, nullptr);
  auto* view = dynamic_cast<Mpd_ns::TTFTView*>(scheme->AddView());
  ASSERT_NE(view, nullptr);
  std::vector<Mpd_ns::IKey*> keys;
  // The two rectangles run from 0 to 20 and from 30 to 50 in one direction, so the buttons do not
  // overlap.
  for (std::int32_t i = 0; i < 2; ++i) {
    auto* button = dynamic_cast<Mpd_ns::TTFTControl*>(
        view->AddControl(Mpd_ns::TFT_ELEM_BUTTON, Mpd_ns::TTFTRect{0, 30 * i, 20, 30 * i + 20}, -1));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->GetKey(), nullptr);
    keys.push_back(button->GetKey());
  }
  Mpd_ns::IKeyCarrier* carrier = view->AsKeyCarrier();
  ASSERT_NE(carrier, nullptr);

  // Both passes use the same device, view and keys; the second only adds a mixer. The pointers
  // collected above therefore stay the right ones to compare with.
  for (int mixers : {1, 2}) {
    SCOPED_TRACE(mixers);
    while (static_cast<int>(device->GetVirtualMixers()->Size()) < mixers)
      ASSERT_NE(device->AddVirtualMixer(), nullptr);
    TLSNode* root = l.Build(ReviewInputsNumber(device), kLTFlagInitialised);
    // The carriers are looked for from index 3 on, so there must be at least one entry beyond the
    // first three.
    ASSERT_GT(root->children.size(), 3u);
    // The carriers: units, then virtual keys, then views.
    int stage = 0;
    TLSNode* viewNode = nullptr;
    for (std::size_t i = 3; i < root->children.size(); ++i) {
      const std::uint8_t kind = root->children[i]->data->kind;
      // Turns the kind into a rank: 0 for units, 1 for virtual keys, 2 for views, and 3 for
      // anything else, which ends the scan. Ranks may repeat or skip but not fall, so 0, 0, 2
      // passes and 0, 2, 1 fails at the last entry.
      const int at = kind == kLSKindUnitKeys ? 0 : kind == kLSKindVirtualKeys ? 1 : kind == kLSKindTFTKeys ? 2 : 3;
      if (at == 3) break;
      EXPECT_GE(at, stage) << "carrier " << i << " of kind " << static_cast<int>(kind) << " out of order";
      stage = at;
      // The view's node is found by its carrier pointer, so that its kind and text can be checked
      // independently below.
      if (root->children[i]->data->carrier == carrier) viewNode = root->children[i].get();
    }
    ASSERT_NE(viewNode, nullptr) << "the view is a carrier of the device";
    EXPECT_EQ(viewNode->data->kind, kLSKindTFTKeys);
    EXPECT_EQ(viewNode->data->text, view->GetName());
    ASSERT_EQ(viewNode->children.size(), keys.size()) << "a view's keys do not depend on the mixers";
    for (std::size_t i = 0; i < keys.size(); ++i) {
      TLSNodeData& leaf = *viewNode->children[i]->data;
      EXPECT_LE(leaf.kind, 31) << i;
      EXPECT_EQ(leaf.logicID->GetDeviceID(), ReviewInputsNumber(device) & 0xFF) << i;
      EXPECT_EQ(leaf.logicID->GetAddress(),
                keys[i]->AsLogicIDProviding()->GetLogicProvider(0, 0)->GetFirstAddress())
          << i;
      // rfind with position 0 tests for a prefix: the leaf's text has to begin with the view's
      // name for the key, and may go on after it.
      EXPECT_EQ(leaf.text.rfind(carrier->GetKeyIDStr(keys[i], false), 0), 0u)
          << i << " " << Platform::ToUtf8(leaf.text);
    }
    // Checks the nodes directly below each mixer both by kind and by carrier, so the view would be
    // noticed there even under another kind.
    for (auto& child : root->children) {
      if (child->data->kind != kLSKindMixer) continue;
      for (auto& below : child->children) {
        EXPECT_NE(below->data->kind, kLSKindTFTKeys) << "a view below a mixer";
        EXPECT_NE(below->data->carrier, carrier) << "a view below a mixer";
      }
    }
  }
}

// A shown frame on a device with a stage unit: a GPI's drag begins once the mouse went 5 pixels
// along either axis with the left button held, not before, not with another button, and never
// from the category.
TEST(ReviewLogicSourceDrag, AGPIDragsAfterFivePixelsWithTheLeftButtonOnly) {
  ReviewInputsLayout l;
  ReviewInputsDevice d = ReviewAddInputsDevice(l.app, true);
  ASSERT_TRUE(d.device && d.stage);
  // Declared after the fixture, so the form and the frame it owns are destroyed before the app and
  // its project.
  QWidget form;
  auto* layout = new QVBoxLayout(&form);
  auto* frame = new TQRBLogicFrame(&form);
  layout->addWidget(frame);
  form.resize(260, 560);
  form.show();
  frame->Setup(ReviewInputsNumber(d.device), nullptr, false, nullptr);
  // The frame builds its tree while events are processed, so the nodes may be read only once
  // building has ended.
  ASSERT_TRUE(QrbTest::PumpUntil([&] { return !frame->IsBuilding(); }));
  EXPECT_EQ(frame->GetCaption().toStdWString(), L"Logic - " + d.device->AsMPO()->GetDescriptionText());
  VTControls::TVTFilterableStringTree* tree = frame->Tree();
  PVirtualNode gpis = nullptr;
  for (auto& child : tree->RootNode()->Children)
    if (frame->NodeData(child.get())->kind == kLSKindGPIs && child->Visible) gpis = child.get();
  ASSERT_NE(gpis, nullptr) << "the GPIs show";
  // The category has to be open before a leaf in it can be scrolled to and has a rectangle to
  // click on.
  tree->SetExpanded(gpis, true);
  PVirtualNode leaf = nullptr;
  for (auto& child : gpis->Children)
    if (child->Visible && !leaf) leaf = child.get();
  ASSERT_NE(leaf, nullptr);
  tree->ScrollIntoView(leaf, false);
  QWidget* viewport = tree->viewport();

  struct Case {
    const char* what;
    PVirtualNode node;
    Qt::MouseButton button;
    QPoint offset;
    bool dragged;
  };
  // The first case tells the two possible measures apart: {4, 4} is about 5.7 pixels in a straight
  // line, yet neither axis reaches 5, so no drag may begin. The next two reach exactly 5 on one
  // axis, once in the negative direction. The last two go 9 pixels and still must not drag,
  // because of the button and of the node.
  const Case cases[] = {
      {"4 pixels both ways", leaf, Qt::LeftButton, {4, 4}, false},
      {"5 pixels left", leaf, Qt::LeftButton, {-5, 0}, true},
      {"5 pixels down", leaf, Qt::LeftButton, {0, 5}, true},
      {"the right button 9 pixels", leaf, Qt::RightButton, {9, 0}, false},
      {"the category 9 pixels", gpis, Qt::LeftButton, {0, 9}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Worked out anew for each case, as earlier mouse input may have scrolled the tree or changed
    // its layout.
    const QPoint at = tree->visualRect(tree->IndexOf(c.node)).center();
    const int before = frame->GetDragCount();
    QTest::mousePress(viewport, c.button, Qt::NoModifier, at);
    // The move is built by hand so that it carries the held button in its button state. The button
    // that caused the event is NoButton, as for any move in Qt.
    QMouseEvent move(QEvent::MouseMove, at + c.offset, viewport->mapToGlobal(at + c.offset), Qt::NoButton,
                     c.button, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    // The counter runs on through all cases, so only the difference counts: exactly one drag or
    // none.
    EXPECT_EQ(frame->GetDragCount() - before, c.dragged ? 1 : 0);
    if (c.dragged) {
      EXPECT_EQ(frame->GetTreeData().selectID, frame->NodeData(c.node)->logicID->GetValue());
    }
    // Releases the same button that was pressed, so the next case does not start with a button
    // still held.
    QTest::mouseRelease(viewport, c.button, Qt::NoModifier, at + c.offset);
    QrbTest::Pump();
  }
}

// A unit fitted as one edit while the frame shows its device: when the edit ends the frame lays
// the tree out again and the unit's GPIs are among the sources; undone, they go again.
TEST(ReviewLogicSourceInputs, AUnitFittedOrUndoneWhileShownChangesTheListedGPIs) {
  ReviewInputsLayout l;
  ReviewInputsDevice d = ReviewAddInputsDevice(l.app, false);
  ASSERT_TRUE(d.device && d.core);
  QWidget form;
  auto* layout = new QVBoxLayout(&form);
  auto* frame = new TQRBLogicFrame(&form);
  layout->addWidget(frame);
  form.resize(260, 560);
  form.show();
  frame->Setup(ReviewInputsNumber(d.device), nullptr, false, nullptr);
  // Events are pumped before each look at IsBuilding(), so that a rebuild which is only queued
  // gets a chance to start and is not mistaken for a finished one.
  auto built = [&] {
    return QrbTest::PumpUntil([&] {
      QrbTest::Pump();
      return !frame->IsBuilding();
    });
  };
  ASSERT_TRUE(built());
  // Collects the providers in tree order and does not look at visibility, so two results can be
  // compared element by element.
  auto gpiProviders = [&] {
    std::vector<Mpd_ns::IMPObject*> out;
    for (auto& child : frame->Tree()->RootNode()->Children)
      if (frame->NodeData(child.get())->kind == kLSKindGPIs)
        for (auto& leaf : child->Children) out.push_back(frame->NodeData(leaf.get())->logicID->GetProviderObject());
    return out;
  };
  const std::vector<Mpd_ns::IMPObject*> before = gpiProviders();
  EXPECT_EQ(before.size(), 4u) << "the core's GPIs";
  const int rebuilds = frame->GetRebuildCount();

  Bo_ns::TUndoManager* undo = l.app.Undo();
  undo->BeginEdit();
  Mpd_ns::IIOUnit* stage = QrbTest::InsertSampleUnit(d.device, QrbTest::kSampleAIO8, 10, L"Stage");
  // The edit is closed before the inserted unit is asserted, so a failed insertion does not leave
  // it open.
  undo->EndEdit(L"Insert Unit");
  ASSERT_NE(stage, nullptr);
  ASSERT_TRUE(built());
  // Waits a second time, in case the rebuild is triggered only by events still pending when the
  // first wait returned.
  QrbTest::Pump();
  ASSERT_TRUE(built());
  EXPECT_GT(frame->GetRebuildCount(), rebuilds) << "the edit's end lays the tree out again";
  std::vector<Mpd_ns::IMPObject*> after = gpiProviders();
  // 4 + 2 = 6, with the new unit's inputs after the core's, at indices 4 and 5.
  ASSERT_EQ(after.size(), 6u) << "the core's and the stage unit's GPIs";
  EXPECT_EQ(after[4], static_cast<Mpd_ns::IMPObject*>(ReviewInputOf(stage, 0)));
  EXPECT_EQ(after[5], static_cast<Mpd_ns::IMPObject*>(ReviewInputOf(stage, 1)));

  const int beforeUndo = frame->GetRebuildCount();
  // The undo takes the unit off the device again, so the stage pointer is not used from here on.
  undo->Undo();
  ASSERT_TRUE(built());
  QrbTest::Pump();
  ASSERT_TRUE(built());
  EXPECT_GT(frame->GetRebuildCount(), beforeUndo) << "the undo lays the tree out again";
  // Compares the objects and their order, not just the count: the core's four inputs must still be
  // the same objects.
  EXPECT_EQ(gpiProviders(), before);
}

// The logic functions' row for this test: the function's first source in a link field and a
// "Source..." button, the source written in one undo step.
class TReviewInputsStandInFrm : public Mixplan::TBaseFrame {
 public:
  // Two handlers work together here. The button points the browser at the function with the link
  // as its target, and a source chosen there comes back through the link's OnIDChange, which
  // writes it to the function.
  explicit TReviewInputsStandInFrm(QWidget* owner) : TBaseFrame(owner) {
    auto* layout = new QVBoxLayout(this);
    link = new TQRBLogicLink(this);
    button = new QPushButton(QStringLiteral("Source..."), this);
    layout->addWidget(new QLabel(QStringLiteral("Source 1"), this));
    layout->addWidget(link);
    layout->addWidget(button);
    layout->addStretch(1);
    QObject::connect(button, &QPushButton::clicked, this, [this] {
      TQRBLogicFrame* browser = link->GetFrame();
      // Without a selected function there is nothing to choose a source for, so the click does
      // nothing.
      if (!browser || !function) return;
      browser->SetupFromObject(function, link, SourceID());
      browser->ShowPopupForm();
    });
    link->OnIDChange = [this](TQRBLogicLink* sender) {
      Bo_ns::TUndoManager* undo = function ? function->GetProject()->GetUndoManager() : nullptr;
      if (!undo) return;
      const std::uint32_t value = sender->GetAssignedID()->GetValue();
      undo->BeginEdit();
      // The object is saved before the source is changed, so that undoing restores the old value.
      // Both calls lie inside one edit and make a single undo step.
      undo->SaveObject(function, L"Set", L"LogicSrcID", L"");
      function->SetSourceID(0, value);
      undo->EndEdit(L"Set Logic Source");
      // Points the link back at the function's own source ID, so the field shows what was stored.
      sender->SetLogicID(SourceID());
    };
  }
  // Accepts either a function or a vector, of which the first element is taken. Null, an empty
  // vector or another type leaves no function selected, and the link is then given a null ID.
  void SelectObject(Bo_ns::IBlockObject* object) override {
    function = dynamic_cast<Mpd_ns::TLogicFct*>(object);
    if (!function)
      if (auto* vector = dynamic_cast<Bo_ns::IBOBaseVector*>(object); vector && vector->Size() > 0)
        function = dynamic_cast<Mpd_ns::TLogicFct*>(vector->GetByIndex(0));
    link->SetLogicID(SourceID());
  }
  // Reads source 0, the same index the change handler writes. It is null while no function is
  // selected.
  Mpd_ns::ILogicID* SourceID() { return function ? function->Sources().At(0) : nullptr; }

  TQRBLogicLink* link = nullptr;
  QPushButton* button = nullptr;
  // Not owned by the frame. It is replaced on each SelectObject, so the test selects again after
  // an undo.
  Mpd_ns::TLogicFct* function = nullptr;
};

Mpd_ns::IBaseDevice* ReviewInputsProgramDevice(Mixplan::TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// Looks the function up from the active project on each call, so it also works after the project
// was closed and opened again. Any missing link in the chain gives null.
Mpd_ns::TLogicFct* ReviewInputsFunction(Mixplan::TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = ReviewInputsProgramDevice(form);
  Bo_ns::IBOBaseVector* functions = device ? device->GetLogic()->GetLogicFcts() : nullptr;
  return functions && functions->Size() ? dynamic_cast<Mpd_ns::TLogicFct*>(functions->GetByIndex(0)) : nullptr;
}

// 0xFFFFFFFF means that there is no function or no source entry, which keeps that apart from 0,
// the value of a source that is not assigned.
std::uint32_t ReviewInputsSource(Mixplan::TMPMainForm& form) {
  Mpd_ns::TLogicFct* function = ReviewInputsFunction(form);
  Mpd_ns::TLogicID* id = function ? function->Sources().At(0) : nullptr;
  return id ? id->GetValue() : 0xFFFFFFFF;
}

// The window is opened from the View menu, then follows the function's "Source..."; the link
// unit's second logic port, unlabelled, is double-clicked under "Logic Ports": it becomes the
// function's source in one undo step, Ctrl+Z takes it back, and chosen again it survives a save
// and a reopen.
TEST(ReviewLogicSourcesProgram, ALogicPortChosenInTheWindowFromTheViewMenuIsUndoneAndSurvivesASave) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("ports.qp9").string());
  std::uint32_t savedValue = 0;
  // Starts out different from savedValue, so if the program part stops early the comparison at the
  // end fails and does not pass on two untouched values.
  std::uint32_t reopenedValue = 1;
  // A failed ASSERT in this lambda leaves only the lambda; the exit code and the two values are
  // still checked afterwards.
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    // Registered before any logic function is shown, so that ShowFrame() creates this test's frame
    // for it.
    Mixplan::RegisterFrameClass<TReviewInputsStandInFrm>(L"TLogicFctsFrm");
    form.show();
    Mixplan::TQRBLogicSources* window = Mixplan::GetLogicSources();
    ASSERT_NE(window, nullptr);
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 1));
    Mpd_ns::IBaseDevice* device = ReviewInputsProgramDevice(form);
    ASSERT_NE(device, nullptr);
    Bo_ns::TUndoManager* undo = manager.GetActiveProject()->GetUndoManager();
    undo->BeginEdit();
    Mpd_ns::IIOUnit* link = QrbTest::InsertSampleUnit(device, kReviewInputsLinkPart, 30, L"Link");
    auto* logic = dynamic_cast<Mpd_ns::TLogicFct*>(device->GetLogic()->GetLogicFcts()->InsertNew(-1));
    // The function needs one source entry, since the frame reads and writes source 0.
    if (logic) logic->GetSourceIDs()->InsertNewValue(static_cast<std::uint32_t>(-1));
    undo->EndEdit(L"Insert Link and Logic Function");
    ASSERT_NE(link, nullptr);
    ASSERT_NE(logic, nullptr);
    Mpd_ns::TInputLogic* port = ReviewInputOf(link, 1);
    ASSERT_NE(port, nullptr);
    // With the label cleared the port has to appear under its hardware label, which is checked
    // once it is found. This comes before the undo position is noted, so it cannot disturb the
    // step comparison.
    port->GetLabel()->SetText(L"");
    const std::uint32_t portAddress = port->GetLogicProvider(0, 0)->GetFirstAddress();

    // The View menu's "Logic Sources" shows the window.
    auto* viewMenu = form.findChild<QMenu*>(QStringLiteral("View1"));
    ASSERT_NE(viewMenu, nullptr);
    QAction* show = nullptr;
    // The '&' that marks a menu shortcut is removed before the texts are compared.
    for (QAction* action : viewMenu->actions())
      if (action->text().remove(QLatin1Char('&')) == QStringLiteral("Logic Sources")) show = action;
    ASSERT_NE(show, nullptr) << "\"Logic Sources\" in the View menu";
    // Hidden first, so that the window can only be visible afterwards because of the menu action.
    window->hide();
    QrbTest::Pump();
    show->trigger();
    QrbTest::Pump();
    EXPECT_TRUE(window->isVisible());

    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    ASSERT_TRUE(form.ShowFrame(logic->AsBO()));
    QrbTest::Pump();
    auto* frame = dynamic_cast<TReviewInputsStandInFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    TQRBLogicFrame& browser = *window->Frame();
    // Presses "Source...", waits for the browser's tree and returns the port's node, opened and
    // scrolled into view. It returns null if building does not end or no visible leaf matches. The
    // node belongs to the current tree, so it is fetched again for the second choice.
    auto choosePort = [&]() -> PVirtualNode {
      QTest::mouseClick(frame->button, Qt::LeftButton);
      if (!QrbTest::PumpUntil([&] {
            QrbTest::Pump();
            return !browser.IsBuilding();
          }))
        return nullptr;
      VTControls::TVTFilterableStringTree* tree = browser.Tree();
      for (auto& owned : tree->RootNode()->Children) {
        // Only the low 16 bits of the leaf's ID are compared below, because its top byte holds the
        // device number.
        if (browser.NodeData(owned.get())->kind != kLSKindLogicPorts || !owned->Visible) continue;
        tree->SetExpanded(owned.get(), true);
        for (auto& leaf : owned->Children)
          if (leaf->Visible && (browser.NodeData(leaf.get())->logicID->GetValue() & 0xFFFF) == (portAddress & 0xFFFF)) {
            tree->ScrollIntoView(leaf.get(), true);
            return leaf.get();
          }
      }
      return nullptr;
    };
    auto doubleClick = [&](PVirtualNode node) {
      VTControls::TVTFilterableStringTree* tree = browser.Tree();
      const QRect rect = tree->visualRect(tree->IndexOf(node));
      // An invalid rectangle means the node is not laid out, and a click would then land on
      // something else. The failure leaves this lambda only.
      ASSERT_TRUE(rect.isValid());
      QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
      QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
      QrbTest::Pump();
    };

    PVirtualNode node = choosePort();
    ASSERT_NE(node, nullptr) << "the link unit's second port under \"Logic Ports\"";
    EXPECT_EQ(browser.NodeData(node)->text, port->GetHWLabel(true));
    // Noted right before the choice. Afterwards the last step must differ, and a single Ctrl+Z
    // must lead back to exactly this one, which together show that the choice made one step.
    const Bo_ns::IUndoStep* before = undo->GetLastStep();
    doubleClick(node);
    // The top byte is the device number and the low 16 bits the port's address; the mask leaves
    // bits 16 to 23 out. Device 1 with address 0x0123 would give 0x01000123.
    EXPECT_EQ(ReviewInputsSource(form) & 0xFF00FFFF,
              ((ReviewInputsNumber(device) & 0xFF) << 24) | (portAddress & 0xFFFF));
    EXPECT_NE(undo->GetLastStep(), before) << "one undo step";
    EXPECT_NE(frame->link->text(), QStringLiteral("(not assigned)"));
    const QImage picture = window->grab().toImage();
    EXPECT_TRUE(picture.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-logic-ports-window.png")));
    const QImage fieldPicture = frame->grab().toImage();
    EXPECT_TRUE(fieldPicture.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-logic-ports-field.png")));

    // The last clicks went to the browser window, so the main form is made active before it gets
    // the key.
    form.activateWindow();
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(ReviewInputsSource(form), 0u) << "Ctrl+Z";
    EXPECT_EQ(undo->GetLastStep(), before);

    // After the undo both the function and the active frame are looked up again instead of relying
    // on the earlier pointers.
    Mpd_ns::TLogicFct* function = ReviewInputsFunction(form);
    ASSERT_NE(function, nullptr);
    ASSERT_TRUE(form.ShowFrame(function->AsBO()));
    QrbTest::Pump();
    frame = dynamic_cast<TReviewInputsStandInFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    // Selects the function directly, so the frame and its link refer to this object before the
    // source is chosen again.
    frame->SelectObject(function->AsBO());
    node = choosePort();
    ASSERT_NE(node, nullptr);
    doubleClick(node);
    savedValue = ReviewInputsSource(form);
    EXPECT_EQ(savedValue & 0xFFFF, portAddress & 0xFFFF);
    // The name has to be queued before saving, so that the file dialog finds its answer.
    dialogs.names.push_back(file);
    EXPECT_TRUE(form.DoFileSave(Mpd_ns::PFT_PROJECT, true));
    // A new project replaces the saved one before the file is opened, so the value read next has
    // to come from the file.
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    QrbTest::Pump();
    reopenedValue = ReviewInputsSource(form);
    // Lets a build still running in the browser finish before the program part ends. The result is
    // not checked.
    QrbTest::PumpUntil([&] {
      QrbTest::Pump();
      return !browser.IsBuilding();
    });
  });
  EXPECT_EQ(exitCode, 0);
  // Without this, a choice that never took effect would pass, because 0 saved and 0 reopened are
  // equal.
  EXPECT_NE(savedValue, 0u);
  EXPECT_EQ(reopenedValue, savedValue);
  // Registers the program's own pages again for tests that follow in the same process. It stands
  // outside the lambda and after EXPECTs only, so it also runs when an assertion inside failed.
  Mixplan::RegisterMainListPages();
}

}  // namespace ReviewLogicInputsCase
