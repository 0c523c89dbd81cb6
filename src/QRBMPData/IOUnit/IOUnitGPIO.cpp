// The unit's GPIO logic from its part (labels kept across an exchange and a database update),
// the signals of a port and the part's items of a list of ports.
#include <set>

#include "HWDB/XMLParser/Parts/HWInterface.h"
#include "HWDB/XMLParser/Parts/HWMemberIntf.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Parts/HWSignal.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/HWInfoRootIntf.h"
#include "HWDB/XMLParser/Store/HWQChannels.h"
#include "Platform/Format.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/IOUnit/IOLogic.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitCarried.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/IQRBApp.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// KeepChangedLogicLabels fills the kept list under this key, and InitLogic reads and drops it.
// Both must use the same text, or the user's labels are lost in an update.
const wchar_t* const kKeptLogicLabels = L"IOLOGICS";
// Inputs are numbered from 0 and outputs from here, so an ID alone tells the direction. The third
// input has ID 2, the third output 0x8002. ListPortSignals tests the same bit in the channel IDs.
constexpr std::uint32_t kOutputBase = 0x8000;

// Logic types of the inputs that the port lists tell apart.
constexpr std::uint32_t kLogicTypeGPI = 2;
constexpr std::uint32_t kLogicTypeError = 29;
constexpr std::uint32_t kLogicTypeLogicPort = 30;

// Filter bits of the port signal list.
constexpr std::uint32_t kPsfAudio = 0x1;
constexpr std::uint32_t kPsfGPIO = 0x2;
constexpr std::uint32_t kPsfError = 0x8;
constexpr std::uint32_t kPsfIOType37 = 0x10;
constexpr std::uint32_t kPsfLogicPort = 0x20;
// Narrows what the other bits select and lists nothing by itself.
constexpr std::uint32_t kPsfInUse = 0x8000;
// The direction bits only work together with a kind bit. 0x40000002 lists the inputs of the GPIO
// kind, while 0x2 alone lists none of them. The error and logic port kinds don't ask for a
// direction.
constexpr std::uint32_t kPsfInputs = 0x40000000;
constexpr std::uint32_t kPsfOutputs = 0x80000000;

// A null info reads as 0, which callers take as direction "input" or as "no port". ListPortItems
// depends on this, because it reads a value before it tests the pointer.
std::uint32_t GPIOValue(Hwinfo_ns::IHWInfo* info, const wchar_t* name) {
  return info ? info->GetPropertyManager()->GetPropertyUInt32(name) : 0;
}

std::wstring GPIOText(Hwinfo_ns::IHWInfo* info, const wchar_t* name) {
  return info ? info->GetPropertyManager()->GetPropertyValueText(name, 0, L"") : std::wstring();
}

// InitLogic calls this with GPIO object IDs. The list holds signed values, so both sides are
// compared as unsigned.
bool GPIOListHolds(TObjectsList& list, std::uint32_t value) {
  for (std::uint32_t i = 0; i < list.Count(); ++i)
    if (static_cast<std::uint32_t>(list.GetItemConst(i).GetValue()) == value) return true;
  return false;
}

// The kept entry for a GPIO object ID; null when there is none.
const TListObject* KeptEntry(TObjectsList* kept, std::uint32_t id) {
  // InitLogic passes null whenever no labels were kept, as in a plain type change.
  if (!kept) return nullptr;
  // The first match wins. The result points into the list, so it must not be used after the list
  // is changed or removed.
  for (std::uint32_t i = 0; i < kept->Count(); ++i)
    if (static_cast<std::uint32_t>(kept->GetItemConst(i).GetValue()) == id)
      return &kept->GetItemConst(i);
  return nullptr;
}

Hwinfo_ns::IHWInfo* HWLogicInfo(Hwinfo_ns::IHWLogic* logic) {
  return logic ? logic->GetInfo() : nullptr;
}

// The "Source" logic ID of an output; 0 for an object without one.
std::uint32_t OutputSource(TMPObject* output) {
  // The 0 also stands for a source that is set to 0. The in-use filter of ListPortSignals treats
  // both cases as an unused output.
  ILogicID* source = output ? GetILogicIDProperty(output->AsPM(), L"Source") : nullptr;
  return source ? source->GetValue() : 0;
}

