// The plug-in parameter page as its hosts use it: built over every plug-in description of the
// table, with a plug-in and with a bare list item, its bus fields, its handlers and the focus kept
// across a rebuild; and in the running program on a sample device the mixer's "Channel Parameter
// Defaults" and "Automix" tabs as a user reaches them: rows clicked, knobs turned by key, switches
// clicked, reset, undone with Ctrl+Z, saved with Ctrl+S and reopened.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Components/Controls/QRBBitFieldEdit/QRBBitFieldEdit.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBPaint/QRBPaint.h"
#include "Components/Controls/QRBPotCtrl/QRBPotCtrl.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/AutoMixFrm.h"
#include "Mixplan/DSPPluginCfgFrm.h"
#include "Mixplan/DefaultParamFrm.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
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
#include "support/LogCapture.h"
#include "support/SampleNetDevice.h"
#include "support/ThreadCpuClock.h"

namespace indepdsppages {

using Mixplan::TDSPPluginCfgFrm;
using Mixplan::TMPMainForm;
using Qrbdspinfo_ns::TDSPParamInfo;
using Qrbdspinfo_ns::TDSPPluginInfo;

// The text that column 1 of the defaults list shows for a row while the mixer keeps no plug-in of
// its own for it. The tests compare the whole string, so a change of wording in the program has to
// be made here too.
constexpr const wchar_t* kNotProvided = L"(not provided, using device defaults)";
// Type 0x3D in the upper byte and instance 0 in the lower, the form that a control's tag has
// without its parameter index. Shifted right by 8 it gives the type 0x3D for the description
// lookup; shifted left by 8 and joined with an index it gives a tag, so parameter 2 has the tag
// 0x3D0002.
constexpr std::uint32_t kAutomixPlugin = 0x3D00;

// Checks the condition before the first pump, so a condition that already holds costs nothing, and
// gives up after 250 rounds. Giving up is silent: the function reports nothing, so whatever was
// waited for has to be asserted afterwards.
void Wait(const std::function<bool()>& done) {
  for (int i = 0; i < 250 && !done(); ++i) QrbTest::Pump(20);
}

// Records every write and whether the page was building at that moment.
class TWrites final : public Qrbobjedit::IQRBDSPPluginEditor {
 public:
  // Answers with a field that the tests change between builds, so one page can be shown as if on
  // devices with different bus counts. The new count has to be set before the Build that is to use
  // it.
  std::int32_t GetMaxBuses() override { return buses; }
  // Accepts the write without storing it in a plug-in. A rebuild from the same selection therefore
  // shows the values the plug-in had at first, not the ones just written.
  bool SetParameter(std::uint32_t tag, std::int32_t value) override {
    calls.emplace_back(tag, value);
    if (page && page->IsBuilding()) ++whileBuilding;
    return true;
  }
  // Just counts the request and leaves the page as it is; a test that wants to see the page after
  // a reset calls Build itself.
  bool ResetToDefaults() override {
    ++resets;
    return true;
  }
  // Not owned. It is null until MakePage has finished, so a write made while the page is being
  // constructed would still land in the recorded calls but would not be counted as made while
  // building.
  TDSPPluginCfgFrm* page = nullptr;
  // With 48 buses the bus field of instance 1 is full with 32 bits and that of instance 2 is
  // partly used with 16.
  std::int32_t buses = 48;
  // Tag and value in the order of arrival; the tests read the newest with back() and expect
  // exactly one more entry for one click or key.
  std::vector<std::pair<std::uint32_t, std::int32_t>> calls;
  int resets = 0;
  int whileBuilding = 0;
};

// A host's list: plug-ins made by ID and instance (owned here), or bare items of a value.
struct TSelection {
  // Held through unique_ptr so that the addresses handed to the list stay valid when the vector
  // grows. Declared before the list, so the list is destroyed first, while the plug-ins it refers
  // to still exist.
  std::vector<std::unique_ptr<Mpd_ns::TDSPPlugin>> plugins;
  Bo_ns::TObjectsList list;
  // Makes a plug-in, initialises it and enters it in the list under type * 256 + instance: EQ type
  // 0x0A with instance 2 becomes 0x0A02. The pointer returned is for setting values before a Build
  // and stays valid as long as this selection lives.
  Mpd_ns::TDSPPlugin* Plugin(std::uint16_t type, std::uint8_t instance) {
    plugins.push_back(std::make_unique<Mpd_ns::TDSPPlugin>(nullptr));
    Mpd_ns::TDSPPlugin* plugin = plugins.back().get();
    plugin->InitPlugin(type, instance);
    list.Add(Bo_ns::TListObject(static_cast<std::int32_t>(type * 256 + instance), L""));
    // Works on the entry just added, so nothing may be added between the two lines. This edit
    // object is what tells a plug-in entry from one made by Bare.
    list.Last().SetEditObject(plugin->AsEO(), false);
    return plugin;
  }
  // An entry with a value but no edit object. As the first item it makes the page fall back on the
  // description's defaults.
  void Bare(std::int32_t value) { list.Add(Bo_ns::TListObject(value, L"")); }
};

// Packs type, instance and parameter index into one number, with the index in the lowest byte:
// type 0x0A, instance 1, parameter 3 gives 0x0A0103. The index has to stay within 0 to 255, or it
// would run into the instance byte.
std::int32_t TagOf(std::uint32_t type, std::uint32_t instance, std::int32_t index) {
  return static_cast<std::int32_t>(((type * 256 + instance) << 8) | static_cast<std::uint32_t>(index));
}

// Picks the page's controls of one widget class and keeps their order, so front() is the first
// control of that kind. The pointers belong to the page and are good until its next Build, after
// which the list has to be fetched again.
template <class T>
std::vector<T*> Generated(TDSPPluginCfgFrm& page) {
  std::vector<T*> out;
  for (QWidget* control : page.GetControls())
    if (auto* typed = qobject_cast<T*>(control)) out.push_back(typed);
  return out;
}

// The four kinds for which a control is expected. The expected counts of controls come from here,
// and so does the demand that other kinds have none; a new kind with a control needs an entry here
// as well as a case in Unlike and in ExpectControlsOf.
bool WantsControl(const TDSPParamInfo& p) {
  return p.Kind == Qrbdspinfo_ns::DSP_PARAM_NUMBER || p.Kind == Qrbdspinfo_ns::DSP_PARAM_SWITCH ||
         p.Kind == Qrbdspinfo_ns::DSP_PARAM_CHOICE || p.Kind == Qrbdspinfo_ns::DSP_PARAM_BITMASK;
}

// The highest knob position of a record.
std::int32_t KnobMax(const TDSPParamInfo& p) { return (p.Texts || p.Values) ? p.Max - 1 : p.Max; }

// Writes a value unlike the default into every parameter that gets a control.
void Unlike(Mpd_ns::TDSPPlugin& plugin, const TDSPPluginInfo& info) {
  // The bus word is written in a pass of its own because it goes through SetParamLong rather than
  // SetParm. The second loop leaves this kind alone by way of its default case.
  for (std::int32_t i = 0; i < info.ParamCount; ++i)
    if (info.Params[i].Kind == Qrbdspinfo_ns::DSP_PARAM_BITMASK) plugin.SetParamLong(0, 0x0000A5A5u);
  for (std::int32_t i = 0; i < info.ParamCount; ++i) {
    const TDSPParamInfo& p = info.Params[i];
    std::int32_t v = 0;
    // The rule for "unlike" depends on what Default means for the kind: a flag, an item, a
    // position in a table or the value itself.
    switch (p.Kind) {
      case Qrbdspinfo_ns::DSP_PARAM_SWITCH: v = p.Default != 0 ? 0 : 1; break;
      // Takes the item after the default and wraps to the first one at the end, as Max is one past
      // the last item. With Min 0 and Max 4, a default of 1 gives 2, and a default of 3 gives 0
      // because 4 is not below Max.
      case Qrbdspinfo_ns::DSP_PARAM_CHOICE: v = p.Default + 1 < p.Max ? p.Default + 1 : p.Min; break;
      // Three cases. With a value table Default is a position, so the value is read from the table
      // one position further, held inside the table's bounds. With texts the position itself is
      // stored, chosen as for a choice. A plain number goes to Max, or to Min when Max is already
      // the default.
      case Qrbdspinfo_ns::DSP_PARAM_NUMBER:
        if (p.Values && p.ValueCount > 0)
          v = p.Values[std::min(p.ValueCount - 1, std::max(0, p.Default + 1))];
        else if (p.Texts)
          v = p.Default + 1 < p.Max ? p.Default + 1 : p.Min;
        else
          v = p.Default != p.Max ? p.Max : p.Min;
        break;
      // Leaves the loop round before SetParm, so neither the bus word written above nor a kind
      // without a control is touched.
      default: continue;
    }
    plugin.SetParm(i, v, false);
  }
}

// What the page must show for one description, with the plug-in or (null) its defaults; tags
// under the list value of the first item.
void ExpectControlsOf(TDSPPluginCfgFrm& page, const TDSPPluginInfo& info, Mpd_ns::TDSPPlugin* plugin,
                      std::uint32_t instance, std::int32_t buses) {
  // Leads the failure messages, so that a failure in the loop over the whole table tells which
  // description and which of its two builds it came from.
  const std::string what = Platform::ToUtf8(info.Name) + (plugin ? " with its plug-in" : " from defaults");
  // Counted in a pass of its own, because a bus field anywhere among the parameters changes where
  // the others may stand, and that must be known before the first position is checked.
  std::size_t wanted = 0;
  bool hasBits = false;
  for (std::int32_t i = 0; i < info.ParamCount; ++i) {
    wanted += WantsControl(info.Params[i]) ? 1 : 0;
    hasBits |= info.Params[i].Kind == Qrbdspinfo_ns::DSP_PARAM_BITMASK;
  }
  // The lookup by tag below would not notice surplus controls or two with the same tag; the count
  // does.
  EXPECT_EQ(page.GetControls().size(), wanted) << what;
  // The expected y of the next control. Each case adds the height of its control and a gap, 10
  // after a bus field or a switch and 5 after a choice or a knob. Three knobs in a row therefore
  // stand at 10, 65 and 120.
  std::int32_t top = 10;
  for (std::int32_t i = 0; i < info.ParamCount; ++i) {
    const TDSPParamInfo& p = info.Params[i];
    const std::int32_t tag = TagOf(static_cast<std::uint32_t>(info.PluginID), instance, i);
    QWidget* control = page.ControlOfTag(tag);
    const std::string at = what + ", parameter " + std::to_string(i) + " " + Platform::ToUtf8(p.Name);
    // Nothing is added to the running top here, so a parameter without a control leaves no gap in
    // the column.
    if (!WantsControl(p)) {
      EXPECT_EQ(control, nullptr) << at << ": a plain parameter has no control";
      continue;
    }
    // A failed ASSERT leaves this helper but not the test that called it: the remaining parameters
    // of this description are skipped and the next description is still checked.
    ASSERT_NE(control, nullptr) << at;
    EXPECT_EQ(control->property("Tag").toInt(), tag) << at;
    EXPECT_TRUE(page.Panel5->isAncestorOf(control)) << at;
    // Qt reports a widget as visible when its parents are shown too, which is why MakePage shows
    // both the main window and the page before anything is built.
    EXPECT_TRUE(control->isVisible()) << at;
    const std::int32_t value = plugin ? plugin->GetParm(i) : 0;
    // The stored value and the shown position are different scales for a record with a table, so
    // the plug-in's value is converted first. A record's Default needs no conversion, as it is a
    // position already. Without a plug-in the value above stays 0 and serves no check but the
    // failure text.
    const std::int32_t position = plugin ? Qrbdspinfo_ns::GetDSPParamIndex(p, value) : p.Default;
    const bool placed = !hasBits;  // a top-aligned bus field moves the running tops
    switch (p.Kind) {
      case Qrbdspinfo_ns::DSP_PARAM_BITMASK: {
        auto* bits = qobject_cast<Basecontrol::TQRBBitFieldEdit*>(control);
        ASSERT_NE(bits, nullptr) << at;
        std::int32_t used = 0;
        // Counts the buses that fall to this field, at most 32, starting at bus 32 * n. Instance 2
        // on 48 buses has n = 1 and covers 32 to 47, so 16 bits are used. Instance 0 wraps to n =
        // 255, which starts at 8160 and so leaves no bit used.
        const std::int32_t n = static_cast<std::int32_t>((instance - 1) & 0xFF);
        while (used < 32 && 32 * n + used < buses) ++used;
        EXPECT_EQ(bits->GetUsedBits(), used) << at;
        EXPECT_EQ(bits->GetColumns(), 4) << at;
        // One row of 35 for each four used bits, plus 30: 16 bits give 170, 32 give 310, and a
        // field without used bits is still 30 high.
        EXPECT_EQ(bits->height(), (used / 4) * 35 + 30) << at;
        // The bus word lives in the plug-in's long parameter 0, not in the numbered parameter i,
        // so it is read the same way as Unlike writes it.
        const std::uint32_t data = plugin ? plugin->GetParamLong(0) : static_cast<std::uint32_t>(p.Default);
        EXPECT_EQ(static_cast<std::uint32_t>(bits->GetDataBits() & 0xFFFFFFFFu), data) << at;
        // Read from the control, since the height varies with the number of used bits.
        top += bits->height() + 10;
        break;
      }
      case Qrbdspinfo_ns::DSP_PARAM_SWITCH: {
        auto* box = qobject_cast<QCheckBox*>(control);
        ASSERT_NE(box, nullptr) << at;
        // The description names one parameter as its enabling switch, and that one is captioned
        // "Enabled" whatever its record is called; the other switches carry their record's name.
        EXPECT_EQ(box->text().toStdWString(), i == info.EnableParam ? std::wstring(L"Enabled") : std::wstring(p.Name))
            << at;
        // Any stored value other than 0 counts as on.
        EXPECT_EQ(box->isChecked(), plugin ? value != 0 : p.Default != 0) << at;
        EXPECT_EQ(box->width(), 130) << at;
        if (placed) {
          EXPECT_EQ(box->x(), 5) << at;
          EXPECT_EQ(box->y(), top) << at;
        }
        top += box->height() + 10;
        break;
      }
      case Qrbdspinfo_ns::DSP_PARAM_CHOICE: {
        auto* group = qobject_cast<QGroupBox*>(control);
        ASSERT_NE(group, nullptr) << at;
        EXPECT_EQ(group->size(), QSize(250, 45)) << at;
        if (placed) {
          EXPECT_EQ(group->pos(), QPoint(5, top)) << at;
        }
        // The name may be shown by a label inside the group or by the group's own title; either
        // one satisfies the check.
        bool named = false;
        for (QLabel* label : group->findChildren<QLabel*>()) named |= label->text().toStdWString() == p.Name;
        EXPECT_TRUE(named || group->title().toStdWString() == p.Name) << at << ": the record's name is shown";
        auto* combo = group->findChild<QComboBox*>();
        ASSERT_NE(combo, nullptr) << at;
        // Left, top and width are fixed by the page. The height is taken from the combo box
        // itself, because it depends on the widget style and font of the machine.
        EXPECT_EQ(combo->geometry(), QRect(130, 15, 100, combo->height())) << at;
        std::int32_t items = p.Max - p.Min;
        // Max is exclusive, and a text list shorter than the range cuts the items off: Min 0 and
        // Max 5 with three texts give three items. The count is asserted because the loop below
        // reads every item up to it.
        if (p.Texts) items = std::min(items, p.TextCount);
        ASSERT_EQ(combo->count(), items) << at;
        for (std::int32_t k = 0; k < items; ++k) {
          // An item carries its value, not its index. With Min 1 the first item has the value 1
          // and the text at index 1 of the record's list, which is why both lookups use Min + k.
          EXPECT_EQ(combo->itemData(k).toInt(), p.Min + k) << at << " item " << k;
          if (p.Texts) {
            EXPECT_EQ(combo->itemText(k).toStdWString(), std::wstring(p.Texts[p.Min + k])) << at << " item " << k;
          }
        }
        // Item index and position are the same number just when the range starts at 0, so the
        // selected item is compared for those records alone.
        if (p.Min == 0) {
          EXPECT_EQ(combo->currentIndex(), position) << at;
        }
        top += 45 + 5;
        break;
      }
      case Qrbdspinfo_ns::DSP_PARAM_NUMBER: {
        auto* knob = qobject_cast<Qrbpotctrl::TQRBPotCtrl*>(control);
        ASSERT_NE(knob, nullptr) << at;
        EXPECT_EQ(knob->size(), QSize(320, 50)) << at;
        if (placed) {
          EXPECT_EQ(knob->pos(), QPoint(5, top)) << at;
        }
        EXPECT_EQ(knob->GetPotX(), 140) << at;
        EXPECT_EQ(knob->GetPotY(), 25) << at;
        EXPECT_EQ(knob->GetPotSize(), 15) << at;
        EXPECT_EQ(knob->GetScalaSize(), 20) << at;
        EXPECT_EQ(knob->GetValueFieldLength(), 120) << at;
        EXPECT_TRUE(knob->GetBorderVisible()) << at;
        // The active border colour, kept as the system colour or as its value.
        EXPECT_EQ(Qrbpaint_ns::ResolveColor(knob->GetBorderColor()),
                  Qrbpaint_ns::ResolveColor(Qrbpaint_ns::clSystemColor | 10))
            << at;
        EXPECT_EQ(knob->GetCaption(), std::wstring(p.Name)) << at;
        EXPECT_EQ(knob->GetMin(), p.Min) << at;
        EXPECT_EQ(knob->GetMax(), KnobMax(p)) << at;
        // A stored value may lie outside the knob's range and is then expected at the nearer end.
        // The inner max guards the call itself: with texts and Max equal to Min, KnobMax would be
        // Min - 1, and std::clamp is undefined when its upper bound is below its lower one.
        const std::int32_t shown = std::clamp(position, p.Min, std::max(p.Min, KnobMax(p)));
        EXPECT_EQ(knob->GetPosition(), shown) << at << " (stored " << value << ")";
        // At its minimum the knob's text is left unchecked. At other positions it has to match the
        // description's own formatting of the position.
        if (knob->GetPosition() != knob->GetMin()) {
          EXPECT_EQ(knob->ValueText(), Qrbdspinfo_ns::FormatDSPParamValue(p, knob->GetPosition(), false, true)) << at;
        }
        top += 50 + 5;
        break;
      }
      default: break;
    }
  }
}

// The page on the main window, shown, with the recording editor.
TDSPPluginCfgFrm* MakePage(TMPMainForm& form, TWrites& writes) {
  // The window is sized, shown and made active before the page exists, since the visibility
  // checks, the keys and the focus checks of the tests all rest on an active window.
  form.resize(900, 760);
  form.show();
  form.activateWindow();
  // An EXPECT, because ASSERT can not be used in a function that returns a value. The page is
  // therefore made even when the window did not become active.
  EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
  // The page keeps using this editor, so the editor has to outlive it. The tests see to that by
  // calling FreeFrame at the end of the block in which the editor was declared.
  auto* page = new TDSPPluginCfgFrm(&form, &writes);
  page->AfterConstruction();
  page->setGeometry(0, 0, 520, 740);
  page->show();
  // Set last; from here on the editor can ask the page whether it is building when a write
  // arrives.
  writes.page = page;
  return page;
}

// Every description of the table, built with a plug-in whose values all differ from the
// defaults, and with a bare list item before such a plug-in: one control of the record's kind per parameter, in place,
// named, ranged and set as the record and the plug-in say, and not one write while building. The
// largest page is built inside 30 ms.
TEST(IndependentDSPPluginPages, EveryDescriptionBuildsItsControlsInPlaceWithoutWriting) {
  // The folders and the scripted boxes are declared outside RunProgram so that they last for the
  // whole run. The body is a lambda returning nothing: a failed ASSERT leaves the lambda, and the
  // program's exit code is still compared with 0.
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              TWrites writes;
              TDSPPluginCfgFrm* page = MakePage(form, writes);
              // Also the state to which the page has to return when a selection has no description
              // to show.
              EXPECT_TRUE(page->GetControls().empty()) << "nothing before the first build";
              EXPECT_EQ(page->GetFocusTag(), -1);
              ASSERT_NE(page->Button1, nullptr);
              EXPECT_EQ(page->Button1->text(), QStringLiteral("Reset parameters to firmware default"));
              EXPECT_TRUE(page->Panel3->isAncestorOf(page->Button1));

              std::int32_t count = 0;
              const TDSPPluginInfo* table = Qrbdspinfo_ns::GetDSPPluginTable(count);
              ASSERT_GT(count, 0);
              const TDSPPluginInfo* largest = nullptr;
              std::size_t largestControls = 0;
              for (std::int32_t t = 0; t < count; ++t) {
                const TDSPPluginInfo& info = table[t];
                // The table may list an ID more than once, while the lookup answers with one entry
                // per ID. The comparison is by address, so an entry that the lookup would not
                // return is skipped instead of being compared with the controls of another entry.
                if (Qrbdspinfo_ns::FindDSPParamInfo(info.PluginID) != &info) continue;  // a later entry of an ID
                // Instance 2 of the bus type covers buses 33 to 48 of the 48, so this build tests
                // a field that is only partly used. The full and the empty field are covered by
                // the test on selections and buses.
                const std::uint8_t instance = info.PluginID == 0x03 ? 2 : 1;
                {
                  TSelection one;
                  Mpd_ns::TDSPPlugin* plugin = one.Plugin(static_cast<std::uint16_t>(info.PluginID), instance);
                  Unlike(*plugin, info);
                  // The values have to be in the plug-in before this call, because the controls
                  // are set from it during the build.
                  page->Build(one.list);
                  EXPECT_FALSE(page->IsBuilding());
                  ExpectControlsOf(*page, info, plugin, instance, writes.buses);
                  // The strict comparison keeps the first of several descriptions with equally
                  // many controls.
                  if (page->GetControls().size() > largestControls) {
                    largestControls = page->GetControls().size();
                    largest = &info;
                  }
                }
                {
                  // A first item that is no plug-in, before a plug-in of the same ID with values
                  // of its own: one ID, the records' defaults.
                  TSelection bare;
                  bare.Bare(info.PluginID * 256 + instance);
                  Unlike(*bare.Plugin(static_cast<std::uint16_t>(info.PluginID), instance), info);
                  // The selection of the build before has already gone out of scope, together with
                  // its plug-in. This build therefore also shows that the page replaces its
                  // controls without going back to the old list.
                  page->Build(bare.list);
                  ExpectControlsOf(*page, info, nullptr, instance, writes.buses);
                }
              }
              EXPECT_TRUE(writes.calls.empty()) << writes.calls.size() << " writes while building, the first to tag 0x"
                                                << std::hex << (writes.calls.empty() ? 0u : writes.calls.front().first);
              // Setting a check box, a combo box or a knob from code can raise the same change
              // signals as a user does; this counter and the empty list above show that none of it
              // reaches the editor as a write.
              EXPECT_EQ(writes.whileBuilding, 0);

              ASSERT_NE(largest, nullptr);
              // The fastest of five runs is judged, so that one run disturbed by other work on the
              // machine does not fail the test.
              double best = 1e9;
              for (int run = 0; run < 5; ++run) {
                TSelection one;
                Unlike(*one.Plugin(static_cast<std::uint16_t>(largest->PluginID), 1), *largest);
                // The clock starts after the plug-in has been made and filled. Taking away the
                // controls of the previous run is part of Build and is therefore timed as well.
                const auto start = std::chrono::steady_clock::now();
                page->Build(one.list);
                best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
              }
#if defined(QRB_ASAN) || defined(QRB_TSAN)
              // The sanitizers slow the program down a good deal, so those builds get ten times
              // the limit.
              EXPECT_LT(best, 300.0) << Platform::ToUtf8(largest->Name);
#else
              EXPECT_LT(best, 30.0) << Platform::ToUtf8(largest->Name) << ", " << largestControls << " controls";
#endif
              // Freed by hand while the editor and the main window still exist; the editor is a
              // local variable and goes away at the end of this block.
              Mixplan::FreeFrame(page);
            }),
            0);
}

