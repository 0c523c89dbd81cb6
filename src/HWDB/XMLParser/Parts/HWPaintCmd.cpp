/*
 * Holds one drawing command as named properties, streams them, hashes them and fetches the bitmap
 * or picture that a picture command draws. The port and option fields are bit ranges of two plain
 * words, which the hash methods read directly; the other values sit in the property store.
 * Pictures come from the picture list of the data set's root, so a command without a root gets
 * none. GetImage with lock counts a user and keeps the bitmap, and the users have to be counted
 * off again before ReleaseImage gives it back.
 */
#include "HWDB/XMLParser/Parts/HWPaintCmd.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <utility>

#include "HWDB/XMLParser/Parts/HWGraphics.h"
#include "HWDB/XMLParser/Parts/HWMetafiles.h"
#include "HWDB/XMLParser/Store/HWInfoRootIntf.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyDescription.h"
#include "QRBUtil/Crc32.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/SyncObject.h"

namespace Hwinfo_ns {

namespace {

// Indexed by command code, so a name has to stand at the position of its code: Image is entry 23,
// like HWPC_IMAGE. The entries cover codes 0 to 28.
const wchar_t* const kCommandNames[] = {
    L"NoCmd",     L"Sens",    L"Rect",       L"Line",     L"Elipse",        L"Slot",
    L"Hole",      L"Screw",   L"Bnc",        L"RJ45",     L"Madi",          L"Key",
    L"Display",   L"Speaker", L"Text",       L"Encoder",  L"XLR3",          L"XLR4",
    L"Connector", L"TFT",     L"ToolLine",   L"ToolText", L"NetConnection", L"Image",
    L"view",      L"Fader",   L"TextExport", L"FaderLED", L"FaderLevel"};

// The stored fields, in stream order.
const wchar_t* const kStoredFields[] = {
    L"Command",        L"X1",        L"Y1",     L"X2",     L"Y2",     L"PortInfo",
    L"OptionsAll",     L"Text",      L"PColor", L"BColor", L"MFName", L"PortType",
    L"RemoteElemType", L"Condition", L"Hash",   L"MapType"};
// Where the command registers each of them.
const std::uint32_t kStoredPositions[] = {0, 1, 2, 3, 4, 7, 12, 13, 14, 15, 16, 17, 18, 21, 22, 19};
// Each position is the index of the same-named row in MakeDescriptions, so a row inserted there
// shifts the numbers here: PortInfo is row 7, Hash row 22. The assertion compares the lengths, not
// the pairing. UnitID, Style and the other partial fields need no entry, because PortInfo and
// OptionsAll carry the whole words.
static_assert(std::size(kStoredPositions) == std::size(kStoredFields));

std::uint32_t Crc(const std::string& text) {
  return Qrbutil_ns::CalcCrc32(text.data(), text.size());
}

IHWMetafiles* MetafilesOf(IHWInfo* object) {
  IHWInfoRoot* root = object->GetDSRoot();
  return root ? root->GetMetafiles() : nullptr;
}

}  // namespace

const wchar_t* GetPaintCmdName(std::uint32_t command) {
  if (command < std::size(kCommandNames)) return kCommandNames[command];
  if (command == HWPC_METAFILE) return L"Metafile";
  if (command < 100) return L"_NO_";
  return L"UNKNOWN";
}

THWPaintCmd::THWPaintCmd(Bo_ns::IBlockObject* parent) : THWFieldsInfo(parent, 0) {
  portWord_ = 0;
  optionsWord_ = 0;
  // Both tables are built once, while the first command is constructed, and serve the later ones
  // too. That is why the rows come from a function that takes a command's address.
  static const Bo_ns::TQRBClassDescriptions table(this, this, &MakeDescriptions);
  // A data set holds many commands, most of whose tables nothing asks for: the command holds
  // its values and words until its table is first used.
  static const THWPlainFields fields(table);
  if (!HoldFields(fields)) table.AddTo(*this, this, Bo_ns::PROP_GROUP_FIXED_NAME);
}

std::vector<Bo_ns::TQRBPropertyInfoTypesEx> THWPaintCmd::MakeDescriptions(void* object) {
  using namespace Bo_ns;
  auto* command = static_cast<THWPaintCmd*>(object);
  // A storage entry names a word, its first bit and a width, so several properties share one word
  // and writing one changes the others. PortInfo 0x00020005 reads as UnitID 5 and LinkID 2;
  // OptionsAll 0x80000102 reads as Style 2, LEDID 1 and Embed 1.
  std::uint32_t* portWord = &command->portWord_;
  std::uint32_t* optionsWord = &command->optionsWord_;
  TQRBPropertyInfoTypesEx descriptions[] = {
      {L"Command", &ttypUInt32, &tstorValue, &taccReadWrite, &tpresPlain},
      {L"X1", &ttypInt32, &tstorValue, &taccReadWrite, &tpresPlain},
      {L"Y1", &ttypInt32, &tstorValue, &taccReadWrite, &tpresPlain},
      {L"X2", &ttypInt32, &tstorValue, &taccReadWrite, &tpresPlain},
      {L"Y2", &ttypInt32, &tstorValue, &taccReadWrite, &tpresPlain},
      {L"UnitID", &ttypUInt16, tstor(portWord, 0, 16), &taccReadWrite, &tpresPlain},
      {L"LinkID", &ttypUInt16, tstor(portWord, 16, 16), &taccReadWrite, &tpresPlain},
      {L"PortInfo", &ttypUInt32, tstor(portWord, 0, 32), &taccReadWrite, &tpresPlain},
      {L"Style", &ttypUInt8, tstor(optionsWord, 0, 8), &taccReadWrite, &tpresPlain},
      {L"LEDID", &ttypUInt8, tstor(optionsWord, 8, 8), &taccReadWrite, &tpresPlain},
      {L"Facing", &ttypUInt8, tstor(optionsWord, 29, 2), &taccReadWrite, &tpresPlain},
      {L"Embed", &ttypUInt8, tstor(optionsWord, 31, 1), &taccReadWrite, &tpresPlain},
      {L"OptionsAll", &ttypUInt32, tstor(optionsWord, 0, 32), &taccReadWrite, &tpresPlain},
      {L"Text", &ttypString127, &tstorValue, &taccReadWrite, &tpresPlain},
      {L"PColor", &ttypUInt32, &tstorValue, &taccReadWrite, &tpresPlain},
      {L"BColor", &ttypUInt32, &tstorValue, &taccReadWrite, &tpresPlain},
      {L"MFName", &ttypString127, &tstorValue, &taccReadWrite, &tpresPlain},
      {L"PortType", &ttypString127, &tstorValue, &taccReadWrite, &tpresPlain},
      {L"RemoteElemType", &ttypUInt32, &tstorValue, &taccReadWrite, &tpresPlain},
      {L"MapType", &ttypUInt32, &tstorValue, &taccReadWrite, &tpresPlain},
      {L"RemoteElemID", &ttypUInt32, &tstorValue, &taccReadWrite, &tpresPlain},
      {L"Condition", &ttypString127, &tstorValue, &taccReadWrite, &tpresPlain},
      {L"Hash", &ttypUInt32, &tstorValue, &taccReadWrite, &tpresPlain},
  };
  std::vector<TQRBPropertyInfoTypesEx> made;
  made.reserve(std::size(descriptions));
  for (TQRBPropertyInfoTypesEx& description : descriptions) made.push_back(std::move(description));
  return made;
}

THWPaintCmd::~THWPaintCmd() = default;

void THWPaintCmd::DoIOObject(Bo_ns::TBlockFilter* filter) {
  Bo_ns::TBlockFilter* f = filter;
  BeginIO(f, L"Values", 1, 0, -1, false);
  StreamOwnFieldsAt(f, kStoredPositions, kStoredFields, std::size(kStoredFields));
  EndIO(f);
}

std::uint32_t THWPaintCmd::GetCommand() { return GetPropertyUInt32(L"Command"); }

std::wstring THWPaintCmd::Text(const wchar_t* name) { return GetPropertyText(name, nullptr, L""); }

// Hashes a line of text with the code and coordinates, for HWPC_NOCMD also the unit, link and
// embed bit. Colours and texts stay out, so two rectangles that differ just in colour share this
// hash but not the input of GetContentHash.
std::uint32_t THWPaintCmd::CreateHash() {
  const std::uint32_t command = GetCommand();
  const std::int32_t x1 = GetPropertyInt32(L"X1"), y1 = GetPropertyInt32(L"Y1");
  const std::int32_t x2 = GetPropertyInt32(L"X2"), y2 = GetPropertyInt32(L"Y2");
  char text[256];
  if (command == HWPC_NOCMD) {
    std::snprintf(text, sizeof text,
                  "C(%u)_X1(%d)_Y1(%d)_X2(%d)_Y2(%d)_UNITID(%hu)LINKID(%hu)_EMBED(%hhu)", command,
                  x1, y1, x2, y2, static_cast<unsigned short>(portWord_ & 0xFFFF),
                  static_cast<unsigned short>(portWord_ >> 16),
                  static_cast<unsigned char>(optionsWord_ >> 31));
  } else if ((command >= 1 && command <= 19) || command == HWPC_IMAGE || command == HWPC_METAFILE) {
    // Coordinates are printed unsigned here and signed in the branch above, so -5 becomes
    // 4294967291. Any change to the format changes the hashes.
    std::snprintf(text, sizeof text, "C(%u)_X1(%u)_Y1(%u)_X2(%u)_Y2(%u)", command,
                  static_cast<unsigned>(x1), static_cast<unsigned>(y1), static_cast<unsigned>(x2),
                  static_cast<unsigned>(y2));
  } else {
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x2002, L"Failed to create hash for hw-paintcommand, type(%s) is UNKNOWN!",
        GetPaintCmdName(command));
    return 0;
  }
  return Crc(text);
}

