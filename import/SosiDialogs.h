// import/SosiDialogs.h - the dialogs in which the user chooses the SOSI object types of a mode.
//
// Terrain data (mode 0) shows the object-type selection; objects (mode 1) and the worksheet
// drawing (mode 2) show their SOSI dialogs. Each marks the chosen types' use flags and the
// options in the importer and answers false when cancelled.
#pragma once

#include "SosiFile.h"

bool SosiObjectTypeDlg(SOSIFileCls& importer);

// The dialogs of modes 1 (SOSIGDLDlg) and 2 (SOSI2DDlg).
class SOSIDlg {
public:
    SOSIDlg(SOSIFileCls& importer, Int32 mode) : importer_(importer), mode_(mode) {}
    bool Run();

private:
    SOSIFileCls& importer_;
    Int32 mode_;
};
