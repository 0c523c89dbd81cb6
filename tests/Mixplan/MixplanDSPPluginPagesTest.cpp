// The DSP plug-in configuration page built over the landed parameter descriptions, with a
// recording plug-in editor; and in the running program the virtual mixer's "Channel Parameter
// Defaults" and "Automix" tabs on a sample device: knobs turned, undone, saved and reopened.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Components/Controls/QRBBitFieldEdit/QRBBitFieldEdit.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBPotCtrl/QRBPotCtrl.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/AutoMixFrm.h"
#include "Mixplan/DSPPluginCfgFrm.h"
#include "Mixplan/DefaultParamFrm.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/SubFrameManager.h"
#include "Mixplan/TreeFrame.h"
#include "Mixplan/VirtualMixerFrm.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBDSPData/DSPParamInfo.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/DSP/DSPPlugin.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/AutomixGroup.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlDSPParams.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "QRBUtil/Sanitizers.h"
#include "support/LogCapture.h"
#include "support/SampleNetDevice.h"
#include "support/ThreadCpuClock.h"

namespace mixplandsppluginpages {

using Mixplan::TDSPPluginCfgFrm;
using Mixplan::TMPMainForm;

// Records what the page hands on.
class TRecordingEditor final : public Qrbobjedit::IQRBDSPPluginEditor {
 public:
  // Answers from a plain field, so a test can change the number of buses between two builds of the
  // page.
  std::int32_t GetMaxBuses() override { return buses; }
  // Records the call and reports success without touching a plug-in; the checks on writes
  // therefore look at this record and not at plug-in values.
  bool SetParameter(std::uint32_t tag, std::int32_t value) override {
    calls.emplace_back(tag, value);
    return true;
  }
  bool ResetToDefaults() override {
    ++resets;
    return true;
  }
  std::int32_t buses = 48;
  // Kept in the order of the calls: back() is the latest write, and the growth in size counts the
  // writes since a remembered point.
  std::vector<std::pair<std::uint32_t, std::int32_t>> calls;
  int resets = 0;
};

// Plug-ins of the table, made by their ID, owned by the fixture.
struct TPlugins {
  // The plug-ins are held by pointer, so their addresses stay the same as the vector grows.
  // Members are destroyed in reverse order, so the list, declared after this one, goes before the
  // plug-ins its entries refer to.
  std::vector<std::unique_ptr<Mpd_ns::TDSPPlugin>> made;
  Bo_ns::TObjectsList list;
  // The entry's ID is the type times 256 plus the instance: type 0x0A, instance 1 gives 2561, that
  // is 0x0A01. The returned pointer is valid as long as this fixture lives.
  Mpd_ns::TDSPPlugin* Add(std::uint16_t type, std::uint8_t instance) {
    made.push_back(std::make_unique<Mpd_ns::TDSPPlugin>(nullptr));
    Mpd_ns::TDSPPlugin* plugin = made.back().get();
    plugin->InitPlugin(type, instance);
    list.Add(Bo_ns::TListObject(static_cast<std::int32_t>(type * 256 + instance), L""));
    // Last() means the entry added just above, so nothing may be added between the two statements.
    list.Last().SetEditObject(plugin->AsEO(), false);
    return plugin;
  }
};

// Picks the page's controls of one Qt class, keeping the page's order, so an index such as 2 means
// the third control of that class. The pointers belong to the present build of the page and have
// to be fetched again after a rebuild.
template <class T>
std::vector<T*> Generated(TDSPPluginCfgFrm& page) {
  std::vector<T*> out;
  for (QWidget* control : page.GetControls())
    if (auto* typed = qobject_cast<T*>(control)) out.push_back(typed);
  return out;
}

// Null both when the page has no bit field and when it has more than one, so a non-null result
// also proves that it is the single one.
Basecontrol::TQRBBitFieldEdit* OnlyBits(TDSPPluginCfgFrm& page) {
  auto bits = Generated<Basecontrol::TQRBBitFieldEdit>(page);
  return bits.size() == 1 ? bits.front() : nullptr;
}

// Pumps events until the condition holds, at most 250 times. The condition is tested before the
// first pump, so one already met costs no time. Running out is not reported here; the callers
// check the condition or its result afterwards.
void Wait(const std::function<bool()>& done) {
  for (int i = 0; i < 250 && !done(); ++i) QrbTest::Pump(20);
}

// The page over the landed descriptions: which controls, how the buses are named, the ranges,
// the enabling switch's caption, the focus kept across a rebuild, and no write while building.
TEST(MixplanDSPPluginPages, TheConfigurationPageBuildsItsControlsFromTheDescriptions) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              form.resize(900, 700);
              form.show();
              form.activateWindow();
              ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
              TRecordingEditor editor;
              auto* page = new TDSPPluginCfgFrm(&form, &editor);
              // This second stage of construction is called by hand, after the constructor and
              // before the first Build.
              page->AfterConstruction();
              page->setGeometry(0, 0, 500, 650);
              page->show();

