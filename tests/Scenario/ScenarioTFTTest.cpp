// The TFT scheme of a real device in the running data side: container types, views with
// elements, a click order, flexible key positions and renamed days are each one undo step, and
// the scheme comes back from the saved project in every format as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/TFTView/TFTContainerType.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTFlexKeyPos.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

// A namespace of its own: the scenario's test files are compiled together.
namespace scenario_tft {

using namespace Mpd_ns;
using Bo_ns::IBOBaseVector;
using Bo_ns::IBlockObject;

constexpr std::uint32_t kAIO8 = 1101;
constexpr std::uint32_t kFader4 = 2101;

// Only the device at index 0 counts. A null project, a first item that is no IBaseDevice or a
// scheme of another type gives null, as a failed cast does. The edits below call this afresh in
// each lambda, so no scheme pointer is held from one edit to the next.
TTFTScheme* SchemeOf(IMPProject* project) {
  auto* device = project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0))
                         : nullptr;
  return device ? dynamic_cast<TTFTScheme*>(device->GetTFTScheme()) : nullptr;
}

// The index is the view's position in the scheme's list, not its block ID. Null comes back without
// a scheme or when the item is no TTFTView.
TTFTView* ViewAt(IMPProject* project, std::uint32_t index) {
  TTFTScheme* scheme = SchemeOf(project);
  return scheme ? dynamic_cast<TTFTView*>(scheme->GetViews()->GetByIndex(index)) : nullptr;
}

// The scheme of the project's first device, one line per item. A JSON document keeps no block
// IDs, and it names the element types, container types and intentions by their items' texts,
// which its reader leaves unresolved: those are compared in the binary file only.
std::wstring TFTRecord(IMPProject* project, bool blockIDs) {
  // One flag has two effects. Where IDs are missing, list positions stand in for them; where
  // references are unresolved, the values that depend on them are written as 0 or replaced by
  // plain geometry. Both sides of a comparison must therefore be recorded with the same flag.
  const bool references = blockIDs;
  TTFTScheme* scheme = SchemeOf(project);
  // A project without a scheme still yields a text, so a comparison with a real record fails with
  // something readable.
  if (!scheme) return L"no scheme\n";
  std::wstring text;
  // A space follows every name, the last one too, so the line ends in "Sab \n" and the expected
  // text in the test has to contain that space.
  for (const wchar_t* day : {L"sun", L"mon", L"tue", L"wed", L"thu", L"fri", L"sat"})
    text += scheme->GetPropertyText(day, nullptr, L"?") + L" ";
  text += L"\n";
  IBOBaseVector* types = scheme->GetContainerTypes();
  for (std::uint32_t i = 0; i < types->Size(); ++i) {
    auto* type = dynamic_cast<TTFTContainerType*>(types->GetByIndex(i));
    // Label, width and height are written in both modes; the ID gives way to the position and the
    // intention to 0 when there are no block IDs.
    text += Platform::FormatW(L"type %u intention %u %s %u x %u\n", blockIDs ? type->GetID() : i,
                              references ? type->GetPropertyUInt8(L"Intention") : 0u,
                              type->GetPropertyText(L"Label", nullptr, L"").c_str(),
                              type->GetPropertyUInt8(L"Width"), type->GetPropertyUInt8(L"Height"));
  }
  IBOBaseVector* views = scheme->GetViews();
  for (std::uint32_t i = 0; i < views->Size(); ++i) {
    auto* view = dynamic_cast<TTFTView*>(views->GetByIndex(i));
    // Width and height count as references because a view takes them from its container type: the
    // strip view is never given a size, yet it is expected to read 60 x 40, the size set on type
    // 1. The count is written beside the order itself, so a disagreement between the two would
    // show.
    text += Platform::FormatW(L"view %u %s type %u group %u %d x %d clicks %d:",
                              blockIDs ? view->GetID() : i, view->GetName().c_str(),
                              references ? view->GetViewType() : 0u,
                              view->GetPropertyUInt8(L"GroupID"), references ? view->GetWidth() : 0,
                              references ? view->GetHeight() : 0,
                              static_cast<int>(view->GetClickCount()));
    // The values stand in click order, not in list order, and correspond to element positions:
    // toggling element 2 and then element 0 gives "2 0".
    for (std::uint32_t c = 0; c < view->GetClickOrder().Size(); ++c)
      text += Platform::FormatW(L" %u", view->GetClickOrder().GetValueAt(c));
    text += L"\n";
    IBOBaseVector* controls = view->GetControls();
    for (std::uint32_t e = 0; e < controls->Size(); ++e) {
      auto* control = dynamic_cast<TTFTControl*>(controls->GetByIndex(e));
      const TTFTRect rect = control->GetRect(2);
      // With references the line holds the ID, type, type name and size text. Without them it
      // holds the position in the list and the four edges of the rectangle, so the geometry is
      // still compared when the type can't be.
      text += references
                  ? Platform::FormatW(L"  element %u type %u %s [%s]\n", control->GetID(),
                                      control->GetElemType(), control->GetTypeName().c_str(),
                                      control->GetPropertyText(L"SizeInfo", nullptr, L"").c_str())
                  : Platform::FormatW(L"  element %u at %d %d %d %d\n", e, rect.left, rect.top,
                                      rect.right, rect.bottom);
    }
    // The positions follow the elements of the same view, so a position that ended up in another
    // view changes the record.
    IBOBaseVector* positions = view->GetFlexKeyPosInfos();
    for (std::uint32_t p = 0; p < positions->Size(); ++p) {
      auto* position = dynamic_cast<TTFTFlexKeyPosInfo*>(positions->GetByIndex(p));
      text += Platform::FormatW(L"  position %u sub %u\n", blockIDs ? position->GetID() : p,
                                position->GetPropertyUInt16(L"FlexKeySubIdx"));
    }
  }
  return text;
}

