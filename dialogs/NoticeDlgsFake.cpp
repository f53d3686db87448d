// dialogs/NoticeDlgsFake.cpp - fakes of dialogs/NoticeDlgs.h: each records its call
// (common/FakeCalls.h). The work notice shows its modal dialog, so that the user (or a
// scenario) sees the button do what it will do; the update question answers by the number set
// for it. The real dialogs replace them and delete this file.
#include "NoticeDlgs.h"

#include "common/FakeCalls.h"
#include "hostcalls/HostCalls.h"

#include "HostDialogs.h"

namespace {

constexpr Int16 WorkInProgressDialogId = 32563;

Int16 WorkInProgressProc(Int16 message, Int16 /*dialId*/, Int16 item, void* /*userData*/,
                         void* /*msgData*/)
{
    return message == DG_MSG_CLICK && item == 1 ? 1 : 0;
}

}  // namespace

bool WorkInProgressDlg(SettingsDlgHead& /*record*/)
{
    RecordFake("WorkInProgressDlg", nullptr);
    const GSResModule module = ACAPI_GetOwnResModule();
    return DGModalDialog(module, WorkInProgressDialogId, module, WorkInProgressProc, nullptr) == 1;
}

bool UpdateProjectDlg(UpdateProjectDlgRec& record)
{
    const Int32 answer = RecordFake("UpdateProjectDlg", nullptr);
    record.dontShowAgain = answer == 1 ? 1 : 0;
    return answer == 0 || answer == 1;
}
