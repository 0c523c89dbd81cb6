/*
 * Runs the hardware database as an application service and links it to the expression parsers.
 * Starting creates the database and then installs two static helper objects, one evaluating
 * strings with the database's own parser and one answering questions about hardware objects.
 * Stopping puts the earlier helpers back and deletes the database. The hardware helper fetches the
 * database pointer anew in each call that needs it and copes with null.
 */
#include "HWDB/XMLParser/Store/ServiceHWDB.h"

#include "HWDB/XMLParser/Store/HWConfigControlIntf.h"
#include "HWDB/XMLParser/Store/HWConfigPart.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/NameID.h"
#include "HWDB/XMLParser/Store/StringParser.h"
#include "Platform/Text.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/ParserHardware.h"
#include "services/QRBStringParser.h"

namespace Qrbsvc_hwdb {

namespace {
constexpr Platform::Guid kServiceID = Bo_ns::MakeClassID(
    0x4A74EEA4, 0x73F9, 0x41B6, {0xB7, 0x08, 0x94, 0xD3, 0xF7, 0xA4, 0x1E, 0xC6});

// The string-parser service answers with the database's own evaluator while the database runs:
// its language differs from the application's expression parser.
class THWStringEvaluator final : public Qrbsvc_parser::IStringEvaluator {
 public:
  // A null namespace is passed on as empty text; text itself goes through unchanged.
  std::int32_t Evaluate(Bo_ns::IQRBClass* context, const wchar_t* text, const wchar_t* nameSpace,
                        std::uint32_t flags) override {
    return Hwinfo_ns::TStringParser::Evaluate(context, text, nameSpace ? nameSpace : L"", flags);
  }
  std::wstring ExpandString(Bo_ns::IQRBClass* context, const wchar_t* text,
                            const wchar_t* nameSpace, std::uint32_t flags) override {
    return Hwinfo_ns::TStringParser::ExpandString(context, text, nameSpace ? nameSpace : L"",
                                                  flags);
  }
};
// This object and hwParserHardware hold no data and have static storage, so the installed pointers
// do not depend on the lifetime of a service object.
THWStringEvaluator hwStringEvaluator;

// What the expression parser's identifiers read of hardware objects: names, language strings,
// defines and part constants, all from the database.
class THWParserHardware final : public Qrbparser::IParserHardware {
 public:
  bool HasHWInfo(Bo_ns::IQRBClass* object) override {
    return dynamic_cast<Hwinfo_ns::IHWInfo*>(object) != nullptr;
  }
  // Without a database the hash is still computed, by HWNameID alone.
  std::uint32_t GetStringHash(const std::wstring& name) override {
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    return db ? db->GetStringHash(name) : Hwinfo_ns::HWNameID(name);
  }
  bool IsNameKnown(const std::wstring& name) override {
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    return db && db->FindDefine(name);
  }
  // The HasText test comes first because the text lookup alone cannot report a miss. On false,
  // text keeps its old content.
  bool GetLanguageString(std::uint32_t id, std::wstring& text) override {
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    if (!db || !db->HasText(id)) return false;
    text = db->GetTextByID(id);
    return true;
  }
  // An object without hardware info gives HWI_NO_VALUE, the same marker GetPartConst uses for
  // objects that are not config parts.
  std::int32_t GetDefineByID(Bo_ns::IQRBClass* object, std::uint32_t id) override {
    auto* info = dynamic_cast<Hwinfo_ns::IHWInfo*>(object);
    return info ? info->GetDefineByID(id).Value : Hwinfo_ns::HWI_NO_VALUE;
  }
  bool IsConfigPart(Bo_ns::IQRBClass* object) override {
    return dynamic_cast<Hwinfo_ns::IHWConfigPart*>(object) != nullptr;
  }
  std::int32_t GetPartConst(Bo_ns::IQRBClass* object, const std::wstring& name) override {
    auto* part = dynamic_cast<Hwinfo_ns::IHWConfigPart*>(object);
    return part ? part->GetConst(name, nullptr, Hwinfo_ns::HWI_NO_VALUE, 0)
                : Hwinfo_ns::HWI_NO_VALUE;
  }
  bool IsControlAction(Bo_ns::IQRBClass* object) override {
    return dynamic_cast<IHWConfigControlAction*>(object) != nullptr;
  }
  // Returns -1 for an object that is not a control action; otherwise the value is reduced to a
  // 32-bit integer and the action's own result is passed on.
  int SetControlValue(Bo_ns::IQRBClass* object, const std::wstring& path,
                      const Bo_ns::TQRBPropertyData& value) override {
    auto* action = dynamic_cast<IHWConfigControlAction*>(object);
    if (!action) return -1;
    std::int32_t number = value.ToInt32();
    return action->SetControlValue(path, number);
  }
};
THWParserHardware hwParserHardware;
}  // namespace

// Exceptions derived from std::exception end here: the failure is printed and the caller gets
// null, so the result has to be checked.
TQRBServiceHWDB* IQRBServiceHWDB::Create(Qrbapp::IQRBApp*) {
  try {
    return new TQRBServiceHWDB();
  } catch (const std::exception& e) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x202, L"Could not create TQRBServiceHWDB: %s",
                                             Platform::FromUtf8(e.what()).c_str());
    return nullptr;
  }
}