// Turns a corner and a size into the edges that TTFTRect holds: Rect(10, 20, 30, 20) becomes left
// 10, top 20, right 40, bottom 40.
TTFTRect Rect(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  return TTFTRect{left, top, left + width, top + height};
}

TEST(ScenarioTFT, TheSchemeOfARealDeviceIsEditedUndoneAndComesBackFromTheSavedProject) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kAIO8, 10), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFader4, 21), nullptr);
  ASSERT_NE(SchemeOf(build.Project()), nullptr);

  // "SAT" is set in capitals while TFTRecord reads "sat", so the expected "Sab" also holds
  // property names to matching without regard to case. The result 1 is required of both calls, so
  // a name that was not taken fails the edit.
  EXPECT_TRUE(build.Edit(L"Rename the days", [&] {
    TTFTScheme* scheme = SchemeOf(build.Project());
    return scheme->SetPropertyText(L"sun", L"Dom") == 1 && scheme->SetPropertyText(L"SAT", L"Sab") == 1;
  }));
  EXPECT_TRUE(build.Edit(L"Add container types", [&] {
    TTFTScheme* scheme = SchemeOf(build.Project());
    // The list is saved before the first type is added: the undo step must hold it without the new
    // types. The label and size set afterwards belong to a type inside that list, so they need no
    // save of their own.
    build.Project()->GetUndoManager()->SaveObject(
        dynamic_cast<Bo_ns::IBlockObject*>(scheme->GetContainerTypes()), L"Add container types",
        L"", L"");
    auto* strip =
        dynamic_cast<TTFTContainerType*>(scheme->FindOrAddContainerType(1, TCIT_FADER, false));
    auto* centre =
        dynamic_cast<TTFTContainerType*>(scheme->FindOrAddContainerType(2, TCIT_CENTRAL, false));
    return strip && centre && strip->SetPropertyText(L"Label", L"Strip") == 1 &&
           strip->SetPropertyUInt8(L"Width", 60) == 1 && strip->SetPropertyUInt8(L"Height", 40) == 1;
  }));
  // The views land at positions 0, 1 and 2 in the order of the labels, and the later edits rely on
  // that. Only the strip view is given a type, which must exist by now, so this edit follows the
  // one for container types; "Meters" is expected to keep type 255.
  EXPECT_TRUE(build.Edit(L"Add TFT views", [&] {
    TTFTScheme* scheme = SchemeOf(build.Project());
    for (const wchar_t* label : {L"Free", L"Strip view", L"Meters"}) {
      ITFTView* view = scheme->AddView();
      if (!view || !view->AsMPO()->AsEO()->SetLabel(label)) return false;
    }
    return ViewAt(build.Project(), 1)->SetPropertyUInt8(L"viewtype", 1) == 1 &&
           ViewAt(build.Project(), 2)->SetPropertyUInt8(L"GroupID", 2) == 1;
  }));
  // The last argument -1 appends, so the elements of the free view get positions 0, 1 and 2 in the
  // order of these calls. The click order edit picks them by those positions.
  EXPECT_TRUE(build.Edit(L"Add TFT elements", [&] {
    TTFTView* free = ViewAt(build.Project(), 0);
    TTFTView* strip = ViewAt(build.Project(), 1);
    return free && strip && free->AddControl(TFT_ELEM_BUTTON, Rect(0, 0, 20, 10), -1) &&
           free->AddControl(TFT_ELEM_PICTURE, Rect(10, 20, 30, 20), -1) &&
           free->AddControl(3, Rect(50, 10, 40, 40), -1) &&
           strip->AddControl(TFT_ELEM_BUTTON, Rect(2, 2, 20, 10), -1);
  }));
  EXPECT_TRUE(build.Edit(L"Set the click order", [&] {
    TTFTView* free = ViewAt(build.Project(), 0);
    // Saving the view once ahead of both toggles makes them a single step. Neither element is in
    // the order yet, so each toggle adds one at the end; taking 2 before 0 gives an order that
    // sorting by position would not.
    build.Project()->GetUndoManager()->SaveObject(free, L"Set the click order", L"", L"");
    IBOBaseVector* controls = free->GetControls();
    return free->ToggleClickOrder(dynamic_cast<ITFTControl*>(controls->GetByIndex(2))) &&
           free->ToggleClickOrder(dynamic_cast<ITFTControl*>(controls->GetByIndex(0)));
  }));
  EXPECT_TRUE(build.Edit(L"Add flexible key positions", [&] {
    TTFTView* free = ViewAt(build.Project(), 0);
    // InsertNewObject is called on the concrete vector type, hence the cast; the same pointer is
    // saved first, while the list is still without the two new positions.
    auto* positions = dynamic_cast<TMPObjectVec*>(free->GetFlexKeyPosInfos());
    build.Project()->GetUndoManager()->SaveObject(positions, L"Add flexible key positions", L"",
                                                  L"");
    return positions->InsertNewObject(-1) && positions->InsertNewObject(-1);
  }));
  EXPECT_TRUE(build.Edit(L"Delete Flexible Key Pos Info", [&] {
    TTFTView* free = ViewAt(build.Project(), 0);
    // Deletion goes by block ID, not by index, so the ID is read from the first item. One of the
    // two positions remains, and the binary file has to bring it back with its own ID.
    IBlockObject* first = free->GetFlexKeyPosInfos()->GetByIndex(0);
    return first && free->DeleteFlexKeyPosInfo(first->GetID());
  }));
  // A fatal assertion inside a called function leaves only that function, so the test has to stop
  // here itself before it reads a half-built scheme. A failed EXPECT_TRUE does not stop it.
  if (HasFatalFailure()) return;

  const std::wstring record = TFTRecord(build.Project(), true);
  // Each fragment pins the result of an edit and leaves out IDs that don't matter to it. The size
  // text belongs to the picture placed with Rect(10, 20, 30, 20): 30 x 20 units appear as 150 x
  // 100 px, five pixels to a unit.
  for (const wchar_t* line :
       {L"Dom Mon Tue Wed Thu Fri Sab \n", L" Strip 60 x 40\n", L" Strip view type 1 group 0 60 x 40",
        L" clicks 2: 2 0\n", L"Position: 10 x 20, Size: 30 x 20(150 x 100 px)]\n",
        L" Meters type 255 group 2 "})
    EXPECT_NE(record.find(line), std::wstring::npos) << Platform::ToUtf8(line) << "\n"
                                                     << Platform::ToUtf8(record);
  // The record function is passed rather than the finished text, because the opened project must
  // be recorded anew and the blockIDs argument decides what can be compared.
  app.ExpectTheSameAfterSaveAndOpen(*manager, "TFT", &TFTRecord);
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

