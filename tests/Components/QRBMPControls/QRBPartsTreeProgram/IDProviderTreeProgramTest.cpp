// The item-ID provider tree in the running program in developer mode 3: a small window with the
// tree "VST_IDProvider" (columns "Key" and "Value") over the open project shows the project's ID
// types, a device user's provider with its number and the user's properties with the password
// masked; the grabbed window is saved for a look.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <QVBoxLayout>
#include <filesystem>

#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBTreeCtrls/CtrlItemIDProviderTree.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBMPData/Global/Administration.h"
#include "QRBMPData/Global/DeviceUser.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "support/ProtocolLog.h"
#include "support/SampleNetDevice.h"

namespace {

using Mixplan::TMPMainForm;

// The test runs the program twice over one file: the first run builds and saves the project, the
// second opens it by its command-line argument and builds the tree over it. What the tree shows
// therefore comes from the saved file and not from objects left over in memory. An ASSERT that
// fails inside a lambda leaves that lambda only; the outer check looks at the program's exit code.
TEST(IDProviderTreeProgram, TheTreeOverTheOpenProjectShowsTheUsersProviderWithItsPasswordMasked) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = folders.File("id-providers.qp9");
  const std::wstring path = Platform::FromUtf8(file.string());
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
              ASSERT_NE(QrbTest::AddSampleNetDevice(*manager, L"Hall"), nullptr);
              Mpd_ns::IMPProject* project = manager->GetActiveProject();
              auto* admin = dynamic_cast<Mpd_ns::IAdministration*>(project->GetGlobalData()->GetAdministration());
              // The cast gives null for another type of user, which the check after it catches
              // before the password is set.
              auto* user = dynamic_cast<Mpd_ns::TDeviceUser*>(admin->GetDeviceUsers()->InsertNew(-1));
              ASSERT_NE(user, nullptr);
              user->SetPropertyText(L"Password", L"secret");
              EXPECT_TRUE(manager->SaveProject(path, false, false));
            }),
            0);

  QrbTest::ProtocolMask mask;
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
              // Developer mode is on before the tree is built and goes back to 0 at the end of the
              // run.
              form.App()->SetQRBMode(3);
              Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
              ASSERT_NE(project, nullptr);
              // The window lives on the stack and owns the layout and the view. The tree
              // controller is declared later, so it is destroyed first, while its view still
              // exists.
              QWidget window;
              window.setWindowTitle(QStringLiteral("IDProvider"));
              auto* layout = new QVBoxLayout(&window);
              auto* view = new VTControls::TVTFilterableStringTree(&window);
              view->setObjectName(QStringLiteral("VST_IDProvider"));
              layout->addWidget(view);
              // The host's columns.
              view->SetColumns({QStringLiteral("Key"), QStringLiteral("Value")});
              view->SetHeaderVisible(true);
              view->header()->resizeSection(0, 300);
              view->header()->resizeSection(1, 200);
              Qrbobjedit::TQRBEditCtrlBaseInit init;
              init.control = static_cast<QWidget*>(view);
              Qrbobjedit::TCtrlItemIDProviderTree tree(nullptr, &init);
              Bo_ns::IBlockObject* projectBO = project->AsMPO()->AsBO();
              // The callback answers for the project's own object only and leaves the register as
              // it was for any other context. It is set before SetContext, and its answer is the
              // register expected below. It captures projectBO by reference, which is declared
              // before the tree and so outlives it.
              tree.OnGetItemRegister = [&](Bo_ns::IBlockObject* context, Bo_ns::IItemRegister*& reg) {
                if (context == projectBO) reg = project->AsIR();
              };
              tree.Initialize();
              tree.SetEditMode(Qrbobjedit::cmEdit);
              tree.SetContext(projectBO, true, nullptr);
              window.resize(520, 600);
              window.show();
              QrbTest::Pump(50);
              ASSERT_EQ(tree.GetRegister(), project->AsIR());
              auto* admin = dynamic_cast<Mpd_ns::IAdministration*>(project->GetGlobalData()->GetAdministration());
              // Index 0 is the user added in the first run, now read back from the file.
              auto* user = dynamic_cast<Mpd_ns::TDeviceUser*>(admin->GetDeviceUsers()->GetByIndex(0));
              ASSERT_NE(user, nullptr);
              Bo_ns::IItemIDProvider* provider = user->GetItemIDProvider();
              ASSERT_NE(provider, nullptr);
              QAbstractItemModel* model = view->model();
              // The search starts at the first top-level row and goes down through the children,
              // comparing the whole text in the "Key" column. It stops at one hit, so a size of 1
              // means found, not unique.
              const auto find = [&](const QString& text) {
                return model->match(model->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchRecursive | Qt::MatchExactly);
              };
              const QModelIndexList schema = find(QString::fromWCharArray(provider->GetSchema()->name));
              ASSERT_EQ(schema.size(), 1);
              view->expand(schema.front());
              QrbTest::Pump(20);
              const QModelIndexList row = find(QString::fromStdWString(provider->GetIDText(nullptr)));
              ASSERT_EQ(row.size(), 1);
              // Only the hexadecimal prefix is checked, so the test does not depend on the number
              // that the user was given.
              EXPECT_TRUE(row.front().siblingAtColumn(1).data().toString().startsWith(QStringLiteral("0x")));
              view->expand(row.front());
              QrbTest::Pump(20);
              const QModelIndexList password = find(QStringLiteral("PASSWORD"));
              ASSERT_EQ(password.size(), 1);
              // The password set was "secret", six characters, while eight asterisks are expected:
              // the mask does not follow the length of the text.
              EXPECT_EQ(password.front().siblingAtColumn(1).data().toString(), QStringLiteral("********"));
              // Brings the masked row into the visible part, so that the saved picture shows it.
              view->scrollTo(password.front());
              QrbTest::Pump(20);
              EXPECT_TRUE(window.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/id-provider-tree.png")));
              // The controller is switched off and let go of the view before the locals are
              // destroyed.
              tree.SetEditMode(Qrbobjedit::cmOff);
              tree.SetVisualControl(nullptr, false);
              form.App()->SetQRBMode(0);
            }),
            0);
}

}  // namespace
