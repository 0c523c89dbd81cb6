// The pages of a device's scripts ("TScriptFrm": the list with Add, Verify and "Verify (QRB)",
// verified against the device through the main window's connection) and of its Lua custom
// functions ("TScriptLUAFrm": the script in a text editor with Save and Send, its trigger table
// beside it).
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QSplitter>
#include <QTextEdit>
#include <QWidget>
#include <memory>

#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/ScriptFrame.h"
#include "Mixplan/ScriptVerification.h"
#include "QRBMPLogic/Ctrlscript.h"
#include "QRBMPLogic/Ctrlscriptlua.h"
#include "QRBMPLogic/Ctrlscriptluatrigger.h"

namespace Mixplan {

namespace {

std::unique_ptr<Qrbobjedit::TQRBEditCtrlBaseInit> MakeScriptsInit() {
  auto init = std::make_unique<Qrbobjedit::TQRBEditCtrlInitScript>();
  init->OnVerifyBegin = &ScriptVerifyBegin;
  init->OnVerifyEnd = &ScriptVerifyEnd;
  init->OnVerifyRun = &ScriptVerifyRun;
  init->logicFrame = &ScriptSourcePicker();
  return init;
}

// Image 0 a tested script (a green tick), 1 one not tested (a red cross).
QIcon ScriptTestedIcon(std::int32_t index) {
  if (index != 0 && index != 1) return QIcon();
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(index == 0 ? QColor(0, 140, 40) : QColor(200, 30, 30), 2.5);
  pen.setCapStyle(Qt::RoundCap);
  painter.setPen(pen);
  if (index == 0) {
    painter.drawLine(QPointF(3, 8.5), QPointF(6.5, 12));
    painter.drawLine(QPointF(6.5, 12), QPointF(13, 4));
  } else {
    painter.drawLine(QPointF(4, 4), QPointF(12, 12));
    painter.drawLine(QPointF(12, 4), QPointF(4, 12));
  }
  return QIcon(pixmap);
}

// The scripts list with its images of the "Tested" column.
Qrbobjedit::TQRBEditControllerBase* MakeScriptsList(Qrbobjedit::IQRBEC_Container* container,
                                                    Qrbobjedit::TQRBEditCtrlBaseInit* init) {
  auto* list = new Qrbobjedit::TEditControllerScript(container, init);
  if (auto* view = dynamic_cast<Qrbobjedit::TVSTVisualizer*>(list->GetVisualizer()))
    view->SetImageList(&ScriptTestedIcon);
  return list;
}

// The editor of the script takes the list's place: the controller's control is the editor, the
// list (which holds the script alone) is hidden.
QWidget* MakeScriptLUAEditor(QWidget* page, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
  auto* splitter = page->findChild<QSplitter*>(QStringLiteral("SplitterScriptLUA"));
  QWidget* list = page->findChild<QWidget*>(QStringLiteral("VST_ScriptLUA"));
  if (!splitter || !list) return nullptr;
  auto* editor = new QTextEdit(splitter);
  editor->setObjectName(QStringLiteral("ScriptLUAEdit"));
  editor->setAcceptRichText(false);
  editor->setLineWrapMode(QTextEdit::NoWrap);
  QFont font = editor->font();
  font.setFamily(QStringLiteral("monospace"));
  font.setStyleHint(QFont::TypeWriter);
  editor->setFont(font);
  editor->setProperty("Tag", 0);
  splitter->addWidget(editor);
  list->hide();
  init->control = static_cast<QWidget*>(editor);
  return nullptr;
}

}  // namespace

void RegisterScriptListPages() {
  static bool done = false;
  if (done) return;
  done = true;
  Qrbobjedit::RegisterScriptController();
  Qrbobjedit::RegisterScriptLUAController();
  Qrbobjedit::RegisterScriptLUATriggerController();

  TListPageDef scripts;
  scripts.caption = L"Scripts";
  scripts.name = L"Scripts";
  scripts.controllerKind = Qrbobjedit::kCtrlTypeScript;
  scripts.columns = {{L"#", 30}, {L"Label", 120}, {L"Verified", 60}};
  scripts.buttons = {1, 7, Qrbobjedit::kActionScriptVerify, Qrbobjedit::kActionScriptVerifyOverride};
  scripts.contextOf = &Qrbobjedit::ScriptsContextOf;
  scripts.makeInit = &MakeScriptsInit;
  scripts.make = &MakeScriptsList;
  // The list alone: this page has no editor of a script's text.
  scripts.listOnly = true;
  RegisterListPage(L"TScriptFrm", std::move(scripts));

  TListPageDef script;
  script.caption = L"Custom Functions";
  script.name = L"ScriptLUA";
  script.controllerKind = Qrbobjedit::kCtrlTypeScriptLUA;
  script.columns = {{L"Script", 200}};
  script.buttons = {Qrbobjedit::kActionScriptLUASave, Qrbobjedit::kActionScriptLUASend};
  script.contextOf = &Qrbobjedit::ScriptLUAContextOf;
  script.makeField = &MakeScriptLUAEditor;
  script.listOnly = true;
  script.widthShare = 1;
  RegisterListPage(L"TScriptLUAFrm", std::move(script));

  TListPageDef triggers;
  triggers.caption = L"Triggers";
  triggers.name = L"LUATriggers";
  triggers.controllerKind = Qrbobjedit::kCtrlTypeScriptLUATrigger;
  triggers.columns = {{L"#", 30}, {L"Function", 120}, {L"Trigger Logic", 150}};
  triggers.buttons = {Qrbobjedit::kActionTriggerSource};
  triggers.contextMasterPage = 0;
  triggers.besidePrevious = true;
  triggers.listOnly = true;
  triggers.widthShare = 1;
  RegisterListPage(L"TScriptLUAFrm", std::move(triggers));
}

}  // namespace Mixplan
