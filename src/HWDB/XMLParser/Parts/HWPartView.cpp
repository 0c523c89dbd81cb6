/*
 * Builds one view of a part from its XML nodes and prepares it for shared storage. AddPaintCmd
 * turns a node into a paint command, fills in missing colours from the owning part's interfaces
 * and stores a hash in it; AddKeyValue collects relations such as the hidden sub-parts. CalcHash
 * combines the view's options and size with the hashes of its commands. MoveCmdsToDataSet then
 * hands the commands to the data set and keeps only their content hashes. As it empties the
 * command list, CalcHash has to run before it.
 */
#include "HWDB/XMLParser/Parts/HWPartView.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Parts/HWMetafile.h"
#include "HWDB/XMLParser/Parts/HWMetafiles.h"
#include "HWDB/XMLParser/Parts/HWPaintCmd.h"
#include "HWDB/XMLParser/Parts/HWPartInfo.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/ClassIDs.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/HWInfoRootIntf.h"
#include "HWDB/XMLParser/Store/HWRelations.h"
#include "HWDB/XMLParser/Store/StringParser.h"
#include "HWDB/XMLParser/Store/XMLImport.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QRBDataTImpl.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/Crc32.h"
#include "QRBUtil/InfoFormatter.h"

namespace Hwinfo_ns {

namespace {

// Applies in both directions. A value outside it is reported but still stored, so the limit does
// not clamp anything.
constexpr std::int32_t kCoordinateLimit = 100000;
constexpr std::uint32_t kInterfaceMembers = 12;
constexpr std::uint32_t kAllModes = 0xFFFFFFFF;

// The node goes along with the text to the database. Without a database the message is dropped
// silently.
void Report(const std::wstring& text, xmlNode* node) {
  if (IHWInfoDB* db = GetHWInfoDB()) db->AddMessage(text, node);
}

}  // namespace

// The list numbers 2, 3 and 4 given here are the same as the indexes used in DoIOObject, and the
// two places must stay in step.
THWPartView::THWPartView(Bo_ns::IBlockObject* parent)
    : THWInfo(parent, 0),
      paintCmds_(std::make_unique<THWDBObjectVector>(&ClassID_THWPaintCmd, this, 2, L"HWPaintCmd")),
      keyValues_(std::make_unique<THWRelations>(this, 3, L"KeyValue")),
      cmdList_(std::make_unique<Bo_ns::TBVVector<std::uint32_t>>(this, 4, L"HWCmd", 0)) {
  using namespace Bo_ns;
  // Options and ShowControls share optionsWord_: the first covers all 32 bits, the second only bit
  // 31. Setting ShowControls on an empty word therefore makes Options read 0x80000000.
  TQRBPropertyInfoTypesEx descriptions[] = {
      {L"Name", &ttypString127, &tstorValue, &taccReadWrite, &tpresPlain},
      {L"Options", &ttypUInt32, tstor(&optionsWord_, 0, 32), &taccReadWrite, &tpresPlain},
      {L"BBoxWidth", &ttypUInt32, &tstorValue, &taccReadWrite, &tpresPlain},
      {L"BBoxHeight", &ttypUInt32, &tstorValue, &taccReadWrite, &tpresPlain},
      {L"Scale", &ttypFloat, &tstorValue, &taccReadWrite, &tpresPlain},
      {L"RemoteElemType", &ttypUInt32, &tstorValue, &taccReadWrite, &tpresPlain},
      {L"ShowControls", &ttypUInt32, tstor(&optionsWord_, 31, 1), &taccReadWrite, &tpresPlain},
      {L"Hash", &ttypUInt32, &tstorValue, &taccReadWrite, &tpresPlain},
  };
  AddProperties(descriptions, static_cast<std::uint32_t>(std::size(descriptions)),
                PROP_GROUP_FIXED_NAME);
  optionsWord_ = 0;
}

THWPartView::~THWPartView() {
  // The lists are emptied here, in reverse order of their creation and without notifications,
  // while the view's members still exist.
  cmdList_->ClearWithoutNotify();
  keyValues_->ClearWithoutNotify();
  paintCmds_->ClearWithoutNotify();
}

std::wstring THWPartView::GetClassName() { return GetPropertyText(L"Name", nullptr, L""); }

// Writes or reads the view's own values first, then its three lists as named children.
void THWPartView::DoIOObject(Bo_ns::TBlockFilter* filter) {
  // BeginIO and EndIO work on this copy, so the flag test and the lists below use the filter that
  // was passed in, whatever happens to f.
  Bo_ns::TBlockFilter* f = filter;
  BeginIO(f, L"Values", 1, 0, -1, false);
  for (const wchar_t* name : {L"Name", L"Options", L"BBoxWidth", L"BBoxHeight", L"Scale",
                              L"RemoteElemType", L"ShowControls", L"Hash"})
    if (Bo_ns::IQRBProperty* property = GetProperty(name, false)) f->DoIOProperty(property);
  EndIO(f);
  if (filter->GetFlags() & Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN) return;
  const struct {
    const wchar_t* name;
    Bo_ns::IBlockObject* list;
    std::uint32_t index;
  } lists[] = {{L"&PaintCmds", paintCmds_.get(), 2},
               {L"&KeyValues", keyValues_.get(), 3},
               {L"&CmdList", cmdList_.get(), 4}};
  for (const auto& entry : lists) {
    Bo_ns::IBlockObject* list = entry.list;
    // Gets the address of a local pointer, so a change made there would not reach the unique_ptr
    // that owns the list.
    filter->DoIONamedBO(entry.name, &list, entry.index);
  }
}

// The direct parent is the list that holds the view, so the owner is one level further up. Null
// when the view is not in a list or the list has no suitable parent.
IHWInfo* THWPartView::GetOwner() {
  Bo_ns::IBlockObject* list = GetParent();
  return list ? dynamic_cast<IHWInfo*>(list->GetParent()) : nullptr;
}

std::wstring THWPartView::OwnerText() {
  IHWInfo* owner = GetOwner();
  return owner ? owner->GetClassName() : std::wstring();
}

IHWPartInfo* THWPartView::GetPartInfo() { return dynamic_cast<IHWPartInfo*>(GetOwner()); }

// Fills only colours that are 0, which counts as not set. Explicit colours stay untouched, and
// view commands and commands without a PortInfo are left alone.
void THWPartView::ApplyColourDefaults(THWPaintCmd& cmd) {
  const std::uint32_t port = cmd.GetPropertyUInt32(L"PortInfo");
  const std::uint32_t pColor = cmd.GetPropertyUInt32(L"PColor");
  const std::uint32_t bColor = cmd.GetPropertyUInt32(L"BColor");
  if (port == 0 || cmd.GetCommand() == HWPC_VIEW || (pColor != 0 && bColor != 0)) return;
  auto* part = dynamic_cast<THWPartInfo*>(GetOwner());
  Bo_ns::TListObject entry;
  if (!part || !part->GetUniqueElement(kInterfaceMembers, kAllModes, port, entry)) return;
  IHWInfo* interface = entry.GetHWInfo();
  if (!interface) return;
  // Without a context the port type of an interface is its IFType.
  const std::wstring type =
      interface->GetPropertyManager()->GetPropertyText(L"IFType", nullptr, L"");
  auto fill = [&](const wchar_t* property, const wchar_t* prefix) {
    const std::wstring name = std::wstring(L"COLORCODE.") + prefix + type;
    // Without a matching define the colour stays 0. For a port type X the names tried are
    // COLORCODE.Border_X and COLORCODE.Fill_X.
    if (FindDefine(name))
      cmd.SetPropertyUInt32(property, static_cast<std::uint32_t>(GetDefineValue(name)));
  };
  if (pColor == 0) fill(L"PColor", L"Border_");
  if (bColor == 0) fill(L"BColor", L"Fill_");
}

bool THWPartView::IsSubPartHidden(int n) {
  // Sub-part numbers are compared as text, so 5 is looked up as "5".
  return keyValues_->HasTerm(L"HIDDEN_SUBPARTS", std::to_wstring(n));
}

IHWPaintCmd* THWPartView::GetPaintCmd(int id) {
  return dynamic_cast<THWPaintCmd*>(paintCmds_->GetByID(static_cast<std::uint32_t>(id)));
}

void THWPartView::AddKeyValue(xmlNode* node) {
  Qrbinfo_ns::TQRBFI trace(L"THWPartView::AddKeyValue");
  keyValues_->ImportRelation(node);
}

// Returns null only if no command could be created. Faulty input is reported and the command stays
// in the list, but the early returns for pictures skip the colour defaults and the hash.
THWPaintCmd* THWPartView::AddPaintCmd(xmlNode* node) {
  auto* cmd = dynamic_cast<THWPaintCmd*>(paintCmds_->InsertNewInfo(-1));
  if (!cmd) return nullptr;
  std::uint32_t lower = 1, upper = 255;
  // The ID is asked for in the range 1 to 255. It is only temporary, as MoveCmdsToDataSet replaces
  // it by the content hash.
  cmd->SetID(paintCmds_->GetHighestUniqueID(lower, upper), 0);
  const std::uint32_t cmdID = cmd->GetID();
  auto readInt = [&](const wchar_t* name, const wchar_t* nameSpace) {
    return GetXMLAttributeInt(this, node, name, 0, nameSpace);
  };
  cmd->SetPropertyUInt32(L"Command", static_cast<std::uint32_t>(readInt(L"Type", L"PaintCmd")));
  cmd->SetPropertyUInt32(L"MapType",
                         static_cast<std::uint32_t>(readInt(L"MapType", L"RemoteControl")));
  cmd->SetPropertyUInt32(L"RemoteElemType",
                         static_cast<std::uint32_t>(readInt(L"remoteElemType", L"RemoteControl")));
  for (const wchar_t* name : {L"X1", L"X2", L"Y1", L"Y2"}) {
    const std::int32_t value = readInt(name, L"");
    cmd->SetPropertyInt32(name, value);
    // The limits themselves are accepted: 100000 passes, 100001 is reported.
    if (value < -kCoordinateLimit || value > kCoordinateLimit)
      Report(Platform::FormatW(L"Specified size is invalid: Part: %s view %s cmd %d Value %s!",
                               OwnerText().c_str(), GetClassName().c_str(), static_cast<int>(cmdID),
                               name),
             node);
  }
  cmd->SetPropertyUInt32(L"RemoteElemID",
                         static_cast<std::uint32_t>(readInt(L"remoteElemID", L"RemoteControl")));
  // The cast keeps the low 8 bits, so 300 would be stored as 44. The other 8-bit properties below
  // behave the same way.
  cmd->SetPropertyUInt8(L"Embed", static_cast<std::uint8_t>(readInt(L"embed", L"")));
  cmd->SetPropertyText(L"Text",
                       GetXMLAttributeText(this, node, L"text", L"", SP_FLAG_NO_FUNCTIONS));
  cmd->SetPropertyUInt32(L"PColor", static_cast<std::uint32_t>(readInt(L"pcolor", L"ColorCode")));
  cmd->SetPropertyUInt32(L"BColor", static_cast<std::uint32_t>(readInt(L"bcolor", L"ColorCode")));
  cmd->SetPropertyUInt8(L"Facing", static_cast<std::uint8_t>(readInt(L"facing", L"")));
  cmd->SetPropertyUInt8(L"Style", static_cast<std::uint8_t>(readInt(L"style", L"EncoderStyle")));
  cmd->SetPropertyText(L"PortType",
                       Platform::ToUpper(GetXMLAttributeText(this, node, L"porttype", L"", 0)));
  cmd->SetPropertyText(L"Condition",
                       Platform::ToUpper(GetXMLAttributeText(this, node, L"condition", L"", 0)));
  cmd->SetPropertyUInt8(L"LEDID", static_cast<std::uint8_t>(readInt(L"LEDID", L"faderledid")));

  cmd->SetPropertyUInt16(L"UnitID", 0);
  cmd->SetPropertyUInt16(L"LinkID", 0);
  std::vector<std::int32_t> port;
  // ViewID is read only when PortID gives no numbers, so PortID wins if a node has both.
  if (GetXMLAttributeIntList(this, node, L"PortID", port, L".", L"") == 0)
    GetXMLAttributeIntList(this, node, L"ViewID", port, L".", L"");
  // One number is a port of the part itself, two are a unit and its link: "5" sets PortInfo to 5,
  // "3.7" sets UnitID 3 and LinkID 7. Any other length sets nothing here.
  if (port.size() == 1) {
    cmd->SetPropertyUInt32(L"PortInfo", static_cast<std::uint32_t>(port[0]));
  } else if (port.size() == 2) {
    cmd->SetPropertyUInt16(L"UnitID", static_cast<std::uint16_t>(port[0]));
    cmd->SetPropertyUInt16(L"LinkID", static_cast<std::uint16_t>(port[1]));
  }

  const std::uint32_t command = cmd->GetCommand();
  // Only reported; the command still goes through the steps below and is returned.
  if (command == static_cast<std::uint32_t>(HWI_UNDEFINED))
    Report(Platform::FormatW(L"Unrecognized paint command: Part: %s view %s cmd %d!",
                             OwnerText().c_str(), GetClassName().c_str(), static_cast<int>(cmdID)),
           node);

  if (command == HWPC_METAFILE || command == HWPC_IMAGE) {
    const wchar_t* kind = command == HWPC_METAFILE ? L"METAFILE" : L"IMAGE";
    const std::wstring fileName = cmd->GetPropertyText(L"Text", nullptr, L"");
    IHWInfoRoot* root = GetDSRoot();
    IHWMetafiles* metafiles = root ? root->GetMetafiles() : nullptr;
    if (fileName.empty()) {
      Report(Platform::FormatW(L"Paint command %s requires file name in 'Text' attribute", kind),
             node);
      return cmd;
    }
    std::error_code error;
    const std::filesystem::path file = THWMetafiles::ResolveFile(fileName);
    // The overload with an error code is used so that an unreadable path counts as not found and
    // does not throw.
    if (!std::filesystem::is_regular_file(file, error)) {
      Report(Platform::FormatW(L"%s not found: %s", kind, fileName.c_str()), node);
      return cmd;
    }
    // A missing data set ends in the same message as a picture that could not be loaded.
    IHWMetafile* picture = metafiles ? metafiles->AddMetafile(fileName) : nullptr;
    if (!picture) {
      Report(Platform::FormatW(L"%s not loaded: %s", kind, fileName.c_str()), node);
      return cmd;
    }
    // Set only after the picture was loaded, so a filled MFName means that the import found it.
    cmd->SetPropertyText(L"MFName", fileName);
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x2005, L"%s read: %s (Size = %d bytes)", kind, fileName.c_str(),
        static_cast<int>(picture->GetData()->GetStream()->Size()));
  }
  ApplyColourDefaults(*cmd);
  // Must come last, so that the hash is made from the command as it is finally stored, colour
  // defaults included.
  cmd->SetPropertyUInt32(L"Hash", cmd->CreateHash());
  return cmd;
}

