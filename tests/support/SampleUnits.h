#pragma once
// A unit list as a mixing core holds it, over a fixture hardware database of invented parts:
// for the tests of units and of a device's unit operations.
//   QrbTest::SampleUnitScope s;
//   Mpd_ns::TIOUnit* unit = s.Add(3, 10);   // unit 3 of the part "Fernbox"
#include <gtest/gtest.h>

#include <cstdint>

#include "HWDB/XMLParser/PartsTestSupport.h"
#include "support/ModelFakes.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "support/TestObjects.h"

namespace QrbTest {

using Mpd_ns::CLSID_TIOUnit;
using Mpd_ns::TIOUnit;
using Mpd_ns::TMPObjectVec;

// Invented parts: a stage box (10) with strips, logic ports, network ports 1 and 4, patches and
// empty function blocks 1-4 (so that its mode bits can reach 0x1F), a larger box (11) with port 4,
// more outputs and a disconnect patch, a panel with keys (12) and one with encoders (13), and the
// class of a key without function: its function, a colour and options.
inline const char* const kSampleUnitParts = R"(
<PART typeid="10" name="Fernbox"><CONFIG strips="2"/>
  <PARTMODE ID="1" NAME="Main" ACTIVEFCTBLOCKS="0"/><DEFAULTMODE>1</DEFAULTMODE>
  <FUNCTIONBLOCK ID="0" NAME="Main">
    <LOGIC Type="29" name="In A"/><LOGIC name="Out A"/><LOGIC Type="29" name="In B"/>
    <LOGIC name="Out B"/><LOGIC Type="29" name="In C"/>
    <INTERFACE PortID="1" Name="Net A" Type="SAMPLE_NET"/>
    <INTERFACE PortID="4" Name="Net B" Type="SAMPLE_NET"/>
  </FUNCTIONBLOCK>
  <FUNCTIONBLOCK ID="1" NAME="B1"/><FUNCTIONBLOCK ID="2" NAME="B2"/>
  <FUNCTIONBLOCK ID="3" NAME="B3"/><FUNCTIONBLOCK ID="4" NAME="B4"/>
  <PATCH ID="1" type="2" Time="3" OldValue="4" BufferID="7" FromRev="0" ToRev="0xFFFFFFFF"/>
  <PATCH ID="2" type="1" Time="2" OldValue="5" NewValue="9" FromRev="0" ToRev="0xFFFFFFFF"/>
  <PATCH ID="3" type="42" Time="2" FromRev="0" ToRev="0xFFFFFFFF"/>
</PART>
<PART typeid="11" name="Oakbox"><CONFIG strips="4"/>
  <FUNCTIONBLOCK ID="0" NAME="Main">
    <LOGIC name="O1"/><LOGIC name="O2"/><LOGIC name="O3"/><LOGIC name="O4"/><LOGIC name="O5"/>
    <INTERFACE PortID="4" Name="Net B" Type="SAMPLE_NET"/>
  </FUNCTIONBLOCK>
  <PATCH ID="1" type="6" Time="2" NewValue="4" FromRev="0" ToRev="0xFFFFFFFF"/>
</PART>
<PART typeid="12" name="Birchpanel" class="14"><CONFIG strips="4"/>
  <FUNCTIONBLOCK ID="0" NAME="Main"><KEY ID="1"/><KEY ID="2"/></FUNCTIONBLOCK>
</PART>
<PART typeid="13" name="Elmpanel">
  <FUNCTIONBLOCK ID="0" NAME="Main"><ENCODER ID="1"/><ENCODER ID="2"/></FUNCTIONBLOCK>
</PART>
<XMLCLASS classname="KEYFUNCTION.NoFct">
  <SUBBLOCK ID="1" name="function">
    <PROPERTY name="FunctionID" type="WORD" Value="0"/>
    <PROPERTY name="Color" type="BYTE" Value="0"/>
    <PROPERTY name="Options" type="UINT" Value="0"/>
  </SUBBLOCK>
</XMLCLASS>
)";

struct SampleUnitScope {
  // A test with parts of its own passes them in place of the sample parts.
  explicit SampleUnitScope(const char* parts = kSampleUnitParts) {
    Mpd_ns::RegisterMPTypes();
    EXPECT_TRUE(QrbTest::ImportPartsXML(db, parts));
    Mpd_ns::SetModelHWInfoDB(db.Get());
    // The import leaves a part's key addresses and per-strip counts to later steps.
    if (Hwinfo_ns::THWPartInfo* panel = ImportedPart(db, 12)) panel->CalcKeyAddresses();
    if (Hwinfo_ns::THWPartInfo* panel = ImportedPart(db, 13)) panel->SetMetaCounts(0, 0, 2);
  }
  ~SampleUnitScope() {
    units.Clear();
    Mpd_ns::SetModelHWInfoDB(nullptr);
    Mpd_ns::UnregisterMPTypes();
  }
  TIOUnit* Add(std::uint32_t id, std::uint32_t type = 0) {
    auto* unit = dynamic_cast<TIOUnit*>(units.InsertNewObject(-1));
    EXPECT_NE(unit, nullptr);
    if (!unit) return nullptr;
    unit->SetID(id, 0);
    if (type) unit->SetTypeID(type);
    return unit;
  }
  QrbTest::TFrameworkScope framework;
  QrbTest::ScopedHWDB db;
  TFakeDevice device{nullptr, 64};
  // The device's own unit list ("IOUnit", child 23).
  TMPObjectVec& units = *device.GetIOUnits();
};

}  // namespace QrbTest
