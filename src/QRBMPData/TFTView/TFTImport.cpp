// The import side of the TFT view export data: the preset of the import control, the analysis
// against the device's and the project's limits, the import through the areas, and the repair
// of the references inside the imported views.
#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/RegisteredValues.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/ColorPalette.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Global/MPFileRessourceInfo.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPProjectManagerUtil.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTExportData.h"
#include "QRBMPData/TFTView/TFTImportExportControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/ProgressMonitor.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::uint32_t kImportLogLevel = 0x2005;
// These limits are fixed here, while Analyse asks GetConst for the limits on views, palettes and
// fonts.
constexpr std::uint32_t kMaxContainerTypes = 200;
constexpr std::uint32_t kMaxResourceFiles = 70;
constexpr std::uint64_t kMaxResourceBytes = 73400320;  // 70 MiB

// A missing list counts as empty, so loops bounded by this never touch a null vector.
std::uint32_t VectorSize(IBOBaseVector* vector) { return vector ? vector->Size() : 0; }

IBOBaseVector* ViewsOf(ITFTScheme* scheme) { return scheme ? scheme->GetViews() : nullptr; }

std::wstring OwnerName(IBlockObject* owner) {
  auto* object = dynamic_cast<IMPObject*>(owner);
  if (!object || !object->AsEO()) return L"(noTBO";
  return object->AsEO()->GetName();
}

std::wstring ObjectName(IMPObject* object) {
  return object && object->AsEO() ? object->AsEO()->GetName() : std::wstring();
}

// The ID an entry's element became: the result object's, or the resource file's.
bool ResultID(ITFTImportExportControl* control, std::uint32_t kind, std::uint32_t id,
              std::uint32_t& action, IMPObject*& object, std::uint32_t& newID) {
  // The own control keeps the new ID beside the object, which resource files need because they are
  // recorded without an object. For another control the ID comes from the object, and is 0 if
  // there is none.
  if (auto* own = dynamic_cast<TTFTImportExportControl*>(control)) {
    const TTFTImportExportControlData::TCfg* entry = own->FindElem(kind, id);
    if (!entry) return false;
    action = entry->action;
    object = entry->result;
    newID = entry->resultID;
    return true;
  }
  if (!control->GetResult(kind, id, action, object)) return false;
  newID = object && object->AsBO() ? object->AsBO()->GetID() : 0;
  return true;
}

// One view of the export with what it became.
struct TImportedView {
  std::uint32_t exportID = 0;
  TTFTView* source = nullptr;
  // True once the control has an entry for the view, even if that entry holds no result object
  // yet.
  bool hasResult = false;
  std::uint32_t action = TFT_ACTION_NONE;
  TTFTView* result = nullptr;
};

// Keeps the order of the exported list. The repair steps depend on this order when they merge
// index lists.
std::vector<TImportedView> ImportedViews(ITFTScheme* exported, ITFTImportExportControl* control) {
  std::vector<TImportedView> views;
  IBOBaseVector* list = ViewsOf(exported);
  for (std::uint32_t i = 0; i < VectorSize(list); ++i) {
    auto* view = dynamic_cast<TTFTView*>(list->GetByIndex(i));
    if (!view) continue;
    TImportedView entry;
    entry.exportID = view->GetID();
    entry.source = view;
    IMPObject* object = nullptr;
    entry.hasResult = control->GetResult(TFT_REF_VIEW, entry.exportID, entry.action, object);
    entry.result = dynamic_cast<TTFTView*>(object);
    views.push_back(entry);
  }
  return views;
}

// The view an object lies in, itself included; null above or beside every view.
TTFTView* EnclosingView(IBlockObject* object) {
  for (IBlockObject* at = object; at; at = at->GetParent())
    if (auto* view = dynamic_cast<TTFTView*>(at)) return view;
  return nullptr;
}

// An object counts as its own ancestor, so the scheme itself passes as an owner at or above the
// scheme.
bool IsAncestorOf(IBlockObject* owner, IBlockObject* object) {
  for (IBlockObject* at = object; at; at = at->GetParent())
    if (at == owner) return true;
  return false;
}

