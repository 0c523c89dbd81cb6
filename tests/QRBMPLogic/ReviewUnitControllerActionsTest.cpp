// The unit list and the unit item controller on a real network device of the built-in sample
// database, checked from the outside: removal of one unit as one step captioned with the action
// and the element type name, two selected units removing nothing, the context setters and the
// context identifier, an item identifier selected in a master giving its unit, the channel-group
// and level actions changing only the channels they name, the item identifiers resolved to the
// unit's keys, displays and encoders, the log line of a unit mode, and the time to list many units.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#if QRB_MPLOGIC_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif
#include "Components/QRBMPControls/QRBUnitsLink/UnitsLink.h"
#include "Platform/Text.h"
#include "QRBData/EditObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlIOUnit.h"
#include "QRBMPLogic/CtrlOUnitBase.h"
#include "QRBUtil/Sanitizers.h"
#include "support/ProtocolLog.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

// The instrumented builds run several times slower: their time bounds are the goals times ten.
#if defined(QRB_ASAN) || defined(QRB_TSAN)
constexpr double kRvTimeScale = 10.0;
#else
constexpr double kRvTimeScale = 1.0;
#endif

using namespace Qrbobjedit;

namespace {

constexpr std::uint32_t kRvSampleDIO8 = 1201;

// The unit list with a multiple selection, as a frame that allows it gets it.
class RvMultiUnits : public TQRBEditCtrlOUnitBase {
 public:
  RvMultiUnits() : TQRBEditCtrlOUnitBase(nullptr, nullptr) {}
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override {
    return actionID == 52 || TQRBEditCtrlOUnitBase::IsActionEnabled(actionID, parameters);
  }
};

struct RvScope {
  RvScope() {
#if QRB_MPLOGIC_CONTROL_TYPES
    Qrb_ctrls::RegisterControlTypes();
#endif
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    dio = QrbTest::InsertSampleUnit(device, kRvSampleDIO8, 12, L"Hall digital");
    app.Undo()->ClearHistory();
  }
  template <class C>
  void Prepare(C& controller, Bo_ns::IBlockObject* context) {
    controller.Initialize();
    controller.SetEditMode(cmEdit);
    controller.SetUndoManager(app.Undo());
    controller.SetContext(context, true, nullptr);
  }
  std::vector<std::uint32_t> Listed(TQRBEditControllerBase& controller) {
    std::vector<std::uint32_t> ids;
    for (std::uint32_t i = 0; i < controller.GetElementCount(nullptr, false, false); ++i) {
      Bo_ns::TListObject* entry = controller.GetListObjectAt(i, nullptr);
      auto* unit = entry ? dynamic_cast<Mpd_ns::IIOUnit*>(entry->TryGetEditObject()) : nullptr;
      ids.push_back(unit ? unit->AsMPO()->AsBO()->GetID() : 0);
    }
    return ids;
  }
  std::int32_t IndexOf(TQRBEditControllerBase& controller, std::uint32_t id) {
    const std::vector<std::uint32_t> ids = Listed(controller);
    for (std::size_t i = 0; i < ids.size(); ++i)
      if (ids[i] == id) return static_cast<std::int32_t>(i);
    return -1;
  }
  void Select(TQRBEditControllerBase& controller, const std::vector<std::uint32_t>& ids) {
    controller.ClearSelection(true);
    TECIndexSet indices;
    for (std::uint32_t id : ids) {
      const std::int32_t index = IndexOf(controller, id);
      ASSERT_GE(index, 0) << id;
      indices.insert(static_cast<std::uint32_t>(index));
    }
    controller.SelectIndices(indices, true, false);
    ASSERT_EQ(controller.GetSelectedCount(), ids.size());
  }
  std::wstring LastCaption() {
    auto* step = app.Undo()->GetLastUndoStep();
    return step ? step->GetName() : std::wstring(L"<no step>");
  }

