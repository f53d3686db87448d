// import/SosiDialogs.h - the dialogs in which the user chooses the SOSI object types of a mode.
//
// Terrain data (mode 0) shows the object-type selection (32543); objects (mode 1, 32539) and the
// worksheet drawing (mode 2, 32542) show the SOSI dialog. Each lists the types met in the files
// with the choices remembered from earlier imports: a use mark, an own pen, an own point
// tolerance, and in mode 0 break lines with an own line type. Check cells flip on a click
// (cells of an unused type other than its use stay as they are); the header icons set the mark
// of every (used) type on the first click and clear them on the next; the pen, line-type and
// tolerance editors sit on the selected row's cells while the type has its own value. Mode 0
// lists the terrain types, or all types with "Show ALL Object Types"; a terrain type's choices
// are the same in both views. OK hands the importer the types, the filter distances and the
// options, writes the default pen (and in mode 0 the line type) into the general settings and
// remembers the types (SosiTypes.h); Cancel changes nothing but the two mode-0 options, which
// take effect at once. Both answer false when cancelled.
#pragma once

#include "SosiFile.h"

bool SosiObjectTypeDlg(SOSIFileCls& importer);

// The dialogs of modes 1 and 2: the mode chooses the dialog.
class SOSIDlg {
public:
    SOSIDlg(SOSIFileCls& importer, Int32 mode) : importer_(importer), mode_(mode) {}
    virtual ~SOSIDlg() = default;
    bool Run();

private:
    SOSIFileCls& importer_;
    Int32 mode_;
};

class SOSIGDLDlg : public SOSIDlg {
public:
    explicit SOSIGDLDlg(SOSIFileCls& importer) : SOSIDlg(importer, 1) {}
};

class SOSI2DDlg : public SOSIDlg {
public:
    explicit SOSI2DDlg(SOSIFileCls& importer) : SOSIDlg(importer, 2) {}
};

// The next worksheet id: the run of trailing digits counted up by one, keeping its width
// ("GX-01" gives "GX-02", "9" gives "10", "A-099" "A-100"); "-01" appended to an id without a
// trailing digit, and "-01" for the empty id. Runs of any length count exactly.
MV_String NextWorksheetId(const MV_String& id);
