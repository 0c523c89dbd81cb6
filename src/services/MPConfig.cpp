/*
 * Keeps the editor's settings in memory as named properties and moves them to and from sections of
 * the settings store. Load and Save transfer the general settings and the recent files in bulk,
 * whereas window, column and splitter placement goes straight to the store whenever it is stored
 * or restored. SettingsIniFile does the store access for all of them; without a store it is not
 * created, the properties still work with their initial values, and the operations that need it do
 * nothing, log a message or use the caller's defaults.
 */
#include "services/MPConfig.h"

#include <atomic>
#include <utility>
#include <vector>

#include "Platform/SettingsStore.h"
#include "Platform/Text.h"
#include "QRBData/PropertyDescription.h"
#include "QRBUtil/Assert.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/StrUtils.h"

namespace Qrbapp {

namespace {

constexpr std::uint32_t kConfigLogLevel = 0x2002;
constexpr std::int32_t kMaxRecentFiles = 20;

// Width and height are separate atomics, so a reader running between the two stores of
// SetConfigScreenSize can see the new width with the old height. Until that function is called,
// windows are checked against 1920 by 1080.
std::atomic<std::int32_t> configScreenWidth{1920};
std::atomic<std::int32_t> configScreenHeight{1080};

Qrbinfo_ns::TQRBInfoFormatter& ConfigLog() { return Qrbinfo_ns::InfoFormatter(); }

}  // namespace

void SetConfigScreenSize(std::int32_t width, std::int32_t height) {
  configScreenWidth = width;
  configScreenHeight = height;
}
std::int32_t GetConfigScreenWidth() { return configScreenWidth; }
std::int32_t GetConfigScreenHeight() { return configScreenHeight; }

// The sections and values below one key of the settings store, as the registry's ini-file view
// presents them: a section is a sub key, created when a value is first written.
class SettingsIniFile {
 public:
  // The store is held by reference and must outlive this object.
  SettingsIniFile(Platform::SettingsStore& store, std::wstring key)
      : store_(store), key_(std::move(key)) {}

