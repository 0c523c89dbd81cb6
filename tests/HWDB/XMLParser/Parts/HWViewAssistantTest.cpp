// The TFT view assistant: its import with the limits of templates and elements, refusals that
// skip what they hold, duplicates, look-ups, and the stored form.
#include <gtest/gtest.h>

#include <fstream>

#include "HWDB/XMLParser/DrawingTestSupport.h"
#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "HWDB/XMLParser/Parts/HWAssistedKey.h"
#include "HWDB/XMLParser/Parts/HWViewAssistant.h"
#include "HWDB/XMLParser/Parts/HWViewElem.h"
#include "HWDB/XMLParser/Parts/HWViewTemplate.h"
#include "HWDB/XMLParser/Store/ClassIDs.h"
#include "QRBData/BinaryFilter32.h"
#include "support/LogCapture.h"
#include "support/RecordingFilter.h"

using namespace Hwinfo_ns;
using QrbTest::AnyContains;

namespace {

// Runs one complete import for a test: the constructor writes the given elements into a master
// file of a new database and imports it. A test then looks at imported, at the assistants and at
// the messages. The database is a member, so pointers taken from it are good for as long as this
// object lives.
struct AssistantImport {
  QrbTest::ScopedHWDB db;
  bool imported = false;

  explicit AssistantImport(const std::string& body) {
    // The file has to be in place before InitXML is called, since that call reads it. The body
    // goes directly under the root element, after INFO, so it can hold several assistants side by
    // side.
    QrbTest::WriteFile(
        db.Folder() / "xml/master.xml",
        "<?xml version='1.0'?><XML><INFO Version='0x00010203'>TFT</INFO>" + body + "</XML>");
    imported = db->InitXML();
  }
  THWViewAssistant* Assistant(std::uint32_t id) {
    // Gives null when the database has no such assistant, because a dynamic_cast of null is null.
    // Tests that expect one check this or use it directly.
    return dynamic_cast<THWViewAssistant*>(db->GetViewAssistant(id));
  }
  // Collects the import messages anew at each call and gives their captions, which is what the
  // tests compare.
  std::vector<std::wstring> Messages() {
    Bo_ns::TObjectsList list;
    db->GetMessages(list);
    return QrbTest::Captions(list);
  }
};

// Builds templates named T1 to Tn, each with the same inner elements. They carry no ID attribute,
// so the import has to number them.
std::string Templates(int count, const std::string& inner = "") {
  std::string xml;
  for (int i = 1; i <= count; ++i)
    xml += "<VIEWTEMPLATE viewname='T" + std::to_string(i) + "' viewtype='1'>" + inner +
           "</VIEWTEMPLATE>";
  return xml;
}

// Builds elements of type 2 with link IDs from 1 to count, so no two of them are equal.
std::string Elements(int count) {
  std::string xml;
  for (int i = 1; i <= count; ++i)
    xml += "<VIEWELEMENT type='2' linkid='" + std::to_string(i) + "'/>";
  return xml;
}

}  // namespace

