// The main window's project file commands: new, open, save, recent files, the close query and
// the reactions before and after the project in memory is replaced.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QMenu>
#include <QThread>
#include <ctime>
#include <filesystem>

#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/HistoryFrm.h"
#include "Mixplan/TickStatsFrame.h"
#include "Mixplan/MainFormDialogs.h"
#include "Mixplan/TreeFrame.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/AnalyseFilter.h"
#include "QRBData/BinStreamHeader.h"
#include "Mixplan/MP5AppECC.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBUtil/Assert.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/FileTypes.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/MessageBoxPresenter.h"
#include "QRBUtil/ProgressMonitor.h"
#include "QRBUtil/WaitCursor.h"
#include "Platform/SettingsStore.h"
#include "services/MPConfig.h"

namespace Mixplan {

namespace {

using Qrbinfo_ns::InfoFormatter;
namespace fs = std::filesystem;

// Names travel as UTF-8 bytes, which std::filesystem keeps unchanged on POSIX systems. Text taken
// back out of a path must go through FromUtf8, as FileNameOnly does.
fs::path NativePath(const std::wstring& name) { return fs::path(Platform::ToUtf8(name)); }

std::wstring FileNameOnly(const std::wstring& name) {
  return Platform::FromUtf8(NativePath(name).filename().string());
}

bool FileExists(const std::wstring& name) {
  // With the error_code overload a path that cannot be examined answers false instead of throwing.
  // A folder of that name answers false too.
  std::error_code error;
  return !name.empty() && fs::is_regular_file(NativePath(name), error);
}

// The header of a binary project file: its save time and the program version that wrote it.
bool ReadHeader(const std::wstring& name, Bo_ns::TBinStreamHeader& header) {
  // A failure to open or read the file ends in false, so DoFileOpen can treat a damaged header as
  // "no comparison possible" and still go on with the chosen file.
  try {
    Platform::FileStream stream(NativePath(name), Platform::FileStream::Mode::Read);
    return header.ReadStreamHeader(&stream, false);
  } catch (...) {
    return false;
  }
}

std::wstring CTimeText(std::uint32_t seconds) {
  std::time_t time = static_cast<std::time_t>(seconds);
  // ctime_r needs 26 bytes for any 32-bit second count, so the buffer is ample. The text is local
  // time and ends with a line feed, which stays in the result.
  char buffer[64] = {};
  const char* text = ctime_r(&time, buffer);
  std::wstring result = text ? Platform::FromUtf8(text) : std::wstring();
  return result;
}

// The version holds one number per byte from the top: 0x09020300 gives major 9, minor 2, release
// 3. The lowest byte is not shown to the user.
int Major(std::uint32_t version) { return static_cast<int>(version >> 24); }
int Minor(std::uint32_t version) { return static_cast<int>((version >> 16) & 0xFF); }
int Release(std::uint32_t version) { return static_cast<int>((version >> 8) & 0xFF); }

// Clears the replacement mark and closes the progress display however the block is left.
struct ReplacingScope {
  ReplacingScope(TMPMainForm& form, Mpd_ns::TMP5App& app, const std::wstring& text)
      : form(form), app(app) {
    // The mark is set before the progress display starts, and the destructor clears it before that
    // display ends. Both references must outlive the scope.
    app.SetProjectReplacing(true);
    form.BeginTransferStatus(text, 0);
  }
  ~ReplacingScope() {
    app.SetProjectReplacing(false);
    form.EndTransferStatus();
  }
  TMPMainForm& form;
  Mpd_ns::TMP5App& app;
};

// Where the last folder a file dialog ended in is kept.
std::wstring LastFolderKey() { return std::wstring(Qrbapp::TMPConfig::kKeyPath) + L"\\Files"; }
constexpr const wchar_t* kLastFolderValue = L"LastFolder";

bool FolderExists(const std::wstring& name) {
  std::error_code error;
  return !name.empty() && fs::is_directory(NativePath(name), error);
}

}  // namespace

std::wstring TMPMainForm::DialogFolder() const {
  Mpd_ns::TMPProjectManager* manager = FMP5App ? FMP5App->GetProjManager() : nullptr;
  if (manager && manager->HasFileDirectory()) {
    const std::wstring folder =
        Platform::FromUtf8(NativePath(manager->GetFileName()).parent_path().string());
    // A project folder that has disappeared since the file was opened falls through to the stored
    // folder.
    if (FolderExists(folder)) return folder;
  }
  const std::optional<Platform::SettingsValue> stored =
      Platform::SettingsStore::ForScope(Platform::SettingsScope::User)
          .ReadValue(LastFolderKey(), kLastFolderValue);
  // The stored value counts only when it is a string and the folder still exists; otherwise the
  // home folder is used.
  if (stored && stored->kind == Platform::SettingsValueKind::String && FolderExists(stored->text))
    return stored->text;
  return QDir::homePath().toStdWString();
}

void TMPMainForm::RememberDialogFolder(const std::wstring& fileName) {
  const std::wstring folder = Platform::FromUtf8(NativePath(fileName).parent_path().string());
  // A bare file name has an empty parent folder, which fails this test, so the folder stored
  // earlier is kept.
  if (!FolderExists(folder)) return;
  Platform::SettingsStore::ForScope(Platform::SettingsScope::User)
      .WriteString(LastFolderKey(), kLastFolderValue, folder);
}

std::wstring TMPMainForm::WithExtension(const std::wstring& name, std::int32_t kind) {
  // The range test protects the table access below; an unknown kind returns the name unchanged.
  if (name.empty() || kind < 0 || kind >= Qrbutil_ns::FileTypeCount) return name;
  // Any extension counts, not only the kind's own: "Plan.old" stays as it is, and so does "Plan
  // v1.2", where ".2" is taken for the extension.
  if (NativePath(name).has_extension()) return name;
  return name + Qrbutil_ns::FileTypeExtensions[kind];
}

// True means the caller may replace the project. Without a manager, for a restricted project or an
// unmodified one, that is decided without a question. The save offered here goes through
// DoFileSave, which refuses while a file command runs, so callers must ask before they create
// their TFileCommandScope.
bool TMPMainForm::CheckModified() {
  Mpd_ns::TMPProjectManager* manager = FMP5App ? FMP5App->GetProjManager() : nullptr;
  if (!manager) return true;
  if (manager->IsRestricted()) return true;
  if (!manager->IsModified()) return true;
  const int answer = InfoFormatter().ShowMessageID(0x60020001, L"YNC");
  // A box that ends without an answer counts as Cancel, so the changes are not given up by
  // accident.
  if (answer == Qrbinfo_ns::kAnswerCancel || answer == Qrbinfo_ns::kAnswerNone) return false;
  if (answer == Qrbinfo_ns::kAnswerNo) return true;
  if (!manager->GetActiveProject()) return false;
  QRB_GUARDED(L"DoFileSave(FMP5App->GetProjManager().GetProjectFileType(), false)",
              [&] { DoFileSave(manager->GetProjectFileType(), false); });
  // The manager's modified state decides, not the result of the save. After a cancelled save
  // dialog the project is still modified, and the calling command stops.
  return !manager->IsModified();
}

void TMPMainForm::FileNewExecute(QObject*) {
  Qrbinfo_ns::TFunctionProf profile(L"TMPMainForm::FileNewExecute", this, 0, true);
  // The order matters: the running test comes first so that no question appears in the middle of
  // another command, and CheckModified comes before the scope below because its save would be
  // refused inside it.
  if (!FMP5App || IsFileCommandRunning() || !CheckModified()) return;
  {
    TFileCommandScope command(*this);
    // Declared after the command scope and so destroyed before it: the replacement mark and the
    // progress display are gone by the time the file commands are enabled again.
    ReplacingScope scope(*this, *FMP5App, L"Load new Project ...");
    FMP5App->GetProjManager()->NewProject(0);
    profile.AddCheckpoint(L"FMP5App->GetProjManager().NewProject(DT)", false);
  }
  UpdateStatus();
  profile.AddCheckpoint(L"UpdateStatus()", false);
}

void TMPMainForm::FileOpenExecute(QObject*) {
  // The empty name makes DoFileOpen show the open dialog.
  QRB_GUARDED(L"DoFileOpen(FT, L\"\")", [&] { DoFileOpen(Mpd_ns::PFT_PROJECT, L""); });
}

void TMPMainForm::FileSaveExecute(QObject*) {
  Mpd_ns::TMPProjectManager* manager = FMP5App ? FMP5App->GetProjManager() : nullptr;
  if (!manager || !manager->GetActiveProject()) return;
  // With saveAs false the dialog still appears when the project has no file folder yet.
  QRB_GUARDED(L"DoFileSave(FMP5App->GetProjManager().GetProjectFileType(), false)",
              [&] { DoFileSave(manager->GetProjectFileType(), false); });
}

// False covers a missing project, a cancelled dialog and a failed save alike. DoFileOpen relies on
// this before it deletes a recovery file.
bool TMPMainForm::DoFileSaveAs() {
  Mpd_ns::TMPProjectManager* manager = FMP5App ? FMP5App->GetProjManager() : nullptr;
  if (!manager || !manager->GetActiveProject()) return false;
  return QRB_GUARDED(L"Result = DoFileSave(FMP5App->GetProjManager().GetProjectFileType(), true)",
                     [&] { return DoFileSave(manager->GetProjectFileType(), true); });
}

void TMPMainForm::FileSaveCopyAsExecute(QObject*) {
  Mpd_ns::TMPProjectManager* manager = FMP5App ? FMP5App->GetProjManager() : nullptr;
  if (!manager || !manager->GetActiveProject()) return;
  QRB_GUARDED(L"DoFileSave(FMP5App->GetProjManager().GetProjectFileType(), true, true)",
              [&] { DoFileSave(manager->GetProjectFileType(), true, true); });
}

void TMPMainForm::LRUListClick(QAction* entry) {
  if (!entry) return;
  // The full path comes from the status tip, because the entry's text carries a number and may be
  // shortened in the middle.
  const std::wstring name = entry->statusTip().toStdWString();
  if (name.empty()) return;
  if (FileExists(name)) {
    QRB_GUARDED(L"DoFileOpen(ftProject9, str)", [&] { DoFileOpen(Mpd_ns::PFT_PROJECT, name); });
  } else {
    InfoFormatter().ShowMessageID(0xA002000C, L"O", name.c_str());
  }
}

// Opens in stages: settle the name, offer a newer recovery file, check the file type, then replace
// the project between change messages 1 and 3. Leaving before the command scope keeps the current
// project as it is. An empty fileName asks the user; a given one is used without a dialog. An
// exception during the replacement is passed on after the window has been put back in order.
void TMPMainForm::DoFileOpen(std::int32_t kind, const std::wstring& fileName) {
  if (!FMP5App || IsFileCommandRunning() || !CheckModified()) return;
  Mpd_ns::TMPProjectManager* manager = FMP5App->GetProjManager();
  TFileDialogSetup setup;
  if (kind >= 0 && kind < Qrbutil_ns::FileTypeCount) {
    setup.filter = Qrbutil_ns::FileTypeOpenFilters[kind];
    setup.defaultExt = Qrbutil_ns::FileTypeExtensions[kind];
  }
  setup.fileName = WithExtension(fileName, kind);
  setup.initialDir = DialogFolder();
  std::wstring chosen = setup.fileName;
  // Only a choice made in the dialog updates the remembered folder; opening a recent file leaves
  // it alone.
  if (fileName.empty()) {
    if (!MainFormDialogs().ExecuteOpen(this, setup, chosen)) return;
    RememberDialogFolder(chosen);
  }
  openDialogFileName_ = chosen;

  std::wstring toOpen = chosen;
  bool fromRecovery = false;
  const std::wstring recovery = manager->GetRecoveryFileName(chosen);
  if (FileExists(recovery)) {
    Bo_ns::TBinStreamHeader project, saved;
    // Both headers must be readable, since the times are compared and shown in the question.
    const bool read = ReadHeader(chosen, project) && ReadHeader(recovery, saved);
    InfoFormatter().PrintMessage(0x2005, L"TMPMainForm::DoFileOpen - recovery file %s (%s, %u, %u)",
                                 recovery.c_str(), read ? L"read" : L"unreadable",
                                 project.writeTime, saved.writeTime);
    // Only a strictly later save time leads to the question: project 1000 and recovery 1600 asks,
    // equal times open the chosen file directly.
    if (read && project.writeTime < saved.writeTime) {
      // The data side's table carries this code without its text, which only this command uses.
      const std::wstring question = Platform::FormatW(
          L"Mixplan has found a recovery file for the project which is newer then the project "
          L"file you want to open.\n\nSelected Project: %s\n\tLast saved at %s with Mixplan "
          L"Version %d.%d.%d\n\nRecovery file: %s\n\tLast saved at %s with Mixplan Version "
          L"%d.%d.%d\n\nDo you want to open the recovery file instead?\n\n",
          chosen.c_str(), CTimeText(project.writeTime).c_str(), Major(project.fileVersion),
          Minor(project.fileVersion), Release(project.fileVersion), recovery.c_str(),
          CTimeText(saved.writeTime).c_str(), Major(saved.fileVersion), Minor(saved.fileVersion),
          Release(saved.fileVersion));
      const int answer = InfoFormatter().ShowMessageBox(0x61020043, question, L"YN");
      if (answer == Qrbinfo_ns::kAnswerYes) {
        toOpen = recovery;
        fromRecovery = true;
      }
    }
  }
  const std::int32_t found = Qrbutil_ns::GetFileType(NativePath(toOpen));
  // The type is taken from the file that will really be opened, which may be the recovery file.
  // PFT_BTI is accepted only from QRB mode 1 upwards.
  const bool accepted = found == Mpd_ns::PFT_PROJECT_QP8 || found == Mpd_ns::PFT_PROJECT ||
                        found == Mpd_ns::PFT_CORE_CONFIG ||
                        (found == Mpd_ns::PFT_BTI && FMP5App->GetQRBMode() >= 1);
  if (!accepted) {
    InfoFormatter().ShowMessageID(0xA102000B, L"O", toOpen.c_str());
    return;
  }
  bool success = false;
  {
    // Taken before anything that runs the message loop, so that a second file command arriving
    // during the load finds IsFileCommandRunning true and returns.
    TFileCommandScope command(*this);
    Qrbinfo_ns::TFunctionProf profile(L"TMPMainForm::DoFileOpen", this, 0, true);
    BeginTransferStatus(L"Open project \"" + FileNameOnly(toOpen) + L"\"", 0);
    Qrbinfo_ns::TOPMRunable task;
    FMP5App->SetProjectReplacing(true);
    // Code 1 is the one MP5App_OnProjectChangeControl answers with PreProjectChange. The views
    // must release the old project's objects before the manager starts to open the new one.
    SendToApp(Mpd_ns::QRB_WM_MP5APP_PROJECT_CHANGE_CTRL, 1);
    try {
      // The manager gets this window as the callback's context; LoadProgress casts it back and
      // keeps the message loop running during the read.
      success = manager->BeginOpenProject(toOpen, Bo_ns::TBlockFilterProgress{this, &LoadProgress});
      profile.AddCheckpoint(
          L"Success = FMP5App->AsMPBase().GetProjManager().BeginOpenProject(FileName, "
          L"LoadProgress)",
          false);
      if (!success) {
        // A failed first stage is discarded and FinishOpenProject is not called, so the two
        // manager stages never mix.
        manager->DiscardOpenProject();
      } else {
        task.Start(L"Load and init project data", 2);
        task.Step(1);
        QRB_GUARDED(L"ShowFrame((TClass)NULL, NULL)", [&] { ShowFrame(nullptr, nullptr); });
        // Its answer says whether the data was corrected on the way, not whether it opened.
        manager->FinishOpenProject(static_cast<std::int32_t>(FMP5App->GetQRBMode()));
        profile.AddCheckpoint(
            L"FMP5App->AsMPBase().GetProjManager().FinishOpenProject(QRBApp->GetQRBMode())",
            false);
        task.Step(1);
        if (success) {
          FMP5App->GetConfig().AddRecentFile(manager->GetFileName());
          RebuildRecentFiles();
        }
      }
    } catch (...) {
      // The same closing steps as on the normal path, in the same order, so code 1 is answered by
      // code 3 and the mark does not stay set. Change both places together.
      task.Finish(true);
      EndTransferStatus();
      SendToApp(Mpd_ns::QRB_WM_MP5APP_PROJECT_CHANGE_CTRL, 3);
      FMP5App->SetProjectReplacing(false);
      throw;
    }
    task.Finish(true);
    EndTransferStatus();
    // Sent after a failed open as well: code 1 has already emptied the views and tool windows, and
    // ProjectChange connects them to whatever project is active now. The mark is cleared only
    // after that.
    SendToApp(Mpd_ns::QRB_WM_MP5APP_PROJECT_CHANGE_CTRL, 3);
    FMP5App->SetProjectReplacing(false);
    OnOptionsChanged(nullptr);
    InfoFormatter().Flush();
  }
  // Saving under the chosen name and dropping the recovery file belong to a successful open:
  // after a failed one they would overwrite the file with the old project and lose the newest.
  if (fromRecovery && success) {
    // DoFileSave builds its proposal from the manager's name, so the dialog offers the chosen file
    // and not the recovery file. The command scope has already ended here; inside it the save
    // would be refused.
    manager->SetFileName(chosen);
    // The recovery file goes only once its contents are saved. A cancelled or failed save keeps
    // it.
    if (DoFileSaveAs()) manager->DeleteRecoveryFile(openDialogFileName_);
  }
  UpdateStatus();
}

// Returns true only when the manager has written the project. No project, a running file command,
// a cancelled dialog and a failed write all give false; an exception from the write is passed on
// after the window is enabled again.
bool TMPMainForm::DoFileSave(std::int32_t kind, bool saveAs, bool copy) {
  Qrbinfo_ns::TFunctionProf profile(L"TMPMainForm::DoFileSave", this, 0, true);
  Mpd_ns::TMPProjectManager* manager = FMP5App ? FMP5App->GetProjManager() : nullptr;
  Mpd_ns::IMPProject* project = manager ? manager->GetActiveProject() : nullptr;
  if (!project || IsFileCommandRunning()) return false;
  Qrbutil_ns::TWaitCursor wait;
  std::wstring name = manager->GetFileName();
  if (kind >= 0 && kind < Qrbutil_ns::FileTypeCount && !name.empty()) {
    fs::path path = NativePath(name);
    // Unlike WithExtension, this replaces an extension already present, so the proposed name
    // matches the kind being saved.
    path.replace_extension(Platform::ToUtf8(Qrbutil_ns::FileTypeExtensions[kind]));
    name = Platform::FromUtf8(path.string());
  }
  TFileDialogSetup setup;
  if (kind >= 0 && kind < Qrbutil_ns::FileTypeCount) {
    setup.filter = Qrbutil_ns::FileTypeSaveFilters[kind];
    setup.defaultExt = Qrbutil_ns::FileTypeExtensions[kind];
  }
  setup.fileName = name;
  setup.initialDir = DialogFolder();
  const bool newName = !manager->HasFileDirectory() || saveAs;
  if (newName) {
    // Cancelling leaves here, before the window is disabled or the progress display opened, so
    // nothing has to be undone.
    if (!MainFormDialogs().ExecuteSave(this, setup, name)) return false;
    RememberDialogFolder(name);
  }

  TFileCommandScope command(*this);
  BeginTransferStatus(L"Save project \"" + FileNameOnly(name) + L"\"", 0);
  // The message loop runs during the save, and a disabled window takes no mouse or keyboard input
  // meanwhile. Each way out below must enable it again.
  setEnabled(false);
  bool result = false;
  try {
    if (analyseFilter_ && analyseResult_) {
      // A pass over the whole project before the real write; it fills analyseResult_, which
      // LoadProgress consults when the filter's direction is writing. Without the filter or the
      // result the save simply goes ahead.
      analyseFilter_->Write(L"Save project, analyze", project->AsMPO()->AsBO());
      profile.AddCheckpoint(L"FAf->Write(L\"Save project, analyze\", &project->AsMPO().AsBO())",
                            false);
      analyseFilter_->GetAnaResult(*analyseResult_);
      // Called directly, with no filter, to let waiting events run between the analysis and the
      // write.
      LoadProgress(this, nullptr, analyseResult_->GetProgressTotal(), 0);
    }
    result = manager->SaveProject(name, copy, false);
  } catch (...) {
    EndTransferStatus();
    setEnabled(true);
    throw;
  }
  if (result) {
    // Other kinds, such as a core configuration, are saved without entering the recent files or
    // changing the window title.
    if (kind == Mpd_ns::PFT_PROJECT_QP8 || kind == Mpd_ns::PFT_BTI || kind == Mpd_ns::PFT_PROJECT) {
      FMP5App->GetConfig().AddRecentFile(manager->GetFileName());
      RebuildRecentFiles();
      SetCaptionFromProject();
      UpdateStatus();
    }
  } else {
    InfoFormatter().ShowMessageID(0xA1020009, L"O", L"");
  }
  EndTransferStatus();
  setEnabled(true);
  return result;
}

void TMPMainForm::LoadProgress(void* form, Bo_ns::TBlockFilter* filter, std::uint32_t maximum,
                               std::uint32_t) {
  // A static function with an untyped context, so it can serve as a plain callback; the pointer
  // must be a TMPMainForm or null.
  auto* self = static_cast<TMPMainForm*>(form);
  if (!self) return;
  if (filter && filter->GetDirection() == Bo_ns::BF_DIR_WRITE && self->analyseResult_)
    maximum = self->analyseResult_->GetProgressTotal();
  (void)maximum;
  // Events handled below can lead back into this function, so the depth is counted rather than
  // kept as a flag.
  ++self->progressNesting_;
  try {
    QApplication::processEvents();
    QThread::yieldCurrentThread();
  } catch (...) {
    InfoFormatter().PrintMessage(0x4002,
                                 L"Exception caught while Application->ProcessMessages()!");
  }
  --self->progressNesting_;
}

void TMPMainForm::SetCaptionFromProject() {
  Mpd_ns::TMPProjectManager* manager = FMP5App ? FMP5App->GetProjManager() : nullptr;
  const std::wstring name = manager ? manager->GetFileName() : std::wstring();
  setWindowTitle(QString::fromStdWString(
      Platform::FormatW(L"%s - %s", L"QRB Mixplan 9", name.c_str())));
}

// The entries lie between lruList_ and lruSeparator_ in the project menu. The old run is removed
// with its separator, then a new one is built from the settings.
void TMPMainForm::RebuildRecentFiles() {
  // This list is a copy, so removing actions from the menu does not disturb the loop.
  QList<QAction*> items = projectMenu_->actions();
  const int start = items.indexOf(lruList_);
  if (lruSeparator_ && start >= 0) {
    for (int i = start + 1; i < items.size(); ++i) {
      QAction* item = items[i];
      projectMenu_->removeAction(item);
      const bool last = item == lruSeparator_;
      // Deletion is deferred because this can run inside the triggered signal of one of these
      // entries: LRUListClick opens the file, and the open rebuilds the list.
      item->deleteLater();
      if (last) break;
    }
    // Cleared at once, since the early returns below may leave the menu without a new separator
    // and the next call must not use the deleted one.
    lruSeparator_ = nullptr;
  }
  if (!FMP5App) return;
  Bo_ns::IQRBPropertyManager* settings = FMP5App->GetConfig().GetPropertyManager();
  // With the setting at 0 the old entries are already gone, so the list disappears from the menu.
  if (settings->GetPropertyInt32(L"LRUFileList") == 0) return;
  Qrbapp::TMPRecentFiles* files = FMP5App->GetConfig().GetRecentFiles();
  items = projectMenu_->actions();
  const int after = items.indexOf(lruList_);
  // Every new entry goes in front of this same action, which keeps the file order and puts the
  // separator last. When nothing follows lruList_ it is null, and Qt then appends.
  QAction* before = after >= 0 && after + 1 < items.size() ? items[after + 1] : nullptr;
  const QFontMetrics metrics(dummy_->font());
  for (std::int32_t i = 0; i < files->Count(); ++i) {
    const QString full = QString::fromStdWString((*files)[i]);
    // Paths wider than 200 pixels lose their middle, so the start of the path and the file name
    // stay readable.
    const QString shown = metrics.elidedText(full, Qt::ElideMiddle, 200);
    // The number counts from 1 and its ampersand makes the first digit the shortcut key: index 0
    // gives "&1" before the path.
    auto* entry = new QAction(QString::fromStdWString(Platform::FormatW(
                                  L"&%d %s", i + 1, shown.toStdWString().c_str())),
                              this);
    entry->setObjectName(QStringLiteral("LRUEntry%1").arg(i + 1));
    entry->setStatusTip(full);
    entry->setToolTip(full);
    connect(entry, &QAction::triggered, this, [this, entry] { LRUListClick(entry); });
    projectMenu_->insertAction(before, entry);
  }
  lruSeparator_ = new QAction(this);
  lruSeparator_->setSeparator(true);
  projectMenu_->insertAction(before, lruSeparator_);
}

// Code 1 comes before a project is replaced and code 3 after it; both return 50. Code 2 returns
// 103 and any other code 102, without touching the window.
Platform::LResult TMPMainForm::MP5App_OnProjectChangeControl(std::int32_t code) {
  Qrbinfo_ns::TFunctionProf profile(L"TMPMainForm::MP5App_OnProjectChangeControl", this, 0, true);
  switch (code) {
    case 1:
      PreProjectChange();
      profile.AddCheckpoint(L"PreProjectChange()", false);
      UpdateFittingBars(true);
      return 50;
    case 3:
      ProjectChange();
      profile.AddCheckpoint(L"ProjectChange()", false);
      UpdateFittingBars(true);
      return 50;
    case 2:
      return 103;
    default:
      return 102;
  }
}

// Releases what the window holds of the outgoing project, while its objects still exist:
// clipboard, editor frames, statistics, history, tool windows and tree. A new window that keeps
// project objects must be released here and supplied again in ProjectChange.
void TMPMainForm::PreProjectChange() {
  Qrbinfo_ns::TFunctionProf profile(L"TMPMainForm::PreProjectChange", this, 0, true);
  // The objects of the project going away leave the edit clipboard with it.
  if (FMP5App)
    if (Qrbobjedit::IQRBEditClipboard* clipboard = FMP5App->GetECContainer().GetEditClipboard())
      clipboard->Clear();
  // False frees the active frame as well, as it may show an object that is about to go.
  FreeViews(false);
  profile.AddCheckpoint(L"FreeViews(false)", false);
  if (statsFrm_) statsFrm_->SetProject(nullptr);
  if (historyFrm_) historyFrm_->SetProject(nullptr);
  DeinitNoneControllerGUIControls();
  profile.AddCheckpoint(L"DeinitNoneControllerGUIControls()", false);
  if (treeFrame_) {
    treeFrame_->ProjectChange(true);
    profile.AddCheckpoint(L"TreeFrame->ProjectChange(true)", false);
  }
}

// The counterpart of PreProjectChange. It also runs after an open that failed, so the active
// project can be null.
void TMPMainForm::ProjectChange() {
  SetCaptionFromProject();
  InitNoneControllerGUIControls();
  FreeViews(false);
  if (treeFrame_) treeFrame_->ProjectChange(false);
  ShowFrame(nullptr, nullptr);
  Mpd_ns::IMPProject* project = FMP5App ? FMP5App->GetActiveProject() : nullptr;
  // The statistics window follows the project; it closes with it.
  if (statsFrm_) {
    statsFrm_->SetProject(project);
    if (!project) statsFrm_->close();
  }
  if (Bo_ns::TUndoManager* undo = project ? project->GetUndoManager() : nullptr) {
    // The callback captures this window, so it must not be called after the window has gone. Each
    // project's undo manager needs it set anew.
    undo->SetProgressCallback(
        [this](Bo_ns::IUndoManager* sender, const std::wstring& text, std::int16_t kind) {
          UndoCallback(sender, text, kind);
        });
    // One call by hand, so that the undo entry does not wait for the new manager's first report.
    UndoCallback(undo, std::wstring(), 0);
  }
  UpdateStatus();
}

}  // namespace Mixplan