  QrbTest::RunningApp app;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::IIOUnit* dio = nullptr;
};

struct RvChannel {
  std::uint32_t ioType, chGroup;
  std::uint32_t headroom, audioGroup, src;
  bool operator==(const RvChannel&) const = default;
};

std::ostream& operator<<(std::ostream& out, const RvChannel& c) {
  return out << "{IOType " << c.ioType << ", ChGroup " << c.chGroup << ", Headroom " << c.headroom
             << ", AudioGroup " << c.audioGroup << ", SRC " << c.src << "}";
}

// The audio channels of a unit as the level actions list them.
std::vector<RvChannel> RvChannels(Mpd_ns::IIOUnit* unit) {
  std::vector<RvChannel> channels;
  Bo_ns::TObjectsList signals(nullptr, L"RvChannels");
  unit->ListPortSignals(0, 0xC0000001u, signals, 2);
  for (std::uint32_t i = 0; i < signals.Count(); ++i) {
    auto* channel = signals.GetItem(i).GetMPObject<Mpd_ns::IMPObject>();
    Bo_ns::IQRBPropertyManager* p = channel ? channel->AsPM() : nullptr;
    if (!p) continue;
    channels.push_back({p->GetPropertyUInt32(L"IOType"), p->GetPropertyUInt32(L"ChGroup"),
                        p->GetPropertyUInt8(L"Headroom"), p->GetPropertyUInt8(L"AudioGroup"),
                        p->GetPropertyUInt8(L"SRC")});
  }
  return channels;
}

}  // namespace

// One selected unit is removed by action 7 in one undo step captioned with the action's caption,
// a blank and the element type name; undo brings it back at its place in the list. With two
// selected units nothing is removed.
TEST(ReviewUnitRemoval, OneUnitGoesInOneCaptionedStepTwoSelectedRemoveNothing) {
  RvScope s;
  RvMultiUnits units;
  s.Prepare(units, s.device->AsMPO()->AsBO());
  const std::vector<QrbTest::TUnitRecord> before = QrbTest::UnitRecords(s.device);
  const std::vector<std::uint32_t> listedBefore = s.Listed(units);
  ASSERT_GE(s.IndexOf(units, 10), 0);

  // Two selected: fails, nothing removed.
  s.Select(units, {10, 12});
  EXPECT_FALSE(units.ExecuteAction(7, nullptr));
  EXPECT_EQ(QrbTest::UnitRecords(s.device), before);
  EXPECT_EQ(units.GetGUILockLevel(), 0);

  s.Select(units, {10});
  EXPECT_TRUE(units.IsActionEnabled(7)) << "one AIO-8 selected: Remove is offered";
  const std::wstring unitName = s.device->GetIOUnit(10)->AsMPO()->AsEO()->GetName();
  const std::size_t steps = s.app.Undo()->GetStepCount();
  ASSERT_TRUE(units.ExecuteAction(7, nullptr));
  EXPECT_EQ(s.device->GetIOUnit(10), nullptr);
  EXPECT_EQ(s.IndexOf(units, 10), -1) << "the list no longer shows the unit";
  ASSERT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  // The step names the removed unit.
  EXPECT_EQ(s.LastCaption(), units.GetActionName(7) + L" \"" + unitName + L"\"");
  EXPECT_EQ(units.GetActionName(7), L"Delete selected IOUnit");
  s.app.Undo()->Undo();
  EXPECT_EQ(QrbTest::UnitRecords(s.device), before);
  units.UpdateObjectsList();
  EXPECT_EQ(s.Listed(units), listedBefore);
}