// Whether a logic ID of the project names the input's signal.
bool InputInUse(TIOLogic* input) {
  // The count is asked before the provider is fetched. An input without a provider counts as
  // unused.
  auto* providing = dynamic_cast<ILogicIDProviding*>(input);
  ILogicProviderID* provider =
      providing && providing->GetLogicProviderCount(0) != 0 ? providing->GetLogicProvider(0, 0)
                                                            : nullptr;
  return provider && provider->IsUsed();
}

bool DeveloperModeOn() {
  // Without an application object the mode counts as off, so hidden channels stay out of the
  // lists.
  Qrbapp::IQRBApp* app = GetProcessQRBApp();
  return app && app->GetQRBMode() > 0;
}

}  // namespace

// The map in the carried data owns the list, and callers get a plain pointer. It holds until
// RemoveKeptValues drops the key or KeepChangedLogicLabels clears the map. With create false an
// unknown key gives null, so a caller can tell "nothing kept" from an empty list.
TObjectsList* TIOUnit::GetKeptValues(const std::wstring& key, bool create) {
  auto& kept = Carried().kept;
  auto it = kept.find(key);
  if (it != kept.end()) return it->second.get();
  if (!create) return nullptr;
  auto made = std::make_unique<TObjectsList>(nullptr, key);
  // The pointer has to be taken before the move, since made is null afterwards.
  TObjectsList* list = made.get();
  kept.emplace(key, std::move(made));
  return list;
}

// Destroys the list, so pointers from GetKeptValues for this key are dead after the call. An
// unknown key is ignored.
void TIOUnit::RemoveKeptValues(const std::wstring& key) {
  if (carried_) carried_->kept.erase(key);
}

// Matches the part's logics to the existing ports by ID, so a port whose ID comes up again is
// reused and not rebuilt. The label is chosen in three stages, each overriding the one before: the
// part's text, the port's present text in an exchange, and the label kept by
// KeepChangedLogicLabels. Ports beyond the part's count are cut at the end.
void TIOUnit::InitLogic(Hwinfo_ns::IHWPartInfo* part, const TPrevTypeInfo& exchange) {
  // Both lists are saved before anything changes them, which includes the clearing for reserved
  // IDs just below.
  SaveUndo(L"Init Logic", L"", L"", &gpos_);
  SaveUndo(L"Init Logic", L"", L"", &gpis_);
  if (HasReservedID()) {
    gpos_.Clear();
    gpis_.Clear();
    return;
  }
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  TObjectsList logics(nullptr, L"Logics");
  TObjectsList reinit(nullptr, L"ReinitLogic");
  // Without a database or part both lists stay empty. The loop then does nothing and the two
  // Resize calls at the end remove all ports.
  if (database && part) {
    database->ListLogics(part, modeBits_, logics);
    database->ListPartOptions(
        part, modeBits_,
        Platform::FormatW(L"EXCHANGE_%04d_REINIT_LOGIC", static_cast<int>(exchange.typeID)),
        reinit);
  }
  TObjectsList* kept = GetKeptValues(kKeptLogicLabels, false);
  // UpdateFromHWInfo passes the unit's own type as the previous one, so a database update counts
  // as an exchange here as well.
  const bool exchanging = exchange.typeID != 0;
  std::uint32_t in = 0;
  std::uint32_t out = 0;
  for (std::uint32_t i = 0; i < logics.Count(); ++i) {
    Hwinfo_ns::IHWInfo* h = logics.GetItemConst(i).GetHWInfo<Hwinfo_ns::IHWInfo>();
    if (!h) continue;
    const bool output = GPIOValue(h, L"Direction") != 0;
    // Each direction counts for itself: logics listed as input, output, input get the IDs 0,
    // 0x8000 and 1. KeepChangedLogicLabels must number in the same way.
    const std::uint32_t id = output ? kOutputBase + out : in;
    TMPObjectVec& list = output ? gpos_ : gpis_;
    auto* port = dynamic_cast<TMPObject*>(list.GetByID(id));
    if (!port) {
      port = dynamic_cast<TMPObject*>(list.InsertNew(-1));
      if (!port) continue;
      // The ID is what GetByID finds the port by in the next run, so it has to be set on a new
      // port at once.
      port->SetID(id, 0);
      // A new port starts with its logic provider of the default type.
    }
    std::wstring label = GPIOText(h, L"Label");
    // Only an input can have a fixed label. It takes the part's text and ignores both the present
    // and the kept label.
    const bool fixed = !output && GPIOValue(h, L"FixedLabel") != 0;
    // An ID in the reinit list takes the part's label despite the exchange. A kept label can still
    // replace it below.
    if (exchanging && !fixed && !GPIOListHolds(reinit, id)) label = port->GetLabel()->GetText();
    if (!fixed)
      if (const TListObject* entry = KeptEntry(kept, id)) {
        // The ID is only a position in the part's list, so after an update it may belong to
        // another port. The kept label is used only if the old and the new logic have the same
        // Assoc value.
        Hwinfo_ns::IHWInfo* old = entry->GetHWInfo<Hwinfo_ns::IHWInfo>();
        if (old && GPIOValue(old, L"Assoc") == GPIOValue(h, L"Assoc")) label = entry->GetCaption();
      }
    port->GetLabel()->SetText(label);
    if (output) ++out;
    else ++in;
  }
  // The counters now hold the number of ports per direction. If the part has two inputs and the
  // unit had four, the input list shrinks to two.
  gpis_.Resize(in);
  gpos_.Resize(out);
  // Kept labels serve one run only. They are removed after the loop because the entries are read
  // from this list until then.
  if (kept) RemoveKeptValues(kKeptLogicLabels);
}

