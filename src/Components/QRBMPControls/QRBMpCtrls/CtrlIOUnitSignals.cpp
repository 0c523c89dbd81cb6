/*
 * Shows the signals of one port of an I/O unit, audio channels and logics, as a flat list of rows.
 * FillChildList asks the unit for the port's signals and wraps them in browse nodes; FillRowTexts
 * reads a node's texts from the model, and the node's flag tells whether they are current. Cell
 * edits and drops do not write to the model themselves but become actions, which DoOnAction passes
 * to the handler for their number. Cleared rows wait in retired_ until UpdateObjectsList runs with
 * no action under way, because a running action may still point to them.
 */
#include "Components/QRBMPControls/QRBMpCtrls/CtrlIOUnitSignals.h"

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlIOUnitBrowse.h"
#include "Components/QRBMPControls/QRBMpCtrls/MpCtrlsRegistration.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectIntf.h"

namespace Mp_ctrls {

namespace {

// The I/O type a channel must have to take a stream subscription. CanAcceptDrag and
// SetStreamSubscription both test it, so a drop is offered for the same channels the action will
// change.
constexpr std::uint32_t kSignalsStreamIn = 36;
// The item type of a signal row's ident.
constexpr std::uint16_t kSignalsRowItemType = 0x40;

// Gives null for a null object as well as for one of another kind, so callers can pass on the
// result of SignalOf unchecked.
Mpd_ns::TIOChannel* SignalsChannelOf(Mpd_ns::IMPObject* object) {
  return object ? dynamic_cast<Mpd_ns::TIOChannel*>(object) : nullptr;
}

Mpd_ns::IIOLogic* SignalsLogicOf(Mpd_ns::IMPObject* object) {
  return object ? dynamic_cast<Mpd_ns::IIOLogic*>(object) : nullptr;
}

// Sub-channel 0 alone decides the direction, also for a stereo channel. Null counts as no output,
// which lets AssignAudioSource skip logic rows with this one test.
bool SignalsIsOutputChannel(Mpd_ns::TIOChannel* channel) {
  return channel && channel->GetAudioID(0).IsOutput();
}

// A channel without a provider counts as mono, in the row text as well as in ChangeStereo.
bool SignalsIsStereo(Mpd_ns::TIOChannel* channel) {
  Mpd_ns::IAudioIDProvider* provider = channel ? channel->GetChannelProvider() : nullptr;
  return provider && provider->GetFormat() == Mpd_ns::AUDIOFMT_STEREO;
}

// 0 stands for a missing object, property manager or property; FillRowTexts shows a source for
// direction 1 alone.
std::uint32_t SignalsDirection(Mpd_ns::IMPObject* logic) {
  Bo_ns::IQRBPropertyManager* properties = logic ? logic->AsPM() : nullptr;
  return properties && properties->HasProperty(L"Direction", false) ? properties->GetPropertyUInt32(L"Direction") : 0;
}

std::wstring SignalsPropertyText(Mpd_ns::IMPObject* object, const wchar_t* name) {
  Bo_ns::IQRBPropertyManager* properties = object ? object->AsPM() : nullptr;
  if (!properties || !properties->HasProperty(name, false)) return std::wstring();
  return properties->GetPropertyText(name, nullptr, std::wstring());
}

// The one dragged object as an audio ID; null otherwise.
Mpd_ns::TAudioID* SignalsDraggedAudioID(Qrbobjedit::TQRBEditCtrlDragObject* drag) {
  // A drag of several objects is refused here as a whole, so the handlers never have to choose
  // among sources.
  if (!drag || drag->SrcObjects().Count() != 1) return nullptr;
  Bo_ns::IQRBEditObject* object = drag->SrcObjects().GetItem(0).TryGetEditObject();
  return object ? dynamic_cast<Mpd_ns::TAudioID*>(object) : nullptr;
}

Mpd_ns::TLogicID* SignalsDraggedLogicID(Qrbobjedit::TQRBEditCtrlDragObject* drag) {
  if (!drag || drag->SrcObjects().Count() != 1) return nullptr;
  Bo_ns::IQRBEditObject* object = drag->SrcObjects().GetItem(0).TryGetEditObject();
  return object ? dynamic_cast<Mpd_ns::TLogicID*>(object) : nullptr;
}

bool SignalsBoolParam(Qrbobjedit::TQRBEditCtrlDragObject* parameters, const wchar_t* name) {
  return parameters && parameters->GetParamBool(name);
}

}  // namespace

// The last number of an entry is the field, an index into a node's texts, and it differs from the
// column's position: column 4 (Info) has field 6, column 5 (Source) has field 4. GetElementText
// and GetImageIndex take columns, while GetFieldText, CanEditCell and ApplyCellEdit take fields.
// The static vector is built once, so the returned reference stays valid.
const std::vector<TIOUnitSignalColumn>& IOUnitSignalColumns() {
  static const std::vector<TIOUnitSignalColumn> columns{
      {L"Tag", 30, 0},     {L"Original Label", 100, 1}, {L"Label", 100, 2}, {L"Stereo", 50, 3},
      {L"Info", 30, 6},    {L"Source", 100, 4},         {L"Mute", 100, 5},
  };
  return columns;
}

TQRBEditCtrlIOUnitSignals::TQRBEditCtrlIOUnitSignals(Qrbobjedit::IQRBEC_Container* container,
                                                     Qrbobjedit::TQRBEditCtrlBaseInit* init)
    : TQRBEditCtrlOUnitBase(container, init) {
  Qrbobjedit::TECActionIDs supported = GetSupportedActions();
  // Added to the actions the base class already supports; assigning a fresh set instead would drop
  // those.
  for (std::uint32_t id : {52u, 54u, 175u, 176u, 177u, 178u, 179u, 180u}) supported.Include(id);
  SetSupportedActions(supported);
}

// Clearing has to happen in this destructor: once a base destructor runs, virtual calls no longer
// reach this class's ClearList.
TQRBEditCtrlIOUnitSignals::~TQRBEditCtrlIOUnitSignals() { ClearObjectLists(); }

// The same filter again costs no rebuild. While the controller is off the value is just stored,
// and the next FillChildList uses it.
void TQRBEditCtrlIOUnitSignals::SetSignalFilter(std::uint32_t filter) {
  if (filter == filter_) return;
  filter_ = filter;
  if (GetEditMode() != Qrbobjedit::cmOff) UpdateObjectsList();
}

// Doubles as the test for a signal row: any other element gives null, and most callers then skip
// it or fall back to the base class.
Mpd_ns::IMPObject* TQRBEditCtrlIOUnitSignals::SignalOf(Bo_ns::IQRBEditObject* element) {
  TCtrlIOUnitBrowseData* node = BrowseNodeOf(element);
  return node && node->word1 == kBrowseNodeObject ? node->GetModelObject() : nullptr;
}

// Reads fields 1 to 6 anew; field 0 is left as it is. All are cleared first because a mono
// channel, an input or a logic fills fewer of them, and texts from an earlier reading would
// otherwise remain. Without a signal the row ends up blank but still counts as read.
void TQRBEditCtrlIOUnitSignals::FillRowTexts(TCtrlIOUnitBrowseData& node) {
  Mpd_ns::IMPObject* signal = node.GetModelObject();
  for (std::size_t i = 1; i < 7; ++i) node.texts[i].clear();
  if (Mpd_ns::TIOChannel* channel = SignalsChannelOf(signal)) {
    node.texts[1] = channel->GetHWLabel(true);
    node.texts[2] = channel->GetDescriptionText(false);
    node.texts[3] = SignalsIsStereo(channel) ? L"Stereo" : L"Mono";
    if (SignalsIsOutputChannel(channel)) node.texts[4] = SignalsPropertyText(signal, L"Source");
    bool hasSource = false;
    // GetMuteLogics needs the hasSource argument, but its value is not used here. One star stands
    // for any number of mute logics, so a result of 1 and one of 5 look the same.
    node.texts[5] = SignalsIsOutputChannel(channel) && channel->GetMuteLogics(hasSource) != 0 ? L"*" : L"";
  } else if (signal) {
    node.texts[1] = signal->AsEO()->GetName();
    node.texts[2] = SignalsPropertyText(signal, L"Label");
    if (SignalsDirection(signal) == 1) node.texts[4] = SignalsPropertyText(signal, L"Source");
  }
  node.flag = true;
}

// Unlike GetElementText this trusts the stored texts while the node's flag is set. Code that
// changes a signal must therefore reset the flag, as RefreshRowsOf and SetElementLabel do, or old
// text is returned.
std::wstring TQRBEditCtrlIOUnitSignals::GetFieldText(Bo_ns::IQRBEditObject* element, std::int32_t field) {
  TCtrlIOUnitBrowseData* node = BrowseNodeOf(element);
  if (!node || node->word1 != kBrowseNodeObject || field < 0 || field > 6) return std::wstring();
  if (!node->flag) FillRowTexts(*node);
  return node->texts[static_cast<std::size_t>(field)];
}

std::wstring TQRBEditCtrlIOUnitSignals::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  TCtrlIOUnitBrowseData* node = BrowseNodeOf(element);
  if (!node || node->word1 != kBrowseNodeObject) return TQRBEditCtrlOUnitBase::GetElementText(element, column);
  // Translates the column into a field: column 5 gives field 4, the source. A column outside the
  // table, such as 7, falls back to field 2 just as -1 does.
  const auto& columns = IOUnitSignalColumns();
  // Column -1 (the row's own text) is its label.
  const std::int32_t field =
      column >= 0 && static_cast<std::size_t>(column) < columns.size() ? columns[static_cast<std::size_t>(column)].field : 2;
  // The Info column carries no text; GetImageIndex answers for it.
  if (field == 6) return std::wstring();
  // Every request reads the model again: a row shows its signal as it is after an undo.
  FillRowTexts(*node);
  return node->texts[static_cast<std::size_t>(field)];
}