// Which selections show a description: one plug-in ID (also twice, or with a bare item of another
// value after it) shows it; two IDs, an ID without a description and an empty list show nothing.
// The bus field names its buses by the instance and the bus count, and a bit clicked writes the
// whole word.
TEST(IndependentDSPPluginPages, SelectionsAndBusFieldsShowWhatTheirIDsAndBusesGive) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              TWrites writes;
              TDSPPluginCfgFrm* page = MakePage(form, writes);
              const TDSPPluginInfo* eq = Qrbdspinfo_ns::FindDSPParamInfo(0x0A);
              ASSERT_NE(eq, nullptr);
              std::size_t eqControls = 0;
              // Taken from the record rather than written as a number, so a parameter added to the
              // EQ does not break the test.
              for (std::int32_t i = 0; i < eq->ParamCount; ++i) eqControls += WantsControl(eq->Params[i]) ? 1 : 0;

              // One selection and what the page must show for it. The selection is filled by a
              // function because TSelection owns its plug-ins and can not be copied into the
              // table.
              struct TPick {
                const char* what;
                std::function<void(TSelection&)> fill;
                std::size_t controls;
                std::int32_t firstTag;  // of a control that must be there, or -1
              };
              // An ID here means type and instance together, so EQ 1 and EQ 2 count as two even
              // though they share one description. The bare 0x0B01 also differs from EQ 3 but
              // carries no plug-in, and it does not stop EQ 3 from being shown.
              const std::vector<TPick> picks = {
                  {"EQ 1 and EQ 2", [](TSelection& s) { s.Plugin(0x0A, 1); s.Plugin(0x0A, 2); }, 0, -1},
                  {"EQ 1 twice", [](TSelection& s) { s.Plugin(0x0A, 1); s.Plugin(0x0A, 1); }, eqControls, TagOf(0x0A, 1, 0)},
                  {"EQ 3 with a bare item after it", [](TSelection& s) { s.Plugin(0x0A, 3); s.Bare(0x0B01); }, eqControls,
                   TagOf(0x0A, 3, 0)},
                  {"EQ 1 with the Compressor", [](TSelection& s) { s.Plugin(0x0A, 1); s.Plugin(0x0E, 1); }, 0, -1},
                  {"a type without a description", [](TSelection& s) { s.Plugin(0xEE, 1); }, 0, -1},
                  {"nothing", [](TSelection&) {}, 0, -1},
              };
              for (const TPick& pick : picks) {
                // A page full of controls first, so that each pick shows what it replaces.
                TSelection full;
                full.Plugin(0x0A, 4);
                page->Build(full.list);
                ASSERT_EQ(page->GetControls().size(), eqControls);
                TSelection s;
                pick.fill(s);
                page->Build(s.list);
                EXPECT_EQ(page->GetControls().size(), pick.controls) << pick.what;
                // The number of controls is the same for every EQ; the tag tells which instance is
                // shown. For EQ 3 it is 0x0A0300, so a page left over from EQ 4 would not pass.
                if (pick.firstTag >= 0) {
                  EXPECT_NE(page->ControlOfTag(pick.firstTag), nullptr) << pick.what;
                }
              }

              // A bus case with its expected results written out by hand, so that it does not
              // repeat the arithmetic of ExpectControlsOf.
              struct TBus {
                std::uint8_t instance;
                std::int32_t buses;
                std::int32_t used;
                const wchar_t* first;
                const wchar_t* last;
              };
              // The cases are a part-filled second field, a full first one, a small device, a
              // third field (80 - 64 = 16 buses left), a second field on a device whose buses end
              // with the first, and instance 0, which covers no bus.
              for (const TBus& c : {TBus{2, 48, 16, L"PGM33", L"PGM48"}, TBus{1, 48, 32, L"PGM1", L"PGM32"},
                                    TBus{1, 8, 8, L"PGM1", L"PGM8"}, TBus{3, 80, 16, L"PGM65", L"PGM80"},
                                    TBus{2, 32, 0, L"", L""}, TBus{0, 48, 0, L"", L""}}) {
                writes.buses = c.buses;
                TSelection bus;
                Mpd_ns::TDSPPlugin* plugin = bus.Plugin(0x03, c.instance);
                // Bits 0, 2 and 31. On a field with 8 or 16 used bits, bit 31 has no box of its
                // own, and the check below still expects it in the word, so the page may not trim
                // the word to the used bits.
                plugin->SetParamLong(0, 0x80000005u);
                page->Build(bus.list);
                auto bits = Generated<Basecontrol::TQRBBitFieldEdit>(*page);
                const std::string at = "instance " + std::to_string(c.instance) + " on " + std::to_string(c.buses) + " buses";
                ASSERT_EQ(bits.size(), 1u) << at;
                EXPECT_EQ(bits[0]->GetUsedBits(), c.used) << at;
                EXPECT_EQ(bits[0]->height(), (c.used / 4) * 35 + 30) << at;
                EXPECT_EQ(bits[0]->GetDataBits() & 0xFFFFFFFFu, 0x80000005u) << at;
                // With no used bits there is no first or last name to read, and used - 1 would be
                // -1.
                if (c.used > 0) {
                  EXPECT_EQ(bits[0]->GetBitText(0), c.first) << at;
                  EXPECT_EQ(bits[0]->GetBitText(c.used - 1), c.last) << at;
                }
              }

              // A bit clicked: its tag and the word with that bit turned over, the low 32 bits.
              writes.buses = 48;
              TSelection bus;
              Mpd_ns::TDSPPlugin* plugin = bus.Plugin(0x03, 1);
              plugin->SetParamLong(0, 0x80000005u);
              page->Build(bus.list);
              auto bits = Generated<Basecontrol::TQRBBitFieldEdit>(*page);
              ASSERT_EQ(bits.size(), 1u);
              Basecontrol::TQRBBitFieldEdit& field = *bits[0];
              // The field has to have its 32 items registered before the click, since a click sent
              // earlier would find nothing to hit.
              Wait([&] { return field.GetActionMgr().Count() >= 32u; });
              ASSERT_GE(field.GetActionMgr().Count(), 32u) << "the field's items are drawn";
              // The widths are asked from the field instead of being assumed, because the place of
              // column 1 follows from the width of column 0.
              const std::vector<std::int32_t> widths = field.GetColumnWidths();
              ASSERT_EQ(widths.size(), 4u);
              const std::int32_t box = field.GetBoxSize();
              // Bit 1: row 0, column 1.
              const QPoint at(3 + widths[0] + field.GetSpacing() + box / 2, 3 + box / 2);
              // Emptied directly before the click, so that the one entry expected afterwards can
              // come from nothing else.
              writes.calls.clear();
              QTest::mouseClick(&field, Qt::LeftButton, {}, at);
              Wait([&] { return !writes.calls.empty(); });
              ASSERT_EQ(writes.calls.size(), 1u);
              EXPECT_EQ(writes.calls[0].first, static_cast<std::uint32_t>(TagOf(0x03, 1, 0)));
              // Bit 1 is added to 0x80000005, which makes 0x80000007. The value travels as a
              // signed number and is negative with bit 31 set, hence the cast before the
              // comparison.
              EXPECT_EQ(static_cast<std::uint32_t>(writes.calls[0].second), 0x80000007u);
              Mixplan::FreeFrame(page);
            }),
            0);
}