// Returns 1 if commands were moved and 0 if nothing was done. An empty command list returns before
// cmdList_ is cleared, so a second call keeps the hashes of the first.
std::int32_t THWPartView::MoveCmdsToDataSet() {
  if (paintCmds_->Size() == 0) return 0;
  IHWInfoRoot* root = GetDSRoot();
  Bo_ns::IBOBaseVector* store = root ? root->GetPaintCmds() : nullptr;
  // Without a data set the commands stay where they are rather than being lost.
  if (!store) return 0;
  cmdList_->Clear();
  const std::uint32_t n = paintCmds_->Size();
  for (std::uint32_t i = 0; i < n; ++i) {
    auto* cmd = dynamic_cast<THWPaintCmd*>(paintCmds_->GetInfoAt(i));
    if (!cmd) continue;
    const std::uint32_t hash = cmd->GetContentHash();
    // Every command adds its hash, also a repeated one, which keeps number and order for the view.
    // Hashes 7, 9, 7 give the same three entries here but only two commands in the store.
    cmdList_->Insert(static_cast<std::uint32_t>(-1), &hash);
    if (!store->GetByID(hash)) {
      store->InsertElem(static_cast<std::uint32_t>(-1), cmd, true);
      // The hash becomes the ID, which is what the GetByID test above searches for when an equal
      // command comes later.
      cmd->SetID(hash, 0);
    }
  }
  paintCmds_->Clear();
  return 1;
}