std::int32_t TQRBEditCtrlIOUnitSignals::GetImageIndex(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  // Column 4 is Info, whose field is 6; the two numbers must change together with the column
  // table.
  if (column != 4) return -1;
  return GetFieldText(element, 6).empty() ? -1 : 0;
}

// Expects a field, not a column. The label can be edited on every signal row. The stereo field
// needs a channel whose I/O type is among the database's key terms for IO_OPTIONS.IOP_FORMAT, so
// logics and channels without a hardware database are refused.
bool TQRBEditCtrlIOUnitSignals::CanEditCell(Bo_ns::IQRBEditObject* element, std::int32_t field) {
  Mpd_ns::IMPObject* signal = SignalOf(element);
  if (!signal) return false;
  if (field == 2) return true;
  if (field != 3) return false;
  Mpd_ns::TIOChannel* channel = SignalsChannelOf(signal);
  Hwinfo_ns::IHWInfoDB* database = channel ? channel->GetHWInfoDB() : nullptr;
  if (!database) return false;
  Bo_ns::TObjectsList options(nullptr, L"ECIOUSigOnEdtLst");
  database->ListKeyTerms(L"IO_OPTIONS.IOP_FORMAT", options, nullptr);
  return options.ContainsValue(channel->GetIOType());
}

bool TQRBEditCtrlIOUnitSignals::ApplyCellEdit(Bo_ns::IQRBEditObject* element, std::int32_t field,
                                              const std::wstring& text) {
  // Past this check the field can only be 2 or 3, which is why the code after the label branch
  // needs no further test.
  if (!CanEditCell(element, field)) return false;
  if (field == 2) {
    // The edited row is the one renamed, whatever else is selected.
    Qrbobjedit::TQRBEditCtrlDragObject* parameters = CreateActionParams(8, nullptr, false, true);
    if (!parameters) return false;
    parameters->AddSrcObject(element, false, nullptr);
    parameters->SetParam(L"LabelText", text);
    return ExecuteAction(8, parameters);
  }
  Qrbobjedit::TQRBEditCtrlDragObject* parameters = CreateActionParams(177, nullptr, false, true);
  if (!parameters) return false;
  parameters->AddSrcObject(element, false, nullptr);
  // The comparison is exact and must match the text FillRowTexts writes; every other text,
  // including "stereo" in lower case, switches the channel to mono.
  parameters->SetParam(L"StereoON", text == L"Stereo");
  return ExecuteAction(177, parameters);
}

