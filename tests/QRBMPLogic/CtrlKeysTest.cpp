// The key controller behind a stand-in remote controller that shows a carrier of the sample's
// Fader-4 and lists unit item identifiers of its keys: listing makes the keys, the same keys
// again change nothing, a moved selection deletes the keys left behind in edit mode without an
// undo step and outside edit mode not at all; a carrier of type 0 whose controller does not
// answer the carrier question gives none and the stop message. Behind the real item list of the
// sample's Fader-4 the same holds once the module is in a mixer.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Platform/Dispatcher.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPLogic/CtrlIOUnit.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "services/MessageWindow.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;

namespace {

// A carrier that does not hold its keys itself: key-carrier type 0.
class CarrierOfTypeZero : public Mpd_ns::TMPObject, public Mpd_ns::IKeyCarrier {
 public:
  CarrierOfTypeZero() : TMPObject(nullptr, 5, 0, 0) {}
};

// Shows a key carrier and lists identifiers of its keys; it answers the carrier question when
// told to, as the console-unit controller does.
class RemoteStandIn : public TEditControllerMPBOBase {
 public:
  RemoteStandIn() : TEditControllerMPBOBase(nullptr, nullptr) {}
  void List(const std::vector<std::uint16_t>& indices) {
    // The identifiers listed before stay alive while the selection still names them.
    for (auto& ident : idents_) retired_.push_back(std::move(ident));
    idents_.clear();
    for (std::uint16_t index : indices)
      idents_.push_back(std::make_unique<Mpd_ns::TBUnitItemIdent>(21, index, 2, nullptr, 1));
    UpdateObjectsList();
    SelectAll();
  }
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, std::uint16_t level) override {
    if (!list || (level != 0 && parent)) return;
    for (auto& ident : idents_)
      list->Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBEditObject*>(ident.get()), 0, L"", 0));
  }
  Platform::LResult DoHandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                  Platform::LParam lParam) override {
    if (message != kMsgKeyCarrierRequest) return TEditControllerMPBOBase::DoHandleECMsg(message, wParam, lParam);
    ++asked;
    if (!answer) return 0;
    reinterpret_cast<TKeyCarrierRequest*>(wParam)->carrier = answer;
    return 1;
  }
  std::uint32_t GetControllerTypeID() override { return kCtrlTypeMPBOBase; }
  Mpd_ns::IKeyCarrier* answer = nullptr;
  int asked = 0;

 private:
  std::vector<std::unique_ptr<Mpd_ns::TBUnitItemIdent>> idents_;
  std::vector<std::unique_ptr<Mpd_ns::TBUnitItemIdent>> retired_;
};

struct KeysScope {
  KeysScope() {
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    fader = device ? dynamic_cast<Mpd_ns::TIOUnit*>(device->GetIOUnit(21)) : nullptr;
    if (fader) {
      fader->SetMixer(0);
      shared = dynamic_cast<Mpd_ns::TIOUnit*>(fader->GetDefaultUnit(true));
    }
    aio = device ? dynamic_cast<Mpd_ns::TIOUnit*>(device->GetIOUnit(10)) : nullptr;
    EXPECT_TRUE(app.App().SetMessageDispatching(QRB_WM_MP5APP_KEY_EC_EDIT_EVENT, events.Handle(), true, true));
    remote.SetEditMode(cmEdit);
    keys.Initialize();
    keys.SetEditMode(cmEdit);
    keys.SetUndoManager(app.Undo());
    keys.SetContextMaster(&remote);
  }
  ~KeysScope() {
    keys.SetContextMaster(nullptr);
    app.App().SetMessageDispatching(0, events.Handle(), false, false);
  }
  void Show(Mpd_ns::TIOUnit* unit, const std::vector<std::uint16_t>& indices) {
    remote.SetContext(unit ? unit->AsBO() : nullptr, true, nullptr);
    remote.List(indices);
    keys.UpdateContext(&remote);
  }
  std::vector<std::int32_t> Listed() {
    std::vector<std::int32_t> ids;
    for (auto it = keys.GetKeyList().BeginConst(); it != keys.GetKeyList().EndConst(); ++it)
      ids.push_back(it->GetValue());
    return ids;
  }

  QrbTest::RunningApp app;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::TIOUnit* fader = nullptr;
  Mpd_ns::TIOUnit* shared = nullptr;
  Mpd_ns::TIOUnit* aio = nullptr;
  std::vector<Platform::WParam> kinds;
  Qrbapp::MessageWindow events{[this](std::uint32_t message, Platform::WParam wParam, Platform::LParam) {
    if (message == QRB_WM_MP5APP_KEY_EC_EDIT_EVENT) kinds.push_back(wParam);
    return Platform::LResult{0};
  }};
  RemoteStandIn remote;
  TEditControllerKeys keys{nullptr, nullptr};
};