TEST(HWViewAssistant, AnAssistantWithTemplatesElementsKeysAndLists) {
  AssistantImport run(
      "<VIEWASSISTANT id='4' name='Main' replaces='2'>"
      "<VIEWTEMPLATE viewname='Meters' viewtype='0' designtype='1' color='2' CenterView='1'>"
      "<VIEWELEMENT type='3' linkid='5' config='a=1'/>"
      "<VIEWELEMENT type='4' linkid='7' autoadd='1'/>"
      "<VIEWELEMENT type='3' linkid='7' config='b=2'/></VIEWTEMPLATE>"
      "<VIEWTEMPLATE viewtype='2'/>"
      "<KEY ID='9' linkid='7' configlocked='1' config='FunctionID=1'/><KEY linkid='8'/>"
      "<RELATION key='page_templates' terms='1,2'/></VIEWASSISTANT>");
  ASSERT_TRUE(run.imported);
  THWViewAssistant* assistant = run.Assistant(4);
  ASSERT_NE(assistant, nullptr);
  // The name is stored in upper case, unlike the view name of a template further down, which keeps
  // its spelling.
  EXPECT_EQ(assistant->GetPropertyText(L"Name", nullptr, L""), L"MAIN");
  EXPECT_EQ(assistant->GetPropertyUInt32(L"Replaces"), 2u);
  ASSERT_EQ(assistant->GetViewTemplates()->Size(), 2u);
  // Templates are numbered from 1 in the order of their elements, so Meters is 1 and the nameless
  // one is 2.
  auto* meters = dynamic_cast<THWViewTemplate*>(assistant->GetTemplateList().GetInfoByID(1));
  ASSERT_NE(meters, nullptr);
  EXPECT_EQ(meters->GetClassName(), L"Meters");
  EXPECT_EQ(meters->GetPropertyUInt32(L"viewtype"), 0u);  // 0 is a given view type
  EXPECT_EQ(meters->GetPropertyUInt32(L"centerview"), 1u);
  auto* second = dynamic_cast<THWViewTemplate*>(assistant->GetTemplateList().GetInfoByID(2));
  // An attribute that is left out reads as the undefined value 0x7FFFFFFA and not as 0, which
  // would be a valid number.
  EXPECT_EQ(second->GetPropertyUInt32(L"designtype"), 0x7FFFFFFAu);
  // The first element with both type and link ID; none when only the link ID matches.
  auto* found = dynamic_cast<THWViewElem*>(meters->FindElem(3, 7));
  ASSERT_NE(found, nullptr);
  // Elements 2 and 3 share link ID 7, but element 2 has type 4. The search for (3, 7) must pass
  // over it, and over element 1, which has the right type with link ID 5.
  EXPECT_EQ(found->GetID(), 3u);
  EXPECT_EQ(found->GetPropertyText(L"configstr", nullptr, L""), L"b=2");
  EXPECT_EQ(meters->FindElem(5, 7), nullptr);
  // The attribute autoadd='1' arrives as bit 0 of the options.
  EXPECT_EQ(dynamic_cast<THWViewElem*>(meters->FindElem(4, 7))->GetPropertyUInt32(L"options"), 1u);
  auto* key = dynamic_cast<THWAssistedKey*>(assistant->FindKey(7));
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->GetID(), 9u);
  EXPECT_EQ(key->GetPropertyText(L"keydata", nullptr, L""), L"FunctionID=1");
  EXPECT_EQ(key->GetPropertyUInt32(L"ConfigLocked"), 1u);
  // A key without ID is kept under the undefined value.
  EXPECT_NE(assistant->GetKeyList().GetInfoByID(0x7FFFFFFA), nullptr);
  Bo_ns::TObjectsList terms;
  // The list is found although its key is given in another case than in the XML. The return value
  // is the number of terms, 2 for '1,2'.
  EXPECT_EQ(assistant->ListTerms(L"PAGE_TEMPLATES", terms), 2);
  // Nothing above is reported, not even the key without an ID or the template without a name.
  EXPECT_EQ(run.Messages(), std::vector<std::wstring>());
}

TEST(HWViewAssistant, TheHundredAndFirstTemplateIsRefused) {
  // Each template holds an element, so the refused one has content that must be skipped along with
  // it.
  AssistantImport run("<VIEWASSISTANT id='1' name='Full'>" + Templates(101, Elements(1)) +
                      "</VIEWASSISTANT>");
  ASSERT_TRUE(run.imported);
  THWDBObjectVector& templates = run.Assistant(1)->GetTemplateList();
  EXPECT_EQ(templates.Size(), 100u);
  EXPECT_EQ(templates.GetInfoByID(100)->GetClassName(), L"T100");
  const auto messages = run.Messages();
  // Exactly one message: the element inside the refused template is passed over without a
  // complaint of its own.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(AnyContains(messages, L"Max number of view templates reached in Assistant(FULL)!"));
}

TEST(HWViewAssistant, TheFourHundredAndFirstElementIsRefused) {
  AssistantImport run("<VIEWASSISTANT id='1' name='x'><VIEWTEMPLATE viewtype='1'>" + Elements(401) +
                      "</VIEWTEMPLATE></VIEWASSISTANT>");
  ASSERT_TRUE(run.imported);
  // GetInfoAt counts positions from 0, whereas the IDs start at 1.
  auto* first = dynamic_cast<THWViewTemplate*>(run.Assistant(1)->GetTemplateList().GetInfoAt(0));
  EXPECT_EQ(first->GetElementList().Size(), 400u);
  EXPECT_TRUE(AnyContains(run.Messages(),
                          L"ViewTemplate of ID(1) has max number of elements (400) reached!"));
}