bool TQRBEditCtrlIOUnitSignals::IsActionEnabled(std::uint32_t actionID,
                                                Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
  // These are reported as enabled without a look at the parameters. Whether a row really suits the
  // action is tested later, in the handlers, which pass over rows that do not fit.
  if (actionID == 52 || (actionID >= 175 && actionID <= 180)) return true;
  if (actionID == 54) return false;
  // A signal is no unit: nothing of the unit list's actions applies to it but the rename.
  if (actionID == 7) return false;
  return TQRBEditCtrlOUnitBase::IsActionEnabled(actionID, parameters);
}

std::wstring TQRBEditCtrlIOUnitSignals::GetActionName(std::uint32_t actionID) {
  switch (actionID) {
    case 175: return L"Set Audio-Source to Output-Channel";
    case 176: return L"Set Logic-Source to Output-Logic";
    case 177: return L"Change Channel Stereo";
    case 178: return L"Set MuteLogics on Outputroutings";
    case 179: return L"Set Stream subscription";
    default: return TQRBEditCtrlOUnitBase::GetActionName(actionID);
  }
}

// Accepts either a row of the list or the signal itself, since EditObjectToMPObject turns rows
// into their signals. An element that is neither goes to the base class.
bool TQRBEditCtrlIOUnitSignals::SetElementLabel(Bo_ns::IQRBEditObject* element, const std::wstring& text) {
  Mpd_ns::IMPObject* signal = SignalOf(element);
  // The rename hands over the row's signal itself.
  if (!signal && element) {
    auto* object = dynamic_cast<Mpd_ns::IMPObject*>(element);
    if (SignalsChannelOf(object) || SignalsLogicOf(object)) signal = object;
  }
  if (!signal) return TQRBEditCtrlOUnitBase::SetElementLabel(element, text);
  bool taken = false;
  if (Mpd_ns::TIOChannel* channel = SignalsChannelOf(signal)) {
    // The channel's fader channel takes the name too.
    taken = channel->SetLabel(text, true);
  } else if (Bo_ns::IQRBPropertyManager* properties = signal->AsPM()) {
    // Logics keep their label as a plain property; a result of 0 or less counts as not taken.
    taken = properties->SetPropertyText(L"Label", text) > 0;
  }
  // Makes GetFieldText read the new label. If the signal itself was passed there is no node to
  // mark, and the rebuild in DoOnNotifyActionState brings the rows up to date.
  if (auto* node = BrowseNodeOf(element)) node->flag = false;
  return taken;
}

