// Editor frames of an XML class: control IDs, nesting, alignment and hashes from the fixture,
// and the frame look-ups of the class and of the database.
#include <gtest/gtest.h>

#include "HWDB/XMLParser/Store/XMLClass.h"
#include "HWDB/XMLParser/Store/XMLGUIFrame.h"
#include "HWDB/XMLParser/XMLClassTestSupport.h"
#include "Platform/Format.h"
#include "QRBData/ObjectsList.h"
#include "QRBUtil/Crc32.h"

using namespace Hwinfo_ns;
using QrbTest::ScopedHWDB;

namespace {

// Imports the class fixture and checks the editor frames of MIXER.STRIP: first the numbers,
// nesting and hashes of the controls, then the look-ups by class and frame name. A frame is
// reached through its class, and null comes back if the class is missing, so callers test the
// pointer first. The controls lie in one flat list in document order, and nesting exists only as
// the Parent number in each. Class and database answer the same questions and have to agree.
TXMLGUIFrameDef* MainGUIFrame(ScopedHWDB& db) {
  auto* cls = dynamic_cast<TXMLClass*>(db->GetXMLClass(L"MIXER.STRIP"));
  return cls ? cls->FindGUIFrame(L"main") : nullptr;
}

// Reads through the property manager, because the list hands out controls as plain IHWInfo
// pointers.
std::uint32_t ControlNumber(IHWInfo* info, const wchar_t* name) {
  return info->GetPropertyManager()->GetPropertyUInt32(name);
}

}  // namespace

TEST(XMLGUIFrame, ControlsAreNumberedNestedAndAlignedInDocumentOrder) {
  ScopedHWDB db;
  ASSERT_TRUE(QrbTest::ImportXMLClassFixture(db));
  TXMLGUIFrameDef* frame = MainGUIFrame(db);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetID(), HWNameID(L"MAIN"));
  EXPECT_EQ(frame->GetPropertyText(L"Label", nullptr, L""), L"Main page");
  const struct {
    // IDs run through the whole frame from 1, and parent 0 means the top level. In each row
    // childID is id minus parent: In has 4-3=1, and Tail has 5 although it is only the fourth
    // control at the top level.
    std::uint32_t id, parent, childID;
    std::int8_t align;
    const wchar_t* label;
  } cases[] = {
      {1, 0, 1, 1, L"A"},    {2, 0, 2, 1, L"A"}, {3, 0, 3, 5, L"Box"},  // ALCLIENT
      {4, 3, 1, 1, L"In"},                                              // unknown alignment
      {5, 0, 5, 4, L"Tail"},
  };
  THWDBObjectVector& controls = frame->GetControls();
  ASSERT_EQ(controls.Size(), std::size(cases));
  for (std::uint32_t i = 0; i < std::size(cases); ++i) {
    IHWInfo* c = controls.GetInfoAt(i);
    SCOPED_TRACE(cases[i].label);
    EXPECT_EQ(c->GetBlockObject()->GetID(), cases[i].id);
    EXPECT_EQ(ControlNumber(c, L"Parent"), cases[i].parent);
    EXPECT_EQ(ControlNumber(c, L"ChildID"), cases[i].childID);
    EXPECT_EQ(c->GetPropertyManager()->GetPropertyInt8(L"Align"), cases[i].align);
    EXPECT_EQ(c->GetPropertyManager()->GetPropertyText(L"Label", nullptr, L""), cases[i].label);
  }
  IHWInfo* first = controls.GetInfoAt(0);
  EXPECT_EQ(first->GetPropertyManager()->GetPropertyText(L"Visible", nullptr, L""), L"TRUE");
  EXPECT_EQ(first->GetPropertyManager()->GetPropertyText(L"Property", nullptr, L""), L"Gain");
  // The hashed text holds no control or frame number, so two controls with the same settings get
  // the same EDHash.
  EXPECT_EQ(ControlNumber(first, L"EDHash"), HWTextCRC(L"A_Edit_Gain_TRUE_YES_"));
  // Mixes the EDHash with the frame's ID and the ChildID, here 1, all written in hexadecimal.
  EXPECT_EQ(ControlNumber(first, L"UniqueID"),
            HWTextCRC(Platform::FormatW(L"%x_%x_%x", ControlNumber(first, L"EDHash"),
                                        frame->GetID(), 1u)));
  // the case of Visible and Enabled does not count; the ChildID tells the twins apart
  IHWInfo* second = controls.GetInfoAt(1);
  EXPECT_EQ(ControlNumber(second, L"EDHash"), ControlNumber(first, L"EDHash"));
  EXPECT_NE(ControlNumber(second, L"UniqueID"), ControlNumber(first, L"UniqueID"));
  EXPECT_EQ(controls.GetInfoAt(2)->GetPropertyManager()->GetPropertyText(L"Margins", nullptr, L""),
            L"1,1,1,1");
}