std::uint32_t THWPaintCmd::GetContentHash() {
  auto narrow = [this](const wchar_t* name) { return Platform::ToCp1252(Text(name)); };
  const std::string text = narrow(L"Text"), mfName = narrow(L"MFName"),
                    portType = narrow(L"PortType"), condition = narrow(L"Condition");
  // The texts are at most 127 characters each, so the line always fits.
  char line[1024];
  // Takes in every property except Hash itself, the port and option fields by way of their whole
  // words.
  std::snprintf(
      line, sizeof line,
      "C(%u)_X1(%d)_Y1(%d)_X2(%d)_Y2(%d)_PortInfo(%08x)_Opt(%08x)_Tx(%s)_PC(%08x)_BC(%08x)"
      "_%s_%s_%08x_%08x_%08x_%s",
      GetCommand(), GetPropertyInt32(L"X1"), GetPropertyInt32(L"Y1"), GetPropertyInt32(L"X2"),
      GetPropertyInt32(L"Y2"), portWord_, optionsWord_, text.c_str(), GetPropertyUInt32(L"PColor"),
      GetPropertyUInt32(L"BColor"), mfName.c_str(), portType.c_str(),
      GetPropertyUInt32(L"RemoteElemType"), GetPropertyUInt32(L"MapType"),
      GetPropertyUInt32(L"RemoteElemID"), condition.c_str());
  return Crc(line);
}