// Writes the values into a text such as "O(0)_BBW(100)_BBH(50)_Cmd1(1234)" and takes its CRC-32.
// Order and IDs of the commands matter, while name, scale and key values do not enter. Changing
// the format changes every hash.
std::uint32_t THWPartView::CalcHash() {
  std::string text;
  // Large enough for both formats: with ten-digit numbers the first needs 45 characters and the
  // second 26, plus the closing zero.
  char piece[64];
  std::snprintf(piece, sizeof piece, "O(%u)_BBW(%u)_BBH(%u)", optionsWord_,
                GetPropertyUInt32(L"BBoxWidth"), GetPropertyUInt32(L"BBoxHeight"));
  text = piece;
  const std::uint32_t n = paintCmds_->Size();
  for (std::uint32_t i = 0; i < n; ++i) {
    IHWInfo* cmd = paintCmds_->GetInfoAt(i);
    if (!cmd) continue;
    std::snprintf(piece, sizeof piece, "_Cmd%u(%u)", cmd->GetBlockObject()->GetID(),
                  cmd->GetPropertyManager()->GetPropertyUInt32(L"Hash"));
    text += piece;
  }
  const std::uint32_t hash = Qrbutil_ns::CalcCrc32(text.data(), text.size());
  SetPropertyUInt32(L"Hash", hash);
  return hash;
}

}  // namespace Hwinfo_ns