// The type name of the first selected element: the kind text directly followed by the name in
// parentheses for item identifiers; a selected unit of the unit list is no item identifier.
TEST(ReviewUnitTypeName, KindTextDirectlyFollowedByTheNameInParentheses) {
  RvScope s;
  Mpd_ns::IIOUnit* fader = s.device->GetIOUnit(21);
  ASSERT_NE(fader, nullptr);
  TEditControllerMPIOUnit items(nullptr, nullptr);
  s.Prepare(items, fader->AsMPO()->AsBO());
  items.SetIdentTypes(kIOUnitItemKeys | kIOUnitItemDisplays | kIOUnitItemEncoders);
  const std::wstring name = fader->AsMPO()->AsEO()->GetName();
  std::set<std::uint16_t> seen;
  for (std::uint32_t i = 0; i < items.GetElementCount(nullptr, false, false); ++i) {
    Bo_ns::TListObject* entry = items.GetListObjectAt(i, nullptr);
    Mpd_ns::TBUnitItemIdent* ident = entry ? UnitItemIdentOf(entry->TryGetEditObject()) : nullptr;
    ASSERT_NE(ident, nullptr) << i;
    if (!seen.insert(ident->GetType()).second) continue;
    items.ClearSelection(true);
    ASSERT_TRUE(items.SelectByIndex(i));
    const wchar_t* kind = ident->GetType() == 2   ? L"IOUnit Key"
                          : ident->GetType() == 4 ? L"IOUnit Display"
                          : ident->GetType() == 8 ? L"IOUnit Encoder"
                                                  : L"IOUnit Item UNKNOWN";
    EXPECT_EQ(items.GetElementTypeName(), std::wstring(kind) + L"(" + name + L")") << i;
  }
  EXPECT_EQ(seen, (std::set<std::uint16_t>{2, 4, 8})) << "a Fader-4 has keys, displays, encoders";

  TQRBEditCtrlOUnitBase units(nullptr, nullptr);
  s.Prepare(units, s.device->AsMPO()->AsBO());
  s.Select(units, {10});
  EXPECT_EQ(units.GetElementTypeName(), L"Empty IOUnitIdent");
}

// The setters of device, unit and port, and the context identifier they give: the device
// number only with a unit, the unit number, the port, type 1.
TEST(ReviewUnitContext, SettersAndTheContextIdentifier) {
  RvScope s;
  Mpd_ns::IIOUnit* aio = s.device->GetIOUnit(10);
  Mpd_ns::IIOUnit* fader = s.device->GetIOUnit(21);
  ASSERT_NE(aio, nullptr);
  // The device number the item controller gives its identifiers.
  TEditControllerMPIOUnit items(nullptr, nullptr);
  s.Prepare(items, fader->AsMPO()->AsBO());
  items.SetIdentTypes(kIOUnitItemKeys);
  ASSERT_GT(items.GetElementCount(nullptr, false, false), 0u);
  const std::uint8_t deviceNumber =
      UnitItemIdentOf(items.GetListObjectAt(0, nullptr)->TryGetEditObject())->GetDevice();

  TQRBEditCtrlOUnitBase units(nullptr, nullptr);
  units.Initialize();
  units.SetEditMode(cmEdit);
  Mpd_ns::TBUnitItemIdent ident;
  units.GetContextIdent(ident);
  EXPECT_EQ(ident.GetDevice(), 0);
  EXPECT_EQ(ident.GetUnit(), 0);
  EXPECT_EQ(ident.GetPort(), 0);
  EXPECT_EQ(ident.GetType(), 1);

  EXPECT_TRUE(units.SetDevice(s.device, false));
  EXPECT_FALSE(units.SetDevice(s.device, false)) << "same device";
  units.GetContextIdent(ident);
  EXPECT_EQ(ident.GetDevice(), 0) << "no unit: no device number";
  EXPECT_EQ(ident.GetUnit(), 0);

  EXPECT_TRUE(units.SetIOUnit(aio, false));
  EXPECT_EQ(units.GetDevice(), s.device) << "the unit's device";
  EXPECT_TRUE(units.SetPort(3, false));
  EXPECT_FALSE(units.SetPort(3, false));
  units.GetContextIdent(ident);
  EXPECT_EQ(ident.GetDevice(), deviceNumber);
  EXPECT_EQ(ident.GetUnit(), 10);
  EXPECT_EQ(ident.GetPort(), 3);
  EXPECT_EQ(ident.GetType(), 1);

  EXPECT_FALSE(units.SetIOUnit(aio, false)) << "same unit";
  EXPECT_EQ(units.GetPort(), 0) << "the same unit again clears the port";
  EXPECT_EQ(units.GetDevice(), s.device) << "and keeps the device";
  EXPECT_EQ(units.GetIOUnit(), aio);

  EXPECT_TRUE(units.SetIOUnit(fader, false));
  EXPECT_TRUE(units.SetIOUnit(nullptr, false));
  EXPECT_EQ(units.GetDevice(), nullptr) << "no unit: no device";

  EXPECT_TRUE(units.SetIOUnit(aio, false));
  EXPECT_TRUE(units.SetDevice(nullptr, false));
  EXPECT_EQ(units.GetIOUnit(), nullptr) << "a new device clears the unit";
  EXPECT_EQ(units.GetElementCount(nullptr, false, false), 0u);
}