// Stores the labels that differ from those of the earlier data set, for the next InitLogic. It has
// to run before InitLogic, which sets the port labels anew. A label equal to the old part text is
// not stored, since the user did not change it.
void TIOUnit::KeepChangedLogicLabels(Hwinfo_ns::IHWInfoRoot* previousDataSet) {
  if (HasReservedID()) return;
  // Drops the lists of every key, so nothing from an earlier update is applied later. This happens
  // even if there is no previous data set to compare with.
  if (carried_) carried_->kept.clear();
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  if (!previousDataSet || !database) return;
  // The part comes from the previous data set, so the labels below are the ones the ports were
  // built with.
  Hwinfo_ns::IHWPartInfo* part = previousDataSet->GetPart(typeID_);
  if (part) {
    TObjectsList logics(nullptr, L"Logics");
    database->ListLogics(part, modeBits_, logics);
    TObjectsList* kept = GetKeptValues(kKeptLogicLabels, true);
    std::uint32_t in = 0;
    std::uint32_t out = 0;
    for (std::uint32_t i = 0; i < logics.Count(); ++i) {
      Hwinfo_ns::IHWInfo* h = logics.GetItemConst(i).GetHWInfo<Hwinfo_ns::IHWInfo>();
      if (!h) continue;
      const bool output = GPIOValue(h, L"Direction") != 0;
      // The counters advance even if the unit has no port for the logic, so one missing port
      // doesn't shift the IDs of the later ones.
      const std::uint32_t id = output ? kOutputBase + out++ : in++;
      auto* port = dynamic_cast<TMPObject*>((output ? gpos_ : gpis_).GetByID(id));
      if (!port) continue;
      const std::wstring label = port->GetLabel()->GetText();
      // The entry carries the old hardware info next to the ID and label, because InitLogic
      // compares its Assoc value with that of the new logic.
      if (label != GPIOText(h, L"Label"))
        kept->Add(TListObject(h, static_cast<std::int32_t>(id), label.c_str(),
                              static_cast<std::int32_t>(GPIOValue(h, L"Type"))));
    }
  }
}