              // Two EQs of unlike instances: two plug-in IDs, nothing shown.
              {
                TPlugins two;
                two.Add(0x0A, 1);
                two.Add(0x0A, 2);
                page->Build(two.list);
                // The two IDs are 0x0A01 and 0x0A02. The same type is not enough; plug-ins with
                // different IDs share no page.
                EXPECT_TRUE(page->GetControls().empty());
              }
              // The Program Bus: instance 2 on 48 buses names PGM33 to PGM48, instance 1 PGM1 to
              // PGM32; instance 0 has no bus of its own.
              struct TBusCase {
                // One case: the plug-in's instance, the buses the editor reports, the bits the
                // field should then use, and the names of the first and last of them.
                std::uint8_t instance;
                std::int32_t buses;
                std::int32_t used;
                const wchar_t* first;
                const wchar_t* last;
              };
              // Instance 1 covers buses 1 to 32 and instance 2 those from 33 on. With 40 buses
              // instance 2 keeps 40 - 32 = 8 bits, PGM33 to PGM40; with 48 it keeps 16. Instance 0
              // still gets a bit field, but with no used bits.
              for (const TBusCase& c : {TBusCase{2, 48, 16, L"PGM33", L"PGM48"}, TBusCase{1, 48, 32, L"PGM1", L"PGM32"},
                                        TBusCase{2, 40, 8, L"PGM33", L"PGM40"}, TBusCase{0, 48, 0, L"", L""}}) {
                // Set before Build, because the field's width and names follow from the bus count
                // the editor reports.
                editor.buses = c.buses;
                TPlugins bus;
                Mpd_ns::TDSPPlugin* plugin = bus.Add(0x03, c.instance);
                // 0x5 sets bits 0 and 2, a pattern that would show a value that was shifted or
                // lost on its way to the control.
                plugin->SetParamLong(0, 0x5u);
                page->Build(bus.list);
                Basecontrol::TQRBBitFieldEdit* bits = OnlyBits(*page);
                ASSERT_NE(bits, nullptr) << int(c.instance);
                EXPECT_EQ(bits->GetUsedBits(), c.used) << int(c.instance);
                // Four bits go to a row of 35 pixels, plus 30 for the frame: 16 bits give 4 * 35 +
                // 30 = 170, 8 bits give 100, and no bits leave 30.
                EXPECT_EQ(bits->height(), (c.used / 4) * 35 + 30);
                // Only the low 32 bits are compared, the width of the one word written above.
                EXPECT_EQ(bits->GetDataBits() & 0xFFFFFFFFu, 0x5u) << "word 0 of the plug-in";
                // Without used bits there is no first or last name, and the last index would be
                // -1.
                if (c.used > 0) {
                  EXPECT_EQ(bits->GetBitText(0), c.first);
                  EXPECT_EQ(bits->GetBitText(c.used - 1), c.last);
                }
              }
              editor.buses = 48;

              // A value parameter with a list of 8 texts and maximum 8 turns from its minimum to 7.
              std::int32_t count = 0;
              // The call fills in the count, which also bounds the loop over every description
              // further down.
              const Qrbdspinfo_ns::TDSPPluginInfo* table = Qrbdspinfo_ns::GetDSPPluginTable(count);
              const Qrbdspinfo_ns::TDSPPluginInfo* listed = nullptr;
              std::int32_t listedIndex = -1;
              const Qrbdspinfo_ns::TDSPPluginInfo* enabling = nullptr;
              // Looks through the table for the first description that fits each of two cases, so
              // the test is not tied to particular plug-in IDs. The ASSERTs after the loop fail if
              // the table no longer holds such a case.
              for (std::int32_t t = 0; t < count; ++t)
                for (std::int32_t i = 0; i < table[t].ParamCount; ++i) {
                  const Qrbdspinfo_ns::TDSPParamInfo& p = table[t].Params[i];
                  // Eight texts have the indices 0 to 7, so a maximum of 8 points one past the
                  // last text; this is the case in which the page has to lower the knob's range.
                  if (!listed && p.Kind == Qrbdspinfo_ns::DSP_PARAM_NUMBER && p.Texts && p.TextCount == 8 && p.Max == 8) {
                    listed = &table[t];
                    listedIndex = i;
                  }
                  // A switch already named "Enabled" is passed over, since it could not show that
                  // the page puts its own caption in place of the table's name.
                  if (!enabling && i == table[t].EnableParam && p.Kind == Qrbdspinfo_ns::DSP_PARAM_SWITCH &&
                      std::wstring(p.Name) != L"Enabled")
                    enabling = &table[t];
                }
              ASSERT_NE(listed, nullptr) << "the table holds a value parameter of 8 texts";
              {
                TPlugins one;
                one.Add(static_cast<std::uint16_t>(listed->PluginID), 1);
                page->Build(one.list);
                // A control's tag is its plug-in ID times 256 plus the parameter's index. For type
                // 0x0A, instance 1 and parameter 4 that is 0x0A01 * 256 + 4 = 0x0A0104.
                QWidget* control = page->ControlOfTag((listed->PluginID * 256 + 1) * 256 + listedIndex);
                auto* knob = qobject_cast<Qrbpotctrl::TQRBPotCtrl*>(control);
                ASSERT_NE(knob, nullptr);
                // The lower end comes from the table unchanged; the upper end is 7, the index of
                // the last text, and not the table's 8.
                EXPECT_EQ(knob->GetMin(), listed->Params[listedIndex].Min);
                EXPECT_EQ(knob->GetMax(), 7);
              }
              ASSERT_NE(enabling, nullptr) << "a description whose enabling switch has a name of its own";
              {
                TPlugins one;
                one.Add(static_cast<std::uint16_t>(enabling->PluginID), 1);
                page->Build(one.list);
                auto* box = qobject_cast<QCheckBox*>(
                    page->ControlOfTag((enabling->PluginID * 256 + 1) * 256 + enabling->EnableParam));
                ASSERT_NE(box, nullptr);
                EXPECT_EQ(box->text(), QStringLiteral("Enabled"));
              }