// A key identifier selected in the item controller as master gives the unit list that key's
// unit; the identifier is remembered, so asking again with the same selection leaves the context
// as it is; another key of the same unit is taken and remembered in its place; no selection
// clears the context.
TEST(ReviewUnitContext, AnItemIdentifierSelectedInTheMasterGivesItsUnit) {
  RvScope s;
  Mpd_ns::IIOUnit* fader = s.device->GetIOUnit(21);
  ASSERT_NE(fader, nullptr);
  TEditControllerMPIOUnit items(nullptr, nullptr);
  s.Prepare(items, fader->AsMPO()->AsBO());
  items.SetIdentTypes(kIOUnitItemKeys);
  ASSERT_GE(items.GetElementCount(nullptr, false, false), 2u);
  auto keyAt = [&](std::uint32_t index) {
    return UnitItemIdentOf(items.GetListObjectAt(index, nullptr)->TryGetEditObject());
  };
  ASSERT_TRUE(items.SelectByIndex(0));

  TQRBEditCtrlOUnitBase units(nullptr, nullptr);
  units.Initialize();
  units.SetEditMode(cmEdit);
  units.SetUndoManager(s.app.Undo());
  auto keptIdent = [&]() -> Mpd_ns::TBUnitItemIdent* {
    if (units.GetUnitCtxtIdents().Count() != 1) return nullptr;
    return UnitItemIdentOf(units.GetUnitCtxtIdents().GetItemConst(0).TryGetEditObject());
  };
  units.SetContextMaster(&items);
  units.UpdateContext(&items);
  EXPECT_EQ(units.GetIOUnit(), fader);
  EXPECT_EQ(s.Listed(units), (std::vector<std::uint32_t>{21})) << "a unit context lists the unit";
  ASSERT_NE(keptIdent(), nullptr);
  EXPECT_EQ(keptIdent()->GetIdent(), keyAt(0)->GetIdent());

  Bo_ns::IBlockObject* out = s.device->AsMPO()->AsBO();
  EXPECT_FALSE(units.GetContextFromMaster(&items, out)) << "already among the kept identifiers";
  EXPECT_EQ(out, s.device->AsMPO()->AsBO()) << "context untouched";

  items.ClearSelection(true);
  ASSERT_TRUE(items.SelectByIndex(1));
  units.UpdateContext(&items);
  EXPECT_EQ(units.GetIOUnit(), fader);
  ASSERT_NE(keptIdent(), nullptr);
  EXPECT_EQ(keptIdent()->GetIdent(), keyAt(1)->GetIdent()) << "the other key is remembered";
  out = s.device->AsMPO()->AsBO();
  EXPECT_FALSE(units.GetContextFromMaster(&items, out));
  EXPECT_EQ(out, s.device->AsMPO()->AsBO());

  items.ClearSelection(true);
  out = s.device->AsMPO()->AsBO();
  EXPECT_TRUE(units.GetContextFromMaster(&items, out));
  EXPECT_EQ(out, nullptr) << "none selected: no context";
  units.UpdateContext(&items);
  EXPECT_EQ(units.GetIOUnit(), nullptr);
  EXPECT_EQ(units.GetDevice(), nullptr);
  EXPECT_EQ(units.GetElementCount(nullptr, false, false), 0u);
  units.SetContextMaster(nullptr);
}