TEST(HWViewAssistant, MissingRequiredAttributesRefuseTheElementAndWhatItHolds) {
  // Four refusals at different levels. The assistant without an ID goes with its template, and the
  // template without a view type goes with its element. In the last template the element without a
  // type is dropped, while the one of type 5 stays, since a missing link ID is allowed.
  AssistantImport run(
      "<VIEWASSISTANT name='NoID'><VIEWTEMPLATE viewtype='1'/></VIEWASSISTANT>"
      "<VIEWASSISTANT id='2' name='a'>"
      "<VIEWTEMPLATE viewname='v' designtype='1' color='1' CenterView='1'>"
      "<VIEWELEMENT type='1'/></VIEWTEMPLATE>"
      "<VIEWTEMPLATE viewtype='1'><VIEWELEMENT linkid='3'/><VIEWELEMENT type='5'/>"
      "</VIEWTEMPLATE></VIEWASSISTANT>");
  ASSERT_TRUE(run.imported);
  const auto messages = run.Messages();
  EXPECT_TRUE(AnyContains(messages, L"ViewAssistant Name(NoID): ID attribute(UINT) is mandatory!"));
  EXPECT_TRUE(AnyContains(messages, L"Invalid TFT View Assistant view type in Assistant(A)!"));
  EXPECT_TRUE(AnyContains(messages, L"ViewTemplate invalid element type for ID1!"));
  THWViewAssistant* assistant = run.Assistant(2);
  ASSERT_EQ(assistant->GetTemplateList().Size(), 1u);
  auto* kept = dynamic_cast<THWViewTemplate*>(assistant->GetTemplateList().GetInfoAt(0));
  ASSERT_EQ(kept->GetElementList().Size(), 1u);
  // The type tells which of the two elements was kept.
  EXPECT_EQ(
      kept->GetElementList().GetInfoAt(0)->GetPropertyManager()->GetPropertyUInt32(L"elemtype"),
      5u);
}

TEST(HWViewAssistant, ASecondAssistantOfTheSameIDAddsToTheFirst) {
  // The first assistant takes template IDs 1 and 2 and key ID 1, so the template and the key of
  // the second one both collide with them.
  AssistantImport run("<VIEWASSISTANT id='3' name='first'>" + Templates(2) +
                      "<KEY ID='1' linkid='4'/></VIEWASSISTANT>"
                      "<VIEWASSISTANT id='3' name='second'>" +
                      Templates(1) + "<KEY ID='1' linkid='5'/></VIEWASSISTANT>");
  ASSERT_TRUE(run.imported);
  THWViewAssistant* assistant = run.Assistant(3);
  EXPECT_EQ(assistant->GetPropertyText(L"Name", nullptr, L""), L"FIRST");
  EXPECT_EQ(assistant->GetTemplateList().Size(), 3u);
  // The added template clashes with ID 1, which is reported, and is then kept under the next free
  // number, 3. A key has its ID from the XML and is not renumbered, so the second one is dropped.
  EXPECT_NE(assistant->GetTemplateList().GetInfoByID(3), nullptr);
  EXPECT_EQ(assistant->FindKey(5), nullptr);  // the first key of that ID stays
  const auto messages = run.Messages();
  EXPECT_TRUE(AnyContains(messages, L"ViewAssistant of ID(3) does already exist!"));
  EXPECT_TRUE(
      AnyContains(messages, L"ViewTemplate of ID(1) does already exist in Assistant (FIRST)!"));
}

TEST(HWViewAssistant, MisplacedElementsEndTheImport) {
  // Each body puts one element under the wrong parent: a template at the root, an element directly
  // in an assistant, and an assistant inside a template.
  const struct {
    const char* body;
    const wchar_t* message;
  } cases[] = {
      {"<VIEWTEMPLATE viewtype='1'/>", L"<viewtemplate> is only valid in <viewassistant>"},
      {"<VIEWASSISTANT id='1'><VIEWELEMENT type='1'/></VIEWASSISTANT>",
       L"<viewelement> is only valid in <viewtemplate>"},
      {"<VIEWASSISTANT id='1'><VIEWTEMPLATE viewtype='1'><VIEWASSISTANT id='2'/>"
       "</VIEWTEMPLATE></VIEWASSISTANT>",
       L"<viewassistant> is only valid in <ROOT>"},
  };
  for (const auto& c : cases) {
    AssistantImport run(c.body);
    // Wrong nesting makes the import fail as a whole. Exceeded limits, duplicates and missing
    // attributes in the tests above leave it successful with messages.
    EXPECT_FALSE(run.imported) << c.body;
    EXPECT_TRUE(AnyContains(run.Messages(), c.message)) << c.body;
  }
}