              // The EQ: the third knob entered, the page rebuilt, that knob's successor has the focus.
              TPlugins eq;
              Mpd_ns::TDSPPlugin* eqPlugin = eq.Add(0x0A, 1);
              page->Build(eq.list);
              auto knobs = Generated<Qrbpotctrl::TQRBPotCtrl>(*page);
              ASSERT_GE(knobs.size(), 3u);
              // The tag identifies the same parameter in both builds, while the control itself is
              // replaced; it is read before the rebuild for that reason.
              const std::int32_t tag = knobs[2]->property("Tag").toInt();
              knobs[2]->setFocus();
              // Focus can arrive late, and without it on the old knob the rebuild would have
              // nothing to carry over.
              Wait([&] { return knobs[2]->hasFocus(); });
              ASSERT_TRUE(knobs[2]->hasFocus());
              page->Build(eq.list);
              QWidget* again = page->ControlOfTag(tag);
              ASSERT_NE(again, nullptr);
              EXPECT_NE(again, knobs[2]) << "a rebuild makes new controls";
              EXPECT_TRUE(again->hasFocus()) << "the control last entered has the focus again";

              // The handlers: the knob's position, the switch's 1 or 0, the choice's index.
              EXPECT_TRUE(editor.calls.empty()) << "no build writes";
              auto* knob = qobject_cast<Qrbpotctrl::TQRBPotCtrl*>(again);
              ASSERT_NE(knob, nullptr);
              // The far end of the range from where the knob stands: the minimum if it is at the
              // maximum, otherwise the maximum. The position thus changes whatever value the EQ
              // starts with.
              const std::int32_t target = knob->GetPosition() == knob->GetMax() ? knob->GetMin() : knob->GetMax();
              knob->SetPosition(target);
              ASSERT_EQ(editor.calls.size(), 1u);
              EXPECT_EQ(editor.calls.back(), std::make_pair(static_cast<std::uint32_t>(tag), target));
              auto switches = Generated<QCheckBox>(*page);
              ASSERT_FALSE(switches.empty());
              const bool was = switches.front()->isChecked();
              // The point 6 pixels from the left edge lies on the check box's indicator, not
              // somewhere in a wide control's empty space.
              QTest::mouseClick(switches.front(), Qt::LeftButton, {}, QPoint(6, switches.front()->height() / 2));
              ASSERT_GE(editor.calls.size(), 2u);
              EXPECT_EQ(editor.calls.back().first, static_cast<std::uint32_t>(switches.front()->property("Tag").toInt()));
              // The expected value comes from the state before the click: a checked switch must
              // write 0, an unchecked one 1.
              EXPECT_EQ(editor.calls.back().second, was ? 0 : 1);
              auto groups = Generated<QGroupBox>(*page);
              ASSERT_FALSE(groups.empty()) << "the EQ's type is a choice";
              // A choice is a group box with the combo box inside it; the tag is on the group box,
              // so that is where it is read below.
              auto* combo = groups.front()->findChild<QComboBox*>();
              ASSERT_TRUE(combo && combo->count() > 1);
              const std::size_t calls = editor.calls.size();
              // Moves to a different index, since choosing the current one again would signal no
              // change.
              combo->setCurrentIndex(combo->currentIndex() == 0 ? 1 : 0);
              ASSERT_EQ(editor.calls.size(), calls + 1);
              EXPECT_EQ(editor.calls.back().first, static_cast<std::uint32_t>(groups.front()->property("Tag").toInt()));
              EXPECT_EQ(editor.calls.back().second, combo->currentIndex());
              // The page's button goes to ResetToDefaults, which the recording editor counts apart
              // from the parameter writes.
              QTest::mouseClick(page->Button1, Qt::LeftButton);
              EXPECT_EQ(editor.resets, 1);
              // A drag writes once, as the button comes up.
              {
                const std::size_t before = editor.calls.size();
                // The drag starts 14 pixels left of the knob's centre and moves 4 right and 4 up
                // at each step: (-10, -4), (-6, -8), (-2, -12), (2, -16). The button is released
                // at that last point, so the release adds no movement.
                const QPoint centre(knob->GetPotX(), knob->GetPotY());
                QTest::mousePress(knob, Qt::LeftButton, {}, centre + QPoint(-14, 0));
                for (int step = 1; step <= 4; ++step) {
                  // A move during a drag names no button as its cause but reports the left one as
                  // held; the event is built by hand to carry both facts.
                  QMouseEvent move(QEvent::MouseMove, QPointF(centre + QPoint(-14 + 4 * step, -4 * step)),
                                   knob->mapToGlobal(QPointF(centre + QPoint(-14 + 4 * step, -4 * step))),
                                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
                  QApplication::sendEvent(knob, &move);
                }
                EXPECT_EQ(editor.calls.size(), before) << "nothing while the button is down";
                QTest::mouseRelease(knob, Qt::LeftButton, {}, centre + QPoint(2, -16));
                EXPECT_EQ(editor.calls.size(), before + 1) << "one write as it comes up";
              }
              (void)eqPlugin;

              // Every description built with its plug-in and with defaults alone: no write. The
              // largest page is built well inside its bound.
              editor.calls.clear();
              double slowest = 0;
              // Each description is built twice: with a plug-in attached, which is timed, and from
              // a list entry holding just the ID, which is not.
              for (std::int32_t t = 0; t < count; ++t) {
                TPlugins one;
                one.Add(static_cast<std::uint16_t>(table[t].PluginID), 1);
                const auto start = std::chrono::steady_clock::now();
                page->Build(one.list);
                slowest = std::max(slowest, std::chrono::duration<double, std::milli>(
                                                std::chrono::steady_clock::now() - start).count());
                Bo_ns::TObjectsList bare;
                // Without an edit object the page has no plug-in values to read and must build
                // from the description alone.
                bare.Add(Bo_ns::TListObject(table[t].PluginID * 256 + 1, L""));
                page->Build(bare);
              }
              EXPECT_TRUE(editor.calls.empty()) << editor.calls.size() << " writes while building";
#if defined(QRB_ASAN) || defined(QRB_TSAN)
              // Sanitizers slow the code down, so the slowest page may take 300 ms under them and
              // 90 ms otherwise.
              EXPECT_LT(slowest, 300.0);
#else
              EXPECT_LT(slowest, 30.0 * 3);
#endif
              page->Build(Bo_ns::TObjectsList());
              EXPECT_TRUE(page->GetControls().empty()) << "an empty selection clears the page";
              // The page holds the address of the editor, a local of this lambda. It is freed
              // here, while the editor still exists, instead of being left to the form as its
              // parent.
              Mixplan::FreeFrame(page);
            }),
            0);
}