// The EQ's controls used with mouse and keys: the switch writes 1 or 0, the choice its item
// index, the knob its position; the reset button resets. The control last entered gets the focus
// back after a rebuild, also when the focus had gone to the reset button in between.
TEST(IndependentDSPPluginPages, ControlsWriteTheirValuesAndTheFocusComesBackAfterARebuild) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              TWrites writes;
              TDSPPluginCfgFrm* page = MakePage(form, writes);
              TSelection eq;
              // Instance 2 rather than 1, so that a tag built without regard to the instance would
              // be noticed. The same selection serves for the rebuilds further down.
              eq.Plugin(0x0A, 2);
              page->Build(eq.list);
              auto switches = Generated<QCheckBox>(*page);
              auto choices = Generated<QGroupBox>(*page);
              auto knobs = Generated<Qrbpotctrl::TQRBPotCtrl>(*page);
              ASSERT_FALSE(switches.empty());
              ASSERT_FALSE(choices.empty());
              ASSERT_FALSE(knobs.empty());

              QCheckBox* state = switches.front();
              const std::int32_t stateTag = state->property("Tag").toInt();
              const bool was = state->isChecked();
              // Clicked near the left edge, where the box itself is drawn. The control is 130
              // wide, and with a short caption its middle can lie outside the part that reacts to
              // a click.
              QTest::mouseClick(state, Qt::LeftButton, {}, QPoint(6, state->height() / 2));
              ASSERT_EQ(writes.calls.size(), 1u);
              EXPECT_EQ(writes.calls.back(), std::make_pair(static_cast<std::uint32_t>(stateTag), was ? 0 : 1));
              // The focus tag is kept when a control is entered, so the focus has to have arrived
              // before the tag is read.
              Wait([&] { return state->hasFocus(); });
              EXPECT_EQ(page->GetFocusTag(), stateTag) << "entering a control keeps its tag";

              QComboBox* combo = choices.front()->findChild<QComboBox*>();
              ASSERT_NE(combo, nullptr);
              // The tag sits on the group box and not on the combo box inside it, which is why the
              // focus and the key go to the combo box and the tag below is read from the group.
              combo->setFocus();
              Wait([&] { return combo->hasFocus(); });
              const int item = combo->currentIndex();
              // Moves one item down, or up when the last item is already selected; otherwise the
              // key would change nothing and no write would follow.
              QTest::keyClick(combo, item + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
              ASSERT_EQ(writes.calls.size(), 2u);
              EXPECT_EQ(writes.calls.back().first, static_cast<std::uint32_t>(choices.front()->property("Tag").toInt()));
              EXPECT_EQ(writes.calls.back().second, combo->currentIndex());
              EXPECT_NE(combo->currentIndex(), item);

              Qrbpotctrl::TQRBPotCtrl* knob = knobs.front();
              knob->setFocus();
              Wait([&] { return knob->hasFocus(); });
              // Turns away from the upper end when the knob is already there, for the same reason.
              const bool up = knob->GetPosition() < knob->GetMax();
              const std::int32_t before = knob->GetPosition();
              QTest::keyClick(knob, up ? Qt::Key_Up : Qt::Key_Down);
              Wait([&] { return writes.calls.size() >= 3u; });
              // Exactly three: one write for the click, one for the combo box and one for the
              // knob. A control that wrote twice for one key would be caught here.
              ASSERT_EQ(writes.calls.size(), 3u);
              EXPECT_EQ(writes.calls.back().first, static_cast<std::uint32_t>(knob->property("Tag").toInt()));
              EXPECT_EQ(writes.calls.back().second, before + (up ? 1 : -1));
              EXPECT_EQ(writes.calls.back().second, knob->GetPosition());

              // Kept as a number, because the knob itself is replaced by the rebuilds that follow
              // and its pointer must not be used after them.
              const std::int32_t knobTag = knob->property("Tag").toInt();
              // The switch entered again, then the reset button clicked: the page rebuilt gives the
              // switch the focus.
              state = Generated<QCheckBox>(*page).front();
              QTest::mouseClick(state, Qt::LeftButton, {}, QPoint(6, state->height() / 2));
              Wait([&] { return state->hasFocus(); });
              QTest::mouseClick(page->Button1, Qt::LeftButton);
              EXPECT_EQ(writes.resets, 1);
              // Waits until the button really has the focus. The page must go on remembering the
              // switch although the focus is now on a widget that is not one of its generated
              // controls.
              Wait([&] { return page->Button1->hasFocus(); });
              page->Build(eq.list);
              // Looked up again by tag: the old pointer belonged to the page before the rebuild.
              QWidget* again = page->ControlOfTag(stateTag);
              ASSERT_NE(again, nullptr);
              Wait([&] { return again->hasFocus(); });
              EXPECT_TRUE(again->hasFocus()) << "the switch last entered has the focus again";
              // Back at -1, the value from before the first build, so a later rebuild does not
              // pull the focus to this switch once more.
              EXPECT_EQ(page->GetFocusTag(), -1) << "the focus given back";
              // Rebuilt while the knob holds the focus: the knob again.
              page->ControlOfTag(knobTag)->setFocus();
              Wait([&] { return page->ControlOfTag(knobTag)->hasFocus(); });
              page->Build(eq.list);
              // The lookup is repeated inside the condition and tested for null, as the knob that
              // receives the focus is a new one and not the one that had it.
              Wait([&] { return page->ControlOfTag(knobTag) && page->ControlOfTag(knobTag)->hasFocus(); });
              EXPECT_TRUE(page->ControlOfTag(knobTag)->hasFocus());
              EXPECT_EQ(writes.whileBuilding, 0);
              Mixplan::FreeFrame(page);
            }),
            0);
}

