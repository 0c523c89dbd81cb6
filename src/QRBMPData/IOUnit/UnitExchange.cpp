// The type exchange of a unit: the acceptance test, the preparation, the follow-up messages and
// the user connections that the new part redirects.
#include "QRBMPData/IOUnit/UnitExchange.h"

#include <iterator>

#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/UnitAudioBuilder.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/UnitTexts.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/MessageTable.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

Qrbinfo_ns::TQRBInfoFormatter& ExchangePartLog() { return Qrbinfo_ns::InfoFormatter(); }

constexpr std::uint32_t kNoLogicAddresses = kNoLogicAddressesMessage;
constexpr std::uint32_t kNoPotAddresses = 1627521099;
constexpr std::uint32_t kExchangeWarning = 553779246;

// The format of kExchangeWarning takes two wide strings, the database text and the channel lines
// that ShowMessages passes. Changing the placeholders means changing that call as well.
const Qrbinfo_ns::MessageTableEntry kUnitMessages[] = {
    {kNoLogicAddresses,
     L"This object cannot be inserted. There are no more logic addresses available."},
    {kNoPotAddresses,
     L"This object cannot be inserted. There are no more potentiometer/encoder addresses "
     L"available."},
    {kExchangeWarning, L"%s%s"},
};

// The function-local static makes the registration run once, on the first call. Both places that
// show a message by ID call this first, so the formatter has the table before it looks up a code.
void RegisterExchangeMessages() {
  static const bool registered = Qrbinfo_ns::InfoFormatter().RegisterMessages(
      kUnitMessages, static_cast<int>(std::size(kUnitMessages)));
  (void)registered;
}

TQRBPropertyManager* LogicProperties(const TListObject& item) {
  Hwinfo_ns::IHWInfo* info = item.GetHWInfo<Hwinfo_ns::IHWInfo>();
  return info ? info->GetPropertyManager() : nullptr;
}

// Counts the part's logics whose Direction property is not 0. A logic without the property reads
// as 0 and is not counted. A missing database or part gives 0, so an unknown old type counts as
// having had no outputs.
std::uint32_t CountOutputs(Hwinfo_ns::IHWInfoDB* database, Hwinfo_ns::IHWPartInfo* part,
                           std::uint32_t modeBits) {
  if (!database || !part) return 0;
  TObjectsList logics;
  database->ListLogics(part, modeBits, logics);
  std::uint32_t outputs = 0;
  for (std::uint32_t i = 0; i < logics.Count(); ++i) {
    TQRBPropertyManager* properties = LogicProperties(logics.GetItem(i));
    if (properties && properties->GetOwnPropertyUInt32(L"Direction", 0) != 0) ++outputs;
  }
  return outputs;
}

// Tells whether the option list of the keyword contains the value. Without a database or part the
// list stays empty and the answer is false, which ReleaseIncompatibles takes as not compatible.
bool PartOptionsList(Hwinfo_ns::IHWInfoDB* database, Hwinfo_ns::IHWPartInfo* part,
                std::uint32_t modeBits, const wchar_t* keyword, std::uint32_t value) {
  TObjectsList list;
  if (database && part) database->ListPartOptions(part, modeBits, keyword, list);
  for (std::uint32_t i = 0; i < list.Count(); ++i)
    if (static_cast<std::uint32_t>(list.GetItem(i).GetValue()) == value) return true;
  return false;
}

}  // namespace

TUnitExchange::TUnitExchange(TIOUnit& unit) : unit_(unit) {}

// Runs when the unit already has its new type: the new part comes from the unit itself, the old
// one from the saved type ID and mode bits. Only the increase is requested, because the old type's
// share is subtracted first. A previous type ID of 0 means no old part, and the new part's full
// need is tested.
bool TUnitExchange::CheckResources(const TPrevTypeInfo& previous) {
  Hwinfo_ns::IHWInfoDB* database = unit_.GetHWInfoDB();
  Hwinfo_ns::IHWPartInfo* oldPart =
      database && previous.typeID != 0 ? database->GetPartInfo(previous.typeID) : nullptr;
  Hwinfo_ns::IHWPartInfo* newPart = unit_.GetPartInfo();
  std::uint32_t refusal = 0;
  // Signed 64-bit arithmetic keeps a decrease negative. Going from 8 outputs to 4 gives -4 and
  // asks for nothing, where unsigned 32-bit subtraction would give 4294967292.
  const std::int64_t outputs =
      static_cast<std::int64_t>(CountOutputs(database, newPart, unit_.GetModeBits())) -
      CountOutputs(database, oldPart, previous.modeBits);
  if (outputs > 0 && !unit_.CanAllocate(static_cast<std::uint32_t>(outputs), 1, false))
    refusal = kNoLogicAddresses;
  // Here the count is the second argument of CanAllocate and the first is 1, the reverse of the
  // output test above.
  const std::int64_t logic =
      static_cast<std::int64_t>(newPart ? newPart->GetKeyAddressCount() : 0) -
      (oldPart ? oldPart->GetKeyAddressCount() : 0);
  if (logic > 0 && !unit_.CanAllocate(1, static_cast<std::uint32_t>(logic), false))
    refusal = kNoLogicAddresses;
  const std::int64_t pots = static_cast<std::int64_t>(newPart ? newPart->GetEncoderCount() : 0) -
                            (oldPart ? oldPart->GetEncoderCount() : 0);
  // The last argument is true for potentiometer addresses and false for logic ones. This test
  // comes last, so its refusal replaces an earlier one and a single message is shown.
  if (pots > 0 && !unit_.CanAllocate(1, static_cast<std::uint32_t>(pots), true))
    refusal = kNoPotAddresses;
  if (refusal == 0) return true;
  ShowRefusal(refusal);
  return false;
}