// The return value says that the drag was judged, not that it is welcome: it is false just for a
// null drag. The verdict is in Accept, and ActionID names the action that DropOwnObjects will run.
bool TQRBEditCtrlIOUnitSignals::CanAcceptDrag(Qrbobjedit::TQRBEditCtrlDragObject* drag) {
  if (!drag) return false;
  // Reset first so that each early return below means refused, whatever an earlier check of the
  // same drag object left behind.
  drag->Accept = false;
  drag->ActionID = 0;
  if (drag->SrcObjects().Count() != 1) return true;
  // Unless exactly one object is hit, the first selected row stands in as the target; with no
  // selection either, the drag stays refused.
  Bo_ns::IQRBEditObject* target = drag->HitObjects().Count() == 1 ? drag->HitObjects().GetItem(0).TryGetEditObject()
                                                                    : (GetSelectedCount() ? GetFirstSelected() : nullptr);
  Mpd_ns::IMPObject* signal = SignalOf(target);
  if (!signal) return true;
  if (Mpd_ns::TAudioID* id = SignalsDraggedAudioID(drag)) {
    Mpd_ns::TIOChannel* channel = SignalsChannelOf(signal);
    if (SignalsIsOutputChannel(channel)) {
      // The device routes only its own card outputs.
      Mpd_ns::IBaseDevice* device = channel->GetDevice();
      // An unassigned ID passes because dropping it clears the source. An assigned one must not be
      // an output itself.
      drag->Accept = device && device->IsOutputRoutingAddress(channel->GetSubChannelAudioIDValue(0)) &&
                     (!id->IsAssigned() || !id->IsOutput());
      // Set even when the drop is refused, so ActionID alone proves nothing; DropOwnObjects tests
      // Accept as well.
      drag->ActionID = 175;
    } else if (channel && static_cast<std::uint32_t>(channel->GetIOType()) == kSignalsStreamIn) {
      drag->Accept = true;
      drag->ActionID = 179;
    }
    return true;
  }
  if (SignalsDraggedLogicID(drag)) {
    Bo_ns::IQRBPropertyManager* properties = signal->AsPM();
    // A logic can take a source only if it has the Source property, the same condition
    // AssignLogicSource applies to each target.
    drag->Accept = SignalsLogicOf(signal) && properties && properties->HasProperty(L"Source", false);
    drag->ActionID = 176;
  }
  return true;
}

bool TQRBEditCtrlIOUnitSignals::DropOwnObjects(Qrbobjedit::TQRBEditCtrlDragObject* drag) {
  if (!drag) return false;
  // An ActionID of 0 means no check has chosen an action yet, for instance when the drop comes
  // without a preceding drag check.
  if (drag->ActionID == 0) CanAcceptDrag(drag);
  if (drag->Accept && (drag->ActionID == 175 || drag->ActionID == 176 || drag->ActionID == 179))
    return ExecuteAction(drag->ActionID, drag);
  return TQRBEditCtrlOUnitBase::DropOwnObjects(drag);
}

