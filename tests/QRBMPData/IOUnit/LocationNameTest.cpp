// Location names of a project: their IDs, their block and what a delete leaves of the units that
// stood there.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "QRBData/IBString.h"
#include "QRBData/XMLFilter.h"
#include "QRBMPData/IOUnit/LocationName.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "support/DeviceFakes.h"
#include "support/ProjectFakes.h"
#include "support/TestObjects.h"

using namespace Bo_ns;
using namespace Mpd_ns;

namespace {

// The model's classes go in before the project's stand-in children, so that the project's
// location names are the real ones.
struct ModelClassesFirst {
  ModelClassesFirst() {
    RegisterMPTypes();
    RegisterMPMessages();
    TConstants::Instance().SetLines(TConstants::GetBuiltInText());
  }
  ~ModelClassesFirst() { UnregisterMPTypes(); }
};

struct LocationScope {
  QrbTest::TFrameworkScope framework;
  ModelClassesFirst model;
  QrbTest::ProjectChildrenScope children;
  QrbTest::DeviceFakeClasses fakes;
};

// The label is set after the insertion, so the new ID cannot depend on it. A failed insertion is
// handed on as null, and callers assert on the result before using it.
IMPObject* AddLocationName(TMPProject& project, const wchar_t* label) {
  IMPObject* name = project.GetLocationNames()->InsertNewObject(-1);
  if (name) name->AsPM()->SetPropertyText(L"Label", label);
  return name;
}

// Writes the object as XML and narrows it for searching. Starting at 2 skips the byte-order mark,
// and each step keeps the first byte of a pair: 53 00 becomes "S". Characters above 0xFF would
// lose their high byte, so use it for plain names only.
std::string LocationXML(IBlockObject* object) {
  Platform::MemoryStream stream;
  TXMLFilter(&stream, 0, nullptr).Write(L"QX9", object);
  std::string text;
  const auto& bytes = stream.Bytes();
  // UTF-16 with a byte-order mark: the low bytes are enough for these names.
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) text += static_cast<char>(bytes[i]);
  return text;
}

}  // namespace

TEST(LocationName, ANewNameTakesOneAboveTheHighestIDInUse) {
  LocationScope scope;
  QrbTest::TestDeviceProject sample;
  IMPObject* first = AddLocationName(sample.project, L"Studio A");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->AsBO()->GetID(), 1u);
  EXPECT_EQ(first->GetTypeName(), L"LOC");
  ASSERT_NE(AddLocationName(sample.project, L"Studio B"), nullptr);
  IMPObject* third = AddLocationName(sample.project, L"Studio C");
  ASSERT_NE(third, nullptr);
  // Leaves the IDs 1, 2 and 5. Counting the names would give 4 and filling the gap would give 3,
  // so the 6 expected next shows that the highest ID decides.
  third->AsBO()->SetID(5, 0);
  IMPObject* next = AddLocationName(sample.project, L"Hall");
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->AsBO()->GetID(), 6u);
  auto* providing = dynamic_cast<ILocationName*>(next);
  ASSERT_NE(providing, nullptr);
  IItemIDProvider* provider = providing->AsItemIDProviding()->GetItemIDProvider();
  ASSERT_NE(provider, nullptr);
  EXPECT_EQ(provider->GetID(), 6u);
}

TEST(LocationName, ItsBlockHoldsTheLabelAlone) {
  LocationScope scope;
  QrbTest::TestDeviceProject sample;
  IMPObject* name = AddLocationName(sample.project, L"Studio A");
  ASSERT_NE(name, nullptr);
  const std::string xml = LocationXML(name->AsBO());
  EXPECT_NE(xml.find("Values"), std::string::npos) << xml;
  EXPECT_NE(xml.find("Studio A"), std::string::npos) << xml;
  // In XML an ampersand starts an entity, so its absence shows that the label was written as plain
  // characters.
  EXPECT_EQ(xml.find("&"), std::string::npos) << xml;
}

TEST(LocationName, AnOldFilesNamesBecomeLocationNamesWithTheirIDs) {
  LocationScope scope;
  QrbTest::TestDeviceProject sample;
  auto& old = sample.project.GetOldLocationNames();
  // The old entries carry their ID in hexadecimal.
  for (const wchar_t* text : {L"5 Studio A", L"A Control room"}) {
    TIBString<std::uint32_t, 32> entry;
    entry.SetText(text);
    old.Insert(-1, &entry);
  }
  sample.project.ConvertLocationNames();
  std::vector<std::wstring> converted;
  for (std::uint32_t i = 0; i < sample.project.GetLocationNames()->Size(); ++i) {
    auto* name = dynamic_cast<IMPObject*>(sample.project.GetLocationNames()->GetByIndex(i));
    // A cast from null gives null, so this check also covers an entry that is no IMPObject and
    // makes the use of name below valid.
    ASSERT_NE(dynamic_cast<ILocationName*>(name), nullptr);
    // Joining ID and label lets one comparison check both, together with the order of the entries.
    converted.push_back(std::to_wstring(name->AsBO()->GetID()) + L":" +
                        name->AsPM()->GetPropertyText(L"Label", nullptr, L""));
  }
  EXPECT_EQ(converted, (std::vector<std::wstring>{L"5:Studio A", L"10:Control room"}));
  IMPObject* next = AddLocationName(sample.project, L"Foyer");
  ASSERT_NE(next, nullptr);
  // Converted IDs count as used: the highest is 10, so the next name gets 11.
  EXPECT_EQ(next->AsBO()->GetID(), 11u);
}