// Appends matching signals to the list without clearing it and returns how many were added. The
// low half of ident is the port: 0x00050003 means port 3, and the 5 appears only in the log
// message. Port 0 matches every port.
std::uint32_t TIOUnit::ListPortSignals(std::uint32_t ident, std::uint32_t filter,
                                       TObjectsList& list, std::uint32_t) {
  std::uint32_t n = 0;
  const std::uint32_t port = ident & 0xFFFF;
  const bool inputs = filter & kPsfInputs;
  const bool outputs = filter & kPsfOutputs;
  if (filter & kPsfAudio) {
    const bool developer = DeveloperModeOn();
    for (std::uint32_t i = 0; i < channels_.Size(); ++i) {
      auto* channel = dynamic_cast<TMPObject*>(channels_.GetByIndex(i));
      if (!channel) continue;
      if (port != 0 && channel->GetPropertyUInt32(L"Assoc") != port) continue;
      const bool output = channel->GetID() & kOutputBase;
      // Without a direction bit no channel passes, whatever the other bits say.
      if ((output && !outputs) || (!output && !inputs)) continue;
      // The use of a channel's audio is known to its audio-ID providers; without them none is.
      if (filter & kPsfInUse) continue;
      // This bit only narrows the audio channels. Set without the audio bit it has no effect.
      if ((filter & kPsfIOType37) && channel->GetPropertyUInt32(L"IOType") != 37) continue;
      // The hardware channel says whether it is hidden; the channel holds no such property.
      auto* hidden = dynamic_cast<IMPChannel*>(channel);
      // An object that is not an IMPChannel can't report that it is hidden, so it is listed.
      if (!developer && hidden && hidden->IsHidden()) continue;
      // The entry's value combines the direction bit with a kind: 1 for an audio channel, 2 for a
      // GPIO logic. Channels are thus 0x80000001 or 0x40000001.
      list.Add(TListObject(static_cast<IMPObject*>(channel),
                           static_cast<std::int32_t>(output ? 0x80000001u : 0x40000001u),
                           L"psfAudio/IMPChannel"));
      ++n;
    }
  }
  // Shared by the three input kinds, which differ only in the logic type and the caption. Port and
  // type are read from the hardware logic, so an input without one is left out.
  auto inputsOfType = [&](std::uint32_t type, const wchar_t* caption) {
    for (std::uint32_t i = 0; i < gpis_.Size(); ++i) {
      auto* logic = dynamic_cast<TIOLogic*>(gpis_.GetByIndex(i));
      Hwinfo_ns::IHWInfo* h = logic ? HWLogicInfo(logic->GetHWLogic()) : nullptr;
      if (!h) continue;
      if (port != 0 && GPIOValue(h, L"Assoc") != port) continue;
      if (GPIOValue(h, L"Type") != type) continue;
      if ((filter & kPsfInUse) && !InputInUse(logic)) continue;
      list.Add(TListObject(static_cast<IMPObject*>(logic), 0x40000002, caption));
      ++n;
    }
  };
  if (filter & kPsfGPIO) {
    if (inputs) inputsOfType(kLogicTypeGPI, L"psfGPIO/IIOLogic");
    // Outputs are not told apart by logic type. One is in use if its Source is not 0.
    if (outputs)
      for (std::uint32_t i = 0; i < gpos_.Size(); ++i) {
        auto* logic = dynamic_cast<TIOLogic*>(gpos_.GetByIndex(i));
        Hwinfo_ns::IHWInfo* h = logic ? HWLogicInfo(logic->GetHWLogic()) : nullptr;
        if (!h) continue;
        if (port != 0 && GPIOValue(h, L"Assoc") != port) continue;
        if ((filter & kPsfInUse) && OutputSource(logic) == 0) continue;
        list.Add(TListObject(static_cast<IMPObject*>(logic), static_cast<std::int32_t>(0x80000002u),
                             L"psfOutput/IIOLogic"));
        ++n;
      }
  }
  // These two kinds exist only as inputs here, so they are listed without looking at the direction
  // bits.
  if (filter & kPsfError) inputsOfType(kLogicTypeError, L"psfError/IIOLogic");
  if (filter & kPsfLogicPort) inputsOfType(kLogicTypeLogicPort, L"psfLogicPort/IIOLogic");
  // The count in the message covers the whole list, with entries the caller already had. It can be
  // larger than the returned number.
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      0x2005, L"IOUnit::ListPortSignals of Ident=%d.%d, Filter=%08X Res-Count: %u",
      static_cast<int>(ident >> 16), static_cast<int>(port), filter, list.Count());
  return n;
}

