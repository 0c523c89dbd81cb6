/*
 * Drives a project through edits and gives the scenario tests several ways to compare its state.
 * The builder's steps all go through Edit, which takes the project's bytes, runs a callback inside
 * an undo step, undoes it, compares the bytes and runs the callback again. TProjectRecord turns
 * devices, units and cables into readable text, with or without block IDs, and Edit uses it to
 * compare the first run with the second. ValidationFindings walks a project with a pass filter
 * that names each invalid value by its path, and ReadProjectFile loads a saved file into a project
 * of its own.
 */
#include "ScenarioModel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "JSON/QRB/JSONFilter.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockFilterDataValidator.h"
#include "QRBData/ItemID.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/PassFilterBase.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/UndoManager.h"
#include "QRBData/ValidateData.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/IOUnitPortConnect.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBUtil/SyncObject.h"

namespace QrbTest {

using namespace Mpd_ns;

namespace {

// The validator's walk, naming each finding instead of only counting it.
class TFindingsPass : public Bo_ns::PassFilterBase {
 public:
  // Set up as a validation pass in the write direction: the objects hand over their children and
  // values as for a save, and the overrides below inspect them.
  TFindingsPass()
      : PassFilterBase(Setup{L"ScenarioFindings", "TFindingsPass", Bo_ns::BF_TYPE_VALIDATION,
                             Bo_ns::BF_DIR_WRITE, Bo_ns::BF_MODE_PASS, true, true,
                             QRB_LOCK_SITE("TFindingsPass::Write")}) {}

  // The step is pushed before the base class walks the children and popped after it, so path_
  // holds exactly the ancestors of the value being checked. A return between the two would leave a
  // stale step in every later finding.
  std::int16_t Write(const wchar_t* name, Bo_ns::IBlockObject* object) override {
    Enter(name, object);
    const std::int16_t result = PassFilterBase::Write(name, object);
    path_.pop_back();
    return result;
  }
  std::int16_t DoIONamedBO(const wchar_t* name, Bo_ns::IBlockObject** object,
                           std::uint32_t id) override {
    // A null object still gets a step, made of the name alone, so that the pop below stays
    // balanced.
    Enter(name, object ? *object : nullptr);
    const std::int16_t result = PassFilterBase::DoIONamedBO(name, object, id);
    path_.pop_back();
    return result;
  }
  std::int16_t DoIOValue(const wchar_t* name, Bo_ns::IBlockValue* value,
                         const void* key) override {
    std::int16_t status;
    // When the list end is taken, its status is the answer and the value is not looked at.
    if (TakeListEnd(&status)) return status;
    (void)key;
    // A value that cannot be validated casts to null, which Check ignores.
    Check(name, dynamic_cast<Bo_ns::IValidateData*>(value));
    return GetResult();
  }
  std::int16_t DoIOProperty(Bo_ns::IQRBProperty* property) override {
    Bo_ns::IQRBClass* object = Bo_ns::PassPropertyObject(this, property);
    if (!object) return GetResult();
    const std::wstring& name = property->GetDescription().GetName();
    // A block object held by a property takes the same way as a named one, so it gets its own path
    // step and its contents are walked. The filter receives the address of a local pointer, not of
    // the property's own.
    if (auto* block = dynamic_cast<Bo_ns::IBlockObject*>(object))
      return DoIONamedBO(name.c_str(), &block, 0);
    Check(name.c_str(), dynamic_cast<Bo_ns::IValidateData*>(object));
    return GetResult();
  }

  std::vector<std::wstring> findings;

