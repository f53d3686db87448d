// dialogs/SettingsCaptureDlgsFake.cpp - fakes of dialogs/SettingsCaptureDlgs.h: each records
// its call (common/FakeCalls.h) and answers by the number set for it. The real dialogs
// replace them and delete this file.
#include "SettingsCaptureDlgs.h"

#include "common/FakeCalls.h"

namespace {

// The number is the item that closes the dialog.
bool PrefsDialog(const char* operation, SettingsDlgHead& record)
{
    const Int32 item = RecordFake(operation, nullptr);
    record.switchRequested = item == 3 ? 1 : 0;
    return item == 1;
}

}  // namespace

bool PrefsBasicDlg(SettingsDlgHead& record)
{
    return PrefsDialog("PrefsBasicDlg", record);
}

bool PrefsAdvancedDlg(SettingsDlgHead& record)
{
    return PrefsDialog("PrefsAdvancedDlg", record);
}