  bool ValueExists(const std::wstring& section, const std::wstring& name) {
    return store_.ReadValue(Key(section), name).has_value();
  }
  // Numbers and decimal texts; anything else gives the default.
  std::int32_t ReadInteger(const std::wstring& section, const std::wstring& name,
                           std::int32_t fallback) {
    auto value = store_.ReadValue(Key(section), name);
    if (!value) return fallback;
    // WriteInteger casts negative numbers to unsigned, and this cast brings them back: -1 is
    // stored as 4294967295 and read as -1.
    if (value->kind == Platform::SettingsValueKind::Number)
      return static_cast<std::int32_t>(value->number);
    if (value->kind == Platform::SettingsValueKind::String) {
      std::int32_t number = 0;
      if (Platform::TextToInt32(Platform::Trim(value->text), number)) return number;
    }
    return fallback;
  }
  // A value that exists as text stays text.
  void WriteInteger(const std::wstring& section, const std::wstring& name, std::int32_t number) {
    auto value = store_.ReadValue(Key(section), name);
    if (value && value->kind == Platform::SettingsValueKind::String)
      store_.WriteString(Key(section), name, std::to_wstring(number));
    else store_.WriteNumber(Key(section), name, static_cast<std::uint32_t>(number));
  }
  // Several numbers of one section in one change of the store, each kept as WriteInteger keeps
  // it; values already stored as they are are not written again, and nothing is written when
  // none changed.
  void WriteIntegers(const std::wstring& section,
                     const std::vector<std::pair<std::wstring, std::int32_t>>& numbers) {
    std::vector<std::pair<std::wstring, Platform::SettingsValue>> changed;
    for (const auto& [name, number] : numbers) {
      auto value = store_.ReadValue(Key(section), name);
      // The new value is built in the kind already stored, so the comparison below covers kind and
      // content. A stored text "200" equals the number 200 and is left alone, while a text "0200"
      // differs and is rewritten as "200".
      Platform::SettingsValue next =
          value && value->kind == Platform::SettingsValueKind::String
              ? Platform::SettingsValue::FromString(std::to_wstring(number))
              : Platform::SettingsValue::FromNumber(static_cast<std::uint32_t>(number));
      if (value && *value == next) continue;
      changed.emplace_back(name, std::move(next));
    }
    if (!changed.empty()) store_.WriteValues(Key(section), changed);
  }
  // A text already stored as it is is not written again.
  void WriteChangedString(const std::wstring& section, const std::wstring& name,
                          const std::wstring& text) {
    auto value = store_.ReadValue(Key(section), name);
    // Only a plain string counts as unchanged; an expandable string with the same text is still
    // rewritten as a plain one.
    if (value && value->kind == Platform::SettingsValueKind::String && value->text == text) return;
    store_.WriteString(Key(section), name, text);
  }
  std::wstring ReadString(const std::wstring& section, const std::wstring& name,
                          const std::wstring& fallback) {
    auto value = store_.ReadValue(Key(section), name);
    if (!value || (value->kind != Platform::SettingsValueKind::String &&
                   value->kind != Platform::SettingsValueKind::ExpandString))
      return fallback;
    return value->text;
  }
  void WriteString(const std::wstring& section, const std::wstring& name,
                   const std::wstring& text) {
    store_.WriteString(Key(section), name, text);
  }
  // Throws when the store cannot be changed.
  void EraseSection(const std::wstring& section) {
    // A section that does not exist counts as erased. Save relies on this, as it writes the recent
    // files only after a successful deletion, and the first run has no such section yet.
    if (!store_.KeyExists(Key(section))) return;
    if (!store_.DeleteKey(Key(section)))
      throw Qrbutil_ns::Exception(L"the settings cannot be changed: " + store_.ReadOnlyReason());
  }
  const std::wstring& KeyPath() const { return key_; }

 private:
  // Section "Files" below the Mixplan key becomes "Software\QRB\QRB Mixplan\Files".
  std::wstring Key(const std::wstring& section) const { return key_ + L"\\" + section; }
  Platform::SettingsStore& store_;
  std::wstring key_;
};

// ---- TMPRecentFiles ----

std::int32_t TMPRecentFiles::IndexOf(const std::wstring& path) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (Platform::CompareNoCase(items_[i], path) == 0) return static_cast<std::int32_t>(i);
  return -1;
}

void TMPRecentFiles::Insert(std::int32_t index, const std::wstring& path) {
  // An index outside the list appends instead of failing.
  if (index < 0 || index > Count()) index = Count();
  items_.insert(items_.begin() + index, path);
}

void TMPRecentFiles::Delete(std::int32_t index) {
  if (index >= 0 && index < Count()) items_.erase(items_.begin() + index);
}

// ---- TMPConfig ----

TMPConfig::TMPConfig(void*)
    : TQRBPropertyManager(nullptr), backupDir_(nullptr, 4096, L"", 0, nullptr) {
  Construct(&Platform::SettingsStore::ForScope(Platform::SettingsScope::User));
}

TMPConfig::TMPConfig(void*, Platform::SettingsStore* store)
    : TQRBPropertyManager(nullptr), backupDir_(nullptr, 4096, L"", 0, nullptr) {
  Construct(store);
}

// The properties are described before the store is looked at, so they exist even without access to
// the settings. A null ini_ is the sign for "no access" that the other methods test.
void TMPConfig::Construct(Platform::SettingsStore* store) {
  DescribeProperties();
  if (store) ini_ = std::make_unique<SettingsIniFile>(*store, kKeyPath);
  else
    ConfigLog().PrintMessage(kConfigLogLevel,
                             L"MPCGF - Warning: Mixplan has no permission to access \"%s\" !",
                             kKeyPath);
  recentFiles_.Clear();
  // The item filter is neither loaded nor saved, so it starts at 3 with each new configuration
  // object.
  itemFilter_ = 3;
}