TEST(HWViewAssistant, StoredFormKeepsEverythingAndValuesOnlyWritesNoLists) {
  AssistantImport run(
      "<VIEWASSISTANT id='6' name='Stored'><VIEWTEMPLATE viewname='V' viewtype='3'>"
      "<VIEWELEMENT type='2' linkid='9' config='long text'/></VIEWTEMPLATE>"
      "<KEY ID='2' linkid='9' config='k'/><RELATION key='container_templates' terms='1'/>"
      "</VIEWASSISTANT>");
  ASSERT_TRUE(run.imported);
  THWViewAssistant* assistant = run.Assistant(6);
  Platform::MemoryStream stream;
  {
    // The filter lives in a block of its own, so it is finished and destroyed before the stream is
    // rewound and read by a second filter.
    Bo_ns::TBinaryFilter32 filter(&stream, 0, nullptr);
    ASSERT_EQ(filter.Write(L"VA", assistant), 0);
  }
  auto* root = dynamic_cast<THWInfoRoot*>(run.db->GetDSRoot());
  // A list apart from the database's own assistants, so the copy cannot be mixed up with the
  // original.
  THWDBObjectVector list(&ClassID_THWViewAssistant, root, 99, L"ViewAssistants");
  auto* copy = dynamic_cast<THWViewAssistant*>(list.InsertNewInfo(-1));
  // Writing left the position at the end of the data, so reading has to start again from 0.
  stream.SetPosition(0);
  {
    Bo_ns::TBinaryFilter32 filter(&stream, 0, nullptr);
    ASSERT_EQ(filter.Read(L"VA", copy), 0);
  }
  EXPECT_EQ(copy->GetPropertyText(L"Name", nullptr, L""), L"STORED");
  auto* viewTemplate = dynamic_cast<THWViewTemplate*>(copy->GetTemplateList().GetInfoByID(1));
  ASSERT_NE(viewTemplate, nullptr);
  ASSERT_NE(viewTemplate->FindElem(2, 9), nullptr);
  EXPECT_EQ(dynamic_cast<THWViewElem*>(viewTemplate->FindElem(2, 9))
                ->GetPropertyText(L"configstr", nullptr, L""),
            L"long text");
  EXPECT_NE(copy->FindKey(9), nullptr);
  Bo_ns::TObjectsList terms;
  EXPECT_EQ(copy->ListTerms(L"container_templates", terms), 1);

  // The same assistant is written twice into recording filters. With the mode that skips named
  // children no child object may be begun, and just the block of values remains.
  QrbTest::RecordingFilter valuesOnly(Bo_ns::BF_DIR_WRITE, Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN);
  assistant->DoIOObject(&valuesOnly);
  EXPECT_TRUE(valuesOnly.OpsOfKind(QrbTest::OpKind::BeginBO).empty());
  EXPECT_EQ(valuesOnly.OpsOfKind(QrbTest::OpKind::BeginSubBlock).size(), 1u);  // "Values"
  QrbTest::RecordingFilter everything(Bo_ns::BF_DIR_WRITE, 0);
  assistant->DoIOObject(&everything);
  std::vector<std::wstring> lists;
  // Depth 0 keeps the assistant's own lists. Objects nested deeper, such as the element lists
  // inside templates, are recorded too and would upset the comparison.
  for (const auto& op : everything.OpsOfKind(QrbTest::OpKind::BeginBO))
    if (op.depth == 0) lists.push_back(op.name);
  // The order counts as well, since the vectors are compared position by position.
  EXPECT_EQ(lists, std::vector<std::wstring>({L"&ViewTemplates", L"&Keys", L"&Lists"}));
  list.ClearWithoutNotify();
}