Platform::Guid IQRBServiceHWDB::GetServiceID() { return kServiceID; }

// Null counts as destroyed. False is returned only when a std::exception was caught.
bool IQRBServiceHWDB::Destroy(Qrbapp::IQRBAppService* service) {
  if (!service) return true;
  try {
    // For a service of another type the cast gives null, so nothing is deleted and the result is
    // still true.
    delete dynamic_cast<TQRBServiceHWDB*>(service);
  } catch (const std::exception& e) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x202, L"Could not delete IQRBAppService(%p): %s",
                                             static_cast<void*>(service),
                                             Platform::FromUtf8(e.what()).c_str());
    return false;
  }
  return true;
}

TQRBServiceHWDB::TQRBServiceHWDB() = default;

TQRBServiceHWDB::~TQRBServiceHWDB() {
  // StopService sets database_ to null, so a service that was already stopped does not restore the
  // helpers a second time.
  if (database_) StopService();
}

// Another service's ID returns false without starting anything; Stop follows the same rule.
bool TQRBServiceHWDB::Start(Qrbapp::IQRBApp*, const Qrbapp::TQRBClassID& id) {
  return id == kServiceID && StartService();
}

bool TQRBServiceHWDB::Stop(Qrbapp::IQRBApp*, const Qrbapp::TQRBClassID& id) {
  return id == kServiceID && StopService();
}

// The database exists before the helpers are installed, so the first expression evaluated through
// them can already reach it. Each call must be paired with one StopService: a second start in a
// row would save this service's own helpers as the previous ones.
bool TQRBServiceHWDB::StartService() {
  database_ = Hwinfo_ns::CreateHWDB(sources_, L"HWInfo.qhi");
  previousEvaluator_ = Qrbsvc_parser::SetStringEvaluator(&hwStringEvaluator);
  previousHardware_ = Qrbparser::SetParserHardware(&hwParserHardware);
  AddInterface(kServiceID);
  return true;
}

// Expects an earlier StartService, whose saved pointers it puts back. The helpers are replaced
// before the database is deleted, so that expressions no longer come through them while it goes
// away.
bool TQRBServiceHWDB::StopService() {
  Qrbsvc_parser::SetStringEvaluator(previousEvaluator_);
  previousEvaluator_ = nullptr;
  Qrbparser::SetParserHardware(previousHardware_);
  previousHardware_ = nullptr;
  Hwinfo_ns::DeleteHWDB();
  database_ = nullptr;
  return true;
}

// Changes the source selection that StartService hands to CreateHWDB, so choose the sources before
// starting.
void TQRBServiceHWDB::SetSource(int member, bool on) {
  Hwinfo_ns::SetHWDBSource(sources_, member, on);
}

}  // namespace Qrbsvc_hwdb