// ---- the running program

Mpd_ns::IVirtualMixer* DppMixer(TMPMainForm& form) {
  // Tries the device IDs from 0 to 255 and takes the first device that has an I/O unit 20, then
  // its first mixer. The loop does not start without a project, and a project without such a
  // device gives null as well.
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  for (std::uint32_t i = 0; project && i < 256; ++i)
    if (Mpd_ns::IBaseDevice* device = project->GetDevice(i); device && device->GetIOUnit(20))
      return device->GetVirtualMixer(0);
  return nullptr;
}

// Null means the mixer has no default of its own for this ID. The pointer is asked for anew at
// each use, since an edit or an undo may change which plug-ins exist.
Mpd_ns::IDSPPlugin* DppOwn(TMPMainForm& form, std::uint32_t id) {
  Mpd_ns::IVirtualMixer* mixer = DppMixer(form);
  Bo_ns::IBOBaseVector* own = mixer ? mixer->GetDSPPluginDefaults() : nullptr;
  return own ? dynamic_cast<Mpd_ns::IDSPPlugin*>(own->GetByID(id)) : nullptr;
}

// An index at or past the number of groups gives null, as does a missing mixer.
Mpd_ns::IAutomixGroup* DppGroup(TMPMainForm& form, std::uint32_t index) {
  Mpd_ns::IVirtualMixer* mixer = DppMixer(form);
  Bo_ns::IBOBaseVector* groups = mixer ? mixer->GetAutomixGroups() : nullptr;
  return groups && index < groups->Size() ? dynamic_cast<Mpd_ns::IAutomixGroup*>(groups->GetByIndex(index)) : nullptr;
}

// Fetches the group's plug-in again on every call, which lets the waiting conditions below see the
// present value and not one behind an old pointer.
Mpd_ns::IDSPPlugin* DppGroupPlugin(TMPMainForm& form, std::uint32_t index) {
  Mpd_ns::IAutomixGroup* group = DppGroup(form, index);
  return group ? dynamic_cast<Mpd_ns::IDSPPlugin*>(group->GetPlugin()) : nullptr;
}

// Returns the first exact match, going down into a row before trying its next sibling. The parent
// is expanded and events are pumped before its rows are counted; the depth limit stops the search
// four levels below the parent it was first given.
QModelIndex DppFindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    if (depth < 3) {
      const QModelIndex found = DppFindRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

// Selects the mixer by a real click in the tree and waits for its frame to become the active one.
// Null if the row is missing or another kind of frame stays active. It is also used to get back to
// the frame after an undo.
Mixplan::TVirtualMixerFrm* DppOpenMixer(TMPMainForm& form) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex row = DppFindRow(view, view.model()->index(0, 0), QStringLiteral("Mixer 1"));
  if (!row.isValid()) return nullptr;
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  Wait([&] { return dynamic_cast<Mixplan::TVirtualMixerFrm*>(form.GetActiveFrame()) != nullptr; });
  return dynamic_cast<Mixplan::TVirtualMixerFrm*>(form.GetActiveFrame());
}

// Chooses the tab by its visible caption, then waits until the frame manager's current frame has
// the requested type. A caption that is not found is not reported by itself: the wait ends and the
// cast decides, giving null if another frame is shown.
template <class TPage>
TPage* DppShowTab(Mixplan::TVirtualMixerFrm& frame, const QString& caption) {
  QTabBar* bar = frame.MixerTabControl;
  for (int tab = 0; tab < bar->count(); ++tab)
    if (bar->tabText(tab) == caption) {
      bar->setCurrentIndex(tab);
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    }
  Wait([&] { return dynamic_cast<TPage*>(frame.GetManager()->GetCurrentFrame()) != nullptr; });
  return dynamic_cast<TPage*>(frame.GetManager()->GetCurrentFrame());
}

// The first row whose first column equals the caption, or -1. Looking rows up by caption keeps the
// tests free of fixed row numbers.
int DppRowOf(QTreeView& tree, const QString& caption) {
  for (int row = 0; row < tree.model()->rowCount(); ++row)
    if (tree.model()->index(row, 0).data().toString() == caption) return row;
  return -1;
}