// Each property is bound to the address of a member, so named access and the direct member access
// in Load and Save work on the same storage. That ties the descriptions to this one object, which
// therefore cannot be copied.
void TMPConfig::DescribeProperties() {
  using namespace Bo_ns;
  // Binds a signed 32-bit member as a whole word, from bit 0 over 32 bits.
  auto word = [](std::int32_t& member) {
    return tstor(reinterpret_cast<std::uint32_t*>(&member), 0, 32);
  };
  const ttyp lruRange(VT_I4, std::int32_t{0}, std::int32_t{0}, std::int32_t{20});
  const ttyp lruMaxRange(VT_UI1, std::uint8_t{20}, std::uint8_t{0}, std::uint8_t{20});
  // RenderSoftware is only bit 0 of its word, and the four search options are bits 0 to 3 of one
  // word. Load and Save move these words whole, so a new bit needs no store value of its own.
  TQRBPropertyInfoTypesEx d[] = {
      {L"BackupLevels", &ttypInt32, word(backupLevels_), &taccReadWrite, &tpresPlain},
      {L"AutoSave", &ttypInt32, word(autoSave_), &taccReadWrite, &tpresPlain},
      {L"AutoSaveInterval", &ttypInt32, word(autoSaveInterval_), &taccReadWrite, &tpresPlain},
      {L"HideUnlabeled", &ttypInt32, word(hideUnlabeled_), &taccReadWrite, &tpresPlain},
      {L"LRUFileCount", lruRange, word(lruFileCount_), taccReadWrite, &tpresPlain},
      {L"LRUFileList", lruRange, word(lruFileList_), taccReadWrite, &tpresPlain},
      {L"FollowNavigator", &ttypInt32, word(followNavigator_), &taccReadWrite, &tpresPlain},
      {L"AutoSelectNext", &ttypInt32, word(autoSelectNext_), &taccReadWrite, &tpresPlain},
      {L"PrintScaleOffset", &ttypInt32, word(printScaleOffset_), &taccReadWrite, &tpresPlain},
      {L"ItemFilter", &ttypInt32, word(itemFilter_), &taccReadWrite, &tpresPlain},
      {L"RenderSoftware", &ttypBits1, tstor(&renderWord_, 0, 1), &taccReadWrite, &tpresPlain},
      {L"ResetViews", &ttypUInt8, tstor(&resetViews_, 0, 1), &taccReadWrite, &tpresPlain},
      {L"LRUFilesMax", lruMaxRange, tstor(&lruFilesMax_, 0, 8), taccReadWrite, &tpresPlain},
      {L"SearchInName", &ttypBool, tstor(&searchFlags_, 0, 1), &taccReadWrite, &tpresPlain},
      {L"SearchInData", &ttypBool, tstor(&searchFlags_, 1, 1), &taccReadWrite, &tpresPlain},
      {L"SearchInDoc", &ttypBool, tstor(&searchFlags_, 2, 1), &taccReadWrite, &tpresPlain},
      {L"SearchInAllDevs", &ttypBool, tstor(&searchFlags_, 3, 1), &taccReadWrite, &tpresPlain},
      {L"BackupDir", &ttypString4096, tstor(&backupDir_), &taccReadWrite, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
  // A new property writes its type's default into its place: the initial values come after.
  backupLevels_ = 0;
  autoSave_ = 0;
  autoSaveInterval_ = 5;
  hideUnlabeled_ = 0;
  lruFileCount_ = 0;
  lruFileList_ = 1;
  followNavigator_ = 0;
  autoSelectNext_ = 0;
  printScaleOffset_ = 0;
  itemFilter_ = 3;
  renderWord_ = 0;
  // 15 is binary 1111, which switches all four search options on; Load uses the same default.
  searchFlags_ = 15;
  backupDir_.SetText(L"");
  resetViews_ = 0;
  lruFilesMax_ = 20;
  RefreshCachedValues();
}

// The views are reset here at the end, so placements stored during the session are removed along
// with older ones. DeleteSection catches what the store throws, so no exception from the deletions
// leaves the destructor.
TMPConfig::~TMPConfig() {
  RefreshCachedValues();
  if (GetPropertyBool(L"ResetViews")) {
    DeleteSection(L"Windows8");
    DeleteSection(L"SColumns8");
    DeleteSection(L"ViewSplit8");
  }
}

void TMPConfig::Load() {
  Qrbinfo_ns::TQRBFI trace(L"TMPConfig::Load");
  if (!ini_) {
    ConfigLog().PrintMessage(kConfigLogLevel, L"MPCGF - Registry access not available!");
    return;
  }
  // These defaults repeat the initial values set in DescribeProperties; change both together, or a
  // user with an empty store gets different settings after loading.
  lruFileList_ = ini_->ReadInteger(L"LRUFiles", L"LRUFileList", 1);
  lruFileCount_ = ini_->ReadInteger(L"LRUFiles", L"LRUFileCount", 0);
  backupLevels_ = ini_->ReadInteger(L"Files", L"BackupLevels", 0);
  autoSave_ = ini_->ReadInteger(L"Files", L"AutoSave", 0);
  autoSaveInterval_ = ini_->ReadInteger(L"Files", L"AutoSaveInterval", 5);
  hideUnlabeled_ = ini_->ReadInteger(L"View", L"HideUnlabeled", 0);
  followNavigator_ = ini_->ReadInteger(L"View", L"FollowNavigator", 0);
  autoSelectNext_ = ini_->ReadInteger(L"View", L"AutoSelectNext", 0);
  renderWord_ = static_cast<std::uint32_t>(ini_->ReadInteger(L"View", L"RenderOption", 0));
  printScaleOffset_ = ini_->ReadInteger(L"Print", L"PrintScaleOffset", 0);
  searchFlags_ = static_cast<std::uint32_t>(ini_->ReadInteger(L"Search", L"Flags", 15));
  backupDir_.SetText(ini_->ReadString(L"Files", L"BackupDir", L""));
  // Only the upper end is capped here. A negative count stays as it is, and the loop below then
  // reads no paths.
  if (lruFileCount_ > kMaxRecentFiles) lruFileCount_ = kMaxRecentFiles;
  recentFiles_.Clear();
  for (std::int32_t i = 0; i < std::min(lruFileCount_, kMaxRecentFiles); ++i) {
    const std::wstring path = ini_->ReadString(L"LRUFiles", std::to_wstring(i), L"");
    // Missing or empty entries are skipped and later ones move up: with a count of 5 and entry 2
    // missing, the list holds four paths and the former entry 3 sits at index 2.
    if (!path.empty()) recentFiles_.Add(path);
  }
  // The members were assigned directly and not through the properties, so the manager's cached
  // values are refreshed afterwards.
  RefreshCachedValues();
}

void TMPConfig::Save() {
  if (!ini_) {
    ConfigLog().PrintMessage(kConfigLogLevel, L"MPCGF - Registry access not available!");
    return;
  }
  // The whole section goes first because the paths are stored under their index: shrinking from
  // eight files to three would otherwise leave entries 3 to 7 behind. The deletion takes the two
  // LRU settings with it, so they are written again. If it fails, this section is skipped and the
  // other settings are still written.
  if (DeleteSection(L"LRUFiles")) {
    ini_->WriteInteger(L"LRUFiles", L"LRUFileList", lruFileList_);
    ini_->WriteInteger(L"LRUFiles", L"LRUFileCount", lruFileCount_);
    for (std::int32_t i = 0; i < lruFileCount_ && i < recentFiles_.Count(); ++i)
      ini_->WriteString(L"LRUFiles", std::to_wstring(i), recentFiles_[i]);
  }
  ini_->WriteInteger(L"Files", L"BackupLevels", backupLevels_);
  ini_->WriteInteger(L"Files", L"AutoSave", autoSave_);
  ini_->WriteInteger(L"Files", L"AutoSaveInterval", autoSaveInterval_);
  ini_->WriteInteger(L"View", L"HideUnlabeled", hideUnlabeled_);
  ini_->WriteInteger(L"View", L"FollowNavigator", followNavigator_);
  ini_->WriteInteger(L"View", L"AutoSelectNext", autoSelectNext_);
  ini_->WriteInteger(L"View", L"RenderOption", static_cast<std::int32_t>(renderWord_));
  ini_->WriteInteger(L"Print", L"PrintScaleOffset", printScaleOffset_);
  ini_->WriteInteger(L"Search", L"Flags", static_cast<std::int32_t>(searchFlags_));
  ini_->WriteString(L"Files", L"BackupDir", backupDir_.GetText());
}

// Turns the exceptions of EraseSection into a log message and false, so Save and the destructor
// can call it without handling errors. A section that was not there gives true.
bool TMPConfig::DeleteSection(const std::wstring& section) {
  if (!ini_) {
    ConfigLog().PrintMessage(kConfigLogLevel,
                             L"MPCGF - Failed to delete section(%s). Data not available!",
                             section.c_str());
    return false;
  }
  try {
    ini_->EraseSection(section);
    return true;
  } catch (const Qrbutil_ns::Exception& e) {
    ConfigLog().PrintMessage(kConfigLogLevel, L"MPCGF - Failed to delete section(%s), msg(%s) !",
                             section.c_str(), e.Message().c_str());
  } catch (...) {
    ConfigLog().PrintMessage(kConfigLogLevel,
                             L"MPCGF - Failed to delete section(%s). An unknown Exception occured!",
                             section.c_str());
  }
  return false;
}

// Removing an entry that differs only in case before inserting moves a reopened file to the front,
// in its new spelling, without a duplicate. With a limit of 3, adding D to A, B, C gives D, A, B;
// with a limit of 0 the list ends up empty. Save then writes all settings, not just this list.
void TMPConfig::AddRecentFile(const std::wstring& path) {
  const std::int32_t index = recentFiles_.IndexOf(path);
  if (index >= 0) recentFiles_.Delete(index);
  recentFiles_.Insert(0, path);
  // The lower bound of 0 lets the loop end: with a negative limit the condition would still hold
  // for an empty list, where Delete ignores index -1.
  while (recentFiles_.Count() > std::max(lruFileCount_, 0))
    recentFiles_.Delete(recentFiles_.Count() - 1);
  Save();
}

// The version is written at once and is not part of Load and Save.
void TMPConfig::SetVersion(std::int32_t version) {
  if (ini_) ini_->WriteInteger(L"Common", L"Version", version);
}

// 0 stands for no access, no stored version and a value that is not a number alike.
std::int32_t TMPConfig::GetVersion() {
  if (!ini_ || !ini_->ValueExists(L"Common", L"Version")) return 0;
  return ini_->ReadInteger(L"Common", L"Version", 0);
}

// Builds the rectangle from the stored edges, or from the caller's defaults where an edge is not
// stored, then fits it to the configured screen size before applying it. The value names start
// with the control's name, so two controls of the same name share one placement.
void TMPConfig::RestoreWindowPos(IMPConfigControl* control, std::int32_t width, std::int32_t height,
                                 std::int32_t left, std::int32_t top) {
  if (!control) return;
  const std::wstring name = control->GetName();
  const std::wstring section = L"Windows8";
  // The second argument applies when the value exists but is not a number, the third when it does
  // not exist or there is no store.
  auto stored = [&](const wchar_t* suffix, std::int32_t fallbackRead, std::int32_t otherwise) {
    if (ini_ && ini_->ValueExists(section, name + suffix))
      return ini_->ReadInteger(section, name + suffix, fallbackRead);
    return otherwise;
  };
  std::int32_t l = stored(L"Left", 100, left);
  std::int32_t t = stored(L"Top", 100, top);
  // The right and bottom edges are stored, not the size, so their defaults build on the left and
  // top just read: left 100 and width 800 give 900.
  std::int32_t r = stored(L"Right", l + 600, l + width);
  std::int32_t b = stored(L"Bottom", t + 400, t + height);
  const std::int32_t state = stored(L"State", 0, 0);
  const std::int32_t sw = GetConfigScreenWidth(), sh = GetConfigScreenHeight();
  // The right edge was computed from the uncorrected left, so moving the left edge changes the
  // width. On a 1920 wide screen, left 2000 and right 2600 become 0 and 2600; that is wider than
  // the screen, so the test below falls back to the caller's width at left 0.
  if (l < 0 || l > sw) l = 0;
  if (t < 0 || t > sh) t = 0;
  if (r - l > sw || r - l < 0) {
    l = 0;
    r = width;
  }
  if (b - t > sh || b - t < 0) {
    t = 0;
    b = height;
  }
  if (t < 0) t = 0;
  control->SetBounds(l, t, r - l, b - t);
  if (control->GetKind() == TControlKind::Form) control->SetWindowState(state);
}

void TMPConfig::StoreWindowPos(IMPConfigControl* control) {
  if (!control || !ini_) return;
  const std::wstring name = control->GetName();
  const std::int32_t state =
      control->GetKind() == TControlKind::Form ? control->GetWindowState() : 0;
  // In any other window state the bounds are not written, so the store keeps those last seen in
  // state 0 for the next restore. Controls that are not forms count as state 0.
  if (state == 0) {
    const std::int32_t l = control->GetLeft(), t = control->GetTop();
    ini_->WriteInteger(L"Windows8", name + L"Left", l);
    ini_->WriteInteger(L"Windows8", name + L"Top", t);
    ini_->WriteInteger(L"Windows8", name + L"Right", l + control->GetWidth());
    ini_->WriteInteger(L"Windows8", name + L"Bottom", t + control->GetHeight());
  }
  ini_->WriteInteger(L"Windows8", name + L"State", state);
}

// Builds the value name "frame.tree". Without a given name, the walk up the parents takes the
// settings name of the nearest frame; if there is none, the name starts with the dot. Storing and
// restoring must be called with the same name to meet the same value.
std::wstring TMPConfig::ColumnsName(const std::wstring& name, IMPConfigTreeView* tree) {
  std::wstring frame = name;
  if (frame.empty()) {
    for (IMPConfigControl* parent = tree->AsControl()->GetParent(); parent;
         parent = parent->GetParent()) {
      const TControlKind kind = parent->GetKind();
      if (kind == TControlKind::EditorFrame || kind == TControlKind::Frame) {
        frame = parent->GetSettingsName();
        break;
      }
    }
  }
  return frame + L"." + tree->AsControl()->GetName();
}

// The widths become one text in column order, such as "120;80;200". Hidden columns are included,
// so a position in the text is the column index.
void TMPConfig::StoreColumns(const std::wstring& name, IMPConfigTreeView* tree) {
  if (!ini_ || !tree || !tree->IsHeaderVisible()) return;
  std::wstring text;
  for (std::int32_t i = 0; i < tree->GetColumnCount(); ++i) {
    if (i) text += L';';
    text += std::to_wstring(tree->GetColumnWidth(i));
  }
  ini_->WriteChangedString(L"SColumns8", ColumnsName(name, tree), text);
}

void TMPConfig::RestoreColumns(const std::wstring& name, IMPConfigTreeView* tree) {
  if (!ini_ || !tree || !tree->IsHeaderVisible()) return;
  const std::wstring text = ini_->ReadString(L"SColumns8", ColumnsName(name, tree), L"");
  // An empty text is treated as zero parts without asking the tokenizer, so no width is set when
  // nothing is stored.
  const std::int32_t parts = text.empty() ? 0 : Qrbutil_ns::StrTokenCount(L';', text, nullptr);
  const std::int32_t columns = tree->GetColumnCount();
  // Only columns with a stored part are set: three widths for a tree of five columns leave the
  // last two as they are. A part that is not a number leaves its column unchanged.
  for (std::int32_t i = 0; i < std::min(columns, parts); ++i) {
    std::wstring part;
    std::int32_t width = 0;
    if (Qrbutil_ns::StrGetToken(L';', text, static_cast<std::uint32_t>(i), part) &&
        Platform::TextToInt32(part, width))
      tree->SetColumnWidth(i, width);
  }
  // This part runs even when no widths are stored: the last visible column becomes the one that
  // resizes automatically. With no visible column, auto-resize is left alone.
  std::int32_t lastVisible = -1;
  for (std::int32_t i = 0; i < columns; ++i)
    if (tree->IsColumnVisible(i)) lastVisible = i;
  if (lastVisible >= 0) {
    tree->SetAutoSizeIndex(lastVisible);
    tree->SetAutoResize(true);
  }
}

namespace {

// The control and each panel beside it with its alignment (not "client"), with the value
// names under which their bounds are kept.
std::vector<std::pair<IMPConfigControl*, std::wstring>> SplitControls(const std::wstring& prefix,
                                                                      IMPConfigControl* control) {
  const std::wstring base = prefix + L"." + control->GetName();
  std::vector<std::pair<IMPConfigControl*, std::wstring>> out{{control, base}};
  if (IMPConfigControl* parent = control->GetParent()) {
    // A control aligned "client" gets no siblings, since a panel must share its alignment and must
    // not be "client" itself. The list then holds just the control.
    const TControlAlign align = control->GetAlign();
    for (IMPConfigControl* sibling : parent->GetControls()) {
      if (!sibling || sibling->GetKind() != TControlKind::Panel) continue;
      if (sibling->GetAlign() == TControlAlign::Client || sibling->GetAlign() != align) continue;
      out.emplace_back(sibling, base + L"." + sibling->GetName());
    }
  }
  return out;
}

}  // namespace

// Takes the controls and names from SplitControls, as RestoreSplitter does, so both agree on the
// value names. With prefix "Main", a control "Tree" and a panel "Left" beside it give
// "Main.Tree.L" and "Main.Tree.Left.L" for the left positions.
void TMPConfig::StoreSplitter(const std::wstring& prefix, IMPConfigControl* control) {
  if (!ini_ || !control) return;
  // All bounds in one change of the settings file: a frame left stores many splitters.
  std::vector<std::pair<std::wstring, std::int32_t>> bounds;
  for (const auto& [item, name] : SplitControls(prefix, control)) {
    bounds.emplace_back(name + L".L", item->GetLeft());
    bounds.emplace_back(name + L".W", item->GetWidth());
    bounds.emplace_back(name + L".T", item->GetTop());
    bounds.emplace_back(name + L".H", item->GetHeight());
  }
  ini_->WriteIntegers(L"ViewSplit8", bounds);
}

void TMPConfig::RestoreSplitter(const std::wstring& prefix, IMPConfigControl* control) {
  if (!ini_ || !control) return;
  for (const auto& [item, name] : SplitControls(prefix, control)) {
    const std::int32_t l = ini_->ReadInteger(L"ViewSplit8", name + L".L", -1);
    const std::int32_t w = ini_->ReadInteger(L"ViewSplit8", name + L".W", -1);
    const std::int32_t t = ini_->ReadInteger(L"ViewSplit8", name + L".T", -1);
    const std::int32_t h = ini_->ReadInteger(L"ViewSplit8", name + L".H", -1);
    // A missing value reads as -1 and fails this test, so an item is moved only when all four
    // numbers are present and usable. A stored width of 0 or a negative position also leaves the
    // item where it is.
    if (w > 0 && h > 0 && l >= 0 && t >= 0) item->SetBounds(l, t, w, h);
  }
}

}  // namespace Qrbapp
