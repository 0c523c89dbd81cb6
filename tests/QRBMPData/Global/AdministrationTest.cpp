// The user groups and the administration on the real classes over the sample database: the
// group list at the constants file's limit, never more than the eight IDs of its schema, the
// default labels and the stored form in every block format.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBMPData/Global/Administration.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPIDProvider.h"
#include "support/BlockFormats.h"
#include "support/SampleNetDevice.h"

using namespace Mpd_ns;
using QrbTest::BlockFormat;

namespace AdministrationCase {

// A null project, a project without global data and an administration of another class all give
// null, which each test asserts against before it goes on.
TAdministration* AdministrationOf(IMPProject* project) {
  IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  return global ? dynamic_cast<TAdministration*>(global->GetAdministration()) : nullptr;
}

// The index is the position in the list, not a block ID. Callers use the result unchecked, so it
// must be below the list's size.
IAuthGroup* GroupAt(TAdministration* admin, std::uint32_t index) {
  return dynamic_cast<IAuthGroup*>(admin->GetAuthGroups()->GetByIndex(index));
}

// Each group's position, block ID, item ID and label.
std::vector<std::wstring> Groups(TAdministration* admin) {
  // Putting all four values into one text lets a single vector comparison cover count, order,
  // numbers and labels. An unnamed first group reads "0 id 0 item 0 ''".
  std::vector<std::wstring> lines;
  Bo_ns::IBOBaseVector* groups = admin->GetAuthGroups();
  for (std::uint32_t i = 0; i < groups->Size(); ++i) {
    IAuthGroup* group = GroupAt(admin, i);
    // A group without a provider shows item 999, which matches no expected line, so the comparison
    // fails instead of the test crashing.
    Bo_ns::IItemIDProvider* provider = group->AsItemIDProviding()->GetItemIDProvider();
    lines.push_back(Platform::FormatW(L"%u id %u item %u '%s'", i, group->AsMPO()->AsBO()->GetID(),
                                      provider ? provider->GetID() : 999u,
                                      group->AsMPO()->AsEO()->GetName().c_str()));
  }
  return lines;
}

// Results below BF_FIRST_ERROR count as success. A failed write is reported but the bytes so far
// are still returned. Flags of 0 give the full stored form.
std::vector<std::uint8_t> Written(BlockFormat format, Bo_ns::IBlockObject* object,
                                  std::uint32_t flags = 0) {
  Platform::MemoryStream stream;
  EXPECT_LT(QrbTest::MakeBlockFilter(format, &stream, flags)->Write(L"QA9", object),
            Bo_ns::BF_FIRST_ERROR);
  return stream.Bytes();
}

// The format must be the one the bytes were written in; the block name is the same as in Written.
void ReadInto(BlockFormat format, const std::vector<std::uint8_t>& bytes,
              Bo_ns::IBlockObject* object) {
  Platform::MemoryStream stream(bytes);
  EXPECT_LT(QrbTest::MakeBlockFilter(format, &stream, 0)->Read(L"QA9", object),
            Bo_ns::BF_FIRST_ERROR);
}

// The constants file with another group limit, for the scope of the test.
struct GroupLimit {
  explicit GroupLimit(const wchar_t* line) {
    std::vector<std::wstring> lines = TConstants::GetBuiltInText();
    // The search from position 0 only accepts a line that starts with the key, and the "=" keeps
    // longer keys out. The whole line is replaced, so the caller passes key and value together.
    for (std::wstring& text : lines)
      if (text.rfind(L"MAX_AUTH_GROUPS=", 0) == 0) text = line;
    TConstants::Instance().SetLines(lines);
  }
  // Puts back the built-in text, not the text found at construction, so two limits must not be
  // nested. The constants are one shared instance, and a limit left behind would reach later
  // tests.
  ~GroupLimit() { TConstants::Instance().SetLines(TConstants::GetBuiltInText()); }
};

TEST(Administration, ANewProjectHasEightUnnamedGroupsInListOrderAndTheAnyUserProvider) {
  QrbTest::SampleNetDeviceScope scope;
  TAdministration* admin = AdministrationOf(scope.Project());
  ASSERT_NE(admin, nullptr);
  EXPECT_EQ(admin->AsMPO()->GetDescriptionText(), L"Administration");
  std::vector<std::wstring> expected;
  for (std::uint32_t i = 0; i < 8; ++i) expected.push_back(Platform::FormatW(L"%u id %u item %u ''", i, i, i));
  EXPECT_EQ(Groups(admin), expected);
  // A group counts as defined once it has a label: none does here, and group 3 does after
  // InitGroupLabels below.
  for (std::uint32_t i = 0; i < 8; ++i) EXPECT_FALSE(GroupAt(admin, i)->IsDefined()) << i;
  EXPECT_EQ(admin->GetDeviceUsers()->Size(), 0u);

  auto* any = dynamic_cast<TMPIDProvider*>(admin->GetAnyUserProvider());
  ASSERT_NE(any, nullptr);
  EXPECT_EQ(any->GetID(), ADMIN_ANY_USER_BLOCK_ID);
  EXPECT_EQ(any->GetLabel()->GetText(), L"Any User");
  ASSERT_NE(any->GetItemIDProvider(), nullptr);
  // The item ID 15 lies outside the groups' 0 to 7, so the any-user entry cannot be mistaken for a
  // group.
  EXPECT_EQ(any->GetItemIDProvider()->GetID(), 15u);

  admin->InitGroupLabels();
  EXPECT_EQ(admin->GetAuthGroupName(0), L"Group 1");
  EXPECT_EQ(admin->GetAuthGroupName(7), L"Group 8");
  EXPECT_TRUE(GroupAt(admin, 3)->IsDefined());
  // Index 8 is the first past the list. Such an index gets a fixed text rather than an error, up
  // to the largest 32-bit value.
  EXPECT_EQ(admin->GetAuthGroupName(8), L"Not logged in");
  EXPECT_EQ(admin->GetAuthGroupName(0xFFFFFFFF), L"Not logged in");
}

TEST(Administration, StoredGroupCountsAndLimitsAboveEightAllGiveEightGroups) {
  QrbTest::SampleNetDeviceScope scope;
  TAdministration* admin = AdministrationOf(scope.Project());
  ASSERT_NE(admin, nullptr);
  // The expected number of labels is the smaller of the stored count and eight: 10 stored keep 8,
  // 3 stored keep 3, and a limit of ten still keeps only 8.
  struct Row {
    std::uint32_t stored;
    const wchar_t* limit;
    std::uint32_t named;  // groups of the file that keep their labels
  } const rows[] = {
      {10, L"MAX_AUTH_GROUPS=8", 8},
      {3, L"MAX_AUTH_GROUPS=8", 3},
      {10, L"MAX_AUTH_GROUPS=10", 8},
  };
  for (const Row& row : rows) {
    for (BlockFormat format : QrbTest::kBlockFormats) {
      SCOPED_TRACE(Platform::ToUtf8(Platform::FormatW(L"%u stored, %s, format %d", row.stored,
                                                      row.limit, static_cast<int>(format))));
      // Made before the write and held until the end of the round, so writing, initialising and
      // reading all run under the row's limit.
      GroupLimit limit(row.limit);
      // Resizing the list directly is not held to the limit, which is how a stored form with ten
      // groups can be made.
      admin->GetAuthGroups()->Resize(row.stored);
      for (std::uint32_t i = 0; i < row.stored; ++i)
        GroupAt(admin, i)->AsMPO()->AsEO()->SetLabel(Platform::FormatW(L"Stored %u", i));
      const std::vector<std::uint8_t> bytes = Written(format, admin);
      // Initialising between write and read makes the read start from a regular list instead of
      // the resized one.
      admin->Init();
      ReadInto(format, bytes, admin);
      std::vector<std::wstring> expected;
      // With 3 stored, positions 0 to 2 read "Stored 0" to "Stored 2" and 3 to 7 stay empty; with
      // 10, "Stored 8" and "Stored 9" are dropped. The inner text is a temporary that lives until
      // the outer call has used it.
      for (std::uint32_t i = 0; i < 8; ++i)
        expected.push_back(Platform::FormatW(L"%u id %u item %u '%s'", i, i, i,
                                             i < row.named ? Platform::FormatW(L"Stored %u", i).c_str()
                                                           : L""));
      EXPECT_EQ(Groups(admin), expected);
    }
  }
  // Initialising under a limit of ten makes eight as well.
  GroupLimit ten(L"MAX_AUTH_GROUPS=10");
  // The list is emptied first so that Init has to create the groups; eight left from the loop
  // would prove nothing.
  admin->GetAuthGroups()->Resize(0);
  admin->Init();
  EXPECT_EQ(admin->GetAuthGroups()->Size(), 8u);
  EXPECT_EQ(admin->GetAuthGroupLimit(), 8u);
}

// A stored list of more groups than the limit, cut anywhere: however the read ends, the list
// holds the limit's eight groups.
TEST(Administration, AReadThatFailsOnTheWayStillLeavesEightGroups) {
  QrbTest::SampleNetDeviceScope scope;
  TAdministration* admin = AdministrationOf(scope.Project());
  ASSERT_NE(admin, nullptr);
  admin->GetAuthGroups()->Resize(12);
  for (BlockFormat format : QrbTest::kBlockFormats) {
    const std::vector<std::uint8_t> bytes = Written(format, admin);
    int failed = 0;
    // Starts at a third of the bytes and stays below the full size, so no round reads the complete
    // form. 400 bytes give a step of 11 and 25 cuts from 133 to 397. The added 1 keeps the loop
    // moving when there are fewer than 40 bytes.
    for (std::size_t cut = bytes.size() / 3; cut < bytes.size(); cut += 1 + bytes.size() / 40) {
      SCOPED_TRACE(Platform::ToUtf8(Platform::FormatW(L"format %d, cut at %u of %u",
                                                      static_cast<int>(format),
                                                      static_cast<unsigned>(cut),
                                                      static_cast<unsigned>(bytes.size()))));
      admin->Init();
      Platform::MemoryStream stream(
          std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
      // An error is counted rather than demanded at each cut, while the size check below applies
      // whether or not the read failed.
      if (QrbTest::MakeBlockFilter(format, &stream, 0)->Read(L"QA9", admin) >=
          Bo_ns::BF_FIRST_ERROR)
        ++failed;
      EXPECT_EQ(admin->GetAuthGroups()->Size(), 8u);
    }
    // Without at least one failed read the loop would not have tested the error path in this
    // format.
    EXPECT_GT(failed, 0) << "format " << static_cast<int>(format);
  }
}

TEST(Administration, TheStoredFormIsAnEmptyValuesGroupThenTheListsAndAGroupOnlyItsLabel) {
  QrbTest::SampleNetDeviceScope scope;
  TAdministration* admin = AdministrationOf(scope.Project());
  ASSERT_NE(admin, nullptr);
  admin->InitGroupLabels();
  const std::vector<std::uint8_t> xml = Written(BlockFormat::XML, admin);
  // The XML form is written as UTF-16LE, so the bytes are decoded before names are searched in
  // them.
  const std::wstring text = Platform::FromUtf16LE(xml.data(), xml.size());
  const std::size_t groups = text.find(L"AuthGroups");
  const std::size_t users = text.find(L"DeviceUsers");
  ASSERT_NE(groups, std::wstring::npos) << Platform::ToUtf8(text);
  EXPECT_LT(groups, users);
  EXPECT_NE(text.find(L"ObjectLabel"), std::wstring::npos);
  EXPECT_NE(text.find(L"Group 8"), std::wstring::npos);
  EXPECT_EQ(text.find(L"Any User"), std::wstring::npos) << "the provider is never streamed";

  // Under mode 0x800 only the empty values group goes out, whatever the lists hold.
  const std::vector<std::uint8_t> valuesOnly =
      Written(BlockFormat::Binary32, admin, Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN);
  // The full form must be more than 64 bytes longer, that is over eight bytes for each of the
  // eight groups.
  EXPECT_LT(valuesOnly.size() + 8 * 8, Written(BlockFormat::Binary32, admin).size());
  admin->GetAuthGroups()->Resize(0);
  // The same bytes with an empty list as with eight named groups show that nothing of the list
  // reaches this form.
  EXPECT_EQ(Written(BlockFormat::Binary32, admin, Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN), valuesOnly);
}

}  // namespace AdministrationCase