// Chooses between the selection and the rows that were hit. The selection wins if nothing was hit,
// if the first hit is itself selected, or if countSelection is set and more than one row is
// selected. Example: three rows are selected and the drop lands on a fourth. Audio and logic
// sources (countSelection true) go to the three selected rows, a stream subscription (false) goes
// to the fourth alone.
void TQRBEditCtrlIOUnitSignals::CollectTargets(Qrbobjedit::TQRBEditCtrlDragObject* parameters,
                                               bool countSelection,
                                               std::vector<Bo_ns::IQRBEditObject*>& targets) {
  Bo_ns::TObjectsList& hits = parameters->HitObjects();
  Bo_ns::IQRBEditObject* firstHit = hits.Count() ? hits.GetItem(0).TryGetEditObject() : nullptr;
  const bool selection = (countSelection && GetSelectedCount() > 1) || !firstHit || IsSelected(firstHit);
  if (selection) {
    Bo_ns::TObjectsList& selected = GetSelectedList();
    for (std::uint32_t i = 0; i < selected.Count(); ++i)
      if (Bo_ns::IQRBEditObject* element = selected.GetItem(i).TryGetEditObject()) targets.push_back(element);
    return;
  }
  for (std::uint32_t i = 0; i < hits.Count(); ++i)
    if (Bo_ns::IQRBEditObject* element = hits.GetItem(i).TryGetEditObject()) targets.push_back(element);
}

// Marks the rows as unread and asks for a redraw of just these. A row that is no longer in the
// list has a negative index and is left out; with no index remaining, no update is requested.
void TQRBEditCtrlIOUnitSignals::RefreshRowsOf(const std::vector<Bo_ns::IQRBEditObject*>& rows) {
  Qrbobjedit::TECIndexSet indices;
  for (Bo_ns::IQRBEditObject* row : rows) {
    if (auto* node = BrowseNodeOf(row)) node->flag = false;
    const std::int32_t index = GetElementIndex(row);
    if (index >= 0) indices.insert(static_cast<std::uint32_t>(index));
  }
  if (!indices.empty()) RequestGUIUpdate(indices);
}

bool TQRBEditCtrlIOUnitSignals::AssignAudioSource(Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
  Mpd_ns::TAudioID* dropped = SignalsDraggedAudioID(parameters);
  if (!dropped) return false;
  std::vector<Bo_ns::IQRBEditObject*> targets;
  CollectTargets(parameters, true, targets);
  // These flags tell which side of a stereo output was hit. Neither means both sides, and if both
  // are set the left one wins. A mono output ignores them.
  const bool left = SignalsBoolParam(parameters, L"LEFTSOURCE");
  const bool right = SignalsBoolParam(parameters, L"RIGHTSOURCE");
  std::vector<Bo_ns::IQRBEditObject*> changed;
  bool any = false;
  for (Bo_ns::IQRBEditObject* target : targets) {
    Mpd_ns::TIOChannel* channel = SignalsChannelOf(SignalOf(target));
    if (!SignalsIsOutputChannel(channel)) continue;
    bool done = false;
    if (!SignalsIsStereo(channel)) {
      done = channel->SetSubChannelSource(dropped, 0);
    } else if (dropped->IsAssigned()) {
      // Copies, because choosing a sub-channel changes the ID and the dropped one must keep its
      // own for the remaining targets.
      Mpd_ns::TAudioID first(*dropped);
      Mpd_ns::TAudioID second(*dropped);
      // Finds the ID for the right side. One with a non-zero format supplies its own sub-channel
      // 1; one with format 0 is asked for its partner, and false means there is none, so just one
      // side gets set.
      auto partnerOf = [](Mpd_ns::TAudioID& id, Mpd_ns::TAudioID& out) {
        if (id.GetFormat() != 0) {
          out = id;
          out.SetSubChannel(1);
          return true;
        }
        return id.GetPartner(out);
      };
      if (!left && !right) {
        // Dropped on the whole channel, a stereo source is split from its start: even if its
        // sub-channel 1 was dragged, left gets 0 and right gets 1.
        first.SetSubChannel(0);
        const bool hasRight = partnerOf(first, second);
        done = channel->SetSubChannelSource(&first, 0);
        // The call must stand before "|| done"; the other way round, a successful left side would
        // keep the right one from being set.
        if (hasRight) done = channel->SetSubChannelSource(&second, 1) || done;
      } else if (left) {
        done = channel->SetSubChannelSource(dropped, 0);
        // The right side is filled along with the left only if it has no source yet. With a source
        // of format 1, dropping sub-channel 0 on the left also puts sub-channel 1 on a free right
        // side, while dropping sub-channel 1 there sets the left side alone.
        const bool rightFree = !channel->GetSubChannelSource(1).IsAssigned();
        const bool rightOfStereo = dropped->GetFormat() == 1 && dropped->GetSubChannel() != 0;
        if (rightFree && !rightOfStereo && partnerOf(*dropped, second))
          done = channel->SetSubChannelSource(&second, 1) || done;
      } else {
        done = channel->SetSubChannelSource(dropped, 1);
        // The mirrored case: sub-channel 1 of a format 1 source dropped on the right also puts
        // sub-channel 0 on a free left side, while sub-channel 0 dropped there leaves the left
        // side as it is.
        const bool leftFree = !channel->GetSubChannelSource(0).IsAssigned();
        const bool leftOfStereo = dropped->GetFormat() == 1 && dropped->GetSubChannel() != 1;
        if (leftFree && !leftOfStereo) {
          first.SetSubChannel(0);
          done = channel->SetSubChannelSource(&first, 0) || done;
        }
      }
    } else {
      // An unassigned ID clears the sides it is dropped on.
      if (!left && !right) {
        done = channel->SetSubChannelSource(dropped, 0);
        done = channel->SetSubChannelSource(dropped, 1) || done;
      } else {
        done = channel->SetSubChannelSource(dropped, left ? 0 : 1);
      }
    }
    if (done) {
      changed.push_back(target);
      any = true;
    }
  }
  RefreshRowsOf(changed);
  // The dropped ID was taken from the source list, so the lists may be emptied only here, after
  // its last use.
  parameters->ClearSrcObjects();
  parameters->ClearHitObjects();
  return any;
}