// Scrolls first, because the click is aimed at the row's rectangle within the viewport. Passing
// Ctrl extends the selection and no modifier replaces it.
void DppClickRow(QTreeView& tree, int row, Qt::KeyboardModifiers modifiers = {}) {
  const QModelIndex index = tree.model()->index(row, 0);
  ASSERT_TRUE(index.isValid()) << row;
  tree.scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, modifiers, tree.visualRect(index).center());
  QrbTest::Pump();
}

// Hidden knobs are ignored, so the result is one the user could turn. Null while no such knob is
// shown, which makes this usable as a waiting condition after a click on a row.
Qrbpotctrl::TQRBPotCtrl* DppKnob(TDSPPluginCfgFrm& page, const std::wstring& caption) {
  for (auto* knob : Generated<Qrbpotctrl::TQRBPotCtrl>(page))
    if (knob->GetCaption() == caption && knob->isVisible()) return knob;
  return nullptr;
}

// Runs the program once just to write a project with one sample device, so the tests start from a
// file opened in a fresh run. The check on the run is an EXPECT because googletest's ASSERT cannot
// be used in a function that returns a value.
std::filesystem::path DppSavedSample(QrbTest::ProgramFolders& folders) {
  const std::filesystem::path file = folders.File("dsp-plugin-pages.qp9");
  const std::wstring path = Platform::FromUtf8(file.string());
  EXPECT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              ASSERT_NE(QrbTest::AddSampleNetDevice(*form.App()->GetProjManager(), L"Hall"), nullptr);
              EXPECT_TRUE(form.App()->GetProjManager()->SaveProject(path, false, false));
            }),
            0);
  return file;
}

// Shows the window at a fixed size and waits until it is active; the key presses and focus checks
// that follow depend on that.
void DppStart(TMPMainForm& form) {
  form.resize(1150, 800);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QrbTest::Pump();
}

// Type 0x0A times 256 plus instance 1, the same form of ID that the fixture's Add makes.
constexpr std::uint32_t kDppEQ1 = 0x0A01;

// The gain (parameter 4) of the mixer's EQ 1 default; the device's own, 0, without one.
std::int32_t DppEQ1Gain(TMPMainForm& form) {
  // A missing default reads as 0, so comparing gains works the same whether an undo restores a
  // value or removes the mixer's own plug-in.
  Mpd_ns::IDSPPlugin* own = DppOwn(form, kDppEQ1);
  return own ? own->GetParm(4) : 0;
}