IHWBitmap* THWPaintCmd::GetImage(IHWGraphics* graphics, bool lock, const THWRect* target) {
  Qrbutil_ns::TBAutoLock guard(this, true, QRB_LOCK_SITE("THWPaintCmd::GetImage"));
  IHWBitmap* image = nullptr;
  // The user is counted even if no bitmap comes back, so a null result needs its UnlockImage as
  // well. A bitmap already held is returned as it is, whatever the target.
  if (lock) {
    image = cachedImage_;
    ++imageLocks_;
  }
  const std::uint32_t command = GetCommand();
  if (!image && (command == HWPC_METAFILE || command == HWPC_IMAGE)) {
    IHWMetafiles* metafiles = MetafilesOf(this);
    const std::wstring name = Text(L"MFName");
    const std::int32_t x2 = GetPropertyInt32(L"X2"), y2 = GetPropertyInt32(L"Y2");
    if (metafiles && command == HWPC_METAFILE) {
      // With a target the larger ratio wins, so the bitmap covers it: a 100 x 50 picture for 200 x
      // 200 has ratios 2 and 4 and becomes 400 x 200. A locked request without a target converts
      // tenths of a millimetre, 254 to the inch, to screen pixels: at 96 dpi, 100 units give 37.8,
      // rounded to 38. An unlocked one takes a pixel per unit.
      float factor = 1.0f;
      if (target) {
        // A zero-sized picture scales by nothing rather than by infinity.
        const float fx = x2 ? static_cast<float>(target->width) / static_cast<float>(x2) : 0.0f;
        const float fy = y2 ? static_cast<float>(target->height) / static_cast<float>(y2) : 0.0f;
        factor = std::max(fx, fy);
      } else if (lock) {
        IHWPictureCodec* codec = GetHWPictureCodec();
        factor = (codec ? codec->GetScreenDpi() : 96.0f) / 254.0f;
      }
      const auto width = static_cast<std::int32_t>(static_cast<float>(x2) * factor + 0.5f);
      const auto height = static_cast<std::int32_t>(static_cast<float>(y2) * factor + 0.5f);
      image = metafiles->GetFileImage(name, graphics, width, height, lock);
    } else if (metafiles) {
      image = metafiles->GetBitmapFileImage(name, graphics, x2, y2, lock);
    }
  }
  if (lock) cachedImage_ = image;
  return image;
}

bool THWPaintCmd::ReleaseImage() {
  Qrbutil_ns::TBAutoLock guard(this, true, QRB_LOCK_SITE("THWPaintCmd::ReleaseImage"));
  // True means that no bitmap is held any more, false that users are still counted and nothing was
  // changed. The picture is found again through MFName, so the name must stay the same while a
  // bitmap is held.
  if (!cachedImage_) return true;
  if (imageLocks_.load() != 0) return false;
  if (IHWMetafiles* metafiles = MetafilesOf(this)) metafiles->ReleaseCachedImage(Text(L"MFName"));
  cachedImage_ = nullptr;
  return true;
}

IHWMetafile* THWPaintCmd::GetImageLock() {
  // The second check, under the guard, keeps two threads from both doing the search. If no picture
  // is found the pointer stays null and the next call tries again. The user count is not touched.
  if (!cachedMetafile_.load()) {
    Qrbutil_ns::TBAutoLock guard(this, true, QRB_LOCK_SITE("THWPaintCmd::GetImageLock"));
    if (!cachedMetafile_.load())
      if (IHWMetafiles* metafiles = MetafilesOf(this))
        cachedMetafile_.store(metafiles->GetMetafile(Text(L"MFName")));
  }
  return cachedMetafile_.load();
}

}  // namespace Hwinfo_ns
