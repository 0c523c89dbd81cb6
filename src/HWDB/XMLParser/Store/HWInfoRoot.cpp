/*
 * Holds one version of the hardware data as a block object that owns its lists of parts,
 * constants, relations, XML classes, drawings and messages. A read goes through DoIOObject, which
 * numbers it, fills the values and child lists and keeps a binary copy of the stream;
 * DoDataUpgrade then completes old sets from a newer one and enters the class definitions under
 * that read's number. The block ID is the version, and the copy of it in the root info is brought
 * into line when needed. The look-ups work on the owned lists.
 */
#include "HWDB/XMLParser/Store/HWInfoRoot.h"

#include "HWDB/XMLParser/Parts/HWFctBlock.h"
#include "HWDB/XMLParser/Parts/HWMetafiles.h"
#include "HWDB/XMLParser/Parts/HWPaintCmd.h"
#include "HWDB/XMLParser/Parts/HWPartInfo.h"
#include "HWDB/XMLParser/Parts/HWPartView.h"
#include "HWDB/XMLParser/Store/ClassIDs.h"
#include "HWDB/XMLParser/Store/HWConfigControlAction.h"
#include "HWDB/XMLParser/Store/HWDefines.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/HWRelations.h"
#include "HWDB/XMLParser/Store/XMLClassCache.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/XMLClassDef.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/InterfaceCast.h"

namespace Hwinfo_ns {

namespace {
// Compared with the whole block ID, including the top byte that GetClassName leaves out.
constexpr std::uint32_t kFirstVersionWithOwnClasses = 0x073F0000;
}

// The set is the parent of its lists. The numbers given to them here are the indexes under which
// DoIOObject passes the same lists to the filter, so a change in one place needs the same change
// in the other.
THWInfoRoot::THWInfoRoot(Bo_ns::IBlockObject* parent, THWDBObjectVector*)
    : THWInfo(parent, 0),
      comment_(this),
      defBuffer_(std::make_unique<Bo_ns::TGlobalDefBuffer>()),
      parts_(std::make_unique<THWDBObjectVector>(&ClassID_THWPartInfo, this, 2, L"Part")),
      consts_(std::make_unique<THWDefines>(this, 3, L"Const")),
      relations_(std::make_unique<THWRelations>(this, 4, L"Relation")),
      confCtrlActions_(std::make_unique<THWConfigControlActions>(this)),
      metafiles_(std::make_unique<THWMetafiles>(this, 6, L"Metafiles")),
      xmlClasses_(std::make_unique<THWDBObjectVector>(&ClassID_TXMLClass, this, 7, L"XMLClass")),
      paintCmds_(std::make_unique<THWDBObjectVector>(&ClassID_THWPaintCmd, this, 8, L"HWPaintCmd")),
      viewAssistants_(std::make_unique<THWDBObjectVector>(&ClassID_THWViewAssistant, this, 10,
                                                          L"ViewAssistants")),
      changeMessages_(std::make_unique<THWDBObjectVector>(&ClassID_THWChangeMessage, this, 9,
                                                          L"ChangeMessage")) {
  SetCachedRoot(this, this);
}

THWInfoRoot::~THWInfoRoot() {
  cached_.reset();
  defBuffer_.reset();
  // The lists go before the base, each emptied first so that no element outlives its list.
  changeMessages_->ClearWithoutNotify();
  viewAssistants_->ClearWithoutNotify();
  paintCmds_->ClearWithoutNotify();
  xmlClasses_->ClearWithoutNotify();
  metafiles_->ClearWithoutNotify();
  confCtrlActions_->ClearWithoutNotify();
  relations_->ClearWithoutNotify();
  consts_->ClearWithoutNotify();
  parts_->ClearWithoutNotify();
}

// Each part is one byte of the ID: 0x073F0000 gives 0x3F, 0 and 0, hence "V63.0.0" followed by the
// comment. The top byte is not shown, so two IDs that differ only there look alike.
std::wstring THWInfoRoot::GetClassName() {
  const std::uint32_t v = GetID();
  return Platform::FormatW(L"V%d.%d.%d (%s)", static_cast<int>((v >> 16) & 0xFF),
                           static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF),
                           comment_.GetText().c_str());
}