TEST(CtrlKeys, ACarrierOfTypeZeroWhoseControllerDoesNotAnswerGivesNoneAndTheStopMessage) {
  KeysScope s;
  CarrierOfTypeZero zero;
  ASSERT_EQ(GetKeyCarrierType(&zero), 0);
  s.remote.SetContext(&zero, true, nullptr);
  s.remote.List({0, 1});
  s.keys.UpdateContext(&s.remote);
  EXPECT_GE(s.remote.asked, 1);
  EXPECT_EQ(s.keys.GetKeyCarrier(), nullptr);
  EXPECT_EQ(s.keys.GetElementCount(nullptr, false, false), 0u);
  ASSERT_FALSE(s.kinds.empty());
  EXPECT_EQ(s.kinds.back(), eke_KeyEdit_Stop);
  EXPECT_FALSE(s.keys.IsActionEnabled(54));
  // Answered, the request gives the carrier it names.
  ASSERT_NE(s.shared, nullptr);
  s.remote.answer = s.shared;
  EXPECT_EQ(GetKeyCarrierContextFromEC(&s.remote, &s.keys), s.shared);
  EXPECT_EQ(GetKeyCarrierContextFromEC(nullptr, &s.keys), nullptr);
}

TEST(CtrlKeys, ListingMakesTheKeysAndAMovedSelectionDeletesThoseLeftBehindWithoutAStep) {
  KeysScope s;
  ASSERT_NE(s.fader, nullptr);
  ASSERT_NE(s.shared, nullptr);
  if (GetKeyCarrierType(s.shared) == 0) s.remote.answer = s.shared;
  // The strip positions (1 to 4) of the mixer's default unit of the Fader-4 start without keys.
  while (s.shared->GetKeys()->Size() > 0) s.shared->GetKeys()->DeleteObject(s.shared->GetKeys()->GetByIndex(0));
  std::vector<std::uint16_t> open;
  for (std::uint16_t id = 1; id <= 4; ++id)
    if (!s.shared->GetKeyByID(id)) open.push_back(id);
  ASSERT_GE(open.size(), 2u);
  const std::uint16_t p = open[0], q = open[1];
  const std::size_t steps = s.app.Undo()->GetStepCount();

  s.Show(s.shared, {p, q});
  EXPECT_EQ(s.keys.GetKeyCarrier(), s.shared);
  EXPECT_EQ(s.Listed(), (std::vector<std::int32_t>{p, q}));
  Mpd_ns::IKey* first = s.shared->GetKeyByID(p);
  Mpd_ns::IKey* second = s.shared->GetKeyByID(q);
  ASSERT_NE(first, nullptr) << "listing made the key";
  ASSERT_NE(second, nullptr);
  ASSERT_NE(first, second);
  EXPECT_EQ(s.keys.GetElementCount(nullptr, false, false), 2u);
  EXPECT_EQ(s.keys.GetSelectedCount(), 2u) << "every listed key is selected";
  EXPECT_EQ(s.kinds.back(), eke_KeyEdit_Start);
  EXPECT_EQ(s.keys.GetElementPropertyText(0, L"functionid"),
            s.keys.GetElementPropertyText(0, L"FUNCTIONID"));
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps) << "listing is no step";

  // The same keys again: the master reports no change and the keys stay.
  Bo_ns::IBlockObject* out = nullptr;
  EXPECT_FALSE(s.keys.GetContextFromMaster(&s.remote, out));
  EXPECT_EQ(out, s.shared->AsBO());
  s.keys.UpdateContext(&s.remote);
  EXPECT_EQ(s.shared->GetKeyByID(p), first);
  EXPECT_EQ(s.shared->GetKeyByID(q), second);

  // Another selection in edit mode: the key left behind goes, and no step is recorded.
  ASSERT_TRUE(s.shared->CanDeleteKey(first)) << "a key as its position defines it may go";
  s.remote.List({q});
  s.keys.UpdateContext(&s.remote);
  EXPECT_EQ(s.Listed(), (std::vector<std::int32_t>{q}));
  EXPECT_EQ(s.shared->GetKeyByID(p), first) << "deleted once the change has finished";
  Platform::Dispatcher::Instance().ProcessPending();
  EXPECT_EQ(s.shared->GetKeyByID(p), nullptr);
  EXPECT_EQ(s.shared->GetKeyByID(q), second);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps);

  // Outside edit mode nothing is deleted.
  s.keys.SetEditMode(cmRestore);
  s.remote.List({p});
  s.keys.UpdateContext(&s.remote);
  Mpd_ns::IKey* again = s.shared->GetKeyByID(p);
  EXPECT_NE(again, nullptr);
  s.remote.List({});
  s.keys.UpdateContext(&s.remote);
  Platform::Dispatcher::Instance().ProcessPending();
  EXPECT_EQ(s.shared->GetKeyByID(p), again);
  EXPECT_EQ(s.shared->GetKeyByID(q), second);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps);
}