// Returns a separate list of pointers that it does not own. References registered afterwards are
// missing from it, and those listed must outlive its use.
std::vector<IItemIDRefBase*> SchemaReferences(IItemRegister* reg, TObjectIDSchema* schema) {
  std::vector<IItemIDRefBase*> references;
  TRegisteredValues* values = reg ? reg->GetSchemaReferences(schema) : nullptr;
  if (!values) return references;
  references.reserve(values->size());
  for (IRegisteredValue* value : *values)
    if (auto* reference = dynamic_cast<IItemIDRefBase*>(value)) references.push_back(reference);
  return references;
}

IBlockObject* ReferenceOwner(IItemIDRefBase* reference) {
  IRegisteredValue* value = reference->AsRegisteredValue();
  return value ? value->GetOwner() : nullptr;
}

// Climbs from the object to the first one that has an LPID property, and stops after looking at
// the view. If that property is no logic provider, the result is null and the climb does not go
// on.
ILogicProviderID* LogicProviderOf(IMPObject* object) {
  // A button's key reports for the button; the provider is the button's.
  for (IBlockObject* at = object ? object->AsBO() : nullptr; at; at = at->GetParent()) {
    auto* pm = dynamic_cast<IQRBPropertyManager*>(at);
    if (pm && pm->HasProperty(L"LPID", false))
      return dynamic_cast<ILogicProviderID*>(pm->GetPropertyObject(L"LPID"));
    if (dynamic_cast<TTFTView*>(at)) break;
  }
  return nullptr;
}

}  // namespace

// ---- preset

void TTFTExportData::Preset(int kind, ITFTImportExportControl* control) {
  // Kind 0 is an import from a file. Kinds 1 and 2 are handled alike, and other values leave the
  // control unchanged.
  if (!control || kind < 0 || kind > 2) return;
  const bool fileImport = kind == 0;
  if (auto* files = dynamic_cast<TMPFileManager*>(files_))
    for (std::uint32_t i = 0; i < files->GetFileCount(); ++i)
      if (TMPFileRessourceInfo* file = files->GetFile(i))
        control->SetElem(TFT_REF_FILE, file->GetID(), TFT_ACTION_MERGE);
  IBOBaseVector* palettes = colors_ ? colors_->GetVector() : nullptr;
  for (std::uint32_t i = 0; i < VectorSize(palettes); ++i)
    if (IBlockObject* palette = palettes->GetByIndex(i))
      control->SetElem(TFT_REF_PALETTE, palette->GetID(), TFT_ACTION_MERGE);
  // Only views and container types depend on the kind: they are imported from a file and kept
  // otherwise. Files, palettes and fonts are merged in either case.
  const std::uint32_t newOrKept = fileImport ? TFT_ACTION_IMPORT : TFT_ACTION_KEEP;
  IBOBaseVector* views = ViewsOf(views_);
  for (std::uint32_t i = 0; i < VectorSize(views); ++i)
    if (IBlockObject* view = views->GetByIndex(i))
      control->SetElem(TFT_REF_VIEW, view->GetID(), newOrKept);
  IBOBaseVector* types = views_ ? views_->GetContainerTypes() : nullptr;
  for (std::uint32_t i = 0; i < VectorSize(types); ++i)
    if (IBlockObject* type = types->GetByIndex(i))
      control->SetElem(TFT_REF_CONTAINER_TYPE, type->GetID(), newOrKept);
  // Has to follow the loop: if an exported type has this ID, the later call replaces its action,
  // and the built-in type stays as it is.
  control->SetElem(TFT_REF_CONTAINER_TYPE, TFT_REF_BUILTIN_CONTAINER_TYPE, TFT_ACTION_KEEP);
  for (std::uint32_t i = 0; i < fonts_.Size(); ++i)
    if (IBlockObject* font = fonts_.GetByIndex(i))
      control->SetElem(TFT_REF_FONT, font->GetID(), TFT_ACTION_MERGE);
}