// Version and comment have their master copies in the block ID and in comment_, so both are
// refreshed before the info is handed out. The reference points to the member itself and shows
// later changes too.
THWInfoRootInfo& THWInfoRoot::GetRootInfo() {
  rootInfo_.Version = GetID();
  rootInfo_.Comment = comment_.GetText();
  return rootInfo_;
}

// Tells whether any field differed from the stored one. The version is compared with the stored
// info, not with the block ID, and the ID is then set in every case, so the two agree afterwards
// even when nothing changed.
bool THWInfoRoot::SetRootInfo(const THWInfoRootInfo& info) {
  bool changed = false;
  if (rootInfo_.Version != info.Version) {
    rootInfo_.Version = info.Version;
    changed = true;
  }
  if (rootInfo_.Timestamp != info.Timestamp) {
    rootInfo_.Timestamp = info.Timestamp;
    changed = true;
  }
  if (comment_.GetText() != info.Comment) {
    comment_.SetText(Platform::FormatW(L"%s", info.Comment.c_str()));
    changed = true;
  }
  if (rootInfo_.DataSource != info.DataSource) {
    rootInfo_.DataSource = info.DataSource;
    changed = true;
  }
  SetID(rootInfo_.Version, 0);
  rootInfo_.Comment = comment_.GetText();
  return changed;
}

// Reading and writing run through the same calls, so the order of the values is the same both
// ways. Before a write the version is taken from the block ID, since the ID may have been changed
// without the root info.
void THWInfoRoot::DoIOObject(Bo_ns::TBlockFilter* filter) {
  if (filter->GetDirection() == Bo_ns::BF_DIR_WRITE) rootInfo_.Version = GetID();
  // Each read is numbered, so that a class takes to its after-load step only what this read
  // made of it.
  if (filter->GetDirection() == Bo_ns::BF_DIR_READ) classLoad_ = ++loads_;
  Bo_ns::TBlockFilter* f = filter;
  BeginIO(f, L"Values", 1, 0, -1, false);
  f->DoIOUInt32(L"RootInfo.Version", &rootInfo_.Version);
  f->DoIOUInt32(L"RootInfo.Timestamp", &rootInfo_.Timestamp);
  f->DoIOValue(L"RootInfo.Comment", &comment_);
  f->DoIOUInt32(L"RootInfo.DataSource", &rootInfo_.DataSource);
  EndIO(f);
  // The filter fills comment_, not the text in the root info, so that copy is renewed here.
  rootInfo_.Comment = comment_.GetText();
  // With this flag only the set's own values are processed and the child lists stay untouched.
  if (!(filter->GetFlags() & Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN)) {
    const struct {
      const wchar_t* name;
      Bo_ns::IBlockObject* list;
      std::uint32_t index;
    } lists[] = {
        {L"&Parts", parts_.get(), 2},         {L"&Consts", consts_.get(), 3},
        {L"&Relations", relations_.get(), 4}, {L"&ConfCtrlActions", confCtrlActions_.get(), 5},
        {L"&Metafiles", metafiles_.get(), 6}, {L"&XMLClasses", xmlClasses_.get(), 7},
        {L"&PaintCmds", paintCmds_.get(), 8}, {L"&ViewAssistants", viewAssistants_.get(), 10}};
    for (const auto& entry : lists) {
      Bo_ns::IBlockObject* list = entry.list;
      filter->DoIONamedBO(entry.name, &list, entry.index);
    }
  }
  if (filter->GetDirection() == Bo_ns::BF_DIR_READ) {
    // The stream object is reused for later reads, so a pointer from GetCachedStream stays good
    // across them while its content changes.
    if (!cached_) cached_ = std::make_unique<Platform::MemoryStream>();
    else cached_->Clear();
    // A failure costs only the copy: the stream is emptied so that no partial content remains, a
    // message is printed, and the data read stays in place.
    if (!filter->GetCurrentBOStream(cached_.get(), Bo_ns::BF_TYPE_BINARY32, true)) {
      cached_->Clear();
      Qrbinfo_ns::InfoFormatter().PrintMessage(
          0x2002, L"HWInfo: failed to cache stream for the blockobject!");
    }
  }
}