TEST(CtrlKeys, SettingsActionsAndTheUnitControllersSleep) {
  KeysScope s;
  EXPECT_EQ(s.keys.GetControllerTypeID(), kCtrlTypeKeys);
  EXPECT_EQ(s.keys.GetCaption(), L"KeyFunctions");
  EXPECT_EQ(s.keys.GetElementTypeName(), L"KeyFunctions");
  Bo_ns::IBlockObject* out = nullptr;
  EXPECT_FALSE(s.keys.GetDefaultContext(out, nullptr));
  EXPECT_TRUE(s.keys.GetOptions().Contains(eco_DragOverReason));
  EXPECT_FALSE(s.keys.GetOptions().Contains(eco_AutoSelect));
  for (std::uint32_t id : {7u, 52u, 54u, 100u, 105u, 109u}) {
    EXPECT_TRUE(s.keys.IsActionSupported(id)) << id;
    EXPECT_TRUE(s.keys.GetUndoActions().Contains(id)) << id;
  }
  EXPECT_FALSE(s.keys.IsActionEnabled(7, nullptr)) << "Delete needs parameters";

  // Re-announcing sends the start message.
  s.kinds.clear();
  s.keys.HandleECMsg(kMsgKeyEditReannounce, 0, 0);
  EXPECT_EQ(s.kinds, std::vector<Platform::WParam>{eke_KeyEdit_Start});

  struct Unit : RemoteStandIn {
    explicit Unit(std::uint32_t type) : type(type) {}
    std::uint32_t GetControllerTypeID() override { return type; }
    std::uint32_t type;
  };
  Unit ioUnits(kCtrlTypeIOUnitTree), consoleUnit(kCtrlTypeConsoleUnit), other(kCtrlTypeMPBOBase);
  struct Row {
    TQRBEditControllerBase* controller;
    std::uint32_t action, state;
    bool asleep, hibernates;
  };
  const Row rows[] = {
      {&ioUnits, 109, eatActionEnter, false, true},   {&consoleUnit, 113, eatActionEnter, false, true},
      {&ioUnits, 109, eatActionDone, false, false},   {&ioUnits, 110, eatActionEnter, false, false},
      {&other, 109, eatActionEnter, false, false},    {nullptr, 109, eatActionEnter, false, false},
  };
  for (const Row& row : rows)
    EXPECT_EQ(s.keys.HibernatesOnActionState(row.action, row.state, row.controller), row.hibernates)
        << row.action << "/" << row.state;

  TMPCtrlFactory factory;
  IQRBEditController* made = factory.CreateControllerByKind(nullptr, kCtrlTypeKeys, nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetControllerTypeID(), kCtrlTypeKeys);
  delete dynamic_cast<TQRBEditControllerBase*>(made);
}