// Stores the dropped logic's numeric value as the Source property of each target logic. Targets
// without that property are passed over, and the action succeeds if at least one row changed.
bool TQRBEditCtrlIOUnitSignals::AssignLogicSource(Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
  Mpd_ns::TLogicID* dropped = SignalsDraggedLogicID(parameters);
  if (!dropped) return false;
  std::vector<Bo_ns::IQRBEditObject*> targets;
  CollectTargets(parameters, true, targets);
  std::vector<Bo_ns::IQRBEditObject*> changed;
  for (Bo_ns::IQRBEditObject* target : targets) {
    Mpd_ns::IMPObject* signal = SignalOf(target);
    Bo_ns::IQRBPropertyManager* properties = SignalsLogicOf(signal) ? signal->AsPM() : nullptr;
    if (!properties || !properties->HasProperty(L"Source", false)) continue;
    if (properties->SetPropertyUInt32(L"Source", dropped->GetValue()) == 1) changed.push_back(target);
  }
  RefreshRowsOf(changed);
  parameters->ClearSrcObjects();
  parameters->ClearHitObjects();
  return !changed.empty();
}

bool TQRBEditCtrlIOUnitSignals::ChangeStereo(Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
  // Works on the source rows of the parameters, not on the selection. The channels are collected
  // first because the rows holding them are cleared before the unit is changed.
  std::vector<Mpd_ns::TIOChannel*> channels;
  Bo_ns::TObjectsList& sources = parameters->SrcObjects();
  for (std::uint32_t i = 0; i < sources.Count(); ++i)
    if (Mpd_ns::TIOChannel* channel = SignalsChannelOf(SignalOf(sources.GetItem(i).TryGetEditObject())))
      channels.push_back(channel);
  parameters->ClearSrcObjects();
  Mpd_ns::IIOUnit* unit = GetIOUnit();
  if (channels.empty() || !unit) return false;
  const bool stereo = SignalsBoolParam(parameters, L"StereoON");
  // Held until the method returns, so the emptied list between ClearObjectLists and
  // UpdateObjectsList is covered by the lock.
  Qrbobjedit::TECGUILockScope lock(*this);
  ClearSelection(false);
  // Rows are dropped before the unit changes its channels, so none refers to a signal while that
  // happens; UpdateObjectsList then lists the port's signals afresh.
  ClearObjectLists();
  bool result = false;
  for (Mpd_ns::TIOChannel* channel : channels)
    if (SignalsIsStereo(channel) != stereo) result = unit->SetChannelStereo(channel, stereo);
  UpdateObjectsList();
  return result;
}