// A set older than the first version with its own classes borrows them from another loaded set.
// This set itself and sets without classes are passed over, and of the rest the one with the
// highest ID is taken. Without a database or a suitable set, nothing is copied.
void THWInfoRoot::DoDataUpgrade(Bo_ns::TBlockFilter*) {
  if (GetID() < kFirstVersionWithOwnClasses) {
    if (IHWInfoDB* db = GetHWDB()) {
      Bo_ns::TObjectsList sets;
      db->ListDataSets(sets);
      THWInfoRoot* newest = nullptr;
      for (std::uint32_t i = 0; i < sets.Count(); ++i) {
        auto* other = dynamic_cast<THWInfoRoot*>(sets.GetItemConst(i).GetHWInfo());
        if (!other || other == this || other->xmlClasses_->Size() == 0) continue;
        if (!newest || other->GetID() > newest->GetID()) newest = other;
      }
      if (newest) {
        xmlClasses_->CopyFrom(newest->xmlClasses_.get());
        // Relations have to be copied before CacheXMLClassDefs runs, since it reads the fallback
        // types from this set's relations.
        relations_->CopyFrom(newest->relations_.get());
        consts_->CopyFrom(newest->consts_.get());
      }
    }
  }
  // The number is taken over and reset first, so ClassLoad() already gives 0 while the definitions
  // are entered, and a later call cannot use the same number again.
  const std::uint64_t load = classLoad_;
  classLoad_ = 0;
  CacheXMLClassDefs(load);
  // GetChangeMessages walks the list as it stands, so this sort decides the order in which
  // messages are handed out.
  changeMessages_->Sort(1);
}

// Reads are numbered from 1, so 0 cannot be mistaken for one of them.
bool THWInfoRoot::DoCacheXMLClassDefs() { return CacheXMLClassDefs(0); }

// The fallback relations have two levels: the terms of DATATYPES_FALLBACK are type names, and each
// of these is in turn a keyword whose terms are its aliases. If the first lists "T" and "T" lists
// "U", the broker gets "U" as an alias of "T". Without a database the aliases are left out, but
// the classes are still cached. The result is always true.
bool THWInfoRoot::CacheXMLClassDefs(std::uint64_t load) {
  if (IHWInfoDB* db = GetHWDB()) {
    Bo_ns::TObjectsList fallbacks(nullptr, L"HWIUPDT_DataTypesFB_Tmp");
    db->ListKeyTerms(L"DATATYPES_FALLBACK", fallbacks, this);
    Bo_ns::TObjectsList typeFallbacks(nullptr, L"HWIUPDT_TypeFBs_Tmp");
    for (std::uint32_t i = 0; i < fallbacks.Count(); ++i) {
      const std::wstring typeName = fallbacks.GetItemConst(i).GetCaption();
      // ListKeyTerms does not clear the list, so without this the previous type's aliases would be
      // entered again for this type.
      typeFallbacks.Clear();
      db->ListKeyTerms(typeName, typeFallbacks, this);
      for (std::uint32_t k = 0; k < typeFallbacks.Count(); ++k)
        if (Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker())
          broker->AddDataTypeAlias(typeFallbacks.GetItemConst(k).GetCaption(), typeName);
    }
  }
  // Comes after the aliases, so that they are already known to the broker when the class
  // definitions are processed.
  CacheClassDefs(*xmlClasses_, load);
  return true;
}

// The range leaves out the lower version and includes the upper: with lower 5 and upper 8,
// messages 6, 7 and 8 count. That fits an update from one version to another, and equal bounds
// give 0. With a null list the messages are only counted.
std::uint32_t THWInfoRoot::GetChangeMessages(std::uint32_t upper, std::uint32_t lower,
                                             std::uint32_t, Bo_ns::TObjectsList* list) {
  std::uint32_t count = 0;
  const std::uint32_t n = changeMessages_->Size();
  for (std::uint32_t i = 0; i < n; ++i) {
    IHWInfo* message = changeMessages_->GetInfoAt(i);
    if (!message) continue;
    const std::uint32_t v = message->GetBlockObject()->GetID();
    if (!(lower < v && v <= upper)) continue;
    ++count;
    if (list) {
      const std::wstring text =
          message->GetPropertyManager()->GetPropertyText(L"MESSAGE", nullptr, L"");
      list->Add(Bo_ns::TListObject(static_cast<std::int32_t>(v), text, 0));
    }
  }
  return count;
}

