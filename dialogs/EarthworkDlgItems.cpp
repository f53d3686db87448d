// dialogs/EarthworkDlgItems.cpp - the shared attribute items of the earthwork settings pairs.
#include "dialogs/EarthworkDlgItems.h"

#include "dialogs/SettingsDialog.h"

#include "HostDialogs.h"

namespace {

// Applies the rules that tie the shared earthwork items together, working from an
// EarthworkDlgItems table of item numbers in place of fixed ones. A dialog registers its controls
// first, then sets its values and calls EnableEarthworkPens to bring the enabled states in line
// with the check boxes. Afterwards EarthworkDlgChange handles edits, check boxes and materials,
// and EarthworkDlgTrack handles the pen controls. The state lives in the dialog's items
// themselves.
bool Checked(Int16 d, Int16 item) { return DGGetCheckBoxState(d, item); }
// The material link is a picture check box that keeps its state as its value.
bool Linked(Int16 d, Int16 item) { return DGGetItemValLong(d, item) != 0; }

// Reads the source once and writes it to the other two materials; the source itself is skipped, so
// the item the user just changed is not set again.
void CopyMaterial(Int16 d, const EarthworkDlgItems& m, Int16 from)
{
    const Int32 value = DGGetItemValLong(d, from);
    for (const Int16 item : {m.topMaterial, m.cutMaterial, m.fillMaterial})
        if (item != from)
            DGSetItemValLong(d, item, value);
}

}  // namespace

void RegisterEarthworkControls(Int16 d, const EarthworkDlgItems& m)
{
    for (const Int16 item : {m.topMaterial, m.fillMaterial, m.cutMaterial})
        RegisterUserControl(UserControl_Material, d, item);
    if (m.obstacleLineType != 0)
        RegisterUserControl(UserControl_LineType, d, m.obstacleLineType);
    // The 3D and obstacle pens can be missing from a dialog, in which case their number is 0 and
    // there is nothing to register.
    for (const Int16 item : {m.pen2DControl, m.pen3DControl, m.obstaclePenControl})
        if (item != 0)
            RegisterUserControl(UserControl_Pen, d, item);
}

void SetEarthworkAdvancedValues(Int16 d, const EarthworkDlgItems& m, Int32 pen3D,
                                bool obstaclesShown, Int32 obstaclePen, Int32 obstacleLineType)
{
    // The 3D pen stands for the whole advanced group: without it, the obstacle items are not set
    // either.
    if (m.pen3D == 0)
        return;
    // A pen is shown twice, as a number in the edit and in its control, so both get the same value
    // here.
    DGSetItemValLong(d, m.pen3D, pen3D);
    DGSetItemValLong(d, m.pen3DControl, pen3D);
    DGSetCheckBoxState(d, m.obstacles, obstaclesShown);
    DGSetItemValLong(d, m.obstaclePen, obstaclePen);
    DGSetItemValLong(d, m.obstaclePenControl, obstaclePen);
    DGSetItemValLong(d, m.obstacleLineType, obstacleLineType);
}

void EnableEarthworkPens(Int16 d, const EarthworkDlgItems& m)
{
    const bool shown = Checked(d, m.show2D);
    DGSetItemEnable(d, m.pen2D, shown);
    DGSetItemEnable(d, m.pen2DControl, shown);
    if (m.obstacles != 0) {
        const bool obstacles = Checked(d, m.obstacles);
        for (const Int16 item : {m.obstaclePen, m.obstaclePenControl, m.obstacleLineType})
            DGSetItemEnable(d, item, obstacles);
    }
}

bool EarthworkDlgChange(Int16 d, const EarthworkDlgItems& m, Int16 item)
{
    if (item == m.link) {
        // Switching the link on makes the top material win over the other two; switching it off
        // leaves the three values as they are.
        if (Linked(d, m.link))
            CopyMaterial(d, m, m.topMaterial);
    } else if (item == m.topMaterial || item == m.cutMaterial || item == m.fillMaterial) {
        // While linked, the changed material is the source, whichever of the three it is.
        // Unlinked, the change still counts as handled and stays with its own item.
        if (Linked(d, m.link))
            CopyMaterial(d, m, item);
    } else if (item == m.show2D || (m.obstacles != 0 && item == m.obstacles)) {
        EnableEarthworkPens(d, m);
    } else if (item == m.pen2D) {
        PenPairEditChanged(d, m.pen2D, m.pen2DControl);
    } else if (m.pen3D != 0 && item == m.pen3D) {
        PenPairEditChanged(d, m.pen3D, m.pen3DControl);
    } else if (m.obstaclePen != 0 && item == m.obstaclePen) {
        PenPairEditChanged(d, m.obstaclePen, m.obstaclePenControl);
    } else {
        return false;
    }
    return true;
}

void EarthworkDlgTrack(Int16 d, const EarthworkDlgItems& m, Int16 item)
{
    // The opposite direction to EarthworkDlgChange: there the edit drives the control, here the
    // control drives the edit. The tests against 0 keep an item number of 0 from matching a pen
    // that this dialog lacks.
    if (item == m.pen2DControl)
        PenPairControlTracked(d, m.pen2DControl, m.pen2D);
    else if (m.pen3DControl != 0 && item == m.pen3DControl)
        PenPairControlTracked(d, m.pen3DControl, m.pen3D);
    else if (m.obstaclePenControl != 0 && item == m.obstaclePenControl)
        PenPairControlTracked(d, m.obstaclePenControl, m.obstaclePen);
}

bool IsEarthworkCheckItem(const EarthworkDlgItems& m, Int16 item)
{
    return item == m.link || item == m.show2D || (m.obstacles != 0 && item == m.obstacles);
}