// The item list of the sample's Fader-4 (unit 21) as the key controller's remote, as the
// Hardware frame has them: in the device's mixer (mounted on the sample frame, unit 20, as a
// console holds it, or only in the mixer, as the wizard leaves its modules), a key position
// selected among the items makes its key, on the strip's key of the mixer's default unit, and
// another selection removes it again, unless it was labelled; outside any mixer the unit has no
// strip keys to make.
TEST(CtrlKeys, FollowsTheItemListOfAFaderModule) {
  enum Place { kMounted, kInMixer, kNoMixer };
  for (const Place place : {kMounted, kInMixer, kNoMixer}) {
    SCOPED_TRACE(place == kMounted ? "mounted" : place == kInMixer ? "in mixer 0" : "in no mixer");
    const bool inMixer = place != kNoMixer;
    QrbTest::RunningApp app;
    Mpd_ns::TNetDevice* device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    auto* fader = device ? dynamic_cast<Mpd_ns::TIOUnit*>(device->GetIOUnit(21)) : nullptr;
    ASSERT_NE(fader, nullptr);
    if (place == kMounted) {
      auto* frame = dynamic_cast<Mpd_ns::TIOUnit*>(device->GetIOUnit(20));
      ASSERT_NE(frame, nullptr);
      ASSERT_TRUE(frame->ConnectPart(1, fader, 1, false));
      frame->SetMixer(0);
    }
    if (inMixer) {
      fader->SetMixer(0);
      // The part makes its strip keys on the default unit: positions without a key here.
      auto* shared = dynamic_cast<Mpd_ns::TIOUnit*>(fader->GetDefaultUnit(false));
      ASSERT_NE(shared, nullptr);
      while (shared->GetKeys()->Size() > 0) shared->GetKeys()->DeleteObject(shared->GetKeys()->GetByIndex(0));
    }
    TEditControllerMPIOUnit items(nullptr, nullptr);
    items.Initialize();
    items.SetEditMode(cmEdit);
    items.SetUndoManager(app.Undo());
    items.SetIdentTypes(kIOUnitItemKeys | kIOUnitItemDisplays | kIOUnitItemEncoders);
    items.SetContext(fader->AsBO(), true, nullptr);
    TEditControllerKeys keys(nullptr, nullptr);
    keys.Initialize();
    keys.SetEditMode(cmEdit);
    keys.SetUndoManager(app.Undo());
    keys.SetContextMaster(&items);
    auto rowOf = [&items](std::uint16_t position) {
      for (std::uint32_t i = 0; i < items.GetElementCount(nullptr, false, false); ++i) {
        auto* ident = dynamic_cast<Mpd_ns::TBUnitItemIdent*>(items.GetElementAt(nullptr, i));
        if (ident && ident->GetType() == 2 && ident->GetPort() == position) return static_cast<std::int32_t>(i);
      }
      return -1;
    };
    const std::int32_t one = rowOf(1), two = rowOf(2);
    ASSERT_TRUE(one >= 0 && two >= 0);
    const std::size_t steps = app.Undo()->GetStepCount();

    items.SelectByIndex(static_cast<std::uint32_t>(one));
    keys.UpdateContext(&items);
    EXPECT_EQ(keys.GetKeyCarrier(), static_cast<Mpd_ns::IKeyCarrier*>(fader)) << "the unit is its own carrier";
    if (!inMixer) {
      EXPECT_EQ(fader->GetKeyByID(1), nullptr);
      EXPECT_EQ(keys.GetElementCount(nullptr, false, false), 0u) << "no strip keys outside a mixer";
      keys.SetContextMaster(nullptr);
      continue;
    }
    Mpd_ns::IKey* first = fader->GetKeyByID(1);
    ASSERT_NE(first, nullptr) << "the selected position has its key";
    Mpd_ns::IIOUnit* shared = fader->GetDefaultUnit(false);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(dynamic_cast<Mpd_ns::TIOUnit*>(shared)->GetKeys()->Size(), 1u) << "a strip key of the default unit";
    EXPECT_EQ(keys.GetElementCount(nullptr, false, false), 1u);
    EXPECT_EQ(keys.GetSelectedCount(), 1u);

    items.ClearSelection(true);
    items.SelectByIndex(static_cast<std::uint32_t>(two));
    keys.UpdateContext(&items);
    Platform::Dispatcher::Instance().ProcessPending();
    EXPECT_EQ(fader->GetKeyByID(1), nullptr) << "the key left behind went";
    ASSERT_NE(fader->GetKeyByID(2), nullptr);
    EXPECT_EQ(keys.GetElementCount(nullptr, false, false), 1u);
    EXPECT_EQ(app.Undo()->GetStepCount(), steps) << "keys made and removed by listing are no steps";

    // A key someone labelled stays when the selection moves on; its row reads as its label.
    Mpd_ns::IKey* second = fader->GetKeyByID(2);
    EXPECT_TRUE(fader->CanDeleteKey(second)) << "as its position defines it, it may go";
    ASSERT_TRUE(keys.SetElementLabel(keys.GetFirstSelected(), L"Talk"));
    EXPECT_EQ(keys.GetElementText(keys.GetFirstSelected(), 0), L"Talk");
    EXPECT_EQ(keys.GetElementObject(keys.GetFirstSelected(), 8), second->AsMPO()->AsBO());
    EXPECT_FALSE(fader->CanDeleteKey(second));
    items.ClearSelection(true);
    items.SelectByIndex(static_cast<std::uint32_t>(one));
    keys.UpdateContext(&items);
    Platform::Dispatcher::Instance().ProcessPending();
    EXPECT_EQ(fader->GetKeyByID(2), second);
    EXPECT_NE(fader->GetKeyByID(1), nullptr);
    keys.SetContextMaster(nullptr);
  }
}

}  // namespace
