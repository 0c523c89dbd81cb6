/*
 * Exercises TMPConfig against a real SettingsStore in a temporary folder, with fake controls in
 * place of a GUI. Settings travel from the property manager into the store and back into a second
 * config, which shows what survives a restart; other tests write raw store values first to see how
 * odd ones are read. Window, column and splitter layouts are stored from one fake and restored
 * into another or into the same one after its bounds were changed. A config works on a plain
 * pointer to the store, so it must be gone before the store is reopened or destroyed.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "Platform/SettingsStore.h"
#include "services/MPConfig.h"

using namespace Qrbapp;
using Platform::SettingsStore;
using Platform::SettingsValue;

namespace {

const std::wstring kKey = L"Software\\QRB\\QRB Mixplan";

// Owns a fresh folder and the store in it, so tests neither see each other's values nor touch the
// user's settings.
class ScratchStore {
 public:
  ScratchStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qrb-cfg-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the folder name is taken from the pattern
    // only after this call.
    if (!::mkdtemp(pattern.data())) std::abort();
    folder_ = pattern;
    store = std::make_unique<SettingsStore>(folder_);
  }
  ~ScratchStore() {
    // The store goes first, so that nothing it still writes can land in a folder already removed.
    // The error code overload keeps a failed removal from throwing out of the destructor.
    store.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  // The store as the next start of the program reads it.
  SettingsStore& Reopen() {
    // The new store is built before the old one is deleted. References and pointers to the old
    // store dangle afterwards, including those held by a config.
    store = std::make_unique<SettingsStore>(folder_);
    return *store;
  }
  std::unique_ptr<SettingsStore> store;

 private:
  std::filesystem::path folder_;
};

// A control as the GUI would hand one over.
class FakeControl : public IMPConfigControl {
 public:
  FakeControl(std::wstring name, TControlKind kind, FakeControl* parent = nullptr,
              TControlAlign align = TControlAlign::None)
      : name_(std::move(name)), kind_(kind), align_(align), parent_(parent) {
    // Children register themselves in order of construction. Neither side owns the other, so a
    // parent has to be constructed before its children and stay in place while they are used.
    if (parent) parent->children.push_back(this);
  }
  std::wstring GetName() override { return name_; }
  TControlKind GetKind() override { return kind_; }
  std::int32_t GetLeft() override { return left; }
  std::int32_t GetTop() override { return top; }
  std::int32_t GetWidth() override { return width; }
  std::int32_t GetHeight() override { return height; }
  void SetBounds(std::int32_t l, std::int32_t t, std::int32_t w, std::int32_t h) override {
    left = l, top = t, width = w, height = h;
  }
  TControlAlign GetAlign() override { return align_; }
  IMPConfigControl* GetParent() override { return parent_; }
  std::vector<IMPConfigControl*> GetControls() override {
    return {children.begin(), children.end()};
  }
  std::int32_t GetWindowState() override { return state; }
  void SetWindowState(std::int32_t s) override { state = s; }
  std::wstring GetSettingsName() override { return settingsName; }

  std::int32_t left = 10, top = 20, width = 300, height = 200, state = 0;
  std::wstring settingsName;
  std::vector<FakeControl*> children;

 private:
  std::wstring name_;
  TControlKind kind_;
  TControlAlign align_;
  FakeControl* parent_;
};

// The tree is not a control itself but hands one out, and the parent chain above that control is
// what leads to the enclosing frame.
class FakeTree : public IMPConfigTreeView {
 public:
  // The parameter hides the member of the same name and has been moved from by the time visible is
  // built, hence this->widths. It also relies on widths being declared before visible.
  FakeTree(FakeControl* parent, std::vector<std::int32_t> widths)
      : control(L"Tree", TControlKind::Control, parent),
        widths(std::move(widths)),
        visible(this->widths.size(), true) {}
  IMPConfigControl* AsControl() override { return &control; }
  bool IsHeaderVisible() override { return headerVisible; }
  std::int32_t GetColumnCount() override { return static_cast<std::int32_t>(widths.size()); }
  std::int32_t GetColumnWidth(std::int32_t c) override { return widths[c]; }
  void SetColumnWidth(std::int32_t c, std::int32_t w) override { widths[c] = w; }
  bool IsColumnVisible(std::int32_t c) override { return visible[c]; }
  void SetAutoSizeIndex(std::int32_t c) override { autoSize = c; }
  void SetAutoResize(bool on) override { autoResize = on; }

  FakeControl control;
  std::vector<std::int32_t> widths;
  std::vector<bool> visible;
  bool headerVisible = true;
  std::int32_t autoSize = -1;
  bool autoResize = false;
};

}  // namespace

// With an empty store, Load leaves the built-in defaults in place.
TEST(MPConfig, AFirstStartHasTheDefaultsAndKeepsNoRecentFiles) {
  ScratchStore s;
  TMPConfig config(nullptr, s.store.get());
  config.Load();
  Bo_ns::IQRBPropertyManager* p = config.GetPropertyManager();
  EXPECT_EQ(p->GetPropertyInt32(L"AutoSaveInterval"), 5);
  EXPECT_EQ(p->GetPropertyInt32(L"LRUFileList"), 1);
  EXPECT_EQ(p->GetPropertyInt32(L"LRUFileCount"), 0);
  EXPECT_EQ(p->GetPropertyInt32(L"ItemFilter"), 3);
  EXPECT_EQ(p->GetPropertyUInt8(L"LRUFilesMax"), 20);
  for (const wchar_t* flag : {L"SearchInName", L"SearchInData", L"SearchInDoc", L"SearchInAllDevs"})
    EXPECT_TRUE(p->GetPropertyBool(flag)) << flag;
  // The limit LRUFileCount is 0 here, so the added path is dropped at once.
  config.AddRecentFile(L"/p/one.qp9");
  EXPECT_EQ(config.GetRecentFiles()->Count(), 0);
  EXPECT_EQ(config.GetVersion(), 0);
}

// Save is not called: the values have to be in the store once the inner block has destroyed the
// config.
TEST(MPConfig, SettingsAndRecentFilesRoundTripThroughTheStore) {
  ScratchStore s;
  {
    TMPConfig config(nullptr, s.store.get());
    Bo_ns::IQRBPropertyManager* p = config.GetPropertyManager();
    EXPECT_EQ(p->SetPropertyInt32(L"LRUFileCount", 3), 1);
    EXPECT_EQ(p->SetPropertyInt32(L"BackupLevels", 4), 1);
    EXPECT_EQ(p->SetPropertyInt32(L"AutoSave", 2), 1);
    EXPECT_EQ(p->SetPropertyInt32(L"AutoSaveInterval", 12), 1);
    EXPECT_EQ(p->SetPropertyInt32(L"PrintScaleOffset", -3), 1);
    EXPECT_EQ(p->SetPropertyInt32(L"RenderSoftware", 1), 1);
    EXPECT_EQ(p->SetPropertyBool(L"SearchInDoc", false), 1);
    EXPECT_EQ(p->SetPropertyText(L"BackupDir", L"/home/u/backups \u00e9"), 1);
    // With a limit of 3 the list goes a, then b a, then c b a, then d c b as a falls out. The last
    // path matches b without regard to case, so the result is B d c, with the new spelling kept.
    for (const wchar_t* path : {L"/p/a.qp9", L"/p/b.qp9", L"/p/c.qp9", L"/p/d.qp9", L"/P/B.QP9"})
      config.AddRecentFile(path);
    config.SetVersion(0x09020100);
  }
  const SettingsStore& store = s.Reopen();
  EXPECT_EQ(store.ReadValue(kKey + L"\\Files", L"AutoSaveInterval"), SettingsValue::FromNumber(12));
  // The four search switches share one number: 15 with all of them on, less 4 for SearchInDoc,
  // gives 11.
  EXPECT_EQ(store.ReadValue(kKey + L"\\Search", L"Flags"), SettingsValue::FromNumber(11));
  // The stored name differs from the property name RenderSoftware, so renaming either one alone
  // would lose the setting.
  EXPECT_EQ(store.ReadValue(kKey + L"\\View", L"RenderOption"), SettingsValue::FromNumber(1));
  EXPECT_EQ(store.ReadValue(kKey + L"\\LRUFiles", L"0"), SettingsValue::FromString(L"/P/B.QP9"));

  TMPConfig again(nullptr, s.store.get());
  again.Load();
  Bo_ns::IQRBPropertyManager* p = again.GetPropertyManager();
  EXPECT_EQ(p->GetPropertyInt32(L"BackupLevels"), 4);
  EXPECT_EQ(p->GetPropertyInt32(L"AutoSave"), 2);
  EXPECT_EQ(p->GetPropertyInt32(L"AutoSaveInterval"), 12);
  EXPECT_EQ(p->GetPropertyInt32(L"PrintScaleOffset"), -3);
  EXPECT_EQ(p->GetPropertyInt32(L"RenderSoftware"), 1);
  EXPECT_FALSE(p->GetPropertyBool(L"SearchInDoc"));
  EXPECT_TRUE(p->GetPropertyBool(L"SearchInAllDevs"));
  EXPECT_EQ(p->GetPropertyValueText(L"BackupDir", 0, L"?"), L"/home/u/backups \u00e9");
  // The path that differs only in case moved to the head instead of being added twice.
  EXPECT_EQ(again.GetRecentFiles()->Items(),
            (std::vector<std::wstring>{L"/P/B.QP9", L"/p/d.qp9", L"/p/c.qp9"}));
  EXPECT_EQ(again.GetVersion(), 0x09020100);
}

TEST(MPConfig, StoredValuesAreReadInEitherFormAndClamped) {
  ScratchStore s;
  // The count is above the maximum of 20 and must be cut to it, while entries 0 to 24 are present
  // except for 3.
  s.store->WriteNumber(kKey + L"\\LRUFiles", L"LRUFileCount", 50);
  for (int i = 0; i < 25; ++i)
    if (i != 3)
      s.store->WriteString(kKey + L"\\LRUFiles", std::to_wstring(i), L"/f/" + std::to_wstring(i));
  s.store->WriteString(kKey + L"\\Files", L"BackupLevels", L"7");
  // Text that is no number counts as absent, so the default 5 stays.
  s.store->WriteString(kKey + L"\\Files", L"AutoSaveInterval", L"soon");
  TMPConfig config(nullptr, s.store.get());
  config.Load();
  Bo_ns::IQRBPropertyManager* p = config.GetPropertyManager();
  EXPECT_EQ(p->GetPropertyInt32(L"LRUFileCount"), 20);
  // Entries 0 to 19 without the missing 3.
  EXPECT_EQ(config.GetRecentFiles()->Count(), 19);
  EXPECT_EQ(p->GetPropertyInt32(L"BackupLevels"), 7);
  EXPECT_EQ(p->GetPropertyInt32(L"AutoSaveInterval"), 5);
  // A value kept as text stays text when it is written again.
  config.Save();
  EXPECT_EQ(s.store->ReadValue(kKey + L"\\Files", L"BackupLevels"),
            SettingsValue::FromString(L"7"));
  // This entry was in the store before the save. It has to go, or a later start with a larger
  // limit would bring it back.
  EXPECT_FALSE(s.store->ReadValue(kKey + L"\\LRUFiles", L"20").has_value());
}

TEST(MPConfig, WindowPlacementsKeepTheLastNormalBoundsAndStayOnTheScreen) {
  ScratchStore s;
  // A fixed screen size makes the range checks independent of the display of the machine that runs
  // the test.
  SetConfigScreenSize(1920, 1080);
  TMPConfig config(nullptr, s.store.get());
  FakeControl form(L"MainForm", TControlKind::Form);
  form.left = 40, form.top = 50, form.width = 800, form.height = 600;
  config.StoreWindowPos(&form);
  // These are the bounds of the maximized window. Storing them must update only the state and keep
  // 40, 50, 800 and 600, so that leaving the maximized state later has a normal size to return to.
  form.left = 0, form.width = 1920, form.state = wsMaximized;
  config.StoreWindowPos(&form);

  FakeControl restored(L"MainForm", TControlKind::Form);
  config.RestoreWindowPos(&restored, 640, 480, 5, 5);
  EXPECT_EQ(restored.state, wsMaximized);
  EXPECT_EQ(restored.left, 40);
  EXPECT_EQ(restored.top, 50);
  EXPECT_EQ(restored.width, 800);
  EXPECT_EQ(restored.height, 600);

  // Nothing stored: the caller's defaults.
  FakeControl fresh(L"Other", TControlKind::Control);
  config.RestoreWindowPos(&fresh, 640, 480, 5, 6);
  EXPECT_EQ(std::vector<int>({fresh.left, fresh.top, fresh.width, fresh.height}),
            std::vector<int>({5, 6, 640, 480}));

  // Far off the screen, or wider than it.
  s.store->WriteNumber(kKey + L"\\Windows8", L"FarLeft", 5000);
  s.store->WriteNumber(kKey + L"\\Windows8", L"FarRight", 5400);
  FakeControl far(L"Far", TControlKind::Control);
  config.RestoreWindowPos(&far, 640, 480, 5, 6);
  EXPECT_EQ(far.left, 0);
  EXPECT_EQ(far.width, 640);
  // Here the left edge is on the screen but the width of 2400 is not possible, with the same
  // outcome: 0 and the default width.
  s.store->WriteNumber(kKey + L"\\Windows8", L"WideLeft", 100);
  s.store->WriteNumber(kKey + L"\\Windows8", L"WideRight", 2500);
  FakeControl wide(L"Wide", TControlKind::Control);
  config.RestoreWindowPos(&wide, 640, 480, 5, 6);
  EXPECT_EQ(wide.left, 0);
  EXPECT_EQ(wide.width, 640);
}

TEST(MPConfig, ColumnWidthsAreKeptPerFrameAndTree) {
  ScratchStore s;
  TMPConfig config(nullptr, s.store.get());
  FakeControl frame(L"frm", TControlKind::EditorFrame);
  frame.settingsName = L"TAudioFrame";
  FakeControl panel(L"pnl", TControlKind::Panel, &frame);
  FakeTree tree(&panel, {80, 120, 60});
  // With an empty name the key comes from the settings name of the editor frame, found by going up
  // from the tree past the panel.
  config.StoreColumns(L"", &tree);
  EXPECT_EQ(s.store->ReadValue(kKey + L"\\SColumns8", L"TAudioFrame.Tree"),
            SettingsValue::FromString(L"80;120;60"));
  FakeTree hidden(&panel, {1, 2});
  hidden.headerVisible = false;
  config.StoreColumns(L"Named", &hidden);
  // A tree with a hidden header stores nothing, even when a name is given.
  EXPECT_FALSE(s.store->ReadValue(kKey + L"\\SColumns8", L"Named.Tree").has_value());

  // Each column is read on its own: 90 is taken, x is no number and leaves 20, and the third entry
  // is missing and leaves 30.
  s.store->WriteString(kKey + L"\\SColumns8", L"TAudioFrame.Tree", L"90;x");
  FakeTree back(&panel, {10, 20, 30});
  back.visible = {true, true, false};
  config.RestoreColumns(L"", &back);
  EXPECT_EQ(back.widths, (std::vector<std::int32_t>{90, 20, 30}));
  // Column 2 is hidden, so the last visible column, 1, gets the automatic size.
  EXPECT_EQ(back.autoSize, 1);
  EXPECT_TRUE(back.autoResize);
}

TEST(MPConfig, SplittersKeepTheirPanelsAndIgnoreEmptyValues) {
  ScratchStore s;
  TMPConfig config(nullptr, s.store.get());
  FakeControl form(L"Main", TControlKind::Form);
  // The splitter reaches its panels through the controls of their common parent. The panel with
  // the same alignment is the one whose size it sets; the client panel just fills what is left.
  FakeControl split(L"Splitter1", TControlKind::Control, &form, TControlAlign::Left);
  FakeControl left(L"LeftPanel", TControlKind::Panel, &form, TControlAlign::Left);
  FakeControl client(L"ClientPanel", TControlKind::Panel, &form, TControlAlign::Client);
  split.SetBounds(250, 0, 4, 700);
  left.SetBounds(0, 0, 250, 700);
  client.SetBounds(254, 0, 900, 700);
  config.StoreSplitter(L"Main", &split);
  // The key joins the given name, the splitter and the panel, which keeps equal panel names in
  // different forms apart.
  EXPECT_EQ(s.store->ReadValue(kKey + L"\\ViewSplit8", L"Main.Splitter1.LeftPanel.W"),
            SettingsValue::FromNumber(250));
  EXPECT_FALSE(
      s.store->ReadValue(kKey + L"\\ViewSplit8", L"Main.Splitter1.ClientPanel.W").has_value());

  // Bounds that differ from the stored ones, so that a restore which did nothing would show.
  split.SetBounds(1, 1, 1, 1);
  left.SetBounds(1, 1, 1, 1);
  // Only the splitter's own width is spoiled; the panel's values stay as stored and must still be
  // restored.
  s.store->WriteNumber(kKey + L"\\ViewSplit8", L"Main.Splitter1.W", 0);
  config.RestoreSplitter(L"Main", &split);
  EXPECT_EQ(split.width, 1);  // a stored width of 0 leaves it where it was
  EXPECT_EQ(std::vector<int>({left.left, left.top, left.width, left.height}),
            std::vector<int>({0, 0, 250, 700}));
}

TEST(MPConfig, ResetViewsForgetsThePlacementsAtTheEnd) {
  ScratchStore s;
  {
    TMPConfig config(nullptr, s.store.get());
    FakeControl form(L"Main", TControlKind::Form);
    config.StoreWindowPos(&form);
    // The flag acts when the config ends: the placement stored just above must not survive the
    // block.
    config.GetPropertyManager()->SetPropertyUInt8(L"ResetViews", 1);
  }
  EXPECT_FALSE(s.store->KeyExists(kKey + L"\\Windows8"));
  // A config without a store has to accept the same calls: loading and saving do nothing, the
  // version reads 0 and deleting a section reports false.
  TMPConfig without(nullptr, nullptr);
  without.Load();
  without.Save();
  without.AddRecentFile(L"/x");
  EXPECT_EQ(without.GetVersion(), 0);
  EXPECT_FALSE(without.DeleteSection(L"View"));
}