// ---- the running program on a sample device

// The sample device's first mixer.
Mpd_ns::IVirtualMixer* Mixer(TMPMainForm& form) {
  // Goes from the active project to its first network device and that device's first mixer, and
  // answers null when a link is missing. That makes it usable as a condition to wait for, before
  // the project is loaded as well.
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  auto* device = project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  return device ? device->GetVirtualMixer(0) : nullptr;
}

// The mixer's own default plug-in of an ID; null while the device's defaults are in force.
Mpd_ns::IDSPPlugin* Own(TMPMainForm& form, std::uint32_t id) {
  // Searched anew on each call, because edits, a reset and an undo create and remove these
  // plug-ins. A pointer kept across such a step could refer to one that is gone.
  Mpd_ns::IVirtualMixer* mixer = Mixer(form);
  Bo_ns::IBOBaseVector* own = mixer ? mixer->GetDSPPluginDefaults() : nullptr;
  return own ? dynamic_cast<Mpd_ns::IDSPPlugin*>(own->GetByID(id)) : nullptr;
}

// The index counts from 0, while the list shows the group's number from 1. An index past the end
// gives null instead of being passed on to the vector.
Mpd_ns::IAutomixGroup* Group(TMPMainForm& form, std::uint32_t index) {
  Mpd_ns::IVirtualMixer* mixer = Mixer(form);
  Bo_ns::IBOBaseVector* groups = mixer ? mixer->GetAutomixGroups() : nullptr;
  return groups && index < groups->Size() ? dynamic_cast<Mpd_ns::IAutomixGroup*>(groups->GetByIndex(index)) : nullptr;
}

// The plug-in of a group by its place, fetched anew so that it is still right after an undo.
Mpd_ns::IDSPPlugin* GroupPlugin(TMPMainForm& form, std::uint32_t index) {
  Mpd_ns::IAutomixGroup* group = Group(form, index);
  return group ? dynamic_cast<Mpd_ns::IDSPPlugin*>(group->GetPlugin()) : nullptr;
}

// Searches depth first, comparing a row before its children, and goes no deeper than four levels
// below the starting row. The first match wins; when there is none the index returned is invalid.
QModelIndex FindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  // Opened on the way down because Qt gives a row under a closed parent an empty rectangle, and a
  // click aimed at that would miss.
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    if (depth < 3)
      if (const QModelIndex found = FindRow(view, index, caption, depth + 1); found.isValid()) return found;
  }
  return {};
}

// A null row is reported as a failure here, but the ASSERT leaves only this helper; the caller
// goes on and notices through its own checks.
void ClickTreeRow(QTreeView& view, const QModelIndex& row, Qt::KeyboardModifiers modifiers = {}) {
  ASSERT_TRUE(row.isValid());
  // Without scrolling, a row further down would have a rectangle outside the visible part and the
  // click would go past it. With 67 rows in the defaults list this matters.
  view.scrollTo(row);
  QrbTest::Pump();
  // Sent to the viewport and not to the view, since an item view receives its mouse events there
  // and the rectangle is given in the viewport's coordinates.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, view.visualRect(row).center());
  QrbTest::Pump();
}

// "Mixer 1" of the sample device clicked in the project tree.
Mixplan::TVirtualMixerFrm* OpenMixer(TMPMainForm& form) {
  Mixplan::TTreeFrm& frame = *form.TreeFrame();
  QTreeView& view = *frame.Tree();
  // The search starts at the device's own row, so a mixer of the same name elsewhere in the tree
  // is not taken.
  const QModelIndex device = QrbTest::TreeDeviceIndex(*frame.Model(), 0);
  if (!device.isValid()) return nullptr;
  const QModelIndex row = FindRow(view, device, QStringLiteral("Mixer 1"));
  if (!row.isValid()) return nullptr;
  ClickTreeRow(view, row);
  Wait([&] { return dynamic_cast<Mixplan::TVirtualMixerFrm*>(form.GetActiveFrame()) != nullptr; });
  // Null when the wait ran out, so callers test the result with ASSERT before using it.
  return dynamic_cast<Mixplan::TVirtualMixerFrm*>(form.GetActiveFrame());
}

