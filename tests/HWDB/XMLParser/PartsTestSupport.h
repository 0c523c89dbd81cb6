#pragma once
// The three binary block formats for round trips of hardware-database objects, and XML
// elements parsed from text for the element handlers.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "QRBData/BigBinaryFilter.h"
#include "QRBData/BinaryFilter.h"
#include "QRBData/BinaryFilter32.h"

namespace QrbTest {

enum class BinaryFormat { Binary, Binary32, BigBinary };

inline const char* FormatName(BinaryFormat format) {
  switch (format) {
    case BinaryFormat::Binary: return "binary";
    case BinaryFormat::Binary32: return "binary32";
    case BinaryFormat::BigBinary: return "bigbinary";
  }
  return "";
}

inline constexpr BinaryFormat kBinaryFormats[] = {BinaryFormat::Binary, BinaryFormat::Binary32,
                                                  BinaryFormat::BigBinary};

inline std::unique_ptr<Bo_ns::TBlockFilter> MakeBinaryFilter(BinaryFormat format,
                                                             Platform::Stream* stream,
                                                             std::uint32_t flags) {
  switch (format) {
    case BinaryFormat::Binary:
      return std::make_unique<Bo_ns::TBinaryFilter>(stream, flags, nullptr);
    case BinaryFormat::Binary32:
      return std::make_unique<Bo_ns::TBinaryFilter32>(stream, flags, nullptr);
    case BinaryFormat::BigBinary:
      return std::make_unique<Bo_ns::TBigBinaryFilter>(stream, flags, nullptr);
  }
  return nullptr;
}

// The object's block in the format, without a file header (so no write time); empty on failure.
inline std::vector<std::uint8_t> WriteBlock(BinaryFormat format, Bo_ns::IBlockObject& object,
                                            std::uint32_t flags = 0) {
  Platform::MemoryStream stream;
  if (MakeBinaryFilter(format, &stream, flags | Bo_ns::BF_MODE_NO_FILE_HEADER)
          ->Write(L"Object", &object) >= Bo_ns::BF_FIRST_ERROR)
    return {};
  return stream.Bytes();
}

// Reads a block written by WriteBlock into the object; false on a failure status.
inline bool ReadBlock(BinaryFormat format, const std::vector<std::uint8_t>& bytes,
                      Bo_ns::IBlockObject& object, std::uint32_t flags = 0) {
  Platform::MemoryStream stream(bytes);
  return MakeBinaryFilter(format, &stream, flags | Bo_ns::BF_MODE_NO_FILE_HEADER)
             ->Read(L"Object", &object) < Bo_ns::BF_FIRST_ERROR;
}

// The first element of an XML text; the document lives as long as the holder.
class XMLElement {
 public:
  explicit XMLElement(const std::string& text)
      : doc_(xmlReadMemory(text.data(), static_cast<int>(text.size()), "test.xml", nullptr,
                           XML_PARSE_NONET)) {}
  ~XMLElement() {
    if (doc_) xmlFreeDoc(doc_);
  }
  XMLElement(const XMLElement&) = delete;
  XMLElement& operator=(const XMLElement&) = delete;
  xmlNode* Get() const { return doc_ ? xmlDocGetRootElement(doc_) : nullptr; }
  operator xmlNode*() const { return Get(); }
  // The first child element of the root.
  xmlNode* Child() const {
    for (xmlNode* n = Get() ? Get()->children : nullptr; n; n = n->next)
      if (n->type == XML_ELEMENT_NODE) return n;
    return nullptr;
  }

 private:
  xmlDoc* doc_;
};

}  // namespace QrbTest

#include "HWDB/XMLParser/Parts/HWMemberInfo.h"
#include "HWDB/XMLParser/Parts/HWMemberIntf.h"
#include "HWDB/XMLParser/Store/ClassIDs.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"