// Applies to the selected rows, whatever the parameters hold as sources or hits. Logic rows are
// passed over, and each channel row is read again whether or not its change succeeded.
bool TQRBEditCtrlIOUnitSignals::SetMuteLogics(Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
  const auto index = static_cast<std::uint8_t>(parameters->GetParamUInt(L"MuteLogic"));
  const auto on = static_cast<std::uint8_t>(SignalsBoolParam(parameters, L"On") ? 1 : 0);
  std::vector<Bo_ns::IQRBEditObject*> rows;
  bool result = false;
  Bo_ns::TObjectsList& selected = GetSelectedList();
  for (std::uint32_t i = 0; i < selected.Count(); ++i) {
    Bo_ns::IQRBEditObject* row = selected.GetItem(i).TryGetEditObject();
    if (Mpd_ns::TIOChannel* channel = SignalsChannelOf(SignalOf(row))) {
      result = channel->SetMuteLogic(index, on);
      rows.push_back(row);
    }
  }
  RefreshRowsOf(rows);
  return result;
}

bool TQRBEditCtrlIOUnitSignals::SetStreamSubscription(Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
  std::wstring text;
  // A dropped ID takes precedence over the STREAM_SOURCE parameter. An unassigned ID writes an
  // empty subscription, whereas an empty parameter is refused, so removing a subscription takes
  // such an ID.
  if (Mpd_ns::TAudioID* id = SignalsDraggedAudioID(parameters)) {
    text = id->IsAssigned() ? static_cast<Mpd_ns::TAudioIDEditPart*>(id)->GetName() : std::wstring();
  } else {
    text = parameters->GetParamStr(L"STREAM_SOURCE");
    if (text.empty()) return false;
  }
  std::vector<Bo_ns::IQRBEditObject*> targets;
  CollectTargets(parameters, false, targets);
  std::vector<Bo_ns::IQRBEditObject*> changed;
  for (Bo_ns::IQRBEditObject* target : targets) {
    Mpd_ns::TIOChannel* channel = SignalsChannelOf(SignalOf(target));
    if (!channel || static_cast<std::uint32_t>(channel->GetIOType()) != kSignalsStreamIn) continue;
    if (channel->SetPropertyText(L"DefaultSubscr", text) > 0) changed.push_back(target);
  }
  RefreshRowsOf(changed);
  parameters->ClearSrcObjects();
  parameters->ClearHitObjects();
  return !changed.empty();
}

bool TQRBEditCtrlIOUnitSignals::DoOnAction(std::uint32_t actionID,
                                           Qrbobjedit::TQRBEditCtrlDragObject* parameters, bool& handled,
                                           bool& refresh) {
  if (actionID < 175 || actionID > 180)
    return TQRBEditCtrlOUnitBase::DoOnAction(actionID, parameters, handled, refresh);
  // Set before the parameters are checked: these numbers belong to this class, so even a failed
  // call counts as dealt with.
  handled = true;
  if (!parameters) return false;
  switch (actionID) {
    case 175: return AssignAudioSource(parameters);
    case 176: return AssignLogicSource(parameters);
    case 177: return ChangeStereo(parameters);
    case 178: return SetMuteLogics(parameters);
    case 179: return SetStreamSubscription(parameters);
    default: return false;
  }
}

void TQRBEditCtrlIOUnitSignals::DoOnNotifyActionState(Qrbobjedit::TQRBEditControllerBase* master,
                                                      Qrbobjedit::TQRBEditControllerBase* sender,
                                                      std::uint32_t actionID, std::uint32_t state,
                                                      Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
  // The own rename or subscription done: the rows are read again, the selection kept.
  if (sender == this && (actionID == 8 || actionID == 179) && state == 6) {
    Qrbobjedit::TECGUILockScope lock(*this);
    // The selection is remembered by position because the rebuild replaces the row objects and
    // pointers to the old ones would no longer match. This relies on the rebuilt list having the
    // same order.
    Qrbobjedit::TECIndexSet kept;
    GetSelectionIndices(kept);
    ClearSelection(false);
    UpdateObjectsList();
    SelectIndices(kept, false, false);
  }
  TQRBEditCtrlOUnitBase::DoOnNotifyActionState(master, sender, actionID, state, parameters);
}

// Calls the more distant base class directly and so bypasses whatever TQRBEditCtrlOUnitBase does
// on a selection change; the rows selected here are signals, not units.
void TQRBEditCtrlIOUnitSignals::DoOnSelectChange() { TEditControllerMPBOBase::DoOnSelectChange(); }