// Finds the tab by its caption, which keeps the tests independent of the order of the tabs. The
// type parameter names the page expected behind it; if another page is shown in the end, the
// answer is null.
template <class TPage>
TPage* ClickTab(Mixplan::TVirtualMixerFrm& frame, const QString& caption) {
  QTabBar* bar = frame.MixerTabControl;
  for (int tab = 0; tab < bar->count(); ++tab)
    if (bar->tabText(tab) == caption) QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
  Wait([&] { return dynamic_cast<TPage*>(frame.GetManager()->GetCurrentFrame()) != nullptr; });
  return dynamic_cast<TPage*>(frame.GetManager()->GetCurrentFrame());
}

// Looks through the top level and the first column, which is enough for these flat lists; -1 means
// that no row has the caption.
int RowOf(QTreeView& tree, const QString& caption) {
  for (int row = 0; row < tree.model()->rowCount(); ++row)
    if (tree.model()->index(row, 0).data().toString() == caption) return row;
  return -1;
}

QString Cell(QTreeView& tree, int row, int column) { return tree.model()->index(row, column).data().toString(); }

// Finds a knob by the name shown beside it. A hidden knob is passed over, as a user could not turn
// it either.
Qrbpotctrl::TQRBPotCtrl* Knob(TDSPPluginCfgFrm& page, const std::wstring& caption) {
  for (auto* knob : Generated<Qrbpotctrl::TQRBPotCtrl>(page))
    if (knob->GetCaption() == caption && knob->isVisible()) return knob;
  return nullptr;
}

// All generated controls carry tags of this plug-in ID.
bool Shows(TDSPPluginCfgFrm& page, std::uint32_t id) {
  // An empty page counts as not showing the plug-in, or a wait for Shows would end at once on a
  // page that has yet to be built. The shift drops the parameter index: 0x0A0103 becomes 0x0A01.
  if (page.GetControls().empty()) return false;
  for (QWidget* control : page.GetControls())
    if ((static_cast<std::uint32_t>(control->property("Tag").toInt()) >> 8) != id) return false;
  return true;
}

QString UndoText(TMPMainForm& form) { return form.Action("ActnUndo")->text(); }

// Sends the shortcut as a user would, from a list and not from the knob just turned, so that the
// key is handled as the main window's undo and not by the control that was edited.
void CtrlZ(TMPMainForm& form, QWidget& where) {
  // Shortcuts act in the active window, and saving a picture or running a second program in
  // between must not leave the test without one.
  QApplication::setActiveWindow(&form);
  where.setFocus();
  QrbTest::Pump();
  QTest::keyClick(&where, Qt::Key_Z, Qt::ControlModifier);
  QrbTest::Pump();
}

void Start(TMPMainForm& form) {
  // Large enough for the tree, the list and the parameter page to stand side by side with the
  // controls in reach of the mouse.
  form.resize(1200, 850);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QrbTest::Pump();
}

// Makes the starting file in a program run of its own: the sample device is added to the open
// project and saved. The tests then open the file from the command line, so they begin with an
// unmodified project and an undo list without the adding of the device.
std::filesystem::path SavedSample(QrbTest::ProgramFolders& folders, const char* name) {
  const std::filesystem::path file = folders.File(name);
  EXPECT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              ASSERT_NE(QrbTest::AddSampleNetDevice(*form.App()->GetProjManager(), L"Studio"), nullptr);
              EXPECT_TRUE(form.App()->GetProjManager()->SaveProject(Platform::FromUtf8(file.string()), false, false));
            }),
            0);
  return file;
}

// Searches the collected log for both spellings and prints each line that matches, so a failure
// shows what was logged.
void NoErrorLines(QrbTest::LogCapture& log) {
  for (const std::wstring& line : log.Texts())
    EXPECT_TRUE(line.find(L"Error") == std::wstring::npos && line.find(L"ERROR") == std::wstring::npos)
        << Platform::ToUtf8(line);
}

// The description's name of a type, with the instance number appended when one is given.
std::wstring RowName(std::uint32_t type, std::uint32_t instance = 0) {
  // The name and the number are joined without a space between them, as the rows show them.
  // Instance 0 means no number, which is used for types that have a single row.
  const TDSPPluginInfo* info = Qrbdspinfo_ns::FindDSPParamInfo(static_cast<std::int32_t>(type));
  if (!info) return L"(unknown Plugin)";
  return std::wstring(info->Name) + (instance ? std::to_wstring(instance) : std::wstring());
}

// The plug-in types of the 67 rows, in their order.
std::vector<std::uint32_t> RowIDs() {
  // The place in this list is the row number: 4 + 2 + 11 + 2 + 48 = 67. The tests index it by row,
  // so a change to the order of the program's list has to be followed here.
  std::vector<std::uint32_t> ids;
  for (std::uint32_t i = 1; i <= 4; ++i) ids.push_back(0x0A00 + i);
  for (std::uint32_t i = 1; i <= 2; ++i) ids.push_back(0x1500 + i);
  // Rows 6 to 16: types with a single instance, whose names therefore carry no number.
  for (std::uint32_t type : {11u, 12u, 13u, 14u, 16u, 17u, 18u, 19u, 22u, 23u, 47u}) ids.push_back(type * 256 + 1);
  for (std::uint32_t i = 1; i <= 2; ++i) ids.push_back(0x0300 + i);
  // Rows 19 to 66; the last is 0x0400 + 48 = 0x0430.
  for (std::uint32_t i = 1; i <= 48; ++i) ids.push_back(0x0400 + i);
  return ids;
}

// The current "Channel Parameter Defaults" page of the main window; opened again from the tree
// when an undo or a rebuild has replaced the frame.
Mixplan::TDefaultParamFrm* Defaults(TMPMainForm& form) {
  // Takes the page already on show if there is one, and otherwise walks the way from the tree
  // again. Pointers to the earlier frame, its list and its page are not to be used after an undo;
  // the tests get fresh ones here.
  auto* frame = dynamic_cast<Mixplan::TVirtualMixerFrm*>(form.GetActiveFrame());
  if (frame)
    if (auto* shown = dynamic_cast<Mixplan::TDefaultParamFrm*>(frame->GetManager()->GetCurrentFrame())) return shown;
  frame = OpenMixer(form);
  return frame ? ClickTab<Mixplan::TDefaultParamFrm>(*frame, QStringLiteral("Channel Parameter Defaults")) : nullptr;
}