// ---- the areas

namespace {

// The places in the target that receive the data. A member stays null if the project or device
// does not offer it, and RunAreas then leaves that area out.
struct TImportAreas {
  IMPFileManager* files = nullptr;
  IColorPalettes* palettes = nullptr;
  IGlobalData* global = nullptr;
  ITFTScheme* scheme = nullptr;
};

// Files, palettes and fonts belong to the project, the scheme to the device, so either may be
// missing without affecting the other.
TImportAreas AreasOf(IBaseDevice* device, IMPProject* project) {
  TImportAreas areas;
  IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  IExtraData* extra = project ? project->GetExtraData() : nullptr;
  areas.files = extra ? extra->GetFileManager() : nullptr;
  areas.palettes = global ? dynamic_cast<IColorPalettes*>(global->GetColorPalettes()) : nullptr;
  areas.global = global;
  areas.scheme = device ? device->GetTFTScheme() : nullptr;
  return areas;
}

// Shared by Analyse and Import, which pass the same data and differ in the mode set on the control
// beforehand. Files, palettes and fonts go before the views that use them. Each area advances the
// progress by one step even when it is skipped, which makes up the 4 steps of Analyse. Import
// announces 5, as it adds one for the references.
void RunAreas(const TImportAreas& areas, IMPFileManager* files, IColorPalettes* palettes,
              IBOBaseVector* fonts, ITFTScheme* scheme, ITFTImportExportControl* control,
              Qrbinfo_ns::TOPMRunable& progress) {
  if (areas.files && files)
    if (auto* handler = dynamic_cast<IMPRessourceMergeHandler*>(control))
      areas.files->MergeFrom(files, handler);
  progress.Step(1);
  if (areas.palettes && palettes) areas.palettes->ImportPalettes(palettes, control);
  progress.Step(1);
  if (areas.global) areas.global->ImportFonts(fonts, control);
  progress.Step(1);
  if (areas.scheme && scheme) areas.scheme->MergeViews(scheme, control);
  progress.Step(1);
}

}  // namespace