// "Channel Parameter Defaults": EQ 1 shows its knobs, EQ 1 with EQ 2 none, the second Program Bus
// default its buses; "Gain" turned is one undo step that Ctrl+Z takes back. "Automix": a group
// shown by the tree opens the tab with the mixer's settings and the group's; a plug-in knob turned
// is one step and undone, set again; no group selected empties the plug-in page. Saved and
// reopened, both values are there.
TEST(MixplanDSPPluginPages, DefaultsAndAutomixTurnedUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::filesystem::path file = DppSavedSample(folders);
  // These three outlive both runs of the program: the first run fills them in and the second
  // compares the reopened project with them.
  std::int32_t gainSet = 0;
  std::int32_t automixSet = 0;
  std::int32_t automixIndex = -1;
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              DppStart(form);
              Mixplan::TVirtualMixerFrm* frame = DppOpenMixer(form);
              ASSERT_NE(frame, nullptr);
              auto* defaults = DppShowTab<Mixplan::TDefaultParamFrm>(*frame, QStringLiteral("Channel Parameter Defaults"));
              ASSERT_NE(defaults, nullptr);
              // Read before any row is clicked, so a write caused by merely showing a page would
              // be noticed later.
              const std::int32_t gainAtStart = DppEQ1Gain(form);
              QTreeView& rows = *defaults->VSTDefaultParams;
              Wait([&] { return rows.model()->rowCount() == 67; });
              ASSERT_EQ(rows.model()->rowCount(), 67);
              EXPECT_EQ(rows.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Function"));
              EXPECT_EQ(rows.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Default Settings"));
              const int eq1 = DppRowOf(rows, QStringLiteral("EQ1"));
              ASSERT_GE(eq1, 0) << rows.model()->index(0, 0).data().toString().toStdString();
              TDSPPluginCfgFrm* page = defaults->GetPage();

              // EQ 1 and EQ 2 together: nothing; EQ 1 alone: its knobs.
              DppClickRow(rows, eq1);
              // Relies on EQ 2 being the row straight after EQ 1; with Ctrl both are selected and
              // their IDs differ, so the page must be empty.
              DppClickRow(rows, eq1 + 1, Qt::ControlModifier);
              Wait([&] { return defaults->GetController()->GetSelectedCount() == 2; });
              EXPECT_TRUE(page->GetControls().empty()) << "two plug-in IDs";
              DppClickRow(rows, eq1);
              // The knob appears after the click has been handled, so the test waits for it before
              // taking the pointer.
              Wait([&] { return DppKnob(*page, L"Gain") != nullptr; });
              Qrbpotctrl::TQRBPotCtrl* gain = DppKnob(*page, L"Gain");
              ASSERT_NE(gain, nullptr) << "EQ 1 shows its knobs";

              // The second Program Bus: its bit field names the buses from PGM33 up to the device's.
              const int bus2 = DppRowOf(rows, QStringLiteral("Program Buses 33 - 48"));
              ASSERT_GE(bus2, 0);
              DppClickRow(rows, bus2);
              Wait([&] { return OnlyBits(*page) != nullptr; });
              Basecontrol::TQRBBitFieldEdit* bits = OnlyBits(*page);
              ASSERT_NE(bits, nullptr);
              const std::int32_t busCount = defaults->GetController()->GetBusCount();
              // The second Program Bus starts after the first 32 buses and holds at most 32
              // itself: 48 buses give 16, 40 give 8, and 32 or fewer give 0.
              const std::int32_t expected = std::max(0, std::min(32, busCount - 32));
              EXPECT_EQ(bits->GetUsedBits(), expected) << busCount << " buses";
              if (expected > 0) {
                EXPECT_EQ(bits->GetBitText(0), L"PGM33");
              }
              EXPECT_TRUE(bits->isVisible());

              // "Gain" of EQ 1 turned: one step; Ctrl+Z takes it back.
              DppClickRow(rows, eq1);
              Wait([&] { return DppKnob(*page, L"Gain") != nullptr; });
              // The page has shown the bus field in the meantime, so the knob found earlier
              // belongs to a build that is gone; this is the present one.
              gain = DppKnob(*page, L"Gain");
              ASSERT_NE(gain, nullptr);
              EXPECT_EQ(gain->GetPosition(), gainAtStart);
              EXPECT_EQ(DppEQ1Gain(form), gainAtStart) << "showing the rows wrote nothing";
              gain->setFocus();
              Wait([&] { return gain->hasFocus(); });
              // One press of Up raises the knob by one step, so the mixer's gain has to end
              // exactly 1 above where it began.
              QTest::keyClick(gain, Qt::Key_Up);
              Wait([&] { return DppEQ1Gain(form) != gainAtStart; });
              ASSERT_EQ(DppEQ1Gain(form), gainAtStart + 1) << "the mixer's EQ 1";
              // Looked up again after the write, so the focus check below is made on the knob now
              // shown, whether or not the page was rebuilt.
              gain = DppKnob(*page, L"Gain");
              ASSERT_NE(gain, nullptr);
              // The action's text may follow the change with a delay, so it is waited for first
              // and compared afterwards; the EXPECT gives the actual text if it never matches.
              Wait([&] { return form.Action("ActnUndo")->text() == QStringLiteral("Undo: Set FaderCh Default Parameter"); });
              EXPECT_EQ(form.Action("ActnUndo")->text(), QStringLiteral("Undo: Set FaderCh Default Parameter"));
              Wait([&] { return form.StatusPanelText(1) == QStringLiteral("Project modified"); });
              EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
              EXPECT_TRUE(gain->hasFocus()) << "the knob being turned keeps the focus";
              EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-dsp-defaults.png")));
              QApplication::setActiveWindow(&form);
              // The focus moves from the knob to the list, so the shortcut has to work from there
              // too.
              rows.setFocus();
              QTest::keyClick(&rows, Qt::Key_Z, Qt::ControlModifier);
              Wait([&] { return DppEQ1Gain(form) == gainAtStart; });
              EXPECT_EQ(DppEQ1Gain(form), gainAtStart) << "Ctrl+Z took the step back";
              // Set again, for the save.
              frame = DppOpenMixer(form);
              ASSERT_NE(frame, nullptr);
              // After the undo the frame, the tab and the page are all fetched again, and the old
              // pointers are dropped.
              defaults = DppShowTab<Mixplan::TDefaultParamFrm>(*frame, QStringLiteral("Channel Parameter Defaults"));
              ASSERT_NE(defaults, nullptr);
              page = defaults->GetPage();
              DppClickRow(*defaults->VSTDefaultParams, eq1);
              Wait([&] { return DppKnob(*page, L"Gain") != nullptr; });
              gain = DppKnob(*page, L"Gain");
              ASSERT_NE(gain, nullptr);
              gain->setFocus();
              Wait([&] { return gain->hasFocus(); });
              QTest::keyClick(gain, Qt::Key_Up);
              Wait([&] { return DppEQ1Gain(form) != gainAtStart; });
              ASSERT_EQ(DppEQ1Gain(form), gainAtStart + 1);
              // Taken from the knob and checked against the gain, so the value expected after
              // reopening is one on which page and data agree.
              gainSet = DppKnob(*page, L"Gain")->GetPosition();
              EXPECT_EQ(gainSet, gainAtStart + 1);

              // "Automix": group 1 selected in the project tree.
              Mpd_ns::IAutomixGroup* group = DppGroup(form, 0);
              ASSERT_NE(group, nullptr);
              QTreeView& tree = *form.TreeFrame()->Tree();
              const QModelIndex mixerRow = DppFindRow(tree, tree.model()->index(0, 0), QStringLiteral("Mixer 1"));
              // The row is looked for under the group's own description text, so the test does not
              // depend on how groups are worded.
              const QString groupCaption = QString::fromStdWString(group->AsMPO()->GetDescriptionText());
              QModelIndex groupRow = DppFindRow(tree, mixerRow, groupCaption);
              Mixplan::TAutoMixFrm* automix = nullptr;
              // A group with a row in the tree is opened by a click; if the tree has none, the
              // form is asked to show the group directly. Both ways must lead to the same tab with
              // that group selected.
              if (groupRow.isValid()) {
                tree.scrollTo(groupRow);
                QrbTest::Pump();
                QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(groupRow).center());
              } else {
                form.ShowFrame(group->AsMPO());
              }
              // The condition stores the frame it finds on each pass, so once the wait ends the
              // variable holds the last one seen. That can be non-null although the selection did
              // not arrive, which is why the selected group is compared separately below.
              Wait([&] {
                auto* shown = dynamic_cast<Mixplan::TVirtualMixerFrm*>(form.GetActiveFrame());
                automix = shown ? dynamic_cast<Mixplan::TAutoMixFrm*>(shown->GetManager()->GetCurrentFrame()) : nullptr;
                return automix && automix->GetGroupController()->GetSelectedCount() == 1;
              });
              ASSERT_NE(automix, nullptr) << "the group opens the \"Automix\" tab";
              frame = dynamic_cast<Mixplan::TVirtualMixerFrm*>(form.GetActiveFrame());
              EXPECT_EQ(frame->MixerTabControl->tabText(frame->MixerTabControl->currentIndex()), QStringLiteral("Automix"));
              EXPECT_EQ(automix->GetGroupController()->GetFirstSelected(), group->AsMPO()->AsEO());
              EXPECT_TRUE(automix->GetAutomixEditors()->IsActive());
              EXPECT_TRUE(automix->GetGroupEditors()->IsActive());
              // A setting's caption may belong to a label or to a check box, so both are searched;
              // hidden ones do not count as shown.
              auto labelled = [](QWidget* panel, const QString& caption) {
                for (QLabel* label : panel->findChildren<QLabel*>())
                  if (label->text() == caption && label->isVisible()) return true;
                for (QCheckBox* box : panel->findChildren<QCheckBox*>())
                  if (box->text() == caption && box->isVisible()) return true;
                return false;
              };
              Wait([&] { return labelled(automix->GroupBox2, QStringLiteral("Weight")); });
              EXPECT_TRUE(labelled(automix->Panel6, QStringLiteral("Automix on"))) << "the mixer's settings";
              EXPECT_TRUE(labelled(automix->GroupBox2, QStringLiteral("Weight"))) << "the group's settings";
              TDSPPluginCfgFrm* plugins = automix->GetPage();
              Wait([&] { return !Generated<Qrbpotctrl::TQRBPotCtrl>(*plugins).empty(); });
              auto knobs = Generated<Qrbpotctrl::TQRBPotCtrl>(*plugins);
              ASSERT_FALSE(knobs.empty()) << "the group's plug-in's controls";
              // Any knob of the group's plug-in will do, so the first is taken and its parameter
              // worked out from its tag.
              Qrbpotctrl::TQRBPotCtrl* knob = knobs.front();
              // The low byte of the tag is the parameter's index: a tag of 0x3D0004 would give 4.
              automixIndex = knob->property("Tag").toInt() & 0xFF;
              Mpd_ns::IDSPPlugin* plugin = DppGroupPlugin(form, 0);
              ASSERT_NE(plugin, nullptr);
              const std::int32_t before = plugin->GetParm(automixIndex);
              knob->setFocus();
              // Up, unless the knob already stands at its maximum, where Up could change nothing;
              // then Down. The press thus changes the value from any starting point.
              QTest::keyClick(knob, knob->GetPosition() < knob->GetMax() ? Qt::Key_Up : Qt::Key_Down);
              Wait([&] { return DppGroupPlugin(form, 0)->GetParm(automixIndex) != before; });
              // The new value is read from the group's plug-in and not computed, because the
              // direction of the step depends on where the knob stood.
              automixSet = DppGroupPlugin(form, 0)->GetParm(automixIndex);
              ASSERT_NE(automixSet, before);
              // Only the beginning of the text is compared, so the action may add something after
              // it.
              Wait([&] { return form.Action("ActnUndo")->text().startsWith(QStringLiteral("Undo: Set Automix Parameter")); });
              EXPECT_TRUE(form.Action("ActnUndo")->text().startsWith(QStringLiteral("Undo: Set Automix Parameter")))
                  << form.Action("ActnUndo")->text().toStdString();
              EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-dsp-automix.png")));
              // This undo is triggered through the action, whereas the one for the gain went
              // through the keyboard.
              form.Action("ActnUndo")->trigger();
              Wait([&] { return DppGroupPlugin(form, 0) && DppGroupPlugin(form, 0)->GetParm(automixIndex) == before; });
              EXPECT_EQ(DppGroupPlugin(form, 0)->GetParm(automixIndex), before) << "undone";
              // Set again, for the save.
              frame = dynamic_cast<Mixplan::TVirtualMixerFrm*>(form.GetActiveFrame());
              automix = frame ? dynamic_cast<Mixplan::TAutoMixFrm*>(frame->GetManager()->GetCurrentFrame()) : nullptr;
              ASSERT_NE(automix, nullptr);
              // After the undo the same knob is found by its full tag: plug-in ID 0x3D00 moved up
              // by one byte, with the parameter's index in the low byte.
              Wait([&] { return automix->GetPage()->ControlOfTag((0x3D00 << 8) | automixIndex) != nullptr; });
              knob = qobject_cast<Qrbpotctrl::TQRBPotCtrl*>(automix->GetPage()->ControlOfTag((0x3D00 << 8) | automixIndex));
              ASSERT_NE(knob, nullptr);
              knob->setFocus();
              QTest::keyClick(knob, knob->GetPosition() < knob->GetMax() ? Qt::Key_Up : Qt::Key_Down);
              Wait([&] { return DppGroupPlugin(form, 0)->GetParm(automixIndex) != before; });
              // Stored for the second run, which must find this value and not the one that was
              // undone.
              automixSet = DppGroupPlugin(form, 0)->GetParm(automixIndex);
              ASSERT_NE(automixSet, before);

              // No group selected: the plug-in page is empty.
              frame = dynamic_cast<Mixplan::TVirtualMixerFrm*>(form.GetActiveFrame());
              automix = frame ? dynamic_cast<Mixplan::TAutoMixFrm*>(frame->GetManager()->GetCurrentFrame()) : nullptr;
              ASSERT_NE(automix, nullptr);
              {
                // The braces end the lock straight after the selection is cleared, so it is no
                // longer held while the test waits for the page to empty.
                Qrbobjedit::TECGUILockScope lock(*automix->GetGroupController());
                automix->GetGroupController()->ClearSelection(true);
              }
              Wait([&] { return automix->GetPage()->GetControls().empty(); });
              EXPECT_TRUE(automix->GetPage()->GetControls().empty());

              // Outside edit mode neither container shows editors.
              automix->GetPropController()->SetEditMode(Qrbobjedit::cmOff);
              automix->InitFrame();
              EXPECT_FALSE(automix->GetAutomixEditors()->IsActive());
              EXPECT_FALSE(automix->GetGroupEditors()->IsActive());
              automix->GetPropController()->SetEditMode(Qrbobjedit::cmEdit);
              automix->InitFrame();
              EXPECT_TRUE(automix->GetAutomixEditors()->IsActive());

              // Written to the file this run was started with, since the second run opens that
              // same path.
              EXPECT_TRUE(form.App()->GetProjManager()->SaveProject(Platform::FromUtf8(file.string()), false, false));
              EXPECT_TRUE(boxes.codes.empty()) << "no box";
            }),
            0);

  // Reopened: the mixer's own EQ 1 and the group's parameter.
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              DppStart(form);
              // Checked before any page is opened, so the value can only come from the loaded
              // project.
              EXPECT_EQ(DppEQ1Gain(form), gainSet);
              Mixplan::TVirtualMixerFrm* frame = DppOpenMixer(form);
              ASSERT_NE(frame, nullptr);
              auto* defaults = DppShowTab<Mixplan::TDefaultParamFrm>(*frame, QStringLiteral("Channel Parameter Defaults"));
              ASSERT_NE(defaults, nullptr);
              Wait([&] { return defaults->VSTDefaultParams->model()->rowCount() == 67; });
              DppClickRow(*defaults->VSTDefaultParams, DppRowOf(*defaults->VSTDefaultParams, QStringLiteral("EQ1")));
              Wait([&] { return DppKnob(*defaults->GetPage(), L"Gain") != nullptr; });
              Qrbpotctrl::TQRBPotCtrl* gain = DppKnob(*defaults->GetPage(), L"Gain");
              ASSERT_NE(gain, nullptr);
              EXPECT_EQ(gain->GetPosition(), gainSet);
              ASSERT_NE(DppGroupPlugin(form, 0), nullptr);
              // Uses the index and the value noted in the first run, since the test itself does
              // not fix which parameter was turned.
              EXPECT_EQ(DppGroupPlugin(form, 0)->GetParm(automixIndex), automixSet);
              EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-dsp-reopened.png")));
            }),
            0);
  // The capture began before the sample was made, so this covers all three runs of the program.
  for (const std::wstring& line : log.Texts())
    EXPECT_TRUE(line.find(L"Error") == std::wstring::npos && line.find(L"ERROR") == std::wstring::npos)
        << Platform::ToUtf8(line);
}