// "Channel Parameter Defaults": the 67 rows and their texts; EQ 1 with EQ 2 shows nothing, EQ 1
// its controls, the Program Bus rows their buses; "Gain" turned by key is one step that marks the
// project and shows in the row, Ctrl+Z takes it back; the EQ's switch reaches all four EQs; the
// reset button is a step of its own; saved with Ctrl+S and reopened, the gain is there.
TEST(IndependentDSPPluginPages, ChannelParameterDefaultsAreEditedUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  // Started before the sample is made, so the lines of all three program runs are examined at the
  // end.
  QrbTest::LogCapture log;
  const std::filesystem::path file = SavedSample(folders, "independent-defaults.qp9");
  // Carries the gain that was saved from the first program run to the one that opens the file
  // again.
  std::int32_t gainSet = 0;
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              Start(form);
              Mixplan::TVirtualMixerFrm* frame = OpenMixer(form);
              ASSERT_NE(frame, nullptr);
              auto* defaults = ClickTab<Mixplan::TDefaultParamFrm>(*frame, QStringLiteral("Channel Parameter Defaults"));
              ASSERT_NE(defaults, nullptr);
              QTreeView& rows = *defaults->VSTDefaultParams;
              // The list may fill after the page has appeared, so its full length is waited for
              // before any row is read.
              Wait([&] { return rows.model()->rowCount() == 67; });
              ASSERT_EQ(rows.model()->rowCount(), 67);
              EXPECT_EQ(defaults->GroupBox1->title(), QStringLiteral("Parameter objects"));
              EXPECT_EQ(defaults->GroupBox2->title(), QStringLiteral("Edit Parameters"));
              EXPECT_TRUE(defaults->GroupBox2->isAncestorOf(defaults->GetPage()));
              EXPECT_EQ(rows.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Function"));
              EXPECT_EQ(rows.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Default Settings"));
              // Decision: the function column is 165 wide, not 120, so that the longest row
              // names such as "Program Buses 33 - 48" read whole instead of being cut off.
              EXPECT_EQ(rows.header()->sectionSize(0), 165) << "the function column is wide enough to read";
              EXPECT_EQ(rows.header()->sectionResizeMode(0), QHeaderView::Fixed);

              // The rows in their order, all on the device's defaults.
              struct TRow {
                int row;
                std::wstring text;
              };
              // Samples from each group of rows, including its first and last where the numbering
              // could slip by one. Rows 17 and 18 have texts of their own that name their buses.
              const std::vector<TRow> named = {
                  {0, RowName(10, 1)},  {3, RowName(10, 4)},  {4, RowName(21, 1)}, {5, RowName(21, 2)},
                  {6, RowName(11)},     {9, RowName(14)},     {16, RowName(47)},
                  {17, L"Program Buses 1 - 32"}, {18, L"Program Buses 33 - 48"},
                  {19, RowName(4, 1)},  {66, RowName(4, 48)},
              };
              for (const TRow& r : named) EXPECT_EQ(Cell(rows, r.row, 0).toStdWString(), r.text) << "row " << r.row;
              // Column 1: the mixer's own parameters where it keeps a plug-in, else the device's.
              const std::vector<std::uint32_t> ids = RowIDs();
              for (int row = 0; row < 67; ++row) {
                if (Own(form, ids[row]))
                  EXPECT_NE(Cell(rows, row, 1).toStdWString(), kNotProvided) << "row " << row;
                else
                  EXPECT_EQ(Cell(rows, row, 1).toStdWString(), kNotProvided) << "row " << row;
                EXPECT_FALSE(Cell(rows, row, 0).isEmpty()) << "row " << row;
              }

              TDSPPluginCfgFrm* page = defaults->GetPage();
              // The page may open with a row already chosen, in which case controls are right; the
              // check applies when nothing is selected.
              if (defaults->GetController()->GetSelectedCount() == 0) {
                EXPECT_TRUE(page->GetControls().empty()) << "nothing before a row is chosen";
              }
              // EQ 1 and EQ 2 together: two plug-in IDs, nothing. EQ 1 alone: its controls.
              ClickTreeRow(rows, rows.model()->index(0, 0));
              Wait([&] { return Shows(*page, 0x0A01); });
              ASSERT_TRUE(Shows(*page, 0x0A01)) << "EQ 1 shows its controls";
              // Ctrl adds the second row to the selection instead of replacing the first, which
              // makes the two IDs.
              ClickTreeRow(rows, rows.model()->index(1, 0), Qt::ControlModifier);
              Wait([&] { return page->GetControls().empty(); });
              EXPECT_TRUE(page->GetControls().empty()) << "EQ 1 and EQ 2 show nothing";
              // Another row: the page is rebuilt for it.
              const int compressor = RowOf(rows, QString::fromWCharArray(Qrbdspinfo_ns::FindDSPParamInfo(0x0E)->Name));
              ASSERT_GE(compressor, 0);
              ClickTreeRow(rows, rows.model()->index(compressor, 0));
              Wait([&] { return Shows(*page, 0x0E01); });
              EXPECT_TRUE(Shows(*page, 0x0E01)) << "the Compressor's controls";

              // The Program Bus rows: the buses of each half, up to the device's count.
              const QString undoAtStart = UndoText(form);
              // Asked from the program and not fixed in the test, as it depends on the device in
              // the project.
              const std::int32_t buses = defaults->GetController()->GetMaxBuses();
              for (int half = 1; half <= 2; ++half) {
                ClickTreeRow(rows, rows.model()->index(16 + half, 0));
                Wait([&] { return Generated<Basecontrol::TQRBBitFieldEdit>(*page).size() == 1; });
                auto bits = Generated<Basecontrol::TQRBBitFieldEdit>(*page);
                ASSERT_EQ(bits.size(), 1u) << "half " << half;
                // What is left for this half after the one before it. With 48 buses the halves
                // have 32 and 16; with 16 buses the second would come to -16 and is held at 0.
                const std::int32_t used = std::clamp(buses - 32 * (half - 1), 0, 32);
                EXPECT_EQ(bits[0]->GetUsedBits(), used) << "half " << half << ", " << buses << " buses";
                if (used > 0) {
                  EXPECT_EQ(bits[0]->GetBitText(0), L"PGM" + std::to_wstring(32 * (half - 1) + 1));
                  EXPECT_EQ(bits[0]->GetBitText(used - 1), L"PGM" + std::to_wstring(32 * (half - 1) + used));
                }
              }
              EXPECT_EQ(UndoText(form), undoAtStart) << "looking at rows is no edit";

              // "Gain" of EQ 1 turned by key.
              ClickTreeRow(rows, rows.model()->index(0, 0));
              Wait([&] { return Knob(*page, L"Gain") != nullptr; });
              Qrbpotctrl::TQRBPotCtrl* gain = Knob(*page, L"Gain");
              ASSERT_NE(gain, nullptr);
              // The mixer may or may not have an EQ 1 of its own at the start, and an undo has to
              // bring back just that state. Both the answer and the stored value are therefore
              // kept for comparison.
              const bool ownAtStart = Own(form, 0x0A01) != nullptr;
              const QString textAtStart = Cell(rows, 0, 1);
              // The lowest byte of the tag is the parameter's index, which saves the test from
              // assuming where "Gain" stands in the record.
              const int gainIndex = gain->property("Tag").toInt() & 0xFF;
              const TDSPParamInfo& gainRecord = Qrbdspinfo_ns::FindDSPParamInfo(0x0A)->Params[gainIndex];
              // The knob's position, while the line below keeps the stored value. For a record
              // with a value table the two differ, so they are compared with different things
              // later.
              const std::int32_t start = gain->GetPosition();
              const std::int32_t valueAtStart = ownAtStart ? Own(form, 0x0A01)->GetParm(gainIndex) : 0;
              const bool up = start < gain->GetMax();
              gain->setFocus();
              Wait([&] { return gain->hasFocus(); });
              QTest::keyClick(gain, up ? Qt::Key_Up : Qt::Key_Down);
              // Ready when the mixer has an EQ 1 of its own and its value stands at another
              // position than before. The null test comes first because that plug-in may come into
              // being with this very edit.
              Wait([&] {
                return Own(form, 0x0A01) && Qrbdspinfo_ns::GetDSPParamIndex(gainRecord, Own(form, 0x0A01)->GetParm(gainIndex)) != start;
              });
              ASSERT_NE(Own(form, 0x0A01), nullptr) << "the mixer keeps its own EQ 1";
              EXPECT_EQ(Qrbdspinfo_ns::GetDSPParamIndex(gainRecord, Own(form, 0x0A01)->GetParm(gainIndex)),
                        start + (up ? 1 : -1));
              // The undo text, the status bar and the row are updated on their own, so each is
              // waited for separately before it is checked.
              Wait([&] { return UndoText(form) == QStringLiteral("Undo: Set FaderCh Default Parameter"); });
              EXPECT_EQ(UndoText(form), QStringLiteral("Undo: Set FaderCh Default Parameter"));
              Wait([&] { return form.StatusPanelText(1) == QStringLiteral("Project modified"); });
              EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
              Wait([&] { return Cell(rows, 0, 1) != textAtStart; });
              EXPECT_NE(Cell(rows, 0, 1), textAtStart) << "the row shows the new parameters";
              EXPECT_NE(Cell(rows, 0, 1).toStdWString(), kNotProvided);
              EXPECT_TRUE(Shows(*page, 0x0A01)) << "the row stays shown";
              EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-dsp-defaults.png")));
              // The list and page variables are still from the frame before the undo; they are
              // fetched again below before further use.
              CtrlZ(form, rows);
              // Two ways of being as before: a mixer that had its own EQ 1 has the old value
              // again, and one that had none has none again. A plug-in left behind with default
              // values would not pass.
              auto gainBack = [&] {
                return ownAtStart ? Own(form, 0x0A01) && Own(form, 0x0A01)->GetParm(gainIndex) == valueAtStart
                                  : Own(form, 0x0A01) == nullptr;
              };
              Wait(gainBack);
              EXPECT_TRUE(gainBack()) << "Ctrl+Z: EQ 1 as it was";
              defaults = Defaults(form);
              ASSERT_NE(defaults, nullptr);
              Wait([&] { return Cell(*defaults->VSTDefaultParams, 0, 1) == textAtStart; });
              EXPECT_EQ(Cell(*defaults->VSTDefaultParams, 0, 1), textAtStart);

              // The EQ's switch on EQ 1 reaches the four EQs in one step.
              page = defaults->GetPage();
              // The row is chosen again, since a list that has been built anew need not have kept
              // the selection.
              ClickTreeRow(*defaults->VSTDefaultParams, defaults->VSTDefaultParams->model()->index(0, 0));
              Wait([&] { return Shows(*page, 0x0A01) && page->ControlOfTag(TagOf(0x0A, 1, 0)) != nullptr; });
              auto* state = qobject_cast<QCheckBox*>(page->ControlOfTag(TagOf(0x0A, 1, 0)));
              ASSERT_NE(state, nullptr) << "the EQ's first parameter is its switch";
              EXPECT_EQ(state->text(), QStringLiteral("Enabled"));
              // The EQs' switches as they are: the mixer's own or the description's default.
              auto states = [&] {
                // Reads parameter 0 of the four EQs. An EQ without a plug-in of its own answers
                // with the default, so the list can be compared no matter which of them the mixer
                // keeps.
                std::vector<std::int32_t> out;
                for (std::uint32_t id = 0x0A01; id <= 0x0A04; ++id)
                  out.push_back(Own(form, id) ? Own(form, id)->GetParm(0) : Qrbdspinfo_ns::FindDSPParamInfo(0x0A)->Params[0].Default);
                return out;
              };
              const std::vector<std::int32_t> statesBefore = states();
              // The value that a click will give, taken from the box as shown for EQ 1; all four
              // are expected to take it, whatever they had before.
              const std::int32_t switched = state->isChecked() ? 0 : 1;
              QTest::mouseClick(state, Qt::LeftButton, {}, QPoint(6, state->height() / 2));
              Wait([&] { return states() == std::vector<std::int32_t>(4, switched); });
              EXPECT_EQ(states(), std::vector<std::int32_t>(4, switched)) << "the switch reaches every EQ";
              EXPECT_EQ(UndoText(form), QStringLiteral("Undo: Set FaderCh Default Parameter"));
              CtrlZ(form, *defaults->VSTDefaultParams);
              Wait([&] { return states() == statesBefore; });
              EXPECT_EQ(states(), statesBefore) << "one Ctrl+Z takes all four back";

              // "Gain" set, then the reset button: back on the device's defaults, undone by Ctrl+Z.
              defaults = Defaults(form);
              ASSERT_NE(defaults, nullptr);
              page = defaults->GetPage();
              ClickTreeRow(*defaults->VSTDefaultParams, defaults->VSTDefaultParams->model()->index(0, 0));
              Wait([&] { return Knob(*page, L"Gain") != nullptr; });
              gain = Knob(*page, L"Gain");
              ASSERT_NE(gain, nullptr);
              gain->setFocus();
              Wait([&] { return gain->hasFocus(); });
              // The direction found at the first turn is still right, because the undo has put the
              // knob back to where it started.
              QTest::keyClick(gain, up ? Qt::Key_Up : Qt::Key_Down);
              // Waits for a changed value and not merely for a plug-in, which would be there from
              // the start if the mixer had one of its own.
              Wait([&] { return Own(form, 0x0A01) != nullptr && !gainBack(); });
              ASSERT_NE(Own(form, 0x0A01), nullptr);
              const std::int32_t turned = Own(form, 0x0A01)->GetParm(gainIndex);
              Wait([&] { return Shows(*page, 0x0A01); });
              QTest::mouseClick(page->Button1, Qt::LeftButton);
              // The reset is seen by the plug-in being gone: the mixer goes back to relying on the
              // device instead of keeping a copy filled with defaults.
              Wait([&] { return Own(form, 0x0A01) == nullptr; });
              EXPECT_EQ(Own(form, 0x0A01), nullptr) << "reset to the firmware defaults";
              Wait([&] { return UndoText(form) == QStringLiteral("Undo: Reset Ch Param to FW Default"); });
              EXPECT_EQ(UndoText(form), QStringLiteral("Undo: Reset Ch Param to FW Default"));
              defaults = Defaults(form);
              ASSERT_NE(defaults, nullptr);
              // This undo also prepares for the saving, because it leaves the turned gain in the
              // project for the second run to find.
              CtrlZ(form, *defaults->VSTDefaultParams);
              Wait([&] { return Own(form, 0x0A01) != nullptr; });
              ASSERT_NE(Own(form, 0x0A01), nullptr) << "Ctrl+Z brings the changed EQ 1 back";
              EXPECT_EQ(Own(form, 0x0A01)->GetParm(gainIndex), turned);
              gainSet = turned;

              // Saved with Ctrl+S.
              QApplication::setActiveWindow(&form);
              QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
              Wait([&] { return form.StatusPanelText(1) != QStringLiteral("Project modified"); });
              EXPECT_NE(form.StatusPanelText(1), QStringLiteral("Project modified")) << "saved";
              // An entry would mean that the program had put up a message box during the editing
              // or the saving.
              EXPECT_TRUE(boxes.codes.empty()) << "no box";
            }),
            0);

  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              Start(form);
              // Read from the loaded project before any page is opened, so this checks the file
              // itself and not something the page might have created.
              ASSERT_NE(Own(form, 0x0A01), nullptr) << "the mixer's EQ 1 came back";
              Mixplan::TVirtualMixerFrm* frame = OpenMixer(form);
              ASSERT_NE(frame, nullptr);
              auto* defaults = ClickTab<Mixplan::TDefaultParamFrm>(*frame, QStringLiteral("Channel Parameter Defaults"));
              ASSERT_NE(defaults, nullptr);
              QTreeView& rows = *defaults->VSTDefaultParams;
              Wait([&] { return rows.model()->rowCount() == 67; });
              EXPECT_NE(Cell(rows, 0, 1).toStdWString(), kNotProvided);
              ClickTreeRow(rows, rows.model()->index(0, 0));
              Wait([&] { return Knob(*defaults->GetPage(), L"Gain") != nullptr; });
              Qrbpotctrl::TQRBPotCtrl* gain = Knob(*defaults->GetPage(), L"Gain");
              ASSERT_NE(gain, nullptr);
              const TDSPParamInfo& record = Qrbdspinfo_ns::FindDSPParamInfo(0x0A)->Params[gain->property("Tag").toInt() & 0xFF];
              // Both are compared with the gain saved: the knob by its position, and in the next
              // line the plug-in by its stored value.
              EXPECT_EQ(gain->GetPosition(), Qrbdspinfo_ns::GetDSPParamIndex(record, gainSet));
              EXPECT_EQ(Own(form, 0x0A01)->GetParm(gain->property("Tag").toInt() & 0xFF), gainSet);
              EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-dsp-defaults-reopened.png")));
            }),
            0);
  NoErrorLines(log);
}