// Runs the areas in analysis mode and then compares what they would add with the limits. It
// returns 0 if all fits, 1 without a device or control, and 2 to 10 for the limit exceeded.
// AnalyseResultMessage turns these codes into texts, so both have to change together. The count
// receives the excess where one can be computed, otherwise 0.
std::int32_t TTFTExportData::Analyse(ITFTImportExportControl* control, int* count) {
  // Nothing to import into: nothing analysed, and no count to show.
  if (count) *count = 0;
  if (!device_ || !control) return 1;
  IMPProject* project = TargetProject();
  Qrbinfo_ns::TOPMRunable progress;
  progress.Start(L"TFT Analyzing...", Qrbinfo_ns::OPM_IsAvailable() ? 4 : 0);
  control->SetMode(TFT_MODE_ANALYSE);
  const TImportAreas areas = AreasOf(device_, project);
  RunAreas(areas, files_, colors_, &fonts_, views_, control, progress);

  // Counted after the areas have run, since they may replace the preset actions with results. Only
  // imported entries take up new room here; merged and kept ones are not counted.
  const std::uint32_t v = control->CountElems(TFT_REF_VIEW, TFT_ACTION_IMPORT);
  const std::uint32_t t = control->CountElems(TFT_REF_CONTAINER_TYPE, TFT_ACTION_IMPORT);
  const std::uint32_t f = control->CountElems(TFT_REF_FILE, TFT_ACTION_IMPORT);
  const std::uint32_t p = control->CountElems(TFT_REF_PALETTE, TFT_ACTION_IMPORT);
  const std::uint32_t c = control->CountElems(TFT_REF_COLOR, TFT_ACTION_IMPORT);
  const std::uint32_t l = control->CountElems(TFT_REF_LOGIC, TFT_ACTION_IMPORT);
  const std::uint32_t e = control->CountElems(TFT_REF_ENCODER, TFT_ACTION_IMPORT);
  const std::uint32_t n = control->CountElems(TFT_REF_FONT, TFT_ACTION_IMPORT);

  std::int32_t result = 0;
  std::uint32_t out = 0;
  // Sets code and excess together and overwrites earlier ones. The tests for result == 0 around
  // most checks are what lets the first failure stand.
  auto fail = [&](std::int32_t code, std::uint32_t value) {
    result = code;
    out = value;
  };
  const std::uint32_t views = VectorSize(ViewsOf(areas.scheme));
  const auto maxViews =
      static_cast<std::uint32_t>(device_->AsMPO()->GetConst(L"RESOURCE.MAX_TFT_VIEWS"));
  // With a maximum of 10, 8 views present and 5 to import, the sum is 13, which gives code 2 and
  // an excess of 3.
  if (views + v > maxViews) fail(2, views + v - maxViews);
  const std::uint32_t types = VectorSize(areas.scheme ? areas.scheme->GetContainerTypes() : nullptr);
  if (result == 0 && types + t > kMaxContainerTypes) fail(10, types + t - kMaxContainerTypes);
  IAllocProvider* allocation = device_->AsMPO()->GetAllocProvider();
  // The two allocation checks run whatever was found before: code 3 replaces a views or types
  // failure, code 4 replaces any of these, and the excess goes back to 0.
  if (allocation && !allocation->CanAllocLogicBlocks(1, l)) fail(3, 0);
  if (allocation && !allocation->CanAllocPotBlocks(1, e)) fail(4, 0);
  if (result == 0 && areas.palettes) {
    IColorPalette* first = areas.palettes->GetFirstPalette();
    // Only the first palette's free user colors count, and without a palette there are none. With
    // 3 free and 5 to import, the result is code 5 with an excess of 2.
    const std::uint32_t free = first ? first->GetFreeUserColorCount() : 0;
    if (free < c) fail(5, c - free);
  }
  if (result == 0) {
    const std::uint32_t palettes = VectorSize(areas.palettes ? areas.palettes->GetVector() : nullptr);
    const auto maxPalettes = static_cast<std::uint32_t>(GetConst(L"MAX_COLOR_PALETTES"));
    if (palettes + p > maxPalettes) fail(9, palettes + p - maxPalettes);
  }
  auto* ownFiles = dynamic_cast<TMPFileManager*>(areas.files);
  if (result == 0) {
    // A file manager of another type counts as holding no files, so then only the imported ones
    // are measured against the limit.
    const std::uint32_t files = ownFiles ? ownFiles->GetFileCount() : 0;
    if (files + f > kMaxResourceFiles) fail(6, files + f - kMaxResourceFiles);
  }
  if (result == 0) {
    // Adds the full content of both sides, including files that would be merged with existing
    // ones. Each size is widened before the addition so that the sum cannot wrap at 32 bits. For
    // example, 40 MiB and 35 MiB make 75 MiB, which is over the limit and gives code 7.
    const std::uint64_t bytes = std::uint64_t{files_ ? files_->GetContentSize() : 0u} +
                                std::uint64_t{areas.files ? areas.files->GetContentSize() : 0u};
    if (bytes > kMaxResourceBytes) fail(7, 0);
  }
  if (result == 0) {
    const std::uint32_t fonts = VectorSize(areas.global ? areas.global->GetFonts() : nullptr);
    const auto maxFonts = static_cast<std::uint32_t>(GetConst(L"$MAX_FONT_TYPES"));
    if (fonts + n > maxFonts) fail(8, fonts + n - maxFonts);
  }
  if (count) *count = static_cast<int>(out);
  progress.Finish(result == 0);
  return result;
}