// Every element of the scheme with the addresses it drives: a button's first logic address, an
// up/down element's first pot address and whether it has its pot, a container's combined ID (a
// JSON document keeps no block IDs: the pots and containers go by them).
std::wstring TFTAddressRecord(IMPProject* project, bool blockIDs) {
  TTFTScheme* scheme = SchemeOf(project);
  // The device is needed besides its scheme, since pots are looked up on the device.
  auto* device =
      project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  if (!scheme) return L"no scheme\n";
  std::wstring text;
  IBOBaseVector* views = scheme->GetViews();
  for (std::uint32_t v = 0; v < views->Size(); ++v) {
    auto* view = dynamic_cast<TTFTView*>(views->GetByIndex(v));
    IBOBaseVector* controls = view->GetControls();
    for (std::uint32_t e = 0; e < controls->Size(); ++e) {
      auto* control = dynamic_cast<TTFTControl*>(controls->GetByIndex(e));
      text += Platform::FormatW(L"view %u element %u type %u", v, e, control->GetElemType());
      // An element shows an address only if it offers the matching property object; for the others
      // the cast gives null and that part of the line is left out.
      if (auto* lpid = dynamic_cast<ILogicProviderID*>(control->GetPropertyObject(L"LPID")))
        text += Platform::FormatW(L" logic %u", lpid->GetFirstAddress());
      // The first pot address serves as the ID of the pot on the device. The address is written in
      // both modes, but the lookup is made only with block IDs.
      if (auto* pots = dynamic_cast<IPotProviderID*>(control->GetPropertyObject(L"PotProviderID")))
        text += Platform::FormatW(L" pot %u%s", pots->GetFirstAddress(),
                                  blockIDs && device && device->GetPotByID(pots->GetFirstAddress())
                                      ? L" with its pot"
                                      : L"");
      if (blockIDs)
        if (auto* provider = dynamic_cast<Bo_ns::IItemIDProvider*>(
                control->GetPropertyObject(L"ContainerIDProvider")))
          text += Platform::FormatW(L" container %08X", provider->GetID());
      // The line break directly after the last part matters to the test, which searches for " with
      // its pot\n".
      text += L"\n";
    }
  }
  return text;
}