void TUnitExchange::ShowRefusal(std::uint32_t code) {
  RegisterExchangeMessages();
  ExchangePartLog().ShowMessageID(code, L"O");
}

bool TUnitExchange::ReleaseIncompatibles(const TPrevTypeInfo& previous) {
  Hwinfo_ns::IHWInfoDB* database = unit_.GetHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = unit_.GetPartInfo();
  const std::uint32_t modeBits = unit_.GetModeBits();
  // An exchange to the same type keeps names and audio. Otherwise the two compatibility lists are
  // consulted separately, so a unit may lose its interface names and still keep its channels.
  const bool changed = previous.typeID != unit_.GetTypeID();
  if (changed && !PartOptionsList(database, part, modeBits, L"CompatibleUnitsListForInterfaceNames",
                             previous.typeID)) {
    auto& names = unit_.GetTexts().GetInterfaceNames();
    // Saved before Clear, so that the undo step holds the names about to be lost.
    unit_.SaveUndo(L"Deinit", L"", L"", &names);
    names.Clear();
  }
  if (changed && !PartOptionsList(database, part, modeBits, L"CompatibleUnitsListForAudioChannels",
                             previous.typeID))
    unit_.DeinitAudio(previous);
  return true;
}

// The database part looks up a warning for this pair of types, and the controller part after it
// runs even without a database.
void TUnitExchange::ShowMessages(const TPrevTypeInfo& previous) {
  Hwinfo_ns::IHWInfoDB* database = unit_.GetHWInfoDB();
  const std::uint32_t typeID = unit_.GetTypeID();
  if (database) {
    // Going from type 57 to type 120 looks up "EXCHANGE_WARN_MSG_57_TO_120". A result equal to the
    // key itself is taken below to mean that there is no text for the pair.
    const std::wstring key =
        Platform::FormatW(L"EXCHANGE_WARN_MSG_%d_TO_%d", static_cast<int>(previous.typeID),
                          static_cast<int>(typeID));
    const std::wstring text = database->GetText(key);
    // This keyword pads the old type to four digits, unlike the message key: type 57 gives
    // "EXCHANGE_0057_REINIT_AUDIO".
    TObjectsList channels;
    if (Hwinfo_ns::IHWPartInfo* part = unit_.GetPartInfo())
      database->ListPartOptions(
          part, unit_.GetModeBits(),
          Platform::FormatW(L"EXCHANGE_%04d_REINIT_AUDIO", static_cast<int>(previous.typeID)),
          channels);
    if (channels.Count() != 0 || text != key) {
      // The device's audio system names the channels by their audio IDs.
      const std::wstring lines = unit_.AudioBuilder().ListReinitChannels(&unit_, channels);
      RegisterExchangeMessages();
      ExchangePartLog().ShowMessageID(kExchangeWarning, L"", text.c_str(), lines.c_str());
    }
  }
  // A non-zero constant marks the new part as a core controller. Other units leave the device's
  // redundancy option alone.
  if (unit_.GetConst(L"Resource.Controller_Domain") != 0) {
    const std::int32_t redundancy = unit_.GetConst(L"Resource.SupportCoreRedundancy");
    ExchangePartLog().PrintMessage(
        0x2004,
        L"Unit %d identified as core controller does %s support core redundancy. Adapting option.",
        static_cast<int>(typeID), redundancy == 0 ? L"NOT" : L"");
    // Only a part without redundancy support changes the device, and only if the device has the
    // property. A supporting part does not switch the option on.
    if (redundancy == 0)
      if (IBaseDevice* device = unit_.GetDevice())
        if (IMPObject* model = device->AsMPO())
          if (model->AsPM()->HasProperty(L"PVRedundancy", false))
            model->AsPM()->SetPropertyUInt8(L"PVRedundancy", 0);
  }
}

void TUnitExchange::TakeUserConnectionOptions(const TPrevTypeInfo& previous) {
  Hwinfo_ns::IHWInfoDB* database = unit_.GetHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = unit_.GetPartInfo();
  // Each option is a pair "from~to" of child or component IDs.
  TObjectsList options;
  if (database && part)
    database->ListPartOptions(part, unit_.GetModeBits(),
                              Platform::FormatW(L"EXCHANGE_%04d_COMPONENTS_USERCONNECTION",
                                                static_cast<int>(previous.typeID)),
                              options);
  // Cleared even when no options were found, so pairs of an earlier exchange cannot redirect
  // connections in this one.
  userConnectionOptions_.clear();
  for (std::uint32_t i = 0; i < options.Count(); ++i)
    userConnectionOptions_.emplace_back(
        static_cast<std::uint32_t>(options.GetItem(i).GetValue()),
        static_cast<std::uint32_t>(options.GetItem(i).GetSubValue()));
}

}  // namespace Mpd_ns