// The list is both input and output: on entry the values of its items are the wanted port numbers,
// and the items found are appended behind them. With countOnly they are counted but not appended.
// The result is the number of matches, which the 0x1000 filter at the end doesn't reduce.
std::uint32_t TIOUnit::ListPortItems(std::uint32_t flags, TObjectsList& list, bool countOnly) {
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
  if (!database || !part) return 0;
  // This flag overrides the rest: the port numbers are thrown away, the other flags and countOnly
  // are ignored, and the list holds the interfaces.
  if (flags & 0x400) {
    list.Clear();
    return static_cast<std::uint32_t>(database->ListInterfaces(part, modeBits_, list, this));
  }
  // The port numbers are copied before anything is appended, because the loops below add to the
  // same list. The set also folds duplicates.
  std::set<std::uint32_t> ports;
  for (std::uint32_t i = 0; i < list.Count(); ++i)
    ports.insert(static_cast<std::uint32_t>(list.GetItemConst(i).GetValue()));
  std::uint32_t count = 0;
  if (flags & 0x1) {
    TObjectsList signals(nullptr, L"Signals");
    database->ListSignals(part, modeBits_, signals, 0xC0000000);
    for (std::uint32_t s = 0; s < signals.Count(); ++s) {
      auto* signal = dynamic_cast<Hwinfo_ns::IHWSignal*>(
          signals.GetItemConst(s).GetHWInfo<Hwinfo_ns::IHWInfo>());
      if (!signal) continue;
      Hwinfo_ns::THWQChannels query;
      query.flags |= Hwinfo_ns::HWQ_DISTINCT_ASSOC;
      TObjectsList channels(nullptr, L"Channels");
      database->ListSignalChannels(signal, channels, &query);
      for (std::uint32_t c = 0; c < channels.Count(); ++c) {
        Hwinfo_ns::IHWInfo* h = channels.GetItemConst(c).GetHWInfo<Hwinfo_ns::IHWInfo>();
        const std::uint32_t assoc = GPIOValue(h, L"Assoc");
        // An Assoc of 0 is never matched, even if the caller's list has an item with the value 0.
        if (!h || assoc == 0 || !ports.count(assoc)) continue;
        ++count;
        if (!countOnly) list.Add(TListObject(h, static_cast<std::int32_t>(assoc), L"HWChannel"));
      }
    }
  }
  if (flags & 0x2) {
    TObjectsList logics(nullptr, L"Logics");
    database->ListLogics(part, modeBits_, logics);
    for (std::uint32_t i = 0; i < logics.Count(); ++i) {
      Hwinfo_ns::IHWInfo* h = logics.GetItemConst(i).GetHWInfo<Hwinfo_ns::IHWInfo>();
      if (!h) continue;
      const bool output = GPIOValue(h, L"Direction") != 0;
      // A direction bit is needed here too: 0x2 alone finds nothing, 0x80000002 finds the outputs.
      if ((output && !(flags & 0x80000000)) || (!output && !(flags & 0x40000000))) continue;
      const std::uint32_t assoc = GPIOValue(h, L"Assoc");
      if (assoc == 0 || !ports.count(assoc)) continue;
      ++count;
      if (!countOnly) list.Add(TListObject(h, static_cast<std::int32_t>(assoc), L"HWLogic"));
    }
  }
  // Filters the whole list in place, including the items the caller passed in, and does so even
  // with countOnly. Only interfaces of a type outside the term list are removed. Items that are
  // not interfaces stay.
  if (flags & 0x1000) {
    TObjectsList terms(nullptr, L"ConfigurableIntfTypes");
    database->ListKeyTerms(L"ConfigurableIntfTypes", terms, nullptr);
    std::set<std::wstring> types;
    for (std::uint32_t i = 0; i < terms.Count(); ++i)
      types.insert(terms.GetItemConst(i).GetCaption());
    // Erase returns the item after the removed one, so the iterator is advanced only when nothing
    // was erased.
    for (auto it = list.Begin(); it != list.End();) {
      auto* interface = dynamic_cast<Hwinfo_ns::IHWInterface*>(it->GetHWInfo<Hwinfo_ns::IHWInfo>());
      const bool keep = interface && types.count(interface->GetPortType(this, nullptr)) != 0;
      if (interface && !keep) it = list.Erase(it);
      else ++it;
    }
  }
  return count;
}

// Units of these two types take their output from a sub unit, number 12 for type 4489 and number 1
// for 5343. Only index 0 exists there; other indexes, or a missing sub unit, give 0.
std::uint32_t TIOUnit::GetOutputLogicSource(std::uint32_t index) {
  if (typeID_ == 4489 || typeID_ == 5343) {
    TIOUnit* sub = FindSubUnitOrComponent(typeID_ == 4489 ? 12 : 1);
    return index == 0 && sub ? sub->GetOutputLogicSource(0) : 0;
  }
  return OutputSource(dynamic_cast<TMPObject*>(gpos_.GetByIndex(index)));
}

// Follows the same redirection as GetOutputLogicSource, so a value written here is read back from
// the same output. True means that the value was really set.
bool TIOUnit::SetOutputLogicSource(std::uint32_t index, std::uint32_t logicID) {
  if (typeID_ == 4489 || typeID_ == 5343) {
    TIOUnit* sub = FindSubUnitOrComponent(typeID_ == 4489 ? 12 : 1);
    return index == 0 && sub && sub->SetOutputLogicSource(0, logicID);
  }
  auto* output = dynamic_cast<TMPObject*>(gpos_.GetByIndex(index));
  // The property is looked up first, so an output without a Source gives false and no write is
  // tried.
  return output && output->GetProperty(L"Source", false) &&
         output->SetPropertyUInt32(L"Source", logicID) == 1;
}

}  // namespace Mpd_ns