// 111 and 112 on two AIO-8 with the same channel group: only the channels of that group take the
// audio group (as 8 bit) or the source flag; the others keep theirs; each one captioned undo step
// that undo takes back.
TEST(ReviewChannelGroups, OnlyTheChannelsOfTheGroupChange) {
  RvScope s;
  Mpd_ns::IIOUnit* second = QrbTest::InsertSampleUnit(s.device, QrbTest::kSampleAIO8, 11, L"Hall side");
  ASSERT_NE(second, nullptr);
  s.app.Undo()->ClearHistory();
  RvMultiUnits units;
  s.Prepare(units, s.device->AsMPO()->AsBO());
  Mpd_ns::IIOUnit* aio = s.device->GetIOUnit(10);
  const std::vector<RvChannel> first0 = RvChannels(aio), second0 = RvChannels(second);
  ASSERT_FALSE(first0.empty());
  const std::uint32_t group = first0.back().chGroup;
  bool otherGroup = false;
  for (const RvChannel& c : first0) otherGroup |= c.chGroup != group;
  ASSERT_TRUE(otherGroup) << "the AIO-8 has channels of more than one group";

  struct Case {
    const char* name;
    std::uint32_t action;
    std::function<bool()> run;
    std::function<void(RvChannel&)> expected;
  };
  const std::vector<Case> cases = {
      {"111 audio group 0x0105", 111, [&] { return units.SetAudioGroupID(group, 0x0105); },
       [](RvChannel& c) { c.audioGroup = 5; }},
      {"112 source flag 1", 112, [&] { return units.SetAsSource(group, 1); },
       [](RvChannel& c) { c.src = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.Select(units, {10, 11});
    const std::wstring typeName = units.GetElementTypeName();
    const std::size_t steps = s.app.Undo()->GetStepCount();
    ASSERT_TRUE(c.run());
    std::vector<RvChannel> want1 = first0, want2 = second0;
    for (RvChannel& ch : want1)
      if (ch.chGroup == group) c.expected(ch);
    for (RvChannel& ch : want2)
      if (ch.chGroup == group) c.expected(ch);
    EXPECT_EQ(RvChannels(s.device->GetIOUnit(10)), want1);
    EXPECT_EQ(RvChannels(s.device->GetIOUnit(11)), want2);
    ASSERT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
    EXPECT_EQ(s.LastCaption(), units.GetActionName(c.action) + L" " + typeName);
    EXPECT_EQ(units.GetGUILockLevel(), 0);
    s.app.Undo()->Undo();
    EXPECT_EQ(RvChannels(s.device->GetIOUnit(10)), first0) << "undo";
    EXPECT_EQ(RvChannels(s.device->GetIOUnit(11)), second0) << "undo";
    units.UpdateObjectsList();
  }
}

// 115 sets "Headroom" only on channels whose "IOType" is a term of "DigitalSignals" (1, 2, 12, 14,
// 36 in the sample), 116 only on those of "AnalogSignals" (3, 4, 5, 17); a channel of neither kind
// keeps its headroom; each one captioned undo step.
TEST(ReviewChannelLevels, EachLevelKeepsToTheTermsOfItsKind) {
  RvScope s;
  RvMultiUnits units;
  s.Prepare(units, s.device->AsMPO()->AsBO());
  const std::set<std::uint32_t> digital{1, 2, 12, 14, 36}, analog{3, 4, 5, 17};
  const std::vector<RvChannel> aio0 = RvChannels(s.device->GetIOUnit(10));
  const std::vector<RvChannel> dio0 = RvChannels(s.device->GetIOUnit(12));
  bool anyDigital = false, anyAnalog = false;
  for (const auto* list : {&aio0, &dio0})
    for (const RvChannel& c : *list) {
      anyDigital |= digital.count(c.ioType) != 0;
      anyAnalog |= analog.count(c.ioType) != 0;
    }
  ASSERT_TRUE(anyDigital && anyAnalog);
  struct Case {
    std::uint32_t action;
    std::uint8_t level;
    const std::set<std::uint32_t>* terms;
  };
  for (const Case& c : {Case{115, 11, &digital}, Case{116, 6, &analog}}) {
    SCOPED_TRACE(c.action);
    s.Select(units, {10, 12});
    const std::wstring typeName = units.GetElementTypeName();
    const std::size_t steps = s.app.Undo()->GetStepCount();
    ASSERT_TRUE(c.action == 115 ? units.SetDigitalLevel(c.level) : units.SetAnalogLevel(c.level));
    std::vector<RvChannel> wantAio = aio0, wantDio = dio0;
    for (auto* list : {&wantAio, &wantDio})
      for (RvChannel& ch : *list)
        if (c.terms->count(ch.ioType)) ch.headroom = c.level;
    EXPECT_EQ(RvChannels(s.device->GetIOUnit(10)), wantAio);
    EXPECT_EQ(RvChannels(s.device->GetIOUnit(12)), wantDio);
    ASSERT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
    EXPECT_EQ(s.LastCaption(), units.GetActionName(c.action) + L" " + typeName);
    EXPECT_EQ(units.GetGUILockLevel(), 0);
    s.app.Undo()->Undo();
    EXPECT_EQ(RvChannels(s.device->GetIOUnit(10)), aio0) << "undo";
    EXPECT_EQ(RvChannels(s.device->GetIOUnit(12)), dio0) << "undo";
    units.UpdateObjectsList();
  }
}

// Every listed identifier of a Fader-4 resolves by its type: a key identifier to the unit's key
// of that number, a display identifier to the display at item - 1, an encoder identifier to the
// fader encoder at item - 1; where the unit has no such object, to the referenced unit. A unit
// is contained as it is.
TEST(ReviewItemResolution, IdentifiersResolveByTheirType) {
  RvScope s;
  Mpd_ns::IIOUnit* fader = s.device->GetIOUnit(21);
  ASSERT_NE(fader, nullptr);
  TEditControllerMPIOUnit items(nullptr, nullptr);
  s.Prepare(items, fader->AsMPO()->AsBO());
  items.SetIdentTypes(kIOUnitItemKeys | kIOUnitItemDisplays | kIOUnitItemEncoders);
  const std::uint32_t count = items.GetElementCount(nullptr, false, false);
  ASSERT_EQ(count, 16u + 4u + 4u);
  for (std::uint32_t i = 0; i < count; ++i) {
    Bo_ns::TListObject* entry = items.GetListObjectAt(i, nullptr);
    Mpd_ns::TBUnitItemIdent* ident = UnitItemIdentOf(entry->TryGetEditObject());
    ASSERT_NE(ident, nullptr);
    const std::uint16_t item = ident->GetPort();
    Mpd_ns::IMPObject* want = nullptr;
    switch (ident->GetType()) {
      case 2:
        if (Mpd_ns::IKey* key = fader->GetKeyByID(item)) want = key->AsMPO();
        break;
      case 4:
        want = dynamic_cast<Mpd_ns::IMPObject*>(fader->GetDisplay(item - 1u));
        break;
      case 8:
        if (Mpd_ns::IFaderEncoder* encoder = fader->GetFaderEncoder(item - 1u))
          want = encoder->AsFaderEncoderMPO();
        break;
      default:
        ADD_FAILURE() << "type " << ident->GetType();
    }
    if (!want) want = fader->AsMPO();
    EXPECT_EQ(items.ListObjectToMPObject(entry), want)
        << "type " << ident->GetType() << " item " << item;
  }
  Bo_ns::IQRBEditObject* object = fader->AsMPO()->AsEO();
  EXPECT_TRUE(items.ContainsObject(object));
  EXPECT_EQ(object, fader->AsMPO()->AsEO()) << "a unit stays as it is";
}

// A unit mode logs the controller and the block object being edited, leaves the GUI unlocked,
// and is one undo step that undo takes back.
TEST(ReviewSetUnitMode, LogsTheEditedBlockObjectAndUnlocks) {
  RvScope s;
  TQRBEditCtrlOUnitBase units(nullptr, nullptr);
  s.Prepare(units, s.device->AsMPO()->AsBO());
  Mpd_ns::IIOUnit* aio = s.device->GetIOUnit(10);
  const std::uint32_t before = aio->GetModeBits();
  const std::size_t steps = s.app.Undo()->GetStepCount();
  bool done = false;
  const std::vector<std::wstring> lines =
      QrbTest::CaptureLog([&] { done = units.SetUnitMode(aio, before ^ 0x1u, 0x1u); });
  ASSERT_TRUE(done);
  EXPECT_EQ(aio->GetModeBits(), before ^ 0x1u);
  EXPECT_EQ(units.GetGUILockLevel(), 0);
  EXPECT_TRUE(QrbTest::AnyContains(lines, L"TQRBEditCtrlOUnitBase::Handle_OnDoSetUnitMode EC("));
  EXPECT_TRUE(QrbTest::AnyContains(lines, L") - Edit-BO: 0x"));
  ASSERT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  EXPECT_EQ(s.LastCaption().rfind(L"Set Unit Mode", 0), 0u) << Platform::ToUtf8(s.LastCaption());
  s.app.Undo()->Undo();
  EXPECT_EQ(s.device->GetIOUnit(10)->GetModeBits(), before);
}

// The unit list of a device of 500 units fills in under 30 ms, in vector order.
TEST(ReviewUnitListBenchmark, FiveHundredUnitsFillQuickly) {
  RvScope s;
  std::uint32_t id = 100;
  while (QrbTest::UnitRecords(s.device).size() < 500 && id < 2000) {
    if (!s.device->GetIOUnit(id)) s.device->InsertIOUnit(QrbTest::kSampleAIO8, id, 0, 0xFFFFFFFF, 0, 0, 0);
    ++id;
  }
  const std::vector<QrbTest::TUnitRecord> records = QrbTest::UnitRecords(s.device);
  ASSERT_GE(records.size(), 500u);
  TQRBEditCtrlOUnitBase units(nullptr, nullptr);
  s.Prepare(units, s.device->AsMPO()->AsBO());
  const auto start = std::chrono::steady_clock::now();
  units.UpdateObjectsList();
  const std::vector<std::uint32_t> listed = s.Listed(units);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::vector<std::uint32_t> want;
  for (const QrbTest::TUnitRecord& r : records) want.push_back(r.id);
  EXPECT_EQ(listed, want);
  RecordProperty("fill_ms", std::to_string(ms));
  EXPECT_LT(ms, 30.0 * kRvTimeScale) << records.size() << " units";
}

// Removal takes unit identifiers only: with a key of the item controller selected, action 7 is
// not offered and removes nothing; the unit and every other unit of the device stay.
TEST(ReviewUnitRemoval, AKeyIdentifierIsNoUnitToRemove) {
  RvScope s;
  Mpd_ns::IIOUnit* fader = s.device->GetIOUnit(21);
  ASSERT_NE(fader, nullptr);
  TEditControllerMPIOUnit items(nullptr, nullptr);
  s.Prepare(items, fader->AsMPO()->AsBO());
  items.SetIdentTypes(kIOUnitItemKeys);
  ASSERT_GT(items.GetElementCount(nullptr, false, false), 0u);
  ASSERT_TRUE(items.SelectByIndex(0));
  const std::vector<QrbTest::TUnitRecord> before = QrbTest::UnitRecords(s.device);
  EXPECT_FALSE(items.IsActionEnabled(7));
  EXPECT_FALSE(items.ExecuteAction(7, nullptr));
  EXPECT_EQ(QrbTest::UnitRecords(s.device), before);
  EXPECT_EQ(s.device->GetIOUnit(21), fader);
  EXPECT_EQ(items.GetGUILockLevel(), 0);
}

// Add and connect of a part type the device's part list does not know answers false before any
// edit: no unit, no undo step, the out identifier untouched, the GUI unlocked. A known part adds
// exactly one unit of that type, one step under the action's caption, that undo takes back.
TEST(ReviewAddAndConnect, UnknownPartChangesNothingKnownPartOneStep) {
  RvScope s;
  TQRBEditCtrlOUnitBase units(nullptr, nullptr);
  s.Prepare(units, s.device->AsMPO()->AsBO());
  const std::vector<QrbTest::TUnitRecord> before = QrbTest::UnitRecords(s.device);
  const std::size_t steps = s.app.Undo()->GetStepCount();
  Mpd_ns::TBUnitItemIdent made;
  EXPECT_FALSE(units.AddAndConnectPart(987654u, nullptr, nullptr, &made));
  EXPECT_EQ(QrbTest::UnitRecords(s.device), before);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps);
  EXPECT_EQ(made.GetUnit(), 0);
  EXPECT_EQ(units.GetGUILockLevel(), 0);

  ASSERT_TRUE(units.AddAndConnectPart(kRvSampleDIO8, nullptr, nullptr, &made));
  EXPECT_EQ(made.GetType(), 1);
  ASSERT_NE(made.GetUnit(), 0);
  Mpd_ns::IIOUnit* added = s.device->GetIOUnit(made.GetUnit());
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->GetTypeID(), kRvSampleDIO8);
  EXPECT_EQ(QrbTest::UnitRecords(s.device).size(), before.size() + 1);
  ASSERT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  EXPECT_EQ(s.LastCaption().rfind(units.GetActionName(106), 0), 0u) << Platform::ToUtf8(s.LastCaption());
  EXPECT_GE(s.IndexOf(units, made.GetUnit()), 0) << "the new unit is listed";
  EXPECT_EQ(units.GetSelectedCount(), 1u);
  EXPECT_EQ(units.GetSelectedIndex(), s.IndexOf(units, made.GetUnit())) << "and selected";
  EXPECT_EQ(units.GetGUILockLevel(), 0);
  s.app.Undo()->Undo();
  EXPECT_EQ(QrbTest::UnitRecords(s.device), before);
}

