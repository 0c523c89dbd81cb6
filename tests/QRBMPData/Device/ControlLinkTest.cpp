/*
 * Exercises a control link and its list of remote conditions through the property interface, with
 * no device or project around them. A small helper fills a link with conditions, and further
 * helpers read an address back as text or turn the whole link into XML text. The tests then check
 * address conversion in both directions, assignment from one link to another, and XML with and
 * without the conditions. Each test opens a scope first, because the objects depend on the class
 * registration it holds.
 */
#include <gtest/gtest.h>

#include <string>

#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/XMLFilter.h"
#include "QRBMPData/Device/ControlLink.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "support/TestObjects.h"

using namespace Bo_ns;
using namespace Mpd_ns;

namespace {

// The framework member is built before the constructor body runs and destroyed after the
// destructor body, so the types are registered and unregistered while the framework exists.
struct LinkScope {
  LinkScope() { RegisterMPTypes(); }
  ~LinkScope() { UnregisterMPTypes(); }
  QrbTest::TFrameworkScope framework;
};

// The ID is taken from the list size after the insertion, so the conditions of an empty link get
// 1, 2, 3 in turn. The returned pointer still belongs to the link's list.
TControlLinkCondition* AddCondition(TControlLink& link, std::uint32_t address, int module) {
  auto* condition = dynamic_cast<TControlLinkCondition*>(link.GetConditions()->InsertNewObject(-1));
  condition->SetID(link.GetConditions()->Size(), 0);
  condition->SetPropertyUInt32(L"RemoteAddress", address);
  condition->SetPropertyInt32(L"RemoteModuleID", module);
  return condition;
}

std::wstring Address(TControlLinkCondition* condition) {
  return condition->GetPropertyText(L"RemoteAddress", nullptr, L"");
}

// Skips the first two bytes of the stream and decodes the rest as UTF-16LE, so that the tests can
// search plain UTF-8. A stream shorter than two bytes gives an empty string instead of an
// underflowing length.
std::string XMLOf(TControlLink& link, std::uint32_t flags) {
  Platform::MemoryStream stream;
  TXMLFilter(&stream, flags, nullptr).Write(L"CTL", &link);
  const auto& bytes = stream.Bytes();
  return bytes.size() < 2
             ? std::string()
             : Platform::ToUtf8(Platform::FromUtf16LE(bytes.data() + 2, bytes.size() - 2));
}

}  // namespace

TEST(ControlLink, RemoteAddressesReadHighestByteFirst) {
  LinkScope scope;
  TControlLink link(nullptr);
  // Byte by byte, C0 is 192, A8 is 168, 00 is 0 and 0A is 10.
  TControlLinkCondition* condition = AddCondition(link, 0xC0A8000A, 3);
  EXPECT_EQ(Address(condition), L"192.168.0.10");
  EXPECT_EQ(condition->SetPropertyText(L"RemoteAddress", L"10.0.1.254"), 1);
  EXPECT_EQ(condition->GetPropertyUInt32(L"RemoteAddress", false), 0x0A0001FEu);
  // Three parts, a part above 255, letters, and a trailing character: each is refused and leaves
  // the address set before the loop.
  for (const wchar_t* bad : {L"10.0.1", L"10.0.1.256", L"a.b.c.d", L"1.2.3.4x"}) {
    condition->SetPropertyText(L"RemoteAddress", bad);
    EXPECT_EQ(condition->GetPropertyUInt32(L"RemoteAddress", false), 0x0A0001FEu) << bad;
  }
  // Without a "RemoteIP" the description ends in the point.
  link.SetPropertyText(L"Label", L"Link");
  EXPECT_EQ(condition->GetDescription(0), link.GetDescription(0) + L".");
}

TEST(ControlLink, ACopyHoldsTheSourcesConditionsOnce) {
  LinkScope scope;
  TControlLink source(nullptr);
  source.SetPropertyText(L"Label", L"ToStage");
  source.SetPropertyInt32(L"LocalModuleID", 12);
  AddCondition(source, 0xC0A8000A, 1);
  AddCondition(source, 0xC0A8000B, 2);
  AddCondition(source, 0x0A000001, 3);
  TControlLink copy(nullptr);
  // The target starts with a condition of its own, so a count of 3 shows that assignment replaces
  // the list; appending would give 4.
  AddCondition(copy, 0x01020304, 9);
  // The second round assigns over an already equal copy, which would reach 6 if the conditions
  // piled up.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(copy.AssignFrom(&source));
    EXPECT_EQ(copy.GetPropertyText(L"Label", nullptr, L""), L"ToStage");
    EXPECT_EQ(copy.GetPropertyInt32(L"LocalModuleID", false), 12);
    ASSERT_EQ(copy.GetConditions()->Size(), 3u) << round;
    for (std::uint32_t i = 0; i < 3; ++i) {
      auto* from = dynamic_cast<TControlLinkCondition*>(source.GetConditions()->GetByIndex(i));
      auto* to = dynamic_cast<TControlLinkCondition*>(copy.GetConditions()->GetByIndex(i));
      EXPECT_EQ(Address(to), Address(from)) << i;
      EXPECT_EQ(to->GetPropertyInt32(L"RemoteModuleID", false),
                from->GetPropertyInt32(L"RemoteModuleID", false));
    }
  }
  // A copy onto itself changes nothing.
  EXPECT_FALSE(source.AssignFrom(&source));
  EXPECT_EQ(source.GetConditions()->Size(), 3u);
}

TEST(ControlLink, ModeSkipNamedChildrenKeepsTheConditionsOut) {
  LinkScope scope;
  TControlLink link(nullptr);
  link.SetPropertyInt32(L"LocalModuleID", 5);
  AddCondition(link, 0xC0A8000A, 1);
  const std::string full = XMLOf(link, 0);
  // The flag drops the child list but keeps the link's own values, which appear under upper-case
  // names.
  const std::string values = XMLOf(link, BF_MODE_SKIP_NAMED_CHILDREN);
  EXPECT_NE(full.find("Conditions"), std::string::npos) << full;
  EXPECT_EQ(values.find("Conditions"), std::string::npos) << values;
  EXPECT_NE(values.find("LOCALMODULEID"), std::string::npos) << values;

  Platform::MemoryStream stream;
  TXMLFilter(&stream, 0, nullptr).Write(L"CTL", &link);
  // Writing leaves the position behind the data, so it goes back to the start before the same
  // stream is read.
  stream.SetPosition(0);
  TControlLink read(nullptr);
  // Results below BF_FIRST_ERROR count as success, so the check does not ask for one exact code.
  ASSERT_LT(TXMLFilter(&stream, 0, nullptr).Read(L"CTL", &read), BF_FIRST_ERROR);
  EXPECT_EQ(read.GetPropertyInt32(L"LocalModuleID", false), 5);
  ASSERT_EQ(read.GetConditions()->Size(), 1u);
  EXPECT_EQ(Address(dynamic_cast<TControlLinkCondition*>(read.GetConditions()->GetByIndex(0))),
            L"192.168.0.10");
}
