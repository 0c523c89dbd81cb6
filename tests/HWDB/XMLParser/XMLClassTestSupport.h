/*
 * Provides an XML document with three XMLCLASS elements and a function that imports it into a
 * test's database. The document mixes plain blocks, properties and editor frames with edge cases,
 * such as a property without a name, an unknown type and a block ID given twice. The function
 * writes the text as the database's master.xml and runs InitXML on it. A test can pass its own
 * document instead.
 */
#pragma once
// An XML class fixture imported through the database's XML sources: property groups, properties
// with conditions, storage and events, and editor frames with nested editors.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "HWDB/XMLParser/PartsTestSupport.h"
#include "QRBData/ObjectIDSchema.h"
#include "support/ProtocolLog.h"

namespace QrbTest {

// The second XMLCLASS repeats the first one's name in another case and brings block 3, so one
// class is spread over two elements. Block IDs 255 and 256 lie on either side of a byte's upper
// limit.
inline const char* const kXMLClassFixture = R"(<?xml version="1.0"?>
<HARDWARE><INFO Version="5">classes</INFO>
<XMLCLASS classname="Mixer.Strip" blockfilterflags="33" Searchable="Gain,Trim">
  <Description>Channel strip</Description>
  <SUBBLOCK ID="0" name="BASE">
    <PROPERTY name="Mode" type="BYTE" Value="0"/>
  </SUBBLOCK>
  <SUBBLOCK ID="2" name="DETAIL">
    <PROPERTY name="Early" type="BYTE" Condition="later=1"/>
    <PROPERTY name="Later" type="BYTE"/>
    <PROPERTY name="Word" type="UINT"/>
    <PROPERTY name="Polarity" type="BYTE" Condition="$word = 1"/>
    <PROPERTY name="Gain" type="BYTE" storage="word" offset="4" size="2"/>
    <PROPERTY ID="9" name="Trim" type="WORD" afterinit="1" Value="7"/>
    <PROPERTY name="Bad-Name" type="BYTE"/>
    <PROPERTY name="Lonely" type="BYTE" offset="4"/>
    <PROPERTY name="Odd" type="NOSUCHTYPE" storage="nowhere" Flags="74565"/>
    <PROPERTY ID="/" name="Slash_$1" type="BYTE"/>
    <PROPERTY/>
  </SUBBLOCK>
  <SUBBLOCK ID="7" ElemClass="strip.elem" elemname="E" Options="0"/>
  <SUBBLOCK ID="255" name="LAST"/>
  <SUBBLOCK ID="256"/>
  <SUBBLOCK ID="2" name="AGAIN"/>
  <SUBBLOCK name="NOID"/>
  <GUIFRAME name="Main" label="Main page">
    <EDITOR Label="A" Control="Edit" Data="Gain" Visible="true" Enabled="yes"/>
    <EDITOR Label="A" Control="Edit" Data="Gain" Visible="TRUE" Enabled="YES"/>
    <EDITOR Label="Box" Control="Panel" Align="ALCLIENT" Margins="1,1,1,1">
      <EDITOR Label="In" Control="Edit" Data="Trim" Align="alBogus"/>
    </EDITOR>
    <EDITOR Label="Tail" Align="alRight"/>
  </GUIFRAME>
  <GUIFRAME name="Empty" label="Nothing here"/>
</XMLCLASS>
<XMLCLASS classname="mixer.STRIP"><SUBBLOCK ID="3" name="MORE"/></XMLCLASS>
<XMLCLASS classname="FileItem_Type.Audio">
  <SUBBLOCK ID="1"><PROPERTY name="FileType" type="BYTE"/></SUBBLOCK>
</XMLCLASS>
</HARDWARE>
)";

// Imports the fixture into the database's XML folder; true when the import succeeded.
inline bool ImportXMLClassFixture(ScopedHWDB& db, const std::string& text = kXMLClassFixture) {
  // Comes before the import because the properties name native types such as BYTE and WORD.
  // Without a class broker the step is skipped.
  if (Bo_ns::TQRBClassBroker* broker = Bo_ns::FindQRBClassBroker())
    Bo_ns::RegisterNativeTypeDefs(*broker);
  const std::filesystem::path folder = db.Folder() / "xml";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "master.xml", std::ios::binary) << text;
  return db->InitXML();
}

}  // namespace QrbTest