// The item list of a package with sub-units (the sample Desk-12) fills in under 2 ms.
TEST(ReviewUnitListBenchmark, ThePackageItemListFillsQuickly) {
  RvScope s;
  Mpd_ns::IIOUnit* desk = QrbTest::InsertSampleUnit(s.device, 2401, 40, L"Desk");
  ASSERT_NE(desk, nullptr);
  TEditControllerMPIOUnit items(nullptr, nullptr);
  s.Prepare(items, desk->AsMPO()->AsBO());
  items.SetIdentTypes(kIOUnitItemKeys | kIOUnitItemDisplays | kIOUnitItemEncoders);
  double best = 1e9;
  for (int round = 0; round < 5; ++round) {
    const auto start = std::chrono::steady_clock::now();
    items.UpdateObjectsList();
    for (std::uint32_t i = 0; i < items.GetElementCount(nullptr, false, false); ++i)
      ASSERT_NE(items.GetListObjectAt(i, nullptr), nullptr);
    best = std::min(best, std::chrono::duration<double, std::milli>(
                              std::chrono::steady_clock::now() - start)
                              .count());
  }
  EXPECT_GT(items.GetElementCount(nullptr, false, false), 0u);
  RecordProperty("fill_ms", std::to_string(best));
  EXPECT_LT(best, 2.0 * kRvTimeScale) << items.GetElementCount(nullptr, false, false) << " items";
}