namespace QrbTest {

// A stand-in for the member classes that their own units register (keys, displays, encoders,
// signals, logic ports, interfaces, combinations): the values the function block's handlers
// set, by name. Classes already registered are left as they are.
class TStandInMember : public Hwinfo_ns::THWMemberInfo,
                       public Hwinfo_ns::IHWKey,
                       public Hwinfo_ns::IHWDisplay,
                       public Hwinfo_ns::IHWLogic,
                       public Hwinfo_ns::IHWPartCombi,
                       public Hwinfo_ns::IHWEncoder {
 public:
  explicit TStandInMember(Bo_ns::IBlockObject* parent) : THWMemberInfo(parent) {
    static const Hwinfo_ns::THWPropertyRow rows[] = {
        {L"Name", &Bo_ns::ttypString127},
        {L"Label", &Bo_ns::ttypString127},
        {L"FixLabel", &Bo_ns::ttypString127},
        {L"IFType", &Bo_ns::ttypString127},
        {L"Type", &Bo_ns::ttypUInt32},
        {L"Assoc", &Bo_ns::ttypUInt32},
        {L"Style", &Bo_ns::ttypUInt32},
        {L"X", &Bo_ns::ttypInt32},
        {L"Y", &Bo_ns::ttypInt32},
        {L"IDOfType", &Bo_ns::ttypInt32},
        {L"IOFlag", &Bo_ns::ttypUInt8},
        {L"Range", &Bo_ns::ttypUInt16},
        {L"StaticRange", &Bo_ns::ttypUInt8},
        {L"Group", &Bo_ns::ttypUInt32},
        {L"MapUnit", &Bo_ns::ttypInt32},
        {L"MapPort", &Bo_ns::ttypInt32},
        {L"Flags", &Bo_ns::ttypUInt32},
        {L"TypeID", &Bo_ns::ttypUInt32},
    };
    AddFixedRows(rows, std::size(rows));
  }
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TStandInMember"; }
  Hwinfo_ns::IHWInfo* GetInfo() override { return this; }
};

class StandInMembers {
 public:
  StandInMembers() {
    Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker();
    for (const Bo_ns::TQRBClassID* id :
         {&Hwinfo_ns::ClassID_THWKeyInfo, &Hwinfo_ns::ClassID_THWDisplay,
          &Hwinfo_ns::ClassID_THWEncoder, &Hwinfo_ns::ClassID_THWSignal,
          &Hwinfo_ns::ClassID_THWLogic, &Hwinfo_ns::ClassID_THWInterface,
          &Hwinfo_ns::ClassID_THWPartCombi}) {
      if (broker->IsRegistered(id)) continue;
      broker->Register(id, &Create, "QrbTest::TStandInMember");
      registered_.push_back(id);
    }
  }
  ~StandInMembers() {
    if (Bo_ns::TQRBClassBroker* broker = Bo_ns::FindQRBClassBroker())
      for (const Bo_ns::TQRBClassID* id : registered_) broker->Unregister(id);
  }

 private:
  static Bo_ns::IQRBClass* Create(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) {
    return new TStandInMember(parent);
  }
  std::vector<const Bo_ns::TQRBClassID*> registered_;
};

}  // namespace QrbTest

#include <fstream>

#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "HWDB/XMLParser/Parts/HWPartInfo.h"

namespace QrbTest {

// Imports a data set of version 5 whose top level holds the body; the import's result.
inline bool ImportPartsXML(ScopedHWDB& db, const std::string& body) {
  const std::filesystem::path folder = db.Folder() / "xml";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "master.xml", std::ios::binary)
      << "<?xml version=\"1.0\"?>\n<HARDWARE><INFO Version=\"5\">parts</INFO>" << body
      << "</HARDWARE>";
  return db->InitXML();
}

inline std::vector<std::wstring> ImportMessages(Hwinfo_ns::THWInfoDBImpl& db) {
  Bo_ns::TObjectsList list;
  db.GetMessages(list);
  return Captions(list);
}

inline std::size_t CountLinesWith(const std::vector<std::wstring>& lines,
                                  const std::wstring& part) {
  std::size_t n = 0;
  for (const auto& line : lines) n += line.find(part) != std::wstring::npos;
  return n;
}

inline Hwinfo_ns::THWPartInfo* ImportedPart(ScopedHWDB& db, std::uint32_t typeID) {
  Hwinfo_ns::IHWInfoRoot* root = db->GetDSRoot();
  return root ? dynamic_cast<Hwinfo_ns::THWPartInfo*>(root->GetPart(typeID)) : nullptr;
}

// The block IDs of a list's elements, in list order.
inline std::vector<std::uint32_t> ElementIDs(Hwinfo_ns::THWDBObjectVector* list) {
  std::vector<std::uint32_t> ids;
  for (std::uint32_t i = 0; list && i < list->Size(); ++i)
    ids.push_back(list->GetInfoAt(i)->GetBlockObject()->GetID());
  return ids;
}

}  // namespace QrbTest