// Stepping through the 67 defaults, each row's page built, stays inside a second.
TEST(MixplanDSPPluginPages, SteppingThroughTheDefaultsIsQuick) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const std::filesystem::path file = DppSavedSample(folders);
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              DppStart(form);
              Mixplan::TVirtualMixerFrm* frame = DppOpenMixer(form);
              ASSERT_NE(frame, nullptr);
              auto* defaults = DppShowTab<Mixplan::TDefaultParamFrm>(*frame, QStringLiteral("Channel Parameter Defaults"));
              ASSERT_NE(defaults, nullptr);
              Qrbobjedit::TEditControllerChParamDefault* controller = defaults->GetController();
              // The loop selects the indices 0 to 66, so it has to wait until the controller holds
              // all 67 elements.
              Wait([&] { return controller->GetElementCount(nullptr, false, false) == 67; });
              // The fastest of three passes counts, so a single slow one does not fail the test;
              // the start value is larger than any real time.
              double best = 1e9;
              for (int run = 0; run < 3; ++run) {
                // Timed on the thread's CPU clock: a loaded machine's other programs do not count.
                const auto start = QrbTest::ThreadCpuClock::now();
                for (std::uint32_t row = 0; row < 67; ++row) {
                  // The lock covers the clearing and selecting of one row and ends with each pass,
                  // so every row is a change of its own.
                  Qrbobjedit::TECGUILockScope lock(*controller);
                  controller->ClearSelection(false);
                  controller->SelectByIndex(row);
                }
                best = std::min(best, std::chrono::duration<double>(QrbTest::ThreadCpuClock::now() - start).count());
              }
              // An empty page would make the timing worthless, so the last row must have left
              // controls behind.
              EXPECT_FALSE(defaults->GetPage()->GetControls().empty()) << "the last row's page";
#if defined(QRB_ASAN) || defined(QRB_TSAN)
              // Seconds of CPU time for all 67 rows: 10 under a sanitizer, 1 otherwise.
              EXPECT_LT(best, 10.0);
#else
              EXPECT_LT(best, 1.0);
#endif
            }),
            0);
}

}  // namespace mixplandsppluginpages