// "Automix": the group chosen in the project tree opens the tab with the mixer's settings at the
// top, the group list and the group's settings and plug-in controls; a knob turned by key and the
// reset button are steps that Ctrl+Z takes back; no group chosen empties the plug-in page; out of
// edit mode no editors; saved and reopened, the plug-in value is there.
TEST(IndependentDSPPluginPages, AutomixGroupsPluginIsEditedUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::filesystem::path file = SavedSample(folders, "independent-automix.qp9");
  // Set in the first run and used in the second. The -1 is tested there, so a first run that ended
  // early is not taken for parameter 0.
  std::int32_t index = -1;
  std::int32_t setValue = 0;
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              Start(form);
              Mpd_ns::IVirtualMixer* mixer = Mixer(form);
              ASSERT_NE(mixer, nullptr);
              Mpd_ns::IAutomixGroup* group = Group(form, 0);
              ASSERT_NE(group, nullptr) << "the sample mixer has automix groups";
              // The main window asked to show the group: the "Automix" tab, the group's mixer at
              // the top and the group chosen below.
              form.ShowFrame(group->AsMPO());
              Mixplan::TAutoMixFrm* automix = nullptr;
              // Asks for the page from the top each time, as the frame may be exchanged while the
              // test waits. Null stands for another frame or another tab.
              auto current = [&] {
                auto* shown = dynamic_cast<Mixplan::TVirtualMixerFrm*>(form.GetActiveFrame());
                return shown ? dynamic_cast<Mixplan::TAutoMixFrm*>(shown->GetManager()->GetCurrentFrame()) : nullptr;
              };
              Wait([&] {
                automix = current();
                // Both conditions are needed: the checks that follow look at the chosen group and
                // at the controls built for it.
                return automix && automix->GetGroupController()->GetSelectedCount() == 1 &&
                       !automix->GetPage()->GetControls().empty();
              });
              ASSERT_NE(automix, nullptr) << "the group opens the \"Automix\" tab";
              auto* frame = dynamic_cast<Mixplan::TVirtualMixerFrm*>(form.GetActiveFrame());
              EXPECT_EQ(frame->MixerTabControl->tabText(frame->MixerTabControl->currentIndex()), QStringLiteral("Automix"));
              // These comparisons are of addresses, so the page has to show the project's own
              // objects and not copies of them.
              EXPECT_EQ(automix->GetPropController()->GetContext(), mixer->AsBO()) << "the mixer's settings at the top";
              EXPECT_EQ(automix->GetGroupController()->GetVector(), mixer->GetAutomixGroups()) << "the mixer's groups listed";
              EXPECT_EQ(automix->GetGroupController()->GetFirstSelected(), group->AsMPO()->AsEO()) << "the group chosen";
              EXPECT_TRUE(Shows(*automix->GetPage(), kAutomixPlugin)) << "the group's plug-in";
              EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-dsp-automix-shown.png")));

              // As a user goes there: "Mixer 1" in the tree, the "Automix" tab, group 1 clicked.
              frame = OpenMixer(form);
              ASSERT_NE(frame, nullptr);
              automix = ClickTab<Mixplan::TAutoMixFrm>(*frame, QStringLiteral("Automix"));
              ASSERT_NE(automix, nullptr);
              Wait([&] { return automix->VSTAMXGroups->model()->rowCount() >= 1; });
              ASSERT_GE(automix->VSTAMXGroups->model()->rowCount(), 1);
              ClickTreeRow(*automix->VSTAMXGroups, automix->VSTAMXGroups->model()->index(0, 0));
              Wait([&] {
                automix = current();
                return automix && automix->GetGroupController()->GetSelectedCount() == 1 &&
                       !automix->GetPage()->GetControls().empty();
              });
              ASSERT_NE(automix, nullptr);
              EXPECT_EQ(automix->GetPropController()->GetContext(), mixer->AsBO()) << "the mixer's settings at the top";
              EXPECT_EQ(automix->GetGroupController()->GetFirstSelected(), group->AsMPO()->AsEO());
              EXPECT_EQ(automix->GroupBoxLDList->title(), QStringLiteral("Automix Groups"));
              EXPECT_EQ(automix->GroupBox2->title(), QStringLiteral("Edit Automix Group"));
              QTreeView& list = *automix->VSTAMXGroups;
              EXPECT_EQ(list.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("#"));
              EXPECT_EQ(list.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Label"));
              EXPECT_EQ(list.header()->sectionSize(0), 30);
              ASSERT_GE(list.model()->rowCount(), 1);
              EXPECT_EQ(Cell(list, 0, 0), QStringLiteral("1"));
              // Looks for a caption in labels and in check boxes, since an editor may show it in
              // either. Hidden ones do not count.
              auto shownText = [](QWidget* panel, const QString& text) {
                for (QLabel* label : panel->findChildren<QLabel*>())
                  if (label->text() == text && label->isVisible()) return true;
                for (QCheckBox* box : panel->findChildren<QCheckBox*>())
                  if (box->text() == text && box->isVisible()) return true;
                return false;
              };
              Wait([&] { return shownText(automix->GroupBox2, QStringLiteral("Weight")); });
              EXPECT_TRUE(shownText(automix->Panel6, QStringLiteral("Automix on")));
              EXPECT_TRUE(shownText(automix->GroupBox2, QStringLiteral("Weight")));
              TDSPPluginCfgFrm* page = automix->GetPage();
              EXPECT_TRUE(automix->GroupBox2->isAncestorOf(page));
              EXPECT_TRUE(Shows(*page, kAutomixPlugin)) << "the group's plug-in listed as 0x3D00";
              // The lookup takes the type alone, so the instance byte is shifted out: 0x3D00
              // becomes 0x3D.
              const TDSPPluginInfo* info = Qrbdspinfo_ns::FindDSPParamInfo(kAutomixPlugin >> 8);
              ASSERT_NE(info, nullptr);
              Mpd_ns::IDSPPlugin* plugin = GroupPlugin(form, 0);
              ASSERT_NE(plugin, nullptr);
              // Each knob shows the group's plug-in.
              for (auto* knob : Generated<Qrbpotctrl::TQRBPotCtrl>(*page)) {
                const std::int32_t i = knob->property("Tag").toInt() & 0xFF;
                // Asserted before the index is used on the record's parameter list.
                ASSERT_LT(i, info->ParamCount);
                EXPECT_EQ(knob->GetCaption(), std::wstring(info->Params[i].Name));
                EXPECT_EQ(knob->GetMax(), KnobMax(info->Params[i])) << Platform::ToUtf8(info->Params[i].Name);
                EXPECT_EQ(knob->GetPosition(), Qrbdspinfo_ns::GetDSPParamIndex(info->Params[i], plugin->GetParm(i)));
              }

              // The first knob turned by key: a step; Ctrl+Z takes it back.
              auto knobs = Generated<Qrbpotctrl::TQRBPotCtrl>(*page);
              ASSERT_FALSE(knobs.empty());
              Qrbpotctrl::TQRBPotCtrl* knob = knobs.front();
              index = knob->property("Tag").toInt() & 0xFF;
              const std::int32_t before = plugin->GetParm(index);
              const bool up = knob->GetPosition() < knob->GetMax();
              knob->setFocus();
              Wait([&] { return knob->hasFocus(); });
              QTest::keyClick(knob, up ? Qt::Key_Up : Qt::Key_Down);
              Wait([&] { return GroupPlugin(form, 0)->GetParm(index) != before; });
              ASSERT_NE(GroupPlugin(form, 0)->GetParm(index), before);
              // Compared by its beginning, which leaves room for further text after the name of
              // the step.
              Wait([&] { return UndoText(form).startsWith(QStringLiteral("Undo: Set Automix Parameter")); });
              EXPECT_TRUE(UndoText(form).startsWith(QStringLiteral("Undo: Set Automix Parameter"))) << UndoText(form).toStdString();
              Wait([&] { return form.StatusPanelText(1) == QStringLiteral("Project modified"); });
              EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
              EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-dsp-automix.png")));
              CtrlZ(form, list);
              Wait([&] { return GroupPlugin(form, 0) && GroupPlugin(form, 0)->GetParm(index) == before; });
              EXPECT_EQ(GroupPlugin(form, 0)->GetParm(index), before) << "Ctrl+Z";

              // Turned again (two steps), then the reset button: the defaults, a step of its own.
              frame = dynamic_cast<Mixplan::TVirtualMixerFrm*>(form.GetActiveFrame());
              automix = frame ? dynamic_cast<Mixplan::TAutoMixFrm*>(frame->GetManager()->GetCurrentFrame()) : nullptr;
              ASSERT_NE(automix, nullptr);
              page = automix->GetPage();
              // The page is ready when it has a control for this parameter again; for index 0 the
              // tag is 0x3D0000.
              Wait([&] { return page->ControlOfTag(static_cast<std::int32_t>(kAutomixPlugin << 8) | index) != nullptr; });
              knob = qobject_cast<Qrbpotctrl::TQRBPotCtrl*>(page->ControlOfTag(static_cast<std::int32_t>(kAutomixPlugin << 8) | index));
              ASSERT_NE(knob, nullptr);
              knob->setFocus();
              Wait([&] { return knob->hasFocus(); });
              QTest::keyClick(knob, up ? Qt::Key_Up : Qt::Key_Down);
              QTest::keyClick(knob, up ? Qt::Key_Up : Qt::Key_Down);
              Wait([&] { return GroupPlugin(form, 0)->GetParm(index) != before; });
              const std::int32_t turned = GroupPlugin(form, 0)->GetParm(index);
              ASSERT_NE(turned, before);
              QTest::mouseClick(page->Button1, Qt::LeftButton);
              // Waits for the value to leave the turned one, as the plug-in stays in place on this
              // reset, unlike the mixer's own defaults above.
              Wait([&] { return GroupPlugin(form, 0) && GroupPlugin(form, 0)->GetParm(index) != turned; });
              EXPECT_EQ(GroupPlugin(form, 0)->GetParm(index), info->Params[index].Default) << "the plug-in's defaults";
              Wait([&] { return UndoText(form).startsWith(QStringLiteral("Undo: Reset Automix Plugin")); });
              EXPECT_TRUE(UndoText(form).startsWith(QStringLiteral("Undo: Reset Automix Plugin"))) << UndoText(form).toStdString();
              CtrlZ(form, *automix->VSTAMXGroups);
              Wait([&] { return GroupPlugin(form, 0) && GroupPlugin(form, 0)->GetParm(index) == turned; });
              EXPECT_EQ(GroupPlugin(form, 0)->GetParm(index), turned) << "Ctrl+Z undid the reset";
              // The value after the undo is the one that will be in the saved file.
              setValue = GroupPlugin(form, 0)->GetParm(index);

              // No group chosen: the page is empty (the group's row Ctrl+clicked off).
              frame = dynamic_cast<Mixplan::TVirtualMixerFrm*>(form.GetActiveFrame());
              automix = frame ? dynamic_cast<Mixplan::TAutoMixFrm*>(frame->GetManager()->GetCurrentFrame()) : nullptr;
              ASSERT_NE(automix, nullptr);
              QTreeView& groups = *automix->VSTAMXGroups;
              // Chosen by a plain click first, so the state is known: the Ctrl+click that follows
              // then takes the row out of the selection and can not put it in.
              ClickTreeRow(groups, groups.model()->index(0, 0));
              Wait([&] { return automix->GetGroupController()->GetSelectedCount() == 1; });
              Wait([&] { return !automix->GetPage()->GetControls().empty(); });
              ClickTreeRow(groups, groups.model()->index(0, 0), Qt::ControlModifier);
              Wait([&] { return automix->GetGroupController()->GetSelectedCount() == 0; });
              Wait([&] { return automix->GetPage()->GetControls().empty(); });
              EXPECT_EQ(automix->GetGroupController()->GetSelectedCount(), 0u);
              EXPECT_TRUE(automix->GetPage()->GetControls().empty()) << "no group, no plug-in controls";

              // Out of edit mode: neither container shows editors.
              automix->GetPropController()->SetEditMode(Qrbobjedit::cmOff);
              automix->InitFrame();
              EXPECT_FALSE(automix->GetAutomixEditors()->IsActive());
              EXPECT_FALSE(automix->GetGroupEditors()->IsActive());
              automix->GetPropController()->SetEditMode(Qrbobjedit::cmEdit);
              automix->InitFrame();
              EXPECT_TRUE(automix->GetAutomixEditors()->IsActive());
              EXPECT_TRUE(automix->GetGroupEditors()->IsActive());

              QApplication::setActiveWindow(&form);
              QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
              Wait([&] { return form.StatusPanelText(1) != QStringLiteral("Project modified"); });
              EXPECT_NE(form.StatusPanelText(1), QStringLiteral("Project modified")) << "saved";
              EXPECT_TRUE(boxes.codes.empty()) << "no box";
            }),
            0);

  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              Start(form);
              ASSERT_NE(GroupPlugin(form, 0), nullptr);
              // The first run has to have reached its knob, or there would be no parameter to
              // compare.
              ASSERT_GE(index, 0);
              EXPECT_EQ(GroupPlugin(form, 0)->GetParm(index), setValue) << "the group's plug-in value came back";
              Mixplan::TVirtualMixerFrm* frame = OpenMixer(form);
              ASSERT_NE(frame, nullptr);
              Mixplan::TAutoMixFrm* automix = ClickTab<Mixplan::TAutoMixFrm>(*frame, QStringLiteral("Automix"));
              ASSERT_NE(automix, nullptr);
              Wait([&] { return automix->VSTAMXGroups->model()->rowCount() >= 1; });
              ASSERT_GE(automix->VSTAMXGroups->model()->rowCount(), 1);
              ClickTreeRow(*automix->VSTAMXGroups, automix->VSTAMXGroups->model()->index(0, 0));
              // The page is fetched inside the condition and kept in the outer variable, which is
              // null after a failed wait and is asserted below.
              Wait([&] {
                auto* shown = dynamic_cast<Mixplan::TVirtualMixerFrm*>(form.GetActiveFrame());
                automix = shown ? dynamic_cast<Mixplan::TAutoMixFrm*>(shown->GetManager()->GetCurrentFrame()) : nullptr;
                return automix && automix->GetPage()->ControlOfTag(static_cast<std::int32_t>(kAutomixPlugin << 8) | index);
              });
              ASSERT_NE(automix, nullptr);
              auto* knob = qobject_cast<Qrbpotctrl::TQRBPotCtrl*>(
                  automix->GetPage()->ControlOfTag(static_cast<std::int32_t>(kAutomixPlugin << 8) | index));
              ASSERT_NE(knob, nullptr);
              const TDSPPluginInfo* info = Qrbdspinfo_ns::FindDSPParamInfo(kAutomixPlugin >> 8);
              EXPECT_EQ(knob->GetPosition(), Qrbdspinfo_ns::GetDSPParamIndex(info->Params[index], setValue));
              EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-dsp-automix-reopened.png")));
            }),
            0);
  NoErrorLines(log);
}