TConstValue THWInfoRoot::GetDefineValueByName(const std::wstring& name) {
  if (consts_->IsDefined(name)) return TConstValue(consts_->GetValue(name), CONST_STATE_RESOLVED);
  return TConstValue();
}

// A define that exists but holds HWI_NO_VALUE is reported as unresolved, just like an unknown ID.
TConstValue THWInfoRoot::GetDefineValueByID(std::uint32_t id) {
  THWDefine* define = consts_->FindByID(id);
  if (define && define->Value != HWI_NO_VALUE)
    return TConstValue(define->Value, CONST_STATE_RESOLVED);
  return TConstValue();
}

bool THWInfoRoot::FindDefine(const std::wstring& name) { return consts_->IsDefined(name); }

IHWPartInfo* THWInfoRoot::GetPart(std::uint32_t partTypeID) {
  return Qrbutil_ns::InterfaceCast<IHWPartInfo>(parts_->GetInfoByID(partTypeID));
}

// Searches the function blocks of all parts in list order and returns the first match, null
// without one. Each call walks the lists anew, so the cost grows with the size of the data set.
IHWFctBlock* THWInfoRoot::GetFctBlockByArticleNo(std::int32_t articleNo) {
  const std::uint32_t parts = parts_->Size();
  for (std::uint32_t p = 0; p < parts; ++p) {
    auto* part = dynamic_cast<THWPartInfo*>(parts_->GetInfoAt(p));
    if (!part) continue;
    THWDBObjectVector& blocks = part->GetFctBlocks();
    const std::uint32_t n = blocks.Size();
    for (std::uint32_t b = 0; b < n; ++b) {
      IHWInfo* block = blocks.GetInfoAt(b);
      // The article number is not a field of the block but a define looked up through it, and it
      // is compared as a resolved constant.
      if (block && block->GetDefineByName(L"RESOURCE.ARTIKELNUMMER") ==
                       TConstValue(articleNo, CONST_STATE_RESOLVED))
        return dynamic_cast<IHWFctBlock*>(block);
    }
  }
  return nullptr;
}

// This and the other list getters give out pointers to lists the set still owns; they end with the
// set and must not be deleted.
IHWDefines* THWInfoRoot::GetDefines() { return consts_.get(); }

Bo_ns::IBOBaseVector* THWInfoRoot::GetPaintCmds() { return paintCmds_.get(); }

IHWMetafiles* THWInfoRoot::GetMetafiles() { return metafiles_.get(); }

void THWInfoRoot::CalcViewHashes() {
  const std::uint32_t n = parts_->Size();
  for (std::uint32_t i = 0; i < n; ++i) {
    auto* part = dynamic_cast<THWPartInfo*>(parts_->GetInfoAt(i));
    if (!part) continue;
    THWDBObjectVector& views = part->GetViews();
    for (std::uint32_t k = 0; k < views.Size(); ++k)
      if (auto* view = dynamic_cast<THWPartView*>(views.GetInfoAt(k))) view->CalcHash();
  }
}

// Stops at the first command that cannot release its image; those before it stay released and
// those after it are not tried. An empty list gives true.
bool THWInfoRoot::ReleasePaintCmdImages() {
  const std::uint32_t n = paintCmds_->Size();
  for (std::uint32_t i = 0; i < n; ++i)
    if (auto* cmd = dynamic_cast<THWPaintCmd*>(paintCmds_->GetInfoAt(i));
        cmd && !cmd->ReleaseImage())
      return false;
  return true;
}

Bo_ns::IBOBaseVector* THWInfoRoot::GetViewAssistants() { return viewAssistants_.get(); }

}  // namespace Hwinfo_ns