// Carries out the import and returns 0, or 1 without a device or control. It checks no limits
// itself, so a caller that cares about them has to run Analyse first.
int TTFTExportData::Import(ITFTImportExportControl* control) {
  if (!device_ || !control) return 1;
  IMPProject* project = TargetProject();
  {
    // Spans the time in which imported references still carry IDs of the export. It is released
    // only after the repairs and before ImportFinished.
    ProjectFiles::TNoIDCheckScope check(project);
    Qrbinfo_ns::TOPMRunable progress;
    progress.Start(L"TFT Importing ...", Qrbinfo_ns::OPM_IsAvailable() ? 5 : 0);
    control->SetMode(TFT_MODE_IMPORT);
    const TImportAreas areas = AreasOf(device_, project);
    RunAreas(areas, files_, colors_, &fonts_, views_, control, progress);
    // Needs the results that the areas have just recorded in the control; before them there would
    // be no new IDs to map to.
    FixReferences(control);
    progress.Step(1);
    if (areas.scheme) {
      // Lives to the end of this block and so outlasts both repairs below it.
      TBlockFilterRefSystem pass(BF_MODE_PASS, true);
      pass.Write(L"Project", areas.scheme->AsBO());
      FixContainerIDProviders(control);
      FixButtonLogics(control);
    }
    check.Release();
    if (project) project->ImportFinished(0);
    progress.Finish(true);
  }
  return 0;
}

// ---- repair