 private:
  // A block named "Unit" with ID 7 becomes the step "Unit#7"; without an object the step is
  // "Unit".
  void Enter(const wchar_t* name, Bo_ns::IBlockObject* object) {
    std::wstring step = name ? name : L"";
    if (object) step += Platform::FormatW(L"#%u", object->GetID());
    path_.push_back(step);
  }
  void Check(const wchar_t* name, Bo_ns::IValidateData* data) {
    if (!data) return;
    // Every state other than VALIDATE_OK is a finding; the number is kept in the line to tell them
    // apart.
    const int state = data->IsDataValid();
    if (state == Bo_ns::VALIDATE_OK) return;
    std::wstring line;
    // With the steps "Project#1" and "Unit#7", a value "LABEL" in state 2 gives
    // "Project#1/Unit#7/LABEL: 2".
    for (const std::wstring& step : path_) line += step + L"/";
    line += Platform::FormatW(L"%s: %d", name ? name : L"", state);
    // For an item ID the schema's name and the raw ID are added, as they show which reference is
    // invalid. A missing schema or name is written as "?".
    if (auto* item = dynamic_cast<Bo_ns::TItemID*>(data)) {
      Bo_ns::TObjectIDSchema* schema = item->GetSchema();
      line += Platform::FormatW(L" (%s 0x%08x)", schema && schema->name ? schema->name : L"?",
                                item->GetID());
    }
    findings.push_back(line);
  }
  std::vector<std::wstring> path_;
};

// A missing list or an element of another type gives null, which the record skips.
TIOUnitPortConnect* ConnectionAt(Bo_ns::IBOBaseVector* list, std::uint32_t index) {
  return list ? dynamic_cast<TIOUnitPortConnect*>(list->GetByIndex(index)) : nullptr;
}

}  // namespace

// ---- the record

TProjectRecord TProjectRecord::Of(IMPProject* project) {
  // A null project gives an empty record, and elements of an unexpected type are left out without
  // a finding.
  TProjectRecord record;
  TMPObjectVec* devices = project ? project->GetNetDevices() : nullptr;
  for (std::uint32_t d = 0; devices && d < devices->Size(); ++d) {
    auto* device = dynamic_cast<IBaseDevice*>(devices->GetByIndex(d));
    if (!device) continue;
    // The reference stays good for this round only: the next emplace_back may move the vector's
    // elements.
    TDeviceRecord& out = record.devices.emplace_back();
    out.id = device->AsMPO()->AsBO()->GetID();
    out.kind = device->GetDeviceKind();
    out.name = device->AsMPO()->AsEO()->GetName();
    TMPObjectVec* units = device->GetIOUnits();
    for (std::uint32_t u = 0; units && u < units->Size(); ++u) {
      auto* unit = dynamic_cast<IIOUnit*>(units->GetByIndex(u));
      if (!unit) continue;
      const std::uint32_t id = unit->AsMPO()->AsBO()->GetID();
      // The place u is the one in the device's list, so skipped elements still count and the later
      // units keep their true position.
      out.units.push_back({id, u, unit->GetTypeID(), unit->GetModeBits(), unit->GetLabelText()});
      Bo_ns::IBOBaseVector* list = unit->GetConnections();
      for (std::uint32_t c = 0; list && c < list->Size(); ++c) {
        TIOUnitPortConnect* connection = ConnectionAt(list, c);
        if (!connection) continue;
        const TUnitItemIdent peer = connection->GetRemoteIdent();
        // Bit 29 of the options word marks an automatic cable: 0x20000000 shifted right by 29
        // gives 1, and the text then ends in "(auto)".
        out.connections.push_back({id, u, connection->GetID(), peer.unit, peer.port,
                                   ((connection->GetOptionsWord() >> 29) & 1) != 0});
      }
    }
  }
  return record;
}

std::wstring TProjectRecord::Text(bool blockIDs) const {
  std::wstring text;
  for (std::size_t d = 0; d < devices.size(); ++d) {
    const TDeviceRecord& device = devices[d];
    // Without block IDs a device is named by its place, "#0" for the first, so that a project read
    // from a form that drops the IDs can give the same text.
    const std::wstring name = blockIDs ? Platform::FormatW(L"%u", device.id)
                                       : Platform::FormatW(L"#%u", static_cast<unsigned>(d));
    text += Platform::FormatW(L"device %s kind %u \"%s\", %u units\n", name.c_str(),
                              static_cast<unsigned>(device.kind), device.name.c_str(),
                              static_cast<unsigned>(device.units.size()));
    for (const TUnitRecord& unit : device.units) {
      const std::wstring id = blockIDs ? Platform::FormatW(L"%u", unit.id)
                                       : Platform::FormatW(L"#%u", unit.index);
      text += Platform::FormatW(L"  unit %s type %u mode 0x%x \"%s\"\n", id.c_str(), unit.type,
                                unit.modeBits, unit.label.c_str());
    }
    for (const TConnectionRecord& c : device.connections) {
      // The own end of a cable is the cable's block ID; its peer is a value of the cable.
      const std::wstring end = blockIDs ? Platform::FormatW(L"%u:%u", c.unit, c.port)
                                        : Platform::FormatW(L"#%u", c.unitIndex);
      text += Platform::FormatW(L"  cable %s -> %u:%u%s\n", end.c_str(), c.peerUnit, c.peerPort,
                                c.automatic ? L" (auto)" : L"");
    }
  }
  return text;
}

// The project must not be null. The bytes are the whole stream, which makes two results comparable
// with a plain ==.
std::vector<std::uint8_t> ProjectBytes(IMPProject* project) {
  Platform::MemoryStream stream;
  Bo_ns::TBlockFilterVersion versions;
  // If the manager is of another type, the file version keeps its default.
  if (TMPProjectManager* manager = dynamic_cast<TMPProjectManager*>(project->GetProjectManager()))
    versions.fileVersion = manager->GetVersion();
  // Written as the undo history copies it: a comparison is no save, so it adds no history entry.
  Bo_ns::TBinaryFilter32(&stream, Bo_ns::BF_MODE_NO_FILE_HEADER | Bo_ns::BF_MODE_OBJECT_COPY,
                         &versions)
      .Write(L"QP9", project->AsMPO()->AsBO());
  return stream.Bytes();
}

std::vector<std::wstring> ValidationFindings(Bo_ns::IBlockObject* root) {
  TFindingsPass pass;
  pass.Write(L"Project", root);
  return pass.findings;
}

// The project is returned even when the read failed, so a caller that needs to know must pass
// status; null is allowed there.
std::unique_ptr<TMPProject> ReadProjectFile(const std::wstring& file, bool json,
                                            std::uint32_t version, std::int16_t* status) {
  Platform::MemoryStream stream;
  stream.LoadFromFile(Platform::ToUtf8(file));
  auto project = std::make_unique<TMPProject>(nullptr, BID_Project_Temp, nullptr);
  Bo_ns::TBlockFilterVersion versions;
  versions.fileVersion = version;
  versions.lowestReadableVersion = MP_LOWEST_READABLE_VERSION;
  const std::int16_t result =
      json ? Bo_ns::TJSONFilter(&stream, 0x42, &versions).Read(L"QP9", project.get())
           : Bo_ns::TBinaryFilter32(&stream, 0x42, &versions).Read(L"QP9", project.get());
  if (status) *status = result;
  return project;
}

// ---- the builder

IMPProject* TScenarioBuilder::Project() { return manager_.GetActiveProject(); }

// Fetched from the active project on every call, so callers get the present object even after an
// undo.
IBaseDevice* TScenarioBuilder::Device(std::uint32_t index) {
  TMPObjectVec* devices = Project() ? Project()->GetNetDevices() : nullptr;
  return devices ? dynamic_cast<IBaseDevice*>(devices->GetByIndex(index)) : nullptr;
}

// The device is given by its index, the unit by its ID.
IIOUnit* TScenarioBuilder::Unit(std::uint32_t device, std::uint32_t unitID) {
  IBaseDevice* owner = Device(device);
  return owner ? owner->GetIOUnit(unitID) : nullptr;
}

// The callback runs twice with an undo between, so it must be repeatable and find its objects
// itself. The return value is that of the second run; a failed comparison is reported to the test
// but does not change it.
bool TScenarioBuilder::Edit(const wchar_t* caption, const std::function<bool()>& edit) {
  SCOPED_TRACE(Platform::ToUtf8(caption));
  steps_.emplace_back(caption);
  IMPProject* project = Project();
  if (!project) {
    ADD_FAILURE() << "no active project";
    return false;
  }
  Bo_ns::TUndoManager* undo = project->GetUndoManager();
  const std::vector<std::uint8_t> before = ProjectBytes(project);
  // Without this the byte comparison of the undo below would mean nothing.
  EXPECT_TRUE(ProjectBytes(project) == before) << "two writes of the same project differ";
  undo->BeginEdit();
  const bool done = edit();
  // The step is closed before the result is looked at, so a failed edit leaves no open step
  // behind.
  undo->EndEdit(caption);
  EXPECT_TRUE(done);
  // A failed edit is not undone here: whatever it had already changed stays in the project.
  if (!done) return false;
  // Taken before the undo, as the state the second run has to reach again.
  const std::wstring made = TProjectRecord::Of(project).Text();
  EXPECT_NE(ProjectBytes(project), before) << "the edit changed nothing";
  undo->Undo();
  const std::vector<std::uint8_t> undone = ProjectBytes(Project());
  // The first differing byte, to find the object in a dump of the two streams.
  const auto difference = std::mismatch(undone.begin(), undone.end(), before.begin(), before.end());
  // The search stops at the end of the shorter stream. If 100 bytes equal the start of 104, the
  // reported position is 100.
  EXPECT_TRUE(undone == before) << "the undo does not give the project back: the first of "
                                << before.size() << " bytes to differ is at "
                                << (difference.first - undone.begin());
  // The edit is made again by its callback, not by a redo, and stays applied, so the next step
  // builds on it.
  undo->BeginEdit();
  const bool again = edit();
  undo->EndEdit(caption);
  EXPECT_TRUE(again) << "made again";
  EXPECT_EQ(TProjectRecord::Of(Project()).Text(), made) << "made again";
  return again;
}

IBaseDevice* TScenarioBuilder::AddNetDevice() {
  // The size before the edit is the index the new device is expected at, and it is used for the
  // lookup afterwards.
  const std::uint32_t index = Project()->GetNetDevices()->Size();
  Edit(L"Add network device", [&] {
    return manager_.AddDevice(DEVKIND_NET, nullptr, Bo_ns::TBlockFilterProgress{}) != nullptr;
  });
  return Device(index);
}

IIOUnit* TScenarioBuilder::InsertUnit(std::uint32_t device, std::uint32_t part,
                                      std::uint32_t id) {
  Edit(Platform::FormatW(L"Insert unit %u of part %u", id, part).c_str(), [&] {
    IBaseDevice* owner = Device(device);
    Hwinfo_ns::IHWInfoDB* database = GetModelHWInfoDB();
    // An unknown part or a missing database makes the edit fail before anything is inserted.
    Hwinfo_ns::IHWPartInfo* info = database ? database->GetPartInfo(part) : nullptr;
    if (!owner || !info) return false;
    return owner->InsertIOUnit(part, id, info->GetDefaultModeBits(), 0xFFFFFFFF) != nullptr;
  });
  // Looked up after both runs, since the unit inserted by the first one was undone.
  return Unit(device, id);
}

bool TScenarioBuilder::Connect(std::uint32_t device, std::uint32_t unitA, std::uint32_t portA,
                               std::uint32_t unitB, std::uint32_t portB) {
  return Edit(Platform::FormatW(L"Connect %u:%u to %u:%u", unitA, portA, unitB, portB).c_str(),
              [&] {
                // Both units are looked up inside the callback, so each run connects the objects
                // then in the project.
                IIOUnit* a = Unit(device, unitA);
                IIOUnit* b = Unit(device, unitB);
                return a && b && a->ConnectPart(portA, b, portB, false);
              });
}

bool TScenarioBuilder::Rename(std::uint32_t device, std::uint32_t unitID,
                              const std::wstring& label) {
  return Edit(Platform::FormatW(L"Rename unit %u", unitID).c_str(), [&] {
    IIOUnit* unit = Unit(device, unitID);
    // Setting the label the unit already has would fail the step, because Edit expects the bytes
    // to change.
    return unit && unit->AsMPO()->AsEO()->SetLabel(label);
  });
}

bool TScenarioBuilder::SetModeBits(std::uint32_t device, std::uint32_t unitID,
                                   std::uint32_t bits, std::uint32_t mask) {
  // The caption carries bits and unit, so a failure trace names the step without the mask.
  return Edit(Platform::FormatW(L"Mode 0x%x of unit %u", bits, unitID).c_str(), [&] {
    IIOUnit* unit = Unit(device, unitID);
    return unit && unit->SetModeBits(bits, mask);
  });
}

}  // namespace QrbTest
