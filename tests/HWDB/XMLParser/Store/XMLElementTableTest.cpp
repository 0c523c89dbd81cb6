// The import's element table: one row per element and class of the current object, printed
// for the reader; every element of the sample database's sources finds its way through it.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <set>
#include <sstream>

#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "HWDB/XMLParser/Store/XMLImport.h"
#include "Platform/Text.h"

using namespace Hwinfo_ns;
using QrbTest::ScopedHWDB;

namespace {

namespace fs = std::filesystem;

std::wstring PrintedTable() {
  std::wostringstream out;
  TXMLImport::WriteElementTable(out);
  return out.str();
}

// The element names of one XML file, upper case.
void CollectNames(xmlNode* node, std::set<std::wstring>& names) {
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    names.insert(Platform::ToUpper(Platform::FromUtf8(reinterpret_cast<const char*>(node->name))));
    CollectNames(node->children, names);
  }
}

std::set<std::wstring> SampleElementNames() {
  std::set<std::wstring> names;
  for (const auto& entry : fs::directory_iterator(QRB_HWDB_DIR)) {
    if (entry.path().extension() != ".xml") continue;
    xmlDoc* doc = xmlReadFile(entry.path().c_str(), nullptr, XML_PARSE_NONET);
    if (!doc) {
      ADD_FAILURE() << entry.path() << " does not parse";
      continue;
    }
    CollectNames(xmlDocGetRootElement(doc), names);
    xmlFreeDoc(doc);
  }
  return names;
}

}  // namespace

TEST(XMLElementTable, PrintsOneRowPerElementAndClassInTheOrderTheyAreTried) {
  ScopedHWDB db;  // registers the database's classes and their elements
  const std::wstring table = PrintedTable();
  std::vector<std::wstring> lines;
  std::wistringstream in(table);
  for (std::wstring line; std::getline(in, line);) lines.push_back(line);
  auto rowOf = [&](const std::wstring& element, const std::wstring& inClass) -> std::wstring {
    // Columns: the element (16 wide), the class (20 wide), what is done.
    for (const std::wstring& line : lines)
      if (line.size() > 38 && Platform::Trim(line.substr(0, 16)) == element &&
          Platform::Trim(line.substr(17, 20)) == inClass)
        return line;
    return std::wstring();
  };
  struct Case {
    const wchar_t* element;
    const wchar_t* inClass;
    const wchar_t* text;
  };
  const Case cases[] = {
      {L"PART", L"(any)", L"THWInfoRoot::AddPart"},
      {L"RESOURCE", L"THWFctBlock", L"AddConst in DEFINES"},
      {L"RESOURCE", L"THWInterface", L"THWInterface::AddResource"},
      {L"RESOURCE", L"(elsewhere)", L"refused: <RESOURCE> is only valid in part definitions"},
      {L"RELATION", L"(top level)", L"THWInfoRoot::AddRelation"},
      {L"RELATION", L"THWViewAssistant", L"THWViewAssistant::AddList"},
      {L"KEY", L"THWViewAssistant", L"IHWAssistedKey::Add"},
      {L"PROPERTY", L"TXMLPropertyGroup", L"TXMLPropertyGroup::AddProperty"},
      {L"CHANNEL", L"(elsewhere)", L"refused: <CHANNEL> is only valid in <SIGNAL>"},
      {L"DEFAULTMODE", L"(elsewhere)", L"nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Platform::ToUtf8(std::wstring(c.element) + L" in " + c.inClass));
    const std::wstring line = rowOf(c.element, c.inClass);
    ASSERT_FALSE(line.empty()) << Platform::ToUtf8(table);
    EXPECT_NE(line.find(c.text), std::wstring::npos) << Platform::ToUtf8(line);
  }
  // The one row without a class comes after the rows of a class.
  std::wstring lastOfRelation;
  for (const std::wstring& line : lines)
    if (line.rfind(L"RELATION ", 0) == 0) lastOfRelation = line;
  EXPECT_NE(lastOfRelation.find(L"(elsewhere)"), std::wstring::npos);

  // The table's rows are what the import finds.
  const TXMLElementRow* row = TXMLImport::FindElementRow(L"resource", nullptr);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->handler, nullptr);
  EXPECT_EQ(TXMLImport::FindElementRow(L"KEY", nullptr), nullptr);
  EXPECT_FALSE(TXMLImport::HasElementRows(L"NOSUCHELEMENT"));
}

TEST(XMLElementTable, EveryElementOfTheSampleSourcesFindsItsHandler) {
  ScopedHWDB db;
  fs::create_directory_symlink(QRB_HWDB_DIR, db.Folder() / "xml");
  IHWInfoRoot* root = db->AddDataSet();
  ASSERT_NE(root, nullptr);
  TXMLImport import(root, GetHWDBXMLFolder());
  ASSERT_EQ(import.Import(), hisOk);
  const auto& dispatched = import.GetDispatchedElements();
  for (const std::wstring& name : SampleElementNames()) {
    SCOPED_TRACE(Platform::ToUtf8(name));
    auto it = dispatched.find(name);
    ASSERT_NE(it, dispatched.end()) << "never reached by the import";
    for (const std::wstring& how : it->second) {
      EXPECT_NE(how, L"(unknown)");
      EXPECT_NE(how, L"(refused)");
      // A name with rows is taken by one of them, never as a property of the object.
      if (TXMLImport::HasElementRows(name)) {
        EXPECT_NE(how, L"(property)");
        EXPECT_NE(how, L"(elsewhere)");
      }
    }
  }
}