void TQRBEditCtrlIOUnitSignals::InitOptions() {
  // Has to come first, as the changes below build on the options and undo actions the base class
  // sets.
  TQRBEditCtrlOUnitBase::InitOptions();
  Qrbobjedit::TECOptions options = GetOptions();
  options.Include(Qrbobjedit::eco_OwnedObjects);
  options.Include(Qrbobjedit::eco_AutoSelect);
  // FillChildList adds rows at one level only, so the list is not shown as a tree.
  options.Exclude(Qrbobjedit::eco_TreeList);
  SetOptions(options);
  Qrbobjedit::TECActionIDs undo = GetUndoActions();
  for (std::uint32_t id = 175; id <= 179; ++id) undo.Include(id);
  SetUndoActions(undo);
}

void TQRBEditCtrlIOUnitSignals::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                              std::uint16_t level) {
  // Signals have no children: a call for a deeper level with a parent adds nothing.
  if (!list || (level != 0 && parent)) return;
  Mpd_ns::IIOUnit* unit = GetIOUnit();
  if (!unit) return;
  Bo_ns::TObjectsList listed(nullptr, L"TmpObjs");
  // The unit's ID goes into the upper 16 bits and the port into the lower ones: unit 3 with port 2
  // gives 0x00030002.
  const std::uint32_t ident = (static_cast<std::uint32_t>(unit->AsMPO()->AsBO()->GetID()) << 16) | GetPort();
  unit->ListPortSignals(ident, filter_, listed);
  Mpd_ns::IBaseDevice* device = GetDevice();
  for (std::uint32_t i = 0; i < listed.Count(); ++i) {
    Mpd_ns::IMPObject* signal = listed.GetItem(i).GetMPObject();
    if (!signal) continue;
    auto* node = new TCtrlIOUnitBrowseData(nullptr);
    Mpd_ns::TBUnitItemIdent::TIdent whole;
    whole.device = device ? static_cast<std::uint8_t>(device->AsMPO()->AsBO()->GetID()) : 0;
    whole.unit = static_cast<std::uint16_t>(unit->AsMPO()->AsBO()->GetID());
    // Each row is an item of its own (rows compare by their idents): the signal's number.
    whole.index = static_cast<std::uint16_t>(signal->AsBO()->GetID() & 0xFFFF);
    // Keeps the top byte of the ID beside the low 16 bits in the index: an ID of 0x05000012 gives
    // index 0x0012 and reserved 0x05.
    whole.reserved = static_cast<std::uint8_t>((signal->AsBO()->GetID() >> 24) & 0xFF);
    whole.type = kSignalsRowItemType;
    node->SetIdent(whole);
    node->word1 = kBrowseNodeObject;
    node->word2 = static_cast<std::uint32_t>(signal->AsBO()->GetID() & 0xFFFF);
    node->SetModelObject(signal);
    list->Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBEditObject*>(node),
                                 static_cast<std::int32_t>(signal->AsBO()->GetID()), L"IOUnitSignal"));
  }
}

void TQRBEditCtrlIOUnitSignals::ClearList(Bo_ns::TObjectsList* list) {
  if (!list) return;
  for (auto it = list->Begin(); it != list->End(); ++it) {
    // The node must be fetched before ReleaseObject, after which the entry can no longer be relied
    // on to supply it. It is then kept in retired_ rather than deleted, so pointers to the row
    // remain valid for now.
    TCtrlIOUnitBrowseData* node = BrowseNodeOf(it->TryGetEditObject());
    it->ReleaseObject();
    if (node) retired_.emplace_back(node);
  }
  list->Clear();
}

void TQRBEditCtrlIOUnitSignals::UpdateObjectsList() {
  // The rebuild comes first because it retires the old rows. ChangeStereo, for example, gets here
  // while its own action runs; its old rows then stay until a later update finds no action
  // running.
  TQRBEditCtrlOUnitBase::UpdateObjectsList();
  // While an action runs its parameters may still hold rows of the old lists.
  if (!IsActionRunning(0)) retired_.clear();
}

// Lets base class code that works on model objects reach the signal behind a row; SetElementLabel
// relies on this when it receives a signal instead of a row.
Mpd_ns::IMPObject* TQRBEditCtrlIOUnitSignals::EditObjectToMPObject(Bo_ns::IQRBEditObject* element) {
  if (Mpd_ns::IMPObject* signal = SignalOf(element)) return signal;
  return TQRBEditCtrlOUnitBase::EditObjectToMPObject(element);
}

}  // namespace Mp_ctrls