TEST(XMLGUIFrame, ClassAndDatabaseAnswerFrameLookUps) {
  ScopedHWDB db;
  ASSERT_TRUE(QrbTest::ImportXMLClassFixture(db));
  Bo_ns::IXMLClass* cls = db->GetXMLClass(L"Mixer.Strip");
  ASSERT_NE(cls, nullptr);

  Bo_ns::TObjectsList list;
  list.Add(Bo_ns::TListObject(L"kept"));
  // The result is the length of the list, one kept entry plus five controls. An unknown frame or
  // class adds nothing, so those calls return 6 again.
  EXPECT_EQ(db->ListGUIFrameControls(L"mixer.strip", L"Main", &list), 6);
  EXPECT_EQ(list.GetItemConst(0).GetCaption(), std::wstring(L"kept"));
  // The kept entry shifts the controls by one, so index 4 is control 4. Its caption is empty
  // although its label is In.
  EXPECT_EQ(list.GetItemConst(4).GetValue(), 4);
  EXPECT_EQ(std::wstring(list.GetItemConst(4).GetCaption()), L"");
  EXPECT_EQ(db->ListGUIFrameControls(L"mixer.strip", L"NoFrame", &list), 6);
  EXPECT_EQ(db->ListGUIFrameControls(L"no.class", L"Main", &list), 6);
  EXPECT_EQ(db->ListGUIFrameControls(L"mixer.strip", L"Main", nullptr), 0);

  EXPECT_EQ(cls->GetGUIFrameLabel(L"MAIN"), L"Main page");
  EXPECT_EQ(db->GetGUIFrameLabel(L"mixer.strip", L"main"), L"Main page");
  // Without a frame the requested name itself comes back in its original spelling, so the caller
  // still has something to show.
  EXPECT_EQ(cls->GetGUIFrameLabel(L"NoFrame"), L"NoFrame");
  EXPECT_EQ(db->GetGUIFrameLabel(L"no.class", L"Main"), L"Main");

  // the hash: over the class name and the controls' values, once the frame has controls
  const std::uint32_t hash = cls->GetGUIFrameHash(L"Main");
  EXPECT_NE(hash, 0u);
  EXPECT_EQ(db->GetGUIFrameHash(L"MIXER.STRIP", L"main"), hash);
  // Rebuilds the hashed text by hand: with control hashes h1 and h2 it would read
  // MIXER.STRIP__h1__h2_. The order of the controls counts.
  std::string text = "MIXER.STRIP_";
  THWDBObjectVector& controls = MainGUIFrame(db)->GetControls();
  for (std::uint32_t i = 0; i < controls.Size(); ++i)
    text += "_" + std::to_string(controls.GetInfoAt(i)->GetPropertyManager()->GetHash(2)) + "_";
  EXPECT_EQ(hash, Qrbutil_ns::CalcCrc32(text.data(), text.size()));
  // 0 means there is no hash; an empty frame, an unknown frame and an unknown class cannot be told
  // apart by it.
  EXPECT_EQ(cls->GetGUIFrameHash(L"Empty"), 0u);
  EXPECT_EQ(cls->GetGUIFrameHash(L"NoFrame"), 0u);
  EXPECT_EQ(db->GetGUIFrameHash(L"no.class", L"Main"), 0u);
}