void TTFTExportData::FixReferences(ITFTImportExportControl* control) {
  // Goes through the registered references of six kinds and replaces the exported ID in each by
  // the ID which the control recorded for it. The owner decides whether a reference is concerned
  // at all: one inside a view of the target that took no part in the import keeps its ID.
  IMPProject* project = TargetProject();
  IItemRegister* reg = project ? project->AsIR() : nullptr;
  ITFTScheme* scheme = device_ ? device_->GetTFTScheme() : nullptr;
  if (!control || !reg || !scheme) return;
  Qrbinfo_ns::TQRBInfoFormatter& log = Qrbinfo_ns::InfoFormatter();
  const std::vector<TImportedView> views = ImportedViews(views_, control);
  // Views without an entry are reported for every reference; the others are found through the
  // view the reference's owner lies in, or all of them for an owner above the target scheme.
  std::vector<std::size_t> withoutResult;
  // Several exported views can end up as the same target view, so each result maps to a list of
  // indexes into views.
  std::unordered_map<TTFTView*, std::vector<std::size_t>> byResult;
  std::vector<std::size_t> usable;
  for (std::size_t i = 0; i < views.size(); ++i) {
    const TImportedView& view = views[i];
    if (!view.hasResult) {
      withoutResult.push_back(i);
      continue;
    }
    // A view with another action, or without a result object, gives no reason to change
    // references.
    if (!view.result || (view.action != TFT_ACTION_IMPORT && view.action != TFT_ACTION_KEEP))
      continue;
    byResult[view.result].push_back(i);
    usable.push_back(i);
  }
  struct TPair {
    TObjectIDSchema* schema;
    std::uint32_t kind;
  };
  // An ID is unique only within its kind, so the schema of the reference has to be paired with the
  // kind used as key in the control. Logic addresses and container IDs are missing here because
  // FixButtonLogics and FixContainerIDProviders handle them.
  const TPair pairs[] = {{&IDSchemeTFTViewType, TFT_REF_CONTAINER_TYPE},
                         {&IDSchemeTFTView, TFT_REF_VIEW},
                         {&IDSchemeFileItem, TFT_REF_FILE},
                         {&IDSchemeColorPalette, TFT_REF_PALETTE},
                         {&IDSchemeColorCode, TFT_REF_COLOR},
                         {&IDSchemeFontType, TFT_REF_FONT}};
  IBlockObject* schemeObject = scheme->AsBO();
  std::vector<std::size_t> related;
  for (const TPair& pair : pairs) {
    log.PrintMessage(kImportLogLevel, L"TFTImport::FixReferences Processing ItemIDs of Type %s",
                     pair.schema->name);
    for (IItemIDRefBase* reference : SchemaReferences(reg, pair.schema)) {
      IBlockObject* owner = ReferenceOwner(reference);
      const std::wstring ownerName = OwnerName(owner);
      related.clear();
      // Inside a view, only the exported views that became this very view matter. If there are
      // none, related stays empty and the reference is not changed.
      if (TTFTView* within = EnclosingView(owner)) {
        auto found = byResult.find(within);
        if (found != byResult.end()) related = found->second;
      } else if (owner && IsAncestorOf(owner, schemeObject)) {
        related = usable;
      }
      if (related.empty() && withoutResult.empty()) continue;
      std::vector<std::size_t> visit;
      visit.reserve(related.size() + withoutResult.size());
      // std::merge needs both inputs sorted. They are, because one pass over views filled them
      // with rising indexes.
      std::merge(related.begin(), related.end(), withoutResult.begin(), withoutResult.end(),
                 std::back_inserter(visit));
      for (std::size_t index : visit) {
        const TImportedView& view = views[index];
        if (!view.hasResult) {
          log.PrintMessage(kImportLogLevel,
                           L"TFTImport::FixReferences No result for View %d in Obj %s",
                           static_cast<int>(view.exportID), ownerName.c_str());
          continue;
        }
        const std::uint32_t value = reference->GetID();
        const std::wstring viewName = view.result->GetViewName();
        log.PrintMessage(kImportLogLevel, L"TFTImport::FixReferences ItemID %s:%u In Obj %s",
                         TFTRefTypeName(pair.kind), static_cast<unsigned>(value),
                         ownerName.c_str());
        std::uint32_t action = TFT_ACTION_NONE;
        IMPObject* object = nullptr;
        std::uint32_t newID = 0;
        // An unset reference or an ID unknown to the control is logged and left alone.
        if (!reference->IsSet() || !ResultID(control, pair.kind, value, action, object, newID)) {
          log.PrintMessage(kImportLogLevel, L"TFTImport::FixReferences ItemID in View %s : No result",
                           viewName.c_str());
          continue;
        }
        // If palette 5 was merged into palette 12, a reference holding 5 gets 12 here.
        if (action == TFT_ACTION_IMPORT || action == TFT_ACTION_MERGE) {
          const std::wstring name = ObjectName(object);
          reference->SetID(newID, false);
          log.PrintMessage(kImportLogLevel,
                           L"TFTImport::FixReferences ItemID in View %s referred to %s(%d), fixed to %s(%d)",
                           viewName.c_str(), name.c_str(), static_cast<int>(value), name.c_str(),
                           static_cast<int>(newID));
        } else if (action == TFT_ACTION_NONE) {
          // The target of the reference did not come along. Its old ID could match an unrelated
          // object of this project, so it must not stay.
          reference->Clear();
          log.PrintMessage(kImportLogLevel,
                           L"TFTImport::FixReferences ItemID in View %s referred to (%d), cleared (referred view was not imported)",
                           viewName.c_str(), static_cast<int>(value));
        } else if (action == TFT_ACTION_KEEP) {
          log.PrintMessage(kImportLogLevel,
                           L"TFTImport::FixReferences ItemID in View %s referred to (%d), untouched",
                           viewName.c_str(), static_cast<int>(value));
        }
        // A reference is mapped once: a second related view would map the new ID again.
        break;
      }
    }
  }
}