// Stepping through the 67 defaults with the Down key, each row's page built, takes under a second.
TEST(IndependentDSPPluginPages, SteppingThroughTheDefaultsByKeyIsQuick) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const std::filesystem::path file = SavedSample(folders, "independent-stepping.qp9");
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              Start(form);
              Mixplan::TVirtualMixerFrm* frame = OpenMixer(form);
              ASSERT_NE(frame, nullptr);
              auto* defaults = ClickTab<Mixplan::TDefaultParamFrm>(*frame, QStringLiteral("Channel Parameter Defaults"));
              ASSERT_NE(defaults, nullptr);
              QTreeView& rows = *defaults->VSTDefaultParams;
              Wait([&] { return rows.model()->rowCount() == 67; });
              ASSERT_EQ(rows.model()->rowCount(), 67);
              TDSPPluginCfgFrm* page = defaults->GetPage();
              // The rows whose description has parameters with controls.
              const std::vector<std::uint32_t> ids = RowIDs();
              ASSERT_EQ(ids.size(), 67u);
              int wanted = 0;
              // Row 0 is left out here and in the timed loop: it is clicked before the clock
              // starts and serves as the place from which the keys go down.
              for (std::size_t row = 1; row < ids.size(); ++row) {
                const TDSPPluginInfo* info = Qrbdspinfo_ns::FindDSPParamInfo(static_cast<std::int32_t>(ids[row] >> 8));
                bool any = false;
                // A type without a description has no controls and adds nothing to the expected
                // number.
                for (std::int32_t i = 0; info && i < info->ParamCount; ++i) any |= WantsControl(info->Params[i]);
                wanted += any ? 1 : 0;
              }
              double best = 1e9;
              int shownRows = 0;
              for (int run = 0; run < 3; ++run) {
                ClickTreeRow(rows, rows.model()->index(0, 0));
                Wait([&] { return Shows(*page, 0x0A01); });
                // Starts again from 0 in each run, so the number checked at the end belongs to the
                // last of the three.
                shownRows = 0;
                // Timed on the thread's CPU clock: a loaded machine's other programs do not count.
                const auto start = QrbTest::ThreadCpuClock::now();
                for (std::size_t row = 1; row < ids.size(); ++row) {
                  QTest::keyClick(&rows, Qt::Key_Down);
                  // Lets the work caused by the key run before the next one is sent. Without it
                  // the pages of several rows could fall together into one build, and the time
                  // would not be that of 66 builds.
                  QApplication::processEvents();
                  // Counts a row when the page shows exactly its ID at this moment, so a page that
                  // is late by one row does not count. Rows without controls give false, which is
                  // how the total comes to equal the expected number.
                  shownRows += Shows(*page, ids[row]) ? 1 : 0;
                }
                best = std::min(best, std::chrono::duration<double>(QrbTest::ThreadCpuClock::now() - start).count());
              }
              EXPECT_EQ(shownRows, wanted) << "every row's page was built as the key went down";
              // Type 4 with instance 0x30, which is 48 in decimal.
              EXPECT_TRUE(Shows(*page, 0x0430)) << "the last row, Aux Control 48";
#if defined(QRB_ASAN) || defined(QRB_TSAN)
              EXPECT_LT(best, 10.0);
#else
              EXPECT_LT(best, 1.0);
#endif
            }),
            0);
}

}  // namespace indepdsppages
