// The mixer's redirectors: views of a device-wide vector that show its elements of one mixer in
// target order, walked anew by every call, with moves and sorts that act on the target; the
// audio-system and console-nets redirectors of a real mixer of the sample device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QRBData/ObjectsList.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Mixer/VirtualMixerVirtualChild.h"
#include "QRBMPData/Project/MPObjRedir.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "support/SampleNetDevice.h"
#include "support/TestObjects.h"

using namespace Bo_ns;
using namespace Mpd_ns;

namespace {

// Builds a target vector of small test elements, lays redirector views of mixers 0 and 1 over it,
// and checks what the views report as elements are inserted, renumbered, moved and sorted. A view
// takes its mixer number from the ID of the owner it is constructed with and its elements from the
// target passed to it, so tests change the target and ask the same view again. The scope has to
// register the element class before the vector can create elements of it. The later cases use a
// target that is no vector, no target at all, and the redirectors that a mixer of the sample
// device supplies.
const TQRBClassID kMemberID =
    MakeClassID(0x5A1E0077, 0x0077, 0x4077, {0x80, 0x77, 0, 0, 0, 0, 0, 0x77});

// An element of a device vector: its mixer number and caption are what a test gives it.
class TRedirectedMember : public TMPObject, public TVirtualMixerVirtualChild {
 public:
  TRedirectedMember(IBlockObject* parent, TQRBClassInfo* info) : TMPObject(parent, info) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TRedirectedMember"; }
  // Returns true only when the number differs from the one held, and stores it without a range
  // check, so a test can also give VMIXER_NONE to take an element out of both views.
  bool SetMixerNumber(std::uint8_t number) override {
    const bool changed = mixerID_ != number;
    mixerID_ = number;
    return changed;
  }
};

// The broker calls this when the target vector asks for a new element by kMemberID; the new object
// goes back to the caller, and nothing here keeps a pointer to it.
IQRBClass* CreateMember(IBlockObject* parent, TQRBClassInfo*& info) {
  return new TRedirectedMember(parent, info);
}

// A target vector of members and two owners that stand for mixers 0 and 1.
struct ViewScope {
  // Registration comes first because Add has the vector create its element by class ID. Index -1
  // appends, so the list order gives both the target order and the IDs: the first member gets ID
  // 1, the second ID 2.
  explicit ViewScope(const std::vector<std::pair<std::uint8_t, const wchar_t*>>& members) {
    GetQRBClassBroker()->Register(&kMemberID, &CreateMember, "QrbTest::TRedirectedMember");
    for (const auto& [mixer, caption] : members) Add(mixer, caption, -1);
  }
  // The broker outlives the scope, so the ID is given back here for the next scope to register
  // again. This body runs before the members are destroyed, while the target still holds its
  // elements.
  ~ViewScope() { GetQRBClassBroker()->Unregister(&kMemberID); }
  // The index is a place in the target, with -1 for the end. IDs count up from 1 in order of
  // creation and do not follow the index: a fifth element inserted at index 2 still gets ID 5.
  TRedirectedMember* Add(std::uint8_t mixer, const wchar_t* caption, int index) {
    auto* member = dynamic_cast<TRedirectedMember*>(target.InsertNewObject(index));
    member->SetID(++lastID, 0);
    member->SetMixerNumber(mixer);
    member->GetLabel()->SetText(caption);
    return member;
  }
  // Takes a target index, not a view position. After an insertion or a move the same index can
  // name another element, so a test that needs one particular element keeps its pointer.
  TRedirectedMember* At(std::uint32_t index) { return dynamic_cast<TRedirectedMember*>(target.GetByIndex(index)); }
  // The captions of the view, in view order.
  static std::vector<std::wstring> Captions(IMPRedirector& view) {
    std::vector<std::wstring> captions;
    for (std::int32_t i = 0; i < view.GetCount(); ++i) captions.push_back(view.GetItem(i)->GetName());
    return captions;
  }
  std::vector<std::wstring> TargetCaptions() {
    std::vector<std::wstring> captions;
    for (std::uint32_t i = 0; i < target.Size(); ++i) captions.push_back(At(i)->GetName());
    return captions;
  }
  // Declared first so that the framework is built before the vector and the owners and destroyed
  // after them.
  QrbTest::TFrameworkScope framework;
  TMPObjectVec target{&kMemberID, nullptr, 9, L"FaderCh", 0};
  TMPObject mixer0{nullptr, 0u, 0, 0};
  TMPObject mixer1{nullptr, 1u, 0, 0};
  std::uint32_t lastID = 0;
};

using Captions = std::vector<std::wstring>;

TEST(MixerRedirector, TheViewFollowsTheTargetAndItsMixerNumbersAtOnce) {
  ViewScope s({{0, L"A"}, {1, L"B"}, {0, L"C"}, {1, L"D"}});
  TMPObjRedir view0(&s.mixer0, 22, &s.target);
  TMPObjRedir view1(&s.mixer1, 22, &s.target);
  EXPECT_EQ(view1.GetMixerNumber(), 1);
  // The number comes from the owner, so setting it is refused and the view goes on reporting 1.
  EXPECT_FALSE(view1.SetMixerNumber(0));
  EXPECT_EQ(view1.GetMixerNumber(), 1);
  EXPECT_EQ(ViewScope::Captions(view0), (Captions{L"A", L"C"}));

  // A channel of mixer 0 given mixer 1 leaves view 0 and joins view 1 at its target place.
  s.At(2)->SetMixerNumber(1);
  EXPECT_EQ(ViewScope::Captions(view0), (Captions{L"A"}));
  EXPECT_EQ(ViewScope::Captions(view1), (Captions{L"B", L"C", L"D"}));

  // An element inserted into the target between two of mixer 1 shows between them.
  s.Add(1, L"E", 2);
  // The target now reads A, B, E, C, D. C was given mixer 1 above, so only A is left out and E
  // shows at view position 1.
  EXPECT_EQ(ViewScope::Captions(view1), (Captions{L"B", L"E", L"C", L"D"}));
  // 255 belongs to no mixer.
  s.At(0)->SetMixerNumber(VMIXER_NONE);
  // A was the last element of mixer 0 once C had left, so taking its number away empties the view.
  EXPECT_EQ(view0.GetCount(), 0);
}

TEST(MixerRedirector, PositionsIndexesAndListsAnswerAsTheViewStands) {
  // View of mixer 1 at target indexes 1, 4 and 7.
  ViewScope s({{0, L"a"}, {1, L"X"}, {0, L"b"}, {0, L"c"}, {1, L"Y"}, {0, L"d"}, {0, L"e"},
               {1, L"Z"}});
  TMPObjRedir view(&s.mixer1, 22, &s.target);
  struct Case {
    std::int32_t position;
    std::int32_t targetIndex;
    // Position 3 is one past the end and -1 lies before the start; both give target index -1 and a
    // null item.
    const wchar_t* caption;
  } cases[] = {{0, 1, L"X"}, {1, 4, L"Y"}, {2, 7, L"Z"}, {3, -1, nullptr}, {-1, -1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(view.GetTargetIndex(c.position), c.targetIndex);
    IQRBEditObject* item = view.GetItem(c.position);
    EXPECT_EQ(view.GetAt(c.position), item);
    if (!c.caption) {
      EXPECT_EQ(item, nullptr);
      continue;
    }
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetName(), c.caption);
    EXPECT_EQ(view.IndexOf(item), c.position);
  }
  // An element of another mixer is not in the view: 0, as for the first element.
  EXPECT_EQ(view.IndexOf(s.At(0)), 0);
  // IndexOf cannot tell an absent element from the first one; GetIndexOf can, since it answers -1.
  EXPECT_EQ(view.GetIndexOf(s.At(0)), -1);
  EXPECT_EQ(view.GetBlockObjectIntf2(), static_cast<IBlockObject*>(&s.target));

  TObjectsList list;
  view.FillList(&list);
  ASSERT_EQ(list.Count(), 3u);
  // The list values are element IDs, neither view positions nor target indexes. IDs start at 1, so
  // target indexes 1, 4 and 7 give 2, 5 and 8.
  const std::int32_t ids[] = {2, 5, 8};
  for (std::uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(list.GetItem(i).GetValue(), ids[i]);
    EXPECT_EQ(std::wstring(list.GetItem(i).GetCaption()), L"");
    EXPECT_EQ(list.GetItem(i).GetSubValue(), 0);
    EXPECT_EQ(list.GetItem(i).TryGetEditObject(), view.GetItem(static_cast<std::int32_t>(i)));
  }
  // A null list has to be accepted; the call passes by returning.
  view.FillList(nullptr);

  // Move(2, 0, 1) moves the target element at index 7 to index 1.
  EXPECT_TRUE(view.Move(2, 0, 1));
  // Z lands in front of X, and everything from X to Y shifts up by one, elements of mixer 0
  // included. The last two, d and e, keep their places.
  EXPECT_EQ(s.TargetCaptions(),
            (Captions{L"a", L"Z", L"X", L"b", L"c", L"Y", L"d", L"e"}));
  // A position outside the view moves nothing.
  for (const auto& [from, to] : {std::pair{3u, 0u}, {0u, 3u}, {0xFFFFFFFFu, 0u}}) {
    EXPECT_FALSE(view.Move(from, to, 1)) << from << " " << to;
  }
  EXPECT_EQ(s.TargetCaptions(),
            (Captions{L"a", L"Z", L"X", L"b", L"c", L"Y", L"d", L"e"}));
}

TEST(MixerRedirector, SortingIsStableByCodeUnitsAndLeavesOtherMixersInTheirOrder) {
  struct Case {
    int kind;
    Captions view;
    Captions target;
  } cases[] = {
      {2, {L"A", L"A", L"B"}, {L"B", L"x", L"A", L"y", L"A", L"z"}},
      {3, {L"B", L"A", L"A"}, {L"B", L"x", L"A", L"y", L"A", L"z"}},
      {0, {L"B", L"A", L"A"}, {L"B", L"x", L"A", L"y", L"A", L"z"}},
      {1, {L"B", L"A", L"A"}, {L"B", L"x", L"A", L"y", L"A", L"z"}},
      {4, {L"B", L"A", L"A"}, {L"B", L"x", L"A", L"y", L"A", L"z"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ViewScope s({{1, L"B"}, {0, L"x"}, {1, L"A"}, {0, L"y"}, {1, L"A"}, {0, L"z"}});
    // Two elements share the caption A, so captions alone cannot show stability. This pointer,
    // taken before the sort, identifies the one that must still come first.
    TRedirectedMember* firstA = s.At(2);
    TMPObjRedir view(&s.mixer1, 22, &s.target);
    view.Sort(c.kind);
    EXPECT_EQ(ViewScope::Captions(view), c.view);
    // Of the kinds tried, 2 alone reorders the view; 0, 1, 3 and 4 leave it as B, A, A.
    if (c.kind == 2) {
      EXPECT_EQ(view.GetItem(0), static_cast<IQRBEditObject*>(firstA));
    }
    std::vector<std::wstring> others;
    for (std::uint32_t i = 0; i < s.target.Size(); ++i)
      if (s.At(i)->GetMixerNumber() == 0) others.push_back(s.At(i)->GetName());
    EXPECT_EQ(others, (Captions{L"x", L"y", L"z"}));
  }
  // Code units, case-sensitive; a text before every longer one that begins with it.
  ViewScope s({{1, L"ab"}, {1, L"a"}, {1, L"B"}, {1, L"\u00e9"}});
  TMPObjRedir view(&s.mixer1, 22, &s.target);
  view.Sort(2);
  EXPECT_EQ(ViewScope::Captions(view), (Captions{L"B", L"a", L"ab", L"\u00e9"}));
}

TEST(MixerRedirector, WithoutAVectorTargetTheViewIsEmptyButTheItemIsTheTarget) {
  ViewScope s({});
  TMPObject notAVector(nullptr, 3u, 0, 0);
  TMPRedirector<IAudio> view(&s.mixer0, 20, &notAVector);
  EXPECT_EQ(view.GetCount(), 0);
  // With a target that is no vector the index is ignored, so even -1 yields the target itself
  // although the count is 0. Callers cannot take a non-null item as proof that a position exists.
  for (std::int32_t index : {0, 5, -1}) {
    EXPECT_EQ(view.GetItem(index), static_cast<IQRBEditObject*>(&notAVector));
  }
  EXPECT_EQ(view.IndexOf(&notAVector), 0);
  EXPECT_EQ(view.GetTargetIndex(2), 0);
  EXPECT_FALSE(view.Move(0, 1, 1));
  TObjectsList list;
  view.FillList(&list);
  EXPECT_EQ(list.Count(), 0u);
  // The target is a plain object that does not implement IAudio, so the typed access gives null
  // while the untyped item above still works.
  EXPECT_EQ(view.GetTypedTarget(), nullptr);
  EXPECT_TRUE(view.GetClassInfo()->GetClassID()->ToString() ==
              EmptyClassID.ToString());

  // With neither owner nor target the view still answers: a placeholder name that SetLabel cannot
  // change, VMIXER_NONE as its number and no mixer.
  TMPObjRedir none(nullptr, 1, nullptr);
  EXPECT_EQ(none.GetName(), L"const TQRBEditObjectIMPRD * - \"NO Mapped BO\"");
  EXPECT_FALSE(none.SetLabel(L"Other"));
  EXPECT_EQ(none.GetName(), L"const TQRBEditObjectIMPRD * - \"NO Mapped BO\"");
  EXPECT_EQ(none.GetMixerNumber(), VMIXER_NONE);
  EXPECT_EQ(none.GetVirtualMixer(), nullptr);
  EXPECT_TRUE(none.IsSameObject(&none));
  EXPECT_FALSE(none.IsSameObject(view.GetEditObject()));
}

TEST(MixerRedirector, ARealMixerShowsItsDevicesAudioSystemAndConsoleNets) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice(L"Hall");
  ASSERT_NE(device, nullptr);
  auto* mixer = dynamic_cast<TVirtualMixer*>(device->AddVirtualMixer());
  ASSERT_NE(mixer, nullptr) << "the device makes no real mixer";
  IMPRedirector* audio = mixer->GetAudioSystemRedirector();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(mixer->GetAudioSystem(), device->GetAudio());
  // The audio system behaves here like the non-vector target of the previous test: nothing to
  // count or list, yet it is the item at index 0 and at index 5.
  EXPECT_EQ(audio->GetCount(), 0);
  EXPECT_EQ(audio->GetItem(0), dynamic_cast<IQRBEditObject*>(device->GetAudio()->AsBO()));
  EXPECT_EQ(audio->GetItem(5), audio->GetItem(0));
  EXPECT_EQ(audio->IndexOf(mixer), 0);
  TObjectsList list;
  audio->FillList(&list);
  EXPECT_EQ(list.Count(), 0u);

  IMPRedirector* consoles = mixer->GetConsoleNets();
  auto* consoleNets = dynamic_cast<TRDConsoleNets*>(consoles);
  ASSERT_NE(consoleNets, nullptr);
  EXPECT_EQ(consoleNets->GetClassInfo()->GetClassID()->ToString(),
            L"{FA7719CC-5060-41EB-8B2C-323D4AADAD80}");
  // The redirector reports its class ID although the broker has no such class registered, so it
  // cannot be created through the broker by that ID.
  EXPECT_FALSE(GetQRBClassBroker()->IsRegistered(&CLSID_TRDConsoleNets));
  EXPECT_EQ(consoles->GetTarget(), static_cast<IBlockObject*>(device->GetConsoleNets()));
  const std::wstring caption = consoleNets->GetName();
  // The name is built from the target's class name, which is why SetLabel is refused below and the
  // caption stays the same.
  EXPECT_EQ(caption, L"const TQRBEditObjectIMPRD * - \"" +
                         consoles->GetTarget()->GetClassName() + L"\"");
  // Finding the text at position 0 is a prefix test, so the class name may carry more after it.
  EXPECT_EQ(consoles->GetTarget()->GetClassName().rfind(L"TConsoleNets", 0), 0u);
  EXPECT_FALSE(consoleNets->SetLabel(L"Desk"));
  EXPECT_EQ(consoleNets->GetName(), caption);
  EXPECT_EQ(consoleNets->GetVirtualMixer(), static_cast<IVirtualMixer*>(mixer));
  EXPECT_EQ(consoles->AsBO()->GetParent(), static_cast<IBlockObject*>(mixer));
  EXPECT_EQ(consoles->AsBO()->GetID(), 21u);
}

}  // namespace