TEST(ScenarioTFT, CopiedElementsAndACopiedViewDriveAddressesOfTheirOwnAlsoAfterTheOpen) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(SchemeOf(build.Project()), nullptr);

  EXPECT_TRUE(build.Edit(L"Add a view with a button, an up/down element and a container", [&] {
    TTFTScheme* scheme = SchemeOf(build.Project());
    // The whole device list is saved, not just the views, because an up/down element brings a pot
    // that belongs to the device and the undo step has to cover both.
    build.Project()->GetUndoManager()->SaveObject(build.Project()->GetNetDevices(), L"Add",
                                                  L"TFTView", L"");
    ITFTView* view = scheme->AddView();
    if (!view || !view->AsMPO()->AsEO()->SetLabel(L"Keys")) return false;
    // The up/down element goes in first and so takes position 0, the button 1 and the container 2;
    // the next edit fetches them by these positions.
    auto* updown = dynamic_cast<TTFTControl*>(
        ViewAt(build.Project(), 0)->AddControl(TFT_ELEM_UPDOWN, Rect(40, 0, 20, 10), -1));
    auto* pots = updown ? dynamic_cast<IPotProviderID*>(updown->GetPropertyObject(L"PotProviderID"))
                        : nullptr;
    // An address range of 0 is raised to 1 before the first address is read, as the edit only
    // succeeds with an address other than 0.
    if (pots && pots->GetAddrRange() == 0) pots->SetAddrRange(1);
    return ViewAt(build.Project(), 0)->AddControl(TFT_ELEM_BUTTON, Rect(0, 0, 20, 10), -1) &&
           pots && pots->GetFirstAddress() != 0 &&
           ViewAt(build.Project(), 0)->AddControl(TFT_ELEM_CONTAINER, Rect(0, 40, 40, 40), -1);
  }));
  EXPECT_TRUE(build.Edit(L"Paste a copy of the button and of the up/down element", [&] {
    TTFTView* view = ViewAt(build.Project(), 0);
    build.Project()->GetUndoManager()->SaveObject(build.Project()->GetNetDevices(), L"Paste",
                                                  L"TFTControl", L"");
    auto* button = dynamic_cast<TTFTControl*>(view->GetControls()->GetByIndex(1));
    auto* updown = dynamic_cast<TTFTControl*>(view->GetControls()->GetByIndex(0));
    // A copy starts as a new element of the same type and then takes over the source's content.
    // The copies take positions 3 and 4, so "view 0 element 4" in the checks below is the pasted
    // up/down element.
    auto* buttonCopy =
        dynamic_cast<TTFTControl*>(view->AddControl(TFT_ELEM_BUTTON, Rect(0, 20, 5, 5), -1));
    auto* updownCopy =
        dynamic_cast<TTFTControl*>(view->AddControl(TFT_ELEM_UPDOWN, Rect(70, 20, 20, 10), -1));
    return button && updown && buttonCopy && updownCopy && buttonCopy->AssignFrom(button) &&
           updownCopy->AssignFrom(updown);
  }));
  EXPECT_TRUE(build.Edit(L"Copy the view", [&] {
    TTFTScheme* scheme = SchemeOf(build.Project());
    build.Project()->GetUndoManager()->SaveObject(build.Project()->GetNetDevices(), L"Copy",
                                                  L"TFTView", L"");
    ITFTView* copy = scheme->AddView();
    auto* target = dynamic_cast<TTFTView*>(copy);
    // The five elements of view 0 are copied in one call. Two buttons, two up/down elements and
    // one container in each of two views give the expected totals of 4, 4 and 2.
    return target && target->SetLabel(L"Copy") && target->AssignFrom(ViewAt(build.Project(), 0));
  }));
  if (HasFatalFailure()) return;

  const std::wstring record = TFTAddressRecord(build.Project(), true);
  // Every check that fails from here to the end of the test prints the record with it.
  SCOPED_TRACE(Platform::ToUtf8(record));
  // Four buttons, four up/down elements, two containers, each with addresses of its own.
  std::vector<unsigned long> logic, pots, containers;
  // Reads the number after each occurrence of the key; wcstoul stops at the next space or line
  // break, so " logic 12\n" gives 12. The trailing space in " pot " keeps the closing " with its
  // pot\n" from counting as another address. Container IDs are written in hexadecimal and need
  // base 16.
  auto collect = [&](const std::wstring& key, std::vector<unsigned long>& into, int base) {
    for (std::size_t at = record.find(key); at != std::wstring::npos; at = record.find(key, at + 1))
      into.push_back(std::wcstoul(record.c_str() + at + key.size(), nullptr, base));
  };
  collect(L" logic ", logic, 10);
  collect(L" pot ", pots, 10);
  collect(L" container ", containers, 16);
  for (auto* list : {&logic, &pots, &containers}) {
    // adjacent_find sees only equal neighbours, so a sorted copy is needed to find all duplicates.
    // Uniqueness is required within each kind of address, not between kinds, and a 0 counts as no
    // address.
    std::vector<unsigned long> sorted = *list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_EQ(std::count(sorted.begin(), sorted.end(), 0ul), 0);
  }

  // An empty list would pass the checks for duplicates and zeros, so the counts are what shows
  // that every element was recorded with its address.
  EXPECT_EQ(logic.size(), 4u);
  EXPECT_EQ(pots.size(), 4u);
  EXPECT_EQ(containers.size(), 2u);
  // Numbers are written without leading zeros, so this text can only come from an element whose
  // type is exactly 0.
  EXPECT_EQ(record.find(L" type 0"), std::wstring::npos) << "every copy keeps its type";
  // The pasted up/down element made its pot again.
  EXPECT_NE(record.find(L"view 0 element 4 type 14 pot "), std::wstring::npos);
  EXPECT_NE(record.substr(record.find(L"view 0 element 4 ")).find(L" with its pot\n"),
            std::wstring::npos);
  // Without block IDs the comparison still covers element types, logic addresses and pot
  // addresses; whether a pot exists and the container IDs are compared only with them.
  app.ExpectTheSameAfterSaveAndOpen(*manager, "TFTCopies", &TFTAddressRecord);
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

}  // namespace scenario_tft
