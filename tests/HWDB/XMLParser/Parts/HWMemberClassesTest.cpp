// The member classes are created by their class IDs, and the elements that belong inside a
// signal or a display are refused elsewhere.
#include <gtest/gtest.h>

#include <fstream>

#include "HWDB/XMLParser/MemberTestSupport.h"
#include "HWDB/XMLParser/Parts/HWChannel.h"
#include "HWDB/XMLParser/Parts/HWDisplayLine.h"
#include "HWDB/XMLParser/Parts/HWLogic.h"
#include "support/LogCapture.h"

using namespace Hwinfo_ns;

namespace {

TEST(HWMemberClasses, TheBrokerCreatesEachClass) {
  QrbTest::MemberScope scope;
  // Pairs each class ID with the qualified name that the created object must report, so an ID that
  // led to the wrong class would be noticed.
  const struct {
    const Bo_ns::TQRBClassID* id;
    const wchar_t* name;
  } classes[] = {{&ClassID_THWPartCombi, L"Hwinfo_ns::THWPartCombi"},
                 {&ClassID_THWKeyInfo, L"Hwinfo_ns::THWKeyInfo"},
                 {&ClassID_THWDisplay, L"Hwinfo_ns::THWDisplay"},
                 {&ClassID_THWDisplayLine, L"Hwinfo_ns::THWDisplayLine"},
                 {&ClassID_THWLogic, L"Hwinfo_ns::THWLogic"},
                 {&ClassID_THWChannel, L"Hwinfo_ns::THWChannel"},
                 {&ClassID_THWEncoder, L"Hwinfo_ns::THWEncoder"},
                 {&ClassID_THWSignal, L"Hwinfo_ns::THWSignal"}};
  for (const auto& c : classes) {
    // The list knows its element class by ID alone, so inserting an entry makes the broker create
    // the object. A new list for each class keeps the cases apart.
    THWDBObjectVector list(c.id, scope.root, 99, L"Test");
    IHWInfo* info = list.InsertNewInfo(-1);
    ASSERT_NE(info, nullptr) << Platform::ToUtf8(c.name);
    EXPECT_EQ(std::wstring(info->GetInfoObject()->GetQualifiedClassName()), c.name);
  }
}

TEST(HWMemberClasses, ChannelAndLineOutsideTheirParentsEndTheImport) {
  for (const char* element : {"CHANNEL", "LINE"}) {
    SCOPED_TRACE(element);
    QrbTest::ScopedHWDB db;
    const auto folder = db.Folder() / "xml";
    std::filesystem::create_directories(folder);
    // The stream is a temporary and closes at the end of this statement, so the file is completely
    // written before InitXML reads it. The element under test stands directly below HARDWARE,
    // outside the parent it needs.
    std::ofstream(folder / "master.xml")
        << "<?xml version=\"1.0\"?>\n<HARDWARE><INFO Version=\"7\">x</INFO><" << element
        << "/></HARDWARE>";
    // A misplaced element makes the whole import fail; it is not just skipped.
    EXPECT_FALSE(db->InitXML());
    Bo_ns::TObjectsList list;
    // The reason is read from the messages the database has collected and is looked for as part of
    // a caption, so text around it does not matter.
    db->GetMessages(list);
    const std::wstring expected = std::string(element) == "CHANNEL"
                                      ? L"<CHANNEL> is only valid in <SIGNAL>"
                                      : L"<LINE> is only valid in <DISPLAY>";
    EXPECT_TRUE(QrbTest::AnyContains(QrbTest::Captions(list), expected));
  }
}

}  // namespace