// A container's ID contains the ID of its view, so it changes when the view gets a new one. This
// gives each imported container its new ID and then moves the references of the same view that
// still hold the old one.
void TTFTExportData::FixContainerIDProviders(ITFTImportExportControl* control) {
  IMPProject* project = TargetProject();
  IItemRegister* reg = project ? project->AsIR() : nullptr;
  if (!control) return;
  std::vector<IItemIDRefBase*> containerReferences;
  // The register is asked only when the first container turns up, and the list then serves all
  // later containers. An import without containers saves the query.
  bool referencesRead = false;
  for (const TImportedView& view : ImportedViews(views_, control)) {
    if (!view.result || view.action != TFT_ACTION_IMPORT) continue;
    view.result->UpdateSize();
    IBOBaseVector* elements = view.result->GetControls();
    IBOBaseVector* sourceElements = view.source->GetControls();
    for (std::uint32_t i = 0; i < VectorSize(elements); ++i) {
      auto* element = dynamic_cast<TTFTControl*>(elements->GetByIndex(i));
      if (!element || element->GetElemType() != TFT_ELEM_CONTAINER) continue;
      // Source and result elements are paired by position, which holds only while the imported
      // view keeps the order of its source. An element without a partner is skipped, because its
      // old ID cannot be formed.
      auto* from = i < VectorSize(sourceElements)
                       ? dynamic_cast<TTFTControl*>(sourceElements->GetByIndex(i))
                       : nullptr;
      if (!from) continue;
      // The view ID fills the upper 16 bits and the element ID the lower 16. Element 5 of exported
      // view 3 has 3 * 65536 + 5 = 196613, and as element 5 of view 9 it becomes 589829.
      const std::uint32_t oldID = view.exportID << 16 | (from->GetID() & 0xFFFFu);
      const std::uint32_t newID = view.result->GetID() << 16 | (element->GetID() & 0xFFFFu);
      if (element->HasProperty(L"ContainerIDProvider", false))
        if (auto* provider =
                dynamic_cast<IItemIDProvider*>(element->GetPropertyObject(L"ContainerIDProvider")))
          provider->SetIDValue(newID, false);
      if (!referencesRead) {
        containerReferences = SchemaReferences(reg, &IDSchemeDeviceTFTContainer);
        referencesRead = true;
      }
      for (IItemIDRefBase* reference : containerReferences) {
        IBlockObject* owner = ReferenceOwner(reference);
        // The same number may be a valid container ID elsewhere in the target, so only references
        // related to the imported view are moved.
        if (reference->GetID() != oldID || !owner || !view.result->IsRelatedTo(owner)) continue;
        reference->SetID(newID, false);
      }
    }
  }
}

// Rewrites the logic sources of imported buttons. A source holds an address of the exported data,
// and the control tells which object was created for it here.
void TTFTExportData::FixButtonLogics(ITFTImportExportControl* control) {
  if (!control) return;
  for (const TImportedView& view : ImportedViews(views_, control)) {
    if (!view.result || view.action != TFT_ACTION_IMPORT) continue;
    IBOBaseVector* elements = view.result->GetControls();
    for (std::uint32_t i = 0; i < VectorSize(elements); ++i) {
      auto* element = dynamic_cast<TTFTControl*>(elements->GetByIndex(i));
      if (!element || element->GetElemType() != TFT_ELEM_BUTTON) continue;
      IKey* key = element->GetKey();
      if (!key) continue;
      TLogicID source(element->AsBO());
      // The sources are read by index until GetLogicSourceID refuses one. A source that is skipped
      // still advances the index, so the loop goes on behind it.
      for (std::uint32_t index = 0; key->GetLogicSourceID(index, &source); ++index) {
        const std::uint16_t address = source.GetAddress();
        std::uint32_t action = TFT_ACTION_NONE;
        IMPObject* object = nullptr;
        // Entries of this kind are looked up by logic address. A source whose logic was not
        // imported keeps its address.
        if (!control->GetResult(TFT_REF_LOGIC, address, action, object) ||
            action != TFT_ACTION_IMPORT || !object)
          continue;
        ILogicProviderID* provider = LogicProviderOf(object);
        if (!provider) continue;
        TLogicID moved(0u, 0u);
        // The new source starts from zero and takes the first address of the provider, whatever
        // address the old one had.
        moved.SetAddress(provider->GetFirstAddress());
        IBaseDevice* device = provider->GetDevice();
        // Without a device the device ID stays as constructed. The cast keeps only the low 8 bits
        // of the object's ID.
        if (device && device->AsMPO())
          moved.SetDeviceID(static_cast<std::uint8_t>(device->AsMPO()->AsBO()->GetID()));
        key->SetLogicSource(index, &moved);
      }
    }
  }
}

}  // namespace Mpd_ns
